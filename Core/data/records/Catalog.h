#pragma once

#include "Core/Decimal.h"
#include "Core/Json.h"
#include "Core/LocalDate.h"
#include "Core/data/records/RecordSupport.h"

#include <QList>
#include <QString>

#include <optional>

// The business's document catalog and the three small records other records
// embed: a postal address, a client's bank account and the bank details a
// business prints on its documents.

// The decimal digits of a text, in order and unchanged: any Basic Multilingual
// Plane character of the decimal-digit category passes (Arabic-Indic digits stay
// Arabic-Indic); everything else, digits beyond U+FFFF included, is dropped.
QString modelsDigits(QStringView text);

// A postal address, inside clients, businesses and trading names.
struct Address
{
    QString street;
    QString city;
    QString zip;
    QString country;

    // Absent object: four empty parts.
    static Address of(const std::optional<JObj> &o);

    // One display line: "street, city zip" with blank parts left out; the
    // country never shows.
    QString oneLine() const;
    JObj toJson() const;

    friend bool operator==(const Address &, const Address &) = default;
};
size_t qHash(const Address &a, size_t seed = 0) noexcept;

// A client's bank account, each part as typed (spaces, dashes, leading zeros).
// Parts compare by canonical Unicode equivalence, so a precomposed and a
// decomposed letter are the same part.
struct BankAccount
{
    QString bank;
    QString branch;
    QString account;

    static BankAccount of(const std::optional<JObj> &o);

    // Complete enough to use: bank code and account number each keep a digit
    // once separators and leading zeros are gone. The branch plays no part.
    bool has() const;
    // A key under which two ways of typing one account are equal; empty unless
    // has() holds.
    QString key() const;
    // "בנק 12 · סניף 800 · חשבון 345"; a blank branch is left out.
    QString text() const;
    JObj toJson() const;

    friend bool operator==(const BankAccount &a, const BankAccount &b);
};
size_t qHash(const BankAccount &b, size_t seed = 0) noexcept;

// The business's bank details printed on its documents (design, trading names).
struct BankParts
{
    QString code;
    QString branch;
    QString account;
    QString iban;

    static BankParts of(const std::optional<JObj> &o);

    // Every part has length zero; a part of spaces makes it not empty.
    bool isEmpty() const;
    // Each part trimmed of white space at both ends.
    JObj toJson() const;

    friend bool operator==(const BankParts &a, const BankParts &b);
};
size_t qHash(const BankParts &b, size_t seed = 0) noexcept;

// One document type the business may issue.
struct DocType
{
    QString key;
    QString name;
    QString shortName; // "short" on the wire (a C++ keyword)
    bool isTaxDoc = false;
    bool needsAllocation = false;
    bool hasLines = false;
    bool hasPayments = false;
    qint64 sign = 0;

    static DocType of(const JObj &o);
    friend bool operator==(const DocType &, const DocType &) = default;
};
size_t qHash(const DocType &t, size_t seed = 0) noexcept;

// One payment method the business accepts, with the details it asks for.
struct PayMethod
{
    QString key;
    QString name;
    bool needsBank = false;
    bool needsCheque = false;
    bool needsCard = false;

    static PayMethod of(const JObj &o);
    friend bool operator==(const PayMethod &, const PayMethod &) = default;
};
size_t qHash(const PayMethod &m, size_t seed = 0) noexcept;

// What the business may issue and how it is paid (GET /api/catalog).
struct Catalog
{
    QList<DocType> types;
    QList<PayMethod> methods;
    std::optional<Decimal> threshold;
    Decimal vatRate;
    bool itaConnected = false;
    std::optional<LocalDate> booksLockedUntil;
    qint64 vatMonths = 1;

    static Catalog of(const JObj &o);

    // The first entry with exactly this key; no fallback entry.
    std::optional<DocType> type(QStringView key) const;
    std::optional<PayMethod> method(QStringView key) const;

    friend bool operator==(const Catalog &, const Catalog &) = default;
};
size_t qHash(const Catalog &c, size_t seed = 0) noexcept;
