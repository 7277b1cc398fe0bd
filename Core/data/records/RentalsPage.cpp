/*
 * Decodes the rentals answer into plain value records, each type through its own static of().
 * RentalsPage::of is the root: it reads the month and reminders groups itself and hands the arrays
 * of records to Records::listOf with the element type to build. Totals are taken as sent, not
 * recomputed from the leases or units.
 */
#include "Core/data/records/RentalsPage.h"

#include "Core/Text.h"
#include "Core/data/records/RecordSupport.h"

using Records::decimal;
using Records::integer;

RentalAlert RentalAlert::of(const JObj &o)
{
    RentalAlert a;
    a.key = o.text("key");
    a.kind = o.text("kind");
    a.rentalId = o.text("rentalId");
    a.clientName = o.text("clientName");
    a.address = o.text("address");
    a.period = o.text("period");
    a.days = integer(o, "days");
    a.amount = decimal(o, "amount");
    a.debt = o.boolean("debt");
    a.checkId = o.text("checkId");
    a.number = o.text("number");
    return a;
}

QString RentalAlert::endsOn() const
{
    // A key a:b:2025-03-31 splits into three parts and gives 2025-03-31, while a:b gives an empty
    // string. Empty parts count, so a::c gives c, and parts after the third are ignored.
    const QStringList parts = key.split(u':');
    return parts.size() >= 3 ? parts.at(2) : QString();
}

RentalUnit RentalUnit::of(const JObj &o)
{
    RentalUnit u;
    u.id = o.text("id");
    u.name = o.text("name");
    u.rentalId = o.text("rentalId");
    u.kind = o.text("kind");
    u.sizeM2 = o.dec("sizeM2");
    u.floor = o.text("floor");
    return u;
}

RentalBuilding RentalBuilding::of(const JObj &o)
{
    RentalBuilding b;
    b.id = o.text("id");
    b.name = o.text("name");
    b.address = o.text("address");
    b.units = Records::listOf<RentalUnit>(o, "units");
    b.rented = integer(o, "rented");
    b.expected = decimal(o, "expected");
    b.received = decimal(o, "received");
    b.open = decimal(o, "open");
    b.late = decimal(o, "late");
    b.lateCount = integer(o, "lateCount");
    return b;
}

RentalsPage RentalsPage::of(const JObj &o)
{
    RentalsPage p;
    const JObj month = o.obj("month").value_or(JObj());
    const JObj reminders = o.obj("reminders").value_or(JObj());
    p.rentals = Records::listOf<Rental>(o, "rentals");
    p.period = month.text("period");
    p.expected = decimal(month, "expected");
    p.received = decimal(month, "received");
    p.open = decimal(month, "open");
    p.late = decimal(month, "late");
    p.alerts = Records::listOf<RentalAlert>(o, "alerts");
    p.remindOn = reminders.boolean("on");
    // Only elements written as plain whole numbers count: 3.0, 1e1, "7" and
    // null are dropped.
    for (const Json &step : reminders.arr("steps"))
        if (step.isNum())
            if (const auto n = toIntOrNull(step.literal()))
                p.remindSteps.append(*n);
    p.buildings = Records::listOf<RentalBuilding>(o, "buildings");
    p.drafts = Records::listOf<RentalDraft>(o, "drafts");
    // The index is still null here; indexedRentalsPage fills it once the leases are in place.
    return p;
}
