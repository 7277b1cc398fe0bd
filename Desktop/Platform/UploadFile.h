#pragma once

#include "Core/LocalFile.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Prepares a file's bytes for the server, which reads PDF, JPEG and PNG.
//
// Kinds are told by content alone, never by the file's name: PDF, JPEG and PNG
// by their leading bytes; any other raster photo (TIFF, WebP, GIF, BMP,
// HEIC/HEIF) by what its decoder recognises. Text formats Qt can also draw (SVG,
// XPM, XBM, PBM) are never images here. Decoding stays under Qt's image
// allocation limit (QImageReader::allocationLimit), so a file that would decode
// to an enormous bitmap is refused like any unsupported one. Nothing is kept
// between calls; any thread may call these.
//
//   if (auto ready = UploadFile::forServer(bytes))
//       send(ready->converted ? jpgName(name) : name, ready->data);
namespace UploadFile {

// The file's bytes as the server takes them: PDF, JPEG and PNG as they are; the
// first picture of another photo format re-encoded as JPEG (quality 85).
struct Prepared
{
    QByteArray data;
    bool converted = false; // re-encoded as JPEG: send it under a ".jpg" name

    friend bool operator==(const Prepared &, const Prepared &) = default;
};

inline constexpr qint64 MAX_ON_DISK = 62'914'560;  // 60 MiB
inline constexpr qint64 MAX_PREPARED = 20'971'520; // 20 MiB
inline constexpr int MAX_PAGE_SIDE = 2400;         // photos read page by page

// What a picker tells the user of a picture refused unread at MAX_ON_DISK: the
// limit named, or the file that could not be opened (a FIFO, a device, a folder).
QString refusedText(LocalFile::Failure failure);

// Nothing when the bytes are no kind the server reads and no photo to convert.
std::optional<Prepared> forServer(const QByteArray &data);

// Whether the bytes go to the server as they are (PDF, JPEG or PNG by their
// leading bytes): forServer answers them at once, without decoding.
bool asIs(const QByteArray &data);

// The bytes to send for reading page by page: a PDF, or a JPEG whose longer side
// is at most 2400 pixels, unchanged; any other photo redrawn upright as JPEG
// (quality 88) on white, its longer side at most 2400 pixels. Nothing when the
// bytes are no photo or the redraw fails.
std::optional<QByteArray> shrink(const QByteArray &data);

// The same 36 characters (a UUID's shape, lowercase, 128 bits of SHA-256 over the
// business id's UTF-8 followed by the bytes) for the same bytes in one business.
QString stableId(const QString &business, const QByteArray &data);

// The name a converted file is sent under: the last extension replaced by ".jpg"
// ("scan.tiff" → "scan.jpg", "scan" → "scan.jpg").
QString jpgName(const QString &name);

} // namespace UploadFile
