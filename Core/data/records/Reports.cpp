/*
 * Turns the server's report settings and period figures into value records, and the settings back
 * into a request body. Figures such as due, profit and total are taken as sent, not recomputed.
 * The qHash overloads cover the same fields as the defaulted equality, so equal records hash
 * alike; a new field belongs in of(), in the hash where the type has one and, for a setting the
 * client may write, in toJson().
 */
#include "Core/data/records/Reports.h"

#include "Core/data/records/RecordSupport.h"

ReportSettings ReportSettings::of(const std::optional<JObj> &o)
{
    ReportSettings s;
    if (!o) {
        // The member's initializer is false, so this case has to set true by hand. The other
        // members keep their initializers, such as vatMonths 1 and reportDay 5.
        s.lockAfterReport = true;
        return s;
    }
    // The fallbacks passed here and below repeat the initializers in the header. Change both
    // together, or a missing object and a missing member will give different defaults.
    s.vatMonths = Records::integer(*o, "vatMonths", 1);
    s.accountantEmail = o->text("accountantEmail");
    s.monthlyExport = o->boolean("monthlyExport");
    s.lockAfterReport = o->boolean("lockAfterReport");
    s.booksLockedUntil = o->text("booksLockedUntil");
    s.lastMonthlyExport = o->text("lastMonthlyExport");
    s.advanceTaxRate = Records::decimal(*o, "advanceTaxRate");
    s.pcnReport = o->boolean("pcnReport");
    s.autoIncomeReport = o->boolean("autoIncomeReport");
    s.reportDay = Records::integer(*o, "reportDay", 5);
    s.reportFrequency = Records::textOr(*o, "reportFrequency", QStringLiteral("monthly"));
    s.incomeReportFormat = Records::textOr(*o, "incomeReportFormat", QStringLiteral("pdf"));
    s.extraEmails = o->strings("extraEmails");
    s.extraGetReports = o->boolean("extraGetReports");
    s.extraGetDocCopies = o->boolean("extraGetDocCopies");
    s.advanceNiRate = Records::decimal(*o, "advanceNiRate");
    s.withholdingRate = Records::decimal(*o, "withholdingRate");
    s.withholdingFile = o->text("withholdingFile");
    s.incomeMethod = Records::textOr(*o, "incomeMethod", QStringLiteral("unset"));
    s.encoding = Records::textOr(*o, "encoding", QStringLiteral("auto"));
    // Read through flagOrTrue, not boolean, because this flag's default is true.
    s.dueReminders = Records::flagOrTrue(*o, "dueReminders");
    return s;
}

JObj ReportSettings::toJson() const
{
    // Carries 19 of the 21 fields, so two settings that differ only in booksLockedUntil or
    // lastMonthlyExport compare unequal yet give the same body.
    return obj({{"vatMonths", vatMonths},
                {"accountantEmail", accountantEmail},
                {"monthlyExport", monthlyExport},
                {"lockAfterReport", lockAfterReport},
                {"autoIncomeReport", autoIncomeReport},
                {"reportDay", reportDay},
                {"reportFrequency", reportFrequency},
                {"incomeReportFormat", incomeReportFormat},
                {"extraEmails", extraEmails},
                {"extraGetReports", extraGetReports},
                {"extraGetDocCopies", extraGetDocCopies},
                {"advanceTaxRate", advanceTaxRate},
                {"advanceNiRate", advanceNiRate},
                {"withholdingRate", withholdingRate},
                {"withholdingFile", withholdingFile},
                {"incomeMethod", incomeMethod},
                {"encoding", encoding},
                {"pcnReport", pcnReport},
                {"dueReminders", dueReminders}});
}

size_t qHash(const ReportSettings &s, size_t seed) noexcept
{
    // Hashes 10 fields, then the result seeds the second call over the other 11, so both halves
    // count in the final value.
    seed = qHashMulti(seed, s.vatMonths, s.accountantEmail, s.monthlyExport, s.lockAfterReport, s.booksLockedUntil,
                      s.lastMonthlyExport, s.advanceTaxRate, s.pcnReport, s.autoIncomeReport, s.reportDay);
    return qHashMulti(seed, s.reportFrequency, s.incomeReportFormat, s.extraEmails, s.extraGetReports,
                      s.extraGetDocCopies, s.advanceNiRate, s.withholdingRate, s.withholdingFile, s.incomeMethod,
                      s.encoding, s.dueReminders);
}

VatReport VatReport::of(const JObj &o)
{
    // A missing group reads as an empty one: every figure from it takes its default.
    const JObj sales = o.obj("sales").value_or(JObj());
    const JObj inputs = o.obj("inputs").value_or(JObj());
    VatReport r;
    r.from = o.text("from");
    r.to = o.text("to");
    r.salesTaxable = Records::decimal(sales, "taxable");
    r.salesVat = Records::decimal(sales, "vat");
    r.salesExempt = Records::decimal(sales, "exempt");
    r.salesCount = Records::integer(sales, "count");
    r.inputsNet = Records::decimal(inputs, "net");
    r.assetsVat = Records::decimal(inputs, "assetsVat");
    r.otherVat = Records::decimal(inputs, "otherVat");
    r.inputsCount = Records::integer(inputs, "count");
    r.unclaimedVat = Records::decimal(inputs, "unclaimedVat");
    r.unallocated = Records::integer(inputs, "unallocated");
    r.invalidAllocation = Records::integer(inputs, "invalidAllocation");
    // due and pending sit at the top level of the answer, so they are read even when both groups
    // are missing.
    r.due = Records::decimal(o, "due");
    r.pending = Records::integer(o, "pending");
    return r;
}

size_t qHash(const VatReport &r, size_t seed) noexcept
{
    return qHashMulti(seed, r.from, r.to, r.salesTaxable, r.salesVat, r.salesExempt, r.salesCount, r.inputsNet,
                      r.assetsVat, r.otherVat, r.inputsCount, r.unclaimedVat, r.unallocated, r.due, r.pending,
                      r.invalidAllocation);
}

AdvanceReport AdvanceReport::of(const JObj &o)
{
    // Filled by position, so the values must follow the declaration order: turnover, rate,
    // advance, withheld, due. All five are Decimal, and a swap would still compile with figures in
    // the wrong fields.
    return {Records::decimal(o, "turnover"), Records::decimal(o, "rate"), Records::decimal(o, "advance"),
            Records::decimal(o, "withheld"), Records::decimal(o, "due")};
}

size_t qHash(const AdvanceReport &r, size_t seed) noexcept
{
    return qHashMulti(seed, r.turnover, r.rate, r.advance, r.withheld, r.due);
}

ExpenseReport ExpenseReport::of(const JObj &o)
{
    ExpenseReport r;
    r.count = Records::integer(o, "count");
    r.net = Records::decimal(o, "net");
    r.vat = Records::decimal(o, "vat");
    r.vatClaimed = Records::decimal(o, "vatClaimed");
    r.total = Records::decimal(o, "total");
    r.originals = Records::integer(o, "originals");
    r.originalsSize = Records::integer(o, "originalsSize");
    return r;
}

size_t qHash(const ExpenseReport &r, size_t seed) noexcept
{
    return qHashMulti(seed, r.count, r.net, r.vat, r.vatClaimed, r.total, r.originals, r.originalsSize);
}

PnlLine PnlLine::of(const JObj &o)
{
    // Positional too: label and share are both text, full and amount both Decimal, so reordering
    // PnlLine's fields means reordering this list.
    return {o.text("label"), o.text("share"), Records::decimal(o, "full"), Records::decimal(o, "amount")};
}

size_t qHash(const PnlLine &l, size_t seed) noexcept
{
    return qHashMulti(seed, l.label, l.share, l.full, l.amount);
}

PnlReport PnlReport::of(const JObj &o)
{
    PnlReport r;
    r.method = o.text("method");
    r.share = o.text("share");
    r.sales = Records::decimal(o, "sales");
    r.credits = Records::decimal(o, "credits");
    r.received = Records::decimal(o, "received");
    r.lines = Records::listOf<PnlLine>(o, "lines");
    r.assets = Records::decimal(o, "assets");
    r.profit = Records::decimal(o, "profit");
    r.patur = o.boolean("patur");
    return r;
}

IncomeByName IncomeByName::of(const JObj &o)
{
    IncomeByName r;
    // Entries keep the order sent, and a repeated name gets a second entry instead of being
    // merged. Each is filled by position: name, income, brandId.
    for (const JObj &n : o.objs("names"))
        r.names.append({n.text("name"), Records::decimal(n, "income"), n.text("brandId")});
    // Read apart from the entries, so nothing here makes it equal their sum.
    r.total = Records::decimal(o, "total");
    return r;
}

size_t qHash(const PnlReport &r, size_t seed) noexcept
{
    // The lines are hashed in list order through PnlLine's own overload, in keeping with equality,
    // where the same lines in another order make a different report.
    return qHashMulti(seed, r.method, r.share, r.sales, r.credits, r.received, r.lines, r.assets, r.profit,
                      r.patur);
}
