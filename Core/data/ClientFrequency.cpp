#include "Core/data/ClientFrequency.h"

#include "Core/LocalDate.h"
#include "Core/Text.h"
#include "Core/data/ClientSearch.h"
#include "Core/data/DateTexts.h"
#include "Core/data/records/ImportTexts.h"

#include <QDateTime>
#include <QHash>
#include <QTimeZone>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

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

QList<Client> frequentClients(const QList<Client> &clients, const FreqMap &freq,
                              const QList<Doc> &docs, qint64 now)
{
    return frequentClients(clients, freq, docs, now, clients.size(), nullptr);
}

QList<Client> frequentClients(const QList<Client> &clients, const FreqMap &freq, const QList<Doc> &docs, qint64 now,
                              qsizetype limit, bool (*keep)(const Client &))
{
    // Indices, not copies: the list is worked out again on every keystroke, and
    // only its first rows are wanted. Only the ids the map holds can lead; with
    // no client (a list still to come) or no row wanted, the documents are not gone over.
    if (clients.isEmpty() || limit <= 0)
        return {};
    QHash<QString, qsizetype> byId;
    for (qsizetype i = 0; i < clients.size(); ++i) {
        if ((!keep || keep(clients[i])) && freq.contains(clients[i].id))
            byId.insert(clients[i].id, i);
    }

    QList<Client> top;
    QSet<QString> topIds;
    for (const auto &[id, entry] : byScore(freq, now)) {
        const auto it = byId.constFind(id);
        if (it == byId.cend())
            continue;
        if (top.size() < limit)
            top.append(clients[*it]);
        topIds.insert(id);
    }

    QHash<QString, const QString *> latest;
    for (const Doc &d : docs) {
        if (!d.clientId || !d.issueDate || d.issueDate->isEmpty() || d.status == QLatin1String("draft"))
            continue;
        auto it = latest.find(*d.clientId);
        if (it == latest.end())
            latest.insert(*d.clientId, &*d.issueDate);
        else if (**it < *d.issueDate)
            *it = &*d.issueDate;
    }

    QList<std::pair<const QString *, qsizetype>> rest; // latest date, client index
    for (qsizetype i = 0; i < clients.size(); ++i) {
        const Client &c = clients[i];
        if ((keep && !keep(c)) || topIds.contains(c.id))
            continue;
        const auto it = latest.constFind(c.id);
        if (it != latest.cend())
            rest.append({*it, i});
    }
    // Latest first, ties in their order.
    const qsizetype wanted = std::clamp<qsizetype>(limit - top.size(), 0, rest.size());
    std::partial_sort(rest.begin(), rest.begin() + wanted, rest.end(), [](const auto &a, const auto &b) {
        if (*a.first != *b.first)
            return *a.first > *b.first;
        return a.second < b.second;
    });
    for (qsizetype k = 0; k < wanted; ++k)
        top.append(clients[rest[k].second]);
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
