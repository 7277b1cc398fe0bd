#pragma once

#include "Core/Decimal.h"
#include "Core/data/records/Doc.h"
#include "Core/ui/docs/DocStatus.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// How the figures of the home screen, the client card and the lists read one
// document's money. Amounts stay exact decimals and are never rounded here.
// What is still to collect of a document is openAmountOf, in shekels openShekels, and a
// currency's rate shekelRate (Core/ui/docs/DocStatus.h).

// Issued or cancelled: the document counts in the business's income.
bool countsAsIncome(const Doc &doc);
// The document type's sign in income (+1, -1), or 0 when the map is empty, lacks
// the type or says 0.
qint64 incomeSign(const QHash<QString, qint64> &signs, const Doc &doc);

// Charges-due order: by due date, else issue date, as texts; documents without
// either first; ties keep their order.
QList<Doc> dueOrder(const QList<Doc> &docs);
// What is open over the documents and the part of it past due on `now` (due date,
// else issue date, strictly before it), both in shekels.
struct DueTotals
{
    Decimal sum;
    Decimal late;
    friend bool operator==(const DueTotals &, const DueTotals &) = default;
};
class LocalDate;
// The open charges among documents, as every screen that says "open" counts them
// (home, the documents panel, the open charges page): each document with something
// still to collect (openAmountOf), late ones too, in input order, and what they
// leave to collect in shekels.
struct OpenCharges
{
    QList<Doc> docs;
    Decimal sum;
};
OpenCharges openCharges(const QList<Doc> &docs);
DueTotals dueTotals(const QList<Doc> &docs, const LocalDate &now);
