/*
 * Sets layout margins by reading side and writes a shortcut as text that a right-to-left line can
 * hold without reordering it.
 */
#include "Desktop/Components/KitLogical.h"

#include <QKeySequence>
#include <QLayout>

namespace Kit {

void setLogicalMargins(QLayout *layout, int leading, int top, int trailing, int bottom, bool rtl)
{
    if (rtl)
        layout->setContentsMargins(trailing, top, leading, bottom);
    else
        layout->setContentsMargins(leading, top, trailing, bottom);
}

QString keysText(const QKeySequence &keys)
{
    QString text = keys.toString(QKeySequence::NativeText);
    // Qt names Shift+Tab "Backtab"; the keyboard says Tab.
    text.replace(QStringLiteral("Backtab"), QStringLiteral("Tab"));
    // No keys give a truly empty string, so isEmpty() still works for callers; the invisible
    // isolates wrap real text only.
    if (text.isEmpty())
        return text;
    return QChar(0x2066) + text + QChar(0x2069);
}

} // namespace Kit
