#pragma once

#include "Core/Decimal.h"
#include "Core/LocalDate.h"
#include "Core/data/records/Rental.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

struct Doc;
class JObj;

// The rules of a lease's tenant cheques: bank names, money and document texts,
// the status chip, what the cheques pane lists, what the cheque sheet offers, the
// minus receipt's summary, the add-cheques sheet's proposals and the receipt bar.
// Pure functions of their arguments; texts are translated unless a comment says
// they are not.

// A chip's words (translated) and its tone: "ok", "warn", "crit"; anything else
// is the neutral look.
struct ToneText
{
    QString text;
    QString tone;
    friend bool operator==(const ToneText &, const ToneText &) = default;
};

// The bank's name without the word "בנק", untranslated; the code itself when
// no bank has that code (leading zeros of the code are not significant).
QString mtBankShort(const QString &code);

// The codes in ascending order of their value as a whole number (an optional
// sign, digits only; anything else counts 0), equal values in the given order.
QStringList mtBankOrder(const QStringList &codes);
// The bank picker's options in that order: (code, "<short name> (<code>)").
const QList<QPair<QString, QString>> &MT_BANK_OPTS();

// A cheque amount in shekels: no agorot when whole.
QString mtMoney(const Decimal &amount);

// The text a failed cheque write shows: the server's words for a refusal, "לא
// נשמר. אפשר לנסות שוב." for a local fault, nothing for a cancellation or a
// declined step-up prompt.
std::optional<QString> mtErr(std::exception_ptr failure);
QString mtSaveFailed();

// "<type> | <number>", or "<type> · טיוטה" without a number.
QString mtCheckDocLabel(const RentalDoc &doc);
// The labels of the receipt, the cheque's own document and the minus receipt, in
// that order, each document once.
QStringList mtCheckDocRefs(const RentalCheck &k);
// Whether depositing prepares a tax invoice rather than a receipt.
bool mtCheckDepositNeedsInvoice(const Rental &lease, const RentalCheck &k, bool patur);

// The status chip of a cheque.
ToneText checkChip(const RentalCheck &k);

// ---- The cheques pane ----

// "dd/mm/yyyy" of a date text; "—" when it is no date.
QString checkDate(const QString &date);
// "<bank> · סניף <branch> · חשבון <account>".
QString checkBankLine(const QString &bank, const QString &branch, const QString &account);
// The pane's one bank line: of the first waiting cheque, else of the first one.
// Empty without cheques.
QString checksBankLine(const Rental &x);

struct CheckRows
{
    QList<RentalCheck> rows; // waiting ones first, each list in the lease's order
    int next = -1;           // the row of the next cheque to come; -1: none waits
    int leftOut = 0;
    int total = 0;
    int deposited = 0;
    int waiting = 0;
};
// With `all` false, the first three waiting cheques and the first two others.
CheckRows checkRows(const QList<RentalCheck> &checks, bool all);
QString checkRowTitle(const RentalCheck &k, bool next);
QString checkRowSub(const RentalCheck &k);
QString checksMoreText(int leftOut);

// ---- The cheque sheet ----

// What the main screen of a cheque offers, in this order.
struct CheckSlots
{
    bool closeOnly = false;   // no right to change cheques: only "סגירה"
    bool openReceipt = false; // "הפקת קבלה": the receipt is still a draft
    bool deposit = false;
    QString depositTitle;     // "הופקד" or "הופקד והפקת חשבונית מס" (source text)
    bool issueDoc = false;    // "הפקת <type>": the deposit's document is a draft
    QString issueTitle;       // translated
    bool returned = false;    // "חזר"
    bool edit = false;
    bool undo = false;        // "החזרה לממתין"
    bool remove = false;      // "מחיקת הצ׳ק"
    friend bool operator==(const CheckSlots &, const CheckSlots &) = default;
};
CheckSlots checkSlots(const Rental &x, const RentalCheck &k, bool mayDraft, bool patur);
// The cheque sits on an issued receipt, so a return calls for a minus receipt.
bool onIssuedReceipt(const RentalCheck &k);
// The reminder for the tenant; Hebrew whatever the language.
QString checkReminder(const Rental &x, const RentalCheck &k);
// "צ׳ק <number>", translated.
QString checkTitle(const RentalCheck &k);

// ---- The minus receipt ----

// The receipt the returned cheque sits on: its receipt, else its own document.
std::optional<RentalDoc> minusBase(const RentalCheck &k);
// The other cheques of that receipt that stay valid.
int minusOthers(const Rental &x, const RentalCheck &k);
// The toast after issuing (a source text with its value filled in).
QString minusToast(const std::optional<Doc> &doc, bool sentByMail, bool sendAsked);
// "קבלה במינוס | <number>", or "קבלה במינוס" when the number text is empty.
QString minusDoneTitle(const Doc &doc);

// ---- The add-cheques sheet ----

struct CheckSeries
{
    QString bank;
    QString branch;
    QString account;
    QString number; // of the first cheque
    std::optional<LocalDate> date;
    QString count;
    QString amount;
    friend bool operator==(const CheckSeries &, const CheckSeries &) = default;
};
// The values proposed from the lease and its latest cheque.
CheckSeries checkSeriesOf(const Rental &x, const LocalDate &today);
// The number after `number`, as long as it at least; empty when it is no whole number.
QString nextCheckNumber(const QString &number);
// The count as sent: a whole number, 1 when unreadable or below 1.
qint64 checkCount(const QString &count);
// "הוספת צ׳ק אחד ופתיחת קבלה" or "הוספת <n> צ׳קים ופתיחת קבלה", translated.
QString checksAddTitle(const QString &count);
// Fills what a photo reading answered; the rest stays.
void applyChecksRead(CheckSeries &series, const JObj &answer);
JObj checkSeriesBody(const CheckSeries &series);
// The edit sheet's body (bank, branch, account, number, date, amount).
JObj checkEditBody(const CheckSeries &fields);

// ---- The receipt bar ----

struct ReceiptBar
{
    enum Kind { None, Draft, Waiting, Issued };
    Kind kind = None;
    RentalDoc doc;   // Draft, Issued
    int count = 0;   // cheques of the receipt, or waiting cheques without one
    Decimal total;   // of the receipt's cheques
    QString first;   // the two lines, translated
    QString second;
};
ReceiptBar receiptBar(const Rental &x);
// "צ׳ק אחד" or "<n> צ׳קים", translated.
QString checksCountText(int n);
