#pragma once

#include "Core/Decimal.h"
#include "Core/data/records/CaseInput.h"
#include "Core/data/records/CaseOffer.h"
#include "Core/data/records/LegalCase.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

// What the case form decides from its own fields: whether the case may be saved,
// the amount a milestone's percentage gives, the billing unit and day as the
// selects hand them over, the copy that is sent, what a suggestion or an offer
// fills in, and the per-lawyer rate rows. Pure; any thread.

// A typed amount read as a number: amountText(), then Decimal::strict; none when
// it does not read.
std::optional<Decimal> caseAmount(const QString &text);
// The same, counting what does not read as zero: is it above zero?
bool casePositive(const QString &text);

// Whether the form may be saved: a name, a client, and the terms its fee kind
// needs (see the fee card). Conflicts never block it.
bool caseCanSave(const CaseInput &f);

// A milestone's percentage typed: stored as typed, and when the total fee reads
// and the percentage (read as typed, no decimal comma) is above zero, the amount
// becomes total × pct / 100 rounded to agorot half away from zero, written plain
// without trailing zeros. A uid no row has changes nothing.
void caseSetPct(CaseInput &f, const QUuid &uid, const QString &text);

// A whole number as the selects give it (an optional sign, ASCII digits);
// `fallback` for anything else, the empty text included.
qint64 caseWhole(const QString &text, qint64 fallback);
// The billing-unit binding: the unit as text, and a chosen text stored (6 when it
// is no whole number). No range is enforced.
QString caseUnitText(const CaseInput &f);
void caseSetUnit(CaseInput &f, const QString &text);
// The billing day: a text that is no whole number stores 1.
void caseSetDay(CaseInput &f, const QString &text);

// The copy that is sent: the name trimmed, the six amounts through amountText();
// every other field (milestones and per-lawyer rates too) as typed.
CaseInput caseRequestCopy(const CaseInput &f);

// A new case from a suggestion: its client and case name, its fee kind when it
// names one, and its rate, retainer and total fee when above zero.
void caseFillSuggest(CaseInput &f, const CaseSuggest &s);
// A new case from the area's offer: its client, its fee kind when it names one,
// and its rate when that reads as a number above zero.
void caseFillOffer(CaseInput &f, const CaseOffer &o);
// The ids of a case's milestones that can no longer change (neither future nor
// ready).
QSet<QString> caseLocked(const LegalCase &c);
// The key of the conflict check: a change of client or opposing party starts it
// again.
QString caseConflictKey(const CaseInput &f);
// Whether the check asks the server: a client, or an opposing party not blank.
bool caseConflictAsks(const CaseInput &f);

// ---- Per-lawyer rates ----

// With two or more lawyers and no rates yet: one row for the first lawyer at the
// case's rate.
void caseSeedRates(CaseInput &f, const QList<Lawyer> &lawyers);
// Whether the hourly terms are drawn as a rate per lawyer.
bool casePerLawyer(const CaseInput &f, const QList<Lawyer> &lawyers);
// The lawyers without a row, in the office's order.
QList<Lawyer> caseRateOffer(const CaseInput &f, const QList<Lawyer> &lawyers);
// The name a row shows: the lawyer's name now, else the one stored with the row.
QString caseRateName(const CaseRate &r, const QList<Lawyer> &lawyers);
// Row i's rate typed, row i removed, a lawyer added at the first row's rate; each
// then makes the first row's rate the case's rate (the add leaves it).
void caseEditRate(CaseInput &f, qsizetype i, const QString &text);
void caseRemoveRate(CaseInput &f, qsizetype i);
void caseAddRate(CaseInput &f, const Lawyer &l);

// ---- The fee kinds and milestones ----

// A fee kind chosen: milestones with no row get one blank row.
void casePickKind(CaseInput &f, const QString &kind);
// A milestone's title or amount typed (the first row of that uid; pct untouched).
void caseSetStepTitle(CaseInput &f, const QUuid &uid, const QString &text);
void caseSetStepAmount(CaseInput &f, const QUuid &uid, const QString &text);
void caseRemoveStep(CaseInput &f, const QUuid &uid);
