#include "Core/data/records/Doc.h"

#include "Core/data/records/RecordSupport.h"

namespace {

template<class T>
std::optional<T> nested(const JObj &o, QAnyStringView name)
{
    const auto inner = o.obj(name);
    if (!inner)
        return std::nullopt;
    return T::of(*inner);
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
    return CreditRef{o.text("number"), o.text("date")};
}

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
    return ReceiptPaid{Records::decimal(o, "open"), Records::decimal(o, "chosen")};
}

Doc Doc::of(const JObj &o)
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
    d.currencyRate = Records::decimal(o, "currencyRate", Decimal(1));
    d.vatRate = Records::decimal(o, "vatRate");
    d.subtotal = Records::decimal(o, "subtotal");
    d.discountTotal = Records::decimal(o, "discountTotal");
    d.vatTotal = Records::decimal(o, "vatTotal");
    d.total = Records::decimal(o, "total");
    d.paidTotal = Records::decimal(o, "paidTotal");
    d.title = o.text("title");
    d.notes = o.text("notes");
    d.lang = Records::textOr(o, "lang", QStringLiteral("he"));
    d.basedOnId = o.str("basedOnId");
    d.cancelDocId = o.str("cancelDocId");
    d.voidReason = o.str("voidReason");
    d.notice = o.str("notice");
    d.allocationState = o.text("allocationState");
    d.allocationNumber = o.str("allocationNumber");
    d.allocationError = o.str("allocationError");
    d.allocationAttempts = Records::integer(o, "allocationAttempts");
    d.decision = o.text("decision");
    d.decidedName = o.text("decidedName");
    d.decidedAt = o.text("decidedAt");
    d.originalAt = o.text("originalAt");
    d.businessOriginalAt = o.text("businessOriginalAt");

    // Only the exact text "imported" makes an imported document; its mark is then
    // always present, even when the server sent no "imported" object.
    const auto origin = o.str("origin");
    d.origin = origin.value_or(QStringLiteral("mirul"));
    if (origin && *origin == QLatin1StringView("imported"))
        d.imported = DocImported::of(o.obj("imported"));

    d.inReports = Records::flagOrTrue(o, "inReports");
    d.openAmount = o.dec("openAmount");
    d.issuedOn = o.str("issuedOn");
    d.issuedAt = o.text("issuedAt");
    d.editedOn = o.str("editedOn");
    d.paymentMethods = o.strings("paymentMethods");
    d.suggested = o.boolean("suggested");
    d.suggestedBy = o.text("suggestedBy");
    d.alertSeen = o.boolean("alertSeen");
    d.suggestedAt = o.text("suggestedAt");
    d.uninvoiced = o.dec("uninvoiced");
    for (const QString &item : o.strings("items")) {
        if (!Records::isBlank(item))
            d.items.append(item);
    }
    d.fromClient = o.boolean("fromClient");
    d.clientOccasional = o.boolean("clientOccasional");
    d.clientMessage = o.text("clientMessage");
    d.decisionNote = o.text("decisionNote");
    d.clientPhone = o.text("clientPhone");
    if (const auto refused = o.obj("allocRefused")) {
        d.allocRefusedField = refused->text("field");
        d.allocRefusedTitle = refused->text("title");
        d.allocRefusedLine = refused->text("line");
        d.allocRefusedValue = refused->text("value");
    }
    d.linkRole = o.text("linkRole");
    d.links = Records::listOf<DocLink>(o, "links");
    d.linkedNote = o.text("linkedNote");
    d.creditOf = Records::listOf<CreditOf>(o, "creditOf");
    d.receiptOf = Records::listOf<CreditOf>(o, "receiptOf");
    d.delivery = nested<DeliveryState>(o, "delivery");
    d.roundAgorot = o.boolean("roundAgorot");
    d.rounding = Records::decimal(o, "rounding");
    d.payOnline = o.boolean("payOnline");
    d.payOpen = o.dec("payOpen");
    d.testPayment = o.boolean("testPayment");
    // A double payment matters only while there is something to refund.
    if (auto twice = nested<PaidTwice>(o, "paidTwice"); twice && twice->refund > Decimal())
        d.paidTwice = std::move(twice);
    d.creditReason = o.text("creditReason");
    d.creditRef = nested<CreditRef>(o, "creditRef");
    d.receiptPaid = nested<ReceiptPaid>(o, "receiptPaid");
    d.rateDate = o.text("currencyRateDate");
    d.totalIls = o.dec("totalIls");
    d.vatTotalIls = o.dec("vatTotalIls");
    d.donation = nested<DonationReport>(o, "donation");
    d.brandId = o.text("brandId");
    d.brandName = o.text("brandName");
    d.cancels = nested<MinusRef>(o, "cancels");
    d.cancelledBy = nested<MinusRef>(o, "cancelledBy");
    return d;
}

std::optional<MinusRef> Doc::minusPair() const
{
    if (type != QLatin1StringView("receipt"))
        return std::nullopt;
    // A minus receipt points at what it cancels even when it is itself cancelled.
    if (paidTotal < Decimal())
        return cancels;
    if (status == QLatin1StringView("cancelled"))
        return cancelledBy;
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
    seed = qHashMulti(seed, d.state, d.at, d.channel, d.recipient, d.reason, d.sentAt,
                      d.deliveredAt, d.openedAt, d.failedAt, d.opens, d.sendings, d.stale);
    // The map iterates in key order, so equal maps hash alike.
    for (auto it = d.seen.cbegin(); it != d.seen.cend(); ++it)
        seed = qHashMulti(seed, it.key(), it.value());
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

size_t qHash(const Doc &d, size_t seed) noexcept
{
    seed = qHashMulti(seed, d.id, d.type, d.typeName, d.status, d.number.has_value(),
                      d.number.value_or(0), d.numberText, d.issueDate, d.dueDate, d.clientId,
                      d.clientName, d.currency, d.currencyRate, d.vatRate, d.subtotal,
                      d.discountTotal, d.vatTotal, d.total, d.paidTotal, d.title, d.notes);
    seed = qHashMulti(seed, d.lang, d.basedOnId, d.cancelDocId, d.voidReason, d.notice,
                      d.allocationState, d.allocationNumber, d.allocationError,
                      d.allocationAttempts, d.decision, d.decidedName, d.decidedAt, d.originalAt,
                      d.businessOriginalAt, d.origin, d.imported, d.inReports, d.openAmount,
                      d.issuedOn, d.issuedAt);
    seed = qHashMulti(seed, d.editedOn, d.paymentMethods, d.suggested, d.suggestedBy, d.alertSeen,
                      d.suggestedAt, d.uninvoiced, d.items, d.fromClient, d.clientOccasional,
                      d.clientMessage, d.decisionNote, d.clientPhone, d.allocRefusedField,
                      d.allocRefusedTitle, d.allocRefusedLine, d.allocRefusedValue, d.linkRole,
                      d.links, d.linkedNote);
    return qHashMulti(seed, d.creditOf, d.receiptOf, d.delivery, d.roundAgorot, d.rounding,
                      d.payOnline, d.payOpen, d.testPayment, d.paidTwice, d.creditReason,
                      d.creditRef, d.receiptPaid, d.rateDate, d.totalIls, d.vatTotalIls,
                      d.donation, d.brandId, d.brandName, d.cancels, d.cancelledBy);
}
