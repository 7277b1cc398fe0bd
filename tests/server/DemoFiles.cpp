/*
 * Builds an uncompressed ZIP archive in memory. For each entry storedZip appends a local header,
 * the name and the bytes to the output, and a matching record to a second buffer, the central
 * directory, which follows all the files and is closed by the end record. Numbers go through put16
 * and put32 because ZIP stores them little-endian.
 */
#include "tests/server/DemoFiles.h"

#include <QtEndian>

#include <array>

namespace {

quint32 demoCrc32(const QByteArray &bytes)
{
    // The table is worked out on the first call and then reused. The result is the usual ZIP
    // CRC-32: the text 123456789 gives 0xCBF43926, and no bytes give 0.
    static const std::array<quint32, 256> TABLE = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char b : bytes)
        crc = TABLE[(crc ^ quint8(b)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void put16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

} // namespace

QByteArray DemoFiles::storedZip(const QList<std::pair<QString, QByteArray>> &entries)
{
    QByteArray out;
    QByteArray central;
    for (const auto &[path, bytes] : entries) {
        const QByteArray name = path.toUtf8();
        const quint32 crc = demoCrc32(bytes);
        // The directory record must point back at this header, so its offset is taken before
        // anything is written. After a first entry with a 5-byte name and 10 data bytes, the
        // second starts at 30 + 5 + 10 = 45.
        const quint32 at = quint32(out.size());
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, 0x0800); // names in UTF-8
        put16(out, 0);      // stored
        put16(out, 0);
        put16(out, 0x21);
        put32(out, crc);
        put32(out, quint32(bytes.size()));
        put32(out, quint32(bytes.size()));
        put16(out, quint16(name.size()));
        put16(out, 0);
        out += name;
        out += bytes;

        put32(central, 0x02014b50);
        put16(central, 20);
        put16(central, 20);
        put16(central, 0x0800);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0x21);
        put32(central, crc);
        put32(central, quint32(bytes.size()));
        put32(central, quint32(bytes.size()));
        put16(central, quint16(name.size()));
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, 0);
        put32(central, at);
        central += name;
    }
    const quint32 centralAt = quint32(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint16(entries.size()));
    put16(out, quint16(entries.size()));
    put32(out, quint32(central.size()));
    put32(out, centralAt);
    put16(out, 0);
    return out;
}
