#include "Core/data/records/TrustBook.h"

#include "Core/data/records/LegalCase.h"
#include "Core/data/records/RecordCursor.h"
#include "Core/data/records/RecordSupport.h"

#include <atomic>

using Records::decimal;

namespace {

// The last row id given. Registers are decoded on any thread, so the count is
// atomic; a counter, not a random id, because a large register decodes tens of
// thousands of rows and a random id costs more than the rest of a row.
std::atomic<quint64> lastRowId{0};

} // namespace

RegisterRow RegisterRow::of(const JObj &o)
{
    // One pass over the members the row sends, in their order (see
    // Core/JsonCursor.h), each read as its getter would read it by name.
    using Records::decimalAt;
    using Records::is;
    RegisterRow r;
    r.id = lastRowId.fetch_add(1, std::memory_order_relaxed) + 1;
    JsonTextBatch texts; // the row's texts in one allocation
    Records::eachMember(JsonCursor(o), [&](QByteArrayView name, const JsonCursor &v) {
        switch (name.size()) {
        case 4:
            if (is(name, "date"))
                texts.take(v, r.date);
            else if (is(name, "kind"))
                texts.take(v, r.kind);
            else if (is(name, "sign"))
                r.sign = Records::integerAt(v);
            break;
        case 5:
            if (is(name, "party"))
                texts.take(v, r.party);
            break;
        case 6:
            if (is(name, "caseId"))
                texts.take(v, r.caseId);
            else if (is(name, "amount"))
                r.amount = decimalAt(v);
            break;
        case 7:
            if (is(name, "balance"))
                r.balance = decimalAt(v);
            else if (is(name, "pending"))
                r.pending = v.boolValue();
            break;
        case 8:
            if (is(name, "caseName"))
                texts.take(v, r.caseName);
            break;
        case 9:
            if (is(name, "reference"))
                texts.take(v, r.reference);
            break;
        case 10:
            if (is(name, "clientName"))
                texts.take(v, r.clientName);
            break;
        default:
            break;
        }
    });
    texts.finish();
    return r;
}

TrustAccount TrustAccount::of(const JObj &o)
{
    return {o.text("bank"), o.text("bankName"), o.text("branch"), o.text("account")};
}

TrustMark TrustMark::of(const JObj &o)
{
    return {o.text("asOf"), decimal(o, "bankBalance"), decimal(o, "casesTotal")};
}

TrustCheck TrustCheck::of(const JObj &o)
{
    TrustCheck c;
    c.month = o.text("month");
    c.until = o.text("until");
    c.casesTotal = decimal(o, "casesTotal");
    if (const auto m = o.obj("marked"))
        c.marked = TrustMark::of(*m);
    return c;
}

TrustByCase TrustByCase::of(const JObj &o)
{
    TrustByCase t;
    t.caseId = o.text("caseId");
    t.caseName = o.text("caseName");
    t.clientName = o.text("clientName");
    t.total = decimal(o, "total");
    t.by = casePurposeAmounts(o.obj("by"));
    return t;
}

TrustBook TrustBook::of(const JObj &o)
{
    TrustBook b;
    b.rows = Records::listOf<RegisterRow>(o, "rows");
    b.total = decimal(o, "total");
    if (const auto a = o.obj("account"))
        b.account = TrustAccount::of(*a);
    if (const auto c = o.obj("check"))
        b.check = TrustCheck::of(*c);
    b.byCase = Records::listOf<TrustByCase>(o, "byCase");
    return b;
}
