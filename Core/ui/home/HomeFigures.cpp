#include "Core/ui/home/HomeFigures.h"

#include "Core/Text.h"
#include "Core/data/DateTexts.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/home/DocMoney.h"

#include <QHashFunctions>

#include <algorithm>
#include <numeric>

namespace {

QString monthKey(const YearMonth &m)
{
    return m.toString();
}

QString firstDayOf(const YearMonth &m)
{
    return monthKey(m) + QStringLiteral("-01");
}

// The month k months before the month of now.
YearMonth monthsBack(const LocalDate &now, qint64 k)
{
    const qint64 t = now.year() * 12 + (now.monthValue() - 1) - k;
    const qint64 y = t >= 0 ? t / 12 : -((-t + 11) / 12);
    return YearMonth(y, t - 12 * y + 1);
}

bool startsWith(const std::optional<QString> &text, const QString &prefix)
{
    return text && text->startsWith(prefix);
}

Decimal sum(const QList<Decimal> &values)
{
    return std::accumulate(values.begin(), values.end(), Decimal(0));
}

Decimal signedBase(const Doc &d, const QHash<QString, qint64> &signs, bool withVat)
{
    const qint64 sign = incomeSign(signs, d);
    if (sign == 0 || !countsAsIncome(d))
        return 0;
    return (withVat ? d.total : d.subtotal) * shekelRate(d) * Decimal(sign);
}

Decimal receivedIncome(const Doc &d)
{
    if ((d.type != u"receipt" && d.type != u"tax_receipt") || !countsAsIncome(d))
        return 0;
    return d.paidTotal * shekelRate(d);
}

} // namespace

HomeFigures HomeFigures::of(const QList<Doc> &docs, const std::optional<QList<Expense>> &expenses, qint64 period,
                            bool withVat, const QHash<QString, qint64> &signs, const LocalDate &now, bool patur,
                            bool sample)
{
    HomeFigures f;
    for (qint64 k = period - 1; k >= 0; --k)
        f.months.append(monthsBack(now, k));
    const YearMonth current(now.year(), now.monthValue());
    const QString start = firstDayOf(f.months.isEmpty() ? current : f.months.first());

    for (const Doc &d : docs) {
        if (d.issueDate && *d.issueDate >= start)
            f.inPeriod.append(d);
    }

    const bool vatFlag = withVat && !patur;
    const bool bySigns = sample || !patur;
    const auto income = [&](const Doc &d) { return bySigns ? signedBase(d, signs, vatFlag) : receivedIncome(d); };
    for (const YearMonth &m : std::as_const(f.months)) {
        const QString key = monthKey(m);
        Decimal total;
        for (const Doc &d : std::as_const(f.inPeriod)) {
            if (startsWith(d.issueDate, key))
                total += income(d);
        }
        f.monthly.append(total);
    }
    f.revenue = sum(f.monthly);

    for (const Doc &d : std::as_const(f.inPeriod)) {
        const qint64 sign = incomeSign(signs, d);
        if (sign != 0 && countsAsIncome(d) && d.inReports)
            f.vat += d.vatTotal * shekelRate(d) * Decimal(sign);
    }

    OpenCharges open = openCharges(docs);
    f.open = std::move(open.docs);
    f.openSum = open.sum;

    if (!expenses || expenses->isEmpty() || sample)
        return f;
    QStringList recentKeys;
    for (qint64 k = 11; k >= 0; --k)
        recentKeys.append(monthKey(monthsBack(now, k)));
    const bool recent = std::any_of(expenses->begin(), expenses->end(),
                                    [&](const Expense &e) { return recentKeys.contains(e.date.left(7)); });
    if (!recent)
        return f;
    const QString currentKey = monthKey(current);
    QList<Decimal> expMonthly;
    for (const YearMonth &m : std::as_const(f.months)) {
        const QString key = monthKey(m);
        Decimal total;
        for (const Expense &e : *expenses) {
            if (e.date >= start && e.date.left(7) <= currentKey && e.date.startsWith(key))
                total += withVat || patur ? e.total : e.net;
        }
        expMonthly.append(total);
    }
    const QString startMonth = start.left(7);
    Decimal claimed;
    for (const Expense &e : *expenses) {
        const QString reported = isBlank(e.reportMonth) ? e.date.left(7) : e.reportMonth;
        if (reported >= startMonth && reported <= currentKey && e.inReports)
            claimed += e.vatClaimed;
    }
    f.expTotal = sum(expMonthly);
    f.expMonthly = std::move(expMonthly);
    f.vatClaimed = claimed;
    return f;
}

QList<Doc> HomeFigures::openByDue() const
{
    return dueOrder(open);
}

QString homeExpensesFrom(const LocalDate &today)
{
    return LocalDate(today.year(), today.monthValue(), 1).plusMonths(-11).toString();
}

QString homeExpensesFrom()
{
    return homeExpensesFrom(israelToday());
}

QList<std::pair<QString, Decimal>> homeAgeing(const QList<Doc> &docs, const LocalDate &now)
{
    QList<std::pair<QString, Decimal>> buckets = {
        {QStringLiteral("שוטף"), Decimal(0)},
        {QStringLiteral("1–30 ימים"), Decimal(0)},
        {QStringLiteral("31–60 ימים"), Decimal(0)},
        {QStringLiteral("60+ ימים"), Decimal(0)},
    };
    for (const Doc &d : docs) {
        std::optional<LocalDate> date = parseIso(d.dueDate);
        if (!date)
            date = parseIso(d.issueDate);
        qsizetype bucket = 0;
        if (date) {
            const qint64 days = now.toEpochDay() - date->toEpochDay();
            bucket = days <= 0 ? 0 : days <= 30 ? 1 : days <= 60 ? 2 : 3;
        }
        buckets[bucket].second += openAmountOf(d) * shekelRate(d);
    }
    return buckets;
}

size_t qHash(const HomeShare &s, size_t seed) noexcept
{
    return qHashMulti(seed, s.id.has_value(), s.id.value_or(QString()), s.name, s.value);
}

namespace {

struct ShareKey
{
    std::optional<QString> id;
    QString name;
    friend bool operator==(const ShareKey &, const ShareKey &) = default;
};

size_t qHash(const ShareKey &k, size_t seed = 0) noexcept
{
    return qHashMulti(seed, k.id.has_value(), k.id.value_or(QString()), k.name);
}

} // namespace

HomeShares HomeShares::of(const QList<Doc> &docs, const QHash<QString, qint64> &signs, bool withVat, bool received)
{
    const auto groups = groupByOrdered(docs, [](const Doc &d) { return ShareKey{d.clientId, d.clientName}; });
    QList<HomeShare> kept;
    for (const auto &g : groups) {
        Decimal value;
        for (const Doc &d : g.values)
            value += received ? receivedIncome(d) : signedBase(d, signs, withVat);
        if (value > Decimal(0))
            kept.append(HomeShare{g.key.id, g.key.name, value});
    }
    // Sorted by position, so that the rows themselves are never swapped about.
    QList<qsizetype> order(kept.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&kept](qsizetype a, qsizetype b) { return kept[a].value > kept[b].value; });
    QList<HomeShare> ranked;
    for (qsizetype i : std::as_const(order))
        ranked.append(kept[i]);
    kept = std::move(ranked);
    HomeShares s;
    for (const HomeShare &h : std::as_const(kept))
        s.total += h.value;
    s.isEmpty = kept.isEmpty();
    s.max = kept.isEmpty() ? Decimal(1) : kept.first().value;
    s.rows = kept.mid(0, 6);
    if (kept.size() > 6) {
        Decimal rest;
        for (qsizetype i = 6; i < kept.size(); ++i)
            rest += kept[i].value;
        s.rows.append(HomeShare{std::nullopt,
                                QStringLiteral("שאר הלקוחות (") + QString::number(kept.size() - 6) + u')', rest});
    }
    return s;
}
