#include "Core/data/records/LegalCase.h"

#include "Core/data/records/RecordCursor.h"
#include "Core/data/records/RecordSupport.h"

#include <QStringList>

using Records::decimal;
using Records::decimalAt;
using Records::integer;
using Records::integerAt;

CaseTime CaseTime::of(const JObj &o)
{
    return of(JsonCursor(o));
}

namespace {

// A decimal member as JsonCursor::dec() reads it, a text read straight from its
// bytes: a list's case and its time entry carry ten, their reading was a sixth
// of a case's decoding, and much of that went to the general reading's steps
// around the same reader (the text looked over for bytes past ASCII, to be read
// as UTF-16 when it has any). A text with such a byte reads as no decimal
// either way.
std::optional<Decimal> decOf(const JsonCursor &v)
{
    const QByteArrayView bytes = v.utf8();
    if (bytes.isEmpty())
        return v.dec(); // a number, another kind, or an empty text
    return Decimal::strict(QLatin1StringView(bytes.data(), bytes.size()));
}

// As Records::decimalAt: zero when not a number or a decimal text.
Decimal amountOf(const JsonCursor &v)
{
    const std::optional<Decimal> d = decOf(v);
    return d ? *d : Decimal();
}


// A time entry's members, read in the order sent (Core/JsonCursor.h): every
// case of a list carries its time entries. Its texts are made with the batch's.
constexpr auto TIME_MEMBERS = Records::members<CaseTime>({
    {"id", Records::asText<&CaseTime::id>},
    {"date", Records::asText<&CaseTime::date>},
    {"rate", [](CaseTime &t, const JsonCursor &v, JsonTextBatch &) { t.rate = amountOf(v); }},
    {"hours", [](CaseTime &t, const JsonCursor &v, JsonTextBatch &) { t.hours = amountOf(v); }},
    {"state", Records::asText<&CaseTime::state>},
    {"docId", Records::asText<&CaseTime::docId>},
    {"amount", [](CaseTime &t, const JsonCursor &v, JsonTextBatch &) { t.amount = amountOf(v); }},
    {"worker", Records::asText<&CaseTime::worker>},
    {"workerId", Records::asText<&CaseTime::workerId>},
    {"description", Records::asText<&CaseTime::description>},
});

} // namespace

CaseTime CaseTime::of(const JsonCursor &row)
{
    CaseTime t;
    JsonTextBatch texts;
    TIME_MEMBERS.read(t, row, texts);
    texts.finish();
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
    m.reverses = o.text("reverses");
    m.reversesKind = o.text("reversesKind");
    m.reversesDate = o.text("reversesDate");
    m.reversed = o.boolean("reversed");
    m.settled = o.boolean("settled");
    m.pending = o.boolean("pending");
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
    f.type = o.text("contentType");
    f.size = integer(o, "size");
    f.expenseId = o.text("expenseId");
    return f;
}

CaseConflict CaseConflict::of(const JObj &o)
{
    return {o.text("kind"), o.text("name"), o.text("caseName")};
}

CaseRate CaseRate::of(const JObj &o)
{
    CaseRate r;
    r.userId = o.text("userId");
    r.name = o.text("name");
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
    if (const auto last = o.obj("last"))
        s.last = CaseSettled::of(*last);
    return s;
}

Lawyer Lawyer::of(const JObj &o)
{
    return {o.text("id"), o.text("name")};
}

QMap<QString, Decimal> casePurposeAmounts(const std::optional<JObj> &o)
{
    QMap<QString, Decimal> out;
    if (!o)
        return out;
    for (const QString &key : o->keys())
        out.insert(key, decimal(*o, key));
    return out;
}

namespace {

// The object elements of "time", read through the cursor: no handle on the tree
// is made per entry (a handle's count is shared by every thread reading the tree).
// Each entry is made in its place in the list, its texts with the case's.
QList<CaseTime> timeEntriesOf(const JsonCursor &array, JsonTextBatch &texts)
{
    QList<CaseTime> out;
    if (!array.isArr())
        return out;
    out.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (const JsonCursor e = array.at(i); e.isObj())
            TIME_MEMBERS.read(out.emplaceBack(), e, texts);
    }
    return out;
}

// Each member a case sends, read as its getter would read it by name: a case
// is asked for some fifty names and a list's case sends a dozen or two.
constexpr auto CASE_MEMBERS = Records::members<LegalCase>({
    {"id", Records::asText<&LegalCase::id>},
    {"name", Records::asText<&LegalCase::name>},
    {"rate", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.rate = decOf(v); }},
    {"late", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.late = amountOf(v); }},
    {"time", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &texts) { c.time = timeEntriesOf(v, texts); }},
    {"costs", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.costs = amountOf(v); }},
    {"trust", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.trust = amountOf(v); }},
    {"field", Records::asText<&LegalCase::field>},
    {"court", Records::asText<&LegalCase::court>},
    {"ready", Records::asText<&LegalCase::ready>},
    {"links", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.links = integerAt(v); }},
    {"patur", Records::asFlag<&LegalCase::patur>},
    {"files", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.files = Records::rowsOf<CaseFile>(v); }},
    {"rates", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.rates = Records::rowsOf<CaseRate>(v); }},
    {"active", Records::asFlag<&LegalCase::active>},
    {"status", Records::asText<&LegalCase::status>},
    {"drafts", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.drafts = integerAt(v); }},
    {"feeDoc", Records::asText<&LegalCase::feeDoc>},
    {"remind", Records::asFlag<&LegalCase::remind>},
    {"settle",
     [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) {
         if (const std::optional<JObj> s = v.asObj())
             c.settle = CaseSettle::of(*s);
     }},
    {"feeKind", Records::asText<&LegalCase::feeKind>},
    {"waiting", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.waiting = amountOf(v); }},
    {"percent", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.percent = decOf(v); }},
    {"trustOn", Records::asFlag<&LegalCase::trustOn>},
    {"trustBy", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.trustBy = casePurposeAmounts(v.asObj()); }},
    {"clientId", Records::asText<&LegalCase::clientId>},
    {"unbilled", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.unbilled = amountOf(v); }},
    {"lateDays", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.lateDays = integerAt(v); }},
    {"opposing", Records::asText<&LegalCase::opposing>},
    {"totalFee", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.totalFee = decOf(v); }},
    {"closedOn", Records::asText<&LegalCase::closedOn>},
    {"expenses", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.costsList = Records::rowsOf<CaseCost>(v); }},
    {"hoursUsed", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.hoursUsed = amountOf(v); }},
    {"hoursOpen", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.hoursOpen = amountOf(v); }},
    {"pageTrust", Records::asFlag<&LegalCase::pageTrust>},
    {"documents", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.docs = Records::rowsOf<CaseDoc>(v); }},
    {"conflicts", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.conflicts = Records::rowsOf<CaseConflict>(v); }},
    {"linkUntil", Records::asText<&LegalCase::linkUntil>},
    {"clientName", Records::asText<&LegalCase::clientName>},
    {"caseNumber", Records::asText<&LegalCase::caseNumber>},
    {"opposingId", Records::asText<&LegalCase::opposingId>},
    {"percentMin", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.percentMin = decOf(v); }},
    {"readyIndex", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.readyIndex = integerAt(v); }},
    {"milestones", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.steps = Records::rowsOf<CaseStep>(v); }},
    {"trustMoves", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.moves = Records::rowsOf<CaseMove>(v); }},
    {"unitMinutes", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.unitMinutes = integerAt(v, 6); }},
    {"retainerDay", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.retainerDay = Records::optIntegerAt(v); }},
    {"retainerHours", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.retainerHours = decOf(v); }},
    {"agreementFile",
     [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) {
         if (const std::optional<JObj> f = v.asObj())
             c.agreementFile = CaseFile::of(*f);
     }},
    {"retainerAmount", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.retainerAmount = decOf(v); }},
    {"milestoneCount", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.milestoneCount = integerAt(v); }},
});

} // namespace

LegalCase LegalCase::of(const JObj &o)
{
    // One pass over the members sent, in their order (see Core/JsonCursor.h).
    LegalCase c;
    JsonTextBatch texts; // the case's texts and its time entries' in one allocation
    CASE_MEMBERS.read(c, JsonCursor(o), texts);
    texts.finish();
    return c;
}

QString LegalCase::sub() const
{
    QStringList parts;
    if (!Records::isBlank(caseNumber))
        parts.append(caseNumber);
    if (!Records::isBlank(name))
        parts.append(name);
    return parts.join(u" · ");
}
