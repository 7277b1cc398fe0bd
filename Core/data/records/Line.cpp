/*
 * Reads document lines, payments and item costs out of JSON answers into plain value records, and
 * writes lines and payments back as request bodies. An of() function fills a fresh record member
 * by member, and toJson() sends a smaller set of members than of() reads. Nested document
 * references are read through DocRef::of, by way of Records::listOf for a line and directly for a
 * payment. The qHash overloads mix the same fields that the defaulted equality compares, so a
 * field added to a record belongs in its of() and its hash as well.
 */
#include "Core/data/records/Line.h"

#include "Core/data/records/RecordSupport.h"

DocRef DocRef::of(const JObj &o)
{
    // The braces fill the members in declaration order. All three are texts, so reordering them in
    // the struct would still compile and silently swap the values.
    return DocRef{o.text("id"), o.text("type"), o.text("number")};
}

Line Line::of(const JObj &o)
{
    Line l;
    l.description = o.text("description");
    // The fallback of 1 repeats the member's own default: a price of 50 sent without a quantity
    // counts as one unit of 50, not as nothing.
    l.quantity = Records::decimal(o, "quantity", Decimal(1));
    l.unitPrice = Records::decimal(o, "unitPrice");
    l.discountPct = Records::decimal(o, "discountPct");
    l.vatKind = Records::textOr(o, "vatKind", QStringLiteral("standard"));
    l.unit = o.text("unit");
    l.catalogKey = o.text("catalogKey");
    // These figures are held as optionals, so an empty one can be told from a real zero. toJson()
    // relies on that for grossUnitPrice.
    l.net = o.dec("net");
    l.vat = o.dec("vat");
    l.grossUnitPrice = o.dec("grossUnitPrice");
    l.lineNo = Records::integer(o, "lineNo");
    l.vatRate = o.dec("vatRate");
    l.coveredBy = Records::listOf<DocRef>(o, "coveredBy");
    return l;
}

JObj Line::toJson() const
{
    // A line entered with VAT goes out as its gross price, flagged as such; its
    // net price is the server's to work out again.
    const bool gross = grossUnitPrice.has_value();
    // With unitPrice 100 and grossUnitPrice 118 the request carries unitPrice 118 and
    // priceIncludesVat true; without a gross price it carries 100 and an empty flag. Line::of()
    // does not read that flag, so feeding this object back to it would take 118 for the net price.
    // A blank unit or catalogKey goes out as an empty value rather than as blank text.
    return obj({
        {"description", description},
        {"quantity", quantity},
        {"unitPrice", gross ? *grossUnitPrice : unitPrice},
        {"priceIncludesVat", gross ? JValue(true) : JValue(std::nullopt)},
        {"discountPct", discountPct},
        {"vatKind", vatKind},
        {"unit", Records::isBlank(unit) ? JValue(std::nullopt) : JValue(unit)},
        {"catalogKey", Records::isBlank(catalogKey) ? JValue(std::nullopt) : JValue(catalogKey)},
    });
}

Payment Payment::of(const JObj &o)
{
    Payment p;
    p.methodKey = o.text("methodKey");
    p.methodName = o.text("methodName");
    p.amount = o.dec("amount");
    p.paidDate = o.text("paidDate");
    p.bankCode = o.text("bankCode");
    p.branchCode = o.text("branchCode");
    p.accountNumber = o.text("accountNumber");
    p.chequeNumber = o.text("chequeNumber");
    p.chequeDue = o.text("chequeDue");
    p.cardLast4 = o.text("cardLast4");
    p.cardBrand = o.text("cardBrand");
    p.installments = Records::integer(o, "installments");
    p.reference = o.text("reference");
    p.lineNo = Records::integer(o, "lineNo");
    // The array is fetched once and both lists grow in the same loop, so entry i of each describes
    // the same document. An entry skipped in one list must be skipped in the other too.
    const auto invoiced = o.objs("invoicedBy");
    p.invoicedBy.reserve(invoiced.size());
    p.invoicedRefs.reserve(invoiced.size());
    for (const JObj &ref : invoiced) {
        p.invoicedBy.append(ref.text("number"));
        p.invoicedRefs.append(DocRef::of(ref));
    }
    p.covered = o.boolean("covered");
    return p;
}

JObj Payment::toJson() const
{
    // The method's name, the line number and the invoicing details are read but not sent back.
    // Unlike in Line::toJson(), blank texts are passed on as they are, and installments is passed
    // even when it is 0.
    return obj({
        {"methodKey", methodKey},
        {"amount", amount},
        {"paidDate", paidDate},
        {"bankCode", bankCode},
        {"branchCode", branchCode},
        {"accountNumber", accountNumber},
        {"chequeNumber", chequeNumber},
        {"chequeDue", chequeDue},
        {"cardLast4", cardLast4},
        {"cardBrand", cardBrand},
        {"installments", installments},
        {"reference", reference},
    });
}

PaymentRow PaymentRow::of(const JObj &o)
{
    PaymentRow r;
    r.documentId = o.text("documentId");
    r.typeName = o.text("typeName");
    r.number = o.text("number");
    r.clientName = o.text("clientName");
    r.methodKey = o.text("methodKey");
    r.methodName = o.text("methodName");
    r.paidDate = o.text("paidDate");
    // A plain Decimal here, where Payment keeps an optional, so a row cannot show that its amount
    // was missing.
    r.amount = Records::decimal(o, "amount");
    r.currency = Records::textOr(o, "currency", QStringLiteral("ILS"));
    r.amountIls = Records::decimal(o, "amountIls");
    r.bankCode = o.text("bankCode");
    r.branchCode = o.text("branchCode");
    r.accountNumber = o.text("accountNumber");
    r.chequeNumber = o.text("chequeNumber");
    r.cardLast4 = o.text("cardLast4");
    r.cardBrand = o.text("cardBrand");
    r.reference = o.text("reference");
    return r;
}

ItemCost ItemCost::of(const JObj &o)
{
    ItemCost c;
    c.price = Records::decimal(o, "price");
    c.read = o.boolean("read");
    c.expenseId = o.text("expenseId");
    c.supplier = o.text("supplier");
    c.date = o.text("date");
    c.kind = o.text("kind");
    c.reference = o.text("reference");
    c.page = Records::integer(o, "page");
    c.at = o.text("at");
    return c;
}

// The hashes of Line and Payment need this overload, because they hash lists of DocRef.
size_t qHash(const DocRef &d, size_t seed) noexcept
{
    return qHashMulti(seed, d.id, d.type, d.number);
}

size_t qHash(const Line &d, size_t seed) noexcept
{
    return qHashMulti(seed, d.description, d.quantity, d.unitPrice, d.discountPct, d.vatKind,
                      d.unit, d.catalogKey, d.net, d.vat, d.grossUnitPrice, d.lineNo, d.vatRate,
                      d.coveredBy);
}

size_t qHash(const Payment &d, size_t seed) noexcept
{
    // invoicedBy and invoicedRefs overlap in content, yet both are mixed in because equality
    // compares both.
    return qHashMulti(seed, d.methodKey, d.methodName, d.amount, d.paidDate, d.bankCode,
                      d.branchCode, d.accountNumber, d.chequeNumber, d.chequeDue, d.cardLast4,
                      d.cardBrand, d.installments, d.reference, d.lineNo, d.invoicedBy, d.covered,
                      d.invoicedRefs);
}

size_t qHash(const PaymentRow &d, size_t seed) noexcept
{
    return qHashMulti(seed, d.documentId, d.typeName, d.number, d.clientName, d.methodKey,
                      d.methodName, d.paidDate, d.amount, d.currency, d.amountIls, d.bankCode,
                      d.branchCode, d.accountNumber, d.chequeNumber, d.cardLast4, d.cardBrand,
                      d.reference);
}

size_t qHash(const ItemCost &d, size_t seed) noexcept
{
    return qHashMulti(seed, d.price, d.read, d.expenseId, d.supplier, d.date, d.kind, d.reference,
                      d.page, d.at);
}
