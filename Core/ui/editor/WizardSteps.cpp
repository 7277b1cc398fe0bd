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

void ClientsIndex::keep(const QList<Client> &clients)
{
    if (clients.constData() == kept.constData() && clients.size() == kept.size())
        return;
    kept = clients;
    at.clear();
    at.reserve(kept.size());
    for (qsizetype i = 0; i < kept.size(); ++i)
        at.insert(kept.at(i).id, i);
    texts.clear();
}

QList<qsizetype> ClientsIndex::shownAt(const std::optional<QList<Client>> &clients, const QString &query,
                                       const FreqMap &freq, const LatestDocs &latest, qint64 now)
{
    if (!clients)
        return {};
    keep(*clients);
    if (!query.trimmed().isEmpty())
        return matchedAt(query);
    return rankedAt(freq, latest, now);
}

QList<qsizetype> ClientsIndex::rankedAt(const FreqMap &freq, const LatestDocs &latest, qint64 now) const
{
    // The clients the map holds by their weight, then the others by the date of
    // their latest document, newest first, equal dates in the list's order.
    const auto open = [&](const QString &id) -> qsizetype {
        const auto found = at.constFind(id);
        return found == at.cend() || kept.at(*found).status == u"archived" ? -1 : *found;
    };
    QList<qsizetype> shown;
    for (const auto &[id, entry] : byScore(freq, now)) {
        if (shown.size() == FREQUENT_ROWS)
            return shown;
        if (const qsizetype i = open(id); i >= 0)
            shown.append(i);
    }
    const QList<Doc> &docs = latest.docs();
    const QList<qsizetype> &newest = latest.newest();
    QList<qsizetype> tied;
    for (qsizetype g = 0; g < newest.size() && shown.size() < FREQUENT_ROWS;) {
        const QString &date = *docs.at(newest[g]).issueDate;
        tied.clear();
        for (; g < newest.size() && *docs.at(newest[g]).issueDate == date; ++g) {
            const QString &id = *docs.at(newest[g]).clientId;
            if (const qsizetype i = open(id); i >= 0 && !freq.contains(id))
                tied.append(i);
        }
        std::sort(tied.begin(), tied.end());
        for (qsizetype k = 0; k < tied.size() && shown.size() < FREQUENT_ROWS; ++k)
            shown.append(tied[k]);
    }
    return shown;
}

QList<qsizetype> ClientsIndex::matchedAt(const QString &query)
{
    // The visible matches, not archived first: the list is gone over only until
    // enough of those are found, each client's texts folded the first time a
    // search reaches it.
    const bool blank = isBlank(searchBare(query));
    const ClientQuery search(blank ? QString() : query);
    QList<qsizetype> open, archived;
    for (qsizetype i = 0; i < kept.size() && open.size() < SEARCH_ROWS; ++i) {
        const bool isArchived = kept.at(i).status == u"archived";
        if (!blank && i == texts.size())
            texts.append(ClientTexts::of(kept.at(i)));
        if (blank ? isArchived : !search.matches(kept.at(i), texts.at(i)))
            continue;
        if (!isArchived)
            open.append(i);
        else if (archived.size() < SEARCH_ROWS)
            archived.append(i);
    }
    open.append(archived.mid(0, SEARCH_ROWS - open.size()));
    return open;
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
    return {(tileWidth + TILE_GAP) * (from % c - k % c), ROW_PITCH * (from / c - k / c)};
}

int spreadDelayMs(int i, bool reduce)
{
    return reduce ? 0 : 60 + 40 * i;
}

} // namespace WizardSteps
