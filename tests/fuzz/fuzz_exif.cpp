// The camera-thumbnail lookup over any bytes, as a photo from a user or the server
// may hold: every offset it follows must stay inside the bytes, and a thumbnail
// found is a JPEG's start and a stretch of those bytes. The markers, byte orders
// and tags it looks for are in the dictionary beside this file.

#include "Core/data/ExifThumb.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QByteArray>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // The same bytes behind a start marker too, so the segment walk is reached at once.
    const QByteArray marked = QByteArray("\xFF\xD8", 2) + bytes;
    for (const QByteArray &photo : {bytes, marked}) {
        if (const auto thumb = exifThumbnail(photo)) {
            if (!thumb->startsWith("\xFF\xD8") || !photo.contains(*thumb))
                std::abort();
        }
    }
    return 0;
}
