// The transport's undoing of an answer's content coding over any body, under
// each coding it asks for: it decodes whole, fails, or stops at its cap; the
// decoded body never passes the cap. Inflated as it comes into the size a gzip
// body claims, it is decoded whole to those very bytes, or refused.

#include "Core/data/ContentCoding.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = FuzzSupport::bytesOf(data, size);
    constexpr qint64 CAP = 1 << 20;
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
    return 0;
}
