/*
 * Decodes a month of a lease's rent ledger together with its documents, cheque and extra charges.
 * The small nested records are read by member name from a JSON object, while the month itself goes
 * through a table that pairs each member name with the code that stores it. Both ways of decoding
 * a month end in that table, so a new month field needs one entry there.
 */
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

// Only an object gives a document, and an object with no members still counts as present, with its
// texts empty.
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
    // Wraps the object in a cursor so that both overloads share one set of reading rules.
    return of(JsonCursor(o));
}

namespace {

// Each member of a lease's month, read as its getter would read it by name;
// its texts are made one by one (Records::NoTexts).
constexpr auto MONTH_MEMBERS = Records::members<RentalMonth, Records::NoTexts>({
    {"due", Records::asText<&RentalMonth::due>},
    {"paid", [](RentalMonth &m, const JsonCursor &v, Records::NoTexts &) { m.paid = v.dec().value_or(Decimal()); }},
    {"docs", [](RentalMonth &m, const JsonCursor &v, Records::NoTexts &) { m.docs = Records::rowsOf<RentalDoc>(v); }},
    {"kind", Records::asText<&RentalMonth::kind>},
    {"check",
     [](RentalMonth &m, const JsonCursor &v, Records::NoTexts &) {
         // A value that is not an object leaves the month without a cheque. The decoded cheque
         // moves behind the shared pointer, so copies of the month share it.
         if (const std::optional<JObj> c = v.asObj())
             m.check = RentalCheckRef::of(*c);
     }},
    {"until", Records::asText<&RentalMonth::until>},
    {"period", Records::asText<&RentalMonth::period>},
    {"amount", [](RentalMonth &m, const JsonCursor &v, Records::NoTexts &) { m.amount = v.dec().value_or(Decimal()); }},
    {"status", Records::asText<&RentalMonth::status>},
    {"paidOn", Records::asText<&RentalMonth::paidOn>},
    {"marked", Records::asFlag<&RentalMonth::marked>},
    {"before", Records::asFlag<&RentalMonth::before>},
    {"charges", [](RentalMonth &m, const JsonCursor &v, Records::NoTexts &) { m.charges = Records::rowsOf<RentalChargeMonth>(v); }},
    {"covered", Records::asFlag<&RentalMonth::covered>},
    {"lateDays",
     [](RentalMonth &m, const JsonCursor &v, Records::NoTexts &) {
         // The number is read as a decimal and then cut to an integer; a value that does not read
         // as one keeps the default 0.
         if (const auto d = v.dec())
             m.lateDays = d->toLong();
     }},
});

} // namespace

// Every lease of a page carries its month, and often its ledger of them: one
// pass over the members sent.
RentalMonth RentalMonth::of(const JsonCursor &o)
{
    // Members that are not sent keep the defaults of the type, such as false flags and empty
    // lists. Each table entry writes only its own field, so the order of members in the JSON does
    // not matter.
    RentalMonth m;
    Records::NoTexts none;
    MONTH_MEMBERS.read(m, o, none);
    return m;
}
