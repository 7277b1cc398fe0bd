#pragma once

#include "Core/Json.h"
#include "Core/data/BankSealKeys.h"
#include "Core/data/records/Bank.h"

#include <QList>
#include <QString>

#include <utility>

// Opening the sealed bank fields before the records are decoded, and searching
// opened transactions on the device. An object that cannot be opened (no keys,
// a bad value, a failed check) gets the closed placeholders: an empty text, "—"
// for a transaction's description, null for its counter account. Nothing here
// fails, logs or shows anything; the member "sealed" is left in place so the
// records still know the fields arrived sealed. Pure functions, any thread.
namespace BankSeal {

// An account with a "sealed" string gets "branch" and "accountNumber" from its
// payload; any other account comes back as it is.
JObj openAccount(const JObj &account, const BankSealKeys *keys);

// A sealed transaction gets "name", "description", "reference", "details" and
// "contra"; then every sealed cheque of it its "number", "bank", "branch" and
// "account". Each value opens on its own.
JObj openTx(const JObj &tx, const BankSealKeys *keys);

// A copy of the object with each pair's member replaced in place, or appended
// when it is new.
JObj with(const JObj &o, const QList<std::pair<QString, Json>> &pairs);

// Whether the transaction answers the user's search text: its texts (also the
// text re-typed in the other keyboard layout), the digits of its counter
// account, or its exact amount. A blank search matches everything.
bool searchMatch(const BankTx &tx, const QString &search);

// The digits of an account-number-like text (digits with spaces, "/" or "-"
// between them, starting with a digit), when there are at least four; else "".
QString accountDigits(const QString &text);

} // namespace BankSeal
