/*
 * Decodes the bank lock's state with its devices and picks out the approved devices that can open
 * the bank details.
 */
#include "Core/data/records/BankDevice.h"

BankDevice BankDevice::of(const JObj &o)
{
    BankDevice d;
    d.id = o.text("id");
    d.name = o.text("name");
    d.userName = o.text("userName");
    d.mine = o.boolean("mine");
    d.status = o.str("status");
    d.approvedAt = o.str("approvedAt");
    return d;
}

std::optional<QList<BankDevice>> BankKeys::openers() const
{
    // No value means there is no working lock; an empty list means the lock works but no device is
    // approved yet.
    if (!enabled || !hasKey)
        return std::nullopt;
    QList<BankDevice> out;
    for (const BankDevice &d : devices) {
        if (d.approved())
            out.append(d);
    }
    return out;
}

BankKeys BankKeys::of(const JObj &o)
{
    BankKeys k;
    k.enabled = o.boolean("enabled");
    // Notes only that a key object came; its content is not kept.
    k.hasKey = o.obj("key").has_value();
    for (const JObj &d : o.objs("devices"))
        k.devices.append(BankDevice::of(d));
    return k;
}
