#include "Core/ui/market/MarketModel.h"

#include "Core/data/api/AccountantApi.h"
#include "Core/data/api/AccountantMineRead.h"
#include "Core/data/api/IntegrationsApi.h"
#include "Core/data/records/Accountant.h"
#include "Core/data/records/Integrations.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/integrations/IntegrationsStore.h"

#include <algorithm>

MarketModel::MarketModel(AppModel &app) : app(app)
{
    AppChanges::of(app).onChange(this, {u"ai", u"api-keys", u"accountant", u"drive", u"members"}, [this] { load(); });
}

void MarketModel::load()
{
    tasks.start("flags", [this] { return read(); });
}

void MarketModel::setFlag(bool Market::Flags::*flag, bool on)
{
    if (flags_.*flag == on)
        return;
    flags_.*flag = on;
    Q_EMIT changed();
}

namespace {

bool may(const AppModel &app, const char *key)
{
    return app.me() && app.me()->permissions.contains(QString::fromLatin1(key));
}

} // namespace

Task<void> MarketModel::read()
{
    IntegrationsStore &ints = AppStores::of(app).integrations();
    ints.loadShopify();
    ints.loadWix();
    ints.loadWoo();
    ints.loadZap();
    IntegrationsApi &api = apiOf<IntegrationsApi>(app);
    // A failed read counts as not connected; a cancelled one stops the run.
    if (may(app, "documents.view")) {
        bool on = false;
        try {
            auto reading = api.aiConnections();
            const AIConnections page = co_await std::move(reading);
            on = !page.list.isEmpty();
        } catch (const CancelledError &) {
            throw;
        } catch (...) {
            // A failed read shows the add-on as not connected; the page tells nothing more.
        }
        setFlag(&Market::Flags::aiOn, on);
    }
    if (may(app, "users.invite")) {
        bool on = false;
        try {
            auto reading = accountantMine(apiOf<AccountantApi>(app));
            const AccountantMine mine = co_await std::move(reading);
            on = !mine.accountants.isEmpty();
        } catch (const CancelledError &) {
            throw;
        } catch (...) {
            // A failed read shows the add-on as not connected; the page tells nothing more.
        }
        setFlag(&Market::Flags::accountantOn, on);
    }
    if (may(app, "users.manage")) {
        bool on = false;
        try {
            auto reading = api.apiKeys();
            const QList<ApiKey> keys = co_await std::move(reading);
            on = std::any_of(keys.begin(), keys.end(), [](const ApiKey &k) { return k.active(); });
        } catch (const CancelledError &) {
            throw;
        } catch (...) {
            // A failed read shows the add-on as not connected; the page tells nothing more.
        }
        setFlag(&Market::Flags::apiOn, on);
    }
    bool drive = false;
    try {
        auto reading = api.driveStatus();
        const DriveStatus st = co_await std::move(reading);
        drive = st.status == u"active";
    } catch (const CancelledError &) {
        throw;
    } catch (...) {
        // As above: the backup shows as not connected.
    }
    setFlag(&Market::Flags::driveOn, drive);
}
