#pragma once

#include "Core/Decimal.h"
#include "Core/data/records/Intake.h"
#include "Core/ui/expenses/ReceiptBatchLogic.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The amounts and review states of received papers: plain functions of their
// arguments, called while the received-documents page draws.

struct ExpMailAmount
{
    Decimal total;
    Decimal vat;

    friend bool operator==(const ExpMailAmount &, const ExpMailAmount &) = default;
};

// A saved paper's expense amounts; else its reading's, only in shekels and only
// when the total is a plain number (grouping commas allowed); VAT 0 when the
// paper has none or its text is no number. None otherwise.
std::optional<ExpMailAmount> expMailAmount(const MailItem &item);

// The state of every waiting paper (saved ones have no entry), by id. A paper
// whose duplicate key an earlier waiting paper of the list already had is a twin.
QHash<QString, DocState> expMailStates(const QList<MailItem> &items);

// How many pages a received paper has: 1 without a file; its range when that is
// proper (from ≥ 1, to ≥ from); else its file's page count, at least 1.
qint64 expMailPages(const MailItem &item);
