#pragma once

#include "Core/data/DataLayer.h"

#include "Core/LocalFile.h"

#include <QByteArray>
#include <QIODevice>

#include <vector>

// The body of an upload that carries files from disk: fixed bytes before each
// file (a multipart head), the file's bytes, fixed bytes after the last one,
// presented as one read-only device of known size that the network layer reads
// as it sends. Each file is read in the pieces asked for, never held whole, so
// an upload's memory stays bounded whatever the files' sizes.
//
// A file's size is the one it had when it was checked (LocalFile::open): a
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
    // Several files: gaps[i] goes before files[i], the last gap after the last
    // file; there is one gap more than there are files.
    FileBody(std::vector<QByteArray> gaps, std::vector<LocalFile::Opened> files, QObject *parent = nullptr);

    bool isSequential() const override { return false; }
    qint64 size() const override;
    bool seek(qint64 pos) override;
    // Whether a read of the file failed or found it shorter than its size.
    bool failed() const { return broken; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    // The body in order: fixed bytes, or a file's checked bytes.
    struct Piece
    {
        QByteArray bytes;
        LocalFile::Opened file{LocalFile::Failure::unreadable};
        bool isFile = false;
        qint64 start = 0; // where the piece begins in the body
        qint64 length() const { return isFile ? file.size() : bytes.size(); }
    };
    std::vector<Piece> pieces;
    qint64 total = 0;
    qint64 at = 0;
    bool broken = false;
};
