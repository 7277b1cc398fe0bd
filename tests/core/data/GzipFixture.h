#pragma once

#include <QByteArray>

// Bodies as a server codes them, for the tests of the transport's inflating.
namespace GzipFixture {

inline quint32 crc32Of(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray zlibOf(const QByteArray &text)
{
    return qCompress(text).mid(4); // without Qt's length in front
}

inline QByteArray rawDeflateOf(const QByteArray &text)
{
    if (text.isEmpty())
        return QByteArray("\x03\x00", 2); // one empty last block: qCompress codes no stream for nothing
    return zlibOf(text).mid(2).chopped(4); // without the zlib header and its checksum
}

// One gzip member; `flags` is its header's FLG byte, `size` the size its
// trailer claims (the text's unless given).
inline QByteArray gzipOf(const QByteArray &text, char flags = 0, qint64 size = -1)
{
    QByteArray out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
    out[3] = flags;
    out += rawDeflateOf(text);
    for (const quint32 v : {crc32Of(text), quint32(size < 0 ? text.size() : size)})
        for (int i = 0; i < 4; ++i)
            out += char((v >> (8 * i)) & 0xFF);
    return out;
}

} // namespace GzipFixture
