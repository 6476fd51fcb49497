#pragma once
// User passwords as USERROLE.lpass keeps them: an argon2id hash (libsodium's crypto_pwhash_str
// with its INTERACTIVE limits) of the password in upper case, method, limits and salt in the one
// text value. A stored value not in that form is a password held as typed; it stays valid until
// the user is saved again.

#include <QString>

namespace vitalora {

// The longest password every password box takes (login, lock screen, first password, users form):
// one limit everywhere, so that a password chosen in one box can be typed in the others.
constexpr int kPasswordMaxLength = 64;

// Starts libsodium once (every user of it calls this first). Raises error 7 when it cannot start.
void initialiseSodium();

// The stored form of a password: the hash of the password in upper case. Raises error 7 when the
// hash cannot be computed (out of memory).
QString hashPassword(const QString& password);

// The same hash of the text exactly as given (letter case kept), and its check: for values that
// must match as typed.
QString hashExactText(const QString& text);
bool verifyExactText(const QString& typed, const QString& hash);

// Whether the stored value is in the hashed form.
bool isPasswordHash(const QString& stored);

// Whether a typed password matches the stored value, without regard to letter case: against a
// hash by hashing the typed text in upper case, against a password held as typed by comparing
// both in upper case.
bool verifyPassword(const QString& typed, const QString& stored);

}  // namespace vitalora
