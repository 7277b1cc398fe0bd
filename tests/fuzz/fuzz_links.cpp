// The reading of an item handed to the program from outside (a command-line
// argument, a link another launch passes on) over any text.

#include "Desktop/App/IncomingLink.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QString>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString item = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const auto link = IncomingLink::parse(item))
        (void)link->url.toString();
    (void)IncomingLink::looksLikeId(item);
    return 0;
}
