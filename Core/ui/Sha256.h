#pragma once

#include <QByteArray>
#include <QByteArrayView>

// SHA-256 (FIPS 180-4).
namespace Sha256 {
// The 32-byte digest of the bytes.
QByteArray digest(QByteArrayView bytes);
} // namespace Sha256
