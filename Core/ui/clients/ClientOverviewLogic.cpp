/*
 * Sums documents into one client's monthly chart figures and into that client's share of all
 * clients' income. Both take a document's income from clientIncomeOf, so the chart and the share
 * follow one rule. The chart lays out its months first, then goes over the documents once and
 * finds each one's month by a text key. The share adds up per client, ranks the positive sums, and
 * leaves percent() to work from the stored amount and total.
 */
#include "Core/ui/clients/ClientOverviewLogic.h"

#include "Core/ui/docs/DocStatus.h"

#include <QStringList>

#include <algorithm>

namespace {

bool issuedOrCancelled(const Doc &doc)
{
    return doc.status == u"issued" || doc.status == u"cancelled";
}

Decimal shekels(const Doc &doc, const Decimal &amount)
{
    return doc.currency == u"ILS" ? amount : amount * doc.rare().currencyRate;
}

// Plain division rounds toward zero; this rounds down. For -1 and 12 the quotient is 0 with
// remainder -1, so the result becomes -1.
qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Padded with zeros to match the first seven characters of an issue date: March 2024 gives
// "2024-03".
QString monthKey(const YearMonth &m)
{
    return QStringLiteral("%1-%2")
        .arg(m.year(), 4, 10, QLatin1Char('0'))
        .arg(m.monthValue(), 2, 10, QLatin1Char('0'));
}

} // namespace

Decimal clientIncomeOf(const Doc &doc, const QHash<QString, int> &signs, bool patur)
{
    if (patur) {
        const bool receipt = doc.type == u"receipt" || doc.type == u"tax_receipt";
        return receipt && issuedOrCancelled(doc) ? shekels(doc, doc.paidTotal) : Decimal();
    }
    // A type missing from the signs gets 0 and so brings no income.
    const int sign = signs.value(doc.type, 0);
    if (sign == 0 || !issuedOrCancelled(doc))
        return Decimal();
    return shekels(doc, doc.total) * Decimal(sign);
}

ClientOverviewFigures ClientOverviewFigures::of(const QList<Doc> &docs, const QHash<QString, int> &signs,
                                                const LocalDate &now, int chartMonths, bool patur)
{
    ClientOverviewFigures f;
    // Months are numbered in one running count, so going back crosses years without special cases.
    // March 2024 is 24290; three months back is 24287, which splits into year 2023 and month 12.
    const qint64 m = now.year() * 12 + (now.monthValue() - 1);
    for (qint64 i = chartMonths - 1; i >= 0; --i) {
        const qint64 n = m - i;
        const qint64 year = floorDiv(n, 12);
        f.months.append(YearMonth(year, n - 12 * year + 1));
    }
    // The month of a document is the year-and-month prefix of its issue date.
    QHash<QString, qsizetype> slot;
    for (qsizetype i = 0; i < f.months.size(); ++i)
        slot.insert(monthKey(f.months[i]), i);
    f.income.fill(Decimal(), f.months.size());
    f.receipts.fill(Decimal(), f.months.size());
    for (const Doc &doc : docs) {
        if (doc.status != u"draft")
            f.hasIssued = true;
        if (doc.status == u"issued" && PAYABLE_TYPES().contains(doc.type)) {
            // The record's own open amount wins; otherwise a total of 1000 with 400 paid leaves
            // 600.
            Decimal open = doc.openAmount ? *doc.openAmount : doc.total - doc.paidTotal;
            if (open > Decimal())
                f.open.append(doc);
        }
        // Comes after the debt check, so an invoice without a usable date is still listed as open
        // and only misses the monthly sums.
        if (!doc.issueDate || doc.issueDate->size() < 7)
            continue;
        const auto at = slot.constFind(doc.issueDate->left(7));
        if (at == slot.cend())
            continue;
        f.income[*at] += clientIncomeOf(doc, signs, patur);
        // An invoice's paidTotal is what the receipts issued against it brought in,
        // and those receipts count it in their own month.
        const bool counted = doc.status == u"issued" || (doc.type == u"receipt" && doc.status == u"cancelled");
        if (counted && !PAYABLE_TYPES().contains(doc.type))
            f.receipts[*at] += shekels(doc, doc.paidTotal);
    }
    return f;
}

ClientShare ClientShare::of(const QList<Doc> &docs, const QString &clientId, const QHash<QString, int> &signs,
                            const LocalDate &now, bool patur)
{
    const QString start = LocalDate(now.year(), now.monthValue(), 1).plusMonths(-11).toString();
    // A hash has no dependable order, so the ids are also kept in the order they were met, which
    // settles ties below.
    QStringList order;
    QHash<QString, Decimal> totals;
    for (const Doc &doc : docs) {
        if (!doc.issueDate || *doc.issueDate < start || !doc.clientId)
            continue;
        const QString &id = *doc.clientId;
        auto at = totals.find(id);
        if (at == totals.end()) {
            order.append(id);
            at = totals.insert(id, Decimal());
        }
        *at += clientIncomeOf(doc, signs, patur);
    }
    QStringList ranked;
    for (const QString &id : order) {
        if (totals.value(id) > Decimal())
            ranked.append(id);
    }
    // A stable sort keeps the client met first ahead of an equal total.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [&](const QString &a, const QString &b) { return totals.value(a) > totals.value(b); });
    ClientShare share;
    for (const QString &id : ranked)
        share.total += totals.value(id);
    share.count = int(ranked.size());
    const Decimal mine = totals.value(clientId);
    share.amount = mine > Decimal() ? mine : Decimal();
    // A positive amount means the client is in the ranking, so indexOf finds it. Equal totals
    // still get different ranks.
    if (share.amount > Decimal() && !ranked.isEmpty())
        share.rank = int(ranked.indexOf(clientId)) + 1;
    return share;
}

double ClientShare::percent() const
{
    if (!(total > Decimal()))
        return 0;
    bool okA = false;
    bool okT = false;
    double a = amount.toString().toDouble(&okA);
    double t = total.toString().toDouble(&okT);
    if (!okA)
        a = 0;
    if (!okT)
        t = 0;
    return t > 0 ? a / t * 100 : 0;
}
