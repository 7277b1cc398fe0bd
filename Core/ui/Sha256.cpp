#include "Core/ui/Sha256.h"

#include <QCryptographicHash>

// Qt's own digest rather than libcrypto's: the sign-in hashes its proof key before
// the first screen, and libcrypto's first call sets up its whole provider
// machinery (more than a megabyte of its pages, resident for the program's run)
// for one hash of a few dozen bytes. libcrypto stays for the bank fields' keys,
// set up when those are first opened.
QByteArray Sha256::digest(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}
