#pragma once

#include "Core/Json.h"
#include "Core/data/records/Expense.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The server's reading of an uploaded receipt or invoice. Amounts, dates and
// rates stay the texts the server sent; a reading lives as long as the screen
// that shows it and is never written back.

// The file lacks the first ("start") or the last ("end") page of the invoice.
struct MissingPage
{
    QString where_;
    qint64 page = 0; // the invoice page the file begins at

    // None without an object or when "where" is neither "start" nor "end".
    static std::optional<MissingPage> of(const std::optional<JObj> &o);

    friend bool operator==(const MissingPage &, const MissingPage &) = default;
};
size_t qHash(const MissingPage &m, size_t seed = 0) noexcept;

// An expense already recorded that this document seems to repeat.
struct DupRef
{
    QString id;
    QString date;
    QString total;
    QString reference;
    QString supplierName;

    // None without an object or with an empty "id".
    static std::optional<DupRef> of(const std::optional<JObj> &o);

    friend bool operator==(const DupRef &, const DupRef &) = default;
};
size_t qHash(const DupRef &d, size_t seed = 0) noexcept;

// The amount of a foreign-currency document and its value in shekels.
struct ForeignTotal
{
    QString currency;
    QString total;
    QString rate;
    QString rateDate;
    QString ils;

    // None without an object, or unless both "total" and "ils" are non-empty.
    static std::optional<ForeignTotal> of(const std::optional<JObj> &o);

    // The foreign amount as US-English currency text ("$1,234.50"); the raw total
    // and the code ("abc EUR") when the total is not a number.
    QString money() const;

    friend bool operator==(const ForeignTotal &, const ForeignTotal &) = default;
};
size_t qHash(const ForeignTotal &f, size_t seed = 0) noexcept;

// Everything the server read from one document.
struct ReceiptRead
{
    QString supplierName;
    QString supplierTaxId;
    QString date;
    QString reference;
    QString total;
    QString vat;
    bool noVat = false;
    QString allocationNumber;
    QString description;
    QString currency = QStringLiteral("ILS");
    QString categoryId;
    bool known = false;
    QStringList filled; // keys of the fields filled from the paper
    bool ownIssued = false;
    QString notInvoice; // "delivery_note", "order", "quote", "proforma", "report"; empty for an invoice
    QString kind;
    QList<ExpenseItem> items;
    bool itemsChecked = false;
    ExpenseDetails details;
    QList<qint64> unread;
    bool tooOld = false;
    bool several = false;
    bool reading = false;
    std::optional<MissingPage> missingPage;
    std::optional<DupRef> duplicateOf;
    std::optional<ForeignTotal> foreign;

    static ReceiptRead of(const JObj &o);

    friend bool operator==(const ReceiptRead &, const ReceiptRead &) = default;
};
size_t qHash(const ReceiptRead &r, size_t seed = 0) noexcept;

// One document found inside an uploaded file, with its pages in that file.
struct ReceiptDoc
{
    ReceiptRead read;
    qint64 pageFrom = 1;
    qint64 pageTo = 1;
    bool duplicate = false;

    static ReceiptDoc of(const JObj &o);

    friend bool operator==(const ReceiptDoc &, const ReceiptDoc &) = default;
};
size_t qHash(const ReceiptDoc &d, size_t seed = 0) noexcept;

// The server's reading of one upload: the documents it found so far.
struct ReceiptFile
{
    QString upload;
    qint64 pages = 1;
    QList<ReceiptDoc> docs;
    qint64 pending = 0;
    bool more = false; // pages remain unread; asking the upload to read on continues

    // From an answer about the upload: "pages", "documents", "pending", "more".
    static ReceiptFile of(const QString &upload, const JObj &answer);

    friend bool operator==(const ReceiptFile &, const ReceiptFile &) = default;
};
size_t qHash(const ReceiptFile &f, size_t seed = 0) noexcept;

// The file an expense is being made from.
struct ReceiptSrc
{
    QString upload;
    bool pdf = false;
    QString name;
    qint64 pages = 0;
    qint64 size = 0;
    std::optional<ReceiptCut> cut; // none when the expense uses the whole file

    friend bool operator==(const ReceiptSrc &, const ReceiptSrc &) = default;
};
size_t qHash(const ReceiptSrc &s, size_t seed = 0) noexcept;

// A copy of mine whose empty fields are taken from read. A field holding only
// spaces counts as filled, so details read from a paper never overwrite
// details the user typed.
ExpenseDetails fillFrom(const ExpenseDetails &mine, const ExpenseDetails &read);
