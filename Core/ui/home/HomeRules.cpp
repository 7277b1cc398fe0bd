#include "Core/ui/home/HomeRules.h"

#include "Core/Text.h"
#include "Core/data/ClientSearch.h"
#include "Core/data/DateTexts.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/docs/DocsListLogic.h"

#include <algorithm>
#include <cmath>
#include <numeric>

bool MCardSearch::searching() const
{
    return open && !isBlank(searchBare(q));
}

CardKeyResult cardSearchKey(MCardSearch &s, CardKey key, qint64 found)
{
    switch (key) {
    case CardKey::down:
        if (found < 1)
            return {};
        s.at = std::min(found - 1, s.at.value_or(-1) + 1);
        return {true, std::nullopt};
    case CardKey::up:
        if (!s.at)
            return {};
        if (*s.at <= 0)
            s.at.reset();
        else
            s.at = *s.at - 1;
        return {true, std::nullopt};
    case CardKey::enter:
        if (found < 1)
            return {true, std::nullopt};
        return {true, std::min(found - 1, s.at.value_or(0))};
    case CardKey::escape:
        if (s.q.isEmpty())
            s = MCardSearch{};
        else
            cardSearchTyped(s, QString());
        return {true, std::nullopt};
    }
    return {};
}

void cardSearchTyped(MCardSearch &s, const QString &q)
{
    if (s.q == q)
        return;
    s.q = q;
    s.at.reset();
}

namespace HomeRules {

namespace {

constexpr qint64 SEARCH_CAP = 6;

bool archived(const Client &c)
{
    return c.status == u"archived";
}

} // namespace

qint64 fitRows(qreal h)
{
    if (!(h > 0))
        return 8;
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
        if (!signs.contains(t.key))
            signs.insert(t.key, t.sign);
    }
    return signs;
}

QList<Doc> docsCardRows(const QList<Doc> &source, const MCardSearch &s, qint64 rows)
{
    // Newest issued first (then the higher number), ties in input order; each
    // document's instant is worked out once, not at every comparison.
    QList<const Doc *> issued;
    QList<qint64> keys;
    for (const Doc &d : source) {
        if (d.status != u"draft") {
            issued.append(&d);
            keys.append(issuedKey(d));
        }
    }
    QList<qsizetype> order(issued.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        if (keys[a] != keys[b])
            return keys[a] > keys[b];
        return issued[a]->number.value_or(0) > issued[b]->number.value_or(0);
    });
    QList<Doc> out;
    if (s.searching()) {
        const DocSearch search(s.q);
        for (qsizetype i : order) {
            if (search.hits(*issued[i])) {
                out.append(*issued[i]);
                if (out.size() == SEARCH_CAP)
                    break;
            }
        }
        return out;
    }
    const qsizetype n = std::min<qsizetype>(order.size(), std::max<qint64>(rows, 0));
    out.reserve(n);
    for (qsizetype k = 0; k < n; ++k)
        out.append(*issued[order[k]]);
    return out;
}

QList<Client> clientsCardRows(const QList<Client> &clients, const FreqMap &freq, const QList<Doc> &docs,
                              const MCardSearch &s, qint64 rows, qint64 now)
{
    QList<Client> active;
    for (const Client &c : clients) {
        if (!archived(c))
            active.append(c);
    }
    if (s.searching())
        return matchClients(active, s.q, freq, now).mid(0, SEARCH_CAP);
    const qint64 n = std::max<qint64>(rows, 0);
    QList<Client> frequent = frequentClients(active, freq, docs, now);
    if (!frequent.isEmpty())
        return frequent.mid(0, n);
    return freqStableSorted(active, [](const Client &a, const Client &b) { return a.number > b.number; }).mid(0, n);
}

QHash<QString, Doc> lastDocs(const QList<Doc> &docs)
{
    QHash<QString, Doc> last;
    for (const Doc &d : docs) {
        if (d.status == u"draft" || !d.issueDate || !d.clientId)
            continue;
        const auto it = last.find(*d.clientId);
        if (it == last.end())
            last.insert(*d.clientId, d);
        else if (it->issueDate.value_or(QString()) < *d.issueDate)
            *it = d;
    }
    return last;
}

QHash<QString, Decimal> balances(const QList<Doc> &docs)
{
    QHash<QString, Decimal> out;
    for (const Doc &d : docs) {
        if (d.status != u"issued" || !PAYABLE_TYPES().contains(d.type) || !d.clientId)
            continue;
        Decimal open = d.openAmount ? *d.openAmount : d.total - d.paidTotal;
        if (open.isNegative() || open.isZero())
            continue;
        if (d.currency != u"ILS")
            open = open * d.currencyRate;
        out[*d.clientId] += open;
    }
    return out;
}

QString shortDate(const std::optional<QString> &iso)
{
    const auto date = parseIso(iso);
    if (!date)
        return QStringLiteral("—");
    return pad0(date->dayOfMonth(), 2) + u'/' + pad0(date->monthValue(), 2) + u'/' + pad0(date->year(), 4);
}

double niceTop(double x)
{
    const double p = std::pow(10.0, std::floor(std::log10(x)));
    for (const double f : {1.0, 2.0, 4.0, 5.0, 8.0, 10.0}) {
        if (f * p >= x)
            return f * p;
    }
    return 10 * p;
}

QString shortAmount(double x)
{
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
    return ok && std::isfinite(v) ? v : 0;
}

QString pct(const Decimal &part, const Decimal &total)
{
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
    return QString::asprintf("%.1f", x).replace(QStringLiteral(".0"), QString());
}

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
