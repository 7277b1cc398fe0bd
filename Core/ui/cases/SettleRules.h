#pragma once

#include "Core/Decimal.h"
#include "Core/data/records/CasesPage.h"
#include "Core/data/records/LegalCase.h"

#include <QList>
#include <QString>

#include <optional>

// What the compensation settlement sheet shows of a percent case: it works out
// no amount of its own. Every figure is the server's, from the case's preview
// while it is current (compensation above 0), else from the last recorded
// settlement, else 0; these rules only choose between them and write them. Every
// text comes back translated and filled, ready to show verbatim. Pure; any thread.
//
//   const SettleView v = settleView(x, agreement);
//   for (const SettleLine &l : v.lines) row(l.label, l.amount, l.bold);

// The phase of the preview: a settlement still to record, the last one recorded,
// or nothing to show.
enum class SettlePhase { current, recorded, none };

// The figures shown, and the VAT rate (always the preview's: the last settlement
// carries none).
struct SettleFigures
{
    Decimal compensation;
    Decimal percent;
    Decimal fee;
    Decimal vat;
    Decimal costs;
    Decimal toClient;
    Decimal vatRate;
    friend bool operator==(const SettleFigures &, const SettleFigures &) = default;
};

// One line of the settlement: its key (for finding it), the label, the amount
// text (with its sign) and whether it is the bold line, the client's share.
struct SettleLine
{
    QString key;
    QString label;
    QString amount;
    bool bold = false;
    friend bool operator==(const SettleLine &, const SettleLine &) = default;
};

// The first button of the row: record the settlement, open the last one's
// report, or none.
enum class SettleFirst { settle, report, none };

// Everything the sheet draws, worked out at once.
struct SettleView
{
    SettlePhase phase = SettlePhase::none;
    QList<SettleLine> lines;
    std::optional<QString> stamp; // when the drafts of the last settlement were opened
    bool shortfall = false;       // the compensation does not cover the rest
    bool agreementBlock = false;  // the signed agreement is asked for
    SettleFirst first = SettleFirst::none;
    QString reportFileId;            // with SettleFirst::report
    std::optional<QString> transfer; // the plain amount handed to the withdrawal, when above 0
    QString closeTitle;              // "ביטול" while a settlement is to record, else "סגירה"
};

SettlePhase settlePhase(const LegalCase &x);
SettleFigures settleFigures(const LegalCase &x);
// The lines in their order: the compensation, the fee, the VAT (not for an
// exempt dealer), the costs refunded (when above 0) and the client's share.
QList<SettleLine> settleLines(const LegalCase &x);
// The plain text of the amount the server offers to pay over to the client
// (digits, an optional point and fraction); none unless it is above 0.
std::optional<QString> settleTransferText(const LegalCase &x);
SettleView settleView(const LegalCase &x);

// Whether the signed agreement is known: the case's own, else the one uploaded
// from the sheet.
bool settleHasAgreement(const LegalCase &x, const std::optional<CaseFile> &uploaded);
// The press of the settle button: none when it may go, else the text to show.
std::optional<QString> settleCheck(const LegalCase &x, const std::optional<CaseFile> &uploaded);
// The toast of a recorded settlement: the server's word on a failed report,
// else the success text; translated.
QString settleToast(const CaseReply &reply);
