#pragma once

#include "Core/LocalFile.h"

#include <QByteArray>
#include <QIODevice>

// The body of an upload that carries a file from disk: fixed bytes before it (a
// multipart head), the file's bytes, fixed bytes after it, presented as one
// read-only device of known size that the network layer reads as it sends. The
// file is read in the pieces asked for, never held whole, so an upload's memory
// stays bounded whatever the file's size.
//
// The file's size is the one it had when it was checked (LocalFile::open): a
// file that grows meanwhile sends only that many bytes; one that shrinks fails
// the read (and so the request) rather than send a body shorter than declared.
// Random access, so the network layer reads it in pieces without copying it;
// the transport sends it through OnceBody, which never lets it start again.
//
//     auto opening = Async::runInPool([path] { return LocalFile::open(path, LIMIT); });
//     LocalFile::Opened file = co_await std::move(opening);
//     auto body = std::make_shared<FileBody>(frame.head, std::move(file), frame.tail);
//     body->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
//
// Made and read on one thread (the transport's).
class FileBody : public QIODevice
{
public:
    FileBody(QByteArray head, LocalFile::Opened file, QByteArray tail, QObject *parent = nullptr);

    bool isSequential() const override { return false; }
    qint64 size() const override;
    bool seek(qint64 pos) override;
    // Whether a read of the file failed or found it shorter than its size.
    bool failed() const { return broken; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray head;
    LocalFile::Opened file;
    QByteArray tail;
    qint64 at = 0;
    bool broken = false;
};
