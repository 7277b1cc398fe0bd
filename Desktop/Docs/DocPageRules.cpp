/*
 * Decides what the page of one document shows and offers, with each function computing its answer
 * from its arguments alone and storing nothing. The document's type, status and import state are
 * tested first, then the user's rights, then what is known of the business. followActions()
 * gathers the action keys and leans on canCredit(), canReceipt() and hasVoidCopy(), so a change in
 * one of those also changes the list of actions. paneShow() and followActions() share the tests
 * for a void copy and for an issued or cancelled document, which ties the PDF pane to the download
 * action.
 */
#include "Desktop/Docs/DocPageRules.h"

#include "Core/Text.h"
#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/ui/docs/DocRules.h"
#include "Core/ui/docs/DocStatus.h"

#include <QUrlQuery>

#include <algorithm>
#include <cmath>

namespace DocPageRules {

namespace {

constexpr qreal UNMEASURED_PANE = 480;
// This and the next three widths repeat sizes in DocPageStyle: twice padSide, then columnMax,
// panelWidth and columnsGap. Changing one side alone makes the computed pane width differ from the
// room the page really leaves.
constexpr qreal PAGE_PADDING = 60;
constexpr qreal COLUMN_MAX = 1120;
constexpr qreal PANEL = 340;
constexpr qreal GAP = 34;
constexpr qreal LEAST_PANE = 300;

bool issuedOrCancelled(const Doc &doc)
{
    return doc.status == u"issued" || doc.status == u"cancelled";
}

} // namespace

qreal paneWidth(qreal roomWidth)
{
    // Written as a negated comparison so that NaN lands here too, along with zero and negative
    // widths.
    if (!(roomWidth > 0))
        return UNMEASURED_PANE;
    // A room of 1000 gives 940 - 340 - 34 = 566. From 1180 upwards the column stops growing and
    // the pane stays at 746.
    const qreal w = std::min(roomWidth - PAGE_PADDING, COLUMN_MAX) - PANEL - GAP;
    // A room narrower than 734 would leave less than 300, so the pane keeps 300 and is then wider
    // than its share.
    if (std::isnan(w) || w < LEAST_PANE)
        return LEAST_PANE;
    return w;
}

bool hasVoidCopy(const Doc &doc)
{
    return doc.type == u"receipt" && doc.status == u"void" && !doc.isImported();
}

PaneShow paneShow(const Doc &doc, const PaneState &s)
{
    // A void copy that has neither arrived nor failed falls through to the rules below, so the
    // receipt's ordinary PDF can be shown in the meantime.
    if (hasVoidCopy(doc)) {
        if (s.hasVoidPdf)
            return PaneShow::voidPages;
        if (s.hasVoidError)
            return PaneShow::voidError;
    }
    // For an issued or cancelled document the failure flag is ignored as long as an original is
    // held. In another status a failed original is passed over and the later rules choose.
    if (doc.imported && doc.imported->original && (issuedOrCancelled(doc) || !s.originalFailed) && s.hasOriginal)
        return PaneShow::originalPages;
    // The server makes no PDF of a draft: waiting for one would wait for ever.
    if (doc.status == u"draft")
        return PaneShow::draftNote;
    // Pages win over an error when both are set, so a failed reload does not hide a PDF already
    // held.
    if (s.hasReal)
        return PaneShow::realPages;
    if (s.hasRealError)
        return PaneShow::realError;
    return PaneShow::placeholder;
}

bool paturRefusesTaxInvoice(const std::optional<Business> &business)
{
    // Without a business the answer is false: an unknown dealer is not treated as exempt.
    return business && business->entityType == u"osek_patur" && PATUR_NO_TYPES().contains(QStringLiteral("tax_invoice"));
}

bool canCredit(const Doc &doc, const Rights &rights, const std::optional<Business> &business)
{
    if (doc.type != u"tax_invoice" && doc.type != u"tax_receipt")
        return false;
    if (doc.status != u"issued" || doc.isImported() || !rights.can(QStringLiteral("documents.draft")))
        return false;
    // A missing business does not block the credit. An exempt dealer is refused only while the
    // list of types closed to such dealers holds credit invoices.
    return !business || business->entityType != u"osek_patur"
           || !PATUR_NO_TYPES().contains(QStringLiteral("credit_invoice"));
}

bool canReceipt(const Doc &doc, const Rights &rights)
{
    return PAYABLE_TYPES().contains(doc.type) && doc.status == u"issued" && !doc.isImported() && isOpen(doc)
           && rights.can(QStringLiteral("documents.draft"));
}

bool voidAllowed(const Doc &doc, const Rights &rights)
{
    // A receipt with a negative paid total cannot be voided, while one of exactly zero can.
    // followActions() spells out the same conditions for its "void" key, so the two must change
    // together.
    return doc.type == u"receipt" && !doc.isImported() && doc.status == u"issued"
           && rights.can(QStringLiteral("documents.cancel")) && !(doc.paidTotal < Decimal(0));
}

QStringList followActions(const Doc &doc, const Rights &rights, const std::optional<Business> &business,
                          bool originalFailed)
{
    // Imported documents are excluded here once, for both the copy and the invoice action. The
    // edit action tests the right by itself and so is offered for an imported draft too.
    const bool mayDraft = !doc.isImported() && rights.can(QStringLiteral("documents.draft"));
    const bool minus = doc.type == u"receipt" && doc.paidTotal < Decimal(0);
    QStringList keys;
    // A draft is finished and issued in the editor, whichever page led here.
    if (doc.status == u"draft" && rights.can(QStringLiteral("documents.draft")))
        keys << QStringLiteral("edit");
    if (mayDraft && doc.type != u"donation_cancel" && !minus)
        keys << QStringLiteral("copy");
    // The entity type is handed on as an optional so that canInvoiceLines() can tell an unknown
    // business from a known one.
    const std::optional<QString> entity =
        business ? std::optional<QString>(business->entityType) : std::nullopt;
    if (doc.type == u"quote" && !doc.isImported() && DocRules::canInvoiceLines(doc, entity, mayDraft))
        keys << QStringLiteral("invoice");
    if (canCredit(doc, rights, business))
        keys << QStringLiteral("credit");
    const bool cancelRight = rights.can(QStringLiteral("documents.cancel"));
    // Only the receipt branch looks at the sign of the paid total; an issued donation receipt is
    // voidable whatever its amount.
    if ((doc.type == u"receipt" && !doc.isImported() && doc.status == u"issued" && !minus && cancelRight)
        || (doc.type == u"donation_receipt" && !doc.isImported() && doc.status == u"issued" && cancelRight))
        keys << QStringLiteral("void");
    if (canReceipt(doc, rights))
        keys << QStringLiteral("receipt");
    // Downloading needs no permission key, just a document that can have a file: issued or
    // cancelled, with an imported original that has not failed, or with a void copy.
    if (issuedOrCancelled(doc) || (doc.imported && doc.imported->original && !originalFailed) || hasVoidCopy(doc))
        keys << QStringLiteral("download");
    return keys;
}

std::optional<DonationNotice> donationNotice(const Doc &doc, const Rights &rights)
{
    if (!doc.rare().donation || (doc.type == u"donation_receipt" && doc.status == u"cancelled"))
        return std::nullopt;
    const DonationReport &r = *doc.rare().donation;
    const bool cancel = doc.type == u"donation_cancel";
    DonationNotice n;
    if (r.state == u"reported") {
        n.title = cancel ? QStringLiteral("הביטול דווח לרשות המיסים") : QStringLiteral("התרומה דווחה לרשות המיסים");
        n.colorRole = QStringLiteral("good");
    } else if (r.state == u"not_needed") {
        n.title = QStringLiteral("אין צורך לדווח את הביטול");
        n.colorRole = QStringLiteral("plain");
    } else if (r.state == u"pending") {
        n.title = QStringLiteral("הדיווח לרשות המיסים ממתין");
        n.colorRole = QStringLiteral("info");
    } else {
        // Every state not named above ends here, "missing_id" and texts this program does not know
        // included, so an unfamiliar state shows as not reported.
        n.title = cancel ? QStringLiteral("הביטול לא דווח לרשות המיסים") : QStringLiteral("התרומה לא דווחה לרשות המיסים");
        n.colorRole = QStringLiteral("crit");
    }
    if (r.state == u"reported") {
        // The confirmation number always leads; the time and the anonymity mark follow when
        // present, parted by middle dots.
        QStringList pieces{I18n::t(QStringLiteral("מספר אישור")) + u' ' + r.confirmation};
        if (!r.reportedAt.isEmpty())
            pieces << heDateTime(r.reportedAt);
        if (r.anonymous)
            pieces << I18n::t(QStringLiteral("בעילום שם"));
        n.detail = pieces.join(QStringLiteral(" \u00B7 "));
    } else {
        n.detail = r.message;
    }
    // A pending report still counts as open, so a user with the right to issue is offered the
    // report button for it as well.
    const bool open = r.state != u"reported" && r.state != u"not_needed";
    n.report = open && rights.can(QStringLiteral("documents.issue"));
    // Built on n.report, so the anonymous button never appears without the ordinary one.
    n.anonymous = n.report && r.state == u"missing_id";
    return n;
}

QString clientDelivery(const DocDetail &detail)
{
    if (detail.deliveries.isEmpty())
        return QStringLiteral("עוד לא נשלח");
    const Delivery &last = detail.deliveries.last();
    // Opening is tested before failure: a delivery marked bounced but opened reads as opened. The
    // document's own count is enough even when the last delivery records no opening.
    if (!last.lastOpenAt.isEmpty() || last.opens > 0 || detail.opens > 0)
        return QStringLiteral("נפתח");
    if (last.status == u"bounced" || last.status == u"failed")
        return QStringLiteral("השליחה נכשלה");
    if (!last.deliveredAt.isEmpty())
        return QStringLiteral("נמסר");
    return QStringLiteral("נשלח");
}

bool isLate(const Doc &doc, const LocalDate &today)
{
    if (!isOpen(doc) || !PAYABLE_TYPES().contains(doc.type))
        return false;
    // A due date that does not parse is treated like a missing one, and the issue date stands in
    // for it.
    std::optional<LocalDate> ref = parseIso(doc.dueDate);
    if (!ref)
        ref = parseIso(doc.issueDate);
    if (!ref)
        return false;
    // Strictly more than zero days: a document due today is not late, one due yesterday is.
    return today.toEpochDay() - ref->toEpochDay() > 0;
}

QString chatPhone(const QString &phone)
{
    QString digits;
    for (const QChar c : phone) {
        // Decimal digits of every script count; fractions and numerals do not.
        if (c.category() == QChar::Number_DecimalDigit)
            digits += QChar(u'0' + c.digitValue());
    }
    // "050-123 4567" becomes 0501234567 and then 972501234567, while "+972 50 123 4567" loses just
    // its plus sign and spaces.
    if (digits.startsWith(u'0'))
        digits = QStringLiteral("972") + digits.mid(1);
    return digits;
}

std::optional<QUrl> chatUrl(const QString &phone, const QString &text, const QString &url)
{
    QUrl address(QStringLiteral("https://wa.me/") + chatPhone(phone));
    QUrlQuery query;
    QString message = isBlank(text) ? url : text;
    // Every reserved character goes out encoded, whatever the query allows as is.
    query.addQueryItem(QStringLiteral("text"), QString::fromLatin1(QUrl::toPercentEncoding(message)));
    // The query is already encoded, so it is set in strict mode, which keeps it as it stands. An
    // "&" in the message travels as %26 and cannot start a second parameter.
    address.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    if (!address.isValid())
        return std::nullopt;
    return address;
}

} // namespace DocPageRules
