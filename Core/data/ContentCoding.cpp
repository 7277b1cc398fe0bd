#include "Core/data/ContentCoding.h"

#include "Core/ThreadPool.h"

#include <QList>

#include <zlib.h>

namespace ContentCoding {

namespace {

enum class Wrap { gzip, zlib, raw };

// Inflates the whole input; a gzip input may hold several members.
Decoded inflateAll(const QByteArray &in, Wrap wrap, qint64 maxBytes)
{
    z_stream z{};
    const int bits = wrap == Wrap::gzip ? 16 + MAX_WBITS : wrap == Wrap::zlib ? MAX_WBITS : -MAX_WBITS;
    if (inflateInit2(&z, bits) != Z_OK)
        return {{}, Outcome::failed};
    Decoded out;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
    z.avail_in = uInt(in.size());
    constexpr qsizetype PIECE = 64 * 1024;
    bool ended = false;
    for (;;) {
        const qsizetype at = out.bytes.size();
        out.bytes.resize(at + PIECE);
        z.next_out = reinterpret_cast<Bytef *>(out.bytes.data() + at);
        z.avail_out = uInt(PIECE);
        const int status = inflate(&z, Z_NO_FLUSH);
        out.bytes.resize(at + (PIECE - qsizetype(z.avail_out)));
        if (out.bytes.size() > maxBytes) {
            inflateEnd(&z);
            return {{}, Outcome::tooLarge};
        }
        if (status == Z_STREAM_END) {
            // Another gzip member may follow; anything else after the end is a fault.
            if (z.avail_in == 0) {
                ended = true;
                break;
            }
            if (wrap != Wrap::gzip || inflateReset(&z) != Z_OK)
                break;
            continue;
        }
        if (status == Z_BUF_ERROR && z.avail_in == 0)
            break; // the input ended before the stream did: cut short
        if (status != Z_OK)
            break;
    }
    inflateEnd(&z);
    if (!ended)
        return {{}, Outcome::failed};
    return out;
}

} // namespace

Decoded decode(const QByteArray &body, const QByteArray &contentEncoding, qint64 maxBytes)
{
    Decoded current{body, Outcome::ok};
    if (body.isEmpty())
        return current; // nothing was coded (a 204, say)
    QList<QByteArray> codings = contentEncoding.split(',');
    // Undone in the reverse of the order they were applied.
    for (auto it = codings.crbegin(); it != codings.crend(); ++it) {
        const QByteArray coding = it->trimmed().toLower();
        if (coding.isEmpty() || coding == "identity")
            continue;
        if (coding == "gzip" || coding == "x-gzip") {
            current = inflateAll(current.bytes, Wrap::gzip, maxBytes);
        } else if (coding == "deflate") {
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

Decoded decodeSqueezed(const QByteArray &body, const QByteArray &contentEncoding, qint64 maxBytes)
{
    Decoded decoded = decode(body, contentEncoding, maxBytes);
    decoded.bytes.squeeze();
    return decoded;
}

bool coded(const QByteArray &contentEncoding)
{
    for (const QByteArray &coding : contentEncoding.split(',')) {
        const QByteArray name = coding.trimmed().toLower();
        if (!name.isEmpty() && name != "identity")
            return true;
    }
    return false;
}

} // namespace

Task<Decoded> decodeOffLoop(QByteArray body, QByteArray contentEncoding, qint64 maxBytes)
{
    if (body.size() < POOL_CODED_BYTES || !coded(contentEncoding))
        co_return decodeSqueezed(body, contentEncoding, maxBytes);
    auto decoding = Async::runInPool(
        [body = std::move(body), contentEncoding = std::move(contentEncoding), maxBytes] {
            return decodeSqueezed(body, contentEncoding, maxBytes);
        },
        Async::OnCancel::KeepWaiting);
    Decoded decoded = co_await std::move(decoding);
    co_return decoded;
}

} // namespace ContentCoding
