#include "data/password_hash.h"

#include "data/error.h"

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

QString hashPassword(const QString& password)
{
    initialiseSodium();
    const QByteArray text = password.toUpper().toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, text.constData(), static_cast<unsigned long long>(text.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw Error(kOutOfMemory, QStringLiteral("The password could not be hashed"));
    return QString::fromLatin1(out);
}

bool isPasswordHash(const QString& stored)
{
    return stored.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX));
}

bool verifyPassword(const QString& typed, const QString& stored)
{
    if (!isPasswordHash(stored))
        return typed.toUpper() == stored.toUpper();
    initialiseSodium();
    const QByteArray hash = stored.toLatin1();
    const QByteArray text = typed.toUpper().toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), text.constData(), static_cast<unsigned long long>(text.size())) == 0;
}

}  // namespace vitalora
