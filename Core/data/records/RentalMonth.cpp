#include "Core/data/records/RentalMonth.h"

#include "Core/data/records/RecordCursor.h"
#include "Core/data/records/RecordSupport.h"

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
    return of(JsonCursor(o));
}

// Every lease of a page carries its month, and often its ledger of them: one
// pass over the members sent, each read as its getter would read it by name.
RentalMonth RentalMonth::of(const JsonCursor &o)
{
    using Records::is;
    RentalMonth m;
    const qsizetype count = o.size();
    for (qsizetype i = 0; i < count; ++i) {
        const QByteArrayView name = o.nameAt(i);
        const JsonCursor v = o.valueAt(i);
        switch (name.size()) {
        case 3:
            if (is(name, "due"))
                m.due = v.text();
            break;
        case 4:
            if (is(name, "paid"))
                m.paid = v.dec().value_or(Decimal());
            else if (is(name, "docs"))
                m.docs = Records::rowsOf<RentalDoc>(v);
            else if (is(name, "kind"))
                m.kind = v.text();
            break;
        case 5:
            if (is(name, "check")) {
                if (const std::optional<JObj> c = v.asObj())
                    m.check = RentalCheckRef::of(*c);
            } else if (is(name, "until")) {
                m.until = v.text();
            }
            break;
        case 6:
            if (is(name, "period"))
                m.period = v.text();
            else if (is(name, "amount"))
                m.amount = v.dec().value_or(Decimal());
            else if (is(name, "status"))
                m.status = v.text();
            else if (is(name, "paidOn"))
                m.paidOn = v.text();
            else if (is(name, "marked"))
                m.marked = v.boolValue();
            else if (is(name, "before"))
                m.before = v.boolValue();
            break;
        case 7:
            if (is(name, "charges"))
                m.charges = Records::rowsOf<RentalChargeMonth>(v);
            else if (is(name, "covered"))
                m.covered = v.boolValue();
            break;
        case 8:
            if (is(name, "lateDays")) {
                if (const auto d = v.dec())
                    m.lateDays = d->toLong();
            }
            break;
        default:
            break;
        }
    }
    return m;
}
