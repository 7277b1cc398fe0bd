// The widget data file as the widget reads it, over any contents: figures exactly
// in state ok, a language always, and every row's texts a shown amount and line.
// Qt's JSON reader is not instrumented, so its coverage leads the fuzzer nowhere:
// the dictionary beside this file holds the file's names and the JSON around them.

#include "Widget/WidgetSource.h"
#include "Widget/WidgetTexts.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

namespace {

// "\u200E", a minus for a negative amount, "₪", and whole shekels grouped by
// threes with commas.
bool shownAmount(const QString &text)
{
    qsizetype at = 0;
    if (!text.startsWith(QChar(0x200E)))
        return false;
    ++at;
    if (text.mid(at, 1) == u"-")
        ++at;
    if (text.mid(at, 1) != u"₪")
        return false;
    ++at;
    const QString digits = text.mid(at);
    if (digits.isEmpty())
        return false;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const bool comma = (digits.size() - i) % 4 == 0;
        if (comma ? digits.at(i) != u',' : !digits.at(i).isDigit())
            return false;
    }
    return digits.front() != u',';
}

} // namespace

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
    if (e.data) {
        if (!shownAmount(money0(e.data->open)) || !shownAmount(money0(e.data->income)))
            std::abort();
        for (const WidgetRow &row : e.data->oldest) {
            if (!shownAmount(money0(row.open)) || lateness(row, e.lang).isEmpty())
                std::abort();
        }
    }
    return 0;
}
