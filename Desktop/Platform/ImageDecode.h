#pragma once

#include "Core/Task.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

// Pictures that come from outside (the server's logos, cheque pictures and
// thumbnails, files the user picks) decoded safely: once, in the thread pool,
// within a pixel budget. The size in the file's header is looked at first, so a
// picture over the budget (a few kilobytes of PNG can claim 30,000 × 30,000
// pixels) is refused before a pixel is decoded; so is one whose decoder would
// allocate more than the header's size (pixelsToDecode), and a picture that
// still decodes to more is refused when it comes out. Within it, the picture is
// decoded upright (its orientation applied) and, with fit, made no larger than
// fit, keeping its proportions (a JPEG is decoded straight at the smaller size).
// A null image means no picture: not an image, or over the budget.
//
//     auto decoding = ImageDecode::decodeInPool(bytes, QSize(240, 240));
//     const QImage logo = co_await std::move(decoding);
namespace ImageDecode {

// 32 megapixels (128 MiB at four bytes a pixel): a 5,600 × 5,600 logo passes.
inline constexpr qint64 PIXEL_BUDGET = qint64(1) << 25;

// The most pixels the decoder may allocate to read bytes, as far as the bytes tell
// before one is decoded; told: the reader's size (QImageReader::size()), that of
// the first frame or entry. A GIF is decoded on its logical screen, which its
// frames may also reach past, and an icon's entry may be a PNG of any size: these
// count too. Any thread.
qint64 pixelsToDecode(const QByteArray &bytes, QSize told);

// Any thread. format: the kind expected ("JPEG"), or none to tell it by content.
QImage decode(const QByteArray &bytes, QSize fit = QSize(), qint64 budget = PIXEL_BUDGET,
              const char *format = nullptr);

// decode() in the thread pool, answered on the main thread.
Task<QImage> decodeInPool(QByteArray bytes, QSize fit = QSize(), qint64 budget = PIXEL_BUDGET);

} // namespace ImageDecode
