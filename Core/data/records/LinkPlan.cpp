/*
 * Reads the server's plan for linking invoices with receipts into a LinkPlan ready to display. The
 * two document lists and their totals are read first, and the display groups and the warning flag
 * are then taken from the answer or derived from what was read. The hashes nest the same way as
 * the records: plan, group, document.
 */
#include "Core/data/records/LinkPlan.h"

#include "Core/data/records/RecordSupport.h"

LinkPlanDoc LinkPlanDoc::of(const JObj &o)
{
    LinkPlanDoc d;
    d.id = o.text("id");
    d.typeName = o.text("typeName");
    d.number = o.text("number");
    d.date = o.text("date");
    d.open = Records::decimal(o, "open");
    return d;
}

LinkPlanGroup LinkPlanGroup::of(const JObj &o)
{
    LinkPlanGroup g;
    g.kind = o.text("kind");
    g.title = o.text("title");
    g.docs = Records::listOf<LinkPlanDoc>(o, "docs");
    g.total = Records::decimal(o, "total");
    return g;
}

LinkPlan LinkPlan::of(const JObj &o)
{
    LinkPlan p;
    p.invoices = Records::listOf<LinkPlanDoc>(o, "invoices");
    p.receipts = Records::listOf<LinkPlanDoc>(o, "receipts");
    p.closesAll = o.boolean("closesAll");
    p.token = o.text("token");
    p.clientName = o.text("clientName");
    p.currency = Records::textOr(o, "currency", QStringLiteral("ILS"));
    p.invoicesTotal = Records::decimal(o, "invoicesTotal");
    p.receiptsTotal = Records::decimal(o, "receiptsTotal");
    p.action = o.text("action");
    p.outcome = o.text("outcome");
    // Just the number of entries is kept, not the entries themselves.
    p.ignored = o.arr("ignored").size();

    // A server that sends groups decides them entirely (null or a non-array means
    // none); an older answer without the member gets the two plain groups.
    if (o.contains("groups")) {
        p.groups = Records::listOf<LinkPlanGroup>(o, "groups");
    } else {
        // Built from the lists and totals read above, so it has to stay after them. One invoice
        // and three receipts give a singular title, then a plural one; an empty list also gets the
        // plural and still makes a group.
        p.groups = {
            LinkPlanGroup{QStringLiteral("invoices"),
                          p.invoices.size() == 1 ? QStringLiteral("חשבונית")
                                                 : QStringLiteral("חשבוניות"),
                          p.invoices, p.invoicesTotal},
            LinkPlanGroup{QStringLiteral("receipts"),
                          p.receipts.size() == 1 ? QStringLiteral("קבלה") : QStringLiteral("קבלות"),
                          p.receipts, p.receiptsTotal},
        };
    }
    // A "warn" member in the answer wins, even when false. Without one, a plan that does not close
    // everything warns: closesAll false gives warn true.
    p.warn = o.contains("warn") ? o.boolean("warn") : !p.closesAll;
    return p;
}

size_t qHash(const LinkPlanDoc &d, size_t seed) noexcept
{
    return qHashMulti(seed, d.id, d.typeName, d.number, d.date, d.open);
}

size_t qHash(const LinkPlanGroup &d, size_t seed) noexcept
{
    return qHashMulti(seed, d.kind, d.title, d.docs, d.total);
}

size_t qHash(const LinkPlan &d, size_t seed) noexcept
{
    return qHashMulti(seed, d.token, d.clientName, d.currency, d.invoices, d.receipts,
                      d.invoicesTotal, d.receiptsTotal, d.closesAll, d.action, d.outcome,
                      d.ignored, d.groups, d.warn);
}
