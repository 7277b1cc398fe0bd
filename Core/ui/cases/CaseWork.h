#pragma once

#include "Core/Decimal.h"
#include "Core/Json.h"
#include "Core/LocalDate.h"
#include "Core/data/records/CasesPage.h"
#include "Core/data/records/LegalCase.h"
#include "Core/ui/cases/CaseTexts.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

struct Business;

// What the work on a case decides from its records alone: the clock's running
// time and when it asks whether work goes on, the bodies the hours, cost and
// billing sheets send, the billing sheet's preview, and the client link's
// WhatsApp message. Pure; any thread. Texts come back translated unless said.

// ---- The fee milestones ----

// The chip of a milestone by its state; with the edit flag a ready or future
// step shows its button instead.
std::optional<CaseChipText> caseStepChip(const CaseStep &s, bool edit);
// The button of a milestone (a Hebrew source): "חשבון עסקה" for a ready one,
// "הושלם" for a future one, nothing otherwise or without the edit flag.
std::optional<QString> caseStepButton(const CaseStep &s, bool edit);
// The line under a milestone's title (translated), or empty.
QString caseStepLine(const CaseStep &s);

// ---- The work clock ----

// The running time at nowMs (milliseconds since 1970) as "HH:MM:SS", the hours
// not wrapped at 24; "00:00:00" for a start that does not read or lies ahead.
QString clockElapsed(const CaseTimer &t, qint64 nowMs);
// The same between two moments (milliseconds since 1970).
QString clockHms(qint64 startMs, qint64 nowMs);
// Whether the clock has run three hours since its start or its last
// confirmation; never for a start that does not read.
bool clockDue(const CaseTimer &t, qint64 nowMs);
// The stamp the question is asked once for: the last confirmation, else the start.
QString clockStampKey(const CaseTimer &t);
// The time of day of a moment in Israel, "HH:mm" in Western digits.
QString clockHm(qint64 ms);

// ---- The client's page link ----

// The phone in the form WhatsApp takes: its digits, a leading 0 turned into 972;
// empty when ten digits or fewer remain.
QString lwWaPhone(const QString &phone);
// The greeting with the link, always in Hebrew.
QString lwPageText(const LegalCase &c, const QString &link, const QString &office);
// The office named in the greeting: the trade name, else the legal name.
QString lwOfficeName(const std::optional<Business> &business);
// "31/12/2025" of an expiry, "—" when it is no date.
QString lwUntilDate(const QString &until);

// ---- Bodies of the work sheets ----

// A date as the server takes it, "2025-03-07".
QString lwDay(const LocalDate &d);
// The hours entry; workerId only when the office has two or more lawyers.
JObj hoursBody(const QString &hours, const LocalDate &date, const QString &desc, int lawyers, const QString &who);
// The cost entry; the amount as normalised text.
JObj costBody(const QString &kind, const QString &desc, const QString &amount, const LocalDate &date, bool client,
              const QString &voucher);
// A typed amount that is a number above zero, normalised; none otherwise.
std::optional<QString> lwPositive(const QString &typed);
// The receipt-name choices of the cost sheet (the Hebrew sources).
QList<QPair<bool, QString>> costSides(bool patur);
// The explanation box of the cost sheet: its title and body (Hebrew sources).
QPair<QString, QString> costExplain(bool client, bool patur);
// Whether a kind puts the receipt in the client's name (the fuller rules).
bool costKindClient(const QString &kind);
// The largest voucher or case file sent: 20 MiB.
inline constexpr qint64 LW_FILE_LIMIT = 20LL * 1024 * 1024;

// ---- The billing sheet ----

// The open hours billed: "open" entries with an amount above zero (a "draft" one
// is held by a draft of its own).
QList<CaseTime> issueOpenHours(const LegalCase &c);
// The mode used: the chosen one, else the preset, else from what the case holds.
QString issueMode(const LegalCase &c, const QString &mode, const std::optional<QString> &mode0);
// The fee before VAT, rounded to agorot (unchanged for an exempt business).
Decimal issueNetFee(const LegalCase &c, const Decimal &vat);
// The label of the primary button of a mode (Hebrew source).
QString issueButton(const QString &mode);

struct IssueCard
{
    QString title;
    QString tag;
    CaseTone tone = CaseTone::ok;
    QList<QPair<QString, QString>> lines;
    Decimal total;
    QString foot;
    friend bool operator==(const IssueCard &, const IssueCard &) = default;
};
struct IssuePreview
{
    QString header;
    QList<IssueCard> cards;
    QString note; // under the cards ("" for none): the open demand the payment leaves out
};
IssuePreview issuePreview(const LegalCase &c, const QString &mode, const Decimal &vat);
// The request of a mode.
JObj issueBody(const LegalCase &c, const QString &mode, const QString &method, const LocalDate &date, const QString &wh,
               const QString &comp, bool report);
// The hours report's file name for a month: "פירוט שעות - <month> <year>.pdf".
QString issueReportName(const LocalDate &today);
// The toast after billing by the number of drafts made.
QString issueDoneText(qsizetype docs);
