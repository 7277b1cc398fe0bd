#pragma once

#include <QByteArray>

#include <optional>

// The small picture a camera stores inside a JPEG photo's Exif block (the second
// image file directory's JPEG). Reading it costs a few kilobytes, where a thumbnail
// from the photo itself means entropy-decoding the whole file. Nothing when the
// bytes are no JPEG, carry no Exif thumbnail, or point outside their own block: the
// bytes come from outside and every offset is checked before it is followed.
std::optional<QByteArray> exifThumbnail(const QByteArray &jpeg);
