/*
 * Splits typed text into digit groups, assigns them to day, month and year by group count and
 * length, and checks the calendar before building a LocalDate. Every refusal returns through
 * bad(), so all of them carry one error text.
 */
#include "Core/data/DateEntry.h"

#include <QList>

namespace {

const QString NOT_A_DATE = QStringLiteral("התאריך אינו תקין");

bool separator(QChar c)
{
    return c == u'/' || c == u'.' || c == u'-' || c == u'\\' || c.isSpace();
}

DateEntry bad()
{
    return DateEntry{std::nullopt, false, NOT_A_DATE};
}

} // namespace

DateEntry readTypedDate(QStringView typed)
{
    const QStringView text = typed.trimmed();
    if (text.isEmpty())
        return DateEntry{std::nullopt, true, QString()};
    // Groups of digits between separators; anything else makes it no date.
    QList<QString> groups{QString()};
    for (const QChar c : text) {
        // Leading or repeated separators open no extra group: "28 / 12 / 2026" still gives three.
        if (separator(c)) {
            if (!groups.last().isEmpty())
                groups.append(QString());
            continue;
        }
        const int digit = c.digitValue();
        if (digit < 0)
            return bad();
        groups.last().append(QChar(u'0' + digit));
    }
    // A trailing separator leaves an empty group. Text of separators alone ends with no groups and
    // is refused below.
    if (groups.last().isEmpty())
        groups.removeLast();
    QString day;
    QString month;
    QString year;
    if (groups.size() == 1) {
        const QString &all = groups.first();
        if (all.size() != 8 && all.size() != 6)
            return bad();
        day = all.left(2);
        month = all.mid(2, 2);
        year = all.mid(4);
    } else if (groups.size() == 3) {
        day = groups.at(0);
        month = groups.at(1);
        year = groups.at(2);
        if (day.size() > 2 || month.size() > 2)
            return bad();
    } else {
        return bad();
    }
    if (year.size() != 2 && year.size() != 4)
        return bad();
    const int d = day.toInt();
    const int m = month.toInt();
    const int y = year.size() == 2 ? 2000 + year.toInt() : year.toInt();
    // The month is checked before daysIn() sees it. "29/02/27" becomes 2027, whose February has 28
    // days, so it is refused.
    if (y < 1 || m < 1 || m > 12 || d < 1 || d > LocalDate::daysIn(y, m))
        return bad();
    return DateEntry{LocalDate(y, m, d), false, QString(), year.size() == 4};
}
