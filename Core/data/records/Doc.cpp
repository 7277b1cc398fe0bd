/*
 * Turns the server's JSON for a document into a Doc, and hashes the document and its nested
 * records. The small records read their members by name, while Doc::of walks the sent members once
 * and looks each up in DOC_MEMBERS, a table of names and readers. Readers of seldom-sent members
 * create the heap-held rare part only when there is something to keep in it. Texts go through one
 * shared batch, and "origin" and "imported" wait in DocRest, so Doc::of has to finish the batch
 * and settle the import mark after the pass.
 */
#include "Core/data/records/Doc.h"

#include "Core/data/records/RecordCursor.h"
#include "Core/data/records/RecordSupport.h"

namespace {

// As JObj::strings reads a member by name: its string elements.
QStringList stringsAt(const JsonCursor &v)
{
    // A value that is not an array gives an empty list. Elements of other kinds are skipped
    // without leaving a gap: ["a", 5, "b"] gives "a" and "b". Empty strings are kept here; the
    // reader of "items" drops blank ones itself.
    QStringList out;
    if (!v.isArr())
        return out;
    // The element count is an upper bound, as skipped elements leave part of the reserve unused.
    out.reserve(v.size());
    for (qsizetype k = 0; k < v.size(); ++k) {
        if (const JsonCursor e = v.at(k); e.kind() == Json::Kind::Str)
            out.append(e.text());
    }
    return out;
}

} // namespace

DocLink DocLink::of(const JObj &o)
{
    DocLink d;
    d.id = o.text("id");
    d.type = o.text("type");
    d.typeName = o.text("typeName");
    d.number = o.text("number");
    d.amount = Records::decimal(o, "amount");
    // A link that names no currency counts as shekels, as in the initialiser in Doc.h; the two
    // defaults have to stay the same.
    d.currency = Records::textOr(o, "currency", QStringLiteral("ILS"));
    d.kind = o.text("kind");
    d.manual = o.boolean("manual");
    d.payments = o.text("payments");
    return d;
}

CreditOf CreditOf::of(const JObj &o)
{
    CreditOf d;
    d.id = o.text("id");
    d.type = o.text("type");
    d.typeName = o.text("typeName");
    d.number = o.text("number");
    d.date = o.text("date");
    return d;
}

CreditRef CreditRef::of(const JObj &o)
{
    // The values are matched to fields by position, and both are texts: swapping them, or
    // reordering the fields in Doc.h, would still compile and put the date in the number.
    return CreditRef{o.text("number"), o.text("date")};
}

// Reads whatever is sent, a zero refund included. The rule that a document keeps only a refund
// above zero is applied by the "paidTwice" reader in DOC_MEMBERS, so a direct caller has to check
// it itself.
PaidTwice PaidTwice::of(const JObj &o)
{
    PaidTwice d;
    d.refund = Records::decimal(o, "refund");
    d.paid = Records::decimal(o, "paid");
    d.receipts = Records::integer(o, "receipts");
    return d;
}

MinusRef MinusRef::of(const JObj &o)
{
    MinusRef d;
    d.id = o.text("id");
    d.typeName = o.text("typeName");
    d.number = o.text("number");
    d.date = o.text("date");
    d.amount = Records::decimal(o, "amount");
    return d;
}

DeliveryState DeliveryState::of(const JObj &o)
{
    DeliveryState d;
    // An object without a state reads as "none". That differs from a document with no "delivery"
    // object at all, whose delivery member stays empty.
    d.state = Records::textOr(o, "state", QStringLiteral("none"));
    d.at = o.text("at");
    d.channel = o.text("channel");
    d.recipient = o.text("recipient");
    d.reason = o.text("reason");
    d.sentAt = o.text("sentAt");
    d.deliveredAt = o.text("deliveredAt");
    d.openedAt = o.text("openedAt");
    d.failedAt = o.text("failedAt");
    d.opens = Records::integer(o, "opens");
    d.sendings = Records::integer(o, "sendings");
    d.stale = o.boolean("stale");
    // Only string values are kept: {"decided": "10:00", "bounced": null} leaves the single entry
    // "decided". Without a "seen" object the map stays empty.
    if (const auto seen = o.obj("seen")) {
        for (const auto &[key, value] : seen->entries()) {
            if (value.isStr())
                d.seen.insert(key, value.strValue());
        }
    }
    return d;
}

DonationReport DonationReport::of(const JObj &o)
{
    DonationReport d;
    d.state = Records::textOr(o, "state", QStringLiteral("pending"));
    d.confirmation = o.text("confirmation");
    d.reportedAt = o.text("reportedAt");
    d.anonymous = o.boolean("anonymous");
    d.message = o.text("message");
    d.line = o.text("line");
    return d;
}

Doc::ReceiptPaid Doc::ReceiptPaid::of(const JObj &o)
{
    // Filled by position from two amounts of the same type, so the order here has to follow the
    // declaration: open first, then chosen.
    return ReceiptPaid{Records::decimal(o, "open"), Records::decimal(o, "chosen")};
}

namespace {

// What a document's decoding carries besides the document: its texts, made
// together, and the import mark, which waits for the end as it takes two
// members in whichever order they come.
struct DocRest
{
    // A reference, so the batch has to outlive this object; Doc::of declares the batch first for
    // that reason.
    JsonTextBatch &texts;
    std::optional<QString> origin;
    std::optional<JObj> imported;
};

using Records::decimalAt;

// The members few documents send are taken into the document's rare part only
// when what is read differs from the part's default: a text sent empty (or as
// another kind, which reads as empty), an optional sent as another kind, a zero
// count, an empty list, an amount sent as the default's very digits (a rate of
// "1", a discount of "0") leave it unmade. A document's names come once each
// (the parse keeps a repeated name's last value), so what is left unmade reads
// as sent.
template<QString Doc::Rare::*Field>
void rareText(Doc &d, const JsonCursor &v, DocRest &t)
{
    // The raw bytes are tested before rareToWrite() is called, because that call is what makes the
    // part: asking for the field first would allocate it even for an empty text.
    if (!v.utf8().isEmpty())
        t.texts.take(v, d.rareToWrite().*Field);
}

// Unlike rareText, an empty string is stored here and makes the part, since for an optional "sent
// as empty" and "not sent" are different values. Only a value that is not a string is passed over.
template<std::optional<QString> Doc::Rare::*Field>
void rareOptText(Doc &d, const JsonCursor &v, DocRest &)
{
    if (std::optional<QString> s = v.str())
        d.rareToWrite().*Field = std::move(s);
}

// The default is "no amount", not zero, so a sent 0 is stored and makes the part. No comparison of
// digits is needed as in rareDecimal.
template<std::optional<Decimal> Doc::Rare::*Field>
void rareOptDecimal(Doc &d, const JsonCursor &v, DocRest &)
{
    if (std::optional<Decimal> x = v.dec())
        d.rareToWrite().*Field = x;
}

// The same digits as the default, not only the same value: "1.50" is shown as
// it came, so only the default's own form may be left unmade.
bool sameDigits(const Decimal &a, const Decimal &b)
{
    // An out-of-range amount never matches, not even another one, so it is stored instead of being
    // mistaken for the default. Comparing mantissa and exponent is what tells 1.0 from 1, which
    // are equal as values.
    return !a.isOutOfRange() && !b.isOutOfRange() && a.mantissa() == b.mantissa() && a.exponent() == b.exponent()
           && a.signum() == b.signum();
}

template<Decimal Doc::Rare::*Field>
void rareDecimal(Doc &d, const JsonCursor &v, DocRest &)
{
    // Taken from a default Rare, so the initialisers in Doc.h remain the one place where these
    // defaults are set: 1 for currencyRate, zero for discountTotal and rounding. Being static, it
    // is built once for each field the template is used with.
    static const Decimal fallback = Doc::Rare().*Field;
    // The same fallback is given to the reader and to the comparison, so a value that falls back
    // leaves the part unmade. For currencyRate, "1" is not stored while "1.00" and "3.7" are.
    if (const Decimal x = decimalAt(v, fallback); !sameDigits(x, fallback))
        d.rareToWrite().*Field = x;
}

// Whether the record is present depends on an object being sent, not on what it holds: an empty
// object still gives a record with its default fields. T has to be named along with the field, as
// its of() does the reading.
template<class T, HeapOptional<T> Doc::Rare::*Field>
void rareRecord(Doc &d, const JsonCursor &v, DocRest &)
{
    if (const std::optional<JObj> inner = v.asObj())
        d.rareToWrite().*Field = T::of(*inner);
}

// Each member a document sends, read as its getter would read it by name.
constexpr auto DOC_MEMBERS = Records::members<Doc, DocRest>({
    {"id", Records::asText<&Doc::id>},
    {"type", Records::asText<&Doc::type>},
    {"lang",
     [](Doc &d, const JsonCursor &v, DocRest &t) {
         // Not a string reads as the default, as does "he" itself.
         if (v.kind() == Json::Kind::Str && v.utf8() != QByteArrayView("he"))
             t.texts.take(v, d.rareToWrite().lang);
     }},
    {"total", [](Doc &d, const JsonCursor &v, DocRest &) { d.total = decimalAt(v); }},
    {"title", Records::asText<&Doc::title>},
    {"notes", rareText<&Doc::Rare::notes>},
    {"items",
     [](Doc &d, const JsonCursor &v, DocRest &) {
         // Blank lines are dropped here and not in stringsAt, which "paymentMethods" also uses and
         // which keeps each string as sent.
         for (const QString &item : stringsAt(v)) {
             if (!Records::isBlank(item))
                 d.items.append(item);
         }
     }},
    {"links", [](Doc &d, const JsonCursor &v, DocRest &) { d.links = Records::rowsOf<DocLink>(v); }},
    {"status", Records::asText<&Doc::status>},
    {"number", [](Doc &d, const JsonCursor &v, DocRest &) { d.number = Records::optIntegerAt(v); }},
    {"notice", rareOptText<&Doc::Rare::notice>},
    {"origin", [](Doc &d, const JsonCursor &v, DocRest &t) { t.origin = v.str(); }},
    {"dueDate", [](Doc &d, const JsonCursor &v, DocRest &) { d.dueDate = v.str(); }},
    {"vatRate", [](Doc &d, const JsonCursor &v, DocRest &) { d.vatRate = decimalAt(v); }},
    {"payOpen", rareOptDecimal<&Doc::Rare::payOpen>},
    {"brandId", rareText<&Doc::Rare::brandId>},
    {"cancels", rareRecord<MinusRef, &Doc::Rare::cancels>},
    {"typeName", Records::asText<&Doc::typeName>},
    {"clientId", [](Doc &d, const JsonCursor &v, DocRest &) { d.clientId = v.str(); }},
    {"currency",
     [](Doc &d, const JsonCursor &v, DocRest &) {
         // An empty string is kept as sent; only a value of another kind, such as null, gives
         // shekels. A document without the member gets the same currency from the initialiser in
         // Doc.h.
         if (std::optional<QString> s = v.str())
             d.currency = std::move(*s);
         else
             d.currency = QStringLiteral("ILS");
     }},
    {"subtotal", [](Doc &d, const JsonCursor &v, DocRest &) { d.subtotal = decimalAt(v); }},
    {"vatTotal", [](Doc &d, const JsonCursor &v, DocRest &) { d.vatTotal = decimalAt(v); }},
    {"decision", rareText<&Doc::Rare::decision>},
    {"imported", [](Doc &d, const JsonCursor &v, DocRest &t) { t.imported = v.asObj(); }},
    {"issuedOn", rareOptText<&Doc::Rare::issuedOn>},
    {"issuedAt", Records::asText<&Doc::issuedAt>},
    {"editedOn", rareOptText<&Doc::Rare::editedOn>},
    {"linkRole", Records::asText<&Doc::linkRole>},
    {"creditOf",
     [](Doc &d, const JsonCursor &v, DocRest &) {
         // The list is read into a local first, so that an empty one does not make the rare part.
         // "receiptOf" needs no such test, as its list sits in Doc itself.
         if (QList<CreditOf> rows = Records::rowsOf<CreditOf>(v); !rows.isEmpty())
             d.rareToWrite().creditOf = std::move(rows);
     }},
    {"delivery",
     [](Doc &d, const JsonCursor &v, DocRest &) {
         // Delivery lives in Doc and not in the rare part, but is still optional: it gets a value
         // only when an object is sent.
         if (const std::optional<JObj> inner = v.asObj())
             d.delivery = DeliveryState::of(*inner);
     }},
    {"rounding", rareDecimal<&Doc::Rare::rounding>},
    {"totalIls", rareOptDecimal<&Doc::Rare::totalIls>},
    {"donation", rareRecord<DonationReport, &Doc::Rare::donation>},
    {"issueDate", [](Doc &d, const JsonCursor &v, DocRest &) { d.issueDate = v.str(); }},
    {"paidTotal", [](Doc &d, const JsonCursor &v, DocRest &) { d.paidTotal = decimalAt(v); }},
    {"basedOnId", rareOptText<&Doc::Rare::basedOnId>},
    {"decidedAt", rareText<&Doc::Rare::decidedAt>},
    {"inReports", // as Records::flagOrTrue
     [](Doc &d, const JsonCursor &v, DocRest &) { d.inReports = !(v.kind() == Json::Kind::Bool && !v.boolValue()); }},
    {"suggested", Records::asFlag<&Doc::suggested>},
    {"alertSeen", Records::asFlag<&Doc::alertSeen>},
    {"receiptOf", [](Doc &d, const JsonCursor &v, DocRest &) { d.receiptOf = Records::rowsOf<CreditOf>(v); }},
    {"payOnline", Records::asFlag<&Doc::payOnline>},
    {"paidTwice",
     [](Doc &d, const JsonCursor &v, DocRest &) {
         // A double payment matters only while there is something to refund.
         if (const std::optional<JObj> inner = v.asObj()) {
             // The record has to be read before it can be judged, so it is built locally and moved
             // in only if it qualifies. A refund of 0 with 200 paid is dropped; a refund of 50 is
             // kept. A negative refund is dropped as well.
             PaidTwice twice = PaidTwice::of(*inner);
             if (twice.refund > Decimal())
                 d.rareToWrite().paidTwice = std::move(twice);
         }
     }},
    {"creditRef", rareRecord<CreditRef, &Doc::Rare::creditRef>},
    {"brandName", rareText<&Doc::Rare::brandName>},
    {"numberText", [](Doc &d, const JsonCursor &v, DocRest &) { d.numberText = v.str(); }},
    {"clientName", Records::asText<&Doc::clientName>},
    {"voidReason", rareOptText<&Doc::Rare::voidReason>},
    {"originalAt", rareText<&Doc::Rare::originalAt>},
    {"openAmount", [](Doc &d, const JsonCursor &v, DocRest &) { d.openAmount = v.dec(); }},
    {"uninvoiced", [](Doc &d, const JsonCursor &v, DocRest &) { d.uninvoiced = v.dec(); }},
    {"fromClient", Records::asFlag<&Doc::fromClient>},
    {"linkedNote", rareText<&Doc::Rare::linkedNote>},
    {"cancelDocId", rareOptText<&Doc::Rare::cancelDocId>},
    {"decidedName", rareText<&Doc::Rare::decidedName>},
    {"suggestedBy", rareText<&Doc::Rare::suggestedBy>},
    {"suggestedAt", rareText<&Doc::Rare::suggestedAt>},
    {"clientPhone", rareText<&Doc::Rare::clientPhone>},
    {"roundAgorot", Records::asFlag<&Doc::roundAgorot>},
    {"testPayment", Records::asFlag<&Doc::testPayment>},
    {"receiptPaid", rareRecord<Doc::ReceiptPaid, &Doc::Rare::receiptPaid>},
    {"vatTotalIls", rareOptDecimal<&Doc::Rare::vatTotalIls>},
    {"cancelledBy", rareRecord<MinusRef, &Doc::Rare::cancelledBy>},
    {"currencyRate", rareDecimal<&Doc::Rare::currencyRate>},
    {"decisionNote", rareText<&Doc::Rare::decisionNote>},
    {"allocRefused",
     [](Doc &d, const JsonCursor &v, DocRest &) {
         if (const std::optional<JObj> refused = v.asObj()) {
             // The four texts are kept as plain fields of the rare part, not as a record with a
             // presence of its own. An object whose four texts are all empty therefore ends up the
             // same as none sent, and one filled text is enough to store all four.
             QString field = refused->text("field");
             QString title = refused->text("title");
             QString line = refused->text("line");
             QString value = refused->text("value");
             if (field.isEmpty() && title.isEmpty() && line.isEmpty() && value.isEmpty())
                 return;
             // Taken only after the early return above, since this call makes the part. The one
             // reference then serves the four moves.
             Doc::Rare &rare = d.rareToWrite();
             rare.allocRefusedField = std::move(field);
             rare.allocRefusedTitle = std::move(title);
             rare.allocRefusedLine = std::move(line);
             rare.allocRefusedValue = std::move(value);
         }
     }},
    {"creditReason", rareText<&Doc::Rare::creditReason>},
    {"discountTotal", rareDecimal<&Doc::Rare::discountTotal>},
    {"clientMessage", rareText<&Doc::Rare::clientMessage>},
    {"paymentMethods", [](Doc &d, const JsonCursor &v, DocRest &) { d.paymentMethods = stringsAt(v); }},
    {"allocationState", Records::asText<&Doc::allocationState>},
    {"allocationError", rareOptText<&Doc::Rare::allocationError>},
    {"allocationNumber", [](Doc &d, const JsonCursor &v, DocRest &) { d.allocationNumber = v.str(); }},
    {"clientOccasional", Records::asFlag<&Doc::clientOccasional>},
    {"currencyRateDate", rareText<&Doc::Rare::rateDate>},
    {"allocationAttempts",
     [](Doc &d, const JsonCursor &v, DocRest &) {
         if (const qint64 n = Records::integerAt(v))
             d.rareToWrite().allocationAttempts = n;
     }},
    {"businessOriginalAt", rareText<&Doc::Rare::businessOriginalAt>},
});

} // namespace

Doc Doc::of(const JObj &o)
{
    // One pass over the members the document sends, in their order (see
    // Core/JsonCursor.h): a document is asked for some eighty names, and a list's
    // document sends a third of them. A member not sent keeps the default of
    // Doc's own, which is what its getter gives for a missing one.
    Doc d;
    // Declared before the pass that refers to it, and local to this call, so each document has a
    // batch of its own.
    JsonTextBatch texts; // the document's texts in few allocations
    DocRest pass{texts, std::nullopt, std::nullopt};
    DOC_MEMBERS.read(d, JsonCursor(o), pass);
    // Has to come after the last reader has run and before the document is returned, because the
    // texts handed to the batch are made together and not one by one as they are read.
    texts.finish();
    // Only the exact text "imported" makes an imported document; its mark is then
    // always present, even when the server sent no "imported" object.
    d.origin = pass.origin.value_or(QStringLiteral("mirul"));
    // Tested only now, as "imported" may have come before "origin" in the object. An "imported"
    // object under another origin is ignored, while the origin "imported" without an object still
    // sets d.imported, so isImported() is true.
    if (pass.origin && *pass.origin == QLatin1StringView("imported"))
        d.imported = DocImported::of(pass.imported);
    return d;
}

// Gives a copy of the pair's other side, or nothing for other document types and for receipts
// outside a pair. A receipt with paidTotal -50 gives cancels, whatever its status; one with 50 and
// the status "cancelled" gives cancelledBy. If the rare part was never made, rare() reads as
// defaults and the answer is empty.
std::optional<MinusRef> Doc::minusPair() const
{
    if (type != QLatin1StringView("receipt"))
        return std::nullopt;
    // A minus receipt points at what it cancels even when it is itself cancelled.
    if (paidTotal < Decimal())
        return rare().cancels.toOptional();
    // Reached only with a paidTotal of zero or more, so the receipt is the cancelled side here.
    // Testing the status first would give a cancelled minus receipt the wrong partner.
    if (status == QLatin1StringView("cancelled"))
        return rare().cancelledBy.toOptional();
    return std::nullopt;
}

size_t qHash(const DocLink &d, size_t seed) noexcept
{
    return qHashMulti(seed, d.id, d.type, d.typeName, d.number, d.amount, d.currency, d.kind,
                      d.manual, d.payments);
}

size_t qHash(const CreditOf &d, size_t seed) noexcept
{
    return qHashMulti(seed, d.id, d.type, d.typeName, d.number, d.date);
}

size_t qHash(const CreditRef &d, size_t seed) noexcept
{
    return qHashMulti(seed, d.number, d.date);
}

size_t qHash(const PaidTwice &d, size_t seed) noexcept
{
    return qHashMulti(seed, d.refund, d.paid, d.receipts);
}

size_t qHash(const MinusRef &d, size_t seed) noexcept
{
    return qHashMulti(seed, d.id, d.typeName, d.number, d.date, d.amount);
}

size_t qHash(const DeliveryState &d, size_t seed) noexcept
{
    // Each step takes the previous result as its seed. A step that started from a fresh seed would
    // lose all that was mixed in before it.
    seed = qHashMulti(seed, d.state, d.at, d.channel, d.recipient, d.reason, d.sentAt,
                      d.deliveredAt, d.openedAt, d.failedAt, d.opens, d.sendings, d.stale);
    // The map iterates in key order, so equal maps hash alike.
    for (auto it = d.seen.cbegin(); it != d.seen.cend(); ++it)
        seed = qHashMulti(seed, it.key(), it.value());
    // The entry count closes the hash and is mixed in for an empty map too, where the loop adds
    // nothing.
    return qHashMulti(seed, d.seen.size());
}

size_t qHash(const DonationReport &d, size_t seed) noexcept
{
    return qHashMulti(seed, d.state, d.confirmation, d.reportedAt, d.anonymous, d.message, d.line);
}

size_t qHash(const Doc::ReceiptPaid &d, size_t seed) noexcept
{
    return qHashMulti(seed, d.open, d.chosen);
}

size_t qHash(const Doc::Rare &d, size_t seed) noexcept
{
    // The fields are spread over four chained calls that together cover what the defaulted
    // operator== compares. A new member of Rare has to be added to one of them, or documents that
    // differ only in it will hash alike.
    seed = qHashMulti(seed, d.notes, d.lang, d.decision, d.decidedName, d.decidedAt, d.originalAt, d.businessOriginalAt,
                      d.suggestedBy, d.suggestedAt, d.clientMessage, d.decisionNote, d.clientPhone);
    seed = qHashMulti(seed, d.allocRefusedField, d.allocRefusedTitle, d.allocRefusedLine, d.allocRefusedValue,
                      d.linkedNote, d.creditReason, d.rateDate, d.brandId, d.brandName, d.basedOnId, d.notice);
    seed = qHashMulti(seed, d.allocationError, d.cancelDocId, d.voidReason, d.editedOn, d.issuedOn,
                      d.allocationAttempts, d.currencyRate, d.discountTotal, d.rounding, d.payOpen, d.totalIls,
                      d.vatTotalIls);
    return qHashMulti(seed, d.creditOf, d.paidTwice, d.creditRef, d.receiptPaid, d.donation, d.cancels,
                      d.cancelledBy);
}

size_t qHash(const Doc &d, size_t seed) noexcept
{
    // The optional number goes in as a flag and a value, so that no number (false, 0) and the
    // number 0 (true, 0) are hashed from different inputs.
    seed = qHashMulti(seed, d.id, d.type, d.typeName, d.status, d.number.has_value(), d.number.value_or(0),
                      d.numberText, d.issueDate, d.dueDate, d.clientId, d.clientName, d.currency, d.vatRate,
                      d.subtotal, d.vatTotal, d.total, d.paidTotal, d.title);
    seed = qHashMulti(seed, d.allocationState, d.allocationNumber, d.origin, d.imported, d.inReports, d.openAmount,
                      d.issuedAt, d.paymentMethods, d.suggested, d.alertSeen, d.uninvoiced, d.items);
    // Hashes what rare() reads and not whether the part exists, so a part that was made but holds
    // only defaults gives the same hash as one never made.
    return qHashMulti(seed, d.fromClient, d.clientOccasional, d.linkRole, d.links, d.receiptOf, d.delivery,
                      d.roundAgorot, d.payOnline, d.testPayment, d.rare());
}
