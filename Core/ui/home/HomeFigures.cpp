/*
 * Computes the home screen's figures from the documents and expenses: income by month, VAT, open
 * amounts with their ageing, and each client's share. A period and a day become a run of months,
 * the documents from its first day on are picked, and income is summed over them, while open
 * documents are taken from the whole list. Passes over the list work with pointers into it, so the
 * list must stay alive and unchanged until they end. What depends on the documents alone is kept
 * apart as an index, so a new period, day or VAT choice can reuse it. Amounts are added up in
 * shekels.
 */
#include "Core/ui/home/HomeFigures.h"

#include "Core/Spread.h"
#include "Core/Text.h"
#include "Core/data/DateTexts.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/home/DocMoney.h"
#include "Core/ui/home/HomeRules.h"

#include <QHashFunctions>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

QString monthKey(const YearMonth &m)
{
    return m.toString();
}

QString firstDayOf(const YearMonth &m)
{
    // A text such as "2024-03-01". Dates in this file are compared as text, which gives calendar
    // order because year, month and day have fixed widths.
    return monthKey(m) + QStringLiteral("-01");
}

// The month k months before the month of now.
YearMonth monthsBack(const LocalDate &now, qint64 k)
{
    // Counts months from year zero: January 2024 with k = 1 gives 2024 * 12 + 0 - 1 = 24287, so
    // year 2023 and month 24287 - 24276 + 1 = 12.
    const qint64 t = now.year() * 12 + (now.monthValue() - 1) - k;
    // Integer division rounds toward zero, so a negative count is rounded down by hand: -1 gives
    // year -1 and month 12, not year 0 and month 0.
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

// incomeSign over a run of documents: a list holds a few types, mostly in runs,
// so the type is looked up only when it differs from the document before.
class Signs
{
public:
    explicit Signs(const QHash<QString, qint64> &signs) : signs(signs) {}
    qint64 of(const Doc &d)
    {
        // The flag covers the first document, whose type may equal the empty initial one. The type
        // alone is the key, so this holds as long as incomeSign gives documents of one type the
        // same sign.
        if (!known || d.type != type) {
            type = d.type;
            sign = incomeSign(signs, d);
            known = true;
        }
        return sign;
    }

private:
    // A reference: the map must outlive this object.
    const QHash<QString, qint64> &signs;
    QString type;
    qint64 sign = 0;
    bool known = false;
};

// One document's income in shekels, with its sign: a subtotal of 100 at a rate of 3.5 and sign -1
// gives -350. A sign of zero, or a document that does not count as income, gives nothing.
Decimal signedBase(const Doc &d, qint64 sign, bool withVat)
{
    if (sign == 0 || !countsAsIncome(d))
        return 0;
    return (withVat ? d.total : d.subtotal) * shekelRate(d) * Decimal(sign);
}

// Income by money received: only the two receipt types count, with the amount paid on them. The
// sign map plays no part, so callers choose between this and signedBase and never add the two.
Decimal receivedIncome(const Doc &d)
{
    if ((d.type != u"receipt" && d.type != u"tax_receipt") || !countsAsIncome(d))
        return 0;
    return d.paidTotal * shekelRate(d);
}

} // namespace

namespace {

// The months of the period, oldest first, and the first day of the first one.
struct PeriodMonths
{
    QList<YearMonth> months;
    QString start;
    QString currentKey;
};

PeriodMonths periodMonths(qint64 period, const LocalDate &now)
{
    PeriodMonths p;
    // Counts down so that the months come oldest first: a period of 3 in March 2024 gives January,
    // February and March.
    for (qint64 k = period - 1; k >= 0; --k)
        p.months.append(monthsBack(now, k));
    const YearMonth current(now.year(), now.monthValue());
    // A period of zero or less leaves no months; the start then falls on the first day of the
    // current month.
    p.start = firstDayOf(p.months.isEmpty() ? current : p.months.first());
    p.currentKey = monthKey(current);
    return p;
}

// The income figures over the documents of the period, in input order.
struct Income
{
    QList<Decimal> monthly;
    Decimal revenue;
    Decimal vat;
};

Income incomeOf(const QList<const Doc *> &inPeriod, const PeriodMonths &p, bool withVat,
                const QHash<QString, qint64> &signs, bool patur, bool sample)
{
    // For a patur business the VAT choice is ignored, and its income is what receipts brought in.
    // Sample data goes by signs even then, with subtotals.
    const bool vatFlag = withVat && !patur;
    const bool bySigns = sample || !patur;
    QStringList keys;
    for (const YearMonth &m : p.months)
        keys.append(monthKey(m));
    Income in;
    in.monthly = QList<Decimal>(keys.size(), Decimal());
    Signs signOf(signs);
    for (const Doc *d : inPeriod) {
        const qint64 sign = signOf.of(*d);
        // The month keys are all of one length: a document falls in one month at most.
        for (qsizetype k = 0; k < keys.size(); ++k) {
            if (startsWith(d->issueDate, keys[k])) {
                in.monthly[k] += bySigns ? signedBase(*d, sign, vatFlag) : receivedIncome(*d);
                break;
            }
        }
        // VAT follows the sign and the reports flag whichever way the income above was counted.
        if (sign != 0 && countsAsIncome(*d) && d->inReports)
            in.vat += d->vatTotal * shekelRate(*d) * Decimal(sign);
    }
    in.revenue = sum(in.monthly);
    return in;
}

// The expense figures of the period: all three, or none.
std::optional<HomeExpenses> expensesOf(const std::optional<QList<Expense>> &expenses, const PeriodMonths &p,
                                       bool withVat, const LocalDate &now, bool patur, bool sample)
{
    if (!expenses || expenses->isEmpty() || sample)
        return std::nullopt;
    // The last twelve months, whatever the period. With a one-month period and the only expense
    // two months ago, the figures are still given, as zeros; they are absent only when the whole
    // year is empty.
    QStringList recentKeys;
    for (qint64 k = 11; k >= 0; --k)
        recentKeys.append(monthKey(monthsBack(now, k)));
    const bool recent = std::any_of(expenses->begin(), expenses->end(),
                                    [&](const Expense &e) { return recentKeys.contains(e.date.left(7)); });
    if (!recent)
        return std::nullopt;
    HomeExpenses x;
    for (const YearMonth &m : p.months) {
        const QString key = monthKey(m);
        Decimal total;
        for (const Expense &e : *expenses) {
            // With VAT, or for a patur business, the full total is the cost; otherwise the net is.
            if (e.date >= p.start && e.date.left(7) <= p.currentKey && e.date.startsWith(key))
                total += withVat || patur ? e.total : e.net;
        }
        x.monthly.append(total);
    }
    const QString startMonth = p.start.left(7);
    for (const Expense &e : *expenses) {
        const QString &month = e.rare().reportMonth;
        // Claimed VAT goes by the month it is reported in, and by the expense's own month when
        // none is set. An expense dated 2024-02-28 and reported in 2024-03 counts here for a
        // period of March alone, but not in that period's monthly totals.
        const QString reported = isBlank(month) ? e.date.left(7) : month;
        if (reported >= startMonth && reported <= p.currentKey && e.inReports)
            x.claimed += e.vatClaimed;
    }
    x.total = sum(x.monthly);
    return x;
}

// The documents from the period's first day on, in the list's order; one without an issue date is
// left out. The result points into the list given.
QList<const Doc *> inPeriodOf(const QList<Doc> &docs, const PeriodMonths &p)
{
    QList<const Doc *> in;
    for (const Doc &d : docs) {
        if (d.issueDate && *d.issueDate >= p.start)
            in.append(&d);
    }
    return in;
}

// The day an open document's age counts from: its due date, else its issue date.
std::optional<qint64> ageDayOf(const Doc &d)
{
    // A due date that cannot be parsed falls back to the issue date just as a missing one does.
    std::optional<LocalDate> date = parseIso(d.dueDate);
    if (!date)
        date = parseIso(d.issueDate);
    if (!date)
        return std::nullopt;
    return date->toEpochDay();
}

// The ageing bucket of an open document whose age counts from `day`, on `now`.
qsizetype ageOf(const std::optional<qint64> &day, const LocalDate &now)
{
    // Without any usable date a document counts as not yet due.
    if (!day)
        return 0;
    const qint64 days = now.toEpochDay() - *day;
    // Day 30 still falls in bucket 1, day 31 in bucket 2, day 60 in bucket 2 and day 61 in bucket
    // 3.
    return days <= 0 ? 0 : days <= 30 ? 1 : days <= 60 ? 2 : 3;
}

qsizetype ageOf(const Doc &d, const LocalDate &now)
{
    return ageOf(ageDayOf(d), now);
}

QList<std::pair<QString, Decimal>> noAgeing()
{
    // The order is the contract with ageOf(), which returns an index into this list.
    return {
        {QStringLiteral("שוטף"), Decimal(0)},
        {QStringLiteral("1–30 ימים"), Decimal(0)},
        {QStringLiteral("31–60 ימים"), Decimal(0)},
        {QStringLiteral("60+ ימים"), Decimal(0)},
    };
}

} // namespace

HomeFigures HomeFigures::of(const QList<Doc> &docs, const std::optional<QList<Expense>> &expenses, qint64 period,
                            bool withVat, const QHash<QString, qint64> &signs, const LocalDate &now, bool patur,
                            bool sample)
{
    HomeFigures f;
    const PeriodMonths p = periodMonths(period, now);
    f.months = p.months;
    const QList<const Doc *> inPeriod = inPeriodOf(docs, p);
    // Copied, as the pointers are good only as long as the caller's list, while the figures
    // outlive this call.
    for (const Doc *d : inPeriod)
        f.inPeriod.append(*d);
    Income in = incomeOf(inPeriod, p, withVat, signs, patur, sample);
    f.monthly = std::move(in.monthly);
    f.revenue = in.revenue;
    f.vat = in.vat;

    OpenCharges open = openCharges(docs);
    f.open = std::move(open.docs);
    f.openSum = open.sum;

    // When there are no expense figures, the three fields keep their initial values together.
    if (std::optional<HomeExpenses> x = expensesOf(expenses, p, withVat, now, patur, sample)) {
        f.expTotal = x->total;
        f.expMonthly = std::move(x->monthly);
        f.vatClaimed = x->claimed;
    }
    return f;
}

HomeOpenDocs HomeOpenDocs::of(const QList<Doc> &docs, qsizetype dueRows)
{
    // The open documents as openCharges counts them; their due order is wanted
    // only for its first rows.
    HomeOpenDocs o;
    struct Due
    {
        // Points at the date inside the document, so no text is copied for the ordering.
        const std::optional<QString> *key;
        const Doc *doc;
    };
    QList<Due> due;
    for (const Doc &d : docs) {
        // An absent amount marks a document that is not open; it enters neither the sum nor the
        // rows.
        const std::optional<Decimal> left = openShekels(d);
        if (!left)
            continue;
        o.sum += *left;
        // The day is stored rather than the bucket, so the ageing can be worked out for another
        // day without reading the documents again.
        o.each.append(Open{*left, ageDayOf(d)});
        due.append(Due{d.dueDate ? &d.dueDate : &d.issueDate, &d});
    }
    // dueOrder's order: keyless first, then by key; ties by position (the
    // documents' addresses follow their order in the list).
    const auto before = [](const Due &a, const Due &b) {
        if (a.key->has_value() != b.key->has_value())
            return !a.key->has_value();
        if (a.key->has_value() && **a.key != **b.key)
            return **a.key < **b.key;
        return a.doc < b.doc;
    };
    // Keeps the sort within the list: a negative count gives no rows, and 5 rows of 3 open
    // documents give 3.
    const qsizetype rows = std::clamp<qsizetype>(dueRows, 0, due.size());
    std::partial_sort(due.begin(), due.begin() + rows, due.end(), before);
    for (qsizetype i = 0; i < rows; ++i)
        o.due.append(*due[i].doc);
    return o;
}

HomeBoard HomeBoard::of(const QList<Doc> &docs, qint64 period, bool withVat, const QHash<QString, qint64> &signs,
                        const LocalDate &now, bool patur, bool sample, qsizetype dueRows, bool sharesWithVat,
                        bool sharesReceived)
{
    return of(docs, period, withVat, signs, now, patur, sample, HomeOpenDocs::of(docs, dueRows), sharesWithVat,
              sharesReceived);
}

// Takes the open documents as given and does not check them: they must come from the same list as
// docs, or the open sum and the income would describe different lists.
HomeBoard HomeBoard::of(const QList<Doc> &docs, qint64 period, bool withVat, const QHash<QString, qint64> &signs,
                        const LocalDate &now, bool patur, bool sample, const HomeOpenDocs &open, bool sharesWithVat,
                        bool sharesReceived)
{
    HomeBoard b;
    const PeriodMonths p = periodMonths(period, now);
    b.months = p.months;
    const QList<const Doc *> inPeriod = inPeriodOf(docs, p);
    Income in = incomeOf(inPeriod, p, withVat, signs, patur, sample);
    b.monthly = std::move(in.monthly);
    b.revenue = in.revenue;
    b.vat = in.vat;

    // Each open document aged on `now`, in the list's order.
    b.openCount = open.each.size();
    b.openSum = open.sum;
    b.ageing = noAgeing();
    // The buckets add up to the open sum, as each open document falls in exactly one.
    for (const HomeOpenDocs::Open &o : open.each)
        b.ageing[ageOf(o.day, now)].second += o.left;
    b.due = open.due;

    b.shares = HomeShares::of(inPeriod, signs, sharesWithVat, sharesReceived);
    return b;
}

std::optional<HomeExpenses> HomeExpenses::of(const std::optional<QList<Expense>> &expenses, qint64 period,
                                             bool withVat, const LocalDate &now, bool patur, bool sample)
{
    return expensesOf(expenses, periodMonths(period, now), withVat, now, patur, sample);
}

HomeBoardFor HomeBoardFor::of(const QList<Doc> &docs, qint64 period, bool withVat, const QHash<QString, qint64> &signs,
                              const LocalDate &today, bool patur, bool sample)
{
    return of(docs, period, withVat, signs, today, patur, sample, nullptr);
}

HomeBoardFor HomeBoardFor::of(const QList<Doc> &docs, qint64 period, bool withVat, const QHash<QString, qint64> &signs,
                              const LocalDate &today, bool patur, bool sample, const HomeBoardFor *kept)
{
    // QList copies on write, so two lists that share storage and have one size hold the same
    // documents, and the kept index fits without comparing them. An equal list built separately
    // takes the full computation below.
    if (kept && kept->docs.isSharedWith(docs) && kept->docs.size() == docs.size())
        return of(docs, period, withVat, signs, today, patur, sample,
                  HomeDocsIndex{kept->newest, kept->clientDocs, kept->open});
    HomeBoardFor f{docs, period, withVat, signs, today, patur, sample, HomeBoard(), {}, {}, {}};
    // The figures, the documents card's order and the clients' documents read
    // the list apart: in a pool job that may spread its work, side by side.
    const int parts = Spread::parts(3, 1);
    Spread::run(parts, [&](int part) {
        // Deals the three pieces out by stride: with 2 parts, part 0 takes pieces 0 and 2 and part
        // 1 takes piece 1; with 1 part it takes all three in turn. Each piece writes fields of its
        // own, so no lock is needed.
        for (int piece = part; piece < 3; piece += parts) {
            if (piece == 0) {
                // Must precede the board in the same piece, because the board reads it.
                f.open = HomeOpenDocs::of(docs, DUE_ROWS);
                f.board = HomeBoard::of(docs, period, withVat, signs, today, patur, sample, f.open,
                                        withVat && !patur, patur);
            } else if (piece == 1) {
                f.newest = HomeRules::newestFirst(docs);
            } else {
                f.clientDocs = HomeClientDocs::of(docs);
            }
        }
    });
    return f;
}

// Only the board is computed here; the index is copied in as it is. It must have been built from
// these same documents.
HomeBoardFor HomeBoardFor::of(const QList<Doc> &docs, qint64 period, bool withVat, const QHash<QString, qint64> &signs,
                              const LocalDate &today, bool patur, bool sample, const HomeDocsIndex &index)
{
    // Filled by position, so the values must follow the order in which the members are declared.
    return HomeBoardFor{docs,
                        period,
                        withVat,
                        signs,
                        today,
                        patur,
                        sample,
                        HomeBoard::of(docs, period, withVat, signs, today, patur, sample, index.open,
                                      withVat && !patur, patur),
                        index.newest,
                        index.clientDocs,
                        index.open};
}

HomeDocsIndex HomeDocsIndex::of(const QList<Doc> &docs)
{
    HomeDocsIndex x;
    // Three passes that read the list apart: side by side where the job may spread.
    const int parts = Spread::parts(3, 1);
    Spread::run(parts, [&](int part) {
        for (int piece = part; piece < 3; piece += parts) {
            // Uses the same number of due rows as HomeBoardFor::of, so a board built from this
            // index shows the same rows as one built directly.
            if (piece == 0)
                x.open = HomeOpenDocs::of(docs, HomeBoardFor::DUE_ROWS);
            else if (piece == 1)
                x.newest = HomeRules::newestFirst(docs);
            else
                x.clientDocs = HomeClientDocs::of(docs);
        }
    });
    return x;
}

bool HomeBoardFor::serves(const QList<Doc> &list, qint64 months, bool vat, const QHash<QString, qint64> &signMap,
                          const LocalDate &day, bool exempt, bool example) const
{
    // Tells whether this result can be shown for the given inputs without computing again. The
    // documents are compared by shared storage, which is quick however long the list is, and the
    // signs by content. A false answer for an equal but separate list costs only a new
    // computation.
    return docs.isSharedWith(list) && docs.size() == list.size() && period == months && withVat == vat
           && signs == signMap && today == day && patur == exempt && sample == example;
}

QList<Doc> HomeFigures::openByDue() const
{
    // Sorted on each call; the stored list keeps its own order.
    return dueOrder(open);
}

QString homeExpensesFrom(const LocalDate &today)
{
    // Moves to the first of the month before going back: 2024-03-15 gives 2023-04-01. These are
    // the same twelve months expensesOf checks for recent expenses, so the two spans must change
    // together.
    return LocalDate(today.year(), today.monthValue(), 1).plusMonths(-11).toString();
}

QString homeExpensesFrom()
{
    return homeExpensesFrom(israelToday());
}

QList<std::pair<QString, Decimal>> homeAgeing(const QList<Doc> &docs, const LocalDate &now)
{
    QList<std::pair<QString, Decimal>> buckets = noAgeing();
    // Each document given is added without a check that it is open; the caller's list decides
    // that.
    for (const Doc &d : docs)
        buckets[ageOf(d, now)].second += openAmountOf(d) * shekelRate(d);
    return buckets;
}

size_t qHash(const HomeShare &s, size_t seed) noexcept
{
    // The presence of the id is hashed on its own, so an absent id and an empty one feed different
    // input.
    return qHashMulti(seed, s.id.has_value(), s.id.value_or(QString()), s.name, s.value);
}

namespace {

// A main client as its documents name it (id and name), read from the first
// document that does.
struct ShareKey
{
    // Not owned: the document must outlive the hash that holds this key.
    const Doc *doc;
    friend bool operator==(const ShareKey &a, const ShareKey &b)
    {
        // Both id and name count, so one id under two names makes two clients.
        return a.doc->clientId == b.doc->clientId && a.doc->clientName == b.doc->clientName;
    }
};

size_t qHash(const ShareKey &k, size_t seed = 0) noexcept
{
    // Reads the same two fields as the comparison above; equal keys must hash equally, or a client
    // would be split into several groups.
    return qHashMulti(seed, k.doc->clientId.has_value(), k.doc->clientId ? *k.doc->clientId : QString(),
                      k.doc->clientName);
}

} // namespace

HomeShares HomeShares::of(const QList<Doc> &docs, const QHash<QString, qint64> &signs, bool withVat, bool received)
{
    QList<const Doc *> all;
    all.reserve(docs.size());
    for (const Doc &d : docs)
        all.append(&d);
    return of(all, signs, withVat, received);
}

HomeShares HomeShares::of(const QList<const Doc *> &docs, const QHash<QString, qint64> &signs, bool withVat,
                          bool received)
{
    // Each client's income, the clients in the order they first appear; a
    // client is told by its id and name, read where the first document holds
    // them (nothing copied per document).
    struct Group
    {
        const Doc *first;
        Decimal value;
    };
    // Holds positions in groups rather than pointers, since the vector moves its elements as it
    // grows.
    QHash<ShareKey, qsizetype> at;
    at.reserve(docs.size());
    std::vector<Group> groups;
    Signs signOf(signs);
    for (const Doc *d : docs) {
        auto it = at.find(ShareKey{d});
        if (it == at.end()) {
            it = at.insert(ShareKey{d}, qsizetype(groups.size()));
            groups.push_back(Group{d, Decimal()});
        }
        // The sign is looked up only when income goes by signs; received income does not need it.
        groups[size_t(*it)].value += received ? receivedIncome(*d) : signedBase(*d, signOf.of(*d), withVat);
    }
    // The clients with income, largest first, ties in their order: only the
    // first rows are ranked; the rest are summed.
    constexpr qsizetype ROWS = 6;
    std::vector<qsizetype> kept;
    HomeShares s;
    for (qsizetype i = 0; i < qsizetype(groups.size()); ++i) {
        // A client whose credits reach or exceed the charges is left out of both rows and total.
        // Clients with 500, -200 and 0 give one row and a total of 500, not 300.
        if (groups[size_t(i)].value > Decimal(0)) {
            kept.push_back(i);
            s.total += groups[size_t(i)].value;
        }
    }
    const qsizetype shown = std::min<qsizetype>(ROWS, qsizetype(kept.size()));
    std::partial_sort(kept.begin(), kept.begin() + shown, kept.end(), [&groups](qsizetype a, qsizetype b) {
        const Decimal &va = groups[size_t(a)].value;
        const Decimal &vb = groups[size_t(b)].value;
        if (va != vb)
            return va > vb;
        // The position breaks ties, as a partial sort does not keep the order of equal elements.
        return a < b;
    });
    const auto rowOf = [&groups](qsizetype i) {
        const Group &g = groups[size_t(i)];
        return HomeShare{g.first->clientId, g.first->clientName, g.value};
    };
    s.isEmpty = kept.empty();
    // Relies on the sort above having put the largest first. It is above zero in either case, so a
    // row's value can be divided by it.
    s.max = kept.empty() ? Decimal(1) : groups[size_t(kept.front())].value;
    for (qsizetype k = 0; k < shown; ++k)
        s.rows.append(rowOf(kept[size_t(k)]));
    // With 8 clients, the first 6 get rows of their own and a seventh row without an id holds the
    // sum of the other 2. The rows thus still add up to the total, though this last one may exceed
    // the maximum.
    if (qsizetype(kept.size()) > ROWS) {
        Decimal rest;
        for (size_t k = size_t(ROWS); k < kept.size(); ++k)
            rest += groups[size_t(kept[k])].value;
        s.rows.append(HomeShare{std::nullopt,
                                QStringLiteral("שאר הלקוחות (") + QString::number(qsizetype(kept.size()) - ROWS) + u')',
                                rest});
    }
    return s;
}
