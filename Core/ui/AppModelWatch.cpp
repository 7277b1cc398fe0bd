// What keeps the open business fresh while the window is in front: the change
// mark every 30 s, and the minimum version, the support view and the service's
// notices every 60 s.
#include "Core/ui/AppModel.h"

#include "Core/Clock.h"
#include "Core/Text.h"
#include "Core/data/ApiException.h"
#include "Core/data/BixolApi.h"
#include "Core/data/Http.h"
#include "Core/data/SessionStore.h"
#include "Core/data/UserMessage.h"
#include "Core/ui/AppModelSupport.h"
#include "Core/ui/AppPlatform.h"

#include <chrono>

using namespace std::chrono_literals;
using AppModelSupport::keepCancellation;
using AppModelSupport::settle;

namespace {

// Milliseconds. It holds back only checks of the same business made with now false;
// freshCheck(true) ignores it.
constexpr qint64 FRESH_SPACING_MS = 3000;
constexpr qint64 NOTICES_SPACING_MS = 300000;

} // namespace

// ---- The watchers' life ----

void AppModel::setWindowActive(bool active)
{
    windowActive = active;
    updateWatchers();
}

void AppModel::updateWatchers()
{
    // All three conditions must hold, so a change to any of them needs another call here to take
    // effect.
    const bool wanted = windowActive && phase_ == Phase::ready && !closing;
    // A running task is left alone, so repeated calls with unchanged state never start a second
    // pair of loops. A finished one is replaced.
    if (wanted && !(watchTask.isValid() && !watchTask.isDone()))
        start(watchTask, [this] { return runWatchers(); });
    else if (!wanted && watchTask.isValid())
        retire(watchTask); // ends both loops at their sleep
}

// Neither loop returns by itself, so this task lasts until it is cancelled or a loop throws.
// settle swallows either outcome, so the end of the first loop does not skip the wait for the
// second.
Task<void> AppModel::runWatchers()
{
    auto changes = watchChanges();
    auto notices = watchNotices();
    co_await settle(std::move(changes));
    co_await settle(std::move(notices));
}

// ---- Change mark ----

Task<void> AppModel::watchChanges()
{
    if (phase_ == Phase::ready && business_)
        loadMailAlert();
    for (;;) {
        freshCheck(true);
        co_await Async::sleep(30s);
    }
}

// Starts at most one mark read at a time: freshBusy_ is set before the task is spawned, and
// freshTask clears it on each of its exits. With now false, a check 2000 ms after the last one for
// the same business is dropped, while one at 3000 ms goes through.
void AppModel::freshCheck(bool now)
{
    if (!business_ || !(phase_ == Phase::ready) || freshBusy_)
        return;
    const double t = double(nowMs());
    if (!now && freshBiz_ && *freshBiz_ == business_->id && t - freshAt_ < FRESH_SPACING_MS)
        return;
    setFreshBusy(true);
    setFreshAt(t);
    // Copied because the open business can change while the read is under way; freshTask compares
    // this id with the one open by then.
    const QString id = business_->id;
    spawn([this, id] { return freshTask(id); });
}

Task<void> AppModel::freshTask(QString businessId)
{
    std::optional<QString> mark;
    bool read = true;
    try {
        auto reading = api.changes();
        mark = co_await std::move(reading);
    } catch (...) {
        read = false;
    }
    // The stored mark is left untouched here, so a change missed by a failed read still shows as a
    // difference at the next successful one.
    if (!read || !mark || !business_ || business_->id != businessId) {
        setFreshBusy(false);
        co_return;
    }
    // A mark kept for another business is no basis for comparison, so after a switch the first
    // read counts as having no previous mark.
    const std::optional<QString> previous = freshBiz_ == businessId ? freshMark_ : std::nullopt;
    setFreshMark(mark);
    setFreshBiz(businessId);
    if (!previous || *previous == *mark) {
        // The first mark of a business is only the reference.
        setFreshBusy(false);
        co_return;
    }
    api.http().forgetDocuments();
    try {
        auto reading = api.business();
        const Business fresh = co_await std::move(reading);
        if (fresh.id == businessId)
            setBusiness(fresh);
    } catch (...) {
    }
    // Raised even when the business could not be read again. With marks "a", "a", "b" for one
    // business, only the third read gets here.
    setRevision(revision_ + 1);
    setFreshBusy(false);
}

// ---- Notices, minimum version, support view ----

Task<void> AppModel::watchNotices()
{
    // The user's record is read again once per start of the watchers, not on each pass. If that
    // fails, the old record stays and the loop still begins.
    if (me_) {
        try {
            auto reading = api.me();
            Me fresh = co_await std::move(reading);
            setMe(fresh);
        } catch (...) {
            keepCancellation();
        }
    }
    for (;;) {
        auto refreshing = refreshCustomerScreens();
        co_await std::move(refreshing);
        co_await Async::sleep(60s);
    }
}

// Each read has its own try, so one failing does not keep the next from running, while a
// cancellation still ends the whole pass. The minimum version is read in any phase; the rest needs
// the ready phase, checked after the first await because it may have changed meanwhile.
Task<void> AppModel::refreshCustomerScreens()
{
    try {
        auto reading = api.minVersion();
        const MinVersion least = co_await std::move(reading);
        setMinVersion(least);
    } catch (...) {
        keepCancellation();
    }
    if (!(phase_ == Phase::ready)) {
        setSupportActive(std::nullopt);
        co_return;
    }
    try {
        auto reading = api.supportView();
        const SupportViews views = co_await std::move(reading);
        setSupportActive(views.active);
        if (!views.ask) {
            setSupportAsk(std::nullopt);
        } else if (views.ask->id != supportAsked_) {
            // A request is shown once; answered or put aside, it is not shown again.
            setSupportAsked(views.ask->id);
            setSupportAsk(views.ask);
        }
    } catch (...) {
        keepCancellation();
    }
    // Passes come about once a minute, so most skip this read. The time is stored only after a
    // success, so a failed read is tried again on the next pass.
    if (nowMs() - pelvoNoticesAt_ > NOTICES_SPACING_MS && hasPermission(QStringLiteral("documents.view"))) {
        try {
            auto reading = api.pelvoNotices();
            const QList<PelvoNotice> notices = co_await std::move(reading);
            setPelvoNotices(notices);
            setPelvoNoticesAt(nowMs());
            recountAlerts();
        } catch (...) {
            keepCancellation();
        }
    }
}

void AppModel::answerSupportView(QString id, bool yes)
{
    // Taken off the screen before the server replies. supportAsked_ still holds the request's id,
    // so the refresh below does not bring the same request back.
    setSupportAsk(std::nullopt);
    spawn([this, id, yes]() -> Task<void> {
        std::exception_ptr failure;
        try {
            auto answering = api.supportViewAnswer(id, yes);
            co_await std::move(answering);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            if (const auto text = userMessage(failure))
                toast(*text);
        } else if (yes) {
            toast(QStringLiteral("התמיכה יכולה לצפות עכשיו, 30 דקות"));
        }
        auto refreshing = refreshCustomerScreens();
        co_await std::move(refreshing);
    });
}

void AppModel::stopSupportView()
{
    if (!supportActive_)
        return;
    // Taken before the next line empties supportActive_, which owns it.
    const QString id = supportActive_->id;
    setSupportActive(std::nullopt);
    spawn([this, id]() -> Task<void> {
        std::exception_ptr failure;
        try {
            auto stopping = api.supportViewStop(id);
            co_await std::move(stopping);
        } catch (...) {
            failure = std::current_exception();
        }
        const std::optional<QString> text =
            failure ? userMessage(failure) : std::optional<QString>(QStringLiteral("הצפייה הופסקה"));
        if (text)
            toast(*text);
    });
}

void AppModel::closePelvoNotice(const QString &id)
{
    // The notice goes from the list at once, ahead of the server's reply. A failure only shows a
    // message; the list is not restored here.
    QList<PelvoNotice> kept = pelvoNotices_;
    kept.removeIf([&id](const PelvoNotice &n) { return n.id == id; });
    setPelvoNotices(kept);
    recountAlerts();
    spawn([this, id]() -> Task<void> {
        std::exception_ptr failure;
        try {
            auto sending = api.pelvoNoticeClose(id);
            co_await std::move(sending);
        } catch (...) {
            failure = std::current_exception();
        }
        if (const auto text = userMessage(failure))
            toast(*text);
    });
}

void AppModel::openNoticeLink(const QString &link)
{
    QString text = link;
    // A link starting with a slash is joined to the server address with exactly one slash between
    // them: base "host/" and link "/a" give "host/a".
    if (link.startsWith(u'/')) {
        QString base = store.serverUrl();
        while (base.startsWith(u'/'))
            base.remove(0, 1);
        while (base.endsWith(u'/'))
            base.chop(1);
        text = base + link;
    }
    // Checked after the joining, so a server address without one of these schemes is refused as
    // well. The comparison is case-sensitive.
    if (!text.startsWith(QLatin1String("https://")) && !text.startsWith(QLatin1String("http://")))
        return;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return;
    platform.openUrl(url);
}
