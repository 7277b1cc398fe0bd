#include "Mac/ExpenseExtras/ExpThumb.h"

#include <QBuffer>
#include <QImageReader>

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
    if (full.isValid() && (full.width() > maxSide || full.height() > maxSide))
        reader.setScaledSize(full.scaled(maxSide, maxSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    if (image.isNull())
        return QImage();
    if (image.width() > maxSide || image.height() > maxSide)
        image = image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}
