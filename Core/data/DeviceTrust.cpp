#include "Core/data/DeviceTrust.h"

#include "Core/data/models/RecordSupport.h"

DeviceTrust DeviceTrust::of(const std::optional<JObj> &o)
{
    if (!o)
        return {};
    DeviceTrust t;
    t.trusted = o->boolean("trusted");
    t.until = o->str("until");
    t.trustable = o->boolean("trustable");
    t.days = Records::integer(*o, "days", 30);
    return t;
}

size_t qHash(const DeviceTrust &t, size_t seed) noexcept
{
    return qHashMulti(seed, t.trusted, t.until, t.trustable, t.days);
}
