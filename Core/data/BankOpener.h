#pragma once

#include "Core/data/DataLayer.h"

#include "Core/data/BankSealKeys.h"

#include <QString>

#include <memory>

class BankLockStore;

// How the API client reaches the bank-lock secrets: it holds an optional opener
// and takes the store from it.
class BankOpener
{
public:
    virtual ~BankOpener() = default;
    virtual BankLockStore &store() const = 0;

    // The keys of business biz: the Base64 secret under "bk:" and the id, decoded
    // strictly and derived. Nothing for an empty id, no secret, or a secret that
    // is not valid Base64; the sealed fields then stay closed.
    std::shared_ptr<const BankSealKeys> keysFor(const QString &biz) const;
};
