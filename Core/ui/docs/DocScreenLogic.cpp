/*
 * Assembles draft bodies field by field from a document, along with the titles and payment names
 * that go with them. Copies, follow-ons and credit notes take their lines through copiedLines(),
 * which calls DocRules::draftLines(); that in turn calls importedLinesAsDefault() here for
 * imported documents, so the two modules depend on each other. The invoice for a receipt differs:
 * its single line is computed from the receipt's payments.
 */
#include "Core/ui/docs/DocScreenLogic.h"

#include "Core/Text.h"
#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/ui/docs/DocRules.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Turns a blank text into an absent value, so the key is left out instead of being sent as an
// empty string.
std::optional<QString> unlessBlank(const QString &text)
{
    return isBlank(text) ? std::nullopt : std::optional<QString>(text);
}

// The brand id when the business still shows that trading name.
std::optional<QString> shownBrand(const Doc &doc, const std::optional<Business> &business)
{
    // Without a business there is no list to check the id against, so it is dropped.
    // DocRules::brand() applies the same rule.
    if (!business)
        return std::nullopt;
    for (const BrandName &name : business->shownNames()) {
        if (name.id == doc.rare().brandId)
            return doc.rare().brandId;
    }
    return std::nullopt;
}

QList<Json> copiedLines(const DocDetail &detail, const std::optional<Business> &business)
{
    // The elements are converted from JObj to Json because the builders wrap this list in a JArr.
    const QList<JObj> lines = DocRules::draftLines(detail.doc, detail.lines, business);
    return QList<Json>(lines.begin(), lines.end());
}

} // namespace

namespace DraftText {

QString numberText(const Doc &doc)
{
    if (doc.numberText)
        return *doc.numberText;
    if (doc.number)
        return QString::number(*doc.number);
    return QStringLiteral("טיוטה");
}

QString cleanedTitle(const Doc &doc)
{
    const QString trimmed = doc.title.trimmed();
    // The type name is escaped so that its characters match literally. A dash or colon, whitespace
    // or the end must follow it: for the type "Quote", "Quote - Garden" becomes "Garden" and
    // "Quote" becomes empty, while "Quotes 2024" stays whole.
    const QRegularExpression lead(QStringLiteral("^") + QRegularExpression::escape(doc.typeName)
                                  + QStringLiteral("(?:\\s*[-–—:]\\s*|\\s+|$)"));
    if (!lead.isValid())
        return trimmed;
    QString cleaned = trimmed;
    cleaned.replace(lead, QString());
    return cleaned.trimmed();
}

} // namespace DraftText

// Carries no basedOnId, so the copy does not refer back to its source, unlike the follow-on and
// credit drafts.
JObj duplicateDraft(const DocDetail &detail, const std::optional<Business> &business)
{
    const Doc &doc = detail.doc;
    return obj({
        {"type", doc.type},
        {"clientId", doc.clientId},
        {"currency", doc.currency},
        {"currencyRate", doc.rare().currencyRate},
        {"lang", doc.rare().lang},
        {"title", unlessBlank(doc.title)},
        {"notes", unlessBlank(doc.rare().notes)},
        {"roundAgorot", doc.roundAgorot},
        {"lines", JArr(copiedLines(detail, business))},
        {"brandId", shownBrand(doc, business)},
    });
}

JObj followDraft(const DocDetail &detail, const QString &type, const std::optional<Business> &business)
{
    const Doc &doc = detail.doc;
    if (type == u"receipt") {
        // A receipt starts without lines, notes, rounding or brand.
        return obj({
            {"type", type},
            {"clientId", doc.clientId},
            {"basedOnId", doc.id},
            {"currency", doc.currency},
            {"currencyRate", doc.rare().currencyRate},
            {"lang", doc.rare().lang},
            {"title", receiptTitle(doc)},
        });
    }
    return obj({
        {"type", type},
        {"clientId", doc.clientId},
        {"basedOnId", doc.id},
        {"currency", doc.currency},
        {"currencyRate", doc.rare().currencyRate},
        {"lang", doc.rare().lang},
        {"title", unlessBlank(doc.title)},
        {"notes", unlessBlank(doc.rare().notes)},
        {"roundAgorot", doc.roundAgorot},
        {"lines", JArr(copiedLines(detail, business))},
        {"brandId", shownBrand(doc, business)},
    });
}

QString receiptTitle(const Doc &doc)
{
    QString title = QStringLiteral("קבלה עבור ") + doc.typeName + QStringLiteral(" | ") + DraftText::numberText(doc);
    const QString cleaned = DraftText::cleanedTitle(doc);
    // The type name was already stripped from this part, so it does not appear twice in the title.
    if (!cleaned.isEmpty())
        title += u' ' + cleaned;
    return title;
}

// The title names the source by type and number only; the source's own title is not appended.
JObj creditDraft(const DocDetail &detail, const std::optional<Business> &business)
{
    const Doc &doc = detail.doc;
    // The source's notes are not carried over; line amounts keep their sign.
    return obj({
        {"type", QStringLiteral("credit_invoice")},
        {"clientId", doc.clientId},
        {"basedOnId", doc.id},
        {"currency", doc.currency},
        {"currencyRate", doc.rare().currencyRate},
        {"lang", doc.rare().lang},
        {"title", QString(QStringLiteral("זיכוי ל") + doc.typeName + QStringLiteral(" | ") + DraftText::numberText(doc))},
        {"roundAgorot", doc.roundAgorot},
        {"lines", JArr(copiedLines(detail, business))},
        {"brandId", shownBrand(doc, business)},
    });
}

JObj receiptInvoiceDraft(const DocDetail &receipt, const QList<Payment> &chosen)
{
    const Doc &doc = receipt.doc;
    // Caps the amount at what is not yet invoiced. With 1000 left, payments of 400 and 300 give
    // 700, payments of 1200 give 1000, and no choice gives the full 1000. A payment without an
    // amount adds zero.
    const Decimal base = doc.uninvoiced.value_or(Decimal());
    Decimal amount = base;
    if (!chosen.isEmpty()) {
        Decimal sum;
        for (const Payment &p : chosen)
            sum += p.amount.value_or(Decimal());
        amount = sum > base ? base : sum;
    }
    const QString label = QStringLiteral("קבלה | ") + DraftText::numberText(doc);
    const QString cleaned = DraftText::cleanedTitle(doc);
    QString description = cleaned.isEmpty() ? QStringLiteral("עבור ") + label : cleaned;
    // Payments are listed only for a partial choice; when all or none are chosen the line stands
    // for the receipt as a whole. Dates are requested so that payments without a cheque or card
    // number can be told apart.
    if (!chosen.isEmpty() && chosen.size() < receipt.payments.size()) {
        QStringList labels;
        for (const Payment &p : chosen)
            labels.append(payLabel(p, true));
        description += QStringLiteral(" · ") + labels.join(QStringLiteral(", "));
    }
    QString title = QStringLiteral("חשבונית מס עבור ") + label;
    if (!cleaned.isEmpty())
        title += u' ' + cleaned;
    // Payments without a positive line number are left out of the references, though their amounts
    // still count in the sum above. With nothing chosen the list is empty.
    QList<Json> lineNos;
    for (const Payment &p : chosen) {
        if (p.lineNo > 0)
            lineNos.append(toJson(p.lineNo));
    }
    // The sum received already contains the VAT, so the price is marked as inclusive: at a rate of
    // 0.18, 118 stands for 100 plus 18.
    const JObj line = obj({
        {"description", description},
        {"quantity", 1},
        {"unitPrice", amount},
        {"priceIncludesVat", true},
        {"vatKind", QStringLiteral("standard")},
    });
    return obj({
        {"type", QStringLiteral("tax_invoice")},
        {"clientId", doc.clientId},
        {"basedOnId", doc.id},
        {"currency", doc.currency},
        {"currencyRate", doc.rare().currencyRate},
        {"lang", doc.rare().lang},
        {"title", title},
        {"lines", JArr(QList<Json>{line})},
        {"receiptPayments", JArr(lineNos)},
    });
}

QList<Line> importedLinesAsDefault(const QList<Line> &lines, const std::optional<Business> &business)
{
    if (!business || !(business->vatRate > Decimal()) || business->entityType == u"osek_patur")
        return lines;
    QList<Line> out = lines;
    for (Line &line : out) {
        // Lines of another VAT kind keep their prices. So do lines already in the wanted form: a
        // gross price present when prices include VAT, or absent when they do not.
        if (line.vatKind != u"standard" || line.grossUnitPrice.has_value() == business->pricesIncludeVat)
            continue;
        // A net price of 19.99 at a rate of 0.18 is 23.5882, stored as 23.59. The net unitPrice
        // itself is not changed.
        if (business->pricesIncludeVat) {
            // Rounded as a magnitude, half away from zero, and given its sign back.
            line.grossUnitPrice = (line.unitPrice * (Decimal(1) + business->vatRate)).rounded(2);
        } else {
            // Removing the gross price leaves the net unitPrice as the line's price.
            line.grossUnitPrice.reset();
        }
    }
    return out;
}

QString payLabel(const Payment &payment, bool withDate)
{
    // A cheque number takes precedence over the card digits. The date is only a substitute when
    // both are blank, so a payment with either never shows it.
    QString detail = isBlank(payment.chequeNumber) ? payment.cardLast4 : payment.chequeNumber;
    if (withDate && isBlank(detail)) {
        if (const auto date = parseIso(payment.paidDate)) {
            // The year is reduced to two digits, so 5 March 2024 reads 05/03/24.
            detail = QStringLiteral("%1/%2/%3")
                         .arg(date->dayOfMonth(), 2, 10, QLatin1Char('0'))
                         .arg(date->monthValue(), 2, 10, QLatin1Char('0'))
                         .arg(date->year() % 100, 2, 10, QLatin1Char('0'));
        }
    }
    QStringList parts;
    if (!isBlank(payment.methodName))
        parts.append(I18n::t(payment.methodName)); // the server names the method in Hebrew
    if (!isBlank(detail))
        parts.append(detail);
    // Blank parts were skipped, so there is no stray space; a payment with neither method nor
    // detail gives an empty text.
    return parts.join(u' ');
}
