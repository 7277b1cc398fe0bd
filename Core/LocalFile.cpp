/*
 * Turns a path into a checked, open descriptor, and optionally into its whole content. open()
 * gives the descriptor to an Opened, which owns it and closes it. read() keeps that holder alive
 * through its loop, so each return releases the file. Refusals come back as a Failure value, which
 * refusedText() turns into words.
 */
#include "Core/LocalFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace LocalFile {

// The source is left with fd -1, so only one holder closes the descriptor.
Opened::Opened(Opened &&other) noexcept
    : failure(other.failure), fd_(std::exchange(other.fd_, -1)), size_(other.size_)
{}

Opened &Opened::operator=(Opened &&other) noexcept
{
    // Without this test a self-move would close the descriptor and keep its dead number.
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        failure = other.failure;
        fd_ = std::exchange(other.fd_, -1);
        size_ = other.size_;
    }
    return *this;
}

Opened::~Opened()
{
    if (fd_ >= 0)
        ::close(fd_);
}

Opened Opened::again() const
{
    if (failure)
        return Opened(*failure);
    // A moved-from holder has no failure but fd -1, and ends as unreadable here. The duplicate
    // shares its file offset with the original: reading through one moves the other.
    const int copy = fd_ < 0 ? -1 : ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return Opened(Failure::unreadable);
    return Opened(copy, size_);
}

Opened open(const QString &path, qint64 maxBytes, Links links)
{
    if (path.isEmpty() || maxBytes < 0)
        return Opened(Failure::unreadable);
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    // Concerns the last path component only; links among the parent folders are still followed.
    if (links == Links::refuse)
        flags |= O_NOFOLLOW;
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    if (fd < 0)
        return Opened(Failure::unreadable);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Opened(Failure::unreadable);
    }
    if (st.st_size > maxBytes) {
        ::close(fd);
        return Opened(Failure::tooLarge);
    }
    return Opened(fd, qint64(st.st_size));
}

Result read(const QString &path, qint64 maxBytes, Links links)
{
    const Opened file = open(path, maxBytes, links);
    if (file.failure)
        return {{}, file.failure};
    const int fd = file.fd();
    // In pieces, as the size said, and never more than a byte past the limit.
    QByteArray bytes;
    bytes.reserve(qsizetype(file.size()));
    constexpr qint64 PIECE = 1 << 20;
    for (;;) {
        // With a limit of 10, room starts at 11: a 10-byte file leaves room 1 and the next read
        // returns 0, while an 11th byte ends the loop and is refused below.
        const qint64 room = maxBytes + 1 - bytes.size();
        if (room <= 0)
            break;
        const qsizetype at = bytes.size();
        const qint64 want = std::min(room, PIECE);
        bytes.resize(at + qsizetype(want));
        const ssize_t got = ::read(fd, bytes.data() + at, size_t(want));
        if (got < 0) {
            if (errno == EINTR) {
                // Drops the unfilled piece, or the retry would append after garbage.
                bytes.resize(at);
                continue;
            }
            return {{}, Failure::unreadable};
        }
        bytes.resize(at + qsizetype(got));
        if (got == 0)
            break;
    }
    if (bytes.size() > maxBytes)
        return {{}, Failure::tooLarge};
    // An empty file also gives empty bytes, so callers must test failure.
    return {bytes, std::nullopt};
}

QString refusedText(Failure failure, const QString &tooLarge)
{
    return failure == Failure::tooLarge ? tooLarge : QStringLiteral("לא הצלחנו לפתוח את הקובץ");
}

} // namespace LocalFile
