#pragma once

#include "Core/data/records/Bank.h"
#include "Core/ui/FeatureStore.h"

#include <optional>
#include <utility>

// What other screens hand to the bank-transactions list: a transaction the next
// list made opens with a search for. Not observed: the list looks at it once,
// when it is made (BankModel), and takes it.
//
//   std::optional<BankTx> find = AppStores::of(app).feature<BankStore>().takeFind();
class BankStore : public FeatureStore
{
    Q_OBJECT

public:
    explicit BankStore(AppModel &app);

    // The transaction handed over, leaving none.
    std::optional<BankTx> takeFind();
    bool hasFind() const { return find_.has_value(); }

    // A transaction of the business that was open goes with it.
    void forget() override;

private:
    // Nothing in the program hands a transaction over yet; tests do.
    friend struct AppModelTest;
    void setFind(std::optional<BankTx> tx) { find_ = std::move(tx); }

    std::optional<BankTx> find_;
};
