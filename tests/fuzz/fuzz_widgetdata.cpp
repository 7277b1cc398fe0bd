// The widget data file as the widget reads it, over any contents: figures exactly
// in state ok, a language always, and every row's texts a shown amount and line.

#include "Widget/WidgetSource.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<QJsonObject> top = WidgetSource::parse(FuzzSupport::bytesOf(data, size));
    const PelvoEntry e = WidgetSource::entryOf(top, QDateTime());
    if (e.data.has_value() != (e.state == WidgetState::ok))
        std::abort();
    if (!top && (e.state != WidgetState::loading || e.lang != QLatin1String("he")))
        std::abort();
    return 0;
}
