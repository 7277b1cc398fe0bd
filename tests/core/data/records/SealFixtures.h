#pragma once

// Seals values the way the server does, so the tests can open them. Nothing in
// the program seals.

#include "Core/data/BankSealKeys.h"

#include <QByteArray>
#include <QString>
#include <QTest>

#include <openssl/evp.h>

// Version 3, the nonce, AES-256-GCM of clear under the keys' data key with the
// additional data label, 0x00, business id, 0x00, context; then the tag.
inline QByteArray sealBytes(const BankSealKeys &keys, const QString &context, const QByteArray &clear,
                            const QByteArray &nonce = QByteArray(12, '\x07'))
{
    QByteArray aad(BankSealKeys::AAD_LABEL);
    aad += '\0';
    aad += keys.biz().toUtf8();
    aad += '\0';
    aad += context.toUtf8();

    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    QByteArray cipher(clear.size() + 16, '\0');
    QByteArray tag(16, '\0');
    int n = 0;
    int m = 0;
    bool ok = EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
              && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, nonce.size(), nullptr) == 1
              && EVP_EncryptInit_ex(ctx, nullptr, nullptr,
                                    reinterpret_cast<const unsigned char *>(keys.data().constData()),
                                    reinterpret_cast<const unsigned char *>(nonce.constData()))
                     == 1
              && EVP_EncryptUpdate(ctx, nullptr, &n, reinterpret_cast<const unsigned char *>(aad.constData()),
                                   aad.size())
                     == 1;
    n = 0;
    if (ok && !clear.isEmpty())
        ok = EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char *>(cipher.data()), &n,
                               reinterpret_cast<const unsigned char *>(clear.constData()), clear.size())
             == 1;
    ok = ok && EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(cipher.data()) + n, &m) == 1
         && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, 16, tag.data()) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        qFatal("sealing failed");
    cipher.truncate(n + m);
    return QByteArray(1, '\x03') + nonce + cipher + tag;
}

inline QString sealText(const BankSealKeys &keys, const QString &context, const QByteArray &clear)
{
    return QString::fromLatin1(sealBytes(keys, context, clear).toBase64());
}
