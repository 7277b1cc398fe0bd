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

// What of the receipt's money no document took yet, in agorot of its currency: what is
// still free to link. A payment demand (a proforma) its links pay takes money that
// still waits for a tax invoice; a tax invoice linked takes money of both kinds, and
// one made from the receipt ("madeFromThis" on the receipt's link) first invoices
// what paid a demand, and takes free money only beyond it. Never more than waits.
qint64 demoUnapplied(const QJsonObject &receipt);

// Puts up to `amount` of what waits on a tax invoice; answers the part taken.
qint64 demoInvoiceUninvoiced(QJsonObject &receipt, qint64 amount);

// The receipt's payment rows are covered while the money its tax invoices took lasts:
// first the rows a tax invoice made from it was made for, then the others in their
// order; each covered row names those tax invoices (the receipt's "pays" links to
// tax invoices, in their order).
void demoCoverPayments(const QJsonObject &receipt, QJsonArray &payments);
