/*
 * Builds a series' display texts, the line under a series reusing the number preview made here.
 */
#include "Core/ui/docsettings/NumberingTexts.h"

#include "Core/LocalDate.h"
#include "Core/data/I18n.h"

QString seriesPreview(const Series &s, qint64 next, int year)
{
    QString out = s.prefix;
    if (s.resetYearly)
        out += QString::number(year > 0 ? year : israelToday().year()) + u'-';
    // With digits 6, 42 becomes 000042. Negative digits count as 0, since arg takes a negative
    // width as left alignment.
    out += QStringLiteral("%1").arg(next, int(std::max<qint64>(s.digits, 0)), 10, QLatin1Char('0'));
    return out;
}

QString numberingSub(const Series &s, int year)
{
    const QString next = I18n::t(QStringLiteral("הבא: {0}"), {seriesPreview(s, s.nextNumber, year)});
    const QString issued = s.issuedCount >= 1 ? I18n::t(QStringLiteral("{0} הופקו"), {QString::number(s.issuedCount)})
                                              : I18n::t(QStringLiteral("טרם הופק"));
    return next + QStringLiteral(" · ") + issued;
}
