// Receipt and photo preparation over any bytes, as a dropped or picked file may
// hold them: told by content, re-encoded or scaled within the decoder's limits,
// never failing. What comes back is a PDF, JPEG or PNG by its leading bytes, and
// a photo for reading page by page a JPEG whose longer side is within the limit.
#include "Desktop/Platform/UploadFile.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cstdlib>

namespace {

bool serverKind(const QByteArray &bytes)
{
    return bytes.startsWith("%PDF") || bytes.startsWith("\xFF\xD8\xFF") || bytes.startsWith("\x89PNG");
}

// A JPEG's stored size, as its header tells it.
QSize jpegSize(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer, "jpeg").size();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::quietQt();
    FuzzSupport::startApplication(argc, argv);
    // Within a fuzz run's time and memory: pictures of at most 8 megapixels.
    QImageReader::setAllocationLimit(32);
    return 0;
}
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzSupport::bytesOf(data, size);
    if (const std::optional<UploadFile::Prepared> ready = UploadFile::forServer(bytes)) {
        if (!serverKind(ready->data) || (!ready->converted && ready->data != bytes))
            std::abort();
    }
    if (const std::optional<QByteArray> page = UploadFile::shrink(bytes)) {
        if (!serverKind(*page) || page->startsWith("\x89PNG"))
            std::abort();
        if (!page->startsWith("%PDF")) {
            const QSize side = jpegSize(*page);
            if (!side.isValid() || std::max(side.width(), side.height()) > UploadFile::MAX_PAGE_SIDE)
                std::abort();
        }
    }
    return 0;
}
