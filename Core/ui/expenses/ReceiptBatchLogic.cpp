/*
 * Sorts each read paper into one display state, maps states to their labels and back, and turns a
 * read into the input of a new expense. The functions keep no state between calls: the two tables
 * are constant, and the caller passes in what it knows of other papers, namely whether this one is
 * saved or has a twin. twinKey gives the text by which two reads can be matched as the same
 * invoice.
 */
#include "Core/ui/expenses/ReceiptBatchLogic.h"

#include "Core/data/Money.h"
#include "Core/ui/expenses/ExpensesLogic.h"

#include <array>
#include <utility>

namespace {

// Read in both directions, so the labels must stay distinct. The array's size must follow its
// entries: a smaller list would still compile and leave a null label at the end.
const std::array<std::pair<DocState, const char16_t *>, 16> &stateLabels()
{
    static const std::array<std::pair<DocState, const char16_t *>, 16> labels{{
        {DocState::ready, u"מוכנה"},
        {DocState::noTotal, u"חסר סכום"},
        {DocState::noSupplier, u"חסר ספק"},
        {DocState::noDate, u"חסר תאריך"},
        {DocState::duplicate, u"כבר נרשמה"},
        {DocState::unread, u"לא נקראה"},
        {DocState::saved, u"נשמרה"},
        {DocState::several, u"כמה חשבוניות?"},
        {DocState::reading, u"קוראים"},
        {DocState::own, u"הפיק העסק"},
        {DocState::delivery, u"תעודת משלוח"},
        {DocState::order, u"הזמנה"},
        {DocState::quote, u"הצעת מחיר"},
        {DocState::proforma, u"חשבון עסקה"},
        {DocState::report, u"דו\u05F4ח"},
        {DocState::old, u"ישן מדי"},
    }};
    return labels;
}

} // namespace

QString labelOf(DocState state)
{
    for (const auto &[s, label] : stateLabels()) {
        if (s == state)
            return QString::fromUtf16(label);
    }
    return QString();
}

std::optional<DocState> docStateOf(const QString &label)
{
    for (const auto &[s, text] : stateLabels()) {
        if (label == QStringView(text))
            return s;
    }
    return std::nullopt;
}

const QHash<QString, DocState> &NOT_INVOICE_STATE()
{
    static const QHash<QString, DocState> map{
        {QStringLiteral("delivery_note"), DocState::delivery}, {QStringLiteral("order"), DocState::order},
        {QStringLiteral("quote"), DocState::quote},            {QStringLiteral("proforma"), DocState::proforma},
        {QStringLiteral("report"), DocState::report},
    };
    return map;
}

// The first match wins, so the order is the rule: a duplicate delivery note shows as duplicate,
// not as delivery.
DocState docState(const std::optional<ReceiptDoc> &paper, bool saved, bool twin)
{
    if (saved)
        return DocState::saved;
    if (!paper)
        return DocState::unread;
    const ReceiptRead &r = paper->read;
    // Comes before the empty check, since a paper still being read may have no fields yet.
    if (r.reading)
        return DocState::reading;
    if (r.supplierName.isEmpty() && r.supplierTaxId.isEmpty() && r.date.isEmpty() && r.reference.isEmpty()
        && r.total.isEmpty())
        return DocState::unread;
    if (r.several)
        return DocState::several;
    if (paper->duplicate || twin)
        return DocState::duplicate;
    // A kind that the table lacks falls through to the checks below.
    const auto notInvoice = NOT_INVOICE_STATE().constFind(r.notInvoice);
    if (notInvoice != NOT_INVOICE_STATE().cend())
        return *notInvoice;
    if (r.ownIssued)
        return DocState::own;
    // A total of "100" in USD also ends here, as does one without a currency.
    if (r.total.isEmpty() || r.currency != QLatin1StringView("ILS"))
        return DocState::noTotal;
    if (r.supplierName.isEmpty())
        return DocState::noSupplier;
    if (r.date.isEmpty())
        return DocState::noDate;
    if (r.tooOld)
        return DocState::old;
    return DocState::ready;
}

std::optional<QString> twinKey(const std::optional<ReceiptRead> &read)
{
    if (!read || read->supplierTaxId.isEmpty() || read->reference.isEmpty())
        return std::nullopt;
    // References that differ only outside their digits share a key; one without digits is compared
    // whole.
    QString digits = asciiDigitsOf(read->reference);
    if (digits.isEmpty())
        digits = read->reference;
    return read->supplierTaxId + u'|' + digits;
}

ExpenseInput expenseOf(const ReceiptRead &r)
{
    ExpenseInput in;
    in.date = r.date;
    // Trimmed before the cut, so outer spaces don't use up the limit.
    in.supplierName = cutGraphemes(r.supplierName.trimmed(), 120);
    // A tax id that canon rejects is left empty, not passed on as read.
    in.supplierTaxId = IlId::canon(r.supplierTaxId).value_or(QString());
    in.reference = cutGraphemes(r.reference.trimmed(), 30);
    in.description = cutGraphemes(r.description.trimmed(), 300);
    in.categoryId = r.categoryId;
    in.total = r.total;
    // Without VAT, both amounts are an explicit "0" and the allocation number is dropped;
    // otherwise the deductible part stays empty.
    in.vat = r.noVat ? QStringLiteral("0") : r.vat;
    in.vatDeductible = r.noVat ? QStringLiteral("0") : QString();
    in.isAsset = false;
    in.allocationNumber = r.noVat ? QString() : asciiDigitsOf(r.allocationNumber);
    QList<ExpenseItem> items = r.items;
    for (ExpenseItem &item : items)
        item.description = cutGraphemes(item.description, 300);
    in.items = items;
    in.saveItems = true;
    in.details = r.details;
    in.docKind = r.kind;
    in.pages = 0;
    return in;
}
