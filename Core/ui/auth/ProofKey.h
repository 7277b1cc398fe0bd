#pragma once

#include <QByteArray>
#include <QString>

// The proof key of a browser sign-in (RFC 7636, method S256): a verifier that
// only this program knows and the challenge the browser page is given. Both are
// 43 characters of the URL-safe Base64 alphabet without padding.
struct ProofKey
{
    QString verifier;
    QString challenge;

    // A new key from 32 bytes of the system's random generator.
    static ProofKey make();
    // The challenge of a verifier: SHA-256 of its UTF-8 bytes, encoded as below.
    static QString challengeOf(const QString &verifier);
    // Base64 with "-" for "+", "_" for "/" and no "=".
    static QString base64Url(const QByteArray &bytes);
    // 32 random bytes so encoded: the "state" echoed by a browser sign-in.
    static QString randomToken();
};
