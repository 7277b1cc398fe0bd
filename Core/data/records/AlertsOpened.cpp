#include "Core/data/records/AlertsOpened.h"

#include "Core/data/DateTexts.h"

AlertsOpened AlertsOpened::of(const JObj &o)
{
    AlertsOpened a;
    // A mark that is not a readable time stamp is dropped rather than counted as
    // opened at some made-up moment.
    if (const auto marks = o.obj("marks")) {
        for (const auto &[key, value] : marks->entries()) {
            if (!value.isStr())
                continue;
            if (const auto at = stampMillis(value.strValue()))
                a.marks.insert(key, *at);
        }
    }
    a.all = stampMillis(o.str("all"));
    return a;
}
