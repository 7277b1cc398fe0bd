#include "Desktop/Platform/UploadFile.h"

#include "Core/ui/expenses/ExpIntake.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QLibrary>
#include <QPainter>

#include <libheif/heif.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <type_traits>

namespace UploadFile {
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

// libheif and its decoders (HEVC, AV1, JPEG 2000: a dozen libraries) are loaded
// when the first HEIF photo comes, not with the program: most runs never see one.
struct HeifApi
{
    decltype(&heif_context_alloc) contextAlloc = nullptr;
    decltype(&heif_context_free) contextFree = nullptr;
    decltype(&heif_context_read_from_memory_without_copy) readFromMemory = nullptr;
    decltype(&heif_context_get_primary_image_handle) primaryHandle = nullptr;
    decltype(&heif_image_handle_get_width) handleWidth = nullptr;
    decltype(&heif_image_handle_get_height) handleHeight = nullptr;
    decltype(&heif_image_handle_release) handleRelease = nullptr;
    decltype(&heif_decode_image) decode = nullptr;
    decltype(&heif_image_get_plane_readonly) plane = nullptr;
    decltype(&heif_image_get_width) imageWidth = nullptr;
    decltype(&heif_image_get_height) imageHeight = nullptr;
    decltype(&heif_image_release) imageRelease = nullptr;

    // The library's functions, or nothing when it or one of them is missing (the
    // photo is then refused like one that does not decode).
    static const HeifApi *get()
    {
        static const std::optional<HeifApi> api = [] () -> std::optional<HeifApi> {
            QLibrary lib(QStringLiteral("heif"), LIBHEIF_NUMERIC_VERSION >> 24);
            lib.setLoadHints(QLibrary::ResolveAllSymbolsHint);
            if (!lib.load())
                return std::nullopt; // stays loaded once loaded: the functions are kept
            HeifApi a;
            const auto take = [&lib](auto &fn, const char *name) {
                fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(lib.resolve(name));
                return fn != nullptr;
            };
            if (!take(a.contextAlloc, "heif_context_alloc") || !take(a.contextFree, "heif_context_free")
                || !take(a.readFromMemory, "heif_context_read_from_memory_without_copy")
                || !take(a.primaryHandle, "heif_context_get_primary_image_handle")
                || !take(a.handleWidth, "heif_image_handle_get_width")
                || !take(a.handleHeight, "heif_image_handle_get_height")
                || !take(a.handleRelease, "heif_image_handle_release") || !take(a.decode, "heif_decode_image")
                || !take(a.plane, "heif_image_get_plane_readonly") || !take(a.imageWidth, "heif_image_get_width")
                || !take(a.imageHeight, "heif_image_get_height") || !take(a.imageRelease, "heif_image_release"))
                return std::nullopt;
            return a;
        }();
        return api ? &*api : nullptr;
    }
};

struct HeifFree
{
    const HeifApi *api;
    void operator()(heif_context *c) const { api->contextFree(c); }
    void operator()(heif_image_handle *h) const { api->handleRelease(h); }
    void operator()(heif_image *i) const { api->imageRelease(i); }
};

// The primary picture of a HEIF file, upright; null when it does not decode, would
// be larger than Qt allows, or libheif is not there.
QImage decodeHeif(const QByteArray &data)
{
    const HeifApi *api = HeifApi::get();
    if (!api)
        return {};
    const HeifFree free{api};
    std::unique_ptr<heif_context, HeifFree> ctx(api->contextAlloc(), free);
    if (!ctx)
        return {};
    if (api->readFromMemory(ctx.get(), data.constData(), size_t(data.size()), nullptr).code != heif_error_Ok)
        return {};
    heif_image_handle *rawHandle = nullptr;
    if (api->primaryHandle(ctx.get(), &rawHandle).code != heif_error_Ok || !rawHandle)
        return {};
    std::unique_ptr<heif_image_handle, HeifFree> handle(rawHandle, free);
    const qint64 w = api->handleWidth(handle.get());
    const qint64 h = api->handleHeight(handle.get());
    if (w <= 0 || h <= 0 || w * h > pixelAllowance())
        return {};
    heif_image *rawImage = nullptr;
    if (api->decode(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code
            != heif_error_Ok
        || !rawImage)
        return {};
    std::unique_ptr<heif_image, HeifFree> image(rawImage, free);
    int stride = 0;
    const uint8_t *pixels = api->plane(image.get(), heif_channel_interleaved, &stride);
    if (!pixels)
        return {};
    const int iw = api->imageWidth(image.get(), heif_channel_interleaved);
    const int ih = api->imageHeight(image.get(), heif_channel_interleaved);
    // The decoded picture is held to the allowance too, whatever the handle said.
    if (iw <= 0 || ih <= 0 || qint64(iw) * ih > pixelAllowance())
        return {};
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
    flat.fill(Qt::white); // the paper of the file made, not a colour of the screen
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

bool asIs(const QByteArray &data)
{
    return isPdf(data) || isJpeg(data) || isPng(data);
}

std::optional<Prepared> forServer(const QByteArray &data)
{
    if (asIs(data))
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
    return ExpIntake::stableId(business, data);
}

QString jpgName(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // A leading dot names a hidden file, not an extension.
    const QString stem = dot > 0 ? name.left(dot) : name;
    return stem + QStringLiteral(".jpg");
}

QString refusedText(LocalFile::Failure failure)
{
    return LocalFile::refusedText(failure, QStringLiteral("הקובץ גדול מ-60MB"));
}

} // namespace UploadFile
