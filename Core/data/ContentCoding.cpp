#include "Core/data/ContentCoding.h"

#include "Core/HugeRoom.h"
#include "Core/ThreadPool.h"

#include <QList>

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include <libdeflate.h>
#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ContentCoding {

namespace {

enum class Wrap { gzip, zlib, raw };

// The Adler-32 sum that ends a zlib stream. zlib sums the output of its inflate
// a byte at a time, a third of the inflating's time for a list of thousands of
// rows; here sixteen bytes at once where the processor has the instructions.
quint32 adler32Of(const char *data, qsizetype size)
{
    constexpr quint32 BASE = 65521;
    quint64 a = 1;
    quint64 b = 0;
    const auto *p = reinterpret_cast<const unsigned char *>(data);
#if defined(__SSE2__)
    // Blocks short enough that no 32-bit lane of the sums overflows before the
    // block's total is reduced.
    constexpr qsizetype BLOCK = 16 * 256;
    const __m128i zero = _mm_setzero_si128();
    const __m128i weightsLow = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i weightsHigh = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    while (size >= 16) {
        const qsizetype chunks = std::min(size, BLOCK) / 16;
        // Over the block's chunks: the bytes' sum so far (vs1), those sums added
        // before each chunk (vsums), and each chunk's bytes by their weights (vs2).
        __m128i vs1 = zero;
        __m128i vsums = zero;
        __m128i vs2 = zero;
        for (qsizetype k = 0; k < chunks; ++k) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            vsums = _mm_add_epi32(vsums, vs1);
            vs1 = _mm_add_epi32(vs1, _mm_sad_epu8(bytes, zero));
            vs2 = _mm_add_epi32(vs2, _mm_madd_epi16(_mm_unpacklo_epi8(bytes, zero), weightsLow));
            vs2 = _mm_add_epi32(vs2, _mm_madd_epi16(_mm_unpackhi_epi8(bytes, zero), weightsHigh));
            p += 16;
        }
        alignas(16) quint32 lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i *>(lanes), vs1);
        const quint64 sum = quint64(lanes[0]) + lanes[2]; // the byte sums sit in lanes 0 and 2
        _mm_store_si128(reinterpret_cast<__m128i *>(lanes), vsums);
        const quint64 sums = quint64(lanes[0]) + lanes[2];
        _mm_store_si128(reinterpret_cast<__m128i *>(lanes), vs2);
        const quint64 weighted = quint64(lanes[0]) + lanes[1] + lanes[2] + lanes[3];
        b = (b + 16 * quint64(chunks) * a + 16 * sums + weighted) % BASE;
        a = (a + sum) % BASE;
        size -= chunks * 16;
    }
#endif
    // What is left, in runs short enough for the sums to stay within 64 bits.
    while (size > 0) {
        const qsizetype run = std::min<qsizetype>(size, 5552);
        for (qsizetype i = 0; i < run; ++i) {
            a += p[i];
            b += a;
        }
        a %= BASE;
        b %= BASE;
        p += run;
        size -= run;
    }
    return quint32((b << 16) | a);
}

// Inflates the whole input a piece at a time: next() gives where the next
// output goes and its room, took(n) is told how many bytes that piece took and
// answers whether to go on. A gzip input may hold several members; anything
// else after a stream's end is a fault. True when the input ended with a
// stream's end.
template<class Next, class Took>
bool inflatePieces(z_stream &z, Wrap wrap, Next next, Took took)
{
    for (;;) {
        const auto [out, room] = next();
        z.next_out = reinterpret_cast<Bytef *>(out);
        z.avail_out = uInt(room);
        const int status = inflate(&z, Z_NO_FLUSH);
        if (!took(room - qsizetype(z.avail_out)))
            return false;
        if (status == Z_STREAM_END) {
            if (z.avail_in == 0)
                return true;
            if (wrap != Wrap::gzip || inflateReset(&z) != Z_OK)
                return false;
            continue;
        }
        if (status != Z_OK)
            return false; // a fault, or the input ended before the stream did
    }
}

constexpr qsizetype PIECE = 64 * 1024;

// The size a gzip body of one member says it inflates to (its trailer's), for a
// claim deflate can keep in a body that long; -1 for any other body.
qint64 claimOf(const QByteArray &body)
{
    // A member's header (ten bytes) and trailer (eight) at least.
    if (body.size() < 18 || body[0] != '\x1f' || body[1] != '\x8b' || body[2] != '\x08')
        return -1;
    const auto *end = reinterpret_cast<const unsigned char *>(body.constData() + body.size());
    const auto claimed = qint64(quint32(end[-4]) | quint32(end[-3]) << 8 | quint32(end[-2]) << 16 | quint32(end[-1]) << 24);
    // Deflate codes at most 1032 bytes in one: a claim beyond that is a lie
    // (trailing garbage, say), and no room is taken for it.
    constexpr qint64 MOST_PER_BYTE = 1032;
    return claimed <= body.size() * MOST_PER_BYTE ? claimed : -1;
}

// Inflates a gzip body of one member whole, in one call, into `out`, which has
// room for exactly the size it claims: true only when the member ends the body,
// its checks passed and it filled the room. Anything else (several members, a
// lying trailer, a fault) is left to zlib, which tells what the body is.
bool inflateWhole(const QByteArray &body, char *out, qsizetype size)
{
    thread_local std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor *)> inflater(
        libdeflate_alloc_decompressor(), &libdeflate_free_decompressor);
    if (!inflater)
        return false;
    size_t in = 0;
    size_t made = 0;
    const libdeflate_result result = libdeflate_gzip_decompress_ex(
        inflater.get(), body.constData(), size_t(body.size()), out, size_t(size), &in, &made);
    return result == LIBDEFLATE_SUCCESS && in == size_t(body.size()) && made == size_t(size);
}

// The whole of a gzip body of one member, when inflateWhole() takes it within maxBytes.
std::optional<QByteArray> inflatedWhole(const QByteArray &body, qint64 maxBytes)
{
    const qint64 claimed = claimOf(body);
    if (claimed < 0 || claimed > maxBytes)
        return std::nullopt;
    QByteArray out;
    try {
        out = QByteArray(qsizetype(claimed), Qt::Uninitialized);
    } catch (const std::bad_alloc &) {
        return std::nullopt; // no room for the size claimed: zlib's pieces grow as they come
    }
    HugeRoom::advise(out.data_ptr().d_ptr(), out.data(), size_t(out.size()));
    if (!inflateWhole(body, out.data(), out.size()))
        return std::nullopt;
    return out;
}

// Inflates the whole input.
Decoded inflateAll(const QByteArray &in, Wrap wrap, qint64 maxBytes)
{
    z_stream z{};
    const int bits = wrap == Wrap::gzip ? 16 + MAX_WBITS : wrap == Wrap::zlib ? MAX_WBITS : -MAX_WBITS;
    if (inflateInit2(&z, bits) != Z_OK)
        return {{}, Outcome::failed};
    // A zlib stream's sum is checked below instead (adler32Of); zlib still reads
    // the four bytes, so a stream cut before them fails as before.
    if (wrap == Wrap::zlib && inflateValidate(&z, 0) != Z_OK) {
        inflateEnd(&z);
        return {{}, Outcome::failed};
    }
    Decoded out;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
    z.avail_in = uInt(in.size());
    qsizetype at = 0;
    bool over = false;
    const bool ended = inflatePieces(
        z, wrap,
        [&] {
            out.bytes.resize(at + PIECE);
            return std::pair<char *, qsizetype>(out.bytes.data() + at, PIECE);
        },
        [&](qsizetype took) {
            at += took;
            out.bytes.resize(at);
            over = at > maxBytes;
            return !over;
        });
    inflateEnd(&z);
    if (over)
        return {{}, Outcome::tooLarge};
    if (!ended)
        return {{}, Outcome::failed};
    if (wrap == Wrap::zlib) {
        // The sum, big-endian, in the stream's last four bytes.
        const auto *end = reinterpret_cast<const unsigned char *>(in.constData() + in.size());
        const quint32 sent = quint32(end[-4]) << 24 | quint32(end[-3]) << 16 | quint32(end[-2]) << 8 | end[-1];
        if (adler32Of(out.bytes.constData(), out.bytes.size()) != sent)
            return {{}, Outcome::failed};
    }
    return out;
}

// The codings the header names, in the order they were applied, written small;
// "identity" and empty entries left out.
QList<QByteArray> codingsOf(const QByteArray &contentEncoding)
{
    QList<QByteArray> names;
    for (const QByteArray &coding : contentEncoding.split(',')) {
        QByteArray name = coding.trimmed().toLower();
        if (!name.isEmpty() && name != "identity")
            names.append(std::move(name));
    }
    return names;
}

} // namespace

Decoded decode(const QByteArray &body, const QByteArray &contentEncoding, qint64 maxBytes)
{
    Decoded current{body, Outcome::ok};
    if (body.isEmpty())
        return current; // nothing was coded (a 204, say)
    const QList<QByteArray> codings = codingsOf(contentEncoding);
    // Undone in the reverse of the order they were applied.
    for (auto it = codings.crbegin(); it != codings.crend(); ++it) {
        if (*it == "gzip" || *it == "x-gzip") {
            if (std::optional<QByteArray> whole = inflatedWhole(current.bytes, maxBytes))
                current = Decoded{std::move(*whole), Outcome::ok};
            else
                current = inflateAll(current.bytes, Wrap::gzip, maxBytes);
        } else if (*it == "deflate") {
            Decoded wrapped = inflateAll(current.bytes, Wrap::zlib, maxBytes);
            current = wrapped.outcome == Outcome::failed ? inflateAll(current.bytes, Wrap::raw, maxBytes) : wrapped;
        } else {
            return {{}, Outcome::failed};
        }
        if (current.outcome != Outcome::ok)
            return current;
    }
    return current;
}

namespace {

Decoded tightened(Decoded decoded)
{
    decoded.bytes.squeeze();
    return decoded;
}

} // namespace

Decoded decodeTight(const QByteArray &body, const QByteArray &contentEncoding, qint64 maxBytes)
{
    return tightened(decode(body, contentEncoding, maxBytes));
}

bool inflatesInPool(const QByteArray &body, const QByteArray &contentEncoding)
{
    return body.size() >= POOL_CODED_BYTES && !codingsOf(contentEncoding).isEmpty();
}

Task<Decoded> decodeOffLoop(QByteArray body, QByteArray contentEncoding, qint64 maxBytes)
{
    if (!inflatesInPool(body, contentEncoding)) {
        Decoded decoded = decode(body, contentEncoding, maxBytes);
        // An uncoded body's bytes are the decoded ones: held once, they are
        // trimmed where they lie instead of copied whole on the thread that
        // read them (megabytes for a long list).
        body = QByteArray();
        co_return tightened(std::move(decoded));
    }
    auto decoding = Async::runInPool(
        [body = std::move(body), contentEncoding = std::move(contentEncoding), maxBytes] {
            return decodeTight(body, contentEncoding, maxBytes);
        },
        Async::OnCancel::KeepWaiting);
    Decoded decoded = co_await std::move(decoding);
    co_return decoded;
}

qint64 claimedSize(const QByteArray &body, const QByteArray &contentEncoding)
{
    const QList<QByteArray> codings = codingsOf(contentEncoding);
    if (codings.size() != 1 || (codings.first() != "gzip" && codings.first() != "x-gzip"))
        return -1;
    return claimOf(body);
}

bool inflateInto(const QByteArray &body, char *out, qsizetype size, const std::function<void(qsizetype)> &arrived)
{
    // Whole at once where it can: the readers then read it in parts as soon as it
    // is in, faster than beside zlib's pieces.
    if (inflateWhole(body, out, size)) {
        arrived(size);
        return true;
    }
    z_stream z{};
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
        return false;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(body.constData()));
    z.avail_in = uInt(body.size());
    // A piece at a time, so that the reader is told of the text as it comes.
    qsizetype at = 0;
    char past = 0; // where a body that claimed too little writes what it holds beyond
    const bool ended = inflatePieces(
        z, Wrap::gzip,
        [&] {
            const qsizetype piece = std::min(PIECE, size - at);
            return piece > 0 ? std::pair<char *, qsizetype>(out + at, piece) : std::pair<char *, qsizetype>(&past, 1);
        },
        [&](qsizetype took) {
            if (at == size)
                return took == 0; // a byte past the size it claimed: more than it claimed
            at += took;
            arrived(at);
            return true;
        });
    inflateEnd(&z);
    return ended && at == size;
}

} // namespace ContentCoding
