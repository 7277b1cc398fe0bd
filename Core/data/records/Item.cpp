/*
 * Builds an item's request body, which leaves out its id and cost, and its hash.
 */
#include "Core/data/records/Item.h"

#include "Core/data/records/RecordSupport.h"

JObj Item::toJson() const
{
    return obj({{"name", name},
                {"sku", Records::isBlank(sku) ? JValue(std::nullopt) : JValue(sku)},
                {"description", Records::isBlank(description) ? JValue(std::nullopt) : JValue(description)},
                {"unitPrice", grossUnitPrice ? *grossUnitPrice : unitPrice},
                {"priceIncludesVat", grossUnitPrice.has_value()}});
}

size_t qHash(const Item &i, size_t seed) noexcept
{
    // Takes the same seven fields operator== compares; hashing anything equality ignores would
    // break lookups.
    return qHashMulti(seed, i.id, i.name, i.sku, i.description, i.unitPrice, i.grossUnitPrice, i.cost);
}
