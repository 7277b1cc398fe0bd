// The camera-thumbnail lookup over any bytes, as a photo from a user or the server
// may hold: every offset it follows must stay inside the bytes.

#include "Core/data/ExifThumb.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QByteArray>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const auto thumb = exifThumbnail(bytes))
        (void)thumb->size();
    // The same bytes behind a start marker, so the segment walk is reached at once.
    QByteArray marked("\xFF\xD8", 2);
    marked.append(bytes);
    (void)exifThumbnail(marked);
    return 0;
}
