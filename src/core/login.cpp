/*
 * Decides whether a typed password is accepted, for three separate dialogs. checkLogin asks the
 * database, lockScreenAccepts uses the hash that rememberLoginPassword left in the application
 * state, and roleForPassword compares only its arguments.
 */
#include "core/login.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/password_hash.h"
#include "data/queries.h"
#include "data/text_utils.h"

namespace vitalora {

LoginCheck checkLogin(const QString& userName, const QString& password)
{
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from userrole where username=?"), {rightTrimmed(userName)}));
    if (rs.eof())
        return LoginCheck::NoUser;
    // Read before the recordset is closed; a null password becomes an empty text.
    const QString stored = nullToText(rs.value(QStringLiteral("lpass")), QString());
    rs.close();
    return verifyPassword(password, stored) ? LoginCheck::Accepted : LoginCheck::WrongPassword;
}

void rememberLoginPassword(const QString& typed)
{
    app().loginPassword = hashExactText(typed);
}

bool lockScreenAccepts(const QString& userName, const QString& password)
{
    // Until rememberLoginPassword has stored a hash, the lock screen accepts nothing.
    if (userName != app().currentUser || app().loginPassword.isEmpty())
        return false;
    return verifyExactText(password, app().loginPassword);
}

std::optional<QString> roleForPassword(const QString& typed, const QString& passwd, const QString& manpass)
{
    const QString text = typed.trimmed().toUpper();
    // Tested first, so equal passwords give USER.
    if (text == passwd.toUpper())
        return QStringLiteral("USER");
    if (text == manpass.toUpper())
        return QStringLiteral("MANAGER");
    return std::nullopt;
}

}  // namespace vitalora
