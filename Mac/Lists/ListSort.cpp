/*
 * Compares two names by the collation rules of the current interface language, rebuilding the kept
 * collator when that language changes.
 */
#include "Mac/Lists/ListSort.h"

#include "Core/data/I18n.h"

#include <QCollator>
#include <QLocale>

#include <memory>

bool nameBefore(const QString &a, const QString &b)
{
    static QString lang;
    static std::unique_ptr<QCollator> collator;
    const QString now = I18n::lang();
    if (!collator || now != lang) {
        lang = now;
        collator = std::make_unique<QCollator>(QLocale(now));
    }
    return collator->compare(a, b) < 0;
}
