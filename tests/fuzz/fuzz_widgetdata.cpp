// The widget data file as the widget reads it, over any contents: a readable file
// is a JSON object, and every figure shows as a line or not at all.

#include "Widget/WidgetData.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const WidgetData read = WidgetData::of(FuzzSupport::bytesOf(data, size));
    if (!read.readable && (read.signedOut || !read.lang.isEmpty() || !read.summary.isEmpty()))
        std::abort();
    for (auto it = read.summary.constBegin(); it != read.summary.constEnd(); ++it)
        (void)WidgetData::shown(it.value());
    return 0;
}
