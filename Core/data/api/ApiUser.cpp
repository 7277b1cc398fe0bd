// The signed-in user, support agents' requests to view the account, and the
// service's notices.

#include "Core/data/api/AccountApi.h"
#include "Core/data/api/NoticesApi.h"
#include "Core/data/api/SupportApi.h"

#include "Core/data/Http.h"
#include "Core/data/api/UserRecords.h"
#include "Core/data/api/Writes.h"
#include "Core/data/records/Me.h"

// Reads the signed-in user and the support and notice lists, and sends the user's answers to them.
// Reading the user also has a side effect: its business id is stored in the shared core, which
// later sealed bank operations depend on, so this call has to finish before them. The other
// methods keep nothing and only pass on requests and parsed answers.
Task<Me> AccountApi::me()
{
    auto reading = http_.get(QStringLiteral("/api/me"));
    const JObj answer = co_await std::move(reading);
    Me user = Me::of(answer);
    // The sealed bank operations open data with the secret of this business.
    core_.setSealBusiness(user.businessId);
    co_return user;
}

Task<SupportViews> SupportApi::supportView()
{
    auto reading = http_.get(QStringLiteral("/api/support-view"));
    const JObj answer = co_await std::move(reading);
    co_return SupportViews::of(answer);
}

// A refusal is sent as an explicit "yes": false to the same address as a consent, so both outcomes
// reach the server.
Task<void> SupportApi::supportViewAnswer(QString id, bool yes)
{
    const JObj body = obj({{"yes", yes}});
    auto call = http_.post(Writes::supportViewAnswer, u"/api/support-view/" + enc(id) + u"/answer", body);
    co_await std::move(call);
}

Task<void> SupportApi::supportViewStop(QString id)
{
    auto call = http_.post(Writes::supportViewStop, u"/api/support-view/" + enc(id) + u"/stop", JObj());
    co_await std::move(call);
}

Task<QList<PelvoNotice>> NoticesApi::pelvoNotices()
{
    auto reading = http_.get(QStringLiteral("/api/pelvo-notices"));
    const JObj answer = co_await std::move(reading);
    co_return PelvoNotice::list(answer);
}

// Returns nothing, so a caller wanting the current notices reads them again through pelvoNotices.
Task<void> NoticesApi::pelvoNoticeClose(QString id)
{
    auto call = http_.post(Writes::pelvoNoticeClose, u"/api/pelvo-notices/" + enc(id) + u"/close", JObj());
    co_await std::move(call);
}
