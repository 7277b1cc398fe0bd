/*
 * Percent-encodes one value for a request path. A first pass returns plain values, the empty one
 * included, as they are; the rest are rewritten byte by byte from their UTF-8 form.
 */
#include "Core/data/PathEncoding.h"

namespace {

bool unreserved(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-'
           || c == u'.' || c == u'_' || c == u'~';
}

bool onlyDots(QStringView value)
{
    for (const QChar c : value) {
        if (c != u'.')
            return false;
    }
    return !value.isEmpty();
}

} // namespace

QString enc(QStringView value)
{
    bool plain = !onlyDots(value);
    for (qsizetype i = 0; plain && i < value.size(); ++i)
        plain = unreserved(value[i].unicode());
    if (plain)
        return value.toString();

    static constexpr char HEX[] = "0123456789ABCDEF";
    const bool escapeDots = onlyDots(value);
    const QByteArray utf8 = value.toUtf8();
    QString out;
    out.reserve(utf8.size() * 3);
    for (const char byte : utf8) {
        const auto b = uchar(byte);
        // Bytes from 0x80 up belong to multi-byte characters and are escaped one by one: "é"
        // becomes "%C3%A9". A value of ".." becomes "%2E%2E", while "a.b" keeps its point.
        if (b < 0x80 && unreserved(b) && !(escapeDots && b == '.')) {
            out += QChar(b);
        } else {
            out += u'%';
            out += QChar(HEX[b >> 4]);
            out += QChar(HEX[b & 0xF]);
        }
    }
    return out;
}
