/*
 * Decodes three server answers into plain records, hashes those records, and words a verified
 * invoice as one line of text. Each of() starts from a default record and fills it from the JSON
 * object, so a part or amount that wasn't sent stays none or zero. The hashes nest: a record's
 * hash takes in those of its optional parts and list items, over the same fields the defaulted
 * equality compares.
 */
#include "Core/data/records/Reminders.h"

#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/data/records/RecordSupport.h"

#include <QStringBuilder>
#include <QStringList>

// ---- Reminders ----

Reminders Reminders::of(const JObj &o)
{
    Reminders r;
    // Filled by position: the four texts must keep the order in which VatDue declares them, as a
    // swapped pair would still compile.
    if (const auto v = o.obj("vat"))
        r.vat = VatDue{v->text("from"), v->text("to"), v->text("due"), v->text("dueOnline"),
                       Records::decimal(*v, "amount")};
    if (const auto c = o.obj("ceiling"))
        r.ceiling = Ceiling{Records::integer(*c, "year"), Records::decimal(*c, "turnover"),
                            Records::decimal(*c, "ceiling"), Records::decimal(*c, "left")};
    if (const auto d = o.obj("declaration"))
        r.declaration = Declaration{Records::integer(*d, "year"), Records::decimal(*d, "turnover"), d->text("due")};
    return r;
}

size_t qHash(const Reminders::VatDue &v, size_t seed) noexcept
{
    return qHashMulti(seed, v.from, v.to, v.due, v.dueOnline, v.amount);
}

size_t qHash(const Reminders::Ceiling &c, size_t seed) noexcept
{
    return qHashMulti(seed, c.year, c.turnover, c.ceiling, c.left);
}

size_t qHash(const Reminders::Declaration &d, size_t seed) noexcept
{
    return qHashMulti(seed, d.year, d.turnover, d.due);
}

size_t qHash(const Reminders &r, size_t seed) noexcept
{
    // An absent part hashes as false, a present one as true with its fields, through the
    // std::optional overload in RecordSupport.h.
    return qHashMulti(seed, r.vat, r.ceiling, r.declaration);
}

// ---- ItaVerify ----

ItaVerify ItaVerify::of(const JObj &o)
{
    ItaVerify v;
    v.valid = o.boolean("valid");
    if (const auto invoice = o.obj("invoice")) {
        v.reference = invoice->text("reference");
        v.invoiceDate = invoice->text("invoiceDate");
        // Kept optional, unlike Records::decimal, so that invoiceLine() can tell an amount not
        // sent from a zero.
        v.amountBeforeVat = invoice->dec("amountBeforeVat");
        v.vatAmount = invoice->dec("vatAmount");
    }
    return v;
}

QString ItaVerify::invoiceLine() const
{
    // Whole templates, so that each language orders its own words; the second
    // character of "מ־" is the Hebrew maqaf, not a hyphen.
    const auto date = parseIso(QStringView(invoiceDate).left(10));
    // Only the first ten characters were parsed, so "2024-03-05T10:00" gives "05/03/2024". An
    // unreadable date leaves this empty and counts as unknown below.
    const QString day = date ? pad0(date->dayOfMonth(), 2) % u'/' % pad0(date->monthValue(), 2) % u'/' % pad0(date->year(), 4)
                             : QString();
    QString line;
    if (!reference.isEmpty() && date)
        line = I18n::t(QStringLiteral("חשבונית | {0} מ־{1}"), {reference, day});
    else if (!reference.isEmpty())
        line = I18n::t(QStringLiteral("חשבונית | {0}"), {reference});
    else if (date)
        line = I18n::t(QStringLiteral("מ־{0}"), {day});
    // Tests presence, not value: a zero amount is still written. A VAT amount without the amount
    // before it adds nothing.
    if (amountBeforeVat) {
        if (!line.isEmpty())
            line += QStringLiteral(": ");
        line += vatAmount ? I18n::t(QStringLiteral("{0} לפני מע״מ, מע״מ {1}"),
                                    {money(amountBeforeVat, u"ILS"), money(vatAmount, u"ILS")})
                          : I18n::t(QStringLiteral("{0} לפני מע״מ"), {money(amountBeforeVat, u"ILS")});
    }
    // Checked before the full stop is added, or an empty answer would read as ".".
    if (line.isEmpty())
        return {};
    return line + u'.';
}

size_t qHash(const ItaVerify &v, size_t seed) noexcept
{
    return qHashMulti(seed, v.valid, v.reference, v.invoiceDate, v.amountBeforeVat, v.vatAmount);
}

// ---- ClientStatement ----

ClientStatement ClientStatement::of(const JObj &o)
{
    ClientStatement s;
    s.clientName = o.text("clientName");
    s.email = o.text("email");
    s.phone = o.text("phone");
    for (const auto &e : o.objs("items")) {
        Item i;
        i.id = e.text("id");
        i.typeName = e.text("typeName");
        i.number = e.text("number");
        i.date = e.text("date");
        i.dueDate = e.text("dueDate");
        i.currency = e.text("currency");
        // The assignment above has replaced the member's default, so an empty currency is set back
        // to ILS here.
        if (i.currency.isEmpty())
            i.currency = QStringLiteral("ILS");
        i.open = Records::decimal(e, "open");
        i.daysLate = Records::integer(e, "daysLate");
        s.items.append(i);
    }
    s.total = Records::decimal(o, "total");
    s.payable = o.boolean("payable");
    return s;
}

size_t qHash(const ClientStatement::Item &i, size_t seed) noexcept
{
    return qHashMulti(seed, i.id, i.typeName, i.number, i.date, i.dueDate, i.currency, i.open, i.daysLate);
}

size_t qHash(const ClientStatement &s, size_t seed) noexcept
{
    // The items' order counts in the hash, as it does in comparing the lists.
    return qHashMulti(seed, s.clientName, s.email, s.phone, s.items, s.total, s.payable);
}
