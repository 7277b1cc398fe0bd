#pragma once

#include "Core/Decimal.h"
#include "Core/data/records/Catalog.h"
#include "Core/data/records/Doc.h"
#include "Core/data/records/DocDetail.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The rules behind a document's and a client's row actions: which actions a row
// offers for the user's rights, what a cancellation from a row does, the texts of
// the toasts after a draft, and the payments picker's sums. Pure; main thread or any.
namespace RowActsLogic {

// One offered action: its key and Hebrew label; danger for "remove" and "cancel".
struct Offer
{
    QString id;
    QString label;
    bool danger = false;

    friend bool operator==(const Offer &, const Offer &) = default;
};

// A document row's actions, in order, for the user's rights (none without a user)
// and the business's entity type.
QList<Offer> docOffers(const Doc &doc, const QSet<QString> &rights, const std::optional<QString> &entityType);
// A client row's actions, in order.
QList<Offer> clientOffers(const QSet<QString> &rights);

// A receipt paying back another: a "receipt" with a paid total below zero.
bool isMinusReceipt(const Doc &doc);

// What the cancel action does with a document.
struct Cancel
{
    enum class Kind : quint8 {
        refuse,   // a toast saying why not (text)
        openPage, // the document's page, where it is cancelled
        voidPage, // the receipt's page, asked to offer its cancellation sheet
        credit,   // a credit-invoice draft, checked and issued by the user
    };
    Kind kind = Kind::refuse;
    QString text;

    friend bool operator==(const Cancel &, const Cancel &) = default;
};
Cancel cancelOf(const Doc &doc, const std::optional<QString> &entityType);

// The number a toast names a document by: its number text, else its number, else
// "טיוטה".
QString numberLabel(const Doc &doc);
// The name of a follow-up type: the catalogue's, else the interface's own
// (docTypeName), else the key itself.
QString typeLabel(const QString &type, const std::optional<Catalog> &catalog);
// The toasts after a draft was made from a row.
QString followText(const QString &label, const Doc &source);
QString copyText(const Doc &source);
QString creditText(const Doc &source);
QString receiptInvoiceText(const Doc &receipt);

// The receipt's payments not yet covered by a tax invoice, in order.
QList<Payment> openPayments(const DocDetail &receipt);
// Those of them whose line numbers are picked, in order.
QList<Payment> chosenPayments(const DocDetail &receipt, const QSet<qint64> &picked);
// The tax invoice's total: the chosen payments' sum, at most the receipt's part not
// yet invoiced (none counts as 0).
Decimal invoiceTotal(const DocDetail &receipt, const QList<Payment> &chosen);
// The picker's second line of a payment (translated).
QString paymentNote(const Payment &payment);

// The client's latest issued document among `docs`: not a draft, with an issue
// date, the greatest date first, the server's order among equals.
std::optional<QString> lastDocOf(const QList<Doc> &docs, const QString &clientId);

} // namespace RowActsLogic
