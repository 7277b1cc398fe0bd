#include "Core/LocalFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace LocalFile {

Result read(const QString &path, qint64 maxBytes, Links links)
{
    if (path.isEmpty() || maxBytes < 0)
        return {{}, Failure::unreadable};
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    if (links == Links::refuse)
        flags |= O_NOFOLLOW;
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    if (fd < 0)
        return {{}, Failure::unreadable};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {{}, Failure::unreadable};
    }
    if (st.st_size > maxBytes) {
        ::close(fd);
        return {{}, Failure::tooLarge};
    }
    // In pieces, as the size said, and never more than a byte past the limit.
    QByteArray bytes;
    bytes.reserve(qsizetype(st.st_size));
    constexpr qint64 PIECE = 1 << 20;
    for (;;) {
        const qint64 room = maxBytes + 1 - bytes.size();
        if (room <= 0)
            break;
        const qsizetype at = bytes.size();
        const qint64 want = std::min(room, PIECE);
        bytes.resize(at + qsizetype(want));
        const ssize_t got = ::read(fd, bytes.data() + at, size_t(want));
        if (got < 0) {
            if (errno == EINTR) {
                bytes.resize(at);
                continue;
            }
            ::close(fd);
            return {{}, Failure::unreadable};
        }
        bytes.resize(at + qsizetype(got));
        if (got == 0)
            break;
    }
    ::close(fd);
    if (bytes.size() > maxBytes)
        return {{}, Failure::tooLarge};
    return {bytes, std::nullopt};
}

} // namespace LocalFile
