#pragma once

#include "Core/data/ClientFrequency.h"
#include "Core/data/ClientSearch.h"
#include "Core/data/ClientsAt.h"
#include "Core/data/records/Catalog.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/Doc.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

// What the wizard's client and type steps work out on every draw: the clients
// listed, each client's latest document, the offered types and their tiles, and
// the geometry of the tile grid with its spread animation. Pure functions, but
// for the indexes the client step keeps of its lists.
namespace WizardSteps {

inline constexpr int FREQUENT_ROWS = 8;
inline constexpr int SEARCH_ROWS = 30;

// What the client step keeps of one clients list (in name order): where each
// client not archived lies by its id, and the texts a search compares, folded
// once, as far as the searches have gone. Made again when asked about another
// list than the one kept.
class ClientsIndex
{
public:
    // The positions in `clients` of the clients the step lists: nothing before the
    // list is loaded; while the trimmed query is not empty, the first 30 visible
    // matches (not archived first); otherwise the first 8 clients that are not
    // archived, ranked by use and by their latest issued document.
    QList<qsizetype> shownAt(const std::optional<QList<Client>> &clients, const QString &query, const FreqMap &freq,
                             const LatestDocs &latest, qint64 now);

private:
    void keep(const QList<Client> &clients);

    QList<Client> kept; // shares the indexed list's data (read through at(), never detached)
    ClientPlaces open;  // the clients not archived
    QList<ClientTexts> texts; // of the first clients, as far as a search has read
};

// "<type> <number> • DD/MM/YYYY"; the number falls back to "טיוטה", the date to "—".
QString lastDocText(const Doc &doc);

// "<label> <taxId>", or empty without a tax number.
QString taxIdText(const Client &client);

// The types this business may start here, in catalog order: never a credit
// invoice, and none of the exempt dealer's forbidden types for an exempt dealer.
QList<DocType> offeredTypes(const std::optional<Catalog> &catalog, const std::optional<QString> &entityType);

// The offered types split into the primary ones (in the entity's key order, the
// first offered type of each key) and the others (catalog order).
struct TypeSplit
{
    QList<DocType> primary;
    QList<DocType> other;
};
TypeSplit splitTypes(const QList<DocType> &offered, const std::optional<QString> &entityType);

// The key and subtitle of the tile that shows the other types.
inline constexpr const char *OTHER_KEY = "other";
QString otherSubtitle(int count);

// The grid: columns and tile width from the measured width (0 or less: four
// columns of no fixed width, tile width 0).
inline constexpr qreal TILE_GAP = 12;
inline constexpr qreal TILE_MIN_H = 72;
inline constexpr qreal ROW_PITCH = 84;
inline constexpr qreal TILE_STEP = 202;
struct Grid
{
    int columns = 4;
    qreal tileWidth = 0;
};
Grid gridFor(qreal width);

// The spread of the other types: active for 1.2 s after it was asked for.
inline constexpr qint64 SPREAD_MS = 1200;
struct TypeSpread
{
    qint64 at = 0; // milliseconds of the monotonic clock
    int from = 0;
    int count = 0;
    bool reduce = false;
    bool operator==(const TypeSpread &) const = default;
};
bool spreadActive(const std::optional<TypeSpread> &spread, qint64 now);

// Where the new tile with list index k starts, relative to its own place: the
// cell the "other" tile stood on. Across runs from the leading edge.
QPointF spreadStart(int from, int k, int columns, qreal tileWidth);
// The delay before new tile i starts moving, in milliseconds (0 with reduced motion).
int spreadDelayMs(int i, bool reduce);

} // namespace WizardSteps
