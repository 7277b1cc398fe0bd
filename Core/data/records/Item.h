#pragma once

#include "Core/Decimal.h"
#include "Core/Json.h"
#include "Core/data/records/Line.h"

#include <QString>

#include <optional>

// One item of the business's catalog. Identified by id.
struct Item
{
    QString id;
    QString name;
    QString sku;         // the item's own code; may be blank
    QString description; // may be blank
    Decimal unitPrice;   // without VAT
    std::optional<Decimal> grossUnitPrice; // with VAT, when the price was set that way
    std::optional<ItemCost> cost;          // the last purchase cost, read from an expense

    // The body of an item create or update: the gross price in place of the net
    // one when there is one, and always the flag that tells which was sent.
    JObj toJson() const;

    friend bool operator==(const Item &, const Item &) = default;
};
size_t qHash(const Item &i, size_t seed = 0) noexcept;
