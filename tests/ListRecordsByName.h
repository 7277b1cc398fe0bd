/*
 * Builds each record in one pass: a function makes a fresh record, asks the JObj for one member
 * name after another and puts each answer in a field, so the order of the members sent plays no
 * part. Nested lists are read by handing the small functions, such as timeByName, to
 * Records::listBy as pointers. Some nested objects, such as an address or a settlement, go to the
 * of() function of their own type. Nothing is shared between calls. The two same... functions
 * compare rows, and look at how a figure is written as well as at its value.
 */
#pragma once

// A case, a client, a document, an expense, a ledger's posting and a movement of the client-money
// register read the way every other record is read: the object asked for each name the record
// knows. The records' own readings go over
// the members sent, in their order; the tests and the fuzz target hold the two
// readings to the same record (each record's equality covers every field).

#include "Core/Json.h"
#include "Core/data/records/Books.h"
#include "Core/data/records/Catalog.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/Doc.h"
#include "Core/data/records/Expense.h"
#include "Core/data/records/LegalCase.h"
#include "Core/data/records/TrustBook.h"
#include "Core/data/records/RecordSupport.h"

namespace ListRecordsByName {

using Records::decimal;
using Records::integer;

// Handed to Records::listBy by caseByName for the member "time", so the signature must stay a
// plain function of one JObj.
inline CaseTime timeByName(const JObj &o)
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

inline CaseCost costByName(const JObj &o)
{
    CaseCost c;
    c.id = o.text("id");
    c.kind = o.text("kind");
    c.description = o.text("description");
    c.amount = decimal(o, "amount");
    c.date = o.text("date");
    // A flag here, although the member "clientName" is text in the case, the expense-register and
    // the document readings; reading it with text() would not suit this field.
    c.clientName = o.boolean("clientName");
    c.voucher = o.text("voucher");
    c.state = o.text("state");
    c.docId = o.text("docId");
    c.fileId = o.text("fileId");
    return c;
}

inline CaseStep stepByName(const JObj &o)
{
    CaseStep s;
    s.id = o.text("id");
    s.title = o.text("title");
    // The share is read with dec(), whose answer can be empty, while the amount below goes through
    // decimal(), which gives a plain figure. Swapping the two readers would change what a step
    // without the member looks like.
    s.pct = o.dec("pct");
    s.amount = decimal(o, "amount");
    s.reachedOn = o.text("reachedOn");
    s.state = o.text("state");
    s.docId = o.text("docId");
    return s;
}

inline CaseMove moveByName(const JObj &o)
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
    // When nonBlankStr gives no value, the purpose becomes "fees", so a movement sent without one
    // compares equal to one sent with "fees". A purpose that does come through, say "costs", is
    // kept as it is.
    m.purpose = Records::nonBlankStr(o, "purpose").value_or(QStringLiteral("fees"));
    m.sign = integer(o, "sign");
    m.reverses = o.text("reverses");
    m.reversesKind = o.text("reversesKind");
    m.reversesDate = o.text("reversesDate");
    m.reversed = o.boolean("reversed");
    m.settled = o.boolean("settled");
    m.pending = o.boolean("pending");
    return m;
}

inline CaseDoc docByName(const JObj &o)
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

inline CaseFile fileByName(const JObj &o)
{
    CaseFile f;
    f.id = o.text("id");
    f.name = o.text("name");
    // The member is "contentType" though the field is called type; the original of an expense, in
    // originalByName, is read from a member called "type" instead.
    f.type = o.text("contentType");
    f.size = integer(o, "size");
    f.expenseId = o.text("expenseId");
    return f;
}

inline CaseConflict conflictByName(const JObj &o)
{
    // Filled by position: the three texts must stand in the order CaseConflict takes them. As all
    // are texts, a swap would still compile and put a name in the wrong field.
    return {o.text("kind"), o.text("name"), o.text("caseName")};
}

inline CaseRate rateByName(const JObj &o)
{
    CaseRate r;
    r.userId = o.text("userId");
    r.name = o.text("name");
    // The field holds text, not a figure. The member is read as a decimal, normalized and then
    // written out again, so records are compared by the normalized writing and not by the
    // characters that were sent.
    r.rate = decimal(o, "rate").normalized().toString();
    return r;
}

inline LegalCase caseByName(const JObj &o)
{
    LegalCase c;
    // Taken once, before any field is set, and used down to the rates near the end. The rare part
    // is asked for whatever the object holds, so a case that sends none of these members passes
    // through here in the same way.
    LegalCase::Rare &rare = c.rareToWrite();
    c.id = o.text("id");
    c.clientId = o.text("clientId");
    c.clientName = o.text("clientName");
    c.name = o.text("name");
    c.field = o.text("field");
    c.caseNumber = o.text("caseNumber");
    c.court = o.text("court");
    c.opposing = o.text("opposing");
    rare.opposingId = o.text("opposingId");
    c.feeKind = o.text("feeKind");
    c.rate = o.dec("rate");
    // Six is handed over as the fallback, where the other whole numbers of a case rely on the
    // reader's own default. A case without this member must therefore not be expected to read as
    // the others do.
    c.unitMinutes = integer(o, "unitMinutes", 6);
    c.retainerAmount = o.dec("retainerAmount");
    c.retainerHours = o.dec("retainerHours");
    // Read as an optional number, so that a case with no such day can be told from one with a
    // number in it.
    rare.retainerDay = Records::optInteger(o, "retainerDay");
    c.totalFee = o.dec("totalFee");
    c.percent = o.dec("percent");
    rare.percentMin = o.dec("percentMin");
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
    rare.ready = o.text("ready");
    rare.readyIndex = integer(o, "readyIndex");
    rare.milestoneCount = integer(o, "milestoneCount");
    c.status = o.text("status");
    rare.drafts = integer(o, "drafts");
    rare.links = integer(o, "links");
    c.patur = o.boolean("patur");
    // The lists are built one element at a time by the functions above. Several member names
    // differ from their fields: "expenses" fills costsList, "milestones" fills steps, "trustMoves"
    // fills moves and "documents" fills docs. Renaming a field must leave the quoted name alone.
    c.time = Records::listBy(o, "time", &timeByName);
    c.costsList = Records::listBy(o, "expenses", &costByName);
    c.steps = Records::listBy(o, "milestones", &stepByName);
    c.moves = Records::listBy(o, "trustMoves", &moveByName);
    c.docs = Records::listBy(o, "documents", &docByName);
    c.files = Records::listBy(o, "files", &fileByName);
    rare.conflicts = Records::listBy(o, "conflicts", &conflictByName);
    rare.linkUntil = o.text("linkUntil");
    // The result of obj() is passed on untested, so casePurposeAmounts has to deal with an object
    // that was not sent. The two objects below are tested first, and their fields keep what a new
    // LegalCase holds when nothing came.
    c.trustBy = casePurposeAmounts(o.obj("trustBy"));
    if (const auto f = o.obj("agreementFile"))
        c.agreementFile = fileByName(*f);
    rare.rates = Records::listBy(o, "rates", &rateByName);
    if (const auto s = o.obj("settle"))
        c.settle = CaseSettle::of(*s);
    return c;
}

inline Client clientByName(const JObj &o)
{
    Client c;
    c.id = o.text("id");
    c.number = integer(o, "number");
    c.name = o.text("name");
    c.kind = o.text("kind");
    c.taxId = o.text("taxId");
    c.email = o.text("email");
    c.phone = o.text("phone");
    c.contactName = o.text("contactName");
    // The address and the bank account are handed on without a test, which leaves a missing object
    // to the of() functions of those types.
    c.address = Address::of(o.obj("address"));
    c.paymentTermsDays = integer(o, "paymentTermsDays");
    // A client without a currency reads as "ILS"; the same fallback is used for a document's
    // currency in documentByName.
    c.currency = Records::textOr(o, "currency", QStringLiteral("ILS"));
    c.notes = o.text("notes");
    c.status = o.text("status");
    c.openTotal = o.dec("openTotal");
    c.bank = BankAccount::of(o.obj("bank"));
    c.logo = integer(o, "logo");
    c.logoLight = o.boolean("logoLight");
    c.logoState = o.text("logoState");
    c.logoSource = o.text("logoSource");
    c.logoSite = o.text("logoSite");
    c.generalTotal = o.dec("generalTotal");
    return c;
}

inline ExpenseOriginal originalByName(const JObj &o)
{
    ExpenseOriginal e;
    e.name = o.text("name");
    e.type = o.text("type");
    e.size = integer(o, "size");
    // One page is the fallback for an original. The expense's own "pages", in expenseByName, is
    // read without a fallback of its own, so the two can differ when neither was sent.
    e.pages = integer(o, "pages", 1);
    // The presence of "sourcePages" alone decides whether there is a cut. With pageFrom 3, pageTo
    // 5 and sourcePages 12 the cut is {3, 5, 12}; with sourcePages 12 and nothing else it is {1,
    // 1, 12}. Should sourcePages be missing, the page numbers are ignored even if they were sent.
    if (const auto source = o.dec("sourcePages"))
        e.cut = ReceiptCut{integer(o, "pageFrom", 1), integer(o, "pageTo", 1), source->toLong()};
    return e;
}

inline Expense expenseByName(const JObj &o)
{
    Expense e;
    // As in caseByName, the rare part is taken for writing at once and filled among the other
    // fields, whether or not its members were sent.
    Expense::Rare &rare = e.rareToWrite();
    e.id = o.text("id");
    e.date = o.text("date");
    e.supplierName = o.text("supplierName");
    e.supplierTaxId = o.text("supplierTaxId");
    e.reference = o.text("reference");
    e.description = o.text("description");
    e.categoryId = o.text("categoryId");
    e.categoryName = o.text("categoryName");
    e.total = decimal(o, "total");
    e.vat = decimal(o, "vat");
    e.vatDeductible = decimal(o, "vatDeductible");
    e.net = decimal(o, "net");
    e.isAsset = o.boolean("isAsset");
    e.allocationNumber = o.text("allocationNumber");
    rare.allocationStatus = o.text("allocationStatus");
    e.needsAllocation = o.boolean("needsAllocation");
    e.vatClaimed = decimal(o, "vatClaimed");
    // An expense without this object keeps the original a new Expense starts with; originalByName
    // is not called with an empty object, which would have given it a page count of 1.
    if (const auto original = o.obj("original"))
        e.original = originalByName(*original);
    e.mailCheck = o.boolean("mailCheck");
    rare.mailVia = o.text("mailVia");
    rare.mailFrom = o.text("mailFrom");
    rare.items = ExpenseItem::list(o, "items", false);
    e.itemsSaved = o.boolean("itemsSaved");
    rare.details = ExpenseDetails::of(o.obj("details"));
    rare.docKind = o.text("docKind");
    e.pages = integer(o, "pages");
    e.readPending = o.boolean("readPending");
    e.missingDoc = o.boolean("missingDoc");
    e.createdAt = o.text("createdAt");
    // Both counts are read from the nested object, not from the expense. Without the object no
    // CatalogResult is assigned, which keeps "nothing was sent" apart from a result with two zero
    // counts.
    if (const auto catalog = o.obj("catalog"))
        rare.catalog = CatalogResult{integer(*catalog, "added"), integer(*catalog, "existing")};
    // Goes through flagOrTrue, unlike the flags above that use boolean(). Changing it to boolean()
    // would change how an expense that lacks the member is read.
    e.inReports = Records::flagOrTrue(o, "inReports");
    rare.reportMonth = o.text("reportMonth");
    rare.payrollMonth = o.text("payrollMonth");
    return e;
}

inline BookLedger::Row postingByName(const JObj &o)
{
    // Filled by position as well. Debit, credit and balance are all decimals in a row, so a
    // changed order would compile and show up only as wrong figures.
    return {o.text("entryId"), o.text("date"), integer(o, "number"), o.text("details"), decimal(o, "debit"),
            decimal(o, "credit"), decimal(o, "balance")};
}

// Two postings alike in every field, their figures written alike too.
inline bool samePosting(const BookLedger::Row &a, const BookLedger::Row &b)
{
    // Equal value is not enough: if 12.5 and 12.50 compare equal but toString() gives different
    // texts for them, the postings count as different. This catches a reading that loses the way a
    // figure was written.
    const auto same = [](const Decimal &x, const Decimal &y) { return x == y && x.toString() == y.toString(); };
    return a.entryId == b.entryId && a.date == b.date && a.number == b.number && a.details == b.details
           && same(a.debit, b.debit) && same(a.credit, b.credit) && same(a.balance, b.balance);
}

// A register's movement; its id is the decoding's own, not read.
inline RegisterRow registerRowByName(const JObj &o)
{
    // The id keeps its initial value, which is why sameRegisterRow leaves it out of the
    // comparison.
    RegisterRow r;
    r.date = o.text("date");
    r.caseId = o.text("caseId");
    r.caseName = o.text("caseName");
    r.clientName = o.text("clientName");
    r.kind = o.text("kind");
    r.amount = decimal(o, "amount");
    r.party = o.text("party");
    r.reference = o.text("reference");
    r.balance = decimal(o, "balance");
    r.sign = integer(o, "sign");
    r.pending = o.boolean("pending");
    return r;
}

// Two movements alike in every field but their ids, their figures written alike too.
inline bool sameRegisterRow(const RegisterRow &a, const RegisterRow &b)
{
    const auto same = [](const Decimal &x, const Decimal &y) { return x == y && x.toString() == y.toString(); };
    // The fields are listed by hand, so a field added to RegisterRow goes unchecked until it is
    // read in registerRowByName and compared here.
    return a.date == b.date && a.caseId == b.caseId && a.caseName == b.caseName && a.clientName == b.clientName
           && a.kind == b.kind && same(a.amount, b.amount) && a.party == b.party && a.reference == b.reference
           && same(a.balance, b.balance) && a.sign == b.sign && a.pending == b.pending;
}

// A document as its getters read it by name, each seldom-sent member written
// into its rare part whatever it is (equality reads the part, made or not).
inline Doc documentByName(const JObj &o)
{
    Doc d;
    d.id = o.text("id");
    d.type = o.text("type");
    d.typeName = o.text("typeName");
    d.status = o.text("status");
    d.number = Records::optInteger(o, "number");
    d.numberText = o.str("numberText");
    d.issueDate = o.str("issueDate");
    d.dueDate = o.str("dueDate");
    d.clientId = o.str("clientId");
    d.clientName = o.text("clientName");
    d.currency = Records::textOr(o, "currency", QStringLiteral("ILS"));
    d.vatRate = decimal(o, "vatRate");
    d.subtotal = decimal(o, "subtotal");
    d.vatTotal = decimal(o, "vatTotal");
    d.total = decimal(o, "total");
    d.paidTotal = decimal(o, "paidTotal");
    d.title = o.text("title");
    d.allocationState = o.text("allocationState");
    d.allocationNumber = o.str("allocationNumber");
    d.origin = Records::textOr(o, "origin", QStringLiteral("mirul"));
    // The origin must be read before this test, since it, and not the presence of the object,
    // decides. An "imported" object sent along with another origin is ignored; with the origin
    // "imported" and no object, of() is still called and has to cope with that.
    if (d.origin == u"imported")
        d.imported = DocImported::of(o.obj("imported"));
    d.inReports = Records::flagOrTrue(o, "inReports");
    d.openAmount = o.dec("openAmount");
    d.issuedAt = o.text("issuedAt");
    d.paymentMethods = o.strings("paymentMethods");
    d.suggested = o.boolean("suggested");
    d.alertSeen = o.boolean("alertSeen");
    d.uninvoiced = o.dec("uninvoiced");
    // Blank entries are dropped and the rest keep their order. Three entries with a blank one in
    // the middle give a list of two, so a position in the list need not be the position sent.
    for (const QString &item : o.strings("items")) {
        if (!Records::isBlank(item))
            d.items.append(item);
    }
    d.fromClient = o.boolean("fromClient");
    d.clientOccasional = o.boolean("clientOccasional");
    d.linkRole = o.text("linkRole");
    for (const JObj &link : o.objs("links"))
        d.links.append(DocLink::of(link));
    // CreditOf::of reads these entries and those of "creditOf" further down; the two lists share
    // one element type but land in different parts of the document.
    for (const JObj &of : o.objs("receiptOf"))
        d.receiptOf.append(CreditOf::of(of));
    if (const auto delivery = o.obj("delivery"))
        d.delivery = DeliveryState::of(*delivery);
    d.roundAgorot = o.boolean("roundAgorot");
    d.payOnline = o.boolean("payOnline");
    d.testPayment = o.boolean("testPayment");

    // From here on the fields belong to the rare part, reached through this one reference to d.
    Doc::Rare &r = d.rareToWrite();
    r.notes = o.text("notes");
    r.lang = Records::textOr(o, "lang", QStringLiteral("he"));
    r.decision = o.text("decision");
    r.decidedName = o.text("decidedName");
    r.decidedAt = o.text("decidedAt");
    r.originalAt = o.text("originalAt");
    r.businessOriginalAt = o.text("businessOriginalAt");
    r.suggestedBy = o.text("suggestedBy");
    r.suggestedAt = o.text("suggestedAt");
    r.clientMessage = o.text("clientMessage");
    r.decisionNote = o.text("decisionNote");
    r.clientPhone = o.text("clientPhone");
    // One nested object is spread over four flat fields. They are set together or not at all:
    // without the object, all four keep their initial values.
    if (const auto refused = o.obj("allocRefused")) {
        r.allocRefusedField = refused->text("field");
        r.allocRefusedTitle = refused->text("title");
        r.allocRefusedLine = refused->text("line");
        r.allocRefusedValue = refused->text("value");
    }
    r.linkedNote = o.text("linkedNote");
    r.creditReason = o.text("creditReason");
    r.rateDate = o.text("currencyRateDate");
    r.brandId = o.text("brandId");
    r.brandName = o.text("brandName");
    r.basedOnId = o.str("basedOnId");
    r.notice = o.str("notice");
    r.allocationError = o.str("allocationError");
    r.cancelDocId = o.str("cancelDocId");
    r.voidReason = o.str("voidReason");
    r.editedOn = o.str("editedOn");
    r.issuedOn = o.str("issuedOn");
    r.allocationAttempts = integer(o, "allocationAttempts");
    // The fallback is 1, so a document without a rate reads as one to one and not as whatever
    // decimal() gives by default.
    r.currencyRate = decimal(o, "currencyRate", Decimal(1));
    r.discountTotal = decimal(o, "discountTotal");
    r.rounding = decimal(o, "rounding");
    r.payOpen = o.dec("payOpen");
    r.totalIls = o.dec("totalIls");
    r.vatTotalIls = o.dec("vatTotalIls");
    for (const JObj &of : o.objs("creditOf"))
        r.creditOf.append(CreditOf::of(of));
    // The object is read in full first and then judged by its refund. A refund of 25 stores it; a
    // refund of 0 or below leaves r.paidTwice as it was, just as if the object had not been sent.
    // The record's own reading must apply the same test for the two to agree.
    if (const auto twice = o.obj("paidTwice")) {
        // A double payment matters only while there is something to refund.
        if (PaidTwice p = PaidTwice::of(*twice); p.refund > Decimal())
            r.paidTwice = p;
    }
    // Each of these five objects is converted only when it was sent, so a missing one leaves its
    // field at its initial state.
    if (const auto ref = o.obj("creditRef"))
        r.creditRef = CreditRef::of(*ref);
    if (const auto paid = o.obj("receiptPaid"))
        r.receiptPaid = Doc::ReceiptPaid::of(*paid);
    if (const auto donation = o.obj("donation"))
        r.donation = DonationReport::of(*donation);
    if (const auto cancels = o.obj("cancels"))
        r.cancels = MinusRef::of(*cancels);
    if (const auto by = o.obj("cancelledBy"))
        r.cancelledBy = MinusRef::of(*by);
    return d;
}

} // namespace ListRecordsByName
