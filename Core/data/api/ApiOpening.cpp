// What opening a business reads and writes: the business itself, its design,
// catalogue and suggestions, the device's trust and recent clients, creating,
// setting up, leaving and deactivating a business, signing out, and the two
// reads of the service about itself (the demo offer and the lowest build it
// accepts). Writes under "/api/businesses" forget every remembered answer; those
// under "/api/business" the answers under it.

#include "Core/data/api/AccountApi.h"
#include "Core/data/api/DocSettingsApi.h"
#include "Core/data/api/NoticesApi.h"
#include "Core/data/api/SettingsApi.h"

#include "Core/data/Http.h"
#include "Core/data/api/Writes.h"
#include "Core/data/records/Business.h"
#include "Core/data/records/Catalog.h"
#include "Core/data/records/Design.h"
#include "Core/data/records/Members.h"
#include "Core/data/records/Suggestions.h"

namespace {

// Covers the requests around entering, changing and leaving a business, plus a few about the
// device and the service. business and updateBusiness share one address and one reader,
// businessIn, which insists on a business in the answer. Most of the other writes return nothing,
// so their callers must read again to see the outcome. Bodies for updateBusiness and setupBusiness
// come ready-made from the caller and are sent on without a look at their members.
const QString BUSINESS = QStringLiteral("/api/business");

Business businessIn(const JObj &answer)
{
    const std::optional<JObj> business = answer.obj("business");
    // A business cannot be replaced by defaults: an empty one would look like real data to the
    // caller. Hence the exception, where design falls back to an empty object.
    if (!business)
        throw ApiCore::MissingInResponse();
    return Business::of(*business);
}

} // namespace

Task<Business> SettingsApi::business()
{
    auto reading = http_.get(BUSINESS);
    const JObj answer = co_await std::move(reading);
    co_return businessIn(answer);
}

Task<Business> SettingsApi::updateBusiness(JObj body)
{
    // The body is this coroutine's own copy and is not needed again, so it is moved into the
    // request.
    auto writing = http_.put(Writes::updateBusiness, BUSINESS, std::move(body));
    const JObj answer = co_await std::move(writing);
    co_return businessIn(answer);
}

Task<void> SettingsApi::setupBusiness(JObj body)
{
    auto writing = http_.put(Writes::setupBusiness, QStringLiteral("/api/business/setup"), std::move(body));
    // Unlike updateBusiness, the answer is dropped here, so a caller that needs the business as it
    // now stands must call business afterwards.
    co_await std::move(writing);
}

Task<void> SettingsApi::createBusiness(QString legalName, QString tradeName, QString taxId, QString entityType)
{
    auto creating = http_.post(
        Writes::createBusiness, QStringLiteral("/api/businesses"),
        obj({{"legalName", legalName}, {"tradeName", tradeName}, {"taxId", taxId}, {"entityType", entityType}}));
    // No id of the new business is returned, and nothing here makes it the current one.
    co_await std::move(creating);
}

Task<void> SettingsApi::deactivateBusiness()
{
    auto sending = http_.post(Writes::deactivateBusiness, QStringLiteral("/api/business/deactivate"));
    co_await std::move(sending);
}

Task<void> SettingsApi::leaveBusiness()
{
    auto sending = http_.post(Writes::leaveBusiness, QStringLiteral("/api/members/leave"));
    co_await std::move(sending);
}

Task<Design> DocSettingsApi::design()
{
    auto reading = http_.get(QStringLiteral("/api/design"));
    const JObj answer = co_await std::move(reading);
    // A missing "design" gives a Design read from an empty object, so the caller cannot tell it
    // from one sent without members.
    co_return Design::of(answer.obj("design").value_or(JObj()));
}

Task<Catalog> SettingsApi::catalog()
{
    auto reading = http_.get(QStringLiteral("/api/catalog"));
    const JObj answer = co_await std::move(reading);
    co_return Catalog::of(answer);
}

Task<Suggestions> SettingsApi::businessSuggestions()
{
    auto reading = http_.get(QStringLiteral("/api/business/suggestions"));
    const JObj answer = co_await std::move(reading);
    co_return Suggestions::of(answer);
}

Task<void> AccountApi::trustDevice()
{
    auto sending = http_.post(Writes::trustDevice, QStringLiteral("/api/auth/trust"));
    co_await std::move(sending);
}

Task<QStringList> SettingsApi::recentClients()
{
    auto reading = http_.get(QStringLiteral("/api/clients/recent"));
    const JObj answer = co_await std::move(reading);
    // Ids alone come back; the caller has to match them with clients it gets elsewhere.
    co_return answer.strings("ids");
}

Task<void> AccountApi::logout()
{
    auto sending = http_.post(Writes::logout, QStringLiteral("/api/auth/logout"));
    // The method ends once the request is answered and clears no local state of its own.
    co_await std::move(sending);
}

Task<bool> AccountApi::demoOffered()
{
    auto reading = http_.get(QStringLiteral("/api/version"));
    const JObj answer = co_await std::move(reading);
    // The address answers about the service's version, but only its "demo" member is used.
    co_return answer.boolean("demo");
}

Task<MinVersion> NoticesApi::minVersion()
{
    // The platform is fixed in the path, so the lowest build returned is the one for the Mac and
    // must not be applied to another platform.
    auto reading = http_.getPublic(QStringLiteral("/api/app/min-version?platform=mac"));
    const JObj answer = co_await std::move(reading);
    co_return MinVersion::of(answer);
}
