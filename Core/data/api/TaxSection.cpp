/*
 * Decodes a tax section; absent numbers fall back to a default Decimal.
 */
#include "Core/data/api/TaxSection.h"

#include "Core/Decimal.h"

TaxSection TaxSection::of(const JObj &o)
{
    return {o.dec("code").value_or(Decimal()).toLong(), o.text("name"),
            o.dec("group").value_or(Decimal()).toLong()};
}
