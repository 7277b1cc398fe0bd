#pragma once

#include "Core/Decimal.h"
#include "Core/Json.h"

#include <QList>
#include <QString>

#include <optional>

// What the server proposes a bank transaction may belong to.

// The suggested payer and the server's reason for it.
struct SuggestClient
{
    QString id;
    QString name;
    QString why;

    friend bool operator==(const SuggestClient &, const SuggestClient &) = default;
};

// A suggested document, with the amount still open on it.
struct SuggestDoc
{
    QString id;
    QString type;
    QString typeName;
    QString numberText;
    std::optional<QString> date;
    Decimal total;
    Decimal open;
    std::optional<QString> clientId;
    QString clientName;

    // Type name and number, blank ones left out, joined by a space.
    QString label() const;
    // The same for the narrow match bar, joined by " | " and unbreakable: spaces
    // become no-break spaces and the bar is held by word joiners on both sides.
    QString barLabel() const;

    friend bool operator==(const SuggestDoc &, const SuggestDoc &) = default;
};

// A suggested expense.
struct SuggestExpense
{
    QString id;
    QString date;
    QString supplierName;
    Decimal total;

    friend bool operator==(const SuggestExpense &, const SuggestExpense &) = default;
};

struct BankSuggest
{
    std::optional<SuggestClient> client;
    QList<SuggestDoc> invoices;
    QList<SuggestDoc> documents;
    QList<SuggestExpense> expenses;
    QList<SuggestDoc> partInvoices; // invoices the transaction would pay in part

    static BankSuggest of(const JObj &o);

    friend bool operator==(const BankSuggest &, const BankSuggest &) = default;
};
