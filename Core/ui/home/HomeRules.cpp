/*
 * Works out what the home screen's cards show: which rows and in what order, how the card search
 * reacts to keys, and the short dates, amounts and percentages. Clients' last documents, balances
 * and card rows can be had two ways: by scanning the whole lists on each call, or from the indexes
 * built once by the two `of` functions at the end. Both ways share the same tests for a last
 * document and an open amount, so they follow one rule. Orders and indexes hold positions, not
 * copies, so they are meaningful only with the very list they were built from.
 */
#include "Core/ui/home/HomeRules.h"

#include "Core/Text.h"
#include "Core/data/ClientSearch.h"
#include "Core/data/DateTexts.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/docs/DocsListLogic.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

// A search shows at most this many hits, whatever number of rows the card has room for.
constexpr qint64 SEARCH_CAP = 6;

bool archived(const Client &c)
{
    return c.status == u"archived";
}

// The positions of `kept`'s clients put in the fallback order of the clients
// card, greatest number first, ties in order: the first `shown` of them.
void sortByNumber(const QList<Client> &clients, QList<qsizetype> &kept, qsizetype shown)
{
    // A partial sort is not stable, so the position is the last key. `shown` must not exceed the
    // size of `kept`; callers clamp it first. What lies past `shown` is left in no set order.
    std::partial_sort(kept.begin(), kept.begin() + shown, kept.end(), [&clients](qsizetype a, qsizetype b) {
        if (clients[a].number != clients[b].number)
            return clients[a].number > clients[b].number;
        return a < b;
    });
}

} // namespace

bool CardSearch::searching() const
{
    // An open search whose text is blank once bared does not count, so the card keeps its ordinary
    // rows.
    return open && !isBlank(searchBare(q));
}

// Moves the mark `s.at` through `found` hits, or reports in the second part of the result which
// row enter chose. The empty result is kept for keys with nothing to act on: down without hits, up
// without a mark.
CardKeyResult cardSearchKey(CardSearch &s, CardKey key, qint64 found)
{
    switch (key) {
    case CardKey::down:
        if (found < 1)
            return {};
        // No mark counts as -1, so the first down lands on row 0, and the last row holds: with 3
        // hits the mark goes 0, 1, 2, 2.
        s.at = std::min(found - 1, s.at.value_or(-1) + 1);
        return {true, std::nullopt};
    case CardKey::up:
        if (!s.at)
            return {};
        // Up from the first row takes the mark away instead of wrapping to the last.
        if (*s.at <= 0)
            s.at.reset();
        else
            s.at = *s.at - 1;
        return {true, std::nullopt};
    case CardKey::enter:
        if (found < 1)
            return {true, std::nullopt};
        // Without a mark, enter takes the first hit. The upper bound covers a mark beyond the
        // present hits: mark 4 with 2 hits gives row 1.
        return {true, std::min(found - 1, s.at.value_or(0))};
    case CardKey::escape:
        // Escape works in two steps: the first clears the text and leaves `open` as it was, the
        // next, with no text left, resets the whole search.
        if (s.q.isEmpty())
            s = CardSearch{};
        else
            cardSearchTyped(s, QString());
        return {true, std::nullopt};
    }
    return {};
}

void cardSearchTyped(CardSearch &s, const QString &q)
{
    if (s.q == q)
        return;
    s.q = q;
    // The mark is a position among the old text's hits and would point at an unrelated row among
    // the new ones. The same text again returns earlier and keeps it.
    s.at.reset();
}

namespace HomeRules {


qint64 fitRows(qreal h)
{
    // Written as a negation so that NaN also takes this way, along with zero and negative heights.
    if (!(h > 0))
        return 8;
    // The cast drops the fraction: a height of 700 gives 299 / 57.5 = 5.2, so 5 rows. The result
    // stays between 2 and 8.
    const auto n = qint64((h - 401) / 57.5);
    if (n > 7)
        return 8;
    if (n < 3)
        return 2;
    return n;
}

QHash<QString, qint64> signsOf(const std::optional<Catalog> &catalog)
{
    QHash<QString, qint64> signs;
    if (!catalog)
        return signs;
    for (const DocType &t : catalog->types) {
        // The first type with a key wins; a plain insert would let a later duplicate overwrite it.
        if (!signs.contains(t.key))
            signs.insert(t.key, t.sign);
    }
    return signs;
}

QList<qsizetype> newestFirst(const QList<Doc> &source)
{
    // Each document's instant and number are read once, beside its position, and
    // sorted in place: the position breaks ties, which is the stable order.
    struct Row
    {
        qint64 key;
        qint64 number;
        qsizetype at;
    };
    std::vector<Row> rows;
    rows.reserve(size_t(source.size()));
    for (qsizetype i = 0; i < source.size(); ++i) {
        const Doc &d = source[i];
        // Drafts get no place in the order at all. A missing number counts as 0.
        if (d.status != u"draft")
            rows.push_back(Row{issuedKey(d), d.number.value_or(0), i});
    }
    std::sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        if (a.key != b.key)
            return a.key > b.key;
        if (a.number != b.number)
            return a.number > b.number;
        return a.at < b.at;
    });
    QList<qsizetype> order;
    order.reserve(qsizetype(rows.size()));
    for (const Row &r : rows)
        order.append(r.at);
    return order;
}

QList<Doc> docsCardRows(const QList<Doc> &source, const CardSearch &s, qint64 rows)
{
    return docsCardRows(source, newestFirst(source), s, rows);
}

QList<Doc> docsCardRows(const QList<Doc> &source, const QList<qsizetype> &order, const CardSearch &s, qint64 rows)
{
    QList<Doc> out;
    if (!s.searching()) {
        // A negative `rows` becomes 0, and a short list gives what it has.
        const qsizetype n = std::min<qsizetype>(order.size(), std::max<qint64>(rows, 0));
        out.reserve(n);
        for (qsizetype k = 0; k < n; ++k)
            out.append(source[order[k]]);
        return out;
    }
    const DocSearch search(s.q);
    // Walking in `order` makes the hits come newest first, so stopping at the cap keeps the
    // newest. `rows` plays no part in a search.
    for (qsizetype i : order) {
        if (search.hits(source[i])) {
            out.append(source[i]);
            if (out.size() == SEARCH_CAP)
                break;
        }
    }
    return out;
}

QList<Client> clientsCardRows(const QList<Client> &clients, const FreqMap &freq, const QList<Doc> &docs,
                              const CardSearch &s, qint64 rows, qint64 now)
{
    if (s.searching()) {
        QList<Client> active;
        for (const Client &c : clients) {
            if (!archived(c))
                active.append(c);
        }
        // Archived clients are removed before matching, so they cannot use up places under the
        // cap.
        return matchClients(active, s.q, freq, now).mid(0, SEARCH_CAP);
    }
    const qsizetype n = std::max<qint64>(rows, 0);
    const auto kept = [](const Client &c) { return !archived(c); };
    QList<Client> frequent = frequentClients(clients, freq, docs, now, n, kept);
    // Even one frequent client is enough to skip the fallback; a short list is not topped up by
    // number.
    if (!frequent.isEmpty())
        return frequent;
    // The greatest numbers first, ties in their order; only the first rows are copied.
    QList<qsizetype> active;
    for (qsizetype i = 0; i < clients.size(); ++i) {
        if (kept(clients[i]))
            active.append(i);
    }
    const qsizetype shown = std::min(n, active.size());
    sortByNumber(clients, active, shown);
    QList<Client> out;
    out.reserve(shown);
    for (qsizetype k = 0; k < shown; ++k)
        out.append(clients[active[k]]);
    return out;
}

namespace {

// Whether a document's client is among `only` (any client when null).
bool among(const Doc &d, const QSet<QString> *only)
{
    return d.clientId && (!only || only->contains(*d.clientId));
}

QSet<QString> idsOf(const QList<Client> &clients)
{
    QSet<QString> ids;
    for (const Client &c : clients)
        ids.insert(c.id);
    return ids;
}

// Whether a document may be its client's last one, and whether it is later than
// the one held so far (the first of equal dates stays).
bool dated(const Doc &d)
{
    return d.status != u"draft" && d.issueDate;
}
// `d` must have passed dated(), since its date is read unchecked. Dates compare as text, and the
// strict comparison keeps the earlier entry on a tie.
bool laterThan(const Doc &held, const Doc &d)
{
    return held.issueDate.value_or(QString()) < *d.issueDate;
}

// What an issued payable document leaves open, in shekels; nothing when none.
std::optional<Decimal> openOf(const Doc &d)
{
    if (d.status != u"issued" || !PAYABLE_TYPES().contains(d.type))
        return std::nullopt;
    // A stated open amount wins over total less paid. Zero or less means nothing is owed, so an
    // overpaid document does not lower the client's balance.
    Decimal open = d.openAmount ? *d.openAmount : d.total - d.paidTotal;
    if (open.isNegative() || open.isZero())
        return std::nullopt;
    if (d.currency != u"ILS")
        open = open * d.rare().currencyRate;
    return open;
}

QHash<QString, Doc> lastDocsAmong(const QList<Doc> &docs, const QSet<QString> *only)
{
    // Pointers into `docs`, which stays unchanged during the call, so only each client's final
    // document is copied.
    QHash<QString, const Doc *> last;
    for (const Doc &d : docs) {
        if (!dated(d) || !among(d, only))
            continue;
        const auto it = last.find(*d.clientId);
        if (it == last.end())
            last.insert(*d.clientId, &d);
        else if (laterThan(**it, d))
            *it = &d;
    }
    QHash<QString, Doc> out;
    out.reserve(last.size());
    for (auto it = last.cbegin(); it != last.cend(); ++it)
        out.insert(it.key(), **it);
    return out;
}

QHash<QString, Decimal> balancesAmong(const QList<Doc> &docs, const QSet<QString> *only)
{
    QHash<QString, Decimal> out;
    for (const Doc &d : docs) {
        if (!among(d, only))
            continue;
        // The entry is made by the first open amount, so a client who owes nothing is absent
        // rather than present with zero.
        if (const std::optional<Decimal> open = openOf(d))
            out[*d.clientId] += *open;
    }
    return out;
}

} // namespace

QHash<QString, Doc> lastDocs(const QList<Doc> &docs)
{
    return lastDocsAmong(docs, nullptr);
}

QHash<QString, Doc> lastDocs(const QList<Doc> &docs, const QList<Client> &of)
{
    const QSet<QString> ids = idsOf(of);
    return lastDocsAmong(docs, &ids);
}

QHash<QString, Decimal> balances(const QList<Doc> &docs)
{
    return balancesAmong(docs, nullptr);
}

QHash<QString, Decimal> balances(const QList<Doc> &docs, const QList<Client> &of)
{
    const QSet<QString> ids = idsOf(of);
    return balancesAmong(docs, &ids);
}

QHash<QString, Doc> lastDocs(const QList<Doc> &docs, const HomeClientDocs &index, const QList<Client> &of)
{
    QHash<QString, Doc> out;
    for (const Client &c : of) {
        const auto it = index.byClient.constFind(c.id);
        // An entry may exist for its balance alone; its `last` is then negative and must not be
        // used as a position.
        if (it != index.byClient.cend() && it->last >= 0)
            out.insert(c.id, docs[it->last]);
    }
    return out;
}

QHash<QString, Decimal> balances(const HomeClientDocs &index, const QList<Client> &of)
{
    QHash<QString, Decimal> out;
    for (const Client &c : of) {
        const auto it = index.byClient.constFind(c.id);
        if (it != index.byClient.cend() && it->owed)
            out.insert(c.id, *it->owed);
    }
    return out;
}

std::optional<QList<Client>> clientsCardRows(const HomeClientsIndex &clients, const QList<Doc> &docs,
                                             const HomeClientDocs &of, const FreqMap &freq, qint64 rows, qint64 now)
{
    // An absent result means the index cannot answer, unlike an empty list, which is an answer.
    // `byNumber` keeps at most ROWS positions, so a longer card cannot be filled from it.
    if (!clients.unique || rows > HomeClientsIndex::ROWS)
        return std::nullopt;
    const qsizetype n = std::max<qint64>(rows, 0);
    QList<Client> out;
    for (const qsizetype i : frequentAt(clients.active, freq, docs, of.byLatest, now, n))
        out.append(clients.clients[i]);
    if (!out.isEmpty())
        return out;
    for (qsizetype k = 0; k < std::min(n, clients.byNumber.size()); ++k)
        out.append(clients.clients[clients.byNumber[k]]);
    return out;
}

QString shortDate(const std::optional<QString> &iso)
{
    // A missing or unreadable date gives a dash; 2024-03-05 gives 05/03/2024.
    const auto date = parseIso(iso);
    if (!date)
        return QStringLiteral("—");
    return pad0(date->dayOfMonth(), 2) + u'/' + pad0(date->monthValue(), 2) + u'/' + pad0(date->year(), 4);
}

double niceTop(double x)
{
    // `p` is the power of ten at or below x, which must be positive for the logarithm. For 230, p
    // is 100; 100 and 200 are too small, so the top is 400.
    const double p = std::pow(10.0, std::floor(std::log10(x)));
    for (const double f : {1.0, 2.0, 4.0, 5.0, 8.0, 10.0}) {
        if (f * p >= x)
            return f * p;
    }
    return 10 * p;
}

QString shortAmount(double x)
{
    // Amounts are cut, not rounded: 1,999 gives 1K and 1,999,999 gives 1M. Negative ones reach the
    // last line and are written in full.
    if (x >= 1'000'000)
        return QString::number(qint64(x / 1'000'000)) + u'M';
    if (x >= 1'000)
        return QString::number(qint64(x / 1'000)) + u'K';
    return QString::number(qint64(x));
}

double toDouble(const Decimal &d)
{
    bool ok = false;
    const double v = d.toString().toDouble(&ok);
    // Text that does not parse, or a value that is not finite, counts as 0, so callers can round
    // the result without a check.
    return ok && std::isfinite(v) ? v : 0;
}

QString pct(const Decimal &part, const Decimal &total)
{
    // Keeps the division below from a zero total, and gives 0 for a negative one.
    if (!(total.signum() > 0))
        return QStringLiteral("0");
    return QString::number(qint64(std::round(toDouble(part / total) * 100)));
}

QString pctText(const Decimal &part, const Decimal &total)
{
    if (!(total.signum() > 0))
        return QStringLiteral("0");
    const double x = toDouble(part / total) * 100;
    if (x >= 10)
        return QString::number(qint64(std::round(x)));
    // Below 10 one decimal is kept unless it is zero: 1 of 30 gives 3.3, 1 of 20 gives 5, and 9.96
    // rounds to 10.0 and shows as 10.
    return QString::asprintf("%.1f", x).replace(QStringLiteral(".0"), QString());
}

// Counts from the due date, or from the issue date when no due date can be read. Due on 1 March
// and seen on 4 March gives 3; the due day itself gives 0, and a date still ahead a negative
// number.
std::optional<qint64> daysLate(const Doc &doc, const LocalDate &today)
{
    auto date = parseIso(doc.dueDate);
    if (!date)
        date = parseIso(doc.issueDate);
    if (!date)
        return std::nullopt;
    return today.toEpochDay() - date->toEpochDay();
}

} // namespace HomeRules

HomeClientDocs HomeClientDocs::of(const QList<Doc> &docs)
{
    HomeClientDocs out;
    for (qsizetype i = 0; i < docs.size(); ++i) {
        const Doc &d = docs[i];
        if (!d.clientId)
            continue;
        const bool last = HomeRules::dated(d);
        const std::optional<Decimal> open = HomeRules::openOf(d);
        // Leaves before the entry is created, so a client with only drafts has none.
        if (!last && !open)
            continue;
        Of &entry = out.byClient[*d.clientId];
        // The same test as the scan in lastDocsAmong: on equal dates the first document stays.
        if (last && (entry.last < 0 || HomeRules::laterThan(docs[entry.last], d)))
            entry.last = i;
        if (open) {
            if (!entry.owed)
                entry.owed = Decimal();
            *entry.owed += *open;
        }
    }
    struct Latest
    {
        const QString *date;
        qsizetype at;
    };
    std::vector<Latest> latest;
    latest.reserve(size_t(out.byClient.size()));
    for (auto it = out.byClient.cbegin(); it != out.byClient.cend(); ++it) {
        // Entries held for a balance alone, or whose last date is empty, stay out of the
        // newest-first list, though lookups by client still find them.
        if (it->last >= 0 && !docs[it->last].issueDate->isEmpty())
            latest.push_back(Latest{&*docs[it->last].issueDate, it->last});
    }
    std::sort(latest.begin(), latest.end(), [](const Latest &a, const Latest &b) { return *a.date > *b.date; });
    out.byLatest.reserve(qsizetype(latest.size()));
    for (const Latest &l : latest)
        out.byLatest.append(l.at);
    return out;
}

HomeClientsIndex HomeClientsIndex::of(const QList<Client> &clients)
{
    HomeClientsIndex x;
    // Shares the list's storage rather than copying its elements; serves() relies on this to
    // recognise the list.
    x.clients = clients;
    x.active = ClientPlaces(clients, [](const Client &c) { return !archived(c); });
    QList<qsizetype> kept;
    kept.reserve(clients.size());
    for (qsizetype i = 0; i < clients.size(); ++i) {
        const Client &c = clients[i];
        if (archived(c))
            continue;
        kept.append(i);
        // Once one active client has a further place under `next`, `unique` stays false and
        // clientsCardRows declines to use the index.
        x.unique = x.unique && x.active.next(i) < 0;
    }
    // Counts all active clients, before the list is cut to ROWS.
    x.count = kept.size();
    const qsizetype shown = std::min(ROWS, kept.size());
    sortByNumber(clients, kept, shown);
    x.byNumber = kept.first(shown);
    return x;
}

bool HomeClientsIndex::serves(const QList<Client> &list) const
{
    // Tests for shared storage, not equal contents, so it costs the same for any length. An equal
    // list held in storage of its own is refused.
    return clients.isSharedWith(list) && clients.size() == list.size();
}
