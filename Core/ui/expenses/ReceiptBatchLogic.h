#pragma once

#include "Core/data/records/Expense.h"
#include "Core/data/records/ReceiptRead.h"

#include <QHash>
#include <QString>

#include <optional>

// The states of received supplier papers in the review before they are saved
// as expenses: a paper's state, the key that tells two papers of one list as
// the same supplier document, and the expense draft a reading makes. Plain
// rules on the main thread; none of them fails.

// A paper's state; its label is the chip's Hebrew text.
enum class DocState {
    ready,
    noTotal,
    noSupplier,
    noDate,
    duplicate,
    unread,
    saved,
    several,
    reading,
    own,
    delivery,
    order,
    quote,
    proforma,
    report,
    old,
};

inline size_t qHash(DocState state, size_t seed = 0) noexcept
{
    return qHash(int(state), seed);
}

// The state's label ("מוכנה", "חסר סכום", ...).
QString labelOf(DocState state);
// The state whose label is exactly the text; nothing for any other text.
std::optional<DocState> docStateOf(const QString &label);

// Not-an-invoice code of a reading to its state.
const QHash<QString, DocState> &NOT_INVOICE_STATE();

// The state of a paper (nothing: not read yet); `twin`: an earlier paper of the
// list has the same twinKey.
DocState docState(const std::optional<ReceiptDoc> &paper, bool saved, bool twin);

// The supplier's tax id, "|" and the reference's digits (the whole reference
// when it has none); nothing without a reading, a tax id or a reference.
std::optional<QString> twinKey(const std::optional<ReceiptRead> &read);

// The expense to save from a reading; the caller adds the file, the mail item,
// the save key and the pages.
ExpenseInput expenseOf(const ReceiptRead &read);
