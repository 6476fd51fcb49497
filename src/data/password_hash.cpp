/*
 * Turns passwords into self-contained hash texts and checks typed ones against them. hashPassword
 * and verifyPassword both upper-case the text before handing it to the exact-text pair, so a
 * change of folding on one side alone would stop stored hashes from matching.
 */
#include "data/password_hash.h"

#include "data/error.h"

#include <sodium.h>

namespace vitalora {

namespace {

constexpr int kOutOfMemory = 7;

}  // namespace

void initialiseSodium()
{
    // The static keeps the first result, so a failed start raises the error again on later calls.
    // A library that is already running gives 1, which is no failure.
    static const int result = sodium_init();
    if (result < 0)
        throw Error(kOutOfMemory, QStringLiteral("The password library could not be initialised"));
}

QString hashExactText(const QString& text)
{
    initialiseSodium();
    const QByteArray bytes = text.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw Error(kOutOfMemory, QStringLiteral("The password could not be hashed"));
    return QString::fromLatin1(out);
}

bool verifyExactText(const QString& typed, const QString& hash)
{
    initialiseSodium();
    const QByteArray stored = hash.toLatin1();
    const QByteArray bytes = typed.toUtf8();
    // Limits and salt are read out of the stored text, so hashes made with other limits still
    // verify.
    return crypto_pwhash_str_verify(stored.constData(), bytes.constData(), static_cast<unsigned long long>(bytes.size())) == 0;
}

QString hashPassword(const QString& password)
{
    return hashExactText(password.toUpper());
}

bool isPasswordHash(const QString& stored)
{
    return stored.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX));
}

bool verifyPassword(const QString& typed, const QString& stored)
{
    if (!isPasswordHash(stored))
        return typed.toUpper() == stored.toUpper();
    return verifyExactText(typed.toUpper(), stored);
}

}  // namespace vitalora
