#pragma once

#include "Core/Decimal.h"
#include "Core/Json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The amounts of a payroll month (the monthly summary report of the payroll
// software): their keys and labels, the groups the payroll page shows with
// their totals, and how typed amounts are cleaned and checked. Amounts travel
// as texts keyed by amount key and become decimals only for a total or a test.
namespace PayrollFields {

using Amounts = QHash<QString, QString>;

// The eleven amount keys, in order. "employees" is a head count; the others
// are shekel amounts.
const QStringList &KEYS();
// The ten keys a month needs before it is saved: KEYS() without "printed102".
const QStringList &NEED();
// Key -> Hebrew label, for exactly the eleven keys.
const QHash<QString, QString> &LABEL();

struct Group
{
    QString title;
    QStringList fields;          // the keys shown in the group, in order
    bool selfRow = false;        // the total is the group's first field itself
    std::optional<QString> note; // an explanation shown with the group
    std::function<Decimal(const Amounts &)> sum;
};

// Gross pay, further employer cost, the tax and national insurance due with
// form 102, and net pay.
const QList<Group> &GROUPS();

// A typed amount without the shekel sign, white space and direction marks;
// a decimal comma ("12,5", "1.234,5") becomes a point, other commas go.
QString clean(const std::optional<QString> &text);

// Empty, or for "employees" ASCII digits only, or for an amount 1 to 14 ASCII
// digits with at most two decimals. The value is not cleaned first.
bool valid(const QString &key, const QString &value);

// The eleven amounts of a server record as texts: numbers in plain decimal
// form, "" for anything missing or unreadable; "employees" also keeps any text.
Amounts amountsOf(const JObj &o);

// The value of a key for a total: its text cleaned and read strictly, else 0.
Decimal value(const Amounts &amounts, const QString &key);

} // namespace PayrollFields
