#pragma once

#include "Core/Decimal.h"
#include "Core/data/api/TaxSection.h"
#include "Core/data/records/Expense.h"
#include "Core/data/records/Item.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

struct Business;
struct ExpenseFormState;

// The pure rules behind the expense capture pieces: the items' total check, one
// edit of an item row, the unit cost and the catalog sale price, the catalog CSV,
// category shares and form-6111 section labels, and the texts the read-items
// section draws from the form. No widgets, no input or output; every amount is a
// Decimal read from the user's text (amountText, then Decimal::strict; a blank or
// unreadable text counts as 0). Lengths count what the user sees (graphemes).

// ---- Total check of the read items ----

struct ExpItemTotals
{
    Decimal itemsSum;          // the form's invSum
    Decimal discount;          // details.discount, 0 when it does not read
    Decimal beforeVat;         // total less its VAT
    bool discountUsed = false; // the items only come near once the discount is off them
    bool mismatch = false;     // exactly when gap is not zero
    Decimal gap;               // the form's itemsGap: positive short, negative over

    friend bool operator==(const ExpItemTotals &, const ExpItemTotals &) = default;
};

ExpItemTotals expItemTotals(const ExpenseFormState &form);

// ---- One item row ----

enum class ExpItemField { Description, Quantity, UnitPrice, Total, Code };

// Cuts the value to the field's limit (300 description, 40 code, 30 the rest),
// marks a typed unit price as not read, and keeps total = quantity × unit price
// (two decimals, halves away from zero) after any edit but one of the total.
ExpenseItem expItemEdited(ExpenseItem item, ExpItemField field, const QString &value);
QString expItemText(const ExpenseItem &item, ExpItemField field);

// The cost of one unit: |unit price| when it is not 0, else |total ÷ quantity|
// to 4 places; 0 when neither can be made out. Never negative.
Decimal expItemCost(const ExpenseItem &item);

// The editor's writes on the form. Writing into row `i` equal to the number of
// rows first appends an empty row; an index out of range writes nothing.
void expItemWrite(ExpenseFormState &form, qint64 i, ExpItemField field, const QString &value);
// "Done": closes the editor and drops every row whose description and total are blank.
void expItemsDone(ExpenseFormState &form);
// "Delete": removes row i when it exists, closes the editor, marks the rows touched.
void expItemDelete(ExpenseFormState &form, qint64 i);

// ---- Catalog from expense items ----

// Rounding keys in the order the catalog sheet offers them, with their labels.
const QList<std::pair<QString, QString>> &expRoundKeys();
// cost × (1 + pct/100), × (1 + vatRate) when given, then rounded by the key:
// "10" one place, "90" to the nearest .90 (never below 0.90), "1" whole (at
// least 1), anything else two places. A zero cost gives 0.
Decimal expCatalogSale(const Decimal &cost, int pct, QStringView round, const std::optional<Decimal> &vatRate);
// The form's cleaned items, each with its sale price when that comes out above 0.
QList<ExpenseItem> expCatalogItems(const ExpenseFormState &form, int pct, const QString &round,
                                   const std::optional<Decimal> &rate);
// The VAT rate sale prices include: the business's rate when it states prices
// with VAT and is not exempt; otherwise none.
std::optional<Decimal> expCatalogRate(const std::optional<Business> &business);

// The catalog as CSV text: byte-order mark, a header row, a row per item, CR LF
// between rows and none after the last.
QString expCatalogCsv(const QList<Item> &items);

// ---- Categories ----

// The percent text to send for a typed share ("" or "%" is a full 100), or none
// when it is not 0 to 100 with at most three digits and two decimals.
std::optional<QString> expShare(QStringView text);

struct ExpTaxGroup
{
    qint64 code = 0;
    QString title;
    QList<std::pair<qint64, QString>> items;

    friend bool operator==(const ExpTaxGroup &, const ExpTaxGroup &) = default;
};

// The headings (group 0) in list order, each with the sections naming it, in list order.
QList<ExpTaxGroup> expTaxGroups(const QList<TaxSection> &sections);
// "3100 · name" of the first non-heading section with the code; the bare digits
// when none; the no-section text for none, 0 or below.
QString expTaxLabel(std::optional<qint64> code, const QList<TaxSection> &sections);

// ---- The read document's further details ----

// Payment methods in menu order (key, label) and document kinds (key -> label).
const QList<std::pair<QString, QString>> &expPaid();
const QHash<QString, QString> &expKind();
// "tax invoice · 3 pages, 1 read": the kind and how many pages were read; empty
// when neither is known.
QString expDocLine(const ExpenseFormState &form);

// ---- What the read-items section draws from the form ----

// Pages are being read: more is set and pages is at least 1.
bool expReading(const ExpenseFormState &form);
QString expItemsSummary(const ExpenseFormState &form);
QString expItemsMiss(const ExpenseFormState &form);
// The share of pages read for the bar, 0.06 to 1 (a drawing value, not money).
double expItemsBarShare(const ExpenseFormState &form);
QString expItemsWaitText(const QList<qint64> &unread);
// The rows listed: all of them, or the first five while allItems is off.
qint64 expItemsListed(const ExpenseFormState &form);
