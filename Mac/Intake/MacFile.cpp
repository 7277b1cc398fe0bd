#include "Mac/Intake/MacFile.h"

#include "Core/ui/Sha256.h"
#include "Mac/Palette.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <libheif/heif.h>

#include <algorithm>
#include <memory>

namespace MacFile {
namespace {

bool startsWith(const QByteArray &data, const char *lead, int size)
{
    return data.size() >= size && memcmp(data.constData(), lead, size_t(size)) == 0;
}

bool isPdf(const QByteArray &d) { return startsWith(d, "%PDF", 4); }
bool isJpeg(const QByteArray &d) { return startsWith(d, "\xFF\xD8\xFF", 3); }
bool isPng(const QByteArray &d) { return startsWith(d, "\x89PNG", 4); }

// An ISO media file whose brand is one of HEIF's still-image brands.
bool isHeif(const QByteArray &d)
{
    if (d.size() < 12 || d.mid(4, 4) != "ftyp")
        return false;
    static const QByteArrayList BRANDS = {"heic", "heix", "heim", "heis", "hevc", "hevx",
                                          "hevm", "hevs", "mif1", "msf1"};
    return BRANDS.contains(d.mid(8, 4));
}

// The raster photo formats Qt's readers decide by content; text formats it also
// reads (SVG, XPM, XBM, PBM and its kin) are no photos.
bool isPhotoFormat(const QByteArray &format)
{
    static const QByteArrayList FORMATS = {"tif", "tiff", "webp", "gif", "bmp", "jpg", "jpeg", "png"};
    return FORMATS.contains(format.toLower());
}

// Pixels Qt would allow one decoded picture (32 bits each).
qint64 pixelAllowance()
{
    const int mb = QImageReader::allocationLimit();
    return mb <= 0 ? std::numeric_limits<qint64>::max() : qint64(mb) * 1024 * 1024 / 4;
}

struct HeifFree
{
    void operator()(heif_context *c) const { heif_context_free(c); }
    void operator()(heif_image_handle *h) const { heif_image_handle_release(h); }
    void operator()(heif_image *i) const { heif_image_release(i); }
};

// The primary picture of a HEIF file, upright; null when it does not decode or
// would be larger than Qt allows.
QImage decodeHeif(const QByteArray &data)
{
    std::unique_ptr<heif_context, HeifFree> ctx(heif_context_alloc());
    if (!ctx)
        return {};
    if (heif_context_read_from_memory_without_copy(ctx.get(), data.constData(), size_t(data.size()), nullptr).code
        != heif_error_Ok)
        return {};
    heif_image_handle *rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(ctx.get(), &rawHandle).code != heif_error_Ok || !rawHandle)
        return {};
    std::unique_ptr<heif_image_handle, HeifFree> handle(rawHandle);
    const qint64 w = heif_image_handle_get_width(handle.get());
    const qint64 h = heif_image_handle_get_height(handle.get());
    if (w <= 0 || h <= 0 || w * h > pixelAllowance())
        return {};
    heif_image *rawImage = nullptr;
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code
            != heif_error_Ok
        || !rawImage)
        return {};
    std::unique_ptr<heif_image, HeifFree> image(rawImage);
    int stride = 0;
    const uint8_t *pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    if (!pixels)
        return {};
    const int iw = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int ih = heif_image_get_height(image.get(), heif_channel_interleaved);
    return QImage(pixels, iw, ih, stride, QImage::Format_RGBA8888).copy();
}

// The first picture of a photo of the allowed formats, upright, its longer side at
// most maxSide (0: full size), asked of the decoder so that a large JPEG is never
// decoded whole. `stored`: the size as stored, before turning.
QImage decodePhoto(const QByteArray &data, int maxSide, QSize *stored = nullptr)
{
    if (isHeif(data)) {
        QImage image = decodeHeif(data);
        if (stored)
            *stored = image.size();
        if (!image.isNull() && maxSide > 0 && std::max(image.width(), image.height()) > maxSide)
            image = image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return image;
    }
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    if (!isPhotoFormat(reader.format()))
        return {};
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (stored)
        *stored = full;
    if (maxSide > 0 && full.isValid() && std::max(full.width(), full.height()) > maxSide)
        reader.setScaledSize(full.scaled(maxSide, maxSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    if (!image.isNull() && maxSide > 0 && std::max(image.width(), image.height()) > maxSide)
        image = image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

// The picture on white (a JPEG has no transparency) as JPEG bytes; empty on failure.
QByteArray jpeg(const QImage &image, int quality)
{
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(W::c().white.light());
    {
        QPainter p(&flat);
        p.drawImage(0, 0, image);
    }
    QByteArray out;
    QBuffer buffer(&out);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(flat))
        return {};
    return out;
}

} // namespace

std::optional<Prepared> forServer(const QByteArray &data)
{
    if (isPdf(data) || isJpeg(data) || isPng(data))
        return Prepared{data, false};
    const QImage image = decodePhoto(data, 0);
    if (image.isNull())
        return std::nullopt;
    QByteArray out = jpeg(image, 85);
    if (out.isEmpty())
        return std::nullopt;
    return Prepared{std::move(out), true};
}

std::optional<QByteArray> shrink(const QByteArray &data)
{
    if (isPdf(data))
        return data;
    QSize stored;
    if (isJpeg(data)) {
        QBuffer buffer;
        buffer.setData(data);
        if (!buffer.open(QIODevice::ReadOnly))
            return std::nullopt;
        QImageReader reader(&buffer);
        stored = reader.size();
        if (!reader.canRead())
            return std::nullopt;
        if (stored.isValid() && std::max(stored.width(), stored.height()) <= MAX_PAGE_SIDE)
            return data;
    }
    const QImage image = decodePhoto(data, MAX_PAGE_SIDE);
    if (image.isNull())
        return std::nullopt;
    QByteArray out = jpeg(image, 88);
    if (out.isEmpty())
        return std::nullopt;
    return out;
}

QString stableId(const QString &business, const QByteArray &data)
{
    QByteArray input = business.toUtf8();
    input.append(data);
    const QString hex = QString::fromLatin1(Sha256::digest(input).toHex()).left(32);
    return hex.left(8) + u'-' + hex.mid(8, 4) + u'-' + hex.mid(12, 4) + u'-' + hex.mid(16, 4) + u'-' + hex.mid(20, 12);
}

QString jpgName(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // A leading dot names a hidden file, not an extension.
    const QString stem = dot > 0 ? name.left(dot) : name;
    return stem + QStringLiteral(".jpg");
}

} // namespace MacFile
