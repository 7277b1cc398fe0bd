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

// A time entry read member by member in the order sent (Core/JsonCursor.h):
// every case of a list carries its time entries. Its texts are made with the
// batch's.
void readTime(CaseTime &t, const JsonCursor &row, JsonTextBatch &texts)
{
    using Records::is;
    const qsizetype count = row.size();
    for (qsizetype i = 0; i < count; ++i) {
        const QByteArrayView name = row.nameAt(i);
        const JsonCursor v = row.valueAt(i);
        switch (name.size()) {
        case 2:
            if (is(name, "id"))
                texts.take(v, t.id);
            break;
        case 4:
            if (is(name, "date"))
                texts.take(v, t.date);
            else if (is(name, "rate"))
                t.rate = amountOf(v);
            break;
        case 5:
            if (is(name, "hours"))
                t.hours = amountOf(v);
            else if (is(name, "state"))
                texts.take(v, t.state);
            else if (is(name, "docId"))
                texts.take(v, t.docId);
            break;
        case 6:
            if (is(name, "amount"))
                t.amount = amountOf(v);
            else if (is(name, "worker"))
                texts.take(v, t.worker);
            break;
        case 8:
            if (is(name, "workerId"))
                texts.take(v, t.workerId);
            break;
        case 11:
            if (is(name, "description"))
                texts.take(v, t.description);
            break;
        default:
            break;
        }
    }
}

} // namespace

CaseTime CaseTime::of(const JsonCursor &row)
{
    CaseTime t;
    JsonTextBatch texts;
    readTime(t, row, texts);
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
            readTime(out.emplaceBack(), e, texts);
    }
    return out;
}

} // namespace

LegalCase LegalCase::of(const JObj &o)
{
    // One pass over the members the case sends, in their order (see
    // Core/JsonCursor.h), each read as its getter would read it by name: a case
    // is asked for some fifty names and a list's case sends a dozen or two.
    using Records::is;
    LegalCase c;
    JsonTextBatch texts; // the case's texts and its time entries' in one allocation
    Records::eachMember(JsonCursor(o), [&](QByteArrayView name, const JsonCursor &v) {
        switch (name.size()) {
        case 2:
            if (is(name, "id"))
                texts.take(v, c.id);
            break;
        case 4:
            if (is(name, "name"))
                texts.take(v, c.name);
            else if (is(name, "rate"))
                c.rate = decOf(v);
            else if (is(name, "late"))
                c.late = amountOf(v);
            else if (is(name, "time"))
                c.time = timeEntriesOf(v, texts);
            break;
        case 5:
            if (is(name, "costs"))
                c.costs = amountOf(v);
            else if (is(name, "trust"))
                c.trust = amountOf(v);
            else if (is(name, "field"))
                texts.take(v, c.field);
            else if (is(name, "court"))
                texts.take(v, c.court);
            else if (is(name, "ready"))
                texts.take(v, c.ready);
            else if (is(name, "links"))
                c.links = integerAt(v);
            else if (is(name, "patur"))
                c.patur = v.boolValue();
            else if (is(name, "files"))
                c.files = Records::rowsOf<CaseFile>(v);
            else if (is(name, "rates"))
                c.rates = Records::rowsOf<CaseRate>(v);
            break;
        case 6:
            if (is(name, "active"))
                c.active = v.boolValue();
            else if (is(name, "status"))
                texts.take(v, c.status);
            else if (is(name, "drafts"))
                c.drafts = integerAt(v);
            else if (is(name, "feeDoc"))
                texts.take(v, c.feeDoc);
            else if (is(name, "remind"))
                c.remind = v.boolValue();
            else if (is(name, "settle")) {
                if (const std::optional<JObj> s = v.asObj())
                    c.settle = CaseSettle::of(*s);
            }
            break;
        case 7:
            if (is(name, "feeKind"))
                texts.take(v, c.feeKind);
            else if (is(name, "waiting"))
                c.waiting = amountOf(v);
            else if (is(name, "percent"))
                c.percent = decOf(v);
            else if (is(name, "trustOn"))
                c.trustOn = v.boolValue();
            else if (is(name, "trustBy"))
                c.trustBy = casePurposeAmounts(v.asObj());
            break;
        case 8:
            if (is(name, "clientId"))
                texts.take(v, c.clientId);
            else if (is(name, "unbilled"))
                c.unbilled = amountOf(v);
            else if (is(name, "lateDays"))
                c.lateDays = integerAt(v);
            else if (is(name, "opposing"))
                texts.take(v, c.opposing);
            else if (is(name, "totalFee"))
                c.totalFee = decOf(v);
            else if (is(name, "closedOn"))
                texts.take(v, c.closedOn);
            else if (is(name, "expenses"))
                c.costsList = Records::rowsOf<CaseCost>(v);
            break;
        case 9:
            if (is(name, "hoursUsed"))
                c.hoursUsed = amountOf(v);
            else if (is(name, "hoursOpen"))
                c.hoursOpen = amountOf(v);
            else if (is(name, "pageTrust"))
                c.pageTrust = v.boolValue();
            else if (is(name, "documents"))
                c.docs = Records::rowsOf<CaseDoc>(v);
            else if (is(name, "conflicts"))
                c.conflicts = Records::rowsOf<CaseConflict>(v);
            else if (is(name, "linkUntil"))
                texts.take(v, c.linkUntil);
            break;
        case 10:
            if (is(name, "clientName"))
                texts.take(v, c.clientName);
            else if (is(name, "caseNumber"))
                texts.take(v, c.caseNumber);
            else if (is(name, "opposingId"))
                texts.take(v, c.opposingId);
            else if (is(name, "percentMin"))
                c.percentMin = decOf(v);
            else if (is(name, "readyIndex"))
                c.readyIndex = integerAt(v);
            else if (is(name, "milestones"))
                c.steps = Records::rowsOf<CaseStep>(v);
            else if (is(name, "trustMoves"))
                c.moves = Records::rowsOf<CaseMove>(v);
            break;
        case 11:
            if (is(name, "unitMinutes"))
                c.unitMinutes = integerAt(v, 6);
            else if (is(name, "retainerDay"))
                c.retainerDay = Records::optIntegerAt(v);
            break;
        case 13:
            if (is(name, "retainerHours")) {
                c.retainerHours = decOf(v);
            } else if (is(name, "agreementFile")) {
                if (const std::optional<JObj> f = v.asObj())
                    c.agreementFile = CaseFile::of(*f);
            }
            break;
        case 14:
            if (is(name, "retainerAmount"))
                c.retainerAmount = decOf(v);
            else if (is(name, "milestoneCount"))
                c.milestoneCount = integerAt(v);
            break;
        default:
            break;
        }
    });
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
