/*
 * Empties the handed-over transaction, either by passing it on once or by dropping it.
 */
#include "Core/ui/bank/BankStore.h"

#include <utility>

BankStore::BankStore(AppModel &app) : FeatureStore(app) {}

std::optional<BankTx> BankStore::takeFind()
{
    return std::exchange(find_, std::nullopt);
}

void BankStore::forget()
{
    find_.reset();
}
