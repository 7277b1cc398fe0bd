#pragma once

#include "Core/Decimal.h"
#include "Core/Json.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// The business's bank accounts and their transactions as the server sends them.
// Sealed fields have already been opened (or replaced by their closed
// placeholders) before these decoders see an object; the decoders only note
// that a "sealed" member was there. Dates stay the server's texts.

// One bank account of the business.
struct CashAccount
{
    QString id;
    QString bankCode;
    QString branch;
    QString number;
    QString kind;
    QString currency = QStringLiteral("ILS");
    std::optional<Decimal> balance;
    std::optional<QString> balanceDate;
    qint64 transactions = 0;
    qint64 undocumented = 0;
    std::optional<QString> lastImport;
    bool businessOnly = false;
    bool sealed = false; // the account's details arrived sealed

    static CashAccount of(const JObj &o);

    // Bank code, branch and number, those with no characters left out, joined by "-".
    QString label() const;
    // The bank code, leading zeros dropped, is 12 (Bank Hapoalim).
    bool fromPoalim() const;

    friend bool operator==(const CashAccount &, const CashAccount &) = default;
};

// The document a transaction is linked to.
struct BankTxDoc
{
    QString id;
    QString type;
    QString typeName;
    QString numberText;
    QString clientName;

    // Type name and number, blank ones left out, joined by a space.
    QString label() const;

    friend bool operator==(const BankTxDoc &, const BankTxDoc &) = default;
};

// The expense a transaction is linked to.
struct BankTxExpense
{
    QString id;
    QString supplierName;
    Decimal total;
    QString date;

    friend bool operator==(const BankTxExpense &, const BankTxExpense &) = default;
};

// The counter account of a transfer.
struct BankContra
{
    QString bank;
    QString branch;
    QString account;

    // Bank, branch and account, blank ones left out, joined by "-".
    QString label() const;

    friend bool operator==(const BankContra &, const BankContra &) = default;
};

// One cheque of a deposit. Identified by id.
struct BankCheque
{
    QString id;
    QString number;
    QString bank;
    QString branch;
    QString account;
    std::optional<Decimal> amount;
    bool picture = false; // an image of the cheque exists
    bool sealed = false;

    // Bank, branch and account, blank ones left out, joined by "-".
    QString accountLabel() const;

    friend bool operator==(const BankCheque &, const BankCheque &) = default;
};

// One link from a transaction to a document or an expense.
struct BankLink
{
    QString id;
    QString kind;
    std::optional<QString> documentId;
    std::optional<QString> expenseId;
    Decimal amount;
    QString typeName;
    QString numberText;
    QString name;
    QString date;

    friend bool operator==(const BankLink &, const BankLink &) = default;
};

// One bank transaction.
struct BankTx
{
    QString id;
    QString date;
    QString name;
    QString description;
    bool credit = false;
    Decimal amount;
    QString currency = QStringLiteral("ILS");
    QString accountId;
    std::optional<QString> valueDate;
    QString reference;
    std::optional<Decimal> balance;
    QString classification = QStringLiteral("business");
    std::optional<BankTxDoc> document;
    bool handled = false;
    std::optional<BankTxExpense> expense;
    std::optional<QString> draftId; // never blank when present
    QString details;
    std::optional<BankContra> contra; // never with a blank account
    QList<BankCheque> cheques;
    bool sealed = false;
    QList<BankLink> links;
    Decimal linked; // the part of the amount already covered by links
    bool matched = false;
    bool fee = false;
    QString linksVersion;
    QString authority;
    QString handledReason;

    static BankTx of(const JObj &o);

    // The row's second line: the description (unless it already serves as the
    // title because the name is blank) and the details, joined by " · ".
    QString subtitle() const;

    friend bool operator==(const BankTx &, const BankTx &) = default;
};

// One page of the transaction list with the totals of the whole filter.
struct BankTxPage
{
    QList<BankTx> rows;
    qint64 total = 0;
    Decimal credit;
    Decimal debit;
    QMap<QString, qint64> days; // date -> number of transactions that day

    // The totals of a list answer ("total", "credit", "debit", "days") around
    // rows the caller has already opened and decoded.
    static BankTxPage of(const JObj &answer, QList<BankTx> rows);

    friend bool operator==(const BankTxPage &, const BankTxPage &) = default;
};
