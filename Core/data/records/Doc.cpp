#include "Core/data/records/Doc.h"

#include "Core/data/records/RecordCursor.h"
#include "Core/data/records/RecordSupport.h"

namespace {

// As JObj::strings reads a member by name: its string elements.
QStringList stringsAt(const JsonCursor &v)
{
    QStringList out;
    if (!v.isArr())
        return out;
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

namespace {

// A document read member by member (Doc::of): each member as its getter would
// read it by name, the texts made together; the import mark waits for the end,
// as it takes two members in whichever order they come.
struct DocPass
{
    Doc &d;
    JsonTextBatch &texts;
    std::optional<QString> origin;
    std::optional<JObj> imported;

    void member(QByteArrayView name, const JsonCursor &v)
    {
        if (name.size() <= 8)
            shortMember(name, v);
        else
            longMember(name, v);
    }
    void shortMember(QByteArrayView name, const JsonCursor &v);
    void longMember(QByteArrayView name, const JsonCursor &v);
};

void DocPass::shortMember(QByteArrayView name, const JsonCursor &v)
{
    using Records::decimalAt;
    using Records::is;
    using Records::optIntegerAt;
    switch (name.size()) {
    case 2:
        if (is(name, "id")) {
            texts.take(v, d.id);
        }
        break;
    case 4:
        if (is(name, "type")) {
            texts.take(v, d.type);
        } else if (is(name, "lang")) {
            if (std::optional<QString> s = v.str())
                d.lang = std::move(*s);
            else
                d.lang = QStringLiteral("he");
        }
        break;
    case 5:
        if (is(name, "total")) {
            d.total = decimalAt(v);
        } else if (is(name, "title")) {
            texts.take(v, d.title);
        } else if (is(name, "notes")) {
            texts.take(v, d.notes);
        } else if (is(name, "items")) {
            for (const QString &item : stringsAt(v)) {
                if (!Records::isBlank(item))
                    d.items.append(item);
            }
        } else if (is(name, "links")) {
            d.links = Records::rowsOf<DocLink>(v);
        }
        break;
    case 6:
        if (is(name, "status")) {
            texts.take(v, d.status);
        } else if (is(name, "number")) {
            d.number = optIntegerAt(v);
        } else if (is(name, "notice")) {
            d.notice = v.str();
        } else if (is(name, "origin")) {
            origin = v.str();
        }
        break;
    case 7:
        if (is(name, "dueDate")) {
            d.dueDate = v.str();
        } else if (is(name, "vatRate")) {
            d.vatRate = decimalAt(v);
        } else if (is(name, "payOpen")) {
            d.rareToWrite().payOpen = v.dec();
        } else if (is(name, "brandId")) {
            texts.take(v, d.brandId);
        } else if (is(name, "cancels")) {
            if (const std::optional<JObj> inner = v.asObj())
                d.cancels = MinusRef::of(*inner);
        }
        break;
    case 8:
        if (is(name, "typeName")) {
            texts.take(v, d.typeName);
        } else if (is(name, "clientId")) {
            d.clientId = v.str();
        } else if (is(name, "currency")) {
            if (std::optional<QString> s = v.str())
                d.currency = std::move(*s);
            else
                d.currency = QStringLiteral("ILS");
        } else if (is(name, "subtotal")) {
            d.subtotal = decimalAt(v);
        } else if (is(name, "vatTotal")) {
            d.vatTotal = decimalAt(v);
        } else if (is(name, "decision")) {
            texts.take(v, d.decision);
        } else if (is(name, "imported")) {
            imported = v.asObj();
        } else if (is(name, "issuedOn")) {
            d.rareToWrite().issuedOn = v.str();
        } else if (is(name, "issuedAt")) {
            texts.take(v, d.issuedAt);
        } else if (is(name, "editedOn")) {
            d.rareToWrite().editedOn = v.str();
        } else if (is(name, "linkRole")) {
            texts.take(v, d.linkRole);
        } else if (is(name, "creditOf")) {
            d.creditOf = Records::rowsOf<CreditOf>(v);
        } else if (is(name, "delivery")) {
            if (const std::optional<JObj> inner = v.asObj())
                d.delivery = DeliveryState::of(*inner);
        } else if (is(name, "rounding")) {
            d.rareToWrite().rounding = decimalAt(v);
        } else if (is(name, "totalIls")) {
            d.totalIls = v.dec();
        } else if (is(name, "donation")) {
            if (const std::optional<JObj> inner = v.asObj())
                d.donation = DonationReport::of(*inner);
        }
        break;
    default:
        break;
    }
}

void DocPass::longMember(QByteArrayView name, const JsonCursor &v)
{
    using Records::decimalAt;
    using Records::integerAt;
    using Records::is;
    switch (name.size()) {
    case 9:
        if (is(name, "issueDate")) {
            d.issueDate = v.str();
        } else if (is(name, "paidTotal")) {
            d.paidTotal = decimalAt(v);
        } else if (is(name, "basedOnId")) {
            d.basedOnId = v.str();
        } else if (is(name, "decidedAt")) {
            texts.take(v, d.rareToWrite().decidedAt);
        } else if (is(name, "inReports")) {
            d.inReports = !(v.kind() == Json::Kind::Bool && !v.boolValue()); // as Records::flagOrTrue
        } else if (is(name, "suggested")) {
            d.suggested = v.boolValue();
        } else if (is(name, "alertSeen")) {
            d.alertSeen = v.boolValue();
        } else if (is(name, "receiptOf")) {
            d.receiptOf = Records::rowsOf<CreditOf>(v);
        } else if (is(name, "payOnline")) {
            d.payOnline = v.boolValue();
        } else if (is(name, "paidTwice")) {
            // A double payment matters only while there is something to refund.
            if (const std::optional<JObj> inner = v.asObj()) {
                PaidTwice twice = PaidTwice::of(*inner);
                if (twice.refund > Decimal())
                    d.paidTwice = std::move(twice);
            }
        } else if (is(name, "creditRef")) {
            if (const std::optional<JObj> inner = v.asObj())
                d.creditRef = CreditRef::of(*inner);
        } else if (is(name, "brandName")) {
            texts.take(v, d.rareToWrite().brandName);
        }
        break;
    case 10:
        if (is(name, "numberText")) {
            d.numberText = v.str();
        } else if (is(name, "clientName")) {
            texts.take(v, d.clientName);
        } else if (is(name, "voidReason")) {
            d.rareToWrite().voidReason = v.str();
        } else if (is(name, "originalAt")) {
            texts.take(v, d.rareToWrite().originalAt);
        } else if (is(name, "openAmount")) {
            d.openAmount = v.dec();
        } else if (is(name, "uninvoiced")) {
            d.uninvoiced = v.dec();
        } else if (is(name, "fromClient")) {
            d.fromClient = v.boolValue();
        } else if (is(name, "linkedNote")) {
            texts.take(v, d.rareToWrite().linkedNote);
        }
        break;
    case 11:
        if (is(name, "cancelDocId")) {
            d.rareToWrite().cancelDocId = v.str();
        } else if (is(name, "decidedName")) {
            texts.take(v, d.rareToWrite().decidedName);
        } else if (is(name, "suggestedBy")) {
            texts.take(v, d.rareToWrite().suggestedBy);
        } else if (is(name, "suggestedAt")) {
            texts.take(v, d.rareToWrite().suggestedAt);
        } else if (is(name, "clientPhone")) {
            texts.take(v, d.rareToWrite().clientPhone);
        } else if (is(name, "roundAgorot")) {
            d.roundAgorot = v.boolValue();
        } else if (is(name, "testPayment")) {
            d.testPayment = v.boolValue();
        } else if (is(name, "receiptPaid")) {
            if (const std::optional<JObj> inner = v.asObj())
                d.receiptPaid = Doc::ReceiptPaid::of(*inner);
        } else if (is(name, "vatTotalIls")) {
            d.rareToWrite().vatTotalIls = v.dec();
        } else if (is(name, "cancelledBy")) {
            if (const std::optional<JObj> inner = v.asObj())
                d.cancelledBy = MinusRef::of(*inner);
        }
        break;
    case 12:
        if (is(name, "currencyRate")) {
            d.currencyRate = decimalAt(v, Decimal(1));
        } else if (is(name, "decisionNote")) {
            texts.take(v, d.rareToWrite().decisionNote);
        } else if (is(name, "allocRefused")) {
            if (const std::optional<JObj> refused = v.asObj()) {
                Doc::Rare &rare = d.rareToWrite();
                rare.allocRefusedField = refused->text("field");
                rare.allocRefusedTitle = refused->text("title");
                rare.allocRefusedLine = refused->text("line");
                rare.allocRefusedValue = refused->text("value");
            }
        } else if (is(name, "creditReason")) {
            texts.take(v, d.creditReason);
        }
        break;
    case 13:
        if (is(name, "discountTotal")) {
            d.discountTotal = decimalAt(v);
        } else if (is(name, "clientMessage")) {
            texts.take(v, d.rareToWrite().clientMessage);
        }
        break;
    case 14:
        if (is(name, "paymentMethods")) {
            d.paymentMethods = stringsAt(v);
        }
        break;
    case 15:
        if (is(name, "allocationState")) {
            texts.take(v, d.allocationState);
        } else if (is(name, "allocationError")) {
            d.rareToWrite().allocationError = v.str();
        }
        break;
    case 16:
        if (is(name, "allocationNumber")) {
            d.allocationNumber = v.str();
        } else if (is(name, "clientOccasional")) {
            d.clientOccasional = v.boolValue();
        } else if (is(name, "currencyRateDate")) {
            texts.take(v, d.rareToWrite().rateDate);
        }
        break;
    case 18:
        if (is(name, "allocationAttempts")) {
            d.rareToWrite().allocationAttempts = integerAt(v);
        } else if (is(name, "businessOriginalAt")) {
            texts.take(v, d.rareToWrite().businessOriginalAt);
        }
        break;
    default:
        break;
    }
}

} // namespace

Doc Doc::of(const JObj &o)
{
    // One pass over the members the document sends, in their order (see
    // Core/JsonCursor.h): a document is asked for some eighty names, and a list's
    // document sends a third of them. A member not sent keeps the default of
    // Doc's own, which is what its getter gives for a missing one.
    Doc d;
    JsonTextBatch texts; // the document's texts in few allocations
    DocPass pass{d, texts, std::nullopt, std::nullopt};
    Records::eachMember(JsonCursor(o), [&](QByteArrayView name, const JsonCursor &v) { pass.member(name, v); });
    texts.finish();
    // Only the exact text "imported" makes an imported document; its mark is then
    // always present, even when the server sent no "imported" object.
    d.origin = pass.origin.value_or(QStringLiteral("mirul"));
    if (pass.origin && *pass.origin == QLatin1StringView("imported"))
        d.imported = DocImported::of(pass.imported);
    return d;
}

std::optional<MinusRef> Doc::minusPair() const
{
    if (type != QLatin1StringView("receipt"))
        return std::nullopt;
    // A minus receipt points at what it cancels even when it is itself cancelled.
    if (paidTotal < Decimal())
        return cancels.toOptional();
    if (status == QLatin1StringView("cancelled"))
        return cancelledBy.toOptional();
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

size_t qHash(const Doc::Rare &d, size_t seed) noexcept
{
    seed = qHashMulti(seed, d.decidedName, d.decidedAt, d.originalAt, d.businessOriginalAt, d.suggestedBy,
                      d.suggestedAt, d.clientMessage, d.decisionNote, d.clientPhone, d.allocRefusedField,
                      d.allocRefusedTitle, d.allocRefusedLine, d.allocRefusedValue);
    return qHashMulti(seed, d.linkedNote, d.rateDate, d.brandName, d.allocationError, d.cancelDocId, d.voidReason,
                      d.editedOn, d.issuedOn, d.allocationAttempts, d.rounding, d.payOpen, d.vatTotalIls);
}

size_t qHash(const Doc &d, size_t seed) noexcept
{
    seed = qHashMulti(seed, d.id, d.type, d.typeName, d.status, d.number.has_value(),
                      d.number.value_or(0), d.numberText, d.issueDate, d.dueDate, d.clientId,
                      d.clientName, d.currency, d.currencyRate, d.vatRate, d.subtotal,
                      d.discountTotal, d.vatTotal, d.total, d.paidTotal, d.title, d.notes);
    seed = qHashMulti(seed, d.lang, d.basedOnId, d.notice, d.allocationState, d.allocationNumber,
                      d.decision, d.origin, d.imported, d.inReports, d.openAmount, d.issuedAt);
    seed = qHashMulti(seed, d.paymentMethods, d.suggested, d.alertSeen, d.uninvoiced, d.items, d.fromClient,
                      d.clientOccasional, d.linkRole, d.links);
    return qHashMulti(seed, d.creditOf, d.receiptOf, d.delivery, d.roundAgorot, d.payOnline, d.testPayment,
                      d.paidTwice, d.creditReason, d.creditRef, d.receiptPaid, d.totalIls, d.donation, d.brandId,
                      d.cancels, d.cancelledBy, d.rare());
}
