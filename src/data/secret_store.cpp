#include "data/secret_store.h"

#include "data/connection.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/error_log.h"
#include "data/number_series.h"
#include "data/password_hash.h"
#include "data/private_files.h"
#include "data/settings_store.h"
#include "data/transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <sodium.h>

namespace vitalora {

namespace {

const QString kSealedMark = QStringLiteral("sb1:");
const QString kKeyFileName = QStringLiteral("secrets.key");
constexpr QByteArray::Base64Options kBase64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
// What the check value hashes under the key.
constexpr char kCheckText[] = "vitalora stored secrets";

[[noreturn]] void fail(const QString& description)
{
    throw Error(err::InvalidProcedureCall, description, QStringLiteral("secrets"));
}

// A key file that others can read is brought to owner-only; one that stays open to them is not used.
void checkKeyFileMode()
{
    if (!keepOwnerOnly(secretKeyPath()))
        fail(QStringLiteral("The key of the stored passwords, %1, can be read by other accounts and cannot be made "
                            "private. Make it readable and writable by its owner only (chmod 600 %1) and try again.")
                 .arg(QDir::toNativeSeparators(secretKeyPath())));
}

// The key this workstation holds; empty when there is no key file or it holds no key.
QByteArray readKey()
{
    checkKeyFileMode();
    QFile file(secretKeyPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray key = QByteArray::fromHex(file.readAll().trimmed());
    return key.size() == crypto_secretbox_KEYBYTES ? key : QByteArray();
}

void writeKey(const QByteArray& key)
{
    if (!ensureOwnerOnlyFolder(secretKeyFolder()))
        fail(QStringLiteral("The folder %1 for the key of the stored passwords cannot be made").arg(secretKeyFolder()));
    QSaveFile file(secretKeyPath());
    if (!openOwnerOnly(file, QIODevice::WriteOnly) || file.write(key.toHex() + '\n') < 0 || !file.commit())
        fail(QStringLiteral("The key of the stored passwords cannot be written to %1: %2")
                 .arg(secretKeyPath(), file.errorString()));
}

QString checkValue(const QByteArray& key)
{
    unsigned char hash[32];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(kCheckText), sizeof kCheckText - 1,
                       reinterpret_cast<const unsigned char*>(key.constData()), static_cast<size_t>(key.size()));
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(hash), sizeof hash).toHex());
}

// The database's check value; empty when it has none.
QString storedCheck(Connection& c)
{
    const Recordset rs = c.select(SqlFragment(QStringLiteral("select keycheck from KEYCHECK where id = 1")));
    return rs.eof() ? QString() : nullToText(rs.value(0)).trimmed();
}

// The lock every program making the first key takes, inside the transaction that stores its check.
const QString kFirstKeyLock = QStringLiteral("SECRETKEY");

// The key the database was checked against, made (or the one here adopted) while the database has
// no check value. Raises missingKeyMessage() when this workstation holds no such key.
QByteArray usableKey(Connection& c)
{
    initialiseSodium();
    // The check is read before the key file: a program that makes the first key writes its file
    // before it commits the check, so a check seen here has its file written, where a file read
    // first may be read a moment before another program writes it.
    if (const QString check = storedCheck(c); !check.isEmpty()) {
        const QByteArray key = readKey();
        if (key.isEmpty() || check != checkValue(key))
            fail(missingKeyMessage());
        return key;
    }
    // The first key is made once: programs that find no check value queue here and read it again.
    // The key file is written before the check row, both before the commit, so that a check row
    // never stands without its key file; a file left by a save that did not commit is adopted by
    // the next one.
    Transaction first(c);
    lockSeriesName(c, kFirstKeyLock);
    QByteArray key = readKey();
    if (const QString check = storedCheck(c); !check.isEmpty()) {
        // Another program stored its key's check a moment ago: that key is the database's.
        if (key.isEmpty() || check != checkValue(key))
            fail(missingKeyMessage());
        first.commit();
        return key;
    }
    if (key.isEmpty()) {
        key.resize(crypto_secretbox_KEYBYTES);
        crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(key.data()));
        writeKey(key);
    }
    c.execute(SqlFragment(QStringLiteral("insert into KEYCHECK (id, keycheck) values (1, ?)"), {checkValue(key)}));
    first.commit();
    return key;
}

struct ClearSecret {
    QString place;  // as sealClearSecrets answers it
    QString update; // sets the sealed value (first value) where the clear one (second) stands
    QString where;  // the key of a settings row, else empty
    QString value;
    int width;
};

QList<ClearSecret> clearSecrets(Connection& c)
{
    QList<ClearSecret> found;
    const auto collect = [&](const QString& table, const QString& column, int width) {
        for (Recordset rs = c.select(SqlFragment(QStringLiteral("select %1 from %2").arg(column, table))); !rs.eof();
             rs.moveNext()) {
            const QString value = nullToText(rs.value(0));
            if (!value.trimmed().isEmpty() && !isSealedSecret(value))
                found.append({table + u'.' + column,
                              QStringLiteral("update %1 set %2 = ? where %2 = ?").arg(table, column),
                              {},
                              value,
                              width});
        }
    };
    collect(QStringLiteral("MailSend"), QStringLiteral("Password"), 255);
    collect(QStringLiteral("keslink"), QStringLiteral("kespwd"), kSealedSecretWidth);
    for (Recordset rs = c.select(SqlFragment(QStringLiteral("select code, value from SYSTUN"))); !rs.eof();
         rs.moveNext()) {
        const QString code = nullToText(rs.value(0));
        const QString value = nullToText(rs.value(1));
        if (isPasswordSetting(code) && !value.trimmed().isEmpty() && !isSealedSecret(value))
            found.append({QStringLiteral("SYSTUN.") + code.trimmed(),
                          QStringLiteral("update SYSTUN set value = ? where code = ?"), code, value,
                          kSealedSecretWidth});
    }
    return found;
}

} // namespace

QString secretKeyFolder()
{
    QString folder = qEnvironmentVariable("VITALORA_CONFIG");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return QDir(folder).absolutePath();
}

QString secretKeyPath()
{
    return QDir(secretKeyFolder()).filePath(kKeyFileName);
}

SecretKeyState secretKeyState(Connection& connection)
{
    const QString check = storedCheck(connection);
    if (check.isEmpty())
        return SecretKeyState::NoneYet;
    initialiseSodium();
    const QByteArray key = readKey();
    if (key.isEmpty())
        return SecretKeyState::Missing;
    return check == checkValue(key) ? SecretKeyState::Ready : SecretKeyState::Mismatch;
}

QString missingKeyMessage()
{
    return QStringLiteral("The stored passwords (mail, other hospital link, target accounts) are sealed with a key "
                          "this workstation does not have. Copy the file %1 from a workstation where they work into "
                          "%2, readable by its owner only, and start the program again.")
        .arg(kKeyFileName, QDir::toNativeSeparators(secretKeyFolder()));
}

bool isSealedSecret(const QString& stored)
{
    return stored.trimmed().startsWith(kSealedMark);
}

QString sealSecret(const QString& plain, Connection& connection)
{
    if (plain.isEmpty())
        return {};
    const QByteArray key = usableKey(connection);
    const QByteArray message = plain.toUtf8();
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), '\0');
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    randombytes_buf(out, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(
        out + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(message.constData()),
        static_cast<unsigned long long>(message.size()), out, reinterpret_cast<const unsigned char*>(key.constData()));
    return kSealedMark + QString::fromLatin1(sealed.toBase64(kBase64));
}

QString openSecret(const QString& stored, Connection& connection)
{
    if (!isSealedSecret(stored))
        return stored;
    const QByteArray key = usableKey(connection);
    const auto decoded = QByteArray::fromBase64Encoding(stored.trimmed().mid(kSealedMark.size()).toLatin1(),
                                                        kBase64 | QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray& sealed = decoded.decoded;
    constexpr int overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    QByteArray plain(std::max<qsizetype>(sealed.size() - overhead, 0), '\0');
    const auto* in = reinterpret_cast<const unsigned char*>(sealed.constData());
    if (!decoded || sealed.size() < overhead ||
        crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), in + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(sealed.size() - crypto_secretbox_NONCEBYTES), in,
                                   reinterpret_cast<const unsigned char*>(key.constData())) != 0)
        fail(QStringLiteral("A stored password cannot be opened: it was changed, or sealed under another key"));
    return QString::fromUtf8(plain);
}

QString secretToStore(const QString& typed, const QString& stored, int width, Connection& connection)
{
    const QString plain = typed.isEmpty() ? stored : typed;
    if (typed.isEmpty()) {
        if (stored.trimmed().isEmpty() || isSealedSecret(stored))
            return stored;
        const SecretKeyState state = secretKeyState(connection);
        if (state == SecretKeyState::Missing || state == SecretKeyState::Mismatch)
            return stored;
    }
    const QString sealed = sealSecret(plain, connection);
    if (sealed.size() > width)
        fail(QStringLiteral("The password is too long to be stored"));
    return sealed;
}

QString settingSecretToStore(const QString& typed, const QString& stored, Connection& connection)
{
    if (typed.toUcs4().size() > kSettingValueWidth)
        fail(QStringLiteral("The password can be at most %1 characters long").arg(kSettingValueWidth));
    return secretToStore(typed, stored, kSealedSecretWidth, connection);
}

QStringList sealClearSecrets(Connection& connection, QStringList* leftClear)
{
    QStringList sealed;
    const QList<ClearSecret> found = clearSecrets(connection);
    if (found.isEmpty())
        return sealed;
    const SecretKeyState state = secretKeyState(connection);
    if (state == SecretKeyState::Missing || state == SecretKeyState::Mismatch)
        return sealed;
    for (const ClearSecret& secret : found) {
        const QString value = sealSecret(secret.value, connection);
        if (value.size() > secret.width) {
            // Too long to be held sealed in its column: it stays as it was, and the log says where.
            writeLog(nullptr, 0,
                     QStringLiteral("The stored password %1 is too long to be held sealed and stays in the clear: "
                                    "type a shorter one in its settings box")
                         .arg(secret.place),
                     true);
            if (leftClear)
                leftClear->append(secret.place);
            continue;
        }
        connection.execute(SqlFragment(secret.update, {value, secret.where.isEmpty() ? secret.value : secret.where}));
        sealed.append(secret.place);
    }
    return sealed;
}

} // namespace vitalora
