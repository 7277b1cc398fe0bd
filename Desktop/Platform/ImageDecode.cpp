#include "Desktop/Platform/ImageDecode.h"

#include "Core/ThreadPool.h"

#include <QBuffer>
#include <QImageReader>

namespace ImageDecode {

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
    if (!size.isValid() || size.isEmpty() || qint64(size.width()) * size.height() > budget)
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
    if (image.isNull())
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
