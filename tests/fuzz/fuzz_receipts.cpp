// Receipt and photo preparation over any bytes, as a dropped or picked file may
// hold them: told by content, re-encoded or scaled within the decoder's limits,
// never failing. What comes back is a PDF, JPEG or PNG by its leading bytes.
#include "Desktop/Platform/UploadFile.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QImageReader>

#include <cstdlib>

namespace {

bool serverKind(const QByteArray &bytes)
{
    return bytes.startsWith("%PDF") || bytes.startsWith("\xFF\xD8\xFF") || bytes.startsWith("\x89PNG");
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
    }
    return 0;
}
