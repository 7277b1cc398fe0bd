/*
 * Decodes the support contact by position, in the struct's field order.
 */
#include "Core/data/api/SupportWa.h"

SupportWa SupportWa::of(const JObj &o)
{
    return {o.boolean("available"), o.text("link"), o.text("web"), o.text("numberShown")};
}
