#pragma once

#include "Core/Decimal.h"
#include "Core/LocalDate.h"
#include "Core/Text.h"
#include "Core/data/records/Expense.h"
#include "Core/data/records/ReceiptRead.h"
#include "Core/ui/expenses/ReceiptNote.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The expense sheet's form, what a receipt reading does to it, its invoice
// item rows, and the expenses list's filter. Plain values and pure rules on
// the main thread; none of them fails. Amounts stay the user's text and are
// read (amountText, then Decimal::strict) only where a rule needs a number.

// Everything the expense sheet edits for one expense. A value: the sheet
// changes a copy and writes it back, and compares values to see a change.
struct ExpenseFormState
{
    bool loaded = false;
    std::optional<DupRef> dupOf;       // the saved expense the last reading says this repeats
    QString date = israelToday().toString(); // YYYY-MM-DD; today in Israel when made
    bool dateAuto = false;             // the sheet put the date there itself
    bool missingDate = false;          // a reading found no date while dateAuto was set
    QString supplier;
    QString taxId;
    bool taxLeft = false;
    QString reference;
    QString desc;
    QString categoryId;
    QString total;                     // including VAT, always positive
    QString vat;
    bool noVat = false;
    bool credit = false;               // a credit note
    QString deductible;                // empty: the same as the VAT
    bool isAsset = false;
    QString allocation;
    QString allocationStatus;
    QString savedAllocation;
    QString savedTaxId;
    QString savedReport;
    QString reportPick;
    std::optional<ExpenseOriginal> original;
    bool mailCheck = false;
    QString mailVia;
    QString mailFrom;
    QStringList got;                   // keys the current reading filled, in order
    bool oldDate = false;
    std::optional<QMap<QString, QString>> readBase; // the values before the first reading, by key
    bool noVatByRead = false;
    bool invOn = false;                // the form holds an invoice part
    QList<ExpenseItem> items;
    bool itemsTouched = false;         // the user changed the rows; readings keep off
    ExpenseDetails details;
    QString docKind;
    qint64 pages = 0;
    QList<qint64> unread;
    qint64 pending = 0;
    bool more = false;                 // pages of the file are still being read
    bool readPending = false;
    QString upload;
    bool saveItems = true;
    bool invOpen = false;
    bool invMoreOpen = false;
    bool vatOpen = false;
    bool allItems = false;
    std::optional<qint64> editItem;
    bool catBusy = false;
    QString catMsg;
    bool catOpen = false;
    bool adding = false;
    std::optional<QDateTime> readAt;

    // A new form as the sheet starts it: loaded, dated today (Israel).
    static ExpenseFormState fresh();

    // Puts a saved expense into the form.
    void fill(const Expense &e);
    // The header part of the record to save, with the (trimmed) tax number.
    ExpenseInput input(const QString &taxIdText) const;
    // The allocation number's ASCII digits.
    QString allocDigits() const;

    // Takes a new reading: undoes the previous reading's fields, fills what this
    // one found, and says in one note what happened.
    ReceiptNote applyRead(const ReceiptRead &r, const QList<ExpenseCategory> &categories, bool fromMail,
                          bool anyway);
    // Takes a fuller reading of the same file: fills only blank fields and fields
    // a reading filled.
    void applyAgain(const ReceiptRead &r);

    // ---- The invoice part ----
    void invSet(const ReceiptRead &r);
    Decimal invSum() const;
    // How much of the net amount the rows do not explain; 0 when they match
    // before or after VAT (or before the discount), within the tolerance.
    Decimal itemsGap() const;
    // Some row to save lacks a description or a valid amount.
    bool invBad() const;
    QList<ExpenseItem> invClean() const;
    ExpenseInput invApply(ExpenseInput input, const std::optional<ReceiptSrc> &src) const;

    friend bool operator==(const ExpenseFormState &, const ExpenseFormState &) = default;
};
size_t qHash(const ExpenseFormState &f, size_t seed = 0) noexcept;

// The expenses list's filter: categories, supplier, states and amount range.
struct ExpFilter
{
    QSet<QString> cats;   // empty: every category
    QString sup;          // blank: every supplier; else exactly this name
    QSet<QString> states; // "alloc", "nodoc", any other key: marked for a mail check
    QString amin;         // lowest total as typed; no bound unless a number above 0
    QString amax;         // highest total as typed; the same

    bool pass(const Expense &e) const;
    // The expenses that pass, in their order.
    QList<Expense> kept(const QList<Expense> &all) const;

    friend bool operator==(const ExpFilter &, const ExpFilter &) = default;
};
