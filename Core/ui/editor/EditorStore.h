#pragma once

#include "Core/Decimal.h"
#include "Core/ui/FeatureStore.h"

#include <QString>

#include <optional>
#include <utility>

// What other screens hand to the document editor: an amount left for one
// document, which the editor's payment suggestion proposes when it opens that
// document.
//
//   std::optional<Decimal> amount = AppStores::of(app).feature<EditorStore>().takeReceiptHint(docId);
class EditorStore : public FeatureStore
{
    Q_OBJECT

public:
    // The amount the editor proposes for a document.
    struct ReceiptHint
    {
        QString id;
        Decimal amount;
        friend bool operator==(const ReceiptHint &, const ReceiptHint &) = default;
    };

    explicit EditorStore(AppModel &app);

    // ---- Observed fields ----
    const std::optional<ReceiptHint> &receiptHint() const { return receiptHint_; }

    // The amount handed over for this document, which is then cleared; none, and
    // a hint for another document kept, otherwise.
    std::optional<Decimal> takeReceiptHint(const QString &docId);

    // A hint for a document of the business that was open goes with it.
    void forget() override;

Q_SIGNALS:
    void receiptHintChanged();

private:
    // Nothing in the program hands an amount over yet; tests do.
    friend struct AppModelTest;
    void setReceiptHint(std::optional<ReceiptHint> value);

    std::optional<ReceiptHint> receiptHint_;
};
