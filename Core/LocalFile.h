#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Reading a file the user named (dropped, picked, found in a watched folder) in
// one piece, safely: only a regular file is read, opened without blocking (the
// open of a FIFO would otherwise wait for a writer for good) and without taking
// a terminal; what the file is, and its size, are asked of the open file itself,
// so nothing can be swapped in between the look and the read. A file over the
// limit is refused by its size before a byte is read, and the read stops one
// byte past the limit, so a file that grows meanwhile never fills the memory.
//
// It blocks on the disk: call it in the thread pool (Async::runInPool), never on
// the main thread. Any thread may call it; it keeps nothing.
//
//     auto reading = Async::runInPool([path] { return LocalFile::read(path, LIMIT); });
//     const LocalFile::Result file = co_await std::move(reading);
//     if (file.failure == LocalFile::Failure::tooLarge) …
namespace LocalFile {

enum class Links {
    follow, // a symbolic link to a regular file is read
    refuse, // a symbolic link is refused (the watched folder's files)
};

enum class Failure {
    unreadable, // missing, no regular file (FIFO, device, folder), a link refused, or a read error
    tooLarge,   // over the limit
};

struct Result
{
    QByteArray bytes;
    std::optional<Failure> failure;
};

Result read(const QString &path, qint64 maxBytes, Links links = Links::follow);

// The same checks without the read, for a file sent in pieces as it is read
// (Core/data/FileBody.h): the file held open, and its size when it was checked.
// Move-only; the descriptor is closed when its holder goes, on any thread.
class Opened
{
public:
    explicit Opened(Failure failure) : failure(failure) {}
    Opened(int fd, qint64 size) : fd_(fd), size_(size) {}
    Opened(Opened &&other) noexcept;
    Opened &operator=(Opened &&other) noexcept;
    Opened(const Opened &) = delete;
    Opened &operator=(const Opened &) = delete;
    ~Opened();

    int fd() const { return fd_; }
    qint64 size() const { return size_; }
    // The same open file once more (its own descriptor, the size as checked), for
    // a request sent again after a prompt; a failure when it cannot be had.
    Opened again() const;

    std::optional<Failure> failure;

private:
    int fd_ = -1;
    qint64 size_ = 0;
};

Opened open(const QString &path, qint64 maxBytes, Links links = Links::follow);

// The words (the program's, untranslated) for a file its check refused: `tooLarge`,
// which names the place's limit, or that the file could not be opened.
QString refusedText(Failure failure, const QString &tooLarge);

} // namespace LocalFile
