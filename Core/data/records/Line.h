#pragma once

#include "Core/Decimal.h"
#include "Core/Json.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Another document named by id, type and number.
struct DocRef
{
    QString id;
    QString type;
    QString number;

    static DocRef of(const JObj &o);
    bool operator==(const DocRef &) const = default;
};

// One line of a document.
struct Line
{
    QString description;
    Decimal quantity = 1; // a line without a quantity counts once
    Decimal unitPrice;    // without VAT
    Decimal discountPct;
    QString vatKind = QStringLiteral("standard");
    QString unit;
    QString catalogKey;
    std::optional<Decimal> net;            // computed by the server
    std::optional<Decimal> vat;            // computed by the server
    std::optional<Decimal> grossUnitPrice; // present when the price was entered with VAT
    qint64 lineNo = 0;
    std::optional<Decimal> vatRate;
    QList<DocRef> coveredBy;

    static Line of(const JObj &o);
    // The line as a request sends it; what the server computes is never written.
    JObj toJson() const;

    bool operator==(const Line &) const = default;
};

// One payment row of a document that records payments.
struct Payment
{
    QString methodKey;
    QString methodName;
    std::optional<Decimal> amount; // absent while not entered
    QString paidDate;
    QString bankCode;
    QString branchCode;
    QString accountNumber;
    QString chequeNumber;
    QString chequeDue;
    QString cardLast4;
    QString cardBrand;
    qint64 installments = 0;
    QString reference;
    qint64 lineNo = 0;
    // The documents that invoiced this payment, as numbers alone and as references;
    // both come from the same array, so they have the same length and order.
    QStringList invoicedBy;
    bool covered = false;
    QList<DocRef> invoicedRefs;

    static Payment of(const JObj &o);
    JObj toJson() const;

    bool operator==(const Payment &) const = default;
};

// One received payment in the business's list of payments.
struct PaymentRow
{
    QString documentId;
    QString typeName;
    QString number;
    QString clientName;
    QString methodKey;
    QString methodName;
    QString paidDate;
    Decimal amount;
    QString currency = QStringLiteral("ILS");
    Decimal amountIls;
    QString bankCode;
    QString branchCode;
    QString accountNumber;
    QString chequeNumber;
    QString cardLast4;
    QString cardBrand;
    QString reference;

    static PaymentRow of(const JObj &o);
    bool operator==(const PaymentRow &) const = default;
};

// The purchase price of a catalog item, taken from a supplier's invoice.
struct ItemCost
{
    Decimal price;
    bool read = false;
    QString expenseId;
    QString supplier;
    QString date;
    QString kind;
    QString reference;
    qint64 page = 0;
    QString at;

    static ItemCost of(const JObj &o);
    bool operator==(const ItemCost &) const = default;
};

size_t qHash(const DocRef &d, size_t seed = 0) noexcept;
size_t qHash(const Line &d, size_t seed = 0) noexcept;
size_t qHash(const Payment &d, size_t seed = 0) noexcept;
size_t qHash(const PaymentRow &d, size_t seed = 0) noexcept;
size_t qHash(const ItemCost &d, size_t seed = 0) noexcept;
