#include "Desktop/Platform/ImageDecode.h"

#include "Core/ThreadPool.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cstring>
#include <limits>

namespace ImageDecode {
namespace {

int le16(const uchar *p)
{
    return p[0] | p[1] << 8;
}

quint32 le32(const uchar *p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint32 be32(const uchar *p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

// The canvas a GIF is drawn on: its logical screen, grown to the right and bottom
// edges of every frame. The reader's size is the first frame's, which the
// decoder does not allocate: a 31-byte GIF tells 2586 × 7 and is decoded on its
// screen of 2586 × 2048. Invalid when the bytes are no GIF.
QSize gifCanvas(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype n = bytes.size();
    if (n < 13 || !bytes.startsWith("GIF"))
        return QSize();
    int width = le16(p + 6);
    int height = le16(p + 8);
    const auto colours = [](uchar flags) { return flags & 0x80 ? qsizetype(3) << ((flags & 7) + 1) : 0; };
    qsizetype at = 13 + colours(p[10]);
    // The data sub-blocks up to the empty one; false when the bytes end first.
    const auto skipBlocks = [&] {
        while (at < n) {
            const int length = p[at++];
            if (length == 0)
                return true;
            at += length;
        }
        return false;
    };
    while (at < n) {
        const uchar introducer = p[at++];
        if (introducer == 0x2C) { // a frame: left, top, width, height, flags
            if (n - at < 9)
                break;
            width = std::max(width, le16(p + at) + le16(p + at + 4));
            height = std::max(height, le16(p + at + 2) + le16(p + at + 6));
            const uchar flags = p[at + 8];
            at += 9 + colours(flags) + 1; // and the code size
        } else if (introducer == 0x21) {
            at += 1; // the extension's label
        } else {
            break; // the trailer, or bytes no decoder reads past
        }
        if (!skipBlocks())
            break;
    }
    return QSize(width, height);
}

// The largest PNG an icon or cursor file holds: such an entry is decoded at the
// PNG's own size, whatever the file's directory (and the reader's size) says. A
// bitmap entry is read at most 256 × 256. 0 when the bytes are no icon.
qint64 iconPngPixels(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype n = bytes.size();
    if (n < 6 || le16(p) != 0 || (le16(p + 2) != 1 && le16(p + 2) != 2))
        return 0;
    static constexpr char PNG[] = "\x89PNG\r\n\x1a\n";
    qint64 most = 0;
    const int count = le16(p + 4);
    for (int i = 0; i < count && 6 + qsizetype(i + 1) * 16 <= n; ++i) {
        const qint64 offset = le32(p + 6 + i * 16 + 12);
        // The signature, then the header chunk's length and name, then its sides.
        if (offset + 24 > n || std::memcmp(p + offset, PNG, 8) != 0)
            continue;
        // A side beyond PNG's 2^31 - 1 counts as that: the product stays in range.
        constexpr quint32 SIDE_MOST = std::numeric_limits<qint32>::max();
        const qint64 width = std::min(be32(p + offset + 16), SIDE_MOST);
        const qint64 height = std::min(be32(p + offset + 20), SIDE_MOST);
        most = std::max(most, width * height);
    }
    return most;
}

} // namespace

qint64 pixelsToDecode(const QByteArray &bytes, QSize told)
{
    qint64 most = told.isValid() ? qint64(told.width()) * told.height() : 0;
    const QSize canvas = gifCanvas(bytes);
    if (canvas.isValid())
        most = std::max(most, qint64(std::max(canvas.width(), told.width())) * std::max(canvas.height(), told.height()));
    return std::max(most, iconPngPixels(bytes));
}

QImage decode(const QByteArray &bytes, QSize fit, qint64 budget, const char *format)
{
    if (bytes.isEmpty())
        return QImage();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format ? QByteArray(format) : QByteArray());
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || pixelsToDecode(bytes, size) > budget)
        return QImage();
    // The orientation turns the picture after it is read: the fit is of the
    // picture as shown, the size asked of the reader the stored one.
    const bool sideways = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QSize shown = sideways ? size.transposed() : size;
    if (fit.isValid() && !fit.isEmpty() && (shown.width() > fit.width() || shown.height() > fit.height())
        && reader.supportsOption(QImageIOHandler::ScaledSize)) {
        const QSize wanted = shown.scaled(fit, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        reader.setScaledSize(sideways ? wanted.transposed() : wanted);
    }
    QImage image = reader.read();
    // A kind whose header still told less than it decoded to is held to the
    // budget by what came out.
    if (image.isNull() || qint64(image.width()) * image.height() > budget)
        return QImage();
    if (fit.isValid() && !fit.isEmpty() && (image.width() > fit.width() || image.height() > fit.height()))
        image = image.scaled(fit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

Task<QImage> decodeInPool(QByteArray bytes, QSize fit, qint64 budget)
{
    return Async::runInPool([bytes, fit, budget] { return decode(bytes, fit, budget); });
}

} // namespace ImageDecode
