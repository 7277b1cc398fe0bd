#pragma once

#include "Core/Json.h"
#include "Core/data/records/Bank.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// The body of a document made from a bank credit (a receipt for a suggested
// invoice, or a document of a chosen type): client, currency, the link back to
// the transaction, for a tax receipt one line, and the payments, whose method,
// payer account and cheque details are guessed from the bank's texts. Pure
// functions, safe on any thread.
namespace BankTxDraft {

// One payment of the body; written as a JSON object with its members sorted by name.
using Payment = QMap<QString, QString>;

// "cheque", "standing_order", "card", "cash" or "transfer", from the
// transaction's description and name.
QString method(const BankTx &tx);

// A cheque number (4 to 10 ASCII digits) read from a reference, trimmed.
std::optional<QString> chequeNo(const QString &reference);

// The payer's account: the counter account, else bank/branch/account numbers
// found in the transaction's texts.
std::optional<BankContra> payer(const BankTx &tx);

// One cheque payment per deposited cheque with an amount, when those amounts add
// up to the transaction's amount exactly.
std::optional<QList<Payment>> chequePays(const BankTx &tx);

// The document body for the server's document creation.
JObj body(const BankTx &tx, const QString &type, const QString &clientId,
          const std::optional<QString> &basedOn = std::nullopt);

} // namespace BankTxDraft
