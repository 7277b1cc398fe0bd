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

// Each member a register's row sends, read as its getter would read it by name.
constexpr auto ROW_MEMBERS = Records::members<RegisterRow>({
    {"date", Records::asText<&RegisterRow::date>},
    {"kind", Records::asText<&RegisterRow::kind>},
    {"sign", [](RegisterRow &r, const JsonCursor &v, JsonTextBatch &) { r.sign = Records::integerAt(v); }},
    {"party", Records::asText<&RegisterRow::party>},
    {"caseId", Records::asText<&RegisterRow::caseId>},
    {"amount", [](RegisterRow &r, const JsonCursor &v, JsonTextBatch &) { r.amount = Records::decimalAt(v); }},
    {"balance", [](RegisterRow &r, const JsonCursor &v, JsonTextBatch &) { r.balance = Records::decimalAt(v); }},
    {"pending", Records::asFlag<&RegisterRow::pending>},
    {"caseName", Records::asText<&RegisterRow::caseName>},
    {"reference", Records::asText<&RegisterRow::reference>},
    {"clientName", Records::asText<&RegisterRow::clientName>},
});

} // namespace

RegisterRow RegisterRow::of(const JObj &o)
{
    // One pass over the members sent, in their order (see Core/JsonCursor.h).
    RegisterRow r;
    r.id = lastRowId.fetch_add(1, std::memory_order_relaxed) + 1;
    JsonTextBatch texts; // the row's texts in one allocation
    ROW_MEMBERS.read(r, JsonCursor(o), texts);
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
