/*
 * Works out what the rent screens show from a lease's ledger (months) and its year strip (year,
 * with yearPay and yearBefore matched to it by position). Ledger searches that want the newest
 * month walk from the end, so they rely on the months being stored oldest first. The year box is
 * built in steps: mYearGroups() joins cells by pay key, then rentYearItems() labels each block and
 * works out its states and flags. Dates and periods are zero-padded texts compared as text, and
 * user-facing phrases pass through I18n, except where a function hands back the source text.
 */
#include "Core/ui/rentals/RentLogic.h"

#include "Core/LocalDate.h"
#include "Core/Text.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/data/records/RentalWords.h"

#include <QTimeZone>

#include <algorithm>

namespace {

// The year box's short month names, January first (the geresh marks a shortened name).
constexpr std::array<QStringView, 12> MON_SHORT{
    u"ינו׳", u"פבר׳", u"מרץ", u"אפר׳", u"מאי", u"יוני", u"יולי", u"אוג׳", u"ספט׳", u"אוק׳", u"נוב׳", u"דצמ׳",
};

// The zero padding is what lets rtNextDue() compare these dates as text.
QString ymd(qint64 y, qint64 m, qint64 d)
{
    return QString::asprintf("%04lld-%02lld-%02lld", static_cast<long long>(y), static_cast<long long>(m),
                             static_cast<long long>(d));
}

bool isOpenStatus(const QString &status)
{
    return status == u"late" || status == u"wait";
}

template<typename T>
T at(const QList<T> &list, qsizetype i, T fallback)
{
    // A list shorter than the year reads as the fallback past its end; only the upper bound is
    // tested, so i must not be negative.
    return i < list.size() ? list.at(i) : fallback;
}

// A month's short name in the language in force. Hebrew writes March, May, June
// and July whole in the short row too; other languages shorten them as the rest
// ("short" entries), so a box reads "Mar–Apr" beside "Jan–Feb".
QString shortLabel(QStringView period)
{
    return I18n::t(I18n::inContext(u"short", monShort(period)));
}

bool hasMonth(const Rental &x, const QString &period)
{
    return std::any_of(x.months.cbegin(), x.months.cend(), [&](const RentalMonth &m) { return m.period == period; });
}

} // namespace

QString rtMoney(const Decimal &value)
{
    // A value equal to its own rounding goes to money0(), so 4500.00 takes that path and 4500.50
    // goes to money().
    return value == value.rounded(0) ? money0(value) : money(value);
}

QString mtAddMonth(QStringView period, qint64 n)
{
    return RentalWords::addMonth(period, n);
}

FirstMonths mtFirstMonths(QStringView start)
{
    const LocalDate today = LocalDate::of(currentInstant(), QTimeZone::systemTimeZone());
    const QString now = QString::asprintf("%04lld-%02lld", static_cast<long long>(today.year()),
                                          static_cast<long long>(today.monthValue()));
    const QString from = start.size() >= 7 ? start.left(7).toString() : QString();
    // With the current month 2025-06, a start of 2020-01 gives 2022-06 to 2025-07, 38 months with
    // 2025-06 preset. A start of 2025-08 lies ahead, so it becomes both first and last: the list
    // is 2025-08 and 2025-09, with 2025-08 preset.
    QString first = mtAddMonth(now, -36);
    if (!from.isEmpty() && from > first)
        first = from;
    QString last = now;
    if (!from.isEmpty() && from > now)
        last = from;
    FirstMonths out;
    out.preset = last;
    const QString end = mtAddMonth(last, 1);
    // A start that cannot be read does not advance; the bound keeps the walk finite.
    for (QString p = first; p <= end && out.months.size() < 1000; p = mtAddMonth(p, 1)) {
        out.months.append(p);
        if (mtAddMonth(p, 1) == p)
            break;
    }
    return out;
}

std::optional<RentalMonth> rtActMonth(const Rental &x)
{
    // The newest open month wins whatever its status: an older late month is passed over when a
    // later one is still waiting.
    for (auto it = x.months.crbegin(); it != x.months.crend(); ++it)
        if (it->kind != u"debt" && isOpenStatus(it->status))
            return *it;
    return std::nullopt;
}

std::optional<RentalDoc> rtMonthDoc(const Rental &x, const std::optional<RentalMonth> &m)
{
    if (!m)
        return std::nullopt;
    const bool carriesRent = x.type == u"tax_invoice" || x.type == u"proforma" || x.type == u"tax_receipt";
    if (!carriesRent)
        return std::nullopt;
    // The month keeps a document cancelled by a credit note, or voided, among its
    // documents, but it no longer bills the month: the month owes as if it had
    // none, and its button must not lead to a dead document.
    for (const RentalDoc &d : m->docs)
        if (d.type == x.type && d.status != u"cancelled" && d.status != u"void")
            return d;
    return std::nullopt;
}

std::optional<RentalDoc> rtMonthBill(const std::optional<RentalMonth> &m)
{
    if (!m || m->paid >= m->amount)
        return std::nullopt;
    // The type is the outer loop, so an issued proforma wins over an issued tax invoice even when
    // the invoice comes first in docs.
    for (const QStringView type : {u"proforma", u"tax_invoice"}) {
        for (const RentalDoc &d : m->docs)
            if (d.type == type && d.status == u"issued")
                return d;
    }
    return std::nullopt;
}

std::optional<QString> rtNextDue(const Rental &x)
{
    if (!x.active)
        return std::nullopt;
    const LocalDate today = israelToday();
    // A month waiting on a cheque may wait past its due day: that day is behind
    // us and is no next payment.
    for (auto it = x.months.crbegin(); it != x.months.crend(); ++it)
        if (it->status == u"wait" && (it->due.isEmpty() || it->due.left(10) >= today.toString()))
            return it->due;
    // Capping at 28 gives a day that exists in every month, February included; a payDay of 31
    // becomes 28.
    const qint64 day = std::clamp<qint64>(x.payDay, 1, 28);
    const QString candidate = ymd(today.year(), today.monthValue(), day);
    // The comparison is strict, so the pay day itself already points to the next month: with day
    // 10, 2025-12-10 gives 2026-01-10.
    if (today.toString() < candidate)
        return candidate;
    if (today.monthValue() == 12)
        return ymd(today.year() + 1, 1, day);
    return ymd(today.year(), today.monthValue() + 1, day);
}

RentChip rentChip(const std::optional<RentalMonth> &m)
{
    if (!m)
        return {};
    const QString &st = m->status;
    const auto chip = [](const QString &source, RentTone tone, const std::optional<QString> &arg = std::nullopt) {
        return RentChip{arg ? I18n::t(source, {*arg}) : I18n::t(source), tone};
    };
    // Tested before the status, so a marked month reads as paid even if its status is late or
    // waiting.
    if (m->marked)
        return chip(QStringLiteral("שולם"), RentTone::Green);
    // Must come before the plain ok and slow cases, which would otherwise catch covered months.
    // The chip names the month in until, or the month's own period when until is empty.
    if (m->covered && (st == u"ok" || st == u"slow")) {
        const QString u = m->until.isEmpty() ? m->period : m->until;
        return chip(QStringLiteral("שולם עד {0}"), RentTone::Green, I18n::t(RentalWords::monthOnly(u)));
    }
    if (st == u"ok")
        return chip(QStringLiteral("שולם ב-{0}"), RentTone::Green, RentalWords::dm(m->paidOn));
    if (st == u"slow")
        return chip(QStringLiteral("שולם באיחור"), RentTone::Amber);
    const auto &check = m->check;
    if (st == u"late") {
        // A returned cheque takes the place of the day count, so the chip gives the cause and not
        // the length of the delay.
        if (check && check->status == u"returned")
            return chip(QStringLiteral("הצ׳ק חזר"), RentTone::Red);
        // Counted in the language's plural forms, in the words of every other
        // late charge (the cases list, the widget).
        return RentChip{I18n::plural(m->lateDays, QStringLiteral("באיחור יום אחד"), QStringLiteral("באיחור {0} ימים")),
                        RentTone::Red};
    }
    if (st == u"wait") {
        // The draft receipt is the narrower case of a waiting cheque and has to be tested before
        // the general one below, which would hide it.
        if (check && check->status == u"wait" && check->receiptDoc && check->receiptDoc->status == u"draft")
            return chip(QStringLiteral("קבלת הצ׳קים בטיוטה"), RentTone::Amber);
        if (check && check->status == u"deposited")
            return chip(QStringLiteral("הופקד · המסמך בטיוטה"), RentTone::Amber);
        if (check && check->status == u"wait")
            return chip(QStringLiteral("צ׳ק להפקדה {0}"), RentTone::Neutral, RentalWords::dm(check->date));
        // A month the landlord agreed to wait for goes on waiting past its day:
        // "by" a day gone by would read as a deadline still ahead, or one missed.
        if (!m->due.isEmpty() && m->due.left(10) < israelToday().toString())
            return chip(QStringLiteral("ממתין מ-{0}"), RentTone::Neutral, RentalWords::dm(m->due));
        return chip(QStringLiteral("עד {0}"), RentTone::Neutral, RentalWords::dm(m->due));
    }
    return {};
}

QList<YearGroup> mYearGroups(const QList<YearEntry> &year, const QStringList &pay)
{
    QList<YearGroup> out;
    for (qsizetype i = 0; i < year.size(); ++i) {
        const QString key = at(pay, i, QString());
        // Only the group just before is compared. Keys A, A, empty, A give three groups of 2, 1
        // and 1 cells: the empty key stands alone and the returning A does not rejoin the first
        // group.
        if (!key.isEmpty() && !out.isEmpty() && out.last().pay == key)
            out.last().cells.append(year.at(i));
        else
            out.append(YearGroup{key, {year.at(i)}});
    }
    return out;
}

QString monShort(QStringView period)
{
    if (period.size() < 7)
        return {};
    const auto m = toIntOrNull(period.mid(5, 2));
    // The range test guards the array index below: "2025-03" reads as 3 and takes entry 2, while
    // month 00 or 13 gives an empty text.
    if (!m || *m < 1 || *m > 12)
        return {};
    return MON_SHORT[std::size_t(*m - 1)].toString();
}

QList<YearBoxItem> rentYearItems(const Rental &x, bool canMark)
{
    // Only a month without a status turns into "pre"; one before tracking that has a real status
    // keeps it.
    const auto state = [&x](qsizetype i) {
        const QString &st = x.year.at(i).second;
        return at(x.yearBefore, i, false) && st == u"none" ? QStringLiteral("pre") : st;
    };
    QList<YearBoxItem> out;
    // A single non-empty key switches the whole year to grouped blocks; months without a key then
    // come out as groups of one.
    const bool grouped = std::any_of(x.yearPay.cbegin(), x.yearPay.cend(), [](const QString &k) { return !k.isEmpty(); });
    if (!grouped) {
        for (qsizetype i = 0; i < x.year.size(); ++i) {
            YearBoxItem it;
            it.key = x.year.at(i).first;
            it.label = shortLabel(it.key);
            it.states = {state(i)};
            it.markable = canMark && at(x.yearBefore, i, false);
            it.inTable = hasMonth(x, it.key);
            out.append(it);
        }
    } else {
        // Position in x.year of the current group's first cell. Groups keep the order and drop no
        // cell, so sizes 2, 1, 3 start at 0, 2 and 3, and yearBefore is read for the right months.
        qsizetype start = 0;
        for (const YearGroup &g : mYearGroups(x.year, x.yearPay)) {
            YearBoxItem it;
            it.key = g.pay.isEmpty() ? g.cells.first().first : g.pay;
            it.label = shortLabel(g.cells.first().first);
            if (g.cells.size() > 1)
                it.label += u'\u2013' + shortLabel(g.cells.last().first);
            for (qsizetype i = start; i < start + g.cells.size(); ++i) {
                it.states.append(state(i));
                // One month that may be marked is enough to make the whole block markable.
                it.markable = it.markable || (canMark && at(x.yearBefore, i, false));
            }
            // The key is matched against ledger periods, so a group with a pay key counts as in
            // the table only if that key is itself the period of a row.
            it.inTable = hasMonth(x, it.key);
            start += g.cells.size();
            out.append(it);
        }
    }
    // last() needs a non-empty list, and a lease without year cells yields none.
    if (!out.isEmpty())
        out.last().last = true;
    return out;
}

QString rentYearSummary(const Rental &x)
{
    const auto late = std::count_if(x.months.cbegin(), x.months.cend(),
                                    [](const RentalMonth &m) { return m.kind != u"debt" && m.status == u"late"; });
    QStringList parts;
    if (late > 0)
        parts.append(I18n::t(QStringLiteral("{0} באיחור"), {QString::number(late)}));
    // A zero or negative balance adds nothing to the summary.
    if (x.open > Decimal())
        parts.append(rtMoney(x.open));
    return parts.join(u" · ");
}

QStringList rentYearLegend(const Rental &x)
{
    // Any non-empty yearMarked entry is enough; otherwise the loop applies the same test as the
    // "pre" state in rentYearItems(), and the two must stay alike for the legend to match the box.
    bool pre = std::any_of(x.yearMarked.cbegin(), x.yearMarked.cend(), [](const QString &s) { return !s.isEmpty(); });
    for (qsizetype i = 0; i < x.year.size() && !pre; ++i)
        pre = at(x.yearBefore, i, false) && x.year.at(i).second == u"none";
    QStringList out{QStringLiteral("ok"), QStringLiteral("slow"), QStringLiteral("late"), QStringLiteral("wait")};
    if (pre)
        out.append(QStringLiteral("pre"));
    out.append(QStringLiteral("none"));
    return out;
}

QString rentYearStateName(QStringView state)
{
    if (state == u"ok")
        return QStringLiteral("שולם");
    if (state == u"slow")
        return QStringLiteral("שולם באיחור");
    if (state == u"late")
        return QStringLiteral("באיחור");
    if (state == u"wait")
        return QStringLiteral("עוד לא הגיע");
    if (state == u"pre")
        return QStringLiteral("לפני Pelvo");
    // Catches "none" and also any state not listed above, so a new state needs its own branch.
    return QStringLiteral("לפני השכירות");
}

QString rentYearHelp(QStringView key)
{
    if (key.size() < 7)
        return {};
    return I18n::t(RentalWords::monthOnly(key)) + u' ' + key.left(4);
}
