#pragma once

#include "Core/Decimal.h"
#include "Core/data/records/LegalCase.h"

#include <QString>
#include <QStringList>

#include <optional>

struct Business;

// The small texts every lawyers' screen shows, worked out from one record: the
// status and fee-kind lines of a case, the second lines and chips of its time
// entries, costs and documents, and the money, hours and template rules they are
// written with. Every text comes back translated (the Hebrew source looked up,
// then filled), ready to show verbatim. Pure; any thread.

// The tones of the lawyers' chips; the view gives each its colours.
enum class CaseTone { ok, warn, late, plain, pass, trust };

// The text of a chip and its tone.
struct CaseChipText
{
    QString text;
    CaseTone tone = CaseTone::plain;
    friend bool operator==(const CaseChipText &, const CaseChipText &) = default;
};

// The amount text: whole shekels when the value has no fraction digits once
// compacted (₪1,500), else two decimals (₪1,500.50); an absent value is 0.
QString lwAmount(const std::optional<Decimal> &value);
// The amount text of a magnitude with a sign of its own ('+' or '-'), written as
// money() writes a negative amount: the sign after the amount's left-to-right mark,
// so that it stands at the amount's left in a right-to-left line as well. Before
// the mark it would stand at the amount's right there.
QString lwSigned(const Decimal &magnitude, QChar sign);
// The hours text: the compacted plain number, "0" for zero however written;
// an absent value is 0. The same rule writes percentages.
QString lwHours(const std::optional<Decimal> &value);
// The template looked up, then every "{0}" and "{1}" replaced by the values (a
// "{1}" without a value by nothing).
QString lwFill(const QString &source, const QString &first = {}, const QString &second = {});

// The VAT rate of fee lines, a fraction: the business's rate (a rate above 1
// taken as a percentage), or 0.18 when it has none (no business, or a rate of 0).
Decimal mlwVat(const std::optional<Business> &business);
// Whole shekels, the magnitude rounded half away from zero: 1234.5 gives ₪1,235.
QString mlwShek(const Decimal &amount);
// The status of a case on its row: closed, late, a milestone ready, a draft, the
// retainer's hours, costs to refund, or open.
CaseChipText mlwStatus(const LegalCase &c);
// The fee kind of a case on one line ("שעתי · ₪350", "אבני דרך", ...).
QString mlwKindLine(const LegalCase &c);

// The second line of a time entry: the short date, the hours and the rate.
QString mlwTimeSub(const CaseTime &t);
// The second line of a cost: the short date, the voucher, whose name it is in.
QString mlwCostSub(const CaseCost &c);
// The chip of a cost; none for an open cost in the office's name.
std::optional<CaseChipText> mlwCostTag(const CaseCost &c);
// The chip of a document made in the case.
CaseChipText mlwDocChip(const CaseDoc &d);
// The fee agreement of a case on one line.
QString mlwFeeText(const LegalCase &c);
// The chip of a time entry: from the hour bank, in a draft, billed; none when open.
std::optional<CaseChipText> mlwTimeTag(const CaseTime &t);

// The MIME types the lawyers' open panels accept: PDF, JPEG, PNG, and the two
// Word formats where the system's MIME database knows them.
const QStringList &MLW_FILE_TYPES();

// Day and month of a date text ("07/03"), or "—" when it is no date.
QString lwShortDate(const QString &date);
