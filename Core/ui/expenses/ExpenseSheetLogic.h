#pragma once

#include "Core/Json.h"
#include "Core/data/records/Bank.h"
#include "Core/data/records/Expense.h"
#include "Core/data/records/ReceiptRead.h"
#include "Core/ui/expenses/ExpensesLogic.h"
#include "Core/ui/expenses/ReceiptNote.h"

#include <QList>
#include <QString>

#include <optional>

// The expense sheet's rules that need no widget: the body a save sends, what a
// bank transaction puts into a new form, the duplicate's details line, what an
// added page does to the form, and the catalog request. Pure, main thread.

// The allocation number a save sends: every character Unicode counts as a
// number, in its order; everything else dropped.
QString expAllocNumerals(QStringView typed);

// What the sheet is saving from, besides its form.
struct ExpSaveFrom
{
    bool isNew = true;              // no saved expense: a create
    std::optional<ReceiptSrc> src;  // the file the expense rests on
    QString mailItem;               // the received item's id, or empty
    QString bankTx;                 // the bank transaction's id, or empty
};

// The body of a create (from.isNew) or an update. An update never carries the
// file, the received item or the transaction. Neither carries a save key: a
// create is keyed by its content where it is sent (the transport's keyed rows).
ExpenseInput expSaveInput(const ExpenseFormState &form, const ExpSaveFrom &from);

// The toast after a save: the missing-allocation warning when the saved
// expense needs a number it lacks.
QString expSavedToast(const Expense &saved);

// An expense misses its allocation number: the server says it needs one and
// none (or only blanks) is set.
bool expMissesAllocation(const Expense &e);

// A new expense from a bank transaction: supplier from the name (the
// description when the name is blank), the date, the amount without its sign,
// and the description when the name was used.
void expFromBank(ExpenseFormState &form, const BankTx &tx);

// The bank note's text, translated, with the date (dd/mm/yyyy, "—" when it does
// not read) and the unsigned amount in the transaction's currency.
QString expBankNote(const BankTx &tx);

// "dd/mm/yyyy" of an ISO date; empty when it does not read.
QString expDayText(QStringView iso);

// The duplicate's details: supplier, reference, date and amount, the empty ones
// left out, joined by " · ".
QString expDupLine(const DupRef &d);

// How many form fields a reading filled (the names the sheet knows); the
// category counts only when the form kept the reading's category.
qint64 expFilledCount(const ReceiptRead &doc, const QString &formCategory);

// The answer about an added page.
struct ExpAddedPage
{
    qint64 pages = 1;
    QString where;
    qint64 shift = 0;
    QList<ExpenseItem> items;
    ReceiptRead doc;
    std::optional<MissingPage> missing;

    static ExpAddedPage of(const JObj &answer);
};

// The source after a page was added: a PDF of `pages` pages named after the old
// name with ".pdf".
ReceiptSrc expSrcWithPage(const ReceiptSrc &src, qint64 pages);

// Merges an added page into the form: the user's own items (when touched) are
// moved by shift and joined with the page's items on the side the page went; the
// page count and the whole reading are taken again. Returns the note to show
// next (a missing-page warning, the filled count, or none).
std::optional<ReceiptNote> expPageAdded(ExpenseFormState &form, const ExpAddedPage &page);

// The name an added page is sent under: the picked file's name, or its base name
// with ".jpg" when the bytes were converted.
QString expPageName(const QString &fileName, bool converted);

// The body of the request that puts an invoice's items into the catalog.
JObj expCatalogBody(const QString &expenseId, const ExpenseFormState &form, const QList<ExpenseItem> &items);

// The catalog answer's counts; a missing or non-number count is 0.
CatalogResult expCatalogResult(const JObj &answer);
// "N items were added, M were already there", translated; empty when both are 0.
QString expCatalogMsg(const CatalogResult &result);

// The width the position label beside the sheet's title may take.
qreal expCountWidth(qreal titleWidth);

// ---- The expenses page ----

// A year reduced to one expense state.
struct ExpYearView
{
    qint64 year = 0;
    QString state; // "alloc", "nodoc", or any other key: marked for a check

    friend bool operator==(const ExpYearView &, const ExpYearView &) = default;
};

// The expense states a year view may show, key and Hebrew label, in order.
const QList<std::pair<QString, QString>> &EXP_STATES();
// The label of a state; the key itself when it names none.
QString expStateLabel(const QString &state);

// The page's period: "2025-03|0" for a month, "2025-03|2024" in a year view of 2024.
QString expPeriodKey(const YearMonth &month, const std::optional<ExpYearView> &year);

// What a load asks for.
struct ExpLoad
{
    QString key;                  // "2025-03" or "y2024"
    std::optional<LocalDate> from;
    std::optional<LocalDate> to;
    std::optional<YearMonth> month;
};
// A month's load, or a year's: the whole year, cut at today in the current one.
ExpLoad expLoadOf(const YearMonth &month, const std::optional<ExpYearView> &year, const LocalDate &today);

// The expenses shown: every loaded one in a month, those in the year view's state
// in a year view, in the list's order.
QList<Expense> expShown(const QList<Expense> &all, const std::optional<ExpYearView> &year);

// Whether the month switch may step forward from this month.
bool expCanNext(const YearMonth &month, const LocalDate &today);

// The status line: the server's count and sum before VAT, and the selection.
QString expStatusLine(const ExpenseTotals &totals, qint64 selected);

// The rows missing their allocation number (expMissesAllocation): how many, and
// the deductible VAT on them.
struct ExpAllocMissing
{
    qsizetype count = 0;
    Decimal vat;

    static ExpAllocMissing of(const QList<Expense> &rows);
};
// The allocation notice's title and body for them.
std::pair<QString, QString> expAllocNotice(const ExpAllocMissing &missing);

// What a view shows of a list: its rows (expShown) and those of them missing
// their allocation number, worked out once for that very list, on any thread (in
// the pool, where the list's answer is decoded). It shares the list it was made
// from, so that the list cannot go and another take its place in memory while
// it is held: made from another list, equal or not, it is not taken.
struct ExpShownRows
{
    std::optional<ExpYearView> year;
    QList<Expense> from;     // the list reduced (shared, not copied)
    QList<Expense> rows;     // expShown(from, year)
    ExpAllocMissing missing; // ExpAllocMissing::of(rows)

    static ExpShownRows of(const QList<Expense> &all, const std::optional<ExpYearView> &year);
    // Made from this very list (the same rows, not equal ones) for this view.
    bool madeFor(const QList<Expense> &list, const std::optional<ExpYearView> &view) const;
};

// Files taken at once, split into photos and PDFs, each in the order taken.
struct ExpFiles
{
    QList<std::pair<QByteArray, QString>> photos;
    QList<std::pair<QByteArray, QString>> pdfs;

    static ExpFiles split(const QList<std::pair<QByteArray, QString>> &files);
};
bool expIsPdf(const QByteArray &bytes);
