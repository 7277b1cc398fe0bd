#pragma once

#include "Core/data/DataLayer.h"

#include "Core/Task.h"

#include <QByteArray>

#include <functional>

// The body of an HTTP answer as the server meant it: the transport asks for
// "gzip, deflate" itself and undoes the answer's "Content-Encoding" here, so
// that a body that does not decompress is seen for what it is (a broken answer)
// instead of passing as an empty one. Codings listed in the header are undone
// last first; "identity" is none; any other coding is a failure. "deflate" is
// taken in its zlib wrapping or raw, as servers send both; a gzip body may hold
// several members one after another. A gzip body of one member, the usual
// large answer, inflates whole in one call (libdeflate), any other through
// zlib. The decoded body is cut off at maxBytes (a small answer may inflate to
// gigabytes). Any thread.
namespace ContentCoding {

// What the transport sends as "Accept-Encoding".
inline constexpr const char *ACCEPTED = "gzip, deflate";

enum class Outcome {
    ok,
    failed,   // an unknown coding, or a body that does not decode whole
    tooLarge, // the decoded body is over maxBytes
};

struct Decoded
{
    QByteArray bytes;
    Outcome outcome = Outcome::ok;
};

Decoded decode(const QByteArray &body, const QByteArray &contentEncoding, qint64 maxBytes);

// A coded body at least this large is inflated in the thread pool: a list of
// thousands of rows inflates for longer than a frame, and the main thread would
// stand still for it.
constexpr qsizetype POOL_CODED_BYTES = 16 * 1024;

// decode(), in the thread pool for a coded body of POOL_CODED_BYTES or more, at
// once for any other. The bytes come back without the room that reading and
// inflating leave past their end (32 KB for an answer of a few bytes): a parsed
// answer keeps its text as long as its tree lives, and the recent answers' cache
// keeps dozens. Not cancellable: the body has come, and its caller decides what
// to do with it.
Task<Decoded> decodeOffLoop(QByteArray body, QByteArray contentEncoding, qint64 maxBytes);

// Whether decodeOffLoop() inflates this body in the thread pool.
bool inflatesInPool(const QByteArray &body, const QByteArray &contentEncoding);

// decode(), the bytes without the room past their end, as decodeOffLoop() gives
// them: for a job of the pool that goes on with the bytes itself.
Decoded decodeTight(const QByteArray &body, const QByteArray &contentEncoding, qint64 maxBytes);

// For a body inflated while it is read (JsonArriving.h): the size a gzip body
// says it inflates to (its trailer's, modulo 2^32), for a body coded with gzip
// alone ("identity" aside); -1 for any other, and for a size more than deflate
// codes in a body that long. A claim only, which inflateInto() checks.
qint64 claimedSize(const QByteArray &body, const QByteArray &contentEncoding);

// Inflates such a body into `out`, `size` bytes, calling arrived(n) once the
// first n bytes are written: a body of one member whole, in one call, and once
// (libdeflate), any other a piece at a time (zlib). True only when it inflates
// whole, each member's checks passed, to exactly `size` bytes; otherwise what
// `out` holds is of no use, and decode() tells what the body is.
bool inflateInto(const QByteArray &body, char *out, qsizetype size, const std::function<void(qsizetype)> &arrived);

} // namespace ContentCoding
