#pragma once

#include "Core/Decimal.h"
#include "Core/Json.h"

#include <QList>
#include <QString>

#include <optional>

// The dates and amounts the home screen reminds of (GET /api/reports/reminders).
// Each part is none when the server sends none.
struct Reminders
{
    // A VAT report that falls due.
    struct VatDue
    {
        QString from;
        QString to;
        QString due;
        QString dueOnline; // the due date for reporting online
        Decimal amount;

        friend bool operator==(const VatDue &, const VatDue &) = default;
    };

    // A year's turnover against a turnover ceiling, and what is left below it.
    struct Ceiling
    {
        qint64 year = 0;
        Decimal turnover;
        Decimal ceiling;
        Decimal left;

        friend bool operator==(const Ceiling &, const Ceiling &) = default;
    };

    // A yearly declaration with its turnover and due date.
    struct Declaration
    {
        qint64 year = 0;
        Decimal turnover;
        QString due;

        friend bool operator==(const Declaration &, const Declaration &) = default;
    };

    std::optional<VatDue> vat;
    std::optional<Ceiling> ceiling;
    std::optional<Declaration> declaration;

    static Reminders of(const JObj &o);

    friend bool operator==(const Reminders &, const Reminders &) = default;
};
size_t qHash(const Reminders::VatDue &v, size_t seed = 0) noexcept;
size_t qHash(const Reminders::Ceiling &c, size_t seed = 0) noexcept;
size_t qHash(const Reminders::Declaration &d, size_t seed = 0) noexcept;
size_t qHash(const Reminders &r, size_t seed = 0) noexcept;

// The tax authority's answer to an allocation-number check (POST /api/ita/verify).
struct ItaVerify
{
    bool valid = false;
    QString reference;
    QString invoiceDate;
    std::optional<Decimal> amountBeforeVat;
    std::optional<Decimal> vatAmount;

    static ItaVerify of(const JObj &o);

    // One line describing the verified invoice: reference, date and amounts as
    // far as they are known, ending in "."; "" when nothing is known.
    QString invoiceLine() const;

    friend bool operator==(const ItaVerify &, const ItaVerify &) = default;
};
size_t qHash(const ItaVerify &v, size_t seed = 0) noexcept;

// A client's account statement (GET /api/clients/{id}/statement), as the server
// computes it: nothing is summed or sorted here.
struct ClientStatement
{
    // One open document of the statement.
    struct Item
    {
        QString id;
        QString typeName;
        QString number;
        QString date;
        QString dueDate;
        QString currency = QStringLiteral("ILS");
        Decimal open;      // still open, in the item's currency
        qint64 daysLate = 0;

        friend bool operator==(const Item &, const Item &) = default;
    };

    QString clientName;
    QString email;
    QString phone;
    QList<Item> items;
    Decimal total;
    bool payable = false;

    static ClientStatement of(const JObj &o);

    friend bool operator==(const ClientStatement &, const ClientStatement &) = default;
};
size_t qHash(const ClientStatement::Item &i, size_t seed = 0) noexcept;
size_t qHash(const ClientStatement &s, size_t seed = 0) noexcept;
