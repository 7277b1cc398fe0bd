#include "Core/ui/rentals/NextMonth.h"

QString mtNextMonth(const Rental &, const QString &)
{
    return QStringLiteral("—");
}
