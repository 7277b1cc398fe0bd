// The transport's undoing of an answer's content coding over any body, under
// each coding it asks for: it decodes whole, fails, or stops at its cap; the
// decoded body never passes the cap. Inflated as it comes into the size a gzip
// body claims, it is decoded whole to those very bytes, or refused.
//
// zlib is not instrumented, so its coverage would not lead the fuzzer to a stream
// that inflates: the input's first byte also chooses to code the rest here, as one
// gzip member, two, a zlib or a raw stream, at a level of its own. Such a body
// decodes to the rest exactly, within a cap at or over its size, and is too large
// for a cap a byte under it; with its trailer's last byte touched it decodes to
// something else or not at all.

#include "Core/data/ContentCoding.h"
#include "tests/fuzz/FuzzSupport.h"

#include <zlib.h>

#include <cstdlib>

namespace {

constexpr qint64 CAP = 1 << 20;

// The bytes deflated with zlib's window bits (31 gzip, 15 zlib, -15 raw).
QByteArray deflated(const QByteArray &bytes, int windowBits, int level)
{
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        std::abort();
    QByteArray out(qsizetype(deflateBound(&z, uLong(bytes.size()))), '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END)
        std::abort();
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

void decodeAny(const QByteArray &body)
{
    for (const char *coding : {"gzip", "deflate", "deflate, gzip", "br"}) {
        const ContentCoding::Decoded got = ContentCoding::decode(body, coding, CAP);
        if (got.bytes.size() > CAP || (got.outcome != ContentCoding::Outcome::ok && !got.bytes.isEmpty()))
            std::abort();
    }
    const qint64 claimed = ContentCoding::claimedSize(body, "gzip");
    if (claimed >= 0 && claimed <= CAP) {
        QByteArray out(qsizetype(claimed), '\0');
        qsizetype told = 0;
        const bool whole = ContentCoding::inflateInto(body, out.data(), out.size(), [&](qsizetype n) {
            if (n < told || n > out.size())
                std::abort();
            told = n;
        });
        if (whole) {
            const ContentCoding::Decoded got = ContentCoding::decode(body, "gzip", CAP);
            if (got.outcome != ContentCoding::Outcome::ok || got.bytes != out || told != out.size())
                std::abort();
        }
    }
}

// The rest coded here: shape's low bits the coding, the next the level, the top
// bit a touched trailer.
void decodeCoded(uint8_t shape, const QByteArray &content)
{
    const int kind = shape & 3;
    const int level = (shape >> 2 & 15) % 10;
    const bool touched = (shape & 0x80) && kind != 3; // a raw stream has no trailer
    const qsizetype half = content.size() / 2;
    QByteArray body = kind == 0   ? deflated(content, 31, level)
                      : kind == 1 ? deflated(content.left(half), 31, level) + deflated(content.mid(half), 31, level)
                      : kind == 2 ? deflated(content, 15, level)
                                  : deflated(content, -15, level);
    if (touched)
        body.back() = char(body.back() ^ 0x01);
    const char *coding = kind <= 1 ? "gzip" : "deflate";
    const ContentCoding::Decoded exact = ContentCoding::decode(body, coding, content.size());
    if (touched) {
        if (exact.outcome == ContentCoding::Outcome::ok && exact.bytes == content)
            std::abort();
    } else {
        const ContentCoding::Decoded roomy = ContentCoding::decode(body, coding, CAP);
        if (exact.outcome != ContentCoding::Outcome::ok || exact.bytes != content
            || roomy.outcome != ContentCoding::Outcome::ok || roomy.bytes != content)
            std::abort();
        if (!content.isEmpty()
            && ContentCoding::decode(body, coding, content.size() - 1).outcome != ContentCoding::Outcome::tooLarge)
            std::abort();
    }
    decodeAny(body);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = FuzzSupport::bytesOf(data, size);
    decodeAny(body);
    if (size >= 1)
        decodeCoded(data[0], FuzzSupport::bytesOf(data + 1, size - 1));
    return 0;
}
