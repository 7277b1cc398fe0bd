#pragma once

#include "Core/Decimal.h"
#include "Core/Json.h"
#include "Core/data/api/PayrollRecords.h"
#include "Core/data/records/PayrollFields.h"

#include <QString>
#include <QStringList>

#include <optional>

// The rules of the payroll pages that need no server: what a month's save sends
// and what stops it first, how the typed month reads, and the texts the months
// page and the month sheet show.
namespace PayrollRules {

// Every amount of the edit, its text cleaned (PayrollFields::clean).
PayrollFields::Amounts cleaned(const PayrollFields::Amounts &amounts);

// Why a save of the edit does not go out: the toast, and the amount keys to mark
// (none for a month that is not chosen).
struct Refusal
{
    QString toast;
    std::optional<QStringList> miss;
    friend bool operator==(const Refusal &, const Refusal &) = default;
};
// In order: a month that is not "yyyy-MM"; every needed amount left empty (one
// toast for them all); the first amount, in key order, of no valid form.
std::optional<Refusal> refusal(const PayrollEdit &edit);

// The body of the save: cleaned amounts (members in key order), the uploads'
// ids and kinds, the reminder, the employer's tax id and deductions file, and
// the two overrides (replace also when the edit is of a saved month). It puts the
// month's whole state, so a repeat is harmless and needs no key; the edit's key
// names the edit alone (an answer for an edit gone is dropped).
JObj saveBody(const PayrollEdit &edit, bool replace, bool otherBusiness);
// Whether a month read from the server is the edit as saveBody sent it: every
// amount of the same value, the same reminder, employer and deductions file, and
// each upload among its files. A save whose answer was lost is known kept by it.
bool holds(const PayrollMonth &month, const PayrollEdit &edit);

// The month field: what it shows as typed (digits of any script and "/", at most
// seven characters) and the month it names ("yyyy-MM"; "" unless it reads as a
// month 1 to 12 and a year 2000 to 2099).
struct Typed
{
    QString shown;
    QString month;
    friend bool operator==(const Typed &, const Typed &) = default;
};
Typed typed(const QString &text);
// The field's text for a month: "2026-03" gives "03/2026"; "" for anything else.
QString shownOf(const QString &month);

// An edit of a saved month: its amounts, checks, reminder and ids, locked to it.
PayrollEdit editOf(const PayrollMonth &m);
// A fresh edit key: "pr-" and 16 hexadecimal digits.
QString newKey();

// Shekels: whole amounts without decimals, others with two.
QString prMoney(const Decimal &amount);
// A month's head count with its noun in the form the language gives that number:
// "1 עובד", "12 עובדים" ("1 employee", "1,250 employees"); "" without a count.
QString employeesText(const QString &count);
// "2026-03-05" gives "5.3"; "" unless it is three numbers joined by "-".
QString prDayMonth(const QString &date);
// A file's name with a left-to-right mark before its extension, so that the
// extension stays at the end in a right-to-left line.
QString shownName(const QString &name);
// A payroll month's name in the interface's language: "2024-03" gives "מרץ 2024"
// in Hebrew, "March 2024" in English; "" unless the key is a year and a month.
QString monthName(const QString &monthKey);
// The page's title: "שכר · <month name>" (translated), "שכר" without a month.
QString title(const QString &monthKey);

} // namespace PayrollRules
