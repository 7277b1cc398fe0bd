/*
 * Lays the fixed bytes and the files end to end as pieces with running start offsets, then serves
 * a read by finding the piece under the position and copying from memory or from the file's
 * descriptor. The position `at` links the calls: seek() sets it and readData() advances it. Once a
 * file read has failed, every later read fails too, and seeking back does not undo that.
 */
#include "Core/data/FileBody.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <QtGlobal>

#include <unistd.h>

namespace {

std::vector<QByteArray> both(QByteArray head, QByteArray tail)
{
    std::vector<QByteArray> gaps;
    gaps.push_back(std::move(head));
    gaps.push_back(std::move(tail));
    return gaps;
}

std::vector<LocalFile::Opened> one(LocalFile::Opened file)
{
    std::vector<LocalFile::Opened> files;
    files.push_back(std::move(file));
    return files;
}

} // namespace

FileBody::FileBody(QByteArray head, LocalFile::Opened file, QByteArray tail, QObject *parent)
    : FileBody(both(std::move(head), std::move(tail)), one(std::move(file)), parent)
{}

FileBody::FileBody(std::vector<QByteArray> gaps, std::vector<LocalFile::Opened> files, QObject *parent)
    : QIODevice(parent)
{
    Q_ASSERT(gaps.size() == files.size() + 1);
    // Empty pieces are left out, so the starts of those kept strictly rise. Gaps of 10 and 5 bytes
    // round a 100-byte file start at 0 and 110, the file at 10, and total ends at 115.
    const auto add = [this](Piece piece) {
        piece.start = total;
        total += piece.length();
        if (piece.length() > 0)
            pieces.push_back(std::move(piece));
    };
    for (size_t i = 0; i < gaps.size(); ++i) {
        Piece gap;
        gap.bytes = std::move(gaps[i]);
        add(std::move(gap));
        if (i < files.size()) {
            Piece file;
            file.file = std::move(files[i]);
            file.isFile = true;
            add(std::move(file));
        }
    }
}

qint64 FileBody::size() const
{
    return total;
}

bool FileBody::seek(qint64 pos)
{
    // The end itself is a valid position. The base class keeps a position of its own, so both must
    // move together.
    if (pos < 0 || pos > size() || !QIODevice::seek(pos))
        return false;
    at = pos;
    return true;
}

qint64 FileBody::readData(char *data, qint64 maxSize)
{
    if (broken)
        return -1;
    // The piece that holds the position: the last that starts at or before it.
    auto piece = std::upper_bound(pieces.begin(), pieces.end(), at,
                                  [](qint64 pos, const Piece &p) { return pos < p.start; });
    if (piece != pieces.begin())
        --piece;
    qint64 done = 0;
    while (done < maxSize && at < total && piece != pieces.end()) {
        const qint64 into = at - piece->start;
        const qint64 want = std::min(maxSize - done, piece->length() - into);
        qint64 n = 0;
        if (!piece->isFile) {
            n = want;
            std::memcpy(data + done, piece->bytes.constData() + into, size_t(n));
        } else {
            // The offset is passed explicitly, so the descriptor's own is neither used nor moved.
            // A short read is no failure: the loop asks again for the rest.
            const ssize_t got = ::pread(piece->file.fd(), data + done, size_t(want), off_t(into));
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
        }
        done += n;
        at += n;
        if (at >= piece->start + piece->length())
            ++piece;
    }
    return done;
}
