/*
 * Turns the server's JSON answers about the books into plain value records, with no accounting
 * arithmetic of its own. Records read their members by name and build nested records through those
 * types' own readers, so a trial balance's totals pass through the same reader as its rows.
 * BookList picks what to read from the kind the caller asked for, while a ledger's postings go
 * through a table of member setters. The readers keep no state between calls; an optional or a
 * flag is used where a missing value must stay distinct from zero.
 */
#include "Core/data/records/Books.h"

#include "Core/data/records/RecordCursor.h"
#include "Core/data/records/RecordSupport.h"

using Records::decimal;
using Records::integer;
using Records::listOf;

namespace {

// Elements that are not JSON numbers are skipped, so the result can be shorter than the array:
// [2023, "2024", null] gives just 2023. A number the strict parse refuses still takes a place, as
// the default Decimal's whole value.
QList<qint64> integers(const JObj &o, QAnyStringView key)
{
    QList<qint64> out;
    for (const Json &v : o.arr(key)) {
        if (v.isNum())
            out.append(Decimal::strict(v.literal()).value_or(Decimal()).toLong());
    }
    return out;
}

// Each member a ledger's posting sends, read as its getter would read it by name.
constexpr auto LEDGER_ROW_MEMBERS = Records::members<BookLedger::Row>({
    {"entryId", Records::asText<&BookLedger::Row::entryId>},
    {"date", Records::asText<&BookLedger::Row::date>},
    {"number", [](BookLedger::Row &r, const JsonCursor &v, JsonTextBatch &) { r.number = Records::integerAt(v); }},
    {"details", Records::asText<&BookLedger::Row::details>},
    {"debit", [](BookLedger::Row &r, const JsonCursor &v, JsonTextBatch &) { r.debit = Records::decimalAt(v); }},
    {"credit", [](BookLedger::Row &r, const JsonCursor &v, JsonTextBatch &) { r.credit = Records::decimalAt(v); }},
    {"balance", [](BookLedger::Row &r, const JsonCursor &v, JsonTextBatch &) { r.balance = Records::decimalAt(v); }},
});

// The per-object reader that BookLedger::of hands to Records::listBy. It must depend on nothing
// but its argument, because rows may be decoded on several threads at once.
BookLedger::Row ledgerRowOf(const JObj &o)
{
    return Records::recordOf(LEDGER_ROW_MEMBERS, JsonCursor(o));
}

} // namespace

BooksYear BooksYear::of(const JObj &o)
{
    BooksYear y;
    y.year = integer(o, "year");
    // Reading the year as an integer gives 0 when it is missing, so this flag is what separates an
    // answer without a year from one that sent 0.
    y.hasYear = o.dec("year").has_value();
    y.years = integers(o, "years");
    y.started = o.text("started");
    y.profit = decimal(o, "profit");
    y.bank = decimal(o, "bank");
    y.entries = integer(o, "entries");
    y.manual = integer(o, "manual");
    y.opening = integer(o, "opening");
    y.openingTotal = decimal(o, "openingTotal");
    y.openingFix = o.boolean("openingFix");
    y.bankOpen = integer(o, "bankOpen");
    y.late = integer(o, "late");
    y.lateFirst = o.text("lateFirst");
    y.noTax = o.strings("noTax");
    y.canClose = integer(o, "canClose");
    y.closed = integers(o, "closed");
    return y;
}

BookEntryRow BookEntryRow::of(const JObj &o)
{
    // Filled by position, so this order must follow the declaration order in the struct. Swapping
    // two text members would still compile and put the values under the wrong names.
    return {o.text("id"),   integer(o, "number"),   o.text("date"),           o.text("details"),
            o.text("kind"), o.text("kindName"), integer(o, "reversedBy"), decimal(o, "total")};
}

QString BookAccount::label() const
{
    return code + QStringLiteral(" · ") + name;
}

BookAccount BookAccount::of(const JObj &o)
{
    BookAccount a;
    a.id = o.text("id");
    a.code = o.text("code");
    a.name = o.text("name");
    a.kind = o.text("kind");
    a.group = o.text("group");
    a.sectionName = o.text("sectionName");
    a.system = o.text("system");
    a.balance = decimal(o, "balance");
    a.hidden = o.boolean("hidden");
    a.used = o.boolean("used");
    return a;
}

QList<BookAccount> BookAccount::listOf(const JObj &reply)
{
    // The Records:: qualifier is needed: inside this class the plain name finds this very method,
    // which hides the template brought in by the using declaration.
    return Records::listOf<BookAccount>(reply, "accounts");
}

BookTrialRow BookTrialRow::of(const JObj &o)
{
    // Positional like the other row readers. BookList::of also uses it for the totals object,
    // where an id, code or name that is not sent stays empty.
    return {o.text("id"),        o.text("code"),      o.text("name"),       decimal(o, "opening"),
            decimal(o, "debit"), decimal(o, "credit"), decimal(o, "closing")};
}

BookReportRow BookReportRow::of(const JObj &o)
{
    return {o.text("id"), o.text("code"), o.text("name"), integer(o, "section"), decimal(o, "amount")};
}

BookList::BankLine BookList::BankLine::of(const JObj &o)
{
    return {o.text("id"),   o.text("name"),      o.text("details"),   o.text("date"),
            o.text("bank"), o.boolean("handled"), decimal(o, "amount")};
}

// The kind must be the one the request was made for, as the reply is not checked against it. An
// unknown kind fills just the paging members and leaves the lists empty.
BookList BookList::of(const QString &kind, const JObj &o)
{
    BookList l;
    l.more = o.boolean("more");
    // Kept optional so that a reply naming no next offset is not taken for one that names offset
    // 0.
    l.next = Records::optInteger(o, "next");
    l.total = integer(o, "total");
    if (kind == u"entries") {
        l.entries = listOf<BookEntryRow>(o, "entries");
    } else if (kind == u"bank") {
        l.lines = listOf<BankLine>(o, "lines");
    } else if (kind == u"accounts") {
        l.accounts = BookAccount::listOf(o);
    } else if (kind == u"trial") {
        l.trial = listOf<BookTrialRow>(o, "rows");
        l.trialTotals = BookTrialRow::of(o.obj("totals").value_or(JObj()));
        // For the trial balance the flag sits inside "totals"; for the two reports below it is
        // read from the top level of the reply.
        l.balanced = o.obj("totals").value_or(JObj()).boolean("balanced");
    } else if (kind == u"pnl" || kind == u"balance") {
        // Profit and loss and the balance sheet share this branch. Each group carries its own rows
        // and total, and a figure that one of the reports does not send keeps its default.
        for (const JObj &g : o.objs("groups"))
            l.groups.append({g.text("title"), listOf<BookReportRow>(g, "rows"), decimal(g, "total")});
        l.profit = decimal(o, "profit");
        l.totalAssets = decimal(o, "totalAssets");
        l.totalClaims = decimal(o, "totalClaims");
        l.balanced = o.boolean("balanced");
        for (const JObj &s : o.objs("sections"))
            l.sections.append({s.text("code"), s.text("name"), decimal(s, "amount")});
    }
    return l;
}

BookClosed BookClosed::of(const JObj &o)
{
    return {integer(o, "year"), listOf<BookReportRow>(o, "opening")};
}

BookEntry BookEntry::of(const JObj &o)
{
    BookEntry e;
    e.id = o.text("id");
    // An entry without a number stays without one here, whereas the links to a reversed or
    // reversing entry fall back to 0.
    e.number = Records::optInteger(o, "number");
    e.details = o.text("details");
    e.date = o.text("date");
    e.kind = o.text("kind");
    e.kindName = o.text("kindName");
    e.reference = o.text("reference");
    e.reverses = integer(o, "reverses");
    e.reversedBy = integer(o, "reversedBy");
    e.createdBy = o.text("createdBy");
    e.canReverse = o.boolean("canReverse");
    e.bankTx = o.strings("bankTx");
    for (const JObj &line : o.objs("lines")) {
        e.lines.append({line.text("accountId"), line.text("code"), line.text("name"), line.text("note"),
                        decimal(line, "debit"), decimal(line, "credit")});
    }
    return e;
}

BookLedger BookLedger::of(const JObj &o)
{
    BookLedger l;
    // A reply without an account still gives a ledger: the empty object yields a BookAccount with
    // empty texts and default values.
    l.account = BookAccount::of(o.obj("account").value_or(JObj()));
    l.opening = decimal(o, "opening");
    l.closing = decimal(o, "closing");
    // A long ledger's postings are decoded in parts on the pool's threads, each made in its place.
    l.rows = Records::listBy(o, "rows", ledgerRowOf);
    return l;
}

qint64 BookStart::startYear(qint64 fallback) const
{
    bool ok = false;
    const qint64 y = date.left(4).toLongLong(&ok);
    // The length test matters because a short text can still parse: "202" reads as the number 202
    // but gives the fallback, while "2024-05-01" gives 2024. An empty date fails the parse itself.
    return ok && date.size() >= 4 ? y : fallback;
}

QString BookStart::equityLabel() const
{
    return equityCode + QStringLiteral(" · ") + equityName;
}

// Debit and credit stay optional per line, so an amount not yet entered differs from an entered 0.
// A missing equity object leaves its code and name empty.
BookStart BookStart::of(const JObj &o)
{
    BookStart s;
    s.date = o.text("date");
    for (const JObj &l : o.objs("lines"))
        s.lines.append({l.text("accountId"), l.dec("debit"), l.dec("credit"), l.text("note")});
    const JObj equity = o.obj("equity").value_or(JObj());
    s.equityCode = equity.text("code");
    s.equityName = equity.text("name");
    return s;
}
