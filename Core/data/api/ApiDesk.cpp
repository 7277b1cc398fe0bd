// What the desktop's own pieces ask of the server: the summary behind the
// desktop widget, the staff flag of the signed-in user, and removing a second
// factor or a linked Google sign-in from the account.

#include "Core/data/api/AccountApi.h"
#include "Core/data/api/HomeApi.h"
#include "Core/data/api/SupportApi.h"

#include "Core/data/Http.h"
#include "Core/data/api/Writes.h"

Task<JObj> HomeApi::widgetSummary()
{
    auto reading = http_.get(QStringLiteral("/api/widget"));
    JObj answer = co_await std::move(reading);
    co_return answer;
}

Task<bool> SupportApi::isStaff()
{
    // The same read as me(), shared with it in flight and remembered for peeks.
    auto reading = http_.get(QStringLiteral("/api/me"));
    const JObj answer = co_await std::move(reading);
    co_return answer.boolean("admin");
}

Task<void> AccountApi::removeSmsFactor()
{
    auto sending = http_.post(Writes::removeSmsFactor, QStringLiteral("/api/mfa/sms/remove"));
    co_await std::move(sending);
}

Task<void> AccountApi::removeGoogleLink()
{
    auto sending = http_.post(Writes::removeGoogleLink, QStringLiteral("/api/account/google/remove"));
    co_await std::move(sending);
}
