/*
 * Sends a single GET through the given client's transport and decodes the whole answer into one
 * AccountantMine record.
 */
#include "Core/data/api/AccountantMineRead.h"

#include "Core/data/api/AccountantApi.h"
#include "Core/data/Http.h"

Task<AccountantMine> accountantMine(AccountantApi &api)
{
    auto reading = api.http().get(QStringLiteral("/api/accountant/mine"));
    const JObj answer = co_await std::move(reading);
    co_return AccountantMine::of(answer);
}
