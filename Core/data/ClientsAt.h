#pragma once

#include "Core/data/ClientFrequency.h"
#include "Core/data/ClientSearch.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/Doc.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The clients' ranking and matching over positions in a list, for screens that
// keep what they work out of their lists between draws: frequentClients and
// visibleClients are these, copied. The ranking is made in ClientFrequency.cpp,
// the matching in ClientSearch.cpp.

// Each client's latest document that is not a draft, worked out once per
// documents list and kept beside it: the greatest issue date (missing counts as
// empty text), on a tie the one met first.
class LatestDocs
{
public:
    LatestDocs() = default;
    explicit LatestDocs(const QList<Doc> &docs);
    // The list it was worked out from.
    const QList<Doc> &docs() const { return list; }
    // The client's latest document, or null.
    const Doc *of(const QString &clientId) const;
    // The positions in docs() of the latest documents with an issue date, newest
    // first (equal dates in no set order).
    const QList<qsizetype> &newest() const { return byDate; }

private:
    QList<Doc> list; // shares the given list's data (read through at(), never detached)
    QHash<QString, qsizetype> at;
    QList<qsizetype> byDate;
};

// Where the clients of one list that a ranking may show lie, by their ids: the
// clients `keep` accepts (all when null), an id that several share with each of
// their positions.
class ClientPlaces
{
public:
    ClientPlaces() = default;
    ClientPlaces(const QList<Client> &clients, bool (*keep)(const Client &));
    // The first position of the id, or -1; the next position of the same id after
    // one of them, or -1.
    qsizetype first(const QString &id) const { return firstAt.value(id, -1); }
    qsizetype next(qsizetype at) const { return after.at(at); }

private:
    QHash<QString, qsizetype> firstAt;
    QList<qsizetype> after;
};

// The positions of the clients the ranking shows, at most `limit`: the clients
// of the map by their weight (an id that several share by its last position),
// then the others with a dated latest document, newest first, equal dates in the
// list's order. `newest` holds the positions in `docs` of each client's latest
// document with an issue date, newest first (as LatestDocs::newest). Only the map
// and the latest documents up to the last row shown are gone over.
QList<qsizetype> frequentAt(const ClientPlaces &places, const FreqMap &freq, const QList<Doc> &docs,
                            const QList<qsizetype> &newest, qint64 now, qsizetype limit);

// The positions in `clients` of the first `limit` clients visibleClients shows:
// the list is read only until `limit` clients not archived are shown. `texts`,
// when given, holds the ClientTexts of the list's first clients and is grown as
// far as a search reads, for a list searched again on every keystroke.
QList<qsizetype> visibleClientsAt(const QList<Client> &clients, const QString &query,
                                  const std::optional<QString> &keep, qsizetype limit,
                                  QList<ClientTexts> *texts = nullptr);
