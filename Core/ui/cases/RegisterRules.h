#pragma once

#include "Core/Decimal.h"
#include "Core/data/records/TrustBook.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// What the office's client-money register shows from the register alone: the
// second line of a case's row, a movement's lines and sign, the account line,
// and the month's reconciliation (marked or not, the difference typed against
// the cases' total). Pure; any thread; every text translated.

// A case's second line: the case's name, one purpose's full name, or the
// purposes held with their amounts.
QString registerSmall(const TrustByCase &row, bool checked);
// A movement: "client · kind", "case · party · date", whether it is money in,
// and its signed amount.
QString registerTitle(const RegisterRow &r);
QString registerSub(const RegisterRow &r);
bool registerIn(const RegisterRow &r);
QString registerAmount(const RegisterRow &r);
// Its note: the case's balance after it, or, while it waits for its document,
// that it leaves the trust when the document is issued.
QString registerNote(const RegisterRow &r);
// The account line of the account card.
QString registerAccountLine(const std::optional<TrustAccount> &a);
// Whether the reconciliation card shows.
bool registerShowsCheck(const TrustBook &b);

// ---- The month's reconciliation ----

// The month's name ("" for digits outside 1 to 12) and its label with the year.
QString checkMonthName(const TrustCheck &c);
QString checkMonthLabel(const TrustCheck &c);
// Marked: at the day asked and at the cases' total shown.
bool checkMarked(const TrustCheck &c);
// The bank balance typed, read (none when it is no number), and the exact
// difference bank − cases.
std::optional<Decimal> checkDifference(const TrustCheck &c, const QString &typed);
// The difference line ("הפרש ₪0 ✓" or "הפרש +₪12: בודקים מה חסר בספר או בבנק").
QString checkDifferenceLine(const Decimal &difference);
// Day and month of a date text, or "—".
QString checkDay(const QString &date);
// An amount kept left to right inside a sentence.
QString checkIsolated(const QString &text);

// The bank choice of the trust account sheet: "בחירה…" first, then every bank
// as "name (code)" in the numeric order of the codes.
QList<QPair<QString, QString>> accountBankOptions();
