#include "core/login.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/password_hash.h"
#include "data/queries.h"

#include <sodium.h>

namespace vitalora {

namespace {

constexpr int kOutOfMemory = 7;

void initialiseSodium()
{
    static const int result = sodium_init();
    if (result < 0)
        throw Error(kOutOfMemory, QStringLiteral("The password library could not be initialised"));
}

}  // namespace

LoginCheck checkLogin(const QString& userName, const QString& password)
{
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from userrole where username=?"), {userName}));
    if (rs.eof())
        return LoginCheck::NoUser;
    const QString stored = nullToText(rs.value(QStringLiteral("lpass")), QString());
    rs.close();
    return verifyPassword(password, stored) ? LoginCheck::Accepted : LoginCheck::WrongPassword;
}

void rememberLoginPassword(const QString& typed)
{
    initialiseSodium();
    const QByteArray text = typed.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, text.constData(), static_cast<unsigned long long>(text.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw Error(kOutOfMemory, QStringLiteral("The password could not be hashed"));
    app().loginPassword = QString::fromLatin1(out);
}

bool lockScreenAccepts(const QString& userName, const QString& password)
{
    if (userName != app().currentUser || app().loginPassword.isEmpty())
        return false;
    initialiseSodium();
    const QByteArray hash = app().loginPassword.toLatin1();
    const QByteArray text = password.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), text.constData(), static_cast<unsigned long long>(text.size())) == 0;
}

std::optional<QString> roleForPassword(const QString& typed, const QString& passwd, const QString& manpass)
{
    const QString text = typed.trimmed().toUpper();
    if (text == passwd.toUpper())
        return QStringLiteral("USER");
    if (text == manpass.toUpper())
        return QStringLiteral("MANAGER");
    return std::nullopt;
}

}  // namespace vitalora
