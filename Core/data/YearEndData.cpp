/*
 * Decodes the year-end summary member by member into a plain value. Two helpers supply the
 * fallbacks for numbers, so a missing figure becomes zero instead of stopping the decoding.
 */
#include "Core/data/YearEndData.h"

#include <algorithm>

namespace {

// A number or a numeric string, cut toward zero; fallback when neither.
qint64 whole(const JObj &o, QAnyStringView key, qint64 fallback = 0)
{
    const auto d = o.dec(key);
    return d ? d->toLong() : fallback;
}

Decimal amount(const JObj &o, QAnyStringView key)
{
    return o.dec(key).value_or(Decimal());
}

} // namespace

YearEndData YearEndData::of(const JObj &o)
{
    YearEndData y;
    // Without this object an empty one stands in, so the five counts read from it below all come
    // out as 0.
    const JObj missing = o.obj("missing").value_or(JObj());
    y.year = whole(o, "year");
    for (const Json &e : o.arr("years")) {
        // Only JSON numbers: a year sent as text is not a year here.
        if (e.isNum())
            y.years.append(Decimal::strict(e.literal()).value_or(Decimal()).toLong());
    }
    y.patur = o.boolean("patur");
    y.income = amount(o, "income");
    y.expenses = amount(o, "expenses");
    y.profit = amount(o, "profit");
    y.turnover = amount(o, "turnover");
    y.over = o.boolean("over");
    for (const JObj &s : o.objs("sections"))
        y.sections.append({whole(s, "code"), s.text("label"), amount(s, "amount")});
    y.excess = amount(o, "excess");
    y.taxable = amount(o, "taxable");
    y.startsAt = o.text("startsAt");
    y.noDocument = whole(missing, "noDocument");
    y.noSection = whole(missing, "noSection");
    y.bankOpen = whole(missing, "bankOpen");
    y.waiting = whole(missing, "waiting");
    y.unallocated = whole(missing, "unallocated");
    y.branch = o.text("branch");
    y.kind = whole(o, "kind");
    y.problems = o.strings("problems");
    y.company = o.boolean("company");
    y.balance = o.boolean("balance");
    // The lower bound holds for sent values too: a missing member, 0 or -3 all give 1, and 4 stays
    // 4. The template argument is spelled out because the literal 1 is an int.
    y.parts = std::max<qint64>(1, whole(o, "parts", 1));
    y.asOf = o.text("asOf");
    return y;
}
