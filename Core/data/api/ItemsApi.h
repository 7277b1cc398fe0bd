#pragma once

#include "Core/data/DataLayer.h"

#include "Core/data/ApiCore.h"

#include <QList>
#include <QString>
#include <QStringList>

struct Item;
struct ItemIdeas;
struct SloganIdea;

// The item catalog, with the items and slogans the server suggests.
class ItemsApi : public ApiArea, public ApiPeeks<ItemsApi>
{
public:
    using ApiArea::ApiArea;

    // ---- Item catalog (Core/data/api/ApiItems.cpp) ----

    Task<QList<Item>> items();
    Task<QString> createItem(Item item);
    Task<void> updateItem(QString id, Item item);
    Task<void> deleteItem(QString id);
    Task<ItemIdeas> suggestItems();
    Task<qint64> addItems(QStringList names); // how many were added
    Task<QList<SloganIdea>> suggestSlogans();
};
