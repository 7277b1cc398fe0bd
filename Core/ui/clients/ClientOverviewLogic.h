#pragma once

#include "Core/Decimal.h"
#include "Core/LocalDate.h"
#include "Core/data/records/Doc.h"

#include <QHash>
#include <QList>
#include <QString>

// The figures of one client's overview tab, worked out from the client's
// documents: income and money received per month for the bar chart, the
// documents that still carry a debt, and whether anything was ever issued.
//
// Income of a document: an exempt dealer (patur) counts the paid total of its
// issued or cancelled receipts; everyone else counts the total of issued or
// cancelled documents times the sign of their type (signs: type key to -1, 0 or
// 1, from the catalogue), so that a cancelled invoice and the credit note that
// cancels it offset each other. Amounts in another currency count at the
// document's rate. Pure and exact: decimal arithmetic, no rounding.
struct ClientOverviewFigures
{
    QList<YearMonth> months; // oldest first, ending with the month of now
    QList<Decimal> income;   // per month, in shekels
    QList<Decimal> receipts; // per month, in shekels
    QList<Doc> open;         // issued payable documents with an open amount, in input order
    bool hasIssued = false;  // any document that is not a draft

    static ClientOverviewFigures of(const QList<Doc> &docs, const QHash<QString, int> &signs,
                                    const LocalDate &now, int chartMonths, bool patur);

    friend bool operator==(const ClientOverviewFigures &, const ClientOverviewFigures &) = default;
};

// One client's place among all clients by income over the current month and the
// eleven before it.
struct ClientShare
{
    Decimal amount; // the client's income, 0 when not above 0
    Decimal total;  // the positive incomes of all clients
    int rank = 0;   // 1 for the highest; 0 without positive income
    int count = 0;  // clients with positive income

    static ClientShare of(const QList<Doc> &docs, const QString &clientId, const QHash<QString, int> &signs,
                          const LocalDate &now, bool patur);

    // The share in percent; 0 when the total is not above 0.
    double percent() const;

    friend bool operator==(const ClientShare &, const ClientShare &) = default;
};

// The income of one document by the rule above (shared by both figures).
Decimal clientIncomeOf(const Doc &doc, const QHash<QString, int> &signs, bool patur);
