/*
 * Decodes bank accounts, transactions and list pages from JSON objects and builds the short labels
 * shown for them. BankTx::of() gathers a transaction with its nested document, expense, counter
 * account, cheques and links, and BankTxPage::of() puts the filter's totals around rows that were
 * decoded beforehand. Optional members stay empty when their object is absent, so callers can tell
 * "none" from "present with empty texts". The label methods share one joining helper, except
 * CashAccount::label(), which has its own rule for what to leave out.
 */
#include "Core/data/records/Bank.h"

#include "Core/Text.h"
#include "Core/data/records/RecordSupport.h"

#include <initializer_list>

namespace {

QString textOrDefault(const JObj &o, QAnyStringView key, const QString &fallback)
{
    // The fallback replaces only a text with no characters; a text of spaces is kept as it came.
    const QString t = o.text(key);
    return t.isEmpty() ? fallback : t;
}

// The parts with at least one non-blank character, untrimmed, joined.
QString joinNonBlank(std::initializer_list<QStringView> parts, QStringView separator)
{
    // With "-" as separator, the parts "12", " " and "345" give "12-345": a skipped part leaves no
    // doubled separator behind.
    QString out;
    bool first = true;
    for (const QStringView part : parts) {
        if (isBlank(part))
            continue;
        if (!first)
            out += separator;
        out += part;
        first = false;
    }
    return out;
}

} // namespace

// ---- CashAccount ----

CashAccount CashAccount::of(const JObj &o)
{
    CashAccount a;
    a.id = o.text("id");
    a.bankCode = o.text("bankCode");
    a.branch = o.text("branch");
    a.number = o.text("accountNumber");
    a.kind = o.text("kind");
    a.currency = textOrDefault(o, "currency", QStringLiteral("ILS"));
    a.balance = o.dec("balance");
    a.balanceDate = o.str("balanceDate");
    a.transactions = Records::integer(o, "transactions");
    a.undocumented = Records::integer(o, "undocumented");
    a.lastImport = o.str("lastImport");
    a.businessOnly = o.boolean("businessOnly");
    // Only the presence of the member is recorded; its content is not looked at.
    a.sealed = o.str("sealed").has_value();
    return a;
}

QString CashAccount::label() const
{
    QStringList parts;
    // Tests for no characters rather than for blank, unlike joinNonBlank, so a part made of spaces
    // still takes its place between the hyphens.
    for (const QString *p : {&bankCode, &branch, &number})
        if (!p->isEmpty())
            parts.append(*p);
    return parts.join(u'-');
}

bool CashAccount::fromPoalim() const
{
    // Compares as text, without parsing a number: "012" skips one zero and matches, "120" skips
    // none and does not. For "000" or an empty code the index ends at the size, which sliced()
    // allows, and the empty rest does not match.
    qsizetype i = 0;
    while (i < bankCode.size() && bankCode[i] == u'0')
        ++i;
    return QStringView(bankCode).sliced(i) == u"12";
}

// ---- parts ----

QString BankTxDoc::label() const
{
    return joinNonBlank({typeName, numberText}, u" ");
}

QString BankContra::label() const
{
    return joinNonBlank({bank, branch, account}, u"-");
}

QString BankCheque::accountLabel() const
{
    return joinNonBlank({bank, branch, account}, u"-");
}

// ---- BankTx ----

BankTx BankTx::of(const JObj &o)
{
    BankTx t;
    t.id = o.text("id");
    t.date = o.text("date");
    t.name = o.text("name");
    t.description = o.text("description");
    // Any other type text leaves credit false, which stands for a debit.
    t.credit = o.text("type") == u"credit";
    t.amount = Records::decimal(o, "amount");
    t.currency = textOrDefault(o, "currency", QStringLiteral("ILS"));
    t.accountId = o.text("accountId");
    t.valueDate = o.str("valueDate");
    t.reference = o.text("reference");
    t.balance = o.dec("balance");
    t.classification = textOrDefault(o, "classification", QStringLiteral("business"));
    // The nested records here and below are filled by position, and many neighbouring members are
    // plain QStrings. Reordering members in the struct would still compile but put values in the
    // wrong fields.
    if (const auto d = o.obj("document"))
        t.document = BankTxDoc{d->text("id"), d->text("type"), d->text("typeName"), d->text("numberText"),
                               d->text("clientName")};
    t.handled = o.boolean("handled");
    if (const auto e = o.obj("expense"))
        t.expense = BankTxExpense{e->text("id"), e->text("supplierName"), Records::decimal(*e, "total"),
                                  e->text("date")};
    t.draftId = Records::nonBlankStr(o, "draftId");
    t.details = o.text("details");
    if (const auto c = o.obj("contra")) {
        BankContra contra{c->text("bank"), c->text("branch"), c->text("account")};
        // Keeps the promise that a present contra has an account. BankTxDraft::payer() relies on
        // it: it takes a present contra at once and searches the transaction's texts only when
        // there is none.
        if (!isBlank(contra.account))
            t.contra = contra;
    }
    for (const auto &c : o.objs("cheques"))
        t.cheques.append(BankCheque{c.text("id"), c.text("number"), c.text("bank"), c.text("branch"),
                                    c.text("account"), c.dec("amount"), c.boolean("picture"),
                                    c.str("sealed").has_value()});
    t.sealed = o.str("sealed").has_value();
    for (const auto &l : o.objs("links"))
        t.links.append(BankLink{l.text("id"), l.text("kind"), l.str("documentId"), l.str("expenseId"),
                                Records::decimal(l, "amount"), l.text("typeName"), l.text("numberText"),
                                l.text("name"), l.text("date")});
    t.linked = Records::decimal(o, "linked");
    t.matched = o.boolean("matched");
    t.fee = o.boolean("fee");
    t.linksVersion = o.text("linksVersion");
    t.authority = o.text("authority");
    t.handledReason = o.text("handledReason");
    return t;
}

QString BankTx::subtitle() const
{
    // With name "A", description "B" and details "C" the result is "B · C"; with a blank name it
    // is just "C", as "B" is then the title.
    const QString first = isBlank(name) ? QString() : description;
    return joinNonBlank({first, details}, u" \u00B7 ");
}

// ---- BankTxPage ----

BankTxPage BankTxPage::of(const JObj &answer, QList<BankTx> rows)
{
    BankTxPage page;
    page.rows = std::move(rows);
    // The total comes from the answer and covers the whole filter, so it may be larger than the
    // number of rows on this page.
    page.total = Records::integer(answer, "total");
    page.credit = Records::decimal(answer, "credit");
    page.debit = Records::decimal(answer, "debit");
    if (const auto days = answer.obj("days")) {
        for (const auto &[date, value] : days->entries()) {
            // A count may arrive as a number or as text. One that cannot be read, or has another
            // JSON type, is stored as 0, so the date still gets its entry.
            std::optional<Decimal> d;
            if (value.isNum())
                d = Decimal::strict(value.literal()).value_or(Decimal());
            else if (value.isStr())
                d = Decimal::strict(value.strValue());
            page.days.insert(date, d ? d->toLong() : 0);
        }
    }
    return page;
}
