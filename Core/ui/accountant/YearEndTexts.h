#pragma once

#include "Core/Decimal.h"
#include "Core/data/YearEndData.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The texts and rules of the year-end summary: its amount rows, the form 6111
// section titles, what is still missing and where each item is fixed, the
// partial-year date, the business kinds of the form 6111 file with the checks of
// its settings, and what the form 6111 button does.

// One amount row of the summary: the title as shown, a total row (bold), an
// explicit sign ("+" or "−" before the magnitude).
struct YeRow
{
    QString title;
    Decimal amount;
    bool bold = false;
    bool sign = false;
    friend bool operator==(const YeRow &, const YeRow &) = default;
};
QList<YeRow> yeSummary(const YearEndData &d);
// The amount of a row as shown (whole shekels).
QString yeAmount(const YeRow &row);
// "1010 · " and the section's translated label (after its first " · " when it has one).
QString yeSectionTitle(const YearEndData::Section &section);

// One open item of the year and where it is fixed: the screen ("expenses",
// "classes" or "cash") and, for the expenses, the state they open on.
struct YeMissing
{
    qint64 count = 0;
    QString text; // Hebrew source text
    QString screen;
    QString state;
    friend bool operator==(const YeMissing &, const YeMissing &) = default;
};
QList<YeMissing> yeMissing(const YearEndData &d);

// The start date of a partial year as dd/mm/yyyy; "—" when it does not read.
QString yeStartDate(const QString &startsAt);
// The notice over a partial year.
QString yeNotice(const QString &startsAt);

// The business kinds of the form 6111 file: value and Hebrew label.
struct YeKind
{
    const char *value;
    const char16_t *label;
};
inline constexpr YeKind YE_KIND_OPTIONS[] = {
    {"3", u"נותני שירותים"}, {"2", u"מסחרי"}, {"1", u"תעשייתי"}, {"4", u"יותר מעסק אחד"}};
// The kind's label; none for a kind outside the table.
std::optional<QString> yeKindLabel(qint64 kind);
// Why the settings cannot be saved (the branch is checked first); none when
// they can. branch is taken trimmed of spaces and tabs.
std::optional<QString> yeSettingsRefusal(const QString &branch, const QString &kind);
QString yeBranchTrimmed(const QString &branch);

// What the form 6111 button does for the year shown.
enum class Ye6111 { download, partialAlert, settings, problems };
Ye6111 ye6111Step(const YearEndData &d);
// The problems in one toast: each translated, joined with ". ".
QString yeProblems(const QStringList &problems);

// The busy key of a package part ("pack1", "pack2", …) and of the form 6111 file.
QString yePackKey(qint64 part);
inline const QString YE_6111_KEY = QStringLiteral("6111");
