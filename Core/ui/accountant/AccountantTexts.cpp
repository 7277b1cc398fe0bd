/*
 * Builds the lines of text the accountant's screens show, along with a few rules on months, ZIP
 * parts and where the program opens. Everything is a free function without shared state, and what
 * depends on the current day takes it as an argument. Months travel as text and are parsed again
 * where a name is needed. The three functions on open items test the same counts in the same
 * order, and the full ZIP label is built on the brief one.
 */
#include "Core/ui/accountant/AccountantTexts.h"

#include "Core/Text.h"
#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <algorithm>

namespace {

QString monthValue(qint64 year, qint64 month)
{
    return YearMonth(year, month).toString();
}

QString nameOf(const YearMonth &m)
{
    return I18n::t(MONTHS_LONG.at(std::size_t(m.monthValue() - 1)).toString());
}

QString count(qint64 n)
{
    return QString::number(n);
}

} // namespace

bool accountantExempt(const AccountantFile &file)
{
    return file.entityType == u"osek_patur";
}

bool accountantLandsOnFiles(const QList<BusinessRef> &businesses, const QList<AccountantFile> &files)
{
    // std::all_of is true for an empty list, so without this check a user with no business would
    // count as an accountant everywhere.
    if (businesses.isEmpty())
        return false;
    const bool allAccountant = std::all_of(businesses.cbegin(), businesses.cend(),
                                           [](const BusinessRef &b) { return b.roleKey == u"accountant"; });
    return allAccountant && !files.isEmpty();
}

QStringList accountantMonthsNow(const LocalDate &today)
{
    // Going back a month may cross the year: in January 2026 the list is December 2025, then
    // January 2026.
    const LocalDate last = today.plusMonths(-1);
    return {monthValue(last.year(), last.monthValue()), monthValue(today.year(), today.monthValue())};
}

QStringList accountantMonthsBack(const LocalDate &today)
{
    // Months are counted in one running number, so stepping back needs no special case at a new
    // year. For March 2026 n is 24314; the first index, 24312, is January 2026 and the last,
    // 24289, is February 2024. Starting at n - 2 leaves out the two months accountantMonthsNow()
    // gives.
    const qint64 n = today.year() * 12 + (today.monthValue() - 1);
    QStringList out;
    out.reserve(24);
    for (qint64 k = 0; k < 24; ++k) {
        const qint64 index = n - 2 - k;
        // Floor division, so years before 0 still count down.
        const qint64 year = index >= 0 ? index / 12 : -((-index + 11) / 12);
        // The floored year keeps the month between 1 and 12: index -1 gives year -1 and month 12,
        // where plain division would give year 0 and month 0.
        out.append(monthValue(year, index - 12 * year + 1));
    }
    return out;
}

QString accountantMonthName(const QString &month, bool year)
{
    const auto m = YearMonth::parseOrNull(month);
    if (!m)
        return month;
    return year ? nameOf(*m) + u' ' + QString::number(m->year()) : nameOf(*m);
}

QString accountantTypeLine(const AccountantFile &file)
{
    QString name;
    for (const AccountantEntity &e : ACCOUNTANT_ENTITY) {
        if (file.entityType == QLatin1String(e.key))
            name = I18n::t(QString::fromUtf16(e.name));
    }
    return name + QStringLiteral(" · ") + file.taxId;
}

std::optional<QString> accountantVatPeriod(const AccountantFile &file)
{
    if (file.vatMonths != 2)
        return std::nullopt;
    // The first seven characters of a date are its month: "2026-01-01" gives "2026-01".
    const auto from = YearMonth::parseOrNull(file.vatFrom.left(7));
    const auto to = YearMonth::parseOrNull(file.vatTo.left(7));
    if (!from || !to)
        return std::nullopt;
    return nameOf(*from) + u'-' + nameOf(*to) + u' ' + file.vatTo.left(4);
}

std::optional<QString> accountantWhat(const AccountantFile &file)
{
    // The order of the tests is the priority: with two unread expenses and one unbilled payment,
    // only the unread ones are named.
    if (file.waiting > 0)
        return I18n::plural(file.waiting, QStringLiteral("הוצאה אחת לא נקראה"), QStringLiteral("{0} הוצאות לא נקראו"));
    if (file.unbilled > 0)
        return I18n::plural(file.unbilled, QStringLiteral("חסרה חשבונית של תשלום אחד"), QStringLiteral("חסרה חשבונית של {0} תשלומים"));
    if (file.unallocated > 0)
        return I18n::plural(file.unallocated, QStringLiteral("הוצאה אחת בלי מספר הקצאה"), QStringLiteral("{0} הוצאות בלי מספר הקצאה"));
    return std::nullopt;
}

std::optional<QString> accountantWhatBrief(const AccountantFile &file)
{
    // Same order as in accountantWhat(), or the narrow column would name another item than the
    // full line.
    if (file.waiting > 0)
        return I18n::t(QStringLiteral("לא נקראו: {0}"), {QString::number(file.waiting)});
    if (file.unbilled > 0)
        return I18n::t(QStringLiteral("בלי חשבונית: {0}"), {QString::number(file.unbilled)});
    if (file.unallocated > 0)
        return I18n::t(QStringLiteral("בלי הקצאה: {0}"), {QString::number(file.unallocated)});
    return std::nullopt;
}

QStringList accountantMissing(const AccountantFile &file, const QString &month)
{
    QStringList out;
    // The tests are independent, so a file may give up to three sentences; the month fills {1}, as
    // {0} is the count.
    if (file.waiting > 0)
        out.append(I18n::plural(file.waiting, QStringLiteral("הוצאה אחת של {1} עדיין לא נקראה."),
                                QStringLiteral("{0} הוצאות של {1} עדיין לא נקראו."), {month}));
    if (file.unbilled > 0)
        out.append(I18n::plural(file.unbilled, QStringLiteral("תשלום אחד שנכנס לבנק ב{1} עדיין בלי חשבונית."),
                                QStringLiteral("{0} תשלומים שנכנסו לבנק ב{1} עדיין בלי חשבונית."), {month}));
    if (file.unallocated > 0)
        out.append(I18n::plural(file.unallocated, QStringLiteral("הוצאה אחת של {1} צריכה מספר הקצאה."),
                                QStringLiteral("{0} הוצאות של {1} צריכות מספר הקצאה."), {month}));
    return out;
}

QList<AccountantZipPart> accountantZipParts(int count, int per)
{
    QList<AccountantZipPart> out;
    if (count <= 0 || per <= 0)
        return out;
    // Rounds up so that a remainder gets its own part: 130 files by 60 give (130 + 59) / 60 = 3
    // parts, 1-60, 61-120 and 121-130. std::min cuts the last range at the count.
    const int n = (count + per - 1) / per;
    for (int i = 0; i < n; ++i)
        out.append({i + 1, i * per + 1, std::min((i + 1) * per, count)});
    return out;
}

QString accountantZipLabel(const AccountantZipPart &part, int parts, const QString &month)
{
    if (parts > 1) {
        return accountantZipBriefLabel(part, parts, month) + QStringLiteral(" · ")
               + I18n::t(QStringLiteral("תיקים {0} עד {1}"), {count(part.from), count(part.to)});
    }
    return accountantZipBriefLabel(part, parts, month);
}

QString accountantZipBriefLabel(const AccountantZipPart &part, int parts, const QString &month)
{
    if (parts > 1)
        return I18n::t(QStringLiteral("חלק {0} מתוך {1}"), {count(part.part), count(parts)});
    return I18n::t(QStringLiteral("קבצי {0} של כל התיקים"), {accountantMonthName(month, false)});
}

QString accountantZipNoteHeading(const AccountantZipNote &note)
{
    const qint64 left = note.left.size();
    // A download in one part is simply called the file; otherwise the part's number fills {1},
    // after the count in {0}.
    if (note.parts < 2)
        return I18n::plural(left, QStringLiteral("הקובץ הורד. קובץ אחד לא נכנס:"),
                            QStringLiteral("הקובץ הורד. {0} קבצים לא נכנסו:"));
    return I18n::plural(left, QStringLiteral("חלק {1} הורד. קובץ אחד לא נכנס:"),
                        QStringLiteral("חלק {1} הורד. {0} קבצים לא נכנסו:"), {count(note.part)});
}

QStringList accountantZipNoteLines(const AccountantZipNote &note)
{
    QStringList out;
    for (const auto &[name, reason] : note.left)
        out.append(shownFileName(name) + QStringLiteral(": ") + I18n::t(reason));
    return out;
}

QString accountantSeen(const std::optional<QString> &stamp, const QDateTime &now)
{
    const QString never = I18n::t(QStringLiteral("עוד לא נכנס"));
    if (!stamp || stamp->isEmpty())
        return never;
    // With or without milliseconds; a stamp must say its offset from UTC.
    QDateTime at = QDateTime::fromString(*stamp, Qt::ISODateWithMs);
    // A date's own hyphens stand at positions 4 and 7, so one past 9 belongs to an offset such as
    // -05:00. Qt would read a stamp without an offset as local time, so such a stamp is not used.
    const bool zoned = stamp->endsWith(u'Z') || stamp->contains(u'+') || stamp->lastIndexOf(u'-') > 9;
    if (!at.isValid() || !zoned)
        return never;
    // Both moments are turned to local time, so today and yesterday follow the user's calendar:
    // 22:30Z is already the next day at UTC+2.
    at = at.toLocalTime();
    const QString time = at.toString(QStringLiteral("HH:mm"));
    const QDate today = now.toLocalTime().date();
    if (at.date() == today)
        return I18n::t(QStringLiteral("נכנס לאחרונה היום, {0}"), {time});
    if (at.date() == today.addDays(-1))
        return I18n::t(QStringLiteral("נכנס לאחרונה אתמול, {0}"), {time});
    // Takes the date from the stamp's own first ten characters: "2026-03-05T10:00:00Z" shows
    // 05/03/2026.
    const auto day = LocalDate::parseOrNull(stamp->left(10));
    const QString date = day ? QStringLiteral("%1/%2/%3")
                                   .arg(day->dayOfMonth(), 2, 10, QLatin1Char('0'))
                                   .arg(day->monthValue(), 2, 10, QLatin1Char('0'))
                                   .arg(day->year(), 4, 10, QLatin1Char('0'))
                             : QStringLiteral("—");
    return I18n::t(QStringLiteral("נכנס לאחרונה ב-{0}"), {date});
}
