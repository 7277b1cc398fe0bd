#pragma once

#include "Core/Decimal.h"
#include "Core/data/records/CaseOffer.h"
#include "Core/data/records/CasesPage.h"
#include "Core/data/records/LegalCase.h"

#include <QList>
#include <QString>

#include <optional>

// What the cases list and the page of one case decide from their records alone:
// which cases a filter keeps, which tabs a case has, which entries each tab lists
// and what it sums, and which sheet a key of the case page opens with what. Pure;
// any thread.

// ---- The cases list ----

// The cases a filter keeps, in the server's order: "closed" the closed ones,
// "all" every case, anything else ("open") the active ones.
QList<LegalCase> casesFiltered(const QList<LegalCase> &cases, const QString &filter);
bool casePasses(const LegalCase &c, const QString &filter);
qsizetype casesOpen(const QList<LegalCase> &cases);
// The same over a page, by its flags (CasesPage::open): the positions in the
// page's list of the cases the filter keeps, and the count of open cases.
QList<qsizetype> casesKeptAt(const CasesPage &page, const QString &filter);
qsizetype casesOpen(const CasesPage &page);
// The suggestions the card lists: all when asked for or fewer than six, else five.
QList<CaseSuggest> suggestShown(const QList<CaseSuggest> &all, bool showAll);
// The link under the card that shows the rest; none when nothing is hidden.
std::optional<QString> suggestMore(qsizetype count, bool showAll);
// The case and fee kind of a suggestion on one line.
QString suggestWhat(const CaseSuggest &s);
// Its documents, with the total when there is one.
QString suggestDocs(const CaseSuggest &s);
// The explanation under the card's title.
QString suggestLead(qsizetype count);
// The fee cell of a row: the unbilled fee, a retainer's hours, or none ("—").
std::optional<QString> caseHoursCell(const LegalCase &c);
// Whether a case's row and page offer the work clock (hourly and retainer cases).
bool caseClocked(const LegalCase &c);

// ---- The page of one case ----

struct CaseTab
{
    QString id;    // "work", "costs", "trust", "case"
    QString title; // the Hebrew source title
};
// The tabs of a case in their order; the trust tab only for a case that keeps
// client money.
QList<CaseTab> caseTabs(const LegalCase &c);
// The tab shown: the one asked for when the case has it, else "work".
QString caseShownTab(const LegalCase &c, const QString &asked);
// The closing date of the banner, day/month/year, or "—".
QString caseClosedDate(const LegalCase &c);

// The work tab's lists, in the case's order.
QList<CaseTime> caseOpenHours(const LegalCase &c);    // "open" and "draft"
QList<CaseCost> caseOfficeCosts(const LegalCase &c);  // the office's, "open" and "draft"
QList<CaseCost> caseRefunds(const LegalCase &c);      // the client's, "open" and "draft"
QList<CaseTime> caseEarlierHours(const LegalCase &c); // "bank" and "billed", the first 30
inline constexpr qsizetype EARLIER_HOURS = 30;
// The hour bank of a retainer case: whether it shows, its texts and its track.
struct HourBank
{
    QString used;  // "3.5 / 10 שעות"
    QString left;  // "נותרו ... שעות בבנק · חריגה ב-... לשעה"
    double fraction = 0;
    bool warn = false;
};
std::optional<HourBank> caseHourBank(const LegalCase &c);
// The milestones' gross amounts: with VAT at `vat` (a fraction) unless exempt.
Decimal caseGross(const LegalCase &c, const Decimal &vat, const Decimal &amount);
struct StepSums
{
    Decimal total;
    Decimal paid;
    double fraction = 0;
};
StepSums caseStepSums(const LegalCase &c, const Decimal &vat);
// A decimal ratio as a double, through its text; 0 when it does not convert.
double lwFraction(const Decimal &part, const Decimal &whole);

// The costs tab: who pays, every state.
QList<CaseCost> caseClientCosts(const LegalCase &c);
QList<CaseCost> caseOfficeAll(const LegalCase &c);
// The trust tab: what came in and what went out, and the purposes held.
Decimal caseDeposited(const LegalCase &c);
Decimal caseReleased(const LegalCase &c);
struct Purpose
{
    QString key;
    QString label; // Hebrew source
};
QList<Purpose> casePurposes(const LegalCase &c);
// The details tab's conflict line.
QString caseConflictLine(const CaseConflict &conflict);

// ---- The case page's sheets ----

// What the sheet key of the case page opens, and with what.
struct CaseSheet
{
    enum class Kind { none, issue, hours, cost, trust, settle, page, close };
    Kind kind = Kind::none;
    std::optional<QString> mode0; // issue: "demand" for a milestone's demand
    bool deposit = false;         // trust: a deposit, else a withdrawal
    QString kind0;                // trust: the kind it starts on
    bool fresh = false;           // page: the client's link is new
    QString until;                // page: the link's last day
    friend bool operator==(const CaseSheet &, const CaseSheet &) = default;
};
CaseSheet caseSheetFor(const QString &key, const LegalCase &c);

// The values the trust sheet opens with after a settlement's transfer.
struct CasePrefill
{
    QString kind;
    QString purpose;
    QString amount;
    QString party;
    friend bool operator==(const CasePrefill &, const CasePrefill &) = default;
};
CasePrefill settlePrefill(const LegalCase &c, const QString &amount);
// The name the settlement report is offered under: its file's name on the case,
// else "דו״ח התחשבנות.pdf"; never a path.
QString settleReportName(const LegalCase &c, const QString &fileId);
