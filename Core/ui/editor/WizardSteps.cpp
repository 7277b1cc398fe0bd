/*
 * Works out what the wizard's client and type steps show. For clients, the index either searches
 * the whole kept list or ranks the part that is not archived, and returns positions rather than
 * copies. For types, the catalog is filtered by entity, then split into primary and other tiles.
 * The grid's columns and tile width then feed the offsets from which the other tiles spread.
 */
#include "Core/ui/editor/WizardSteps.h"

#include "Core/Text.h"
#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/records/Business.h"
#include "Core/ui/docs/DocStatus.h"


#include <algorithm>
#include <cmath>
#include <utility>

namespace WizardSteps {

void ClientsIndex::keep(const QList<Client> &clients)
{
    // Comparing addresses is enough to spot the same list: `kept` shares the data, so its address
    // cannot be reused while it is held, and a caller that changes its list detaches to another
    // one.
    if (clients.constData() == kept.constData() && clients.size() == kept.size())
        return;
    kept = clients;
    open = ClientPlaces(kept, [](const Client &c) { return c.status != u"archived"; });
    texts.clear();
}

QList<qsizetype> ClientsIndex::shownAt(const std::optional<QList<Client>> &clients, const QString &query,
                                       const FreqMap &freq, const LatestDocs &latest, qint64 now)
{
    if (!clients)
        return {};
    keep(*clients);
    // The folded texts are passed along so that the next search over the same list can reuse them.
    if (!query.trimmed().isEmpty())
        return visibleClientsAt(kept, query, std::nullopt, SEARCH_ROWS, &texts);
    return frequentAt(open, freq, latest.docs(), latest.newest(), now, FREQUENT_ROWS);
}

QString lastDocText(const Doc &doc)
{
    QString number = QStringLiteral("טיוטה");
    if (doc.numberText)
        number = *doc.numberText;
    else if (doc.number)
        number = QString::number(*doc.number);
    QString date = QStringLiteral("—");
    if (const auto d = parseIso(doc.issueDate))
        date = pad0(d->dayOfMonth(), 2) + u'/' + pad0(d->monthValue(), 2) + u'/' + pad0(d->year(), 4);
    return I18n::t(doc.typeName) + u' ' + number + QStringLiteral(" • ") + date;
}

QString taxIdText(const Client &client)
{
    if (client.taxId.isEmpty())
        return {};
    return I18n::t(clientTaxIdLabel(client.kind, client.taxId)) + u' ' + client.taxId;
}

QList<DocType> offeredTypes(const std::optional<Catalog> &catalog, const std::optional<QString> &entityType)
{
    QList<DocType> out;
    if (!catalog)
        return out;
    // An unknown entity type compares unequal, so only the credit invoice is then left out.
    const bool patur = entityType == u"osek_patur";
    for (const DocType &t : catalog->types) {
        if (patur && PATUR_NO_TYPES().contains(t.key))
            continue;
        if (t.key == u"credit_invoice")
            continue;
        out.append(t);
    }
    return out;
}

TypeSplit splitTypes(const QList<DocType> &offered, const std::optional<QString> &entityType)
{
    TypeSplit split;
    const QStringList keys = primaryTypes(entityType);
    // The outer loop runs over the keys, which gives the primary tiles their order; a key that is
    // not offered is skipped.
    for (const QString &key : keys) {
        const auto found = std::find_if(offered.cbegin(), offered.cend(), [&](const DocType &t) { return t.key == key; });
        if (found != offered.cend())
            split.primary.append(*found);
    }
    for (const DocType &t : offered)
        if (!keys.contains(t.key))
            split.other.append(t);
    return split;
}

QString otherSubtitle(int count)
{
    return I18n::plural(count, QStringLiteral("סוג מסמך נוסף ›"), QStringLiteral("{0} סוגי מסמכים נוספים ›"));
}

Grid gridFor(qreal width)
{
    if (width <= 0)
        return {};
    Grid g;
    // The last column needs no gap after it, hence the added TILE_GAP. Width 600 gives floor(612 /
    // 202) = 3 columns of (600 - 24) / 3 = 192; width 100 gives 0, raised to 1.
    g.columns = std::max(1, int(std::floor((width + TILE_GAP) / TILE_STEP)));
    g.tileWidth = (width - TILE_GAP * (g.columns - 1)) / g.columns;
    return g;
}

bool spreadActive(const std::optional<TypeSpread> &spread, qint64 now)
{
    return spread && now - spread->at < SPREAD_MS;
}

QPointF spreadStart(int from, int k, int columns, qreal tileWidth)
{
    const int c = std::max(1, columns);
    // With 3 columns of 192, from 2 and k 4, the tile at column 1, row 1 starts at (204, -84),
    // over column 2, row 0.
    return {(tileWidth + TILE_GAP) * (from % c - k % c), ROW_PITCH * (from / c - k / c)};
}

int spreadDelayMs(int i, bool reduce)
{
    return reduce ? 0 : 60 + 40 * i;
}

} // namespace WizardSteps
