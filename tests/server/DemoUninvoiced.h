#pragma once

// A receipt's money not under a tax invoice waits for one: all it received, until the
// tax invoices it names, those made from it and those linked to it take their parts.
// Every figure of it reads this one computation: the receipt's "uninvoiced", its
// payment rows' "covered" and "invoicedBy", the client's money waiting for a tax
// invoice and what a tax invoice made from the receipt may take.

#include <QtGlobal>

class QJsonArray;
class QJsonObject;

// What of the receipt still waits for a tax invoice, in agorot of its currency: its
// "uninvoiced", or all it received while no tax invoice has taken any of it; nothing
// of a document of another type (a tax invoice-receipt is its own tax invoice).
qint64 demoUninvoiced(const QJsonObject &receipt);

// Puts up to `amount` of what waits on a tax invoice; answers the part taken.
qint64 demoInvoiceUninvoiced(QJsonObject &receipt, qint64 amount);

// The receipt's payment rows are covered while the money its tax invoices took lasts:
// first the rows a tax invoice made from it was made for, then the others in their
// order; each covered row names those tax invoices (the receipt's "pays" links to
// tax invoices, in their order).
void demoCoverPayments(const QJsonObject &receipt, QJsonArray &payments);
