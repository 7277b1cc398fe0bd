#pragma once

#include "Core/Decimal.h"
#include "Core/data/records/Rental.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>
#include <utility>

// The rent calendar's rules, shared by the rentals page, the year strip and box,
// the lease pane and the rent document views: money texts of rent figures, month
// arithmetic on "YYYY-MM" texts, the month a lease acts on, the chip that tells
// where a month stands and the joining of months paid together. All are pure
// functions of their arguments, except where a comment names the clock they read
// (currentInstant(), through LocalDate).

// A rent figure in shekels: no agorot when the value is whole.
QString rtMoney(const Decimal &value);

// The period n months later (n may be 0 or negative); the text unchanged when
// its year or month cannot be read. A date gives its month.
QString mtAddMonth(QStringView period, qint64 n);

// The first tracked month a lease form offers, ascending, and the one preselected:
// back at most 36 months from the current month (the device's zone), never before
// the start month, up to one month after the later of the current and the start
// month, which is the preset. A start shorter than a period counts as none.
struct FirstMonths
{
    QStringList months;
    QString preset;
    friend bool operator==(const FirstMonths &, const FirstMonths &) = default;
};
FirstMonths mtFirstMonths(QStringView start);

// The newest month (latest in the ledger) that is late or waiting, opening-debt
// months left out: the month the lease pane offers its actions for.
std::optional<RentalMonth> rtActMonth(const Rental &x);

// The rent document already made for the month: its first document of the
// lease's own type that still stands (not cancelled or voided), when that type is
// one that carries the rent (a receipt-only lease has none).
std::optional<RentalDoc> rtMonthDoc(const Rental &x, const std::optional<RentalMonth> &m);

// The month's open bill while the month still owes: its issued transaction bill,
// else its issued tax invoice. A receipt made from it pays the month.
std::optional<RentalDoc> rtMonthBill(const std::optional<RentalMonth> &m);

// The next due date "YYYY-MM-DD" of a running lease: the due of its latest
// waiting month as given, else its pay day (1 to 28) this month in Israel, or next
// month from the pay day on. None for a lease that no longer runs.
std::optional<QString> rtNextDue(const Rental &x);

// ---- The month status chip ----
enum class RentTone { Green, Amber, Red, Neutral };

struct RentChip
{
    QString text; // translated; empty: no chip
    RentTone tone = RentTone::Neutral;
    friend bool operator==(const RentChip &, const RentChip &) = default;
};

// Where a month stands in one phrase, first matching rule first: marked paid,
// covered by an earlier payment, paid on time or late, a returned cheque, late
// days, the cheques' receipt or the deposit still a draft, a cheque to deposit,
// due by a date (or waiting since it, once Israel's day is past it). Nothing for
// no month or a status without a phrase.
RentChip rentChip(const std::optional<RentalMonth> &m);

// ---- The year strip and box ----
using YearEntry = std::pair<QString, QString>; // (period, status)

// Months paid together: neighbours with the same non-empty pay key join, every
// other month stands alone. Keys missing at the end count as empty.
struct YearGroup
{
    QString pay;
    QList<YearEntry> cells;
    friend bool operator==(const YearGroup &, const YearGroup &) = default;
};
QList<YearGroup> mYearGroups(const QList<YearEntry> &year, const QStringList &pay);

// The short Hebrew name of a period's month, untranslated; empty when the month
// cannot be read.
QString monShort(QStringView period);

// One clickable block of the year box: a group of months paid together (or one
// month when the lease has no pay keys).
struct YearBoxItem
{
    QString key;          // the pay key, or the first month's period
    QString label;        // translated short month name, "first–last" for a run
    QStringList states;   // display state per month: the status, "pre" for a month before tracking
    bool markable = false; // goes to marking (before tracking, and the user may mark)
    bool inTable = false;  // has a row in the months table
    bool last = false;
    bool enabled() const { return markable || inTable; }
    friend bool operator==(const YearBoxItem &, const YearBoxItem &) = default;
};
QList<YearBoxItem> rentYearItems(const Rental &x, bool canMark);

// "{0} באיחור" of the late rent months and the open balance, translated, joined
// by " · "; empty when neither is there.
QString rentYearSummary(const Rental &x);

// The states the legend explains, in order; "pre" only when a month is drawn so
// or marked.
QStringList rentYearLegend(const Rental &x);

// The legend text of a state, untranslated.
QString rentYearStateName(QStringView state);

// The hover text of a block key: the Hebrew month name and the year; empty for a
// key shorter than a period.
QString rentYearHelp(QStringView key);
