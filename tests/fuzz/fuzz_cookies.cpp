// The Set-Cookie reading over any text: split into cookies, each read alone.

#include "Core/data/Cookies.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QString>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Bytes that are not valid UTF-8 become replacement characters, so any input gives a text.
    const QString value = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    // The bound is inclusive: the position just past the end is asked about too, and an empty text
    // still gets one call, at 0.
    for (qsizetype i = 0; i <= value.size(); ++i)
        (void)Cookies::startsCookie(value, i);
    for (const QString &cookie : Cookies::splitSetCookie(value)) {
        const auto parsed = Cookies::parseSetCookie(cookie);
        // Only a cookie that parsed goes on to the header writer.
        if (parsed)
            (void)Cookies::cookieHeader(parsed->stored, parsed->stored);
    }
    (void)Cookies::parseSetCookie(value);
    return 0;
}
