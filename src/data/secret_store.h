#pragma once
// The secrets the program must send on: the mail login's password (MailSend.Password), the other
// hospital's link password (keslink.kespwd) and the target accounts database's password (the
// setting sypwdtarget). The shared database holds them only sealed (libsodium's secret box) under
// a key kept outside the program folder, in the user's configuration folder ($VITALORA_CONFIG when
// set), owner-only. The database keeps a check value of that key (a keyed hash, never the key):
// a key is made only while the database has none; a workstation whose key is missing or fails the
// check seals and reseals nothing and cannot open a sealed secret, and says how to bring the key.
// A value stored in the clear by an earlier program is still read as it stands.

#include <QString>
#include <QStringList>

namespace vitalora {

class Connection;

enum class SecretKeyState {
    Ready,    // this workstation holds the key the database was checked against
    NoneYet,  // the database has no check value: the first seal makes the key (or adopts the one here)
    Missing,  // the database has a check value and this workstation no key
    Mismatch, // the key here is not the database's
};

// The folder and file of the key.
QString secretKeyFolder();
QString secretKeyPath();

SecretKeyState secretKeyState(Connection& connection);

// What a workstation without the database's key is told: where the key belongs and how to bring it.
QString missingKeyMessage();

// Whether a stored value is sealed (a value without the mark is a secret held in the clear).
bool isSealedSecret(const QString& stored);

// The sealed form of a secret; a blank one stays blank. Makes the key when the database has no
// check value yet. Raises missingKeyMessage() when this workstation lacks the database's key.
QString sealSecret(const QString& plain, Connection& connection);

// The plain secret: a value held in the clear as it stands; a sealed one opened. Raises
// missingKeyMessage() when this workstation lacks the key, and an error when the value was
// changed or sealed under another key.
QString openSecret(const QString& stored, Connection& connection);

// What a save of a settings box stores: a typed secret sealed; a box left blank keeps the stored
// value, sealed now when it was held in the clear and this workstation holds the key (without the
// key it stays as it was). width: the column's; a sealed value longer than it is refused.
QString secretToStore(const QString& typed, const QString& stored, int width, Connection& connection);

// The width of the columns that hold a sealed secret kept by a settings box (SYSTUN.value,
// keslink.kespwd): the sealed form of any secret of 100 characters of up to four bytes each fits.
constexpr int kSealedSecretWidth = 600;

// secretToStore for a password setting (SYSTUN.value): a typed password of more than
// kSettingValueWidth characters is refused, as the setting's box takes no more.
QString settingSecretToStore(const QString& typed, const QString& stored, Connection& connection);

// Seals the secrets the database still holds in the clear, when this workstation holds the key or
// the database has no check value yet (the schema upgrade calls it); the places sealed, as
// "table.column" (or "SYSTUN.<code>"). A secret too long to be held sealed in its column stays in
// the clear, is written to the error log and is named in leftClear.
QStringList sealClearSecrets(Connection& connection, QStringList* leftClear = nullptr);

} // namespace vitalora
