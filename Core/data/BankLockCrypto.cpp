/*
 * Builds the inputs of the key derivation and runs it, and decodes Base64 text strictly. The bytes
 * from info() go to hkdf() as its info argument, so the same secret gives unrelated keys for
 * different labels or businesses. The functions share no state; a derivation that cannot run ends
 * the process, while bad Base64 is an ordinary empty result.
 */
#include "Core/data/BankLockCrypto.h"

#include "Core/data/Libcrypto.h"

#include <openssl/core_names.h>

#include <memory>

namespace BankLockCrypto {

QByteArray info(const QByteArray &label, const QString &biz, const std::optional<QByteArray> &extra)
{
    QByteArray out = label;
    // The zero byte marks where the label ends: the 18-byte data label with the business "b1"
    // gives 18 + 1 + 2 = 21 bytes.
    out += '\0';
    out += biz.toUtf8();
    // Extra bytes that are present but empty still add their zero byte, so they differ from none
    // given.
    if (extra) {
        out += '\0';
        out += *extra;
    }
    return out;
}

QByteArray hkdf(const QByteArray &ikm, const QByteArray &info)
{
    // The RFC's default for an absent salt: one hash length of zero bytes.
    unsigned char salt[32] = {};
    // OpenSSL takes writable pointers for its parameters but only reads them, so
    // the secret is handed over in place rather than copied.
    const auto bytes = [](const QByteArray &b) {
        // An empty input still gets a real address; its length of 0 keeps this byte out of the
        // derivation.
        static unsigned char empty = 0;
        return b.isEmpty() ? static_cast<void *>(&empty) : const_cast<char *>(b.constData());
    };
    char digest[] = "SHA256";

    const Libcrypto::Calls *c = Libcrypto::calls();
    if (!c)
        qFatal("libcrypto could not be loaded");
    const std::unique_ptr<EVP_KDF, decltype(c->kdfFree)> kdf(c->kdfFetch(nullptr, "HKDF", nullptr), c->kdfFree);
    if (!kdf)
        qFatal("HKDF is not available in this OpenSSL");
    const std::unique_ptr<EVP_KDF_CTX, decltype(c->kdfCtxFree)> ctx(c->kdfNew(kdf.get()), c->kdfCtxFree);
    OSSL_PARAM params[] = {
        c->utf8Param(OSSL_KDF_PARAM_DIGEST, digest, 0),
        c->octetParam(OSSL_KDF_PARAM_KEY, bytes(ikm), ikm.size()),
        c->octetParam(OSSL_KDF_PARAM_SALT, salt, sizeof salt),
        c->octetParam(OSSL_KDF_PARAM_INFO, bytes(info), info.size()),
        c->endParam(),
    };
    QByteArray out(32, Qt::Uninitialized);
    if (!ctx || c->kdfDerive(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), out.size(), params) != 1)
        qFatal("HKDF derivation failed");
    return out;
}

std::optional<QByteArray> base64Strict(QStringView text)
{
    // An empty text passes and decodes to empty bytes, which is not the same as a failure.
    if (text.size() % 4 != 0)
        return std::nullopt;
    qsizetype fill = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'=') {
            ++fill;
            continue;
        }
        const bool alphabet = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')
                              || c == u'+' || c == u'/';
        if (!alphabet || fill > 0)
            return std::nullopt; // a character after the fill, or outside the alphabet
    }
    // "QQ==" passes with two fill characters; "Q===" has a valid length but three, and is refused.
    if (fill > 2)
        return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return std::move(*decoded);
}

} // namespace BankLockCrypto
