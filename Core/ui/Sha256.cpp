#include "Core/ui/Sha256.h"

#include <openssl/sha.h>

QByteArray Sha256::digest(QByteArrayView bytes)
{
    QByteArray out(SHA256_DIGEST_LENGTH, Qt::Uninitialized);
    SHA256(reinterpret_cast<const unsigned char *>(bytes.data()), size_t(bytes.size()),
           reinterpret_cast<unsigned char *>(out.data()));
    return out;
}
