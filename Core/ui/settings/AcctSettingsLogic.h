#pragma once

#include "Core/Decimal.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

struct ReportSettings;

// What the bookkeeping settings page reads and writes besides the record itself:
// the extra addresses as typed, the rates as typed, and the menus' options and the
// text each shows for the stored value.
namespace AcctSettingsLogic {

constexpr int MAX_EMAILS = 5;

// Split at every comma, semicolon, space, tab and line feed; each piece trimmed,
// empty ones dropped. The addresses themselves are not checked.
QStringList splitEmails(const QString &text);
// The addresses as the field shows them: joined by ", ".
QString joinEmails(const QStringList &emails);

// A typed rate: empty (after trimming) is 0; otherwise the text as an amount
// (amountText: thousands separators out, a decimal comma in) read strictly.
// Nothing for an unreadable rate or one outside 0…100 (a percentage).
std::optional<Decimal> readRate(const QString &text);

using Options = QList<QPair<QString, QString>>; // stored value, Hebrew label

// "1"…"28", each "ב-{0} לחודש" translated with the number.
Options dayOptions();
QString dayText(qint64 day);
const Options &FREQUENCY_OPTIONS();
QString frequencyText(const QString &value);
const Options &FORMAT_OPTIONS();
QString formatText(const QString &value);
const Options &METHOD_OPTIONS();
QString methodText(const QString &value);
const Options &VAT_MONTHS_OPTIONS();
QString vatMonthsText(qint64 months);
const Options &ENCODING_OPTIONS();
QString encodingText(const QString &value);

// A chosen day (5 when it does not read) and VAT period (1 when it does not).
qint64 dayOf(const QString &value);
qint64 vatMonthsOf(const QString &value);

// The lock date as DD/MM/YYYY, or nothing when the record holds no readable date.
std::optional<QString> lockedUntil(const QString &booksLockedUntil);

} // namespace AcctSettingsLogic
