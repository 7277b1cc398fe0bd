/*
 * Decodes one month of a lease with its documents, check and extra charges. RentalMonth::of is the
 * entry point and reaches the other decoders, which in turn read nested documents through
 * RentalDoc::optionalOf. Amounts, status and days late are taken as sent, not worked out from each
 * other.
 */
#include "Core/data/models/RentalMonth.h"

#include "Core/data/models/RecordSupport.h"

using Records::decimal;

RentalDoc RentalDoc::of(const JObj &o)
{
    RentalDoc d;
    d.id = o.text("id");
    d.type = o.text("type");
    d.typeName = o.text("typeName");
    d.number = o.text("number");
    d.date = o.text("date");
    d.status = o.text("status");
    d.amount = decimal(o, "amount");
    return d;
}

// Returns nullopt when the named member holds no object, so a missing document stays distinct from
// one whose fields are blank.
std::optional<RentalDoc> RentalDoc::optionalOf(const JObj &o, QAnyStringView name)
{
    if (const auto d = o.obj(name))
        return RentalDoc::of(*d);
    return std::nullopt;
}

RentalCheckRef RentalCheckRef::of(const JObj &o)
{
    RentalCheckRef c;
    c.id = o.text("id");
    c.number = o.text("number");
    c.date = o.text("date");
    c.amount = decimal(o, "amount");
    c.status = o.text("status");
    // The two documents are read independently, so a check may carry either, both or neither.
    c.receiptDoc = RentalDoc::optionalOf(o, "receiptDoc");
    c.minusDoc = RentalDoc::optionalOf(o, "minusDoc");
    return c;
}

RentalChargeMonth RentalChargeMonth::of(const JObj &o)
{
    RentalChargeMonth c;
    c.id = o.text("id");
    c.name = o.text("name");
    c.amount = decimal(o, "amount");
    c.paid = decimal(o, "paid");
    c.doc = RentalDoc::optionalOf(o, "doc");
    return c;
}

RentalMonth RentalMonth::of(const JObj &o)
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
    // A month without a check object leaves check in its initial state.
    if (const auto c = o.obj("check"))
        m.check = RentalCheckRef::of(*c);
    m.charges = Records::listOf<RentalChargeMonth>(o, "charges");
    m.until = o.text("until");
    m.covered = o.boolean("covered");
    m.marked = o.boolean("marked");
    m.before = o.boolean("before");
    return m;
}
