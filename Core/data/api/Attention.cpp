/*
 * Builds an Attention by position, so the values must stay in the order of the struct's fields.
 */
#include "Core/data/api/Attention.h"

Attention Attention::of(const JObj &o)
{
    return {o.text("documentId"),    o.text("type"),       o.str("numberText"),
            o.str("issueDate"),      o.dec("totalIls").value_or(Decimal()),
            o.text("allocationState"), o.text("status"),   o.str("errorText"),
            o.strings("actions")};
}
