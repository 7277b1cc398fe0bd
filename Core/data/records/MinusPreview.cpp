/*
 * Turns the server's JSON preview of a minus receipt into value structs, and hashes them over the
 * same fields that their defaulted equality compares.
 */
#include "Core/data/records/MinusPreview.h"

#include "Core/data/records/RecordSupport.h"

MinusPreview::Invoice MinusPreview::Invoice::of(const JObj &o)
{
    Invoice i;
    i.id = o.text("id");
    i.typeName = o.text("typeName");
    i.number = o.text("number");
    i.currency = Records::textOr(o, "currency", QStringLiteral("ILS"));
    i.openAfter = Records::decimal(o, "openAfter");
    i.paidBy = o.strings("paidBy");
    return i;
}

MinusPreview MinusPreview::of(const JObj &o)
{
    MinusPreview p;
    // The object's presence alone marks the refusal: without a message the optional still holds an
    // empty text, so test has_value() and not the text.
    if (const auto refused = o.obj("refused"))
        p.refused = refused->str("message").value_or(QString());
    p.invoices = Records::listOf<Invoice>(o, "invoices");
    p.sendTo = o.strings("sendTo");
    p.sentBefore = o.boolean("sentBefore");
    return p;
}

size_t qHash(const MinusPreview::Invoice &d, size_t seed) noexcept
{
    return qHashMulti(seed, d.id, d.typeName, d.number, d.currency, d.openAfter, d.paidBy);
}

size_t qHash(const MinusPreview &d, size_t seed) noexcept
{
    return qHashMulti(seed, d.refused, d.invoices, d.sendTo, d.sentBefore);
}
