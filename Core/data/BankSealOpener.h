#pragma once

#include "Core/data/DataLayer.h"

#include "Core/data/BankOpener.h"

// The opener over the process's bank-lock store. The application model hands
// one to the API client when it is created.
class BankSealOpener final : public BankOpener
{
public:
    explicit BankSealOpener(BankLockStore &store) : store_(&store) {}
    BankLockStore &store() const override { return *store_; }

private:
    BankLockStore *store_;
};
