#include "Core/data/records/LegalCase.h"

#include "Core/data/records/RecordCursor.h"
#include "Core/data/records/RecordSupport.h"

#include <QStringList>

using Records::decimal;
using Records::decimalAt;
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

// A case's other short lists, read the same way: a law office's list sends each
// case with its documents, and as its work goes its costs, milestones, client
// money and files, and asked for each name they cost more than the case itself.
constexpr auto CASE_COST_MEMBERS = Records::members<CaseCost>({
    {"id", Records::asText<&CaseCost::id>},
    {"kind", Records::asText<&CaseCost::kind>},
    {"description", Records::asText<&CaseCost::description>},
    {"amount", [](CaseCost &c, const JsonCursor &v, JsonTextBatch &) { c.amount = amountOf(v); }},
    {"date", Records::asText<&CaseCost::date>},
    {"clientName", Records::asFlag<&CaseCost::clientName>},
    {"voucher", Records::asText<&CaseCost::voucher>},
    {"state", Records::asText<&CaseCost::state>},
    {"docId", Records::asText<&CaseCost::docId>},
    {"fileId", Records::asText<&CaseCost::fileId>},
});

constexpr auto CASE_STEP_MEMBERS = Records::members<CaseStep>({
    {"id", Records::asText<&CaseStep::id>},
    {"title", Records::asText<&CaseStep::title>},
    {"pct", [](CaseStep &s, const JsonCursor &v, JsonTextBatch &) { s.pct = decOf(v); }},
    {"amount", [](CaseStep &s, const JsonCursor &v, JsonTextBatch &) { s.amount = amountOf(v); }},
    {"reachedOn", Records::asText<&CaseStep::reachedOn>},
    {"state", Records::asText<&CaseStep::state>},
    {"docId", Records::asText<&CaseStep::docId>},
});

constexpr auto CASE_MOVE_MEMBERS = Records::members<CaseMove>({
    {"id", Records::asText<&CaseMove::id>},
    {"kind", Records::asText<&CaseMove::kind>},
    {"amount", [](CaseMove &m, const JsonCursor &v, JsonTextBatch &) { m.amount = amountOf(v); }},
    {"date", Records::asText<&CaseMove::date>},
    {"party", Records::asText<&CaseMove::party>},
    {"reference", Records::asText<&CaseMove::reference>},
    {"note", Records::asText<&CaseMove::note>},
    {"docId", Records::asText<&CaseMove::docId>},
    {"balance", [](CaseMove &m, const JsonCursor &v, JsonTextBatch &) { m.balance = amountOf(v); }},
    // Older movements carry no purpose; they were all held for fees.
    {"purpose",
     [](CaseMove &m, const JsonCursor &v, JsonTextBatch &) {
         const std::optional<QString> s = v.str();
         if (s && !Records::isBlank(*s))
             m.purpose = *s;
     }},
    {"sign", [](CaseMove &m, const JsonCursor &v, JsonTextBatch &) { m.sign = integerAt(v); }},
    {"reverses", Records::asText<&CaseMove::reverses>},
    {"reversesKind", Records::asText<&CaseMove::reversesKind>},
    {"reversesDate", Records::asText<&CaseMove::reversesDate>},
    {"reversed", Records::asFlag<&CaseMove::reversed>},
    {"settled", Records::asFlag<&CaseMove::settled>},
    {"pending", Records::asFlag<&CaseMove::pending>},
});

constexpr auto CASE_DOC_MEMBERS = Records::members<CaseDoc>({
    {"id", Records::asText<&CaseDoc::id>},
    {"type", Records::asText<&CaseDoc::type>},
    {"typeName", Records::asText<&CaseDoc::typeName>},
    {"number", Records::asText<&CaseDoc::number>},
    {"date", Records::asText<&CaseDoc::date>},
    {"status", Records::asText<&CaseDoc::status>},
    {"total", [](CaseDoc &d, const JsonCursor &v, JsonTextBatch &) { d.total = amountOf(v); }},
    {"open", [](CaseDoc &d, const JsonCursor &v, JsonTextBatch &) { d.open = amountOf(v); }},
    {"role", Records::asText<&CaseDoc::role>},
    {"clientExpense", Records::asFlag<&CaseDoc::clientExpense>},
    {"lateDays", [](CaseDoc &d, const JsonCursor &v, JsonTextBatch &) { d.lateDays = integerAt(v); }},
});

constexpr auto CASE_FILE_MEMBERS = Records::members<CaseFile>({
    {"id", Records::asText<&CaseFile::id>},
    {"name", Records::asText<&CaseFile::name>},
    {"contentType", Records::asText<&CaseFile::type>},
    {"size", [](CaseFile &f, const JsonCursor &v, JsonTextBatch &) { f.size = integerAt(v); }},
    {"expenseId", Records::asText<&CaseFile::expenseId>},
});

constexpr auto CASE_CONFLICT_MEMBERS = Records::members<CaseConflict>({
    {"kind", Records::asText<&CaseConflict::kind>},
    {"name", Records::asText<&CaseConflict::name>},
    {"caseName", Records::asText<&CaseConflict::caseName>},
});

constexpr auto CASE_RATE_MEMBERS = Records::members<CaseRate>({
    {"userId", Records::asText<&CaseRate::userId>},
    {"name", Records::asText<&CaseRate::name>},
    {"rate", [](CaseRate &r, const JsonCursor &v, JsonTextBatch &) { r.rate = amountOf(v).normalized().toString(); }},
});

} // namespace

CaseTime CaseTime::of(const JsonCursor &row)
{
    return Records::recordOf(TIME_MEMBERS, row);
}

CaseCost CaseCost::of(const JObj &o)
{
    return Records::recordOf(CASE_COST_MEMBERS, JsonCursor(o));
}

CaseStep CaseStep::of(const JObj &o)
{
    return Records::recordOf(CASE_STEP_MEMBERS, JsonCursor(o));
}

CaseMove CaseMove::of(const JObj &o)
{
    return Records::recordOf(CASE_MOVE_MEMBERS, JsonCursor(o));
}

CaseDoc CaseDoc::of(const JObj &o)
{
    return Records::recordOf(CASE_DOC_MEMBERS, JsonCursor(o));
}

CaseFile CaseFile::of(const JObj &o)
{
    return Records::recordOf(CASE_FILE_MEMBERS, JsonCursor(o));
}

CaseConflict CaseConflict::of(const JObj &o)
{
    return Records::recordOf(CASE_CONFLICT_MEMBERS, JsonCursor(o));
}

CaseRate CaseRate::of(const JObj &o)
{
    return Records::recordOf(CASE_RATE_MEMBERS, JsonCursor(o));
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

// The object elements of one of a case's lists ("time", "documents", …), read
// through the cursor with their members' table: no handle on the tree is made
// per entry (a handle's count is shared by every thread reading the tree). Each
// entry is made in its place in the list, its texts with the case's.
template<class T, class Table>
QList<T> entriesOf(const Table &members, const JsonCursor &array, JsonTextBatch &texts)
{
    QList<T> out;
    if (!array.isArr())
        return out;
    out.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (const JsonCursor e = array.at(i); e.isObj())
            members.read(out.emplaceBack(), e, texts);
    }
    return out;
}

// A text, a decimal or a count few cases send: taken into the case's rare
// part, which an empty text (or another kind, which reads as empty), a
// missing decimal and a zero leave unmade. A case's names come once each
// (the parse keeps a repeated name's last value), so what is left unmade
// reads as sent.
template<QString LegalCase::Rare::*Field>
void rareText(LegalCase &c, const JsonCursor &v, JsonTextBatch &texts)
{
    if (!v.utf8().isEmpty())
        texts.take(v, c.rareToWrite().*Field);
}

template<qint64 LegalCase::Rare::*Field>
void rareCount(LegalCase &c, const JsonCursor &v, JsonTextBatch &)
{
    if (const qint64 n = integerAt(v))
        c.rareToWrite().*Field = n;
}

// casePurposeAmounts() read through the cursor: no handle on the tree is made
// for the object (a handle's count is shared by every thread reading the tree).
QMap<QString, Decimal> purposeAmountsAt(const JsonCursor &v)
{
    QMap<QString, Decimal> out;
    if (!v.isObj())
        return out;
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QByteArrayView name = v.nameAt(i);
        out.insert(QString::fromUtf8(name.data(), name.size()), Records::decimalAt(v.valueAt(i)));
    }
    return out;
}

// What only the case's own page shows: passed over for a case of the list,
// which keeps its object to read it from when it is opened (LegalCase::whole()).
bool pageOnly(const LegalCase &c)
{
    return c.listedFrom.has_value();
}

// Each member a case sends, read as its getter would read it by name: a case
// is asked for some fifty names and a list's case sends a dozen or two.
constexpr auto CASE_MEMBERS = Records::members<LegalCase>({
    {"id", Records::asOwnText<&LegalCase::id>},
    {"name", Records::asOwnText<&LegalCase::name>},
    {"rate", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.rate = decOf(v); }},
    {"late", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.late = amountOf(v); }},
    {"time",
     [](LegalCase &c, const JsonCursor &v, JsonTextBatch &texts) {
         if (!pageOnly(c))
             c.time = entriesOf<CaseTime>(TIME_MEMBERS, v, texts);
     }},
    {"costs", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.costs = amountOf(v); }},
    {"trust", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.trust = amountOf(v); }},
    {"field", Records::asText<&LegalCase::field>},
    {"court", Records::asText<&LegalCase::court>},
    {"ready", rareText<&LegalCase::Rare::ready>},
    {"links", rareCount<&LegalCase::Rare::links>},
    {"patur", Records::asFlag<&LegalCase::patur>},
    {"files",
     [](LegalCase &c, const JsonCursor &v, JsonTextBatch &texts) {
         if (!pageOnly(c))
             c.files = entriesOf<CaseFile>(CASE_FILE_MEMBERS, v, texts);
     }},
    {"rates",
     [](LegalCase &c, const JsonCursor &v, JsonTextBatch &texts) {
         if (!pageOnly(c) && v.size() > 0 && v.isArr())
             c.rareToWrite().rates = entriesOf<CaseRate>(CASE_RATE_MEMBERS, v, texts);
     }},
    {"active", Records::asFlag<&LegalCase::active>},
    {"status", Records::asText<&LegalCase::status>},
    {"drafts", rareCount<&LegalCase::Rare::drafts>},
    {"feeDoc", Records::asText<&LegalCase::feeDoc>},
    {"remind", Records::asFlag<&LegalCase::remind>},
    {"settle",
     [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) {
         if (pageOnly(c))
             return;
         if (const std::optional<JObj> s = v.asObj())
             c.settle = CaseSettle::of(*s);
     }},
    {"feeKind", Records::asText<&LegalCase::feeKind>},
    {"waiting", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.waiting = amountOf(v); }},
    {"percent", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.percent = decOf(v); }},
    {"trustOn", Records::asFlag<&LegalCase::trustOn>},
    {"trustBy",
     [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) {
         if (!pageOnly(c))
             c.trustBy = purposeAmountsAt(v);
     }},
    {"clientId", Records::asText<&LegalCase::clientId>},
    {"unbilled", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.unbilled = amountOf(v); }},
    {"lateDays", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.lateDays = integerAt(v); }},
    {"opposing", Records::asText<&LegalCase::opposing>},
    {"totalFee", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.totalFee = decOf(v); }},
    {"closedOn", Records::asText<&LegalCase::closedOn>},
    {"expenses",
     [](LegalCase &c, const JsonCursor &v, JsonTextBatch &texts) {
         if (!pageOnly(c))
             c.costsList = entriesOf<CaseCost>(CASE_COST_MEMBERS, v, texts);
     }},
    {"hoursUsed", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.hoursUsed = amountOf(v); }},
    {"hoursOpen", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.hoursOpen = amountOf(v); }},
    {"pageTrust", Records::asFlag<&LegalCase::pageTrust>},
    {"documents",
     [](LegalCase &c, const JsonCursor &v, JsonTextBatch &texts) {
         if (!pageOnly(c))
             c.docs = entriesOf<CaseDoc>(CASE_DOC_MEMBERS, v, texts);
     }},
    {"conflicts",
     [](LegalCase &c, const JsonCursor &v, JsonTextBatch &texts) {
         if (!pageOnly(c) && v.size() > 0 && v.isArr())
             c.rareToWrite().conflicts = entriesOf<CaseConflict>(CASE_CONFLICT_MEMBERS, v, texts);
     }},
    {"linkUntil", rareText<&LegalCase::Rare::linkUntil>},
    {"clientName", Records::asText<&LegalCase::clientName>},
    {"caseNumber", Records::asOwnText<&LegalCase::caseNumber>},
    {"opposingId", rareText<&LegalCase::Rare::opposingId>},
    {"percentMin",
     [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) {
         if (std::optional<Decimal> d = decOf(v))
             c.rareToWrite().percentMin = d;
     }},
    {"readyIndex", rareCount<&LegalCase::Rare::readyIndex>},
    {"milestones",
     [](LegalCase &c, const JsonCursor &v, JsonTextBatch &texts) {
         if (!pageOnly(c))
             c.steps = entriesOf<CaseStep>(CASE_STEP_MEMBERS, v, texts);
     }},
    {"trustMoves",
     [](LegalCase &c, const JsonCursor &v, JsonTextBatch &texts) {
         if (!pageOnly(c))
             c.moves = entriesOf<CaseMove>(CASE_MOVE_MEMBERS, v, texts);
     }},
    {"unitMinutes", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.unitMinutes = integerAt(v, 6); }},
    {"retainerDay",
     [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) {
         if (std::optional<qint64> day = Records::optIntegerAt(v))
             c.rareToWrite().retainerDay = day;
     }},
    {"retainerHours", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.retainerHours = decOf(v); }},
    {"agreementFile",
     [](LegalCase &c, const JsonCursor &v, JsonTextBatch &texts) {
         if (!pageOnly(c) && v.isObj())
             CASE_FILE_MEMBERS.read(c.agreementFile.emplace(), v, texts);
     }},
    {"retainerAmount", [](LegalCase &c, const JsonCursor &v, JsonTextBatch &) { c.retainerAmount = decOf(v); }},
    {"milestoneCount", rareCount<&LegalCase::Rare::milestoneCount>},
});

} // namespace

LegalCase LegalCase::of(const JObj &o)
{
    // The case's texts and its time entries' in one allocation.
    return Records::recordOf(CASE_MEMBERS, JsonCursor(o));
}

LegalCase LegalCase::listed(const JObj &o)
{
    LegalCase c;
    c.listedFrom = o; // before the members: their readers pass the page's own over
    Records::readInto(c, CASE_MEMBERS, JsonCursor(o));
    return c;
}

LegalCase LegalCase::whole() const
{
    if (!listedFrom)
        return *this;
    const QList<std::pair<QString, Json>> sent = listedFrom->entries();
    bool unread = false;
    for (const auto &member : sent)
        unread = unread || !JsonCursor(member.second).kept().isEmpty();
    if (!unread)
        return of(*listedFrom);
    QList<std::pair<QString, Json>> members;
    members.reserve(sent.size());
    for (const auto &member : sent) {
        const QByteArrayView kept = JsonCursor(member.second).kept();
        if (kept.isEmpty()) {
            members.append(member);
            continue;
        }
        Json value;
        try {
            value = JsonParser::parse(kept.toByteArray());
        } catch (const JsonParseException &) {
            value = Json(); // as not sent: the members' readers take null so
        }
        members.append({member.first, value});
    }
    return of(JObj(members));
}

std::span<const QByteArrayView> LegalCase::pageOnlyNames()
{
    // The members whose readers pass a listed case's page over (pageOnly above).
    static constexpr QByteArrayView NAMES[] = {"time",     "documents",  "expenses",  "files",
                                               "milestones", "trustMoves", "trustBy",   "settle",
                                               "conflicts",  "rates",      "agreementFile"};
    return NAMES;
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
