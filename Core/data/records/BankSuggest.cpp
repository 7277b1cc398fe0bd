/*
 * Decodes the server's proposals for a bank transaction and words the suggested documents for
 * display. The three document lists share one decoder, docsOf(), and both labels build on the same
 * filter for blank parts, so they differ only in their joining.
 */
#include "Core/data/records/BankSuggest.h"

#include "Core/Text.h"
#include "Core/data/records/RecordSupport.h"

#include <QStringList>

namespace {

QList<SuggestDoc> docsOf(const JObj &o, QAnyStringView key)
{
    QList<SuggestDoc> out;
    // Filled by position; the order must match SuggestDoc's members.
    for (const auto &d : o.objs(key))
        out.append(SuggestDoc{d.text("id"), d.text("type"), d.text("typeName"), d.text("numberText"),
                              d.str("date"), Records::decimal(d, "total"), Records::decimal(d, "open"),
                              d.str("clientId"), d.text("clientName")});
    return out;
}

QStringList nonBlank(const QString &a, const QString &b)
{
    QStringList parts;
    if (!isBlank(a))
        parts.append(a);
    if (!isBlank(b))
        parts.append(b);
    return parts;
}

} // namespace

QString SuggestDoc::label() const
{
    return nonBlank(typeName, numberText).join(u' ');
}

QString SuggestDoc::barLabel() const
{
    // "Tax invoice" and "17" first become "Tax invoice | 17". The replacements then work on the
    // whole text, so spaces inside the type name are made unbreakable as well. If one part is
    // blank, there is no bar to hold.
    QString text = nonBlank(typeName, numberText).join(u" | ");
    text.replace(u' ', u'\u00A0');
    text.replace(QStringLiteral("|"), QStringLiteral("\u2060|\u2060"));
    return text;
}

BankSuggest BankSuggest::of(const JObj &o)
{
    BankSuggest s;
    if (const auto c = o.obj("client"))
        s.client = SuggestClient{c->text("id"), c->text("name"), c->text("why")};
    s.invoices = docsOf(o, "invoices");
    s.documents = docsOf(o, "documents");
    for (const auto &e : o.objs("expenses"))
        s.expenses.append(
            SuggestExpense{e.text("id"), e.text("date"), e.text("supplierName"), Records::decimal(e, "total")});
    s.partInvoices = docsOf(o, "partInvoices");
    return s;
}
