/*
 * Holds one amount for one document until the editor takes it, and taking it clears it.
 */
#include "Core/ui/editor/EditorStore.h"

EditorStore::EditorStore(AppModel &app) : FeatureStore(app) {}

void EditorStore::setReceiptHint(std::optional<ReceiptHint> value)
{
    assign(receiptHint_, std::move(value), &EditorStore::receiptHintChanged);
}

std::optional<Decimal> EditorStore::takeReceiptHint(const QString &docId)
{
    if (!receiptHint_ || receiptHint_->id != docId)
        return std::nullopt;
    // Copied first, because clearing the hint destroys the value it is read from.
    const Decimal amount = receiptHint_->amount;
    setReceiptHint(std::nullopt);
    return amount;
}

void EditorStore::forget()
{
    setReceiptHint(std::nullopt);
}
