/*
 * Asks the service for a change mark while the window is active and the app is ready, and reloads
 * the business when the mark moves. One named task carries two endless loops, and each round of
 * the change loop starts its reading as a separate task. The mark is stored together with the
 * business it belongs to, and a busy flag lets one reading run at a time.
 */
#include "Core/ui/watch/ChangeWatch.h"

#include "Core/Clock.h"
#include "Core/Text.h"
#include "Core/data/Http.h"
#include "Core/data/SessionStore.h"
#include "Core/data/api/SettingsApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/AppModelWrites.h"
#include "Core/ui/AppModelSupport.h"
#include "Core/ui/AppPlatform.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/alerts/AlertsStore.h"
#include "Core/ui/integrations/IntegrationsStore.h"
#include "Core/ui/notices/NoticesStore.h"
#include "Core/ui/support/SupportStore.h"

#include <chrono>

using namespace std::chrono_literals;
using AppModelSupport::keepCancellation;
using AppModelSupport::settle;

namespace {

constexpr qint64 FRESH_SPACING_MS = 3000;

} // namespace

ChangeWatch::ChangeWatch(AppModel &app) : FeatureStore(app) {}

void ChangeWatch::setFreshMark(std::optional<QString> value)
{
    assign(freshMark_, std::move(value), &ChangeWatch::freshMarkChanged);
}

void ChangeWatch::setFreshBiz(std::optional<QString> value)
{
    assign(freshBiz_, std::move(value), &ChangeWatch::freshBizChanged);
}

void ChangeWatch::setFreshAt(double value)
{
    assign(freshAt_, std::move(value), &ChangeWatch::freshAtChanged);
}

void ChangeWatch::setFreshBusy(bool value)
{
    assign(freshBusy_, std::move(value), &ChangeWatch::freshBusyChanged);
}

void ChangeWatch::forget()
{
    // With freshBiz_ empty, the next check also skips the spacing test in freshCheck().
    setFreshMark(std::nullopt);
    setFreshBiz(std::nullopt);
}

void ChangeWatch::setWindowActive(bool active)
{
    windowActive = active;
    updateWatchers();
}

void ChangeWatch::updateWatchers()
{
    const bool wanted = windowActive && app.phase() == Phase::ready && !app.isClosing();
    // The running test lets this be called on any change of window or phase without starting the
    // loops twice.
    if (wanted && !tasks.isRunning("watch"))
        tasks.start("watch", [this] { return runWatchers(); });
    else if (!wanted)
        tasks.cancel("watch"); // ends both loops at their sleep
}

Task<void> ChangeWatch::runWatchers()
{
    // watchChanges() has no end of its own, so the notices' loop is created before the first
    // await; placed after it, the line would not be reached.
    auto changes = watchChanges();
    auto notices = AppStores::of(app).notices().watchNotices();
    co_await settle(std::move(changes));
    co_await settle(std::move(notices));
}

Task<void> ChangeWatch::watchChanges()
{
    if (app.phase() == Phase::ready && BusinessStore::of(app).business())
        AppStores::of(app).integrations().loadMailAlert();
    for (;;) {
        // true passes over the spacing but not over the busy flag: a round that meets a running
        // reading is skipped.
        freshCheck(true);
        co_await Async::sleep(30s);
    }
}

void ChangeWatch::freshCheck(bool now)
{
    if (!BusinessStore::of(app).business() || !(app.phase() == Phase::ready) || freshBusy_)
        return;
    const double t = double(app.nowMs());
    // With a check at 1000 ms, a call for the same business at 3500 is dropped (2500 < 3000) and
    // one at 4000 runs.
    if (!now && freshBiz_ && *freshBiz_ == BusinessStore::of(app).business()->id && t - freshAt_ < FRESH_SPACING_MS)
        return;
    // Set before the task starts, so a second call stops at the guard above; each return of
    // freshTask() clears it.
    setFreshBusy(true);
    setFreshAt(t);
    const QString id = BusinessStore::of(app).business()->id;
    tasks.start([this, id] { return freshTask(id); });
}

Task<void> ChangeWatch::freshTask(QString businessId)
{
    std::optional<QString> mark;
    bool read = true;
    try {
        auto reading = apiOf<SettingsApi>(app).changes();
        mark = co_await std::move(reading);
    } catch (...) {
        read = false;
    }
    // The user may have switched businesses during the wait: the answer is then dropped and the
    // stored mark left as it was.
    if (!read || !mark || !BusinessStore::of(app).business() || BusinessStore::of(app).business()->id != businessId) {
        setFreshBusy(false);
        co_return;
    }
    // A mark stored for another business is no basis for comparison, so it counts as none.
    const std::optional<QString> previous = freshBiz_ == businessId ? freshMark_ : std::nullopt;
    setFreshMark(mark);
    setFreshBiz(businessId);
    if (!previous || *previous == *mark) {
        // The first mark of a business is only the reference.
        setFreshBusy(false);
        co_return;
    }
    apiCoreOf(app).http().forgetDocuments();
    try {
        auto reading = apiOf<SettingsApi>(app).business();
        const Business fresh = co_await std::move(reading);
        if (fresh.id == businessId)
            AppModelWrites(app).setBusiness(fresh);
    } catch (...) {
        // The watch reads the business again on its next round.
    }
    // The mark does not say what changed: every screen reads again.
    AppChanges::of(app).announce(ApiChange::everything());
    setFreshBusy(false);
}
