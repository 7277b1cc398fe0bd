#pragma once

#include <QByteArray>
#include <QImage>

// A small picture of a photo, at most maxSide pixels on its longer side, with the
// photo's stored orientation applied. A camera's JPEG usually carries its own small
// picture, which is taken when it is large enough and of the photo's shape; else the
// reader is asked for the scaled size, so a large JPEG is decoded at a fraction of
// its size and never whole. A null image when the bytes are no picture this
// build can decode (HEIC, a PDF, garbage) or one over the pixel budget
// (ImageDecode::PIXEL_BUDGET; a JPEG may be 64 times that, decoded at an eighth of
// its sides). Blocks for a while on a large photo: call it in the thread pool.
QImage expThumb(const QByteArray &bytes, int maxSide);
