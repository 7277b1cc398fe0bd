#pragma once

#include "Core/Decimal.h"
#include "Core/Json.h"
#include "Core/data/records/Books.h"

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// What the books pages share: the list kinds, the journal filters and the account
// kinds, the year the pages show, and the texts they make from the server's
// answers. The server computes the books; these only read and format its replies
// (every reply a JObj read key by key, a missing key counting as 0, "" or empty).

using BookPair = QPair<QString, QString>; // key, Hebrew source text

// The kinds of the books list route and their titles. The map has no order of
// its own: each screen that lists kinds gives its own.
extern const QList<BookPair> BOOK_LISTS;
// The journal filters in the order shown; the empty key means every entry.
extern const QList<BookPair> BOOK_FILTERS;
// The account kinds with their group titles, in the order the menus and the
// account index show them.
extern const QList<BookPair> BOOK_KINDS;

// The title of a list kind, or nothing for a kind not in BOOK_LISTS.
std::optional<QString> bookListTitle(const QString &kind);
// The kind a list page shows: an unknown kind is the journal.
QString bookListKind(const QString &kind);

// 2024-03-15 → 15/03/2024; anything not three "-"-separated pieces as it came.
QString bookDate(const QString &date);
// A plain figure for the books columns: grouped, exactly two decimals rounded
// half to even, no currency (1234.5 → 1,234.50).
QString bookPlain(const Decimal &value);
// The same, blank for zero (the debit and credit cells).
QString bookPlainOrBlank(const Decimal &value);

// A typed amount in whole agorot: commas, "₪" and white space dropped, the
// number at the start read with "." as the point, times 100 rounded half away from
// zero; 0 for a text that does not begin with a number. Saturates at the ends of
// the 64-bit range (bookCentsFit tells a sane amount).
qint64 bookCents(const QString &text);
// Whether an amount in agorot lies in the range the entry form accepts.
bool bookCentsFit(qint64 cents);
// Agorot as the entry's amount text: -50 → "-0.50", 123450 → "1234.50"; 0 → "".
QString bookAgorotText(qint64 cents);

// A typed date dd/mm/yyyy (empty pieces dropped, no month-length check, years
// 2000…2100) as yyyy-mm-dd; "" when it is not a valid date.
QString bookIso(const QString &typed);
// Spaces and tabs trimmed from both ends.
QString bookTrimBlank(const QString &text);
// White space other than line breaks trimmed from both ends.
QString bookTrimSpaces(const QString &text);
// The form-6111 section typed: its ASCII numerals read as an integer; 0 when
// there are none, when other numerals are among them, or when it overflows.
qint64 bookSectionNumber(const QString &typed);

// One line of a manual entry being written.
struct BookLine
{
    QString acc; // the account's id; "" while none is chosen
    QString d;   // debit as typed
    QString c;   // credit as typed

    friend bool operator==(const BookLine &, const BookLine &) = default;
};

// Declared with the type, so that every file (a test table, a batch of them built as one)
// sees it before a use.
Q_DECLARE_METATYPE(QList<BookLine>)

// The debit and credit totals in agorot over the lines with an account; nothing
// when a sum leaves the supported range.
struct BookTotals
{
    qint64 debit = 0;
    qint64 credit = 0;
};
std::optional<BookTotals> bookTotals(const QList<BookLine> &lines);
// The lines that are sent: an account and a non-zero amount.
QList<BookLine> bookFilled(const QList<BookLine> &lines);
// The first refusal of an entry, as a Hebrew source text; nothing when it may go.
std::optional<QString> bookEntryRefusal(const QString &date, const QString &details, const QList<BookLine> &lines);
// The body of a new manual entry, from lines that passed the checks.
JObj bookEntryBody(const QString &date, const QString &details, const QString &ref, const QList<BookLine> &lines);

// The home page's warning about suppliers without a dealer number (translated).
QString bookNoTaxText(const QStringList &names);
// The home page's warning about items added after the books began (translated).
QString bookLateText(qint64 late, const QString &lateFirst, const QString &started);
// A 6111 section's row title: the code, " · " and the translated name less its
// first " · "-separated part.
QString bookSectionTitle(const QString &code, const QString &name);
// The accounts the index lists: not hidden, and used or a system account.
QList<BookAccount> bookIndexAccounts(const QList<BookAccount> &accounts);

// ---- Opening balances ----

// One line of the opening-balances page as the user edits it: the account's id
// ("" none), the debit and credit as typed (or as loaded), and the loaded note.
struct BookOpenLine
{
    QString acc;
    QString d;
    QString c;
    QString note;

    friend bool operator==(const BookOpenLine &, const BookOpenLine &) = default;
};
// A loaded amount as the page shows it: "" for none or zero, else the number
// plainly, "." as the point, no grouping, no trailing zeros (1500, 1500.5).
QString bookPlainNumber(const std::optional<Decimal> &value);
// Debits less credits in agorot over the lines that have an account (positive:
// the debits are larger); an amount that is no number counts 0.
qint64 bookOpenDiff(const QList<BookOpenLine> &lines);
// One line's part of it: its debit less its credit, 0 without an account.
qint64 bookOpenLineDiff(const BookOpenLine &line);
// The parts summed in order as bookOpenDiff sums its lines.
qint64 bookOpenDiffOf(const QList<qint64> &parts);
// The lines worth sending, in order (an account and an amount that is not 0),
// each as {accountId, credit, debit, note} with the amounts from their agorot
// ("" for 0).
QList<QMap<QString, QString>> bookOpeningRequest(const QList<BookOpenLine> &lines);
// Whether the balances read from the server are those sent (bookOpeningRequest):
// the same accounts, amounts and notes, in any order. A save whose answer was lost
// is known kept by it.
bool bookOpeningHolds(const BookStart &start, const QList<QMap<QString, QString>> &sent);
