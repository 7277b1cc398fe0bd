/*
 * Reads a lease from a JObj and tells where two leases differ. leaseByName does the reading and
 * calls monthByName both for the single current month and for each entry of the list of months;
 * other nested lists are left to Records::listOf with the element's type. A lease read here can
 * then be given to leaseDifference together with one read another way, and the text that comes
 * back names the first field that does not match. No state is kept between calls.
 */
#pragma once

// A lease read the way every other record is read: the object asked for each
// name the record knows. The lease's own reading goes over the members sent, in
// their order; the tests and the fuzz target hold the two readings to the same
// record, field for field.

#include "Core/Json.h"
#include "Core/data/records/RecordSupport.h"
#include "Core/data/records/Rental.h"

#include <QString>

namespace RentalByName {

using Records::decimal;

// Serves two callers in leaseByName: a direct call for "month", and Records::listBy, which takes
// it as a function pointer for "months".
inline RentalMonth monthByName(const JObj &o)
{
    RentalMonth m;
    m.period = o.text("period");
    m.due = o.text("due");
    m.amount = decimal(o, "amount");
    m.paid = decimal(o, "paid");
    m.status = o.text("status");
    m.paidOn = o.text("paidOn");
    m.lateDays = Records::integer(o, "lateDays");
    m.docs = Records::listOf<RentalDoc>(o, "docs");
    m.kind = o.text("kind");
    // Assigned only when the object was sent; otherwise the month keeps the check a new
    // RentalMonth starts with.
    if (const auto c = o.obj("check"))
        m.check = RentalCheckRef::of(*c);
    m.charges = Records::listOf<RentalChargeMonth>(o, "charges");
    m.until = o.text("until");
    m.covered = o.boolean("covered");
    m.marked = o.boolean("marked");
    m.before = o.boolean("before");
    return m;
}

inline Rental leaseByName(const JObj &o)
{
    Rental r;
    r.id = o.text("id");
    r.clientId = o.text("clientId");
    r.clientName = o.text("clientName");
    r.address = o.text("address");
    r.description = o.text("description");
    r.rent = decimal(o, "rent");
    r.rentIncludesVat = o.boolean("rentIncludesVat");
    r.monthAmount = decimal(o, "monthAmount");
    // The first day is the fallback for a lease that sends no payment day.
    r.payDay = Records::integer(o, "payDay", 1);
    r.payMethod = o.text("payMethod");
    r.startsOn = o.text("startsOn");
    r.endsOn = o.text("endsOn");
    r.endedOn = o.text("endedOn");
    r.guaranteeKind = o.text("guaranteeKind");
    r.guaranteeAmount = o.dec("guaranteeAmount");
    r.guaranteeUntil = o.text("guaranteeUntil");
    r.type = o.text("type");
    r.typeName = o.text("typeName");
    r.autoDraft = o.boolean("autoDraft");
    r.remind = o.boolean("remind");
    r.active = o.boolean("active");
    // An optional number, so a lease with no count can be told from one that ends in 0 days.
    r.endsInDays = Records::optInteger(o, "endsInDays");
    if (const auto m = o.obj("month"))
        r.month = monthByName(*m);
    // Each entry adds one element to all four lists, so index i means the same month in year,
    // yearPay, yearBefore and yearMarked: twelve entries give four lists of twelve. Skipping an
    // append for some entry would shift that list against the others.
    for (const JObj &e : o.objs("year")) {
        r.year.append({e.text("period"), e.text("status")});
        r.yearPay.append(e.text("pay"));
        r.yearBefore.append(e.boolean("before"));
        // Text here, while monthByName reads a member of the same name as a flag.
        r.yearMarked.append(e.text("marked"));
    }
    r.open = decimal(o, "open");
    r.months = Records::listBy(o, "months", &monthByName);
    r.files = Records::listOf<RentalFile>(o, "files");
    r.buildingId = o.text("buildingId");
    r.buildingName = o.text("buildingName");
    r.unitId = o.text("unitId");
    r.unitName = o.text("unitName");
    r.floor = o.text("floor");
    r.countFrom = o.text("countFrom");
    r.firstMonth = o.text("firstMonth");
    r.openDebt = decimal(o, "openDebt");
    r.termStartsOn = o.text("termStartsOn");
    r.pastEnd = o.boolean("pastEnd");
    r.rents = Records::listOf<RentStep>(o, "rents");
    r.kind = o.text("kind");
    r.sizeM2 = o.dec("sizeM2");
    r.nextMonth = o.text("nextMonth");
    r.checks = Records::listOf<RentalCheck>(o, "checks");
    r.charges = Records::listOf<RentalCharge>(o, "charges");
    // Read into a local first, because a value below 2 is not kept: 0, 1 and -3 all give 1, while
    // 2 stays 2 and 12 stays 12. There is no upper bound.
    const qint64 every = Records::integer(o, "payEvery", 1);
    r.payEvery = every >= 2 ? every : 1;
    return r;
}

// The first field in which two leases differ, every field counted (not only
// those Rental's equality looks at); empty when they are the same.
inline QString leaseDifference(const Rental &got, const Rental &want)
{
// Returns from leaseDifference at the first mismatch, with the field's name as written in the list
// below. The test is the negation of ==, so a field's type needs no other operator, and nested
// values such as months are compared just as far as their own equality goes.
#define RENTAL_BY_NAME_FIELD(f)                                                                                        \
    if (!(got.f == want.f))                                                                                            \
        return QStringLiteral(#f);
    // The order decides which name is reported: if rent and payDay both differ, the answer is
    // "rent". A field added to Rental needs a line here, or a difference in it passes as equal.
    RENTAL_BY_NAME_FIELD(id)
    RENTAL_BY_NAME_FIELD(clientId)
    RENTAL_BY_NAME_FIELD(clientName)
    RENTAL_BY_NAME_FIELD(address)
    RENTAL_BY_NAME_FIELD(description)
    RENTAL_BY_NAME_FIELD(rent)
    RENTAL_BY_NAME_FIELD(rentIncludesVat)
    RENTAL_BY_NAME_FIELD(monthAmount)
    RENTAL_BY_NAME_FIELD(payDay)
    RENTAL_BY_NAME_FIELD(payMethod)
    RENTAL_BY_NAME_FIELD(startsOn)
    RENTAL_BY_NAME_FIELD(endsOn)
    RENTAL_BY_NAME_FIELD(endedOn)
    RENTAL_BY_NAME_FIELD(guaranteeKind)
    RENTAL_BY_NAME_FIELD(guaranteeAmount)
    RENTAL_BY_NAME_FIELD(guaranteeUntil)
    RENTAL_BY_NAME_FIELD(type)
    RENTAL_BY_NAME_FIELD(typeName)
    RENTAL_BY_NAME_FIELD(autoDraft)
    RENTAL_BY_NAME_FIELD(remind)
    RENTAL_BY_NAME_FIELD(active)
    RENTAL_BY_NAME_FIELD(endsInDays)
    RENTAL_BY_NAME_FIELD(month)
    RENTAL_BY_NAME_FIELD(year)
    RENTAL_BY_NAME_FIELD(open)
    RENTAL_BY_NAME_FIELD(months)
    RENTAL_BY_NAME_FIELD(files)
    RENTAL_BY_NAME_FIELD(buildingId)
    RENTAL_BY_NAME_FIELD(buildingName)
    RENTAL_BY_NAME_FIELD(unitId)
    RENTAL_BY_NAME_FIELD(unitName)
    RENTAL_BY_NAME_FIELD(floor)
    RENTAL_BY_NAME_FIELD(countFrom)
    RENTAL_BY_NAME_FIELD(firstMonth)
    RENTAL_BY_NAME_FIELD(openDebt)
    RENTAL_BY_NAME_FIELD(termStartsOn)
    RENTAL_BY_NAME_FIELD(pastEnd)
    RENTAL_BY_NAME_FIELD(rents)
    RENTAL_BY_NAME_FIELD(kind)
    RENTAL_BY_NAME_FIELD(sizeM2)
    RENTAL_BY_NAME_FIELD(nextMonth)
    RENTAL_BY_NAME_FIELD(checks)
    RENTAL_BY_NAME_FIELD(charges)
    RENTAL_BY_NAME_FIELD(payEvery)
    RENTAL_BY_NAME_FIELD(yearPay)
    RENTAL_BY_NAME_FIELD(yearBefore)
    RENTAL_BY_NAME_FIELD(yearMarked)
#undef RENTAL_BY_NAME_FIELD
    return QString();
}

} // namespace RentalByName
