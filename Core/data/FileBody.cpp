#include "Core/data/FileBody.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <QtGlobal>

#include <unistd.h>

FileBody::FileBody(QByteArray head, LocalFile::Opened file, QByteArray tail, QObject *parent)
    : QIODevice(parent), head(std::move(head)), file(std::move(file)), tail(std::move(tail))
{}

qint64 FileBody::size() const
{
    return head.size() + file.size() + tail.size();
}

bool FileBody::seek(qint64 pos)
{
    if (pos < 0 || pos > size() || !QIODevice::seek(pos))
        return false;
    at = pos;
    return true;
}

qint64 FileBody::readData(char *data, qint64 maxSize)
{
    if (broken)
        return -1;
    const qint64 fileEnd = head.size() + file.size();
    qint64 done = 0;
    while (done < maxSize && at < size()) {
        qint64 n = 0;
        if (at < head.size()) {
            n = std::min(maxSize - done, head.size() - at);
            std::memcpy(data + done, head.constData() + at, size_t(n));
        } else if (at < fileEnd) {
            const qint64 want = std::min(maxSize - done, fileEnd - at);
            const ssize_t got = ::pread(file.fd(), data + done, size_t(want), off_t(at - head.size()));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                // Unreadable, or ends before its size: the body cannot be whole.
                broken = true;
                setErrorString(got < 0 ? qt_error_string(errno)
                                       : QStringLiteral("the file became shorter while it was sent"));
                return -1;
            }
            n = got;
        } else {
            n = std::min(maxSize - done, size() - at);
            std::memcpy(data + done, tail.constData() + (at - fileEnd), size_t(n));
        }
        done += n;
        at += n;
    }
    return done;
}
