// The business's catalogue: one list per business that the items list reads and
// every item write changes (the item sheet, names added in bulk, an expense's
// items, an import). Names are matched trimmed and regardless of case.

#include "tests/server/DemoHome.h"

#include "tests/server/DemoClock.h"
#include "tests/server/DemoDrafts.h"
#include "tests/server/DemoMoney.h"
#include "tests/server/DemoService.h"
#include "tests/server/RecordedRequest.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QUrl>

namespace {

ScriptedReply itemsOk(const QJsonObject &body)
{
    return ScriptedReply::json(200, body);
}

ScriptedReply itemsSignedOut()
{
    return ScriptedReply::error(401, QStringLiteral("unauthenticated"), QStringLiteral("יש להתחבר מחדש."));
}

ScriptedReply itemNotFound()
{
    return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("הפריט לא נמצא."));
}

// Built afresh on each call, so callers may change their copy. Businesses other than the first
// start with an empty catalogue.
QList<QJsonObject> seededItemsOf(const QString &business)
{
    QList<QJsonObject> list;
    if (business == QLatin1String(DemoService::FIRST_BUSINESS)) {
        // The two the editor's drafts use come first (DemoDrafts).
        list.append(QJsonObject{{"id", DemoDrafts::FIRST_ITEM}, {"name", "שעת עיצוב"}, {"sku", "D-1"}, {"unitPrice", "250"}});
        // The gross price is the net one with 18% added: 1500 and 270 make 1770. Both are written
        // out here, as the seed does not pass through setItemPrice().
        list.append(QJsonObject{{"id", "i-demo-2"}, {"name", "לוגו"}, {"sku", "L-1"}, {"unitPrice", "1500"},
                                {"grossUnitPrice", "1770"}});
        list.append(QJsonObject{{"id", "i-1"}, {"name", "ייעוץ שיווקי"}, {"sku", "CON-1"}, {"unitPrice", "600"}});
        list.append(QJsonObject{{"id", "i-2"}, {"name", "צילום מוצרים"}, {"description", "יום צילום בסטודיו"}, {"unitPrice", "1800"}});
        list.append(QJsonObject{{"id", "i-3"}, {"name", "תחזוקה חודשית"}, {"sku", "MNT"}, {"unitPrice", "4200"}});
    }
    return list;
}

// For comparing only: " Logo " and "logo" give the same key, while the stored name keeps its own
// case.
QString itemKey(const QString &name)
{
    return name.trimmed().toCaseFolded();
}

// Returns a pointer into the list, for changing the item in place. It must not be used after an
// append or a removal, which may move the items. The first match wins.
QJsonObject *itemNamed(QList<QJsonObject> &list, const QString &name)
{
    for (QJsonObject &item : list)
        if (itemKey(item.value("name").toString()) == itemKey(name))
            return &item;
    return nullptr;
}

// The agorot of an amount as a line or an answer writes it: a number, or a text
// that may group its thousands ("1,180.00"). Nothing when it is neither.
std::optional<qint64> itemAgorot(const QJsonValue &v)
{
    // Rounded, not cut: 1.15 * 100 falls just under 115 in floating point and would lose an agora.
    if (v.isDouble())
        return qRound64(v.toDouble() * 100);
    bool ok = false;
    // "1,180.00" loses its comma and gives 118000. An empty text fails to parse and so counts as
    // no amount, which callers can tell from a price of 0.
    const double value = v.toString().remove(u',').trimmed().toDouble(&ok);
    if (!v.isString() || !ok)
        return std::nullopt;
    return qRound64(value * 100);
}

// Sets the item's price: a price that includes VAT is kept as the gross price,
// with the price before VAT worked out at the demo's rate.
void setItemPrice(QJsonObject &item, qint64 agorot, bool includesVat)
{
    // Removed first so that an item changed to a price before VAT does not keep its old gross
    // price.
    item.remove("grossUnitPrice");
    if (!includesVat) {
        item.insert("unitPrice", demoAmount(agorot));
        return;
    }
    const double rate = QString::fromLatin1(DemoDrafts::VAT_RATE).toDouble();
    item.insert("grossUnitPrice", demoAmount(agorot));
    // At a rate of 0.18, a gross price of 118000 agorot gives 100000 before VAT. The gross is
    // stored as entered, so rounding touches only the net price.
    item.insert("unitPrice", demoAmount(qRound64(double(agorot) / (1 + rate))));
}

// The item sheet's body onto the item: its name, code, description and price.
std::optional<ScriptedReply> writeItem(QJsonObject &item, const QJsonObject &body)
{
    // Both checks come before the first insert, so a refused body leaves the item untouched. An
    // empty return means it was written.
    const QString name = body.value("name").toString().trimmed();
    // The item sheet must send its price as a JSON number; a text such as "250" is refused here,
    // although itemAgorot() could read it. A price of 0 is accepted.
    const std::optional<qint64> price = body.value("unitPrice").isDouble() ? itemAgorot(body.value("unitPrice")) : std::nullopt;
    if (name.isEmpty())
        return ScriptedReply::error(422, QStringLiteral("invalid"), QStringLiteral("חסר שם לפריט."));
    if (!price || *price < 0)
        return ScriptedReply::error(422, QStringLiteral("invalid"), QStringLiteral("המחיר של הפריט לא תקין."));
    item.insert("name", name);
    for (const char *key : {"sku", "description"}) {
        const QString text = body.value(QLatin1String(key)).toString().trimmed();
        // The body replaces the whole sheet: a code or description that is blank or left out is
        // removed from the item, not kept.
        if (text.isEmpty())
            item.remove(QLatin1String(key));
        else
            item.insert(QLatin1String(key), text);
    }
    setItemPrice(item, *price, body.value("priceIncludesVat").toBool());
    return std::nullopt;
}

// Splits before decoding, so an encoded slash inside an id does not break the path apart. A path
// of another shape gives an empty id.
QString itemIdOfPath(const RecordedRequest &request)
{
    const QList<QByteArray> parts = request.path().split('/'); // "", "api", "items", id
    return parts.size() == 4 ? QUrl::fromPercentEncoding(parts[3]) : QString();
}

// What one line of a supplier's invoice cost: its unit price, or its total over
// its quantity when the invoice gave no unit price.
qint64 lineCost(const QJsonObject &line)
{
    // A readable unit price wins, even when it is 0; the total is used only when there is none.
    if (const std::optional<qint64> unit = itemAgorot(line.value("unitPrice")))
        return *unit;
    const std::optional<qint64> total = itemAgorot(line.value("total"));
    const double quantity = line.value("quantity").toString().remove(u',').toDouble();
    // A total of "1,200.00" over a quantity of "4" gives 30000 agorot each. The quantity check
    // prevents a division by zero; without a usable total and quantity the cost is 0.
    return total && quantity > 0 ? qRound64(double(*total) / quantity) : 0;
}

// Joins what belongs to the whole invoice (expense, supplier, date, reference) with what belongs
// to the line (price, page). "date" is the one the request gives, "at" the demo's time of
// recording.
QJsonObject itemCostOf(const QJsonObject &body, const QJsonObject &line)
{
    return QJsonObject{{"price", demoAmount(lineCost(line))},
                       {"read", line.value("priceRead").toBool()},
                       {"expenseId", body.value("expenseId").toString()},
                       {"supplier", body.value("supplierName").toString().trimmed()},
                       {"date", body.value("date").toString()},
                       {"kind", body.value("docKind").toString()},
                       {"reference", body.value("reference").toString().trimmed()},
                       {"page", line.value("page").toInt()},
                       {"at", demoNow().toString(Qt::ISODate)}};
}

} // namespace

// Reads without storing anything: until a business's catalogue is first opened for writing, its
// seed is built again for each call.
QList<QJsonObject> DemoHome::itemsOf(const QString &business) const
{
    const auto it = catalogue.constFind(business);
    return it != catalogue.constEnd() ? *it : seededItemsOf(business);
}

// The reference points into the hash, so use it within one handler: adding another business's
// catalogue may move it. Call itemsOf() for reading, as this one stores the seed.
QList<QJsonObject> &DemoHome::catalogueOf(const QString &business)
{
    auto it = catalogue.find(business);
    if (it == catalogue.end())
        it = catalogue.insert(business, seededItemsOf(business));
    return *it;
}

// One counter serves all businesses, so ids do not repeat within a run, even after a deletion. The
// "item-" prefix keeps them apart from seeded ids such as "i-1".
QString DemoHome::newItemId()
{
    return QStringLiteral("item-%1").arg(nextItem++);
}

// Appends as given, with no matching by name and no new ids: the caller must supply items that
// already have the ids dropItems() will need.
void DemoHome::addItems(const QString &business, const QList<QJsonObject> &items)
{
    catalogueOf(business) += items;
}

void DemoHome::dropItems(const QString &business, const QSet<QString> &ids)
{
    // Goes by id alone, so an imported item that was edited since is taken out as well, and ids no
    // longer in the list are passed over.
    catalogueOf(business).removeIf([&ids](const QJsonObject &item) { return ids.contains(item.value("id").toString()); });
}

ScriptedReply DemoHome::items(const RecordedRequest &request)
{
    const std::optional<QString> business = businessOf(request);
    if (!business)
        return itemsSignedOut();
    QJsonArray list;
    for (const QJsonObject &item : itemsOf(*business))
        list.append(item);
    return itemsOk(QJsonObject{{"items", list}});
}

ScriptedReply DemoHome::createItem(const RecordedRequest &request)
{
    const std::optional<QString> business = businessOf(request);
    if (!business)
        return itemsSignedOut();
    QJsonObject item;
    if (const std::optional<ScriptedReply> refused = writeItem(item, request.json()))
        return *refused;
    // Taken only once the body was accepted, so a refused create uses up no id and does not open
    // the catalogue for writing.
    const QString id = newItemId();
    item.insert("id", id);
    catalogueOf(*business).append(item);
    return ScriptedReply::json(201, QJsonObject{{"id", id}});
}

ScriptedReply DemoHome::changeItem(const RecordedRequest &request)
{
    const std::optional<QString> business = businessOf(request);
    if (!business)
        return itemsSignedOut();
    const QString id = itemIdOfPath(request);
    for (QJsonObject &item : catalogueOf(*business)) {
        if (id.isEmpty() || item.value("id").toString() != id)
            continue;
        QJsonObject changed = item; // the id and the last purchase cost stay
        if (const std::optional<ScriptedReply> refused = writeItem(changed, request.json()))
            return *refused;
        // The loop variable refers to the stored item, so this assignment is what saves the
        // change. The item keeps its place in the list.
        item = changed;
        return itemsOk(QJsonObject{{"id", id}});
    }
    return itemNotFound();
}

ScriptedReply DemoHome::deleteItem(const RecordedRequest &request)
{
    const std::optional<QString> business = businessOf(request);
    if (!business)
        return itemsSignedOut();
    const QString id = itemIdOfPath(request);
    QList<QJsonObject> &list = catalogueOf(*business);
    // The number removed is what tells a deleted item from an unknown id, so no separate search is
    // needed.
    const qsizetype removed = list.removeIf([&id](const QJsonObject &item) { return item.value("id").toString() == id; });
    if (id.isEmpty() || removed == 0)
        return itemNotFound();
    return itemsOk(QJsonObject{{"ok", true}});
}

ScriptedReply DemoHome::bulkItems(const RecordedRequest &request)
{
    const std::optional<QString> business = businessOf(request);
    if (!business)
        return itemsSignedOut();
    QList<QJsonObject> &list = catalogueOf(*business);
    int added = 0;
    for (const QJsonValue &v : request.json().value("names").toArray()) {
        const QString name = v.toString().trimmed();
        // Searches the list as it grows, so repeats within one request are caught too: "Logo" and
        // " logo " add one item and answer 1.
        if (name.isEmpty() || itemNamed(list, name))
            continue;
        // A bare name has no price yet, so it is stored at 0, keeping unitPrice present for
        // readers of the list.
        list.append(QJsonObject{{"id", newItemId()}, {"name", name}, {"unitPrice", demoAmount(0)}});
        ++added;
    }
    return itemsOk(QJsonObject{{"added", added}});
}

ScriptedReply DemoHome::itemsFromInvoice(const RecordedRequest &request)
{
    const std::optional<QString> business = businessOf(request);
    if (!business)
        return itemsSignedOut();
    const QJsonObject body = request.json();
    QList<QJsonObject> &list = catalogueOf(*business);
    int added = 0;
    int existing = 0;
    // Counts lines, not distinct items: when two lines share a new name, the first adds the item
    // and the second finds it, giving added 1 and existing 1.
    for (const QJsonValue &v : body.value("items").toArray()) {
        const QJsonObject line = v.toObject();
        const QString name = line.value("description").toString().trimmed();
        if (name.isEmpty())
            continue;
        // An item already there keeps its price and learns what it cost this time.
        if (QJsonObject *item = itemNamed(list, name)) {
            // Replaces the previous cost, so an item holds its latest purchase and no history. The
            // pointer is used before anything is appended.
            item->insert("cost", itemCostOf(body, line));
            ++existing;
            continue;
        }
        QJsonObject item{{"id", newItemId()}, {"name", name}};
        if (const QString code = line.value("code").toString().trimmed(); !code.isEmpty())
            item.insert("sku", code);
        // The sale price, which is separate from the supplier's cost below. A line without a
        // readable one is added at 0 rather than skipped.
        setItemPrice(item, itemAgorot(line.value("salePrice")).value_or(0), line.value("saleIncludesVat").toBool());
        item.insert("cost", itemCostOf(body, line));
        list.append(item);
        ++added;
    }
    // Called once, after the loop, so the expense records the same final counts as the answer
    // gives.
    if (const QString expense = body.value("expenseId").toString(); !expense.isEmpty() && catalogued)
        catalogued(*business, expense, added, existing);
    return itemsOk(QJsonObject{{"added", added}, {"existing", existing}});
}
