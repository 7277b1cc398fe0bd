// The business's item catalog: reading it, one item's create, change and
// delete, item names suggested for the business's activity and added in bulk,
// and slogan ideas for the document design.

#include "Core/data/api/ItemsApi.h"

#include "Core/data/Http.h"
#include "Core/data/api/ItemIdeas.h"
#include "Core/data/api/Writes.h"
#include "Core/data/records/Item.h"
#include "Core/data/records/RecordCursor.h"
#include "Core/data/records/RecordSupport.h"
#include "Core/data/records/Suggestions.h"

namespace {

// A catalog of thousands is read member by member, each item's texts made in
// one allocation (Core/JsonCursor.h): a look-up by name and a text of its own
// for each of an item's members cost more than the rest of its decoding.
constexpr auto ITEM_MEMBERS = Records::members<Item>({
    {"id", Records::asText<&Item::id>},
    {"name", Records::asText<&Item::name>},
    {"sku", Records::asText<&Item::sku>},
    {"description", Records::asText<&Item::description>},
    {"unitPrice", [](Item &i, const JsonCursor &v, JsonTextBatch &) { i.unitPrice = Records::decimalAt(v); }},
    {"grossUnitPrice", [](Item &i, const JsonCursor &v, JsonTextBatch &) { i.grossUnitPrice = v.dec(); }},
    {"cost",
     [](Item &i, const JsonCursor &v, JsonTextBatch &) {
         if (const std::optional<JObj> cost = v.asObj())
             i.cost = ItemCost::of(*cost);
     }},
});

Item itemOf(const JObj &o)
{
    return Records::recordOf(ITEM_MEMBERS, JsonCursor(o));
}

QString itemPath(const QString &id)
{
    return u"/api/items/" + ItemsApi::enc(id);
}

} // namespace

Task<QList<Item>> ItemsApi::items()
{
    if (core_.devEmpty())
        co_return QList<Item>();
    auto reading = http_.get(QStringLiteral("/api/items"),
                             [](const JObj &answer) { return Records::listBy(answer, "items", &itemOf); });
    QList<Item> list = co_await std::move(reading);
    co_return list;
}

Task<QString> ItemsApi::createItem(Item item)
{
    auto call = http_.post(Writes::createItem, QStringLiteral("/api/items"), item.toJson());
    const JObj answer = co_await std::move(call);
    co_return answer.text("id");
}

Task<void> ItemsApi::updateItem(QString id, Item item)
{
    auto call = http_.put(Writes::updateItem, itemPath(id), item.toJson());
    co_await std::move(call);
}

Task<void> ItemsApi::deleteItem(QString id)
{
    auto call = http_.del(Writes::deleteItem, itemPath(id));
    co_await std::move(call);
}

Task<ItemIdeas> ItemsApi::suggestItems()
{
    auto call = http_.post(Writes::suggestItems, QStringLiteral("/api/items/suggest"));
    const JObj answer = co_await std::move(call);
    ItemIdeas ideas{answer.text("activity"), answer.strings("items")};
    co_return ideas;
}

Task<qint64> ItemsApi::addItems(QStringList names)
{
    auto call = http_.post(Writes::addItems, QStringLiteral("/api/items/bulk"), obj({{"names", names}}));
    const JObj answer = co_await std::move(call);
    co_return answer.dec("added").value_or(Decimal()).toLong();
}

Task<QList<SloganIdea>> ItemsApi::suggestSlogans()
{
    auto call = http_.post(Writes::suggestSlogans, QStringLiteral("/api/design/slogans"));
    const JObj answer = co_await std::move(call);
    QList<SloganIdea> ideas;
    for (const JObj &o : answer.objs("slogans")) {
        // An idea without a Hebrew text has nothing to show.
        SloganIdea idea{o.text("he"), o.text("en")};
        if (!idea.he.trimmed().isEmpty())
            ideas.append(idea);
    }
    co_return ideas;
}
