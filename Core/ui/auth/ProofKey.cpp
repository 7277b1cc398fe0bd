/*
 * Makes the verifier, challenge and state tokens of a browser sign-in.
 */
#include "Core/ui/auth/ProofKey.h"

#include "Core/ui/Sha256.h"

#include <QRandomGenerator>

#include <array>

QString ProofKey::base64Url(const QByteArray &bytes)
{
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString ProofKey::randomToken()
{
    // Eight 32-bit words give 32 bytes: 43 characters once the single "=" is dropped.
    std::array<quint32, 8> words{};
    QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
    return base64Url(QByteArray(reinterpret_cast<const char *>(words.data()), sizeof words));
}

QString ProofKey::challengeOf(const QString &verifier)
{
    // Hashes the verifier's text, not the bytes it was encoded from.
    return base64Url(Sha256::digest(verifier.toUtf8()));
}

ProofKey ProofKey::make()
{
    ProofKey key;
    key.verifier = randomToken();
    key.challenge = challengeOf(key.verifier);
    return key;
}
