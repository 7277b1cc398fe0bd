#include "Desktop/Desk/DeskSort.h"

#include "Core/CollatedKeys.h"
#include "Core/data/I18n.h"

#include <QCollator>
#include <QLocale>

#include <memory>

namespace {

const QCollator &deskCollator()
{
    static QString lang;
    static std::unique_ptr<QCollator> collator;
    const QString now = I18n::lang();
    if (!collator || now != lang) {
        lang = now;
        collator = std::make_unique<QCollator>(QLocale(now));
    }
    return *collator;
}

} // namespace

bool deskNameBefore(const QString &a, const QString &b)
{
    return deskCollator().compare(a, b) < 0;
}

std::vector<int> deskNameRanks(const QStringList &names)
{
    return collatedRanks(names, deskCollator());
}
