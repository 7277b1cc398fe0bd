#pragma once

#include "Core/Decimal.h"
#include "Core/Json.h"
#include "Core/LocalDate.h"
#include "Core/data/records/CasesPage.h"
#include "Core/data/records/LegalCase.h"

#include <QList>
#include <QString>

#include <optional>

// What the deposit and withdrawal sheet decides from the case and what the user
// typed: the kind shown, the purposes it may draw from and the one it uses, the
// balance it works against, the offset it proposes, the checks of a press, the
// body it sends and the toast of the answer. Pure; any thread.

// What the sheet holds.
struct TrustForm
{
    bool deposit = false;
    QString kind0;
    QString kind;
    QString purpose;
    QString amount;
    LocalDate date;
    QString party;
    QString ref;
    std::optional<QString> offAmt; // none: the proposed amount
    bool notify = true;
    std::optional<CaseFile> agreement; // uploaded from the sheet
};

// The kind shown: the chosen one, else the opener's, else deposit or "third".
QString trustCur(const TrustForm &f);
// The purposes holding money, in their fixed order.
QList<QString> trustHas(const LegalCase &c);
// The purposes a withdrawal may draw from (empty on a deposit or without the
// per-purpose switch).
QList<QString> trustFrom(const LegalCase &c, const TrustForm &f, bool checked);
// The purpose the movement uses.
QString trustSource(const LegalCase &c, const TrustForm &f, bool checked);
// The balance the movement works against.
Decimal trustBal(const LegalCase &c, const TrustForm &f, bool checked);
// The fees to bill: unbilled and waiting.
Decimal trustFees(const LegalCase &c);
// The offset amount shown: what was typed, else the smaller of the fees to bill
// and the balance (never below 0), plain.
QString trustOffText(const LegalCase &c, const TrustForm &f, bool checked);
// The offset amount as a number (0 when it does not read).
Decimal trustOffAmount(const LegalCase &c, const TrustForm &f, bool checked);
// Whether an agreement is known: the case's, else the one uploaded here.
bool trustHasAgreement(const LegalCase &c, const TrustForm &f);
// The first failing check of a press, translated and filled; none when it passes.
std::optional<QString> trustCheck(const LegalCase &c, const TrustForm &f, bool checked);
// The request body.
JObj trustBody(const LegalCase &c, const TrustForm &f, bool checked);
// The toast of a recorded movement, translated.
QString trustToast(const CaseReply &reply);

// What a write of `body` for `amount` (an offset's amount as the sheet worked it
// out) made in `after`, the case read again once its answer was lost: the
// movements `before` (the ids the case held when it was sent) lacks, of its kind
// and amount (and reference, when one was sent); an offset's parts, one per
// document it opened, sum to its amount. Empty when the write made none. Oldest first.
QList<CaseMove> trustMadeBy(const QStringList &before, const JObj &body, const Decimal &amount, const LegalCase &after);
// Whether `after` holds the cancellation of the movement `moveId`.
bool trustReversedIn(const LegalCase &after, const QString &moveId);

// The party and reference as sent: spaces and tabs gone from both ends, line
// breaks kept.
QString trustTrim(const QString &text);
// The sheet's title, primary button and party label for the kind shown.
QString trustTitle(const TrustForm &f);
QString trustButton(const QString &cur);
QString trustPartyLabel(const QString &cur);

// ---- One recorded movement ----

// Whether the movement may be cancelled by a counter entry: the user may draft,
// the case is open, and it is neither a counter entry, nor cancelled, nor an
// offset or a cost refund, nor part of a settlement.
bool trustCanUndo(const CaseMove &m, const LegalCase &x, bool mayDraft);
// The movement's name: its kind's name and its party (else its note); a counter
// entry is named by the cancellation of the kind it cancels.
QString trustMoveName(const CaseMove &m);
// The signed amount ("+₪1,500"), and the counter entry's amount with the other
// sign, kept together by left-to-right marks.
QString trustMoveAmount(const CaseMove &m);
QString trustCounterAmount(const CaseMove &m);
// The date line: the date, then the reference when there is one.
QString trustMoveDateLine(const CaseMove &m);
// What a counter entry says of the movement it cancels (empty for a kind the
// table lacks).
QString trustReversesLine(const CaseMove &m);
// The note beside a movement: the case's balance after it (the template fills it,
// "יתרה {0}"), or, for one set off against a document still a draft, that the
// money leaves the trust when the document is issued.
QString trustMoveNote(const CaseMove &m, const QString &balanceTemplate);
// A set-off waiting for its document leaves the trust when it is issued.
QString trustPendingNote();
// The document a fee offset or a cost refund is set off against, by its own type
// among the case's documents (a settlement's fee is a tax invoice, an offset from
// the trust a tax invoice-receipt, a cost refund a receipt); for one the case does
// not list, the document such a movement makes in the business ("" for other kinds).
QString trustMoveDocName(const CaseMove &m, const LegalCase &x);
