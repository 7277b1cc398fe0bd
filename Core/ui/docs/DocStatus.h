#pragma once

#include "Core/Decimal.h"
#include "Core/LocalDate.h"
#include "Core/data/records/Doc.h"
#include "Core/ui/components/Tone.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// How a document is described everywhere: its type families, whether it still
// waits for money, the amount a list shows, its status label and what the page
// says about its allocation number. Pure rules on the server's texts (compared
// exactly); none of them fails. The tables are made once and only read, so any
// thread may call these, though the screens call them on the main thread.

// Documents that ask the client for money and stay open until paid.
const QSet<QString> &PAYABLE_TYPES();
// Donation receipts and their cancellations.
const QSet<QString> &DONATION_TYPES();
// Documents that record a payment received (donations included).
const QSet<QString> &PAYMENT_TYPES();
// Documents without payment terms (no due date).
const QSet<QString> &NO_TERMS_TYPES();
// Documents an exempt dealer ("osek_patur") cannot issue.
const QSet<QString> &PATUR_NO_TYPES();
// The types an open document of a type can be followed by, in offered order.
const QHash<QString, QStringList> &FOLLOW_TYPES();
// The interface's name of a document type (a Hebrew source, translated where
// shown), for where the business's catalogue is not read or lists no such type
// (a follow-up a business has not issued yet, the reports' type choices): the
// income documents and the four that precede them; "" for another key.
QString docTypeName(const QString &type);

// A status chip: its Hebrew text, shown as is, and its tone.
struct StatusLabel
{
    QString text;
    Tone tone = Tone::plain;

    friend bool operator==(const StatusLabel &, const StatusLabel &) = default;
};

// The document page's word on the allocation number.
struct AllocInfo
{
    Tone tone = Tone::plain; // warn, crit or plain
    QString title;
    std::optional<QString> text;

    friend bool operator==(const AllocInfo &, const AllocInfo &) = default;
};

// What the client still owes: 0 unless an issued payable document; the
// server's open amount, else total less paid; never below 0.
Decimal openAmountOf(const Doc &doc);
// Shekels per unit of the document's currency: 1 for exactly "ILS", else its rate.
Decimal shekelRate(const Doc &doc);
// What the document leaves to collect in shekels, or nothing when it is not open:
// the one rule the home's open charges and the documents list's panel both count by.
std::optional<Decimal> openShekels(const Doc &doc);
// The document still waits for money (open amount above 0, no tolerance).
bool isOpen(const Doc &doc);
// Whether a credit note of `creditTotal` takes back the whole base of `baseTotal`.
bool creditCoversBase(const Decimal &creditTotal, const Decimal &baseTotal);
// The amount a list shows: paid total for receipts and donations, a credit
// invoice always negative, else the total.
Decimal shownTotal(const Doc &doc);
// A tax invoice can still be made for the part of this receipt not invoiced.
bool canInvoiceReceipt(const Doc &doc, const std::optional<QString> &entityType);

// The due date, else the issue date, of a payable document; nothing when
// neither reads.
std::optional<LocalDate> referenceDate(const Doc &doc);

// The status chip of a document on the day `now` (today in Israel).
StatusLabel statusOf(const Doc &doc, const LocalDate &now);
// Nothing when the allocation state needs no word on the page.
std::optional<AllocInfo> allocInfo(const Doc &doc);
// The types the new-document wizard offers first.
QStringList primaryTypes(const std::optional<QString> &entityType);
