#include "Core/data/OnceBody.h"

#include <algorithm>
#include <cstring>

OnceBody::OnceBody(QByteArray bytes, QObject *parent) : QIODevice(parent), bytes(std::move(bytes)) {}

OnceBody::OnceBody(std::shared_ptr<QIODevice> inner, QObject *parent) : QIODevice(parent), inner(std::move(inner)) {}

OnceBody::~OnceBody()
{
    // In place, not through data(): that would copy a shared buffer first and
    // clear the copy. Bytes the program does not own (a literal) are never secret.
    if (secret && bytes.data_ptr().isMutable())
        explicit_bzero(const_cast<char *>(bytes.constData()), size_t(bytes.size()));
}

qint64 OnceBody::size() const
{
    return inner ? inner->size() : bytes.size();
}

bool OnceBody::seek(qint64 pos)
{
    if (pos != at) {
        ++rewinds;
        return false;
    }
    return QIODevice::seek(pos);
}

bool OnceBody::reset()
{
    ++rewinds;
    return false;
}

qint64 OnceBody::readData(char *data, qint64 maxSize)
{
    if (inner) {
        const qint64 got = inner->read(data, maxSize);
        if (got > 0)
            at += got;
        return got;
    }
    const qint64 n = std::min(maxSize, bytes.size() - at);
    if (n <= 0)
        return 0;
    std::memcpy(data, bytes.constData() + at, size_t(n));
    at += n;
    return n;
}
