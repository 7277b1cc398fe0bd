#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Key derivation for the sealed bank fields. The labels bind each derived key
// to its purpose; the server uses the same ones.
namespace BankLockCrypto {

// The label of the data key (18 bytes) and of the token key (19 bytes).
inline constexpr char DATA_LABEL[] = "pelvo-bank-data-v1";
inline constexpr char TOKEN_LABEL[] = "pelvo-bank-token-v1";
static_assert(sizeof(DATA_LABEL) - 1 == 18 && sizeof(TOKEN_LABEL) - 1 == 19);

// The label's bytes, 0x00, the business id's UTF-8 bytes, and when extra bytes
// are given, 0x00 and those. No length prefixes.
QByteArray info(const QByteArray &label, const QString &biz, const std::optional<QByteArray> &extra = std::nullopt);

// HKDF-SHA256 (RFC 5869) with an empty salt: 32 bytes of output key material.
QByteArray hkdf(const QByteArray &ikm, const QByteArray &info);

// Strict standard Base64: the RFC 4648 alphabet, "=" fill to a multiple of four
// characters, nothing else (no line breaks, no spaces). Nothing on any fault.
std::optional<QByteArray> base64Strict(QStringView text);

} // namespace BankLockCrypto
