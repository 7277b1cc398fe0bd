#pragma once

#include "Core/LocalDate.h"
#include "Core/data/records/Business.h"
#include "Core/data/records/Doc.h"
#include "Core/data/records/DocDetail.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

// The choices the page of one document makes from what it holds: the PDF pane's
// width and content, the follow-up actions offered, the donation notice, the
// delivery line, whether a payment reminder may go with the e-mail, and the
// chat address of a share. Pure rules over the server's texts (compared
// exactly); none of them fails.
namespace DocPageRules {

// ---- Layout ----

// The PDF pane's width for the page's visible width (0: not measured yet).
qreal paneWidth(qreal roomWidth);

// ---- PDF pane ----

enum class PaneShow { voidPages, voidError, originalPages, realPages, realError, draftNote, placeholder };

struct PaneState
{
    bool hasVoidPdf = false;
    bool hasVoidError = false;
    bool hasOriginal = false;
    bool originalFailed = false;
    bool hasReal = false;
    bool hasRealError = false;
};

// The first rule that applies: the void copy of a voided receipt made here, an
// imported original, a draft's note (a draft has no PDF until it is issued), then
// the PDF the client received.
PaneShow paneShow(const Doc &doc, const PaneState &state);
// A receipt voided in this program (not imported): it has a void copy.
bool hasVoidCopy(const Doc &doc);

// ---- Follow-up actions ----

// What the signed-in user may do: the permission keys (none when no one is signed in).
struct Rights
{
    bool signedIn = false;
    QSet<QString> permissions;
    bool can(const QString &key) const { return signedIn && permissions.contains(key); }
};

// The keys of the actions offered, in display order: "edit" (a draft, in the
// editor), "copy", "invoice", "credit", "void", "receipt", "download".
QStringList followActions(const Doc &doc, const Rights &rights, const std::optional<Business> &business,
                          bool originalFailed);
bool canCredit(const Doc &doc, const Rights &rights, const std::optional<Business> &business);
bool canReceipt(const Doc &doc, const Rights &rights);
// An exempt dealer, who issues no tax invoice.
bool paturRefusesTaxInvoice(const std::optional<Business> &business);
// Whether a cancel sheet asked for from a list may open on this document.
bool voidAllowed(const Doc &doc, const Rights &rights);

// ---- Donation report ----

struct DonationNotice
{
    QString title;     // Hebrew source text
    QString colorRole; // "good", "plain", "info" or "crit"
    QString detail;    // translated pieces joined, or the server's message; may be empty
    bool report = false;    // the report button is offered
    bool anonymous = false; // the anonymous report button is offered
};

// Nothing when the document has no donation report or is a cancelled donation receipt.
std::optional<DonationNotice> donationNotice(const Doc &doc, const Rights &rights);

// ---- Delivery ----

// Where the last sending stands: "עוד לא נשלח", "נפתח", "השליחה נכשלה", "נמסר" or "נשלח".
QString clientDelivery(const DocDetail &detail);

// ---- Sending ----

// An open payable document whose due date (else issue date) is before today.
bool isLate(const Doc &doc, const LocalDate &today);
// The phone in international digits: decimal digits of any script as ASCII, all
// else dropped, a leading 0 turned into 972.
QString chatPhone(const QString &phone);
// The click-to-chat address for the phone with the message (the link when the
// text is blank); nothing when it does not form a valid address.
std::optional<QUrl> chatUrl(const QString &phone, const QString &text, const QString &url);

} // namespace DocPageRules
