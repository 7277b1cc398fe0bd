/*
 * Answers wording and calendar questions for the rentals area from the fixed tables in the header.
 * Lookups scan those tables by exact key, and month arithmetic works on the characters of a
 * "YYYY-MM" text, handing unreadable input back unchanged or as empty text. The sentence builders
 * sit on top: they step through periods, turn them into month names and pass the pieces to I18n.
 * Functions that return a raw label leave translating to the caller.
 */
#include "Core/data/records/RentalWords.h"

#include "Core/data/I18n.h"

namespace RentalWords {

namespace {

// The space category also covers the no-break space, while a line break is a control character and
// is therefore not trimmed.
bool isBlankChar(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// The month number of a period, when it reads.
std::optional<qint64> monthNumber(QStringView period)
{
    // Seven characters are the least that hold a month: "2025-03" gives 3. The range is not
    // checked here; monthOnly does that.
    if (period.size() < 7)
        return std::nullopt;
    return toIntOrNull(period.mid(5, 2));
}

// The translated month name of a period; empty when it cannot be read.
QString monthName(QStringView period)
{
    const QString name = monthOnly(period);
    return name.isEmpty() ? name : I18n::t(name);
}

} // namespace

QString trimBlanks(QStringView text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isBlankChar(text.at(from)))
        ++from;
    // For a text of blanks only, the first loop has already brought from up to to, so this one
    // does not run and the result is empty.
    while (to > from && isBlankChar(text.at(to - 1)))
        --to;
    return text.mid(from, to - from).toString();
}

const QSet<QString> &BASE_KINDS()
{
    // Built once from KINDS on first use, so a kind added to that table is included without a
    // change here.
    static const QSet<QString> kinds = [] {
        QSet<QString> s;
        for (const Entry &e : KINDS)
            if (e.key != u"other")
                s.insert(e.key.toString());
        return s;
    }();
    return kinds;
}

const QHash<int, QString> &EVERY_HINT()
{
    static const QHash<int, QString> hints{
        {2, QStringLiteral("כל חודשיים")},
        {3, QStringLiteral("כל 3 חודשים")},
        {6, QStringLiteral("כל חצי שנה")},
        {12, QStringLiteral("פעם בשנה")},
    };
    return hints;
}

QString everyName(qint64 months)
{
    for (const Every &e : EVERY)
        if (e.months == months)
            return e.name.toString();
    return {};
}

bool isKnownKind(QStringView kind)
{
    for (const Entry &e : KINDS)
        if (e.key == kind)
            return true;
    return false;
}

bool isOtherKind(QStringView kind)
{
    if (trimBlanks(kind).isEmpty())
        return false;
    return !BASE_KINDS().contains(kind.toString());
}

QString kindLabel(QStringView kind)
{
    for (const Entry &e : KINDS)
        if (e.key == kind)
            return I18n::t(e.label.toString());
    return kind.toString();
}

QString kindHint(QStringView kind, bool patur, qint64 every)
{
    // Any count below 2, zero and negatives included, is worded as monthly.
    const bool often = every < 2;
    QString line;
    if (patur)
        line = often ? QStringLiteral("קבלה כל חודש") : QStringLiteral("קבלה {0}");
    else if (kind == u"apartment")
        line = often ? QStringLiteral("שכר דירה בלי מע״מ · קבלה כל חודש")
                     : QStringLiteral("שכר דירה בלי מע״מ · קבלה {0}");
    else
        line = often ? QStringLiteral("שכר דירה + מע״מ · חשבונית מס קבלה כל חודש")
                     : QStringLiteral("שכר דירה + מע״מ · חשבונית מס קבלה {0}");
    if (often)
        return I18n::t(line);
    const auto hint = EVERY_HINT().constFind(int(every));
    // The key is compared with the full 64-bit count because the lookup narrowed it to int:
    // 4294967298 would otherwise pass for 2. A count without a phrase, such as 4, leaves the
    // placeholder empty.
    const QString phrase =
        hint != EVERY_HINT().cend() && every == qint64(hint.key()) ? I18n::t(*hint) : QString();
    return I18n::t(line, {phrase});
}

QString addMonth(QStringView period, qint64 months)
{
    if (period.size() < 7)
        return period.toString();
    const auto year = toIntOrNull(period.left(4));
    const auto month = toIntOrNull(period.mid(5, 2));
    if (!year || !month)
        return period.toString();
    // Counts months from year 0 with January as 0, so years carry by themselves. "2025-11" plus 3
    // is 24300 + 10 + 3 = 24313, which divides into 2026 with remainder 1, giving "2026-02".
    const qint64 total = *year * 12 + (*month - 1) + months;
    return QString::asprintf("%04lld-%02lld", static_cast<long long>(total / 12),
                             static_cast<long long>(total % 12 + 1));
}

QString monthOnly(QStringView period)
{
    const auto m = monthNumber(period);
    // The range check also protects the array index below.
    if (!m || *m < 1 || *m > 12)
        return {};
    return MONTHS[std::size_t(*m - 1)].toString();
}

QString spanLong(QStringView first, QStringView last)
{
    const QString firstName = monthName(first);
    const QStringView firstYear = first.left(4);
    if (last.isEmpty())
        return firstName + u' ' + firstYear;
    QString out = firstName;
    // The years are compared as text, and the first is written only when it differs, so a span
    // within one year names it once, at the end.
    if (firstYear != last.left(4))
        out += u' ' + firstYear;
    return out + u" \u2013 " + monthName(last) + u' ' + last.left(4);
}

QString spanShort(QStringView first, QStringView last)
{
    QString out = monthName(first);
    if (!last.isEmpty())
        out += u'\u2013' + monthName(last);
    return out;
}

QString everyLine(const std::optional<Decimal> &rent, qint64 every, qint64 day, QStringView first, bool vat,
                  const std::function<QString(const Decimal &)> &money)
{
    // Turning away counts below 2 also keeps the division below from dividing by zero.
    if (every < 2 || first.size() < 7)
        return {};
    // Longer periods have no wording of their own: they are never offered.
    const qint64 n = 12 / every;
    // From 13 months up n is 0, and the list of names would be empty when takeLast needs an
    // element.
    if (n < 1)
        return {};
    QStringList names;
    // Lists the payment months of one year: every 3 from "2025-01" gives January, April, July and
    // October.
    for (qint64 k = 0; k < n; ++k)
        names.append(monthName(addMonth(first, k * every)));
    QString monthsText;
    if (names.size() == 1) {
        monthsText = names.first();
    } else {
        // The last name is taken out before the rest are joined, since it is attached with "and"
        // instead of a comma.
        const QString last = names.takeLast();
        monthsText = I18n::t(QStringLiteral("{0} ו{1}"), {names.join(u", "), last});
    }
    const QString dayText = QString::number(day);
    // An absent, zero or negative rent gets the sentence without an amount.
    if (rent && *rent > Decimal()) {
        const QString sentence = vat ? QStringLiteral("תשלום של {0} + מע״מ ב-{1} ב{2}")
                                     : QStringLiteral("תשלום של {0} ב-{1} ב{2}");
        // The amount covers the whole span: a rent of 4000 paid every 3 months shows 12000. VAT
        // changes only the wording, not the number.
        return I18n::t(sentence, {money(*rent * Decimal(every)), dayText, monthsText});
    }
    return I18n::t(QStringLiteral("התשלום ב-{0} ב{1}"), {dayText, monthsText});
}

QString nextUnitName(QStringView kind, const QStringList &taken)
{
    QString base;
    if (trimBlanks(kind).isEmpty())
        base = I18n::t(QStringLiteral("דירה"));
    else if (kind == u"other")
        base = I18n::t(QStringLiteral("יחידה"));
    else
        base = kindLabel(kind);
    // Ends because taken is finite. With numbers 1 and 3 in use it returns number 2; names are
    // compared exactly, without trimming.
    for (qint64 n = 1;; ++n) {
        const QString candidate = base + u' ' + QString::number(n);
        if (!taken.contains(candidate))
            return candidate;
    }
}

QString nextFloorName(const QStringList &floors)
{
    // Names are trimmed first, so a floor typed with stray blanks still counts as used, and a list
    // of blank names counts as no floors.
    QSet<QString> used;
    for (const QString &f : floors) {
        const QString name = trimBlanks(f);
        if (!name.isEmpty())
            used.insert(name);
    }
    if (used.isEmpty())
        return I18n::t(QStringLiteral("קומת קרקע"));
    const QString word = I18n::t(QStringLiteral("קומה"));
    // The ground floor takes no number, so a building with only that floor gets number 1 next.
    for (qint64 n = 1;; ++n) {
        const QString candidate = word + u' ' + QString::number(n);
        if (!used.contains(candidate))
            return candidate;
    }
}

QString method(QStringView key)
{
    for (const Entry &e : METHODS)
        if (e.key == key)
            return e.label.toString();
    return key.toString();
}

QString dm(QStringView date)
{
    if (date.size() < 10)
        return {};
    // The day and month are cut by position, without checking for digits: "2025-03-09" gives
    // "09/03".
    return date.mid(8, 2) + u'/' + date.mid(5, 2);
}

std::optional<QList<OrderedGroup<QString, RentalUnit>>> floorGroups(const QList<RentalUnit> &units)
{
    const bool anyFloor =
        std::any_of(units.cbegin(), units.cend(), [](const RentalUnit &u) { return !trimBlanks(u.floor).isEmpty(); });
    if (!anyFloor)
        return std::nullopt;
    // Grouping by the trimmed name puts "1" and " 1" in the same group.
    return groupByOrdered(units, [](const RentalUnit &u) { return trimBlanks(u.floor); });
}

} // namespace RentalWords
