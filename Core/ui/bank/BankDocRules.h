#pragma once

#include "Core/data/records/Bank.h"
#include "Core/data/records/BankSuggest.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/Doc.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

struct Business;

// The rules of the window that makes a document from a bank transaction: which
// clients it lists, which types it offers, the hint about the type and the
// transaction's summary. Pure functions of their inputs; main thread.
namespace BankDocRules {

// (key, Hebrew label) of the types the window can make, in order.
const QList<std::pair<QString, QString>> &TYPES();

// The offered types: those the business may issue on the transaction's date.
QList<std::pair<QString, QString>> types(const std::optional<Business> &business, const QString &date);

// The listed clients: the search's matches (archived ones too), or with no search
// the active clients and the suggested or chosen one; the suggested first, then
// active before archived, then by name.
QList<Client> shown(const QList<Client> &clients, const QString &q, const std::optional<SuggestClient> &suggested,
                    const std::optional<QString> &chosen);

// The reason text of a suggestion's key (a Hebrew source text), empty for others.
QString why(const std::optional<SuggestClient> &suggested);

// The client's issued tax invoices with an open amount, in list order.
QList<Doc> openInvoices(const QList<Doc> &docs, const std::optional<QString> &chosen);

// The hint under the type choice, translated, with the open invoices' numbers.
QString hint(const QString &type, const QList<Doc> &open);

// Date, description (or payer) and payer, blank and repeated parts left out,
// joined by " · " (not yet marked right to left).
QString summary(const BankTx &t);

} // namespace BankDocRules
