/*
 * Checks the record readers by building JSON texts, reading them through the records' own
 * functions and through the functions of ListRecordsByName, and asking for equal results. Sample
 * texts and row templates feed small helpers that reorder, repeat, widen or retype members; the
 * _data slots turn these into test rows, and sameAsByName() or a loop in answers() compares the
 * two readings. The longer lists are read twice, without and with a Spread::Allowed alive, so the
 * result may not depend on whether the work was split. The last test counts live objects to see
 * that a decoding which throws leaves none behind.
 */
#include "Core/data/records/CasesPage.h"
#include "tests/TestMain.h"

#include "Core/Spread.h"
#include "Core/data/AnswerDecode.h"
#include "Core/data/records/Books.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/Doc.h"
#include "Core/data/records/Expense.h"
#include "Core/data/records/LegalCase.h"
#include "Core/data/records/RecordSupport.h"
#include "Core/data/records/TrustBook.h"

#include "LawRentFixtures.h"
#include "core/UnreadTrees.h"
#include "tests/ListRecordsByName.h"

#include <QJsonDocument>
#include <QObject>
#include <QTest>

#include <atomic>
#include <stdexcept>

// The records of the long lists (cases, clients, documents, expenses, a ledger's postings, the
// client-money register's movements) are read member by member in the order sent; this compares
// that reading with one that asks the
// object for each name, over records that send every member, none, every member
// as each kind it is not, repeated names, names out of order, unknown names and
// parts of another tree, and over whole answers, read in one piece and in parts.
class TestListRead : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot with its data by name: it runs the slot ending in _data first, then the
    // plain slot once for each row added. Renaming one of a pair without the other leaves the test
    // without its rows.
    void recordAsReadByName_data();
    void recordAsReadByName();
    void answers_data();
    void answers();
    void openFlagsOfALongPage();
    void aFailedRowUndoesThePartsRows_data();
    void aFailedRowUndoesThePartsRows();
};

namespace {

using ListRecordsByName::caseByName;
using ListRecordsByName::clientByName;
using ListRecordsByName::documentByName;
using ListRecordsByName::expenseByName;
using ListRecordsByName::postingByName;
using ListRecordsByName::registerRowByName;
using ListRecordsByName::samePosting;
using ListRecordsByName::sameRegisterRow;

// The top-level names here are also the list that everyMemberText() retypes, so a case member
// missing from this text is missing from those rows too. Amounts come as texts and as numbers, and
// the inner lists hold awkward elements: a bare 7 between two time entries, hours and pct as null,
// a clientName that is true, a purpose of one blank.
const char *const EVERY_CASE = R"({
 "id":"case-7","clientId":"c-7","clientName":"כהן ושות׳ \"הלקוח\"","name":"כהן נ׳ לוי","field":"ליטיגציה",
 "caseNumber":"12345-03-25","court":"מחוזי תל אביב","opposing":"לוי בע״מ","opposingId":"c-9","feeKind":"retainer",
 "rate":"450.50","unitMinutes":"15","retainerAmount":"5000","retainerHours":10,"retainerDay":"5.9","totalFee":"20000",
 "percent":"12.5","percentMin":"3000","feeDoc":"proforma","trustOn":true,"pageTrust":true,"remind":true,
 "closedOn":"2025-04-01","active":true,"unbilled":"1250.00","waiting":830,"late":"120","lateDays":"14.7",
 "costs":"45","trust":"2300","hoursUsed":"7.5","hoursOpen":"2.5","ready":"m2","readyIndex":1,"milestoneCount":3,
 "status":"late","drafts":2,"links":"4","patur":true,
 "time":[{"id":"t1","date":"2025-03-07","hours":"2.5","rate":"450","amount":"1125","description":"פגישה",
  "state":"open","docId":"d1","workerId":"u1","worker":"עו״ד כהן"},7,{"id":"t2","hours":null,"state":"billed"}],
 "expenses":[{"id":"x1","kind":"court","description":"אגרה","amount":"350","date":"2025-03-01","clientName":true,
  "voucher":"v1","state":"trust","docId":"d2","fileId":"f1"}],
 "milestones":[{"id":"m1","title":"כתב תביעה","pct":"25","amount":"5000","reachedOn":"2025-02-01",
  "state":"billed","docId":"d3"},{"id":"m2","pct":null}],
 "trustMoves":[{"id":"tm1","kind":"deposit","amount":"10000","date":"2025-01-05","party":"כהן","reference":"ref",
  "note":"הערה","docId":"d4","balance":"10000","purpose":" ","sign":-1,"reverses":"tm0","reversesKind":"fee",
  "reversesDate":"2025-01-04","reversed":true,"settled":true}],
 "documents":[{"id":"d5","type":"tax_invoice","typeName":"חשבונית מס","number":"1001","date":"2025-03-10",
  "status":"issued","total":"1170","open":"1170","role":"fee","clientExpense":true,"lateDays":3}],
 "files":[{"id":"f1","name":"קבלה.pdf","contentType":"application/pdf","size":"2048","expenseId":"x1"}],
 "conflicts":[{"kind":"opposing","name":"לוי","caseName":"תיק אחר"}],"linkUntil":"2025-05-01",
 "trustBy":{"fees":"1000","deal":"x","compensation":250},
 "agreementFile":{"id":"f2","name":"הסכם.pdf","contentType":"application/pdf","size":100},
 "rates":[{"userId":"u1","name":"כהן","rate":"350.50"}],
 "settle":{"compensation":"100000","percent":"20","fee":"20000","minUsed":true,"vatRate":"18","vat":"3600",
  "costs":"500","toClient":"75900","transfer":"75900","last":{"id":"s1","date":"2025-03-20","compensation":"1",
  "percent":"2","fee":"3","vat":"4","costs":"5","toClient":"6","feeDocId":"d6","reportFileId":"f3"}}
})";

// The number is a text with a fraction, "17.9", and the logo a plain number. The address is an
// object here while CLIENT_ROW sends a text, so both forms are compared.
const char *const EVERY_CLIENT = R"({
 "id":"c1","number":"17.9","name":"כהן שיווק","kind":"company","taxId":"514000001","email":"office@example.co.il",
 "phone":"050-1234567","contactName":"דנה כהן","address":{"street":"הרצל 1","city":"חיפה","zip":"3100001",
 "country":"IL"},"paymentTermsDays":30,"currency":"USD","notes":"לקוח ותיק","status":"archived",
 "openTotal":"1200.50","bank":{"bank":"12","branch":"600","account":"123456"},"logo":3,"logoLight":true,
 "logoState":"auto","logoSource":"site","logoSite":"example.co.il","generalTotal":"99000"
})";

// The arrays mix usable elements with doubtful ones: items holds blank texts and a 4, links a 7
// between two objects, creditOf a null and an empty object. Counts such as allocationAttempts
// (2.7) and sendings (2.9) carry fractions, so both readings have to bring them to the same value.
const char *const EVERY_DOC = R"({"id":"d-101","type":"receipt","typeName":"קבלה","status":"issued","number":1042,"numberText":"R-1042","issueDate":"2024-03-05","dueDate":"2024-04-04","clientId":"c-7","clientName":"כהן ובניו","currency":"USD","currencyRate":"3.6420","vatRate":0.17,"subtotal":1000,"discountTotal":"50.00","vatTotal":161.5,"total":1111.5,"paidTotal":-1111.5,"title":"Title","notes":"line 1\nline 2","lang":"en","basedOnId":"d-100","cancelDocId":"d-099","voidReason":"","notice":"server remark","allocationState":"granted","allocationNumber":"123456789","allocationError":"late","allocationAttempts":2.7,"decision":"approved","decidedName":"Dana","decidedAt":"2024-03-06T10:00:00Z","originalAt":"2024-03-05T09:00:00Z","businessOriginalAt":"2024-03-05T09:01:00Z","origin":"imported","imported":{"source":"other","ref":"X-1","sourceType":"inv","number":"77","allocation":"  ","withholding":"5%","original":true},"inReports":false,"openAmount":"0","issuedOn":"2024-03-05","issuedAt":"2024-03-05T09:00:00Z","editedOn":"2024-03-04","paymentMethods":["cash",3,"cheque"],"suggested":true,"suggestedBy":"bot","alertSeen":true,"suggestedAt":"2024-03-01T00:00:00Z","uninvoiced":"12.5","items":["Consulting","   ","",4,"  Design  "],"fromClient":true,"clientOccasional":true,"clientMessage":"thanks","decisionNote":"ok","clientPhone":"050-1234567","allocRefused":{"field":"taxId","title":"Tax id","line":"3","value":"000"},"linkRole":"receipt","links":[{"id":"d-90","type":"tax_invoice","typeName":"חשבונית מס","number":"90","amount":"500.00","currency":"","kind":"pays","manual":true,"payments":"2"},7,{"id":"d-91","number":91,"amount":"five"}],"linkedNote":"linked","creditOf":[{"id":"d-80","type":"tax_invoice","typeName":"חשבונית מס","number":"80","date":"2024-01-01"},null,{}],"receiptOf":[{"id":"d-90","number":"90"}],"delivery":{"state":"failed","at":"t1","channel":"email","recipient":"a@b.c","reason":"bounce","sentAt":"t2","deliveredAt":"t3","openedAt":"t4","failedAt":"t5","opens":"3","sendings":2.9,"stale":true,"seen":{"bounced":"t6","decided":"t7","count":3}},"roundAgorot":true,"rounding":-0.5,"payOnline":true,"payOpen":100,"testPayment":true,"paidTwice":{"refund":"20","paid":40,"receipts":2},"creditReason":"returned","creditRef":{"number":"INV-5","date":"2024-01-02"},"receiptPaid":{"open":300,"chosen":"250"},"currencyRateDate":"2024-03-04","totalIls":4048.08,"vatTotalIls":"588.18","donation":{"state":"reported","confirmation":"C-1","reportedAt":"t8","anonymous":true,"message":"m","line":"l"},"brandId":"b-2","brandName":"Brand","cancels":{"id":"d-50","typeName":"קבלה","number":"50","date":"2024-02-01","amount":1111.5},"cancelledBy":{"id":"d-60","amount":"-3"}})";

// Amounts alternate between text and number ("total":"117.00" beside "vat":17), and items has a
// bare "x" between two objects. The names inside original are repeated in EVERY_ORIGINAL, from
// which rows of their own are made.
const char *const EVERY_EXPENSE = R"({
 "id":"e1","date":"2025-03-05","supplierName":"פז \"דלק\"","supplierTaxId":"520000001","reference":"INV-9",
 "description":"דלק לרכב","categoryId":"cat1","categoryName":"רכב","total":"117.00","vat":17,"vatDeductible":"11.33",
 "net":"100","isAsset":true,"allocationNumber":"123456789","allocationStatus":"ok","needsAllocation":true,
 "vatClaimed":"11.33","original":{"name":"receipt.pdf","type":"application/pdf","size":"4096","pages":2,
 "sourcePages":"6","pageFrom":3,"pageTo":"4"},"mailCheck":true,"mailVia":"forward","mailFrom":"a@b.co.il",
 "items":[{"description":"דלק","quantity":"50","unitPrice":"2.34","total":"117","code":"F1","page":1,
 "priceRead":true},"x",{"description":"שמן"}],"itemsSaved":true,"details":{"paymentTerms":"שוטף+30",
 "dueDate":"2025-04-30","paidBy":"card","supplierAddress":"הרצל 2","supplierPhone":"03-1234567",
 "supplierEmail":"s@p.co.il","discount":"5"},"docKind":"tax_invoice","pages":"2","readPending":true,
 "missingDoc":true,"createdAt":"2025-03-05T10:00:00Z","catalog":{"added":2,"existing":"1"},"inReports":false,
 "reportMonth":"2025-03","payrollMonth":"2025-02"
})";

// A whole element of each of a case's own lists, and its agreement's file.
const std::pair<const char *, const char *> EVERY_CASE_PART[] = {
    {"time", R"({"id":"t1","date":"2025-03-07","hours":"2.5","rate":"450","amount":"1125","description":"פגישה",)"
             R"("state":"open","docId":"d1","workerId":"u1","worker":"עו״ד כהן"})"},
    {"expenses", R"({"id":"x1","kind":"court","description":"אגרה","amount":"350","date":"2025-03-01",)"
                 R"("clientName":true,"voucher":"v1","state":"trust","docId":"d2","fileId":"f1"})"},
    {"milestones", R"({"id":"m1","title":"כתב תביעה","pct":"25","amount":"5000","reachedOn":"2025-02-01",)"
                   R"("state":"billed","docId":"d3"})"},
    {"trustMoves", R"({"id":"tm1","kind":"deposit","amount":"10000","date":"2025-01-05","party":"כהן",)"
                   R"("reference":"ref","note":"הערה","docId":"d4","balance":"10000","purpose":"deal","sign":-1,)"
                   R"("reverses":"tm0","reversesKind":"fee","reversesDate":"2025-01-04","reversed":true,)"
                   R"("settled":true,"pending":true})"},
    {"documents", R"({"id":"d5","type":"tax_invoice","typeName":"חשבונית מס","number":"1001","date":"2025-03-10",)"
                  R"("status":"issued","total":"1170","open":"1170","role":"fee","clientExpense":true,"lateDays":3})"},
    {"files", R"({"id":"f1","name":"קבלה.pdf","contentType":"application/pdf","size":"2048","expenseId":"x1"})"},
    {"conflicts", R"({"kind":"opposing","name":"לוי","caseName":"תיק אחר"})"},
    {"rates", R"({"userId":"u1","name":"כהן","rate":"350.50"})"},
};
// Sends expenseId as well, which the agreementFile inside EVERY_CASE does not, so the rows made
// from these names cover that member too.
const char *const EVERY_AGREEMENT_FILE =
    R"({"id":"f2","name":"הסכם.pdf","contentType":"application/pdf","size":100,"expenseId":"x2"})";

// The details carry escaped quotes and letters past ASCII, so the text has to be unescaped and
// decoded alike by both readers. Debit and balance are texts, credit a number, and the balance is
// negative.
const char *const EVERY_POSTING = R"({
 "entryId":"je-17","date":"2025-03-05","number":"17.9","details":"תקבול ממאפיית \"השכונה\" בע״מ · חשבונית 1001",
 "debit":"1170.50","credit":0,"balance":"-2500.25"
})";

// Has no "id" member; in the row made by wide(), the repeated "id" is therefore one more name this
// sample does not send.
const char *const EVERY_MOVEMENT = R"({
 "date":"2025-03-05","caseId":"case-7","caseName":"כהן נ׳ לוי \"הנתבע\" בע״מ","clientName":"דנה כהן",
 "kind":"deposit","amount":"1000.50","party":"בנק הפועלים","reference":"R-17","balance":"-2500.25","sign":-1,
 "pending":true
})";

// Used for its names alone: everyMemberAs() replaces the values, so changing a value here changes
// no test, while adding or dropping a name does.
const char *const EVERY_ORIGINAL =
    R"({"name":"קבלה.pdf","type":"application/pdf","size":"4096","pages":2,"sourcePages":"6","pageFrom":3,"pageTo":"4.9"})";

// The same names with every value replaced by one JSON text.
QByteArray everyMemberText(const char *every, const QByteArray &value)
{
    // With the names id and name and the value null this gives {"id":null,"name":null}. The value
    // is pasted in as it stands, so a text has to bring its own quotes, as the entries of
    // EVERY_KIND do.
    QByteArray out = "{";
    const QStringList names = J(every).keys();
    for (qsizetype i = 0; i < names.size(); ++i)
        out += (i ? ",\"" : "\"") + names[i].toUtf8() + "\":" + value; // the names are plain ASCII
    out += '}';
    return out;
}

// Replaces top-level members whole: a nested object such as an address becomes the one value and
// its inner names are not reached. That is why address and original get separate rows, made from
// their own names.
JObj everyMemberAs(const char *every, const QByteArray &value)
{
    // An object without members comes out as {}, since the loop that writes the names then adds
    // nothing between the braces.
    return J(everyMemberText(every, value));
}

// The members of an object's text, backwards, each sent twice: first as a value
// that must not count, then as its own.
QByteArray backwardsTwice(const char *every)
{
    // {"a":1,"b":2} becomes {"b":{"not":1},"b":2,"a":{"not":1},"a":1}. The wrong value comes
    // first, so a reader that kept the first of two equal names would end with an object where the
    // real value belongs.
    QByteArray out = "{";
    // Kept in a variable because the loop needs both ends of one and the same list; two calls of
    // entries() would give iterators into two different lists.
    const QList<std::pair<QString, Json>> entries = J(every).entries();
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        const QByteArray name = '"' + it->first.toUtf8() + "\":";
        // The opening brace alone makes a size of 1, so the comma is left out before the first
        // member and written before the later ones. The comma between the two copies of a name is
        // always there.
        out += (out.size() > 1 ? "," : "") + name + "{\"not\":1}," + name + it->second.description();
    }
    return out + '}';
}

// The same members in the order of their names (Qt's own objects keep none other).
JObj sortedByName(const char *every)
{
    // Qt's object also holds a name just once, so this helper suits texts that do not repeat a
    // name at the same level; a repetition would be gone before the record is read.
    return J(QJsonDocument::fromJson(every).toJson(QJsonDocument::Compact));
}

// The same members in the opposite order, and some of them held from the parsed tree.
JObj builtBackwards(const char *every)
{
    // The values are taken from this parsed object and handed to obj() as they are, not written
    // out and parsed again. The result is a root assembled in code around parts that came from a
    // parse, a mixture that a record made from one text does not have.
    const JObj parsed = J(every);
    QList<std::pair<QString, JValue>> pairs;
    const QList<std::pair<QString, Json>> entries = parsed.entries();
    // Walks from the last entry to the first, so the members arrive in the reverse of the order in
    // the sample text.
    for (auto it = entries.crbegin(); it != entries.crend(); ++it)
        pairs.append({it->first, it->second});
    // Sends each name once, unlike backwardsTwice(): here the order and the origin of the values
    // are tested, not repetition.
    return obj(pairs);
}

// Makes an object with far more members than the record knows: extra0 to extra39 after its own,
// then "id" and "extra3" once more. For the samples that already have an id, the late "again" has
// to win over the first one although forty unknown names lie between them.
JObj wide(const char *every)
{
    // The byte chopped off has to be the closing brace, so blanks at the ends are trimmed first.
    // The new members can then follow the old ones directly, each starting with its comma.
    QByteArray out = QByteArray(every).trimmed().chopped(1);
    for (int i = 0; i < 40; ++i)
        out += ",\"extra" + QByteArray::number(i) + "\":" + QByteArray::number(i);
    // Closes the object again; without this brace the text would be no JSON.
    out += R"(,"id":"again","extra3":"again"})";
    return J(out);
}

// A case as the cases list reads it, without what only its own page shows:
// the rest is the case read whole, and whole() makes it that case again.
LegalCase withoutItsPage(LegalCase c)
{
    // The case came in by value, so clearing these lists changes the copy and leaves the caller's
    // case whole for the further comparison in listedAsWhole().
    c.time.clear();
    c.costsList.clear();
    c.steps.clear();
    c.moves.clear();
    c.docs.clear();
    c.files.clear();
    c.trustBy.clear();
    c.agreementFile.reset();
    c.settle.reset();
    // Conflicts and rates are held in the rare part. A case whose rare part was not written is
    // left as it is, so that stripping does not ask for write access where there is nothing to
    // clear.
    if (c.rarePart.written()) {
        c.rareToWrite().conflicts.clear();
        c.rareToWrite().rates.clear();
    }
    // Reset on both sides of the comparison, so it cannot make them differ; listedAsWhole() asks
    // for it separately.
    c.listedFrom.reset();
    return c;
}

// Three conditions have to hold together. The middle one compares what remains after stripping,
// and alone would accept a listed case that had lost its time entries; the last one catches that
// by asking whole() for the complete case. The first makes sure that the case really came through
// the listed reading.
bool listedAsWhole(const LegalCase &listed, const LegalCase &whole)
{
    return listed.listedFrom && withoutItsPage(listed) == withoutItsPage(whole) && listed.whole() == whole;
}

// Chooses the pair of readers by the kind a test row names. A kind that matches no branch falls
// through to the expense comparison at the end, so a new kind needs a branch of its own before
// that.
bool sameAsByName(const QString &kind, const JObj &o)
{
    // One record passes two readings here, the full one and the one for lists, against the same
    // case read by name.
    if (kind == u"case")
        return LegalCase::of(o) == caseByName(o) && listedAsWhole(LegalCase::listed(o), caseByName(o));
    if (kind == u"client")
        return Client::of(o) == clientByName(o);
    if (kind == u"doc")
        return Doc::of(o) == documentByName(o);
    if (kind == u"posting") {
        // A posting is read as part of a ledger, so the record is wrapped as {"rows":[record]}
        // first. The size is checked before constFirst() is used, and it also demands that an
        // object without members still makes a row.
        const QList<BookLedger::Row> rows = BookLedger::of(obj({{"rows", QList<Json>{o}}})).rows;
        return rows.size() == 1 && samePosting(rows.constFirst(), postingByName(o));
    }
    if (kind == u"movement") {
        // Read inside a register and also directly through RegisterRow::of(), so the two ways into
        // the same record cannot drift apart unseen.
        const QList<RegisterRow> rows = TrustBook::of(obj({{"rows", QList<Json>{o}}})).rows;
        return rows.size() == 1 && sameRegisterRow(rows.constFirst(), registerRowByName(o))
               && sameRegisterRow(RegisterRow::of(o), registerRowByName(o));
    }
    return Expense::of(o) == expenseByName(o);
}

// Fills a row template count times: # becomes the row's index and % the index modulo 7. For index
// 9, {"id":"d#","discountTotal":%} becomes {"id":"d9","discountTotal":2}. Digits hold neither
// sign, so the second replacement cannot touch what the first put in.
QByteArray numbered(const char *list, int count, const QByteArray &row)
{
    // The list is the sole member of the answer, and answers() relies on that when it takes the
    // first key as the list's name.
    QByteArray out = QByteArray("{\"") + list + "\":[";
    for (int i = 0; i < count; ++i) {
        if (i)
            out += ',';
        // replace() changes the array it is called on, so it works on a copy; the template has to
        // keep its signs for the next row.
        out += QByteArray(row).replace("#", QByteArray::number(i)).replace("%", QByteArray::number(i % 7));
    }
    return out + "]}";
}

// Every kind of value a member may be sent as. Texts past ASCII (digits of
// another script, a letter after digits) read as no number either way, as an
// exponent's reads as one.
const char *const EVERY_KIND[] = {"null", "true", "false", "0", "-3.7", "\"\"", "\"12.5\"", "\"x\"", "[]", "{}",
                                  "\"\u0663.\u0665\"", "\"\\u0663\"", "\"12\u05e9\"", "\"-1.5e2\""};

// Index 9 gives the id case-9, the rate 420, two late days and one time entry of 2 hours. As in
// the other templates, a # stands directly before a closing quote, which the row with a bad
// element in answers_data() depends on.
const QByteArray CASE_ROW = R"({"id":"case-#","clientName":"לקוח #","name":"תיק #","feeKind":"hourly","rate":"4%0",)"
                            R"("active":true,"status":"late","lateDays":%,"unbilled":"#","time":[{"id":"t#","hours":"%"}]})";
// A case as a law office's list sends it, with every list only its own page shows.
const QByteArray LISTED_CASE_ROW =
    R"({"id":"case-#","clientName":"לקוח #","name":"תיק #","feeKind":"percent","rate":"4%0","active":true,)"
    R"("time":[{"id":"t#","hours":"%","description":"כתב \"תשובה\" [טיוטה]"}],)"
    R"("documents":[{"id":"d#","type":"tax_invoice","total":"1#","lateDays":%}],)"
    R"("expenses":[{"id":"x#","kind":"court","amount":"350","clientName":true}],)"
    R"("files":[{"id":"f#","name":"כתב תביעה.pdf","size":4#}],"status":"late",)"
    R"("milestones":[{"id":"m#","title":"קדם משפט","pct":"25","state":"ready"}],)"
    R"("trustMoves":[{"id":"tm#","kind":"deposit","amount":"1#","sign":1,"purpose":""}],)"
    R"("trustBy":{"fees":"1#","deal":"%"},"settle":{"compensation":"1000#","last":{"id":"s#"}},)"
    R"("conflicts":[{"kind":"client","name":"צד %"}],"rates":[{"userId":"u%","rate":"350.50"}],)"
    R"("agreementFile":{"id":"a#","name":"הסכם.pdf"},"lateDays":%,"unbilled":"#"})";
// The number has no quotes and arrives as a JSON number, while openTotal is a text: index 9 sends
// "1200". The status is sent but empty.
const QByteArray CLIENT_ROW = R"({"id":"c#","number":#,"name":"כהן #","kind":"company","status":"",)"
                              R"("openTotal":"1%00","address":"רחוב הרצל %","currency":"ILS"})";
// Index 9 gives the debit "19.50" and the balance "-92.25". For an index divisible by 7 the date
// ends in 00, which both readers have to treat alike.
const QByteArray POSTING_ROW = R"({"date":"2025-03-0%","number":#,"details":"תקבול # מלקוח %","debit":"1#.50",)"
                               R"("credit":"0","balance":"-#%.25","entryId":"je-#"})";
// Case and client repeat after seven rows, while the reference is the row's index; a failed
// comparison in answers() therefore prints the reference to name the row.
const QByteArray MOVEMENT_ROW = R"({"date":"2025-03-0%","caseId":"case-%","caseName":"תיק % נ׳ צד שכנגד",)"
                                R"("clientName":"לקוח %","kind":"fee","amount":"1#.50","party":"צד #",)"
                                R"("reference":"#","balance":"-#%.25","sign":-1,"pending":false})";
// discountTotal is the one member that decides whether the rare part is written: index 7 sends 0,
// index 8 sends 1. The other seldom-sent members stay at their defaults (currencyRate "1", lang
// "he", creditReason empty). Giving one of them another value here would break the check on
// rarePart in answers().
const QByteArray DOC_ROW = R"({"id":"d#","type":"tax_invoice","typeName":"חשבונית מס","status":"issued","number":#,)"
                           R"("issueDate":"2025-03-0%","clientId":"c%","clientName":"לקוח %","currency":"ILS",)"
                           R"("total":"1#.50","paidTotal":"0","lang":"he","currencyRate":"1","creditReason":"",)"
                           R"("linkRole":"invoice","discountTotal":%})";
// The amounts do not add up (index 9 sends net 19, vat 2 and total 9); just the reading of them is
// compared, not their sum.
const QByteArray EXPENSE_ROW = R"({"id":"e#","date":"2025-03-0%","supplierName":"ספק %","net":"1#","vat":"%",)"
                               R"("total":"#","needsAllocation":true,"original":{"name":"r.pdf"}})";

} // namespace

// First puts the six kinds of record through the same set of shapes, then adds rows for nested
// parts, repeated names and near misses of a single kind. No expected value is written down, since
// the reading by name supplies it.
void TestListRead::recordAsReadByName_data()
{
    // The names and types of the columns have to match the QFETCH lines of recordAsReadByName(),
    // and the << operators fill them in this order: the kind first, then the record.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<JObj>("record");
    // The first of each pair is the kind that sameAsByName() tests for, so the spelling has to
    // agree with its branches.
    const std::pair<const char *, const char *> kinds[] = {
        {"case", EVERY_CASE},       {"client", EVERY_CLIENT},   {"doc", EVERY_DOC},
        {"expense", EVERY_EXPENSE}, {"posting", EVERY_POSTING}, {"movement", EVERY_MOVEMENT}};
    for (const auto &[name, every] : kinds) {
        // A lambda may not name a structured binding in every compiler the build takes.
        const char *const kind = name;
        const QString k = QString::fromLatin1(kind);
        // Starts a row and fills its first column; the caller adds the record. The return type is
        // spelled out because a lambda would otherwise return by value and the caller's << would
        // not reach the row that Qt Test holds.
        const auto row = [&](const char *what) -> QTestData & { return QTest::addRow("%s: %s", kind, what) << k; };
        row("every member") << J(every);
        row("every member, in the order of their names") << sortedByName(every);
        row("every member backwards, built around parsed parts") << builtBackwards(every);
        // An empty object is still a record: a posting or a movement has to come out as one row
        // with nothing filled in, not as no row.
        row("no member") << J("{}");
        for (const char *value : EVERY_KIND)
            QTest::addRow("%s: every member as %s", kind, value) << k << everyMemberAs(every, value);
        row("many members, some repeated") << wide(every);
    }
    // A case's own lists and its agreement's file are read member by member with
    // the case's texts: each element's members as each kind, between elements that
    // are no objects and whole ones; backwards, each name sent twice.
    const QString lcase = QStringLiteral("case");
    // Here the element, not the case around it, has its members changed, which the rows above do
    // not do: they replace a list such as time as one value.
    for (const auto &[list, every] : EVERY_CASE_PART) {
        const QByteArray name = list;
        const QByteArray whole = every;
        // For the first list this is {"id":"c","name":"תיק","time":[ with the array left open, so
        // that the rows below can add their elements and close it themselves.
        const QByteArray open = R"({"id":"c","name":"תיק",")" + name + R"(":[)";
        // The array becomes: whole element, 7, null, changed element, {}, whole element. The whole
        // ones at both ends show whether a changed or useless element disturbs what is read before
        // or after it.
        for (const char *value : EVERY_KIND)
            QTest::addRow("case: the members of its %s as %s", list, value)
                << lcase << J(QByteArray(open + whole + ",7,null," + everyMemberText(every, value) + ",{}," + whole + "]}"));
        // The untouched element after the reversed one has to come out with its own values, with
        // nothing carried over from its neighbour.
        QTest::addRow("case: the members of its %s backwards, each sent twice", list)
            << lcase << J(QByteArray(open + backwardsTwice(every) + "," + whole + "]}"));
        // The first array is closed and the same name follows with another one. One element with
        // the id "again" has to remain; joining both arrays would give two.
        QTest::addRow("case: its %s sent twice, the last counts", list)
            << lcase << J(QByteArray(open + whole + "],\"" + name + "\":[{\"id\":\"again\"}]}"));
    }
    for (const char *value : EVERY_KIND)
        QTest::addRow("case: the members of its agreement's file as %s", value)
            << lcase << J(QByteArray(R"({"id":"c","agreementFile":)" + everyMemberText(EVERY_AGREEMENT_FILE, value) + "}"));
    // The object meant not to count comes before each real value, so a nested reader has to let
    // the later one replace it, as the reader of the case itself does.
    QTest::newRow("case: its agreement's file backwards, each name sent twice")
        << lcase << J(QByteArray(R"({"id":"c","agreementFile":)" + backwardsTwice(EVERY_AGREEMENT_FILE) + "}"));
    // In the fourth element a blank text follows "deal", and in the fifth "compensation" follows a
    // blank one, so a later value is seen to replace an earlier one in both directions.
    QTest::newRow("case: a movement's purpose blank, of another kind or sent twice")
        << lcase
        << J(R"({"trustMoves":[{"purpose":" "},{"purpose":7},{"purpose":null},{"purpose":"deal","purpose":"\t"},)"
             R"({"purpose":" ","purpose":"compensation"},{}]})");
    // A later value counts even when it is of the wrong kind: rate goes from "1" to null and
    // unitMinutes from "3" to an object, and the earlier number may not survive. The same holds
    // one level down, for the time entry's hours and the settlement's fee.
    QTest::newRow("case: repeated names, the last value counts")
        << QStringLiteral("case")
        << J(R"({"id":"a","rate":"1","id":"b","time":[{"id":"t","id":"u","hours":"1","hours":null}],"rate":null,)"
             R"("unitMinutes":"3","unitMinutes":{},"active":true,"active":false,"settle":{"fee":"1","fee":"2"}})");
    // The names differ from real ones by a letter added, a capital, a small letter or a trailing
    // blank. The last one, "id", is the single name that also stands in EVERY_CASE, so it alone
    // should have an effect.
    QTest::newRow("case: unknown names and near misses")
        << QStringLiteral("case")
        << J(R"({"ids":"x","Id":"y","rate ":"1","unitminutes":3,"times":[],"Time":[{"id":"t"}],"id":"z"})");
    // The address changes its form as well: the object with a city is followed by a plain text,
    // and nothing of the city may be left over.
    QTest::newRow("client: repeated names, the last value counts")
        << QStringLiteral("client")
        << J(R"({"currency":"USD","name":"a","currency":7,"address":{"city":"חיפה"},"address":"חיפה","name":"b"})");
    // Differs from the row with no member, where the currency is not sent at all; the two may not
    // be taken for the same.
    QTest::newRow("client: a currency sent empty stays empty")
        << QStringLiteral("client") << J(R"({"id":"c","currency":""})");
    // The address, read member by member with the client's texts.
    for (const char *value : {"null", "true", "0", "\"\"", "\"x\"", "[]", "{}"})
        QTest::addRow("client: the address's members as %s", value)
            << QStringLiteral("client")
            << obj({{"id", "c"}, {"address", everyMemberAs(R"({"street":"s","city":"c","zip":"z","country":"IL"})", value)}});
    // City ends as null and country as a number, while zip ends as "3100001", so parts that are
    // wiped and parts that are replaced stand in one address.
    QTest::newRow("client: an address's repeated parts, the last value counts")
        << QStringLiteral("client")
        << J(R"({"address":{"city":"חיפה","zip":"1","city":null,"street":"הרצל 1","zip":"3100001","country":7}})");
    QTest::newRow("client: an address's parts backwards, with unknown names and near misses")
        << QStringLiteral("client")
        << J(R"({"address":{"country":"IL","zips":"1","City":"x","zip":"2","street ":"y","city":"עכו","street":"ב"}})");
    // The second address replaces the first as a whole. Merging them would wrongly keep the city
    // and the zip beside the new street.
    QTest::newRow("client: two addresses, the last counts")
        << QStringLiteral("client") << J(R"({"address":{"city":"חיפה","zip":"1"},"address":{"street":"ב"}})");
    // A net that is replaced by a good value stands beside inReports and items, whose later values
    // are of the wrong kind: false gives way to null, a list to an object.
    QTest::newRow("expense: repeated names, the last value counts")
        << QStringLiteral("expense")
        << J(R"({"inReports":false,"net":"1","inReports":null,"items":[{"page":1}],"net":"2","items":{}})");
    // The file an expense was recorded from, read member by member as well.
    for (const char *value : {"null", "true", "0", "-3.7", "\"\"", "\"12.5\"", "\"x\"", "[]", "{}"})
        QTest::addRow("expense: the file's members as %s", value)
            << QStringLiteral("expense")
            << obj({{"id", "e"}, {"original", everyMemberAs(EVERY_ORIGINAL, value)}});
    // The page range comes before the count of source pages, the reverse of the order in
    // EVERY_ORIGINAL, so the result may not depend on which of them is known first.
    QTest::newRow("expense: the file's members backwards")
        << QStringLiteral("expense")
        << J(R"({"original":{"pageTo":"4","pageFrom":3,"sourcePages":"6","pages":2,"size":"4096","type":"x","name":"n"}})");
    // Together with the next rows this goes through the incomplete cuts: a range without source
    // pages, source pages taken back by a null, source pages with an unreadable range, and source
    // pages alone.
    QTest::newRow("expense: a file cut with no source pages")
        << QStringLiteral("expense") << J(R"({"original":{"pageFrom":3,"pageTo":4,"name":"n"}})");
    QTest::newRow("expense: a file's repeated names, the last value counts")
        << QStringLiteral("expense")
        << J(R"({"original":{"sourcePages":"6","pages":3,"sourcePages":null,"pages":"x","pageTo":2,"pageTo":{}}})");
    QTest::newRow("expense: a cut whose pages do not read")
        << QStringLiteral("expense") << J(R"({"original":{"sourcePages":"6","pageFrom":null,"pageTo":"x"}})");
    QTest::newRow("expense: a file's source pages alone")
        << QStringLiteral("expense") << J(R"({"original":{"sourcePages":9}})");
    // A document's seldom-sent members at their defaults, as other kinds, and
    // sent twice: what its rare part leaves unmade reads as sent.
    QTest::newRow("doc: the seldom-sent members at their defaults")
        << QStringLiteral("doc")
        << J(R"({"id":"d","lang":"he","currencyRate":"1","discountTotal":"0","rounding":0,"notes":"","creditReason":"",)"
             R"("brandId":"","allocationAttempts":"0.9","creditOf":[],"allocRefused":{},"paidTwice":{"refund":0}})");
    // These equal the defaults as numbers but not as texts, and "HE" differs from "he" in its
    // capitals. Whether or not a rare part is made for them, the document has to equal the one
    // read by name.
    QTest::newRow("doc: the seldom-sent members in other digits of their defaults")
        << QStringLiteral("doc")
        << J(R"({"currencyRate":"1.00","discountTotal":"0.00","rounding":"-0","lang":"HE","totalIls":"0"})");
    // Six members come first with a real value and then with an empty, default or wrong one: notes
    // go from "a" to empty, currencyRate from "3.7" to null. What was stored for the first value
    // has to give way to the second.
    QTest::newRow("doc: repeated names, the last value counts")
        << QStringLiteral("doc")
        << J(R"({"lang":"en","notes":"a","lang":"he","currencyRate":"3.7","notes":"","currencyRate":null,)"
             R"("decision":"approved","decision":7,"cancels":{"id":"a"},"cancels":[],"basedOnId":"x","basedOnId":""})");
    // Of these names just "id" is also in EVERY_DOC; "brandID" and "currencyrate" differ from real
    // members in capitals alone.
    QTest::newRow("doc: unknown names and near misses")
        << QStringLiteral("doc") << J(R"({"Lang":"en","note":"x","currencyrate":"2","brandID":"b","id":"d"})");
    // Debit and entryId end with good values, details with null and number with an object, so
    // replacing and wiping are both seen in one posting.
    QTest::newRow("posting: repeated names, the last value counts")
        << QStringLiteral("posting")
        << J(R"({"details":"a","debit":"1","details":null,"number":"3","entryId":"je-1","debit":"2.50","number":{},)"
             R"("entryId":"je-2"})");
    QTest::newRow("posting: unknown names and near misses")
        << QStringLiteral("posting") << J(R"({"Date":"x","debits":"1","entryid":"e","balance ":"2","date":"2025-01-01"})");
    // The later values need converting or refusing: sign ends as the text "-1.9", pending as the
    // number 1, amount as an object.
    QTest::newRow("movement: repeated names, the last value counts")
        << QStringLiteral("movement")
        << J(R"({"caseName":"א","sign":1,"caseName":null,"pending":true,"amount":"2","sign":"-1.9","pending":1,)"
             R"("clientName":"ב","amount":{},"clientName":"ג"})");
    QTest::newRow("movement: unknown names and near misses")
        << QStringLiteral("movement")
        << J(R"({"CaseName":"x","signs":1,"casename":"y","pending ":true,"balances":"3","kind":"fee"})");
    // Movements get this row for the whole record; for cases the reversed and repeated form is
    // applied to the elements of their lists and to the agreement's file.
    QTest::newRow("movement: members backwards, each sent twice")
        << QStringLiteral("movement") << J(backwardsTwice(EVERY_MOVEMENT));
    // None of these names is one that EVERY_EXPENSE sends, so the record has to read like an empty
    // one; inReports in particular may not follow "inreports":false.
    QTest::newRow("expense: unknown names and near misses")
        << QStringLiteral("expense") << J(R"({"Net":"1","vat ":"2","item":[{"code":"x"}],"inreports":false})");
}

void TestListRead::recordAsReadByName()
{
    QFETCH(QString, kind);
    QFETCH(JObj, record);
    // The record's own text is the failure message, since the row's name does not tell which
    // values were compared.
    QVERIFY2(sameAsByName(kind, record), record.description().constData());
}

// Seven lists with four answers each: a good one, one cut short, one broken in the middle and one
// with elements that make no record.
void TestListRead::answers_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("json"); // false: no record, as for any answer that is not JSON
    // Kind, name of the list in the answer, row template. The name has to be the one that the
    // decoder in answers() asks for; postings and movements both come under "rows".
    const std::tuple<const char *, const char *, QByteArray> lists[] = {
        {"case", "cases", CASE_ROW}, {"listed case", "cases", LISTED_CASE_ROW},
        {"client", "clients", CLIENT_ROW}, {"doc", "documents", DOC_ROW},
        {"expense", "expenses", EXPENSE_ROW}, {"posting", "rows", POSTING_ROW}, {"movement", "rows", MOVEMENT_ROW}};
    for (const auto &[kind, list, row] : lists) {
        const QString k = QString::fromLatin1(kind);
        const QByteArray answer = numbered(list, 1200, row);
        QTest::addRow("%s: a list of 1,200", kind) << k << answer << true;
        // Taking 40 bytes off the end removes the closing brackets, so the text is no JSON
        // although nearly all its rows are complete. The rows read by then may not come out as a
        // shorter list.
        QTest::addRow("%s: cut short", kind) << k << answer.chopped(40) << false;
        // Dropping the quote after 1155 leaves a string open far inside the list, and the text
        // stops being JSON there. The replacement finds its place because the templates put #
        // directly before a closing quote.
        QTest::addRow("%s: a bad element deep in the list", kind)
            << k << QByteArray(answer).replace("1155\"", "1155") << false;
        // Replaces every ":[{" in the text, so in the case templates the inner lists get a 7 and a
        // null as well. The answer stays JSON and still has 1,200 records, as elements that are no
        // objects do not count.
        QTest::addRow("%s: elements that are not objects", kind)
            << k << QByteArray(answer).replace(":[{", ":[7,null,{") << true;
    }
}

void TestListRead::answers()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, answer);
    QFETCH(bool, json);
    // Each list as its endpoint reads it; the rows are compared one by one below.
    // The cases list's own read leaves what only a case's page shows unread in its parse.
    const AnswerDecode::Decoder decoder = kind == u"listed case" ? AnswerDecode::erased(CasesPage::Read{})
        : kind == u"case" ? AnswerDecode::erased([](const JObj &o) {
        // Gives the bare list of cases, whereas the decoder for "listed case" gives a CasesPage.
        // The type named in take() further down has to be the one that the decoder of that kind
        // returned.
        return CasesPage::of(o).cases;
    })
        : kind == u"client"  ? AnswerDecode::erased([](const JObj &o) { return Records::listOf<Client>(o, "clients"); })
        : kind == u"doc"     ? AnswerDecode::erased([](const JObj &o) { return Records::listOf<Doc>(o, "documents"); })
        : kind == u"posting" ? AnswerDecode::erased([](const JObj &o) { return BookLedger::of(o).rows; })
        : kind == u"movement" ? AnswerDecode::erased([](const JObj &o) { return TrustBook::of(o).rows; })
                             : AnswerDecode::erased(
                                   [](const JObj &o) { return Records::listOf<Expense>(o, "expenses"); });
    for (const bool inParts : {false, true}) {
        // An optional lets one body serve both passes: empty in the first, holding the permission
        // until the end of the round in the second. A temporary would be gone before run() is
        // called.
        std::optional<Spread::Allowed> spread;
        if (inParts)
            spread.emplace(); // as the transport's pool job reads a large answer
        const AnswerDecode::Outcome outcome = AnswerDecode::run(answer, 200, decoder);
        // A broken answer has to leave neither a parsed tree nor a record, in parts as well as in
        // one piece. After that there is nothing to compare, so the round ends.
        QCOMPARE(outcome.parsed.has_value(), json);
        QCOMPARE(outcome.record.made(), json);
        if (!json)
            continue;
        const JObj root = *outcome.parsed->asObj();
        // numbered() writes one member, so the first key is the list's name. objs() leaves out the
        // 7 and the null that one of the rows puts in front.
        const QList<JObj> rows = root.objs(root.keys().constFirst());
        QCOMPARE(rows.size(), 1200);
        if (kind == u"listed case") {
            // Each case's own lists as their text, read when the case is made whole.
            QCOMPARE(UnreadTrees::keptIn(*outcome.parsed).size(), 1200 * 11);
            // The tree in the outcome keeps a case's own lists as unread text, so the answer is
            // parsed afresh to give the reading by name a full tree. Of LISTED_CASE_ROW eleven
            // members are kept that way: eight lists plus trustBy, settle and agreementFile, which
            // makes 13,200 for 1,200 cases.
            const JObj parsedWhole = J(answer);
            const QList<JObj> whole = parsedWhole.objs("cases");
            const QList<LegalCase> got = AnswerDecode::take<CasesPage>(outcome.record).cases;
            QCOMPARE(got.size(), whole.size());
            for (qsizetype i = 0; i < whole.size(); ++i) {
                QVERIFY2(listedAsWhole(got.at(i), caseByName(whole.at(i))), qPrintable(got.at(i).id));
                // Equality would also hold if both readings had lost the entries; this makes sure
                // that the one time entry is really there, also when a 7 and a null stand before
                // it.
                QCOMPARE(got.at(i).whole().time.size(), 1);
            }
        } else if (kind == u"case") {
            const QList<LegalCase> got = AnswerDecode::take<QList<LegalCase>>(outcome.record);
            QCOMPARE(got.size(), rows.size());
            for (qsizetype i = 0; i < rows.size(); ++i)
                QVERIFY2(listedAsWhole(got.at(i), caseByName(rows.at(i))), qPrintable(got.at(i).id));
        } else if (kind == u"client") {
            const QList<Client> got = AnswerDecode::take<QList<Client>>(outcome.record);
            QCOMPARE(got.size(), rows.size());
            for (qsizetype i = 0; i < rows.size(); ++i)
                QVERIFY2(got.at(i) == clientByName(rows.at(i)), qPrintable(got.at(i).id));
        } else if (kind == u"movement") {
            const QList<RegisterRow> got = AnswerDecode::take<QList<RegisterRow>>(outcome.record);
            QCOMPARE(got.size(), rows.size());
            for (qsizetype i = 0; i < rows.size(); ++i)
                QVERIFY2(sameRegisterRow(got.at(i), registerRowByName(rows.at(i))), qPrintable(got.at(i).reference));
        } else if (kind == u"doc") {
            const QList<Doc> got = AnswerDecode::take<QList<Doc>>(outcome.record);
            QCOMPARE(got.size(), rows.size());
            for (qsizetype i = 0; i < rows.size(); ++i) {
                QVERIFY2(got.at(i) == documentByName(rows.at(i)), qPrintable(got.at(i).id));
                // Only a discount other than zero makes the rare part.
                QCOMPARE(got.at(i).rarePart.written(), i % 7 != 0);
            }
        } else if (kind == u"posting") {
            const QList<BookLedger::Row> got = AnswerDecode::take<QList<BookLedger::Row>>(outcome.record);
            QCOMPARE(got.size(), rows.size());
            for (qsizetype i = 0; i < rows.size(); ++i)
                QVERIFY2(samePosting(got.at(i), postingByName(rows.at(i))), qPrintable(got.at(i).entryId));
        } else {
            // Reached by the kind "expense" and by any other that has no branch above, just as the
            // decoder falls back to expenses.
            const QList<Expense> got = AnswerDecode::take<QList<Expense>>(outcome.record);
            QCOMPARE(got.size(), rows.size());
            for (qsizetype i = 0; i < rows.size(); ++i)
                QVERIFY2(got.at(i) == expenseByName(rows.at(i)), qPrintable(got.at(i).id));
        }
    }
}

// The page's open flags, read in parts when the page is long, are its cases'
// own, in order, however the parts fall, and elements that are no case (not
// objects, which make none) take no flag.
void TestListRead::openFlagsOfALongPage()
{
    // Long enough to be split. After the null and "case" put in before the cases with i % 7 == 3
    // (714 of them), the array holds 6,428 elements for these 5,000 cases, so an element's place
    // in the array is not its case's index.
    constexpr int COUNT = 5000;
    QByteArray answer = R"({"cases":[)";
    // A case is active unless i is divisible by 3 or by 1024: case 1024 is not a multiple of 3 and
    // would be active by the first rule, but the second closes it. The flags thus do not follow
    // one short period throughout.
    for (int i = 0; i < COUNT; ++i)
        answer += (i ? "," : "") + QByteArray(i % 7 == 3 ? R"(null,"case",)" : "") + R"({"id":"case-)"
                  + QByteArray::number(i) + R"(","active":)" + (i % 3 && i % 1024 ? "true" : "false") + "}";
    answer += "]}";
    for (const bool inParts : {false, true}) {
        std::optional<Spread::Allowed> spread;
        if (inParts)
            spread.emplace();
        const CasesPage page = CasesPage::of(J(answer));
        QCOMPARE(page.cases.size(), COUNT);
        // One flag per case: a flag for each element would give 6,428 here.
        QCOMPARE(page.open.size(), COUNT);
        for (int i = 0; i < COUNT; ++i) {
            // Compared with the rule that built the text, not with another reading, so a mistake
            // shared by cases and flags would still show.
            QCOMPARE(page.cases.at(i).active, i % 3 != 0 && i % 1024 != 0);
            // A flag taken by the null before case 3 would move the flags after it, and the
            // comparison by index would then meet cases that differ from their neighbour's.
            QVERIFY2(page.open.at(i) == page.cases.at(i).active, qPrintable(page.cases.at(i).id));
        }
    }
}

namespace {

// A row that counts the rows alive, each made and gone once (on any of the
// threads decoding the parts).
struct CountedRow
{
    // Shared by all rows and changed from several threads, hence atomic; with a plain int, two
    // threads could lose a count and the final zero would prove nothing.
    static inline std::atomic<int> alive = 0;
    int n = 0;
    explicit CountedRow(int value) : n(value) { ++alive; }
    // Copies count as rows of their own. Because the copy constructor and the destructor are
    // declared, the compiler adds no move constructor, so a moved row is counted through this one
    // too.
    CountedRow(const CountedRow &other) : n(other.n) { ++alive; }
    // Assignment neither makes nor ends an object, so it leaves the count alone.
    CountedRow &operator=(const CountedRow &) = default;
    ~CountedRow() { --alive; }
};

} // namespace

void TestListRead::aFailedRowUndoesThePartsRows_data()
{
    // The value is the n of the row that throws. Rows are numbered from 0 to 4999, so -1 matches
    // none and the list is decoded to its end.
    QTest::addColumn<int>("failAt");
    QTest::newRow("none fails") << -1;
    QTest::newRow("the first row") << 0;
    QTest::newRow("within the first part") << 7;
    QTest::newRow("the middle row") << 2500;
    QTest::newRow("the last but one") << 4998;
    QTest::newRow("the last row") << 4999;
}

// A long list decoded in parts side by side whose decoding fails at one row:
// the failure comes out, and every row the parts made before it is gone again,
// each once (none left, none that was not made undone).
void TestListRead::aFailedRowUndoesThePartsRows()
{
    QFETCH(int, failAt);
    constexpr int COUNT = 5000;
    QByteArray answer = R"({"rows":[)";
    // Each object holds its own index as n, so the decoder can tell from the record alone which
    // row it has, whatever thread it runs on and however the list was split.
    for (int i = 0; i < COUNT; ++i)
        answer += (i ? "," : "") + QByteArray(R"({"n":)") + QByteArray::number(i) + "}";
    answer += "]}";
    const JObj root = J(answer);
    // The counter is static and outlives a test row, so each run starts it from zero before any
    // row is made.
    CountedRow::alive.store(0);
    {
        // Lives in the inner block together with the list, so both are gone before the count is
        // checked for the last time.
        const Spread::Allowed spread; // as a pool job reading a large answer
        bool failed = false;
        try {
            // The lambda takes failAt by value and changes nothing outside itself except the
            // atomic counter, so it can run for several parts at the same time.
            const QList<CountedRow> rows = Records::listBy(root, "rows", [failAt](const JObj &o) {
                const int n = int(o.dec("n")->toLong());
                if (n == failAt)
                    throw std::runtime_error("a row that does not read");
                return CountedRow(n);
            });
            QCOMPARE(rows.size(), COUNT);
            // Exactly one live object per row: a higher number would mean that copies made while
            // the parts were joined are still around.
            QCOMPARE(CountedRow::alive.load(), COUNT);
            // The rows have to stand in the order of the answer, not in the order in which the
            // parts were finished.
            for (int i = 0; i < COUNT; ++i)
                QCOMPARE(rows.at(i).n, i);
        } catch (const std::runtime_error &) {
            failed = true;
        }
        // The exception has to arrive when a row was chosen to fail, and may not when none was;
        // without this check a swallowed failure would pass unseen.
        QCOMPARE(failed, failAt >= 0);
    }
    // Checked after the list itself has gone, so zero is right for both outcomes. Above zero, a
    // row was left behind; below zero, a row was destroyed that had never been made.
    QCOMPARE(CountedRow::alive.load(), 0);
}

// The test class and its Q_OBJECT stand in a .cpp, so moc's output for it is included at the end,
// after the class it refers to. Without that include the class's meta-object code would be missing
// when linking.
PELVO_TEST_GUILESS_MAIN(TestListRead)
#include "tst_listread.moc"
