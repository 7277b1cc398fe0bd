#pragma once

#include <QHash>
#include <QString>

// Israeli bank code (decimal digits, no leading zeros: "12", not "012") to the
// bank's Hebrew name, for the screens that show or pick a bank of a cheque or
// an account. Callers strip leading zeros before the lookup and decide what to
// show for a code the table does not hold. Made once, read-only.
const QHash<QString, QString> &BANK_NAMES();
