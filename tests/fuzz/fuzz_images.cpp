// Pictures from the server (logos, cheque pictures, thumbnails of received mail)
// decoded as the program decodes them, over any bytes: within the pixel budget
// and the size asked for, or no picture at all; never failing. The budget is held
// before decoding against the pixels the bytes tell the decoder will allocate:
// the reader's own decoding never comes out larger than those.

#include "Desktop/Expenses/ExpThumb.h"
#include "Desktop/Platform/ImageDecode.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QBuffer>
#include <QImageReader>

#include <cstdlib>

namespace {
constexpr qint64 BUDGET = qint64(1) << 22; // a fuzz run's share of the real budget
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::quietQt();
    FuzzSupport::startApplication(argc, argv);
    QImageReader::setAllocationLimit(32);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzSupport::bytesOf(data, size);
    const QImage logo = ImageDecode::decode(bytes, QSize(64, 48), BUDGET);
    if (!logo.isNull() && (logo.width() > 64 || logo.height() > 48))
        std::abort();
    const QImage whole = ImageDecode::decode(bytes, QSize(), BUDGET);
    if (!whole.isNull() && qint64(whole.width()) * whole.height() > BUDGET)
        std::abort();
    const QImage thumb = expThumb(bytes, 40);
    if (!thumb.isNull() && (thumb.width() > 40 || thumb.height() > 40))
        std::abort();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize told = reader.size();
    const qint64 pixels = ImageDecode::pixelsToDecode(bytes, told);
    if (told.isValid() && pixels <= BUDGET) {
        const QImage read = reader.read();
        if (qint64(read.width()) * read.height() > pixels)
            std::abort();
    }
    return 0;
}
