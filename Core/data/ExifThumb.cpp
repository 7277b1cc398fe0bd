#include "Core/data/ExifThumb.h"

namespace {

// The TIFF structure inside the Exif block, read in the byte order it declares.
class Tiff
{
public:
    Tiff(const char *data, qsizetype size, bool little) : d(reinterpret_cast<const uchar *>(data)), n(size), le(little)
    {
    }

    bool has(qint64 at, qint64 len) const { return at >= 0 && len >= 0 && at <= n && len <= n - at; }
    quint16 u16(qint64 at) const
    {
        return le ? quint16(d[at] | d[at + 1] << 8) : quint16(d[at] << 8 | d[at + 1]);
    }
    quint32 u32(qint64 at) const
    {
        return le ? quint32(d[at]) | quint32(d[at + 1]) << 8 | quint32(d[at + 2]) << 16 | quint32(d[at + 3]) << 24
                  : quint32(d[at]) << 24 | quint32(d[at + 1]) << 16 | quint32(d[at + 2]) << 8 | quint32(d[at + 3]);
    }

private:
    const uchar *d;
    qsizetype n;
    bool le;
};

constexpr quint16 TAG_JPEG_OFFSET = 0x0201;
constexpr quint16 TAG_JPEG_LENGTH = 0x0202;
constexpr int ENTRY = 12;

// The thumbnail inside one Exif block (the bytes after "Exif\0\0").
std::optional<QByteArray> fromTiff(const QByteArray &block)
{
    if (block.size() < 8)
        return std::nullopt;
    bool little;
    if (block.startsWith(QByteArray("II*\0", 4)))
        little = true;
    else if (block.startsWith(QByteArray("MM\0*", 4)))
        little = false;
    else
        return std::nullopt;
    const Tiff t(block.constData(), block.size(), little);
    // The first directory describes the photo; the one it links to, the thumbnail.
    const qint64 first = t.u32(4);
    if (!t.has(first, 2))
        return std::nullopt;
    const qint64 count0 = t.u16(first);
    const qint64 link = first + 2 + count0 * ENTRY;
    if (!t.has(link, 4))
        return std::nullopt;
    const qint64 second = t.u32(link);
    if (second == 0 || second == first || !t.has(second, 2))
        return std::nullopt;
    const qint64 count1 = t.u16(second);
    if (!t.has(second + 2, count1 * ENTRY))
        return std::nullopt;
    qint64 offset = -1;
    qint64 length = -1;
    for (qint64 i = 0; i < count1; ++i) {
        const qint64 e = second + 2 + i * ENTRY;
        const quint16 tag = t.u16(e);
        const quint16 type = t.u16(e + 2);
        // A LONG (4) holds the value in place; a SHORT (3) in its first two bytes.
        const qint64 value = type == 3 ? t.u16(e + 8) : t.u32(e + 8);
        if (tag == TAG_JPEG_OFFSET)
            offset = value;
        else if (tag == TAG_JPEG_LENGTH)
            length = value;
    }
    if (offset <= 0 || length < 4 || !t.has(offset, length))
        return std::nullopt;
    QByteArray thumb = block.mid(offset, length);
    if (!thumb.startsWith("\xFF\xD8"))
        return std::nullopt;
    return thumb;
}

} // namespace

std::optional<QByteArray> exifThumbnail(const QByteArray &jpeg)
{
    if (!jpeg.startsWith("\xFF\xD8"))
        return std::nullopt;
    // The Exif block is an APP1 segment among the ones before the picture data.
    qsizetype at = 2;
    while (at + 4 <= jpeg.size()) {
        if (uchar(jpeg[at]) != 0xFF)
            return std::nullopt;
        const uchar marker = uchar(jpeg[at + 1]);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) // the picture data, or the end
            return std::nullopt;
        const qsizetype length = (uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]);
        if (length < 2 || at + 2 + length > jpeg.size())
            return std::nullopt;
        if (marker == 0xE1 && length >= 8 && jpeg.mid(at + 4, 6) == QByteArray("Exif\0\0", 6)) {
            if (auto thumb = fromTiff(jpeg.mid(at + 10, length - 8)))
                return thumb;
        }
        at += 2 + length;
    }
    return std::nullopt;
}
