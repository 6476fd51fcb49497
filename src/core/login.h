#pragma once
// The rules behind the login form, the lock screen and the older password dialog.

#include <QString>
#include <optional>

namespace vitalora {

enum class LoginCheck {
    Accepted,
    NoUser,          // no USERROLE row for the name
    WrongPassword,
};

// Looks the user up in USERROLE (the name compared as the database compares text) and tests the
// password against the row's lpass with verifyPassword: letter case never matters. Database
// failures are raised.
LoginCheck checkLogin(const QString& userName, const QString& password);

// Keeps what the lock screen compares with: app().loginPassword becomes a verifier of the exact
// text (an argon2id hash; the password itself is not kept). Error 7 when it cannot be computed.
void rememberLoginPassword(const QString& typed);

// The lock screen's test: the user box must hold app().currentUser and the password box the
// password typed at login, both exactly (letter case counts).
bool lockScreenAccepts(const QString& userName, const QString& password);

// The older password dialog's test: the typed text, trimmed and upper-cased, against passwd ("USER")
// and then manpass ("MANAGER"), each upper-cased. The role, or nothing when neither matches.
std::optional<QString> roleForPassword(const QString& typed, const QString& passwd, const QString& manpass);

}  // namespace vitalora
