/*
 * Decodes a legal case and its nested records from JSON objects. LegalCase::of is the top of the
 * chain: it reads the case's own fields by name, hands the member arrays to Records::listOf, which
 * decodes the elements with their type's own of, and decodes the agreement file and the settlement
 * when those objects are present. The decoders share no state and do not check one field against
 * another, so figures are taken as they were sent. LegalCase::sub works on a case that is already
 * filled.
 */
#include "Core/data/models/LegalCase.h"

#include "Core/data/models/RecordSupport.h"

#include <QStringList>

using Records::decimal;
using Records::integer;

CaseTime CaseTime::of(const JObj &o)
{
    CaseTime t;
    t.id = o.text("id");
    t.date = o.text("date");
    t.hours = decimal(o, "hours");
    t.rate = decimal(o, "rate");
    t.amount = decimal(o, "amount");
    t.description = o.text("description");
    t.state = o.text("state");
    t.docId = o.text("docId");
    t.workerId = o.text("workerId");
    t.worker = o.text("worker");
    return t;
}

CaseCost CaseCost::of(const JObj &o)
{
    CaseCost c;
    c.id = o.text("id");
    c.kind = o.text("kind");
    c.description = o.text("description");
    c.amount = decimal(o, "amount");
    c.date = o.text("date");
    c.clientName = o.boolean("clientName");
    c.voucher = o.text("voucher");
    c.state = o.text("state");
    c.docId = o.text("docId");
    c.fileId = o.text("fileId");
    return c;
}

CaseStep CaseStep::of(const JObj &o)
{
    CaseStep s;
    s.id = o.text("id");
    s.title = o.text("title");
    s.pct = o.dec("pct");
    s.amount = decimal(o, "amount");
    s.reachedOn = o.text("reachedOn");
    s.state = o.text("state");
    s.docId = o.text("docId");
    return s;
}

CaseMove CaseMove::of(const JObj &o)
{
    CaseMove m;
    m.id = o.text("id");
    m.kind = o.text("kind");
    m.amount = decimal(o, "amount");
    m.date = o.text("date");
    m.party = o.text("party");
    m.reference = o.text("reference");
    m.note = o.text("note");
    m.docId = o.text("docId");
    m.balance = decimal(o, "balance");
    // Older movements carry no purpose; they were all held for fees.
    m.purpose = Records::nonBlankStr(o, "purpose").value_or(QStringLiteral("fees"));
    m.sign = integer(o, "sign");
    // The reverses fields and the two flags below are copied independently; nothing here checks
    // that they agree with each other.
    m.reverses = o.text("reverses");
    m.reversesKind = o.text("reversesKind");
    m.reversesDate = o.text("reversesDate");
    m.reversed = o.boolean("reversed");
    m.settled = o.boolean("settled");
    return m;
}

CaseDoc CaseDoc::of(const JObj &o)
{
    CaseDoc d;
    d.id = o.text("id");
    d.type = o.text("type");
    d.typeName = o.text("typeName");
    d.number = o.text("number");
    d.date = o.text("date");
    d.status = o.text("status");
    d.total = decimal(o, "total");
    d.open = decimal(o, "open");
    d.role = o.text("role");
    d.clientExpense = o.boolean("clientExpense");
    d.lateDays = integer(o, "lateDays");
    return d;
}

CaseFile CaseFile::of(const JObj &o)
{
    CaseFile f;
    f.id = o.text("id");
    f.name = o.text("name");
    // The JSON member is contentType although the field is type; RentalFile reads its type from
    // the same member name.
    f.type = o.text("contentType");
    f.size = integer(o, "size");
    f.expenseId = o.text("expenseId");
    return f;
}

CaseConflict CaseConflict::of(const JObj &o)
{
    // Filled by position, and all three values are text, so reordering the struct's members would
    // swap them without a compiler error.
    return {o.text("kind"), o.text("name"), o.text("caseName")};
}

CaseRate CaseRate::of(const JObj &o)
{
    CaseRate r;
    r.userId = o.text("userId");
    r.name = o.text("name");
    // Kept as text rather than as a Decimal, so it has to be parsed again before it can be used in
    // a calculation.
    r.rate = decimal(o, "rate").normalized().toString();
    return r;
}

CaseSettled CaseSettled::of(const JObj &o)
{
    CaseSettled s;
    s.id = o.text("id");
    s.date = o.text("date");
    s.compensation = decimal(o, "compensation");
    s.percent = decimal(o, "percent");
    s.fee = decimal(o, "fee");
    s.vat = decimal(o, "vat");
    s.costs = decimal(o, "costs");
    s.toClient = decimal(o, "toClient");
    s.feeDocId = o.text("feeDocId");
    s.reportFileId = o.text("reportFileId");
    return s;
}

// Nothing is calculated here: fee, VAT, costs and the client's share arrive ready made, and
// whether they add up is not checked.
CaseSettle CaseSettle::of(const JObj &o)
{
    CaseSettle s;
    s.compensation = decimal(o, "compensation");
    s.percent = decimal(o, "percent");
    s.fee = decimal(o, "fee");
    s.minUsed = o.boolean("minUsed");
    s.vatRate = decimal(o, "vatRate");
    s.vat = decimal(o, "vat");
    s.costs = decimal(o, "costs");
    s.toClient = decimal(o, "toClient");
    s.transfer = decimal(o, "transfer");
    // Without a "last" object the member keeps its initial state instead of being filled with a
    // record of blanks and zeros.
    if (const auto last = o.obj("last"))
        s.last = CaseSettled::of(*last);
    return s;
}

Lawyer Lawyer::of(const JObj &o)
{
    return {o.text("id"), o.text("name")};
}

// Turns an object whose keys are not known in advance into a map of amounts. For example, {"fees":
// 1200, "costs": 300} gives two entries, which QMap holds in key order rather than in the order
// sent. A missing object and an empty one both give an empty map, so a caller cannot tell them
// apart.
QMap<QString, Decimal> casePurposeAmounts(const std::optional<JObj> &o)
{
    QMap<QString, Decimal> out;
    if (!o)
        return out;
    for (const QString &key : o->keys())
        out.insert(key, decimal(*o, key));
    return out;
}

LegalCase LegalCase::of(const JObj &o)
{
    LegalCase c;
    c.id = o.text("id");
    c.clientId = o.text("clientId");
    c.clientName = o.text("clientName");
    c.name = o.text("name");
    c.field = o.text("field");
    c.caseNumber = o.text("caseNumber");
    c.court = o.text("court");
    c.opposing = o.text("opposing");
    c.opposingId = o.text("opposingId");
    c.feeKind = o.text("feeKind");
    c.rate = o.dec("rate");
    c.unitMinutes = integer(o, "unitMinutes", 6);
    c.retainerAmount = o.dec("retainerAmount");
    c.retainerHours = o.dec("retainerHours");
    c.retainerDay = Records::optInteger(o, "retainerDay");
    c.totalFee = o.dec("totalFee");
    c.percent = o.dec("percent");
    c.percentMin = o.dec("percentMin");
    c.feeDoc = o.text("feeDoc");
    c.trustOn = o.boolean("trustOn");
    c.pageTrust = o.boolean("pageTrust");
    c.remind = o.boolean("remind");
    c.closedOn = o.text("closedOn");
    c.active = o.boolean("active");
    c.unbilled = decimal(o, "unbilled");
    c.waiting = decimal(o, "waiting");
    c.late = decimal(o, "late");
    c.lateDays = integer(o, "lateDays");
    c.costs = decimal(o, "costs");
    c.trust = decimal(o, "trust");
    c.hoursUsed = decimal(o, "hoursUsed");
    c.hoursOpen = decimal(o, "hoursOpen");
    c.ready = o.text("ready");
    c.readyIndex = integer(o, "readyIndex");
    // Read as sent rather than taken from the size of steps, so a case that arrives without its
    // milestones can still carry their count.
    c.milestoneCount = integer(o, "milestoneCount");
    c.status = o.text("status");
    c.drafts = integer(o, "drafts");
    c.links = integer(o, "links");
    c.patur = o.boolean("patur");
    c.time = Records::listOf<CaseTime>(o, "time");
    // The JSON names differ from the fields for several lists: "expenses" fills costsList, since
    // costs already holds an amount, while "milestones" fills steps, "trustMoves" fills moves and
    // "documents" fills docs. Changing a key to match its field would read a different member.
    c.costsList = Records::listOf<CaseCost>(o, "expenses");
    c.steps = Records::listOf<CaseStep>(o, "milestones");
    c.moves = Records::listOf<CaseMove>(o, "trustMoves");
    c.docs = Records::listOf<CaseDoc>(o, "documents");
    c.files = Records::listOf<CaseFile>(o, "files");
    c.conflicts = Records::listOf<CaseConflict>(o, "conflicts");
    c.linkUntil = o.text("linkUntil");
    c.trustBy = casePurposeAmounts(o.obj("trustBy"));
    // The test has to come first, because dereferencing an empty optional is undefined. A case
    // sent without this object keeps agreementFile in its initial state, and the same holds for
    // settle below.
    if (const auto f = o.obj("agreementFile"))
        c.agreementFile = CaseFile::of(*f);
    c.rates = Records::listOf<CaseRate>(o, "rates");
    if (const auto s = o.obj("settle"))
        c.settle = CaseSettle::of(*s);
    return c;
}

// Joins the case number and the name, in that order, and leaves out blank ones so that no stray
// separator appears: "123" and "Lease" give "123 · Lease", a name alone gives "Lease", and two
// blanks give an empty string.
QString LegalCase::sub() const
{
    QStringList parts;
    if (!Records::isBlank(caseNumber))
        parts.append(caseNumber);
    if (!Records::isBlank(name))
        parts.append(name);
    return parts.join(u" · ");
}
