#include "Core/ui/integrations/DriveReports.h"

#include "Core/Text.h"
#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"

#include <QStringList>

namespace DriveReports {

QList<QPair<QString, QString>> monthOptions(const LocalDate &today)
{
    QList<QPair<QString, QString>> out;
    const qint64 n = today.year() * 12 + today.monthValue() - 1;
    for (qint64 k = 0; k < 24; ++k) {
        const qint64 year = (n - k) / 12; // n - k stays positive for any real date
        const qint64 month = n - k - 12 * year + 1;
        out.append({QStringLiteral("%1-%2").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0')),
                    QStringLiteral("%1/%2").arg(month, 2, 10, QLatin1Char('0')).arg(year)});
    }
    return out;
}

QString firstMonth(const LocalDate &today)
{
    return monthOptions(today).value(1).first;
}

YearMonth vatStart(const YearMonth &month, qint64 vatMonths)
{
    if (vatMonths == 2 && month.monthValue() % 2 == 0)
        return YearMonth(month.year(), month.monthValue() - 1);
    return month;
}

QString outcome(const QList<DriveFile> &files)
{
    for (const DriveFile &f : files) {
        if (f.status != u"done")
            return f.error.value_or(QStringLiteral("חלק מהדוחות לא נשמרו"));
    }
    return QStringLiteral("הדוחות נשמרו ב-Drive");
}

QString homeFolder(const QString &tradeName, const QString &legalName, bool business)
{
    const QString name = !business ? I18n::t(QStringLiteral("העסק")) : isBlank(tradeName) ? legalName : tradeName;
    return QStringLiteral("Pelvo › ") + name;
}

PathLine pathLine(const QString &line, bool rtl)
{
    // Each folder name is isolated, so a Latin name among Hebrew ones cannot carry
    // its neighbours along in its own direction: the path reads root first in the
    // interface's direction, its separators pointing the way it reads.
    QStringList pieces;
    for (const QString &piece : line.split(u'\u203A'))
        pieces.append(u'\u2068' + piece.trimmed() + u'\u2069');
    return {(rtl ? QStringLiteral("\u200F") : QStringLiteral("\u200E")) + pieces.join(QStringLiteral(" \u203A ")), rtl};
}

QString folderSub(const DriveStatus &st)
{
    if (!st.folderName.isEmpty()) {
        if (st.folderSetAt)
            return I18n::t(QStringLiteral("נבחרה ב-{0}"), {heDate(st.folderSetAt)});
        return I18n::t(QStringLiteral("התיקייה שנבחרה"));
    }
    if (!st.folderLost.isEmpty())
        return I18n::t(QStringLiteral("התיקייה שנבחרה לא נמצאה, ולכן הקבצים נשמרים כאן"));
    return I18n::t(QStringLiteral("התיקייה הרגילה, שנוצרה בחיבור"));
}

} // namespace DriveReports
