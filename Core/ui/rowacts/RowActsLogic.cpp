/*
 * Works out, with no state of its own and no server calls, which actions a document or client row
 * offers and what the toasts about them say. docOffers only lists "cancel"; what that action then
 * does is settled separately by cancelOf, so the two have to be read together when a type or
 * status rule changes. The payment functions build on each other: openPayments drops what is
 * already invoiced, chosenPayments narrows that to the picked lines, and invoiceTotal sums a
 * chosen list and caps it.
 */
#include "Core/ui/rowacts/RowActsLogic.h"

#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/ui/docs/DocStatus.h"

namespace RowActsLogic {

namespace {

bool has(const QSet<QString> &rights, const char *key)
{
    return rights.contains(QString::fromLatin1(key));
}

} // namespace

bool isMinusReceipt(const Doc &doc)
{
    // The comparison is strict: a receipt with a paid total of 0 is an ordinary one, and a
    // negative total on another type does not count.
    return doc.type == u"receipt" && doc.paidTotal < Decimal(0);
}

QList<Offer> docOffers(const Doc &doc, const QSet<QString> &rights, const std::optional<QString> &entityType)
{
    const bool canDraft = has(rights, "documents.draft");
    // A client id may be absent or present but empty; both mean there is no card to open.
    const bool clientLink = doc.clientId && !doc.clientId->isEmpty() && has(rights, "clients.view");
    QList<Offer> out;
    // Drafts return from this branch, so none of the offers further down can reach them.
    if (doc.status == u"draft") {
        out.append({QStringLiteral("edit"), QStringLiteral("עריכה")});
        if (clientLink)
            out.append({QStringLiteral("client"), QStringLiteral("צפייה בכרטיס הלקוח")});
        out.append({QStringLiteral("preview"), QStringLiteral("תצוגה מקדימה")});
        // Sharing needs a client the user can see or the right to edit clients. With only
        // "documents.draft" and "clients.view", a draft that has a client gets the offer and one
        // without a client does not.
        if (canDraft && doc.type != u"credit_invoice" && (clientLink || has(rights, "clients.edit")))
            out.append({QStringLiteral("fillshare"), QStringLiteral("שיתוף למילוי")});
        if (canDraft)
            out.append({QStringLiteral("remove"), QStringLiteral("מחיקה"), true});
        return out;
    }
    const bool minus = isMinusReceipt(doc);
    out.append({QStringLiteral("view"), QStringLiteral("צפייה במסמך")});
    if (clientLink)
        out.append({QStringLiteral("client"), QStringLiteral("צפייה בכרטיס הלקוח")});
    if (canDraft && isOpen(doc) && FOLLOW_TYPES().contains(doc.type))
        out.append({QStringLiteral("follow"), QStringLiteral("הפקה מהמסמך")});
    if (canDraft && canInvoiceReceipt(doc, entityType))
        out.append({QStringLiteral("rcinv"), QStringLiteral("חשבונית מס")});
    if (canDraft && doc.type != u"donation_cancel" && !minus)
        out.append({QStringLiteral("copy"), QStringLiteral("שכפול")});
    if (has(rights, "documents.send") && (doc.status == u"issued" || doc.status == u"cancelled"))
        out.append({QStringLiteral("download"), QStringLiteral("הורדת המסמך")});
    // Only a cancelled receipt loses the cancel offer. A cancelled tax invoice still lists it, and
    // cancelOf answers the click with the reason for refusing.
    const bool cancelledReceipt = doc.type == u"receipt" && doc.status == u"cancelled";
    if (canDraft && !cancelledReceipt && !minus)
        out.append({QStringLiteral("cancel"), QStringLiteral("ביטול המסמך"), true});
    return out;
}

QList<Offer> clientOffers(const QSet<QString> &rights)
{
    QList<Offer> out{{QStringLiteral("clientdoc"), QStringLiteral("מסמך חדש ללקוח")}};
    if (has(rights, "clients.edit"))
        out.append({QStringLiteral("clientedit"), QStringLiteral("עריכת פרטי הלקוח")});
    out.append({QStringLiteral("clientlast"), QStringLiteral("צפייה במסמך האחרון")});
    return out;
}

// The first matching rule wins, so the order is part of the result: statuses that end a document
// are tested before its type, otherwise a void tax invoice would reach the credit branch. A
// cancelled receipt with a negative total gets the text of the first rule, not of the minus rule.
Cancel cancelOf(const Doc &doc, const std::optional<QString> &entityType)
{
    using K = Cancel::Kind;
    const bool receipt = doc.type == u"receipt";
    if (receipt && doc.status == u"cancelled")
        return {K::refuse, QStringLiteral("הקבלה כבר בוטלה")};
    if (isMinusReceipt(doc))
        return {K::refuse, QStringLiteral("קבלה במינוס היא ביטול של קבלה אחרת, ואינה מתבטלת בעצמה.")};
    if (doc.status == u"cancelled")
        return {K::refuse, QStringLiteral("החשבונית כבר נסגרה בחשבונית זיכוי")};
    if (doc.status == u"void")
        return {K::refuse, QStringLiteral("המסמך כבר בוטל")};
    if (doc.type == u"donation_receipt")
        return {K::openPage, {}};
    if (doc.type == u"donation_cancel")
        return {K::refuse, QStringLiteral("ביטול של קבלה על תרומה נעשה מתוך הקבלה")};
    // Has to stand before the general receipt rule, which would send an imported receipt to the
    // cancellation page.
    if (receipt && doc.isImported())
        return {K::refuse, QStringLiteral("רק קבלה שהופקה ב-Pelvo מתבטלת כך")};
    if (receipt)
        return {K::voidPage, {}};
    const bool creditable = doc.type == u"tax_invoice" || doc.type == u"tax_receipt";
    // Both conditions must hold: the business is "osek_patur" and the credit invoice is among the
    // types closed to it. Otherwise the same document goes on to a credit draft.
    if (creditable && entityType == u"osek_patur" && PATUR_NO_TYPES().contains(QStringLiteral("credit_invoice")))
        return {K::refuse, QStringLiteral("עוסק פטור אינו מוציא חשבונית מס. אפשר להפיק קבלה או חשבון עסקה.")};
    if (creditable)
        return {K::credit, {}};
    return {K::refuse,
            I18n::t(QStringLiteral("אי אפשר לבטל {0} בזיכוי. ביטול בזיכוי אפשרי רק לחשבונית מס ולחשבונית מס - קבלה"),
                    {I18n::t(doc.typeName)})};
}

QString numberLabel(const Doc &doc)
{
    // The text form wins over the number whenever it is set, even if it is empty; a document with
    // neither is named as a draft.
    if (doc.numberText)
        return *doc.numberText;
    if (doc.number)
        return QString::number(*doc.number);
    return QStringLiteral("טיוטה");
}

QString typeLabel(const QString &type, const std::optional<Catalog> &catalog)
{
    if (catalog) {
        if (const auto t = catalog->type(type))
            return t->name;
    }
    // Reached without a catalogue as well as when the catalogue lacks the type. A type unknown to
    // both sources is shown by its raw key rather than as a blank.
    const QString known = docTypeName(type);
    return known.isEmpty() ? type : known;
}

// The toasts are whole sentences with the names and number filled in, so that a
// language other than Hebrew words them as one.
QString followText(const QString &label, const Doc &source)
{
    // The number label goes through translation too, because for an unnumbered document it is the
    // Hebrew word for a draft.
    return I18n::t(QStringLiteral("{0} מתוך {1} | {2}"), {label, I18n::t(source.typeName), I18n::t(numberLabel(source))});
}

QString copyText(const Doc &source)
{
    return I18n::t(QStringLiteral("עותק של {0} | {1}: טיוטה חדשה"), {I18n::t(source.typeName), I18n::t(numberLabel(source))});
}

QString creditText(const Doc &source)
{
    return I18n::t(QStringLiteral("חשבונית זיכוי ל{0} | {1}. בדקו והפיקו כדי לבטל"),
                   {I18n::t(source.typeName), I18n::t(numberLabel(source))});
}

QString receiptInvoiceText(const Doc &receipt)
{
    return I18n::t(QStringLiteral("חשבונית מס מתוך קבלה | {0}"), {I18n::t(numberLabel(receipt))});
}

QList<Payment> openPayments(const DocDetail &receipt)
{
    QList<Payment> out;
    for (const Payment &p : receipt.payments) {
        if (!p.covered)
            out.append(p);
    }
    return out;
}

QList<Payment> chosenPayments(const DocDetail &receipt, const QSet<qint64> &picked)
{
    QList<Payment> out;
    // Starts from the open payments, so a picked line that is already covered or does not exist is
    // ignored, and the result keeps the receipt's order whatever the order of the set.
    for (const Payment &p : openPayments(receipt)) {
        if (picked.contains(p.lineNo))
            out.append(p);
    }
    return out;
}

// Payments of 300 and 200 give 500 when 600 is still uninvoiced, but 400 when only 400 is. A
// payment without an amount adds 0, and a missing uninvoiced part counts as 0, which caps any
// positive sum at 0.
Decimal invoiceTotal(const DocDetail &receipt, const QList<Payment> &chosen)
{
    Decimal sum(0);
    for (const Payment &p : chosen)
        sum = sum + p.amount.value_or(Decimal(0));
    const Decimal open = receipt.doc.uninvoiced.value_or(Decimal(0));
    return open < sum ? open : sum;
}

QString paymentNote(const Payment &payment)
{
    // Covered payments name their invoices and skip both dates; after that a cheque's due date
    // takes precedence over the day of payment.
    if (payment.covered)
        return I18n::t(QStringLiteral("יש עליו חשבונית מס")) + QStringLiteral(" | ") +
               payment.invoicedBy.join(QStringLiteral(", "));
    if (!payment.chequeDue.isEmpty())
        return I18n::t(QStringLiteral("לפירעון")) + u' ' + heDate(payment.chequeDue);
    return heDate(payment.paidDate);
}

std::optional<QString> lastDocOf(const QList<Doc> &docs, const QString &clientId)
{
    // Points into `docs`, which stays unchanged during the loop; only the id is copied out at the
    // end.
    const Doc *best = nullptr;
    for (const Doc &d : docs) {
        if (d.clientId != clientId || d.status == u"draft" || !d.issueDate)
            continue;
        // Dates are compared as text, which relies on the fixed-width year-first form. The strict
        // comparison keeps the earlier entry on a tie: of 2024-05-01, 2024-06-10 and 2024-06-10,
        // the second is chosen.
        if (!best || *best->issueDate < *d.issueDate)
            best = &d;
    }
    return best ? std::optional<QString>(best->id) : std::nullopt;
}

} // namespace RowActsLogic
