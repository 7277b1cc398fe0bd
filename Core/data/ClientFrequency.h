#pragma once

#include "Core/data/records/Client.h"
#include "Core/data/records/Doc.h"

#include <QHashFunctions>
#include <QList>
#include <QMap>
#include <QString>

#include <algorithm>
#include <functional>
#include <numeric>
#include <utility>

// Which clients the user picks, and how recently, per business: the memory that
// puts the likely client first in the new-document wizard and on the home page.
// Times are milliseconds since 1970 (UTC); a use's weight halves every 30 days.

struct FreqEntry
{
    double score = 0; // as of `at`: 1 for a first use, +1 on the decayed score per use
    qint64 at = 0;    // last use
    bool operator==(const FreqEntry &) const = default;
};

inline size_t qHash(const FreqEntry &e, size_t seed = 0) noexcept
{
    return qHashMulti(seed, e.score, e.at);
}

// Client id to entry; a QMap, so iteration is in UTF-16 order of the ids.
using FreqMap = QMap<QString, FreqEntry>;

constexpr qint64 FREQ_HALF_LIFE_MS = 2592000000LL;
constexpr int FREQ_MAX_ENTRIES = 100;

double freqWeight(const FreqEntry &entry, qint64 now);
QList<std::pair<QString, FreqEntry>> byScore(const FreqMap &freq, qint64 now);
FreqMap bumpFreq(const FreqMap &freq, const QString &id, qint64 now);
QString encodeFreq(const FreqMap &freq);
FreqMap decodeFreq(QStringView text);
QList<Client> frequentClients(const QList<Client> &clients, const FreqMap &freq,
                              const QList<Doc> &docs, qint64 now);
// The first `limit` of frequentClients over the clients `keep` accepts (all when
// null), the others never copied.
QList<Client> frequentClients(const QList<Client> &clients, const FreqMap &freq, const QList<Doc> &docs, qint64 now,
                              qsizetype limit, bool (*keep)(const Client &));
QList<Client> matchClients(const QList<Client> &clients, const QString &q, const FreqMap &freq,
                           qint64 now);
qint64 issuedKey(const Doc &doc);

// The current time as the map counts it (seconds × 1000, rounded half away from zero).
qint64 freqNow();

// A stable sort by a "precedes" predicate: items neither of which precedes the
// other keep their input order.
template<class T, class By>
QList<T> freqStableSorted(const QList<T> &items, By by)
{
    QList<qsizetype> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return by(items[a], items[b]); });
    QList<T> out;
    out.reserve(items.size());
    for (qsizetype i : order)
        out.append(items[i]);
    return out;
}
