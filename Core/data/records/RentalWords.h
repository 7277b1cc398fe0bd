#pragma once

#include "Core/Decimal.h"
#include "Core/Text.h"
#include "Core/data/DateTexts.h"
#include "Core/data/records/RentalsPage.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <functional>
#include <optional>

// The fixed vocabulary of the rentals area and the small text and calendar
// operations built on it. Periods are texts "YYYY-MM" (a date "YYYY-MM-DD" is
// accepted wherever only the year and the month are read): the year is the first
// four characters, the month the two after the first five. Keys compare as exact
// texts. Labels are Hebrew source texts; each operation says whether it
// translates.
namespace RentalWords {

struct Entry
{
    QStringView key;
    QStringView label;
};

struct Every
{
    int months;
    QStringView name;
};

// Unit kinds.
inline constexpr std::array<Entry, 6> KINDS{{
    {u"apartment", u"דירה"},
    {u"shop", u"חנות"},
    {u"office", u"משרד"},
    {u"storage", u"מחסן"},
    {u"parking", u"חניה"},
    {u"other", u"אחר"},
}};

// Payment periods, as months between two payments.
inline constexpr std::array<Every, 5> EVERY{{
    {1, u"חודשי"},
    {2, u"דו־חודשי"},
    {3, u"רבעוני"},
    {6, u"חצי־שנתי"},
    {12, u"שנתי"},
}};

// Payment means of a lease.
inline constexpr std::array<Entry, 6> METHODS{{
    {u"transfer", u"העברה בנקאית"},
    {u"checks", u"צ׳קים"},
    {u"cash", u"מזומן"},
    {u"card", u"כרטיס אשראי"},
    {u"bit", u"ביט או פייבוקס"},
    {u"other", u"אחר"},
}};

// Month names, January first.
inline constexpr const std::array<QStringView, 12> &MONTHS = MONTHS_LONG;

// The kinds of KINDS without "other".
const QSet<QString> &BASE_KINDS();

// The phrase of a payment period inside the document hint; no entry for 1.
const QHash<int, QString> &EVERY_HINT();

// The name of a payment period, untranslated; empty for a count outside EVERY.
QString everyName(qint64 months);

// One of the six keys of KINDS.
bool isKnownKind(QStringView kind);

// A kind the user typed or "other": not blank, and not exactly a base kind
// (a base key with blanks around it counts as typed).
bool isOtherKind(QStringView kind);

// The translated label of a known kind; any other text as it stands.
QString kindLabel(QStringView kind);

// Which document each payment gets, translated.
QString kindHint(QStringView kind, bool patur, qint64 every);

// The period `months` months away (negative steps back); the period unchanged
// when it cannot be read. A date gives a period: the day is dropped.
QString addMonth(QStringView period, qint64 months);

// The Hebrew month name of a period, untranslated; empty when it cannot be read.
QString monthOnly(QStringView period);

// "ינואר – דצמבר 2025", "נובמבר 2024 – פברואר 2025", "מרץ 2025" (no last), translated.
QString spanLong(QStringView first, QStringView last);

// "ינואר–מרץ", or the first month alone when there is no last; translated.
QString spanShort(QStringView first, QStringView last);

// The payment-terms sentence of a lease paid every `every` months, translated;
// empty for a monthly lease or an unreadable first period. money formats the
// amount of one payment (rent × every).
QString everyLine(const std::optional<Decimal> &rent, qint64 every, qint64 day, QStringView first, bool vat,
                  const std::function<QString(const Decimal &)> &money);

// The first free name "<kind word> n" for a new unit, gaps filled first.
QString nextUnitName(QStringView kind, const QStringList &taken);

// The name of a building's next floor: the ground floor first, then "קומה n".
QString nextFloorName(const QStringList &floors);

// The label of a payment means, untranslated; any other text as it stands.
QString method(QStringView key);

// "DD/MM" of a date text; empty when the text is shorter than a date.
QString dm(QStringView date);

// A building's units grouped by floor (trimmed), groups in the order first seen;
// units without a floor form one group with the empty key. Nothing when no unit
// has a floor.
std::optional<QList<OrderedGroup<QString, RentalUnit>>> floorGroups(const QList<RentalUnit> &units);

// The text without the blanks (spaces and tabs) at both ends.
QString trimBlanks(QStringView text);

} // namespace RentalWords
