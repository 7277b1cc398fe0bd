#pragma once

// Builds the Exif block a camera writes into a JPEG photo: a first image file
// directory (with the orientation) linked to a second one that points at a small
// JPEG, in either byte order. Tests and benchmarks make their photos with it.

#include <QByteArray>
#include <QtEndian>

namespace ExifFixture {

struct Options
{
    bool bigEndian = false;
    int orientation = 0;       // 0: no orientation tag
    qint64 offsetShift = 0;    // added to the thumbnail's offset (to point outside)
    qint64 lengthShift = 0;    // added to its length
    bool linkSecond = true;    // false: the first directory links to nothing
};

inline void put16(QByteArray &b, quint16 v, bool be)
{
    char c[2];
    be ? qToBigEndian(v, c) : qToLittleEndian(v, c);
    b.append(c, 2);
}

inline void put32(QByteArray &b, quint32 v, bool be)
{
    char c[4];
    be ? qToBigEndian(v, c) : qToLittleEndian(v, c);
    b.append(c, 4);
}

inline void entry(QByteArray &b, quint16 tag, quint16 type, quint32 value, bool be)
{
    put16(b, tag, be);
    put16(b, type, be);
    put32(b, 1, be);
    if (type == 3) {
        put16(b, quint16(value), be);
        put16(b, 0, be);
    } else {
        put32(b, value, be);
    }
}

// The TIFF structure (the part after "Exif\0\0").
inline QByteArray tiff(const QByteArray &thumb, const Options &o)
{
    const bool be = o.bigEndian;
    QByteArray t = be ? QByteArray("MM\0*", 4) : QByteArray("II*\0", 4);
    put32(t, 8, be);
    const int count0 = o.orientation ? 1 : 0;
    put16(t, quint16(count0), be);
    if (o.orientation)
        entry(t, 0x0112, 3, quint32(o.orientation), be);
    const quint32 second = quint32(8 + 2 + count0 * 12 + 4);
    put32(t, o.linkSecond ? second : 0, be);
    put16(t, 2, be);
    const quint32 data = second + 2 + 2 * 12 + 4;
    entry(t, 0x0201, 4, quint32(qint64(data) + o.offsetShift), be);
    entry(t, 0x0202, 4, quint32(qint64(thumb.size()) + o.lengthShift), be);
    put32(t, 0, be);
    t.append(thumb);
    return t;
}

// The photo with an APP1 Exif segment put right after its start marker.
inline QByteArray withThumbnail(const QByteArray &jpeg, const QByteArray &thumb, const Options &o = {})
{
    QByteArray body = QByteArray("Exif\0\0", 6) + tiff(thumb, o);
    QByteArray segment("\xFF\xE1");
    put16(segment, quint16(body.size() + 2), true);
    segment.append(body);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

} // namespace ExifFixture
