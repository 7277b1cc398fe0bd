#include "Desktop/Expenses/ExpThumb.h"

#include "Core/data/ExifThumb.h"
#include "Desktop/Platform/ImageDecode.h"

#include <QBuffer>
#include <QImageReader>
#include <QTransform>

#include <cmath>

namespace {

// The turn and mirror a photo's orientation asks for, applied to a picture that
// does not carry the orientation itself (the thumbnail inside the photo).
QImage oriented(QImage image, QImageIOHandler::Transformations how)
{
    if (how & QImageIOHandler::TransformationMirror)
        image = image.mirrored(true, false);
    if (how & QImageIOHandler::TransformationFlip)
        image = image.mirrored(false, true);
    if (how & QImageIOHandler::TransformationRotate90)
        image = image.transformed(QTransform().rotate(90));
    return image;
}

// The camera's own small picture, when it is large enough and shows the whole
// photo (some cameras pad a wide photo's thumbnail with bars: those are skipped).
QImage cameraThumb(const QByteArray &bytes, const QSize &full, QImageIOHandler::Transformations how, int maxSide)
{
    const auto thumb = exifThumbnail(bytes);
    if (!thumb || !full.isValid())
        return QImage();
    QImage small = QImage::fromData(*thumb, "JPEG");
    if (small.isNull() || std::max(small.width(), small.height()) < maxSide)
        return QImage();
    const double photo = double(full.width()) / full.height();
    const double own = double(small.width()) / small.height();
    if (std::abs(photo - own) > 0.015 * photo)
        return QImage();
    return oriented(std::move(small), how);
}

} // namespace

QImage expThumb(const QByteArray &bytes, int maxSide)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // Below 50 the JPEG decoder takes its fast path (fast inverse DCT, plain
    // upsampling): invisible at thumbnail size, several times quicker.
    reader.setQuality(49);
    // The stored size, before the orientation is applied: the scale is asked of the
    // decoder in those terms, and turning the picture keeps its longer side.
    const QSize full = reader.size();
    // Within the pixel budget, counted as the decoder allocates: a JPEG is decoded
    // straight at up to an eighth of its sides, any other kind whole.
    const qint64 pixels = ImageDecode::pixelsToDecode(bytes, full);
    const qint64 budget = reader.format() == "jpeg" ? ImageDecode::PIXEL_BUDGET * 64 : ImageDecode::PIXEL_BUDGET;
    if (pixels > budget)
        return QImage();
    QImage image;
    if (reader.format() == "jpeg")
        image = cameraThumb(bytes, full, reader.transformation(), maxSide);
    if (image.isNull()) {
        if (full.isValid() && (full.width() > maxSide || full.height() > maxSide))
            reader.setScaledSize(full.scaled(maxSide, maxSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
        image = reader.read();
    }
    if (image.isNull())
        return QImage();
    if (image.width() > maxSide || image.height() > maxSide)
        image = image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}
