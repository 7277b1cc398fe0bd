/*
 * Decodes one registry result by position, so the order must match the struct's fields.
 */
#include "Core/data/api/RegistryHit.h"

RegistryHit RegistryHit::of(const JObj &o)
{
    return {o.text("number"), o.text("name"),   o.text("kind"), o.text("status"), o.boolean("active"),
            o.text("street"), o.text("city"),   o.text("zip"),  o.text("address")};
}
