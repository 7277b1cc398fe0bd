#pragma once

#include "Core/Decimal.h"
#include "Core/Json.h"
#include "Core/LocalDate.h"
#include "Core/data/records/Business.h"
#include "Core/data/records/Catalog.h"
#include "Core/data/records/DocDetail.h"
#include "Core/data/records/Rental.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The lease pane's rules: what each block of a lease shows and what its sheets
// send, as pure functions of the lease (and, where a parameter says so, of the
// day they take as today).

// A stored date as DD/MM/YYYY; "—" when it does not read.
QString leaseDate(QStringView iso);

// A rent as typed: the marks of direction and every "," dropped, blanks trimmed,
// read with "." as the separator whatever the locale; none when it does not read.
std::optional<Decimal> readRent(QStringView typed);
// The plain decimal text an amount is sent and prefilled as ("5200.5", never
// grouped, no trailing zeros); empty for zero when `zeroEmpty`.
QString plainAmount(const Decimal &value, bool zeroEmpty = false);

// The lease a tenant's pane shows first: the one named (when it is the
// tenant's), else the first running one, else the first; "" for none.
QString leaseFirst(const QString &named, const QList<Rental> &rents);

// ---- The rent block ----

// The big figure of an amount in three runs: "₪ ", the whole part and the
// fraction with its point (empty when the money text has none).
struct LeaseFig
{
    QString whole;
    QString fraction;
    friend bool operator==(const LeaseFig &, const LeaseFig &) = default;
};
LeaseFig leaseFig(const Decimal &amount);

// The one action the month a lease acts on needs now.
struct MonthAction
{
    // receipt: a receipt made from the month's open bill, which pays the month
    // once issued.
    enum class Kind { openDoc, deposit, newDoc, receipt };
    Kind kind = Kind::newDoc;
    QString title; // translated and filled
    QString id;    // the document to open, the cheque to deposit, or the bill to receipt
    friend bool operator==(const MonthAction &, const MonthAction &) = default;
};
// None for a lease that no longer runs or has no month to act on.
std::optional<MonthAction> monthAction(const Rental &x);

// The receipt that pays a month's open bill: based on the bill (its client,
// currency and title, as the document page makes one) with one payment of what
// the bill still owes, by `methodKey`, dated `today`.
JObj leaseBillReceipt(const DocDetail &bill, const QString &methodKey, const LocalDate &today,
                      const std::optional<Business> &business);
// The way that payment is made: the lease's own (its cheques as a cheque) when
// the catalog knows it, else a transfer.
QString leaseReceiptMethod(const Rental &x, const std::optional<Catalog> &catalog);

// What the reminder button does: open the month's issued document (its id), or
// copy the Hebrew reminder text; none when there is no late month.
struct Reminder
{
    QString docId; // set: open it
    QString text;  // otherwise: copy it
    friend bool operator==(const Reminder &, const Reminder &) = default;
};
std::optional<Reminder> leaseReminder(const Rental &x);

// "השכירות הסתיימה ב-{0}" and "החוזה הסתיים ב-{0}. …", translated and filled.
QString leaseEndedText(const Rental &x);
QString leasePastEndText(const Rental &x);

// ---- The months table ----
QString leaseMonthName(const Rental &x, const RentalMonth &m);
// The month's documents, then its cheque's receipt and minus receipt, each once.
QList<RentalDoc> leaseMonthDocs(const RentalMonth &m);
QString leaseDocLabel(const RentalDoc &d);
// The line beside the documents: "שולם לפני Pelvo" for a month marked by hand,
// "אין מסמך" for one without documents, else nothing (untranslated).
QString leaseMonthNote(const RentalMonth &m);

// ---- The contract block ----
struct LeaseRow
{
    QString label; // untranslated
    QString value; // shown as given
    QString sub;   // shown as given; empty: none
    friend bool operator==(const LeaseRow &, const LeaseRow &) = default;
};
// The contract card's rows before the rent-change button (the period, the
// rents, the pay day, the means, the monthly document), then the guarantee row
// when there is one (last). `patur`: the business is an exempt dealer.
QList<LeaseRow> leaseContractRows(const Rental &x, bool patur);
// Whether leaseContractRows() ended with the guarantee.
bool leaseHasGuarantee(const Rental &x);

// ---- Files ----
inline constexpr qint64 LEASE_FILE_MAX = 20 * 1024 * 1024;
// The content type an attached file is sent as, by its extension.
QString leaseFileType(QStringView name);

// ---- The renew sheet ----
struct RenewStart
{
    LocalDate from;
    LocalDate to;
    QString rent;
    friend bool operator==(const RenewStart &, const RenewStart &) = default;
};
RenewStart renewStart(const Rental &x, const LocalDate &today);
// The day before a year from `from`.
LocalDate renewTo(const LocalDate &from);
// The renewal's body: the period, and the rent and its start when the rent
// differs from the one in force in the rent start's month (else null).
JObj renewBody(const Rental &x, const LocalDate &from, const std::optional<LocalDate> &to, const Decimal &rent,
               const LocalDate &rentFrom);

// ---- The rent-change sheet and the rent hint ----
// The first day of the month after today's.
LocalDate stepStart(const LocalDate &today);
// The rent in force in the month of a day, as the field starts ("" for none).
QString rentFieldAt(const Rental &x, const LocalDate &day);
// "עד {0} נשאר {1}": until when the old rent stays; empty when the new rent does
// not read, is not above zero or is the old one.
QString rentHint(const Rental &x, QStringView typed, const std::optional<LocalDate> &from);

// ---- The mark-month sheet ----
struct MarkView
{
    QString mark;  // the month's manual mark: "paid", "open" or ""
    QString cur;   // the state counted as current: "paid", "open" or ""
    Decimal amount;
    QString title; // translated
    QString payDate;
    friend bool operator==(const MarkView &, const MarkView &) = default;
};
MarkView markView(const Rental &x, const QString &p);
// The period a month's row marks: the payment it belongs to (its pay key in the
// year, marked as one), else the month itself; none for a row that offers no
// mark: the opening debt, and a month paid by its documents (a month still owed,
// or one marked by hand, is marked or its mark changed or taken back).
std::optional<QString> leaseMarkKey(const Rental &x, const RentalMonth &m);
// The pay day of the month p as DD/MM/YYYY, clamped to the month; empty when p
// does not read.
QString markPayDate(const Rental &x, QStringView p);
