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

} // namespace LocalFile
