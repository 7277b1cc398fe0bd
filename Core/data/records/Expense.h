#pragma once

#include "Core/Decimal.h"
#include "Core/HeapPart.h"
#include "Core/Json.h"

#include <QList>
#include <QString>

#include <optional>

// Expenses as the server stores them, the lines and details read from a receipt,
// and the body of an expense create or update.

// One line read from a supplier's receipt. Its numbers stay the texts the reader
// produced.
struct ExpenseItem
{
    QString description;
    QString quantity;
    QString unitPrice;
    QString total;
    QString code;
    qint64 page = 0;
    bool priceRead = false;       // the unit price was read from the receipt
    std::optional<QString> sale;  // a sale price the user set for the catalog
    bool saleInc = false;         // that sale price includes VAT

    // The object elements of the array under key. With read, priceRead tells
    // whether the line's unitPrice is a non-empty string; without it, it is the
    // line's own "priceRead". A sale price is never read.
    static QList<ExpenseItem> list(const JObj &o, QAnyStringView key, bool read);

    // The seven line members; with withSale, also "salePrice" (and
    // "saleIncludesVat" when saleInc) when the sale price reads as an amount.
    JObj toJson(bool withSale) const;

    friend bool operator==(const ExpenseItem &, const ExpenseItem &) = default;
};
size_t qHash(const ExpenseItem &i, size_t seed = 0) noexcept;

// Further details read from a supplier's document.
struct ExpenseDetails
{
    QString paymentTerms;
    QString dueDate;
    QString paidBy;
    QString supplierAddress;
    QString supplierPhone;
    QString supplierEmail;
    QString discount;

    // No object: seven empty parts.
    static ExpenseDetails of(const std::optional<JObj> &o);
    // The six members the server takes; the discount is not sent.
    JObj toJson() const;

    friend bool operator==(const ExpenseDetails &, const ExpenseDetails &) = default;
};
size_t qHash(const ExpenseDetails &d, size_t seed = 0) noexcept;

// A page range cut out of a longer source file: pages from..to of a file of
// `of` pages.
struct ReceiptCut
{
    qint64 from = 0;
    qint64 to = 0;
    qint64 of = 0;

    friend bool operator==(const ReceiptCut &, const ReceiptCut &) = default;
};
size_t qHash(const ReceiptCut &c, size_t seed = 0) noexcept;

// The stored file an expense was recorded from.
struct ExpenseOriginal
{
    QString name;
    QString type;
    qint64 size = 0;
    qint64 pages = 1;
    HeapOptional<ReceiptCut> cut; // present when the file was cut from a longer one (seldom)

    static ExpenseOriginal of(const JObj &o);

    friend bool operator==(const ExpenseOriginal &, const ExpenseOriginal &) = default;
};
size_t qHash(const ExpenseOriginal &o, size_t seed = 0) noexcept;

// What adding an expense's lines to the item catalog did.
struct CatalogResult
{
    qint64 added = 0;
    qint64 existing = 0;

    friend bool operator==(const CatalogResult &, const CatalogResult &) = default;
};
size_t qHash(const CatalogResult &r, size_t seed = 0) noexcept;

// One recorded expense. Identified by id. Dates and months stay the server's
// texts. A year's list of ten thousand is built in fresh memory, every byte of
// an expense written when it is made and read again when it goes, so what most
// expenses leave empty is kept apart.
struct Expense
{
    // What few expenses of a year carry (a mail's sender, a receipt's lines and
    // details, a month set by hand, ...): on the heap, made when one is first
    // written (Core/HeapPart.h). Read through rare(), write through rareToWrite().
    struct Rare
    {
        QString allocationStatus;
        QString mailVia;
        QString mailFrom;
        QList<ExpenseItem> items;
        ExpenseDetails details;
        QString docKind;
        std::optional<CatalogResult> catalog;
        QString reportMonth;
        QString payrollMonth;

        friend bool operator==(const Rare &, const Rare &) = default;
    };

    QString id;
    QString date;
    QString supplierName;
    QString supplierTaxId;
    QString reference;
    QString description;
    QString categoryId;
    QString categoryName;
    Decimal total;
    Decimal vat;
    Decimal vatDeductible;
    Decimal net;
    QString allocationNumber;
    Decimal vatClaimed;
    std::optional<ExpenseOriginal> original;
    QString createdAt;
    qint64 pages = 0;
    bool isAsset = false;
    bool needsAllocation = false;
    bool mailCheck = false;
    bool itemsSaved = false;
    bool readPending = false;
    bool missingDoc = false;
    bool inReports = true;

    HeapPart<Rare> rarePart;

    const Rare &rare() const { return rarePart.get(); }
    Rare &rareToWrite() { return rarePart.write(); }

    static Expense of(const JObj &o);

    friend bool operator==(const Expense &, const Expense &) = default;
};
size_t qHash(const Expense &e, size_t seed = 0) noexcept;

// The sums over a listed range of expenses.
struct ExpenseTotals
{
    Decimal net;
    Decimal vat;
    Decimal vatClaimed;
    qint64 count = 0;

    // No object: all zero.
    static ExpenseTotals of(const std::optional<JObj> &o);

    friend bool operator==(const ExpenseTotals &, const ExpenseTotals &) = default;
};
size_t qHash(const ExpenseTotals &t, size_t seed = 0) noexcept;

// The uploaded source file of an expense being saved.
struct OriginalRef
{
    QString upload;  // id of the uploaded file
    qint64 pageFrom = 0;
    qint64 pageTo = 0;
    bool pending = false; // the upload is not yet complete on the server

    JObj toJson() const;

    friend bool operator==(const OriginalRef &, const OriginalRef &) = default;
};
size_t qHash(const OriginalRef &r, size_t seed = 0) noexcept;

// The body of an expense create or update. Amounts stay the texts the form
// normalised; blank optional texts and unset fields are left out of the body.
struct ExpenseInput
{
    QString date;
    QString supplierName;
    QString supplierTaxId;
    QString reference;
    QString description;
    QString categoryId;
    QString total;
    QString vat;           // blank: not given
    QString vatDeductible; // blank: not given
    bool isAsset = false;
    QString allocationNumber;
    QString bankTxId;      // blank: none
    std::optional<OriginalRef> original;
    QString mailItem;      // blank: none
    QString saveKey;       // blank: none
    std::optional<QList<ExpenseItem>> items; // unset: the lines are not part of this write
    bool saveItems = false;
    std::optional<ExpenseDetails> details;
    QString docKind;       // blank: none
    qint64 pages = 0;      // 0: not counted
    std::optional<QString> reportMonth;

    JObj toJson() const;

    friend bool operator==(const ExpenseInput &, const ExpenseInput &) = default;
};
size_t qHash(const ExpenseInput &i, size_t seed = 0) noexcept;

// One expense category with its form-6111 tax code and its tax and VAT shares
// (percentages). Identified by id.
struct ExpenseCategory
{
    QString id;
    QString name;
    std::optional<qint64> taxCode;
    qint64 count = 0;
    Decimal taxShare;
    Decimal vatShare;

    friend bool operator==(const ExpenseCategory &, const ExpenseCategory &) = default;
};
size_t qHash(const ExpenseCategory &c, size_t seed = 0) noexcept;

// One supplier with its number of expenses, net total and main category.
struct Supplier
{
    QString name;
    QString taxId;
    QString categoryId;
    qint64 count = 0;
    Decimal net;
    QString mainCategory;

    friend bool operator==(const Supplier &, const Supplier &) = default;
};
size_t qHash(const Supplier &s, size_t seed = 0) noexcept;
