#include "Core/data/ClientFrequency.h"

#include "Core/LocalDate.h"
#include "Core/Text.h"
#include "Core/data/ClientSearch.h"
#include "Core/data/ClientsAt.h"
#include "Core/data/DateTexts.h"
#include "Core/data/records/ImportTexts.h"

#include <QDateTime>
#include <QHash>
#include <QTimeZone>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace {

bool archived(const Client &c)
{
    return c.status == QLatin1String("archived");
}

// Shortest text that reads back to the same double; a whole number keeps ".0".
QString scoreText(double score)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, score);
    QString text = QString::fromLatin1(buf, res.ptr - buf);
    if (std::isfinite(score) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QLatin1String(".0");
    return text;
}

std::optional<double> readDouble(QStringView field)
{
    QByteArray bytes = field.toLatin1();
    if (field.isEmpty() || bytes.size() != field.size())
        return std::nullopt;
    const char *begin = bytes.constData();
    const char *end = begin + bytes.size();
    if (*begin == '+' && end - begin > 1 && begin[1] != '-' && begin[1] != '+')
        ++begin; // a leading plus reads like none
    double value = 0;
    const auto res = std::from_chars(begin, end, value, std::chars_format::general);
    if (res.ec != std::errc() || res.ptr != end)
        return std::nullopt;
    return value;
}

} // namespace

double freqWeight(const FreqEntry &entry, qint64 now)
{
    const __int128 diff = __int128(now) - __int128(entry.at);
    return entry.score * std::exp2(-double(diff) / double(FREQ_HALF_LIFE_MS));
}

QList<std::pair<QString, FreqEntry>> byScore(const FreqMap &freq, qint64 now)
{
    QList<std::pair<QString, FreqEntry>> pairs;
    for (auto it = freq.cbegin(); it != freq.cend(); ++it)
        pairs.append({it.key(), it.value()});
    QHash<QString, double> weight;
    for (const auto &p : pairs)
        weight.insert(p.first, freqWeight(p.second, now));
    std::sort(pairs.begin(), pairs.end(), [&](const auto &a, const auto &b) {
        const double wa = weight.value(a.first), wb = weight.value(b.first);
        if (wa != wb)
            return wa > wb;
        return a.first < b.first;
    });
    return pairs;
}

FreqMap bumpFreq(const FreqMap &freq, const QString &id, qint64 now)
{
    FreqMap map = freq;
    const auto it = map.constFind(id);
    const double score = it == map.cend() ? 1.0 : 1.0 + freqWeight(*it, now);
    map.insert(id, FreqEntry{score, now});
    if (map.size() <= FREQ_MAX_ENTRIES)
        return map;
    FreqMap kept;
    const auto ordered = byScore(map, now);
    for (qsizetype i = 0; i < FREQ_MAX_ENTRIES; ++i)
        kept.insert(ordered[i].first, ordered[i].second);
    return kept;
}

QString encodeFreq(const FreqMap &freq)
{
    QStringList items;
    for (auto it = freq.cbegin(); it != freq.cend(); ++it)
        items.append(it.key() + QLatin1Char(':') + scoreText(it->score) + QLatin1Char(':')
                     + QString::number(it->at));
    return items.join(QLatin1Char(';'));
}

FreqMap decodeFreq(QStringView text)
{
    FreqMap map;
    if (text.isEmpty())
        return map;
    for (QStringView piece : text.split(QLatin1Char(';'))) {
        const auto fields = piece.split(QLatin1Char(':'));
        if (fields.size() != 3 || isBlank(fields[0]))
            continue;
        const auto score = readDouble(fields[1]);
        const auto at = toIntOrNull(fields[2]);
        if (!score || !at)
            continue;
        map.insert(fields[0].toString(), FreqEntry{*score, *at});
    }
    return map;
}

LatestDocs::LatestDocs(const QList<Doc> &docs) : list(docs)
{
    static const QString none;
    const auto date = [&](qsizetype i) -> const QString & { return list.at(i).issueDate ? *list.at(i).issueDate : none; };
    for (qsizetype i = 0; i < list.size(); ++i) {
        const Doc &d = list.at(i);
        if (!d.clientId || d.status == u"draft")
            continue;
        const auto found = at.find(*d.clientId);
        if (found == at.end())
            at.insert(*d.clientId, i);
        else if (date(i) > date(*found))
            *found = i;
    }
    byDate.reserve(at.size());
    for (const qsizetype i : std::as_const(at))
        if (!date(i).isEmpty())
            byDate.append(i);
    std::sort(byDate.begin(), byDate.end(), [&](qsizetype a, qsizetype b) { return date(a) > date(b); });
}

const Doc *LatestDocs::of(const QString &clientId) const
{
    const auto found = at.constFind(clientId);
    return found == at.cend() ? nullptr : &list.at(*found);
}

ClientPlaces::ClientPlaces(const QList<Client> &clients, bool (*keep)(const Client &)) : after(clients.size(), -1)
{
    // From the end: what an id holds when its position is met is the next one.
    firstAt.reserve(clients.size());
    for (qsizetype i = clients.size() - 1; i >= 0; --i) {
        const Client &c = clients.at(i);
        if (keep && !keep(c))
            continue;
        const auto found = firstAt.find(c.id);
        if (found == firstAt.end()) {
            firstAt.insert(c.id, i);
        } else {
            after[i] = *found;
            *found = i;
        }
    }
}

QList<qsizetype> frequentAt(const ClientPlaces &places, const FreqMap &freq, const QList<Doc> &docs,
                            const QList<qsizetype> &newest, qint64 now, qsizetype limit)
{
    QList<qsizetype> shown;
    if (limit <= 0)
        return shown;
    for (const auto &[id, entry] : byScore(freq, now)) {
        if (shown.size() == limit)
            return shown;
        qsizetype at = places.first(id);
        if (at < 0)
            continue;
        for (qsizetype next = places.next(at); next >= 0; next = places.next(at))
            at = next;
        shown.append(at);
    }
    // A client of the map is never among the others: it led above, or the list
    // has no place for it.
    QList<qsizetype> tied;
    for (qsizetype g = 0; g < newest.size() && shown.size() < limit;) {
        const QString &date = *docs.at(newest[g]).issueDate;
        tied.clear();
        for (; g < newest.size() && *docs.at(newest[g]).issueDate == date; ++g) {
            const QString &id = *docs.at(newest[g]).clientId;
            if (freq.contains(id))
                continue;
            for (qsizetype at = places.first(id); at >= 0; at = places.next(at))
                tied.append(at);
        }
        std::sort(tied.begin(), tied.end());
        for (qsizetype k = 0; k < tied.size() && shown.size() < limit; ++k)
            shown.append(tied[k]);
    }
    return shown;
}

QList<Client> frequentClients(const QList<Client> &clients, const FreqMap &freq,
                              const QList<Doc> &docs, qint64 now)
{
    return frequentClients(clients, freq, docs, now, clients.size(), nullptr);
}

QList<Client> frequentClients(const QList<Client> &clients, const FreqMap &freq, const QList<Doc> &docs, qint64 now,
                              qsizetype limit, bool (*keep)(const Client &))
{
    // Positions, not copies: only the rows wanted are copied. With no client (a
    // list still to come) or no row wanted, the documents are not gone over.
    if (clients.isEmpty() || limit <= 0)
        return {};
    const LatestDocs latest(docs);
    QList<Client> top;
    for (const qsizetype i : frequentAt(ClientPlaces(clients, keep), freq, latest.docs(), latest.newest(), now, limit))
        top.append(clients.at(i));
    return top;
}

QList<Client> matchClients(const QList<Client> &clients, const QString &q, const FreqMap &freq,
                           qint64 now)
{
    if (isBlank(searchBare(q)))
        return {};
    const auto score = [&](const Client &c) {
        const auto it = freq.constFind(c.id);
        return it == freq.cend() ? 0.0 : freqWeight(*it, now);
    };
    return freqStableSorted(visibleClients(clients, q, std::nullopt), [&](const Client &a, const Client &b) {
        if (archived(a) != archived(b))
            return !archived(a);
        const double sa = score(a), sb = score(b);
        if (sa != sb)
            return sa > sb;
        return a.name < b.name;
    });
}

qint64 issuedKey(const Doc &doc)
{
    if (const auto instant = importInstant(doc.issuedAt))
        return instant->toMSecsSinceEpoch();
    const auto date = parseIso(doc.issueDate);
    if (!date)
        return 0;
    const qint64 day = date->toEpochDay();
    const qint64 s = day * 86400;
    // The zone's offset is asked once per day: a list of thousands of documents
    // falls on a few hundred days.
    thread_local QHash<qint64, qint64> offsets;
    auto it = offsets.constFind(day);
    if (it == offsets.cend()) {
        if (offsets.size() >= 4096)
            offsets.clear();
        it = offsets.insert(day, israelZone().offsetFromUtc(QDateTime::fromSecsSinceEpoch(s, QTimeZone::utc())));
    }
    return (s - *it) * 1000;
}

qint64 freqNow()
{
    return currentInstant().toMSecsSinceEpoch();
}
