/*
 * Polls the server for the minimum version, the support view and the notices, and keeps the
 * version and notices in observed fields. watchNotices() refreshes the user once and then repeats
 * refreshCustomerScreens(); followSupport() starts extra rounds in the store's own tasks. Each
 * read handles its own failure, so an ordinary one leaves the old value and lets the rest of the
 * round go on. Notices are read less often than the rest, paced by pelvoNoticesAt_.
 */
#include "Core/ui/notices/NoticesStore.h"

#include "Core/Clock.h"
#include "Core/Text.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/AccountApi.h"
#include "Core/data/api/BrowserAddress.h"
#include "Core/data/SessionStore.h"
#include "Core/data/api/NoticesApi.h"
#include "Core/data/api/SupportApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/AppModelWrites.h"
#include "Core/ui/AppModelSupport.h"
#include "Core/ui/AppPlatform.h"
#include "Core/ui/AppServices.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/support/SupportStore.h"

#include <chrono>

using namespace std::chrono_literals;
using AppModelSupport::keepCancellation;
using AppModelSupport::settle;

namespace {

// Five minutes. The test is strict, so a reading exactly 300,000 ms old is not yet due.
constexpr qint64 NOTICES_SPACING_MS = 300000;

} // namespace

NoticesStore::NoticesStore(AppModel &app) : FeatureStore(app) {}

void NoticesStore::setPelvoNotices(QList<PelvoNotice> value)
{
    assign(pelvoNotices_, std::move(value), &NoticesStore::pelvoNoticesChanged);
}

void NoticesStore::setPelvoNoticesAt(qint64 value)
{
    assign(pelvoNoticesAt_, std::move(value), &NoticesStore::pelvoNoticesAtChanged);
}

void NoticesStore::setMinVersion(std::optional<MinVersion> value)
{
    assign(minVersion_, std::move(value), &NoticesStore::minVersionChanged);
}

Task<void> NoticesStore::watchNotices()
{
    if (app.me()) {
        try {
            auto reading = apiOf<AccountApi>(app).me();
            Me fresh = co_await std::move(reading);
            AppModelWrites(app).setMe(fresh);
        } catch (...) {
            // The handler catches everything, a cancellation included, and this call keeps that
            // from being swallowed along with ordinary failures.
            keepCancellation();
        }
    }
    for (;;) {
        auto refreshing = refreshCustomerScreens();
        co_await std::move(refreshing);
        // The pause starts when a round ends, so rounds lie 60 seconds plus their own duration
        // apart.
        co_await Async::sleep(60s);
    }
}

Task<void> NoticesStore::refreshCustomerScreens()
{
    try {
        auto reading = apiOf<NoticesApi>(app).minVersion();
        const MinVersion least = co_await std::move(reading);
        setMinVersion(least);
    } catch (...) {
        keepCancellation();
    }
    // The minimum version is read above this check, so it is refreshed in every phase; the reads
    // below need a ready application.
    if (!(app.phase() == Phase::ready)) {
        AppStores::of(app).support().setSupportActive(std::nullopt);
        co_return;
    }
    try {
        auto reading = apiOf<SupportApi>(app).supportView();
        const SupportViews views = co_await std::move(reading);
        AppStores::of(app).support().setSupportActive(views.active);
        // No request clears the one shown, and a new id is remembered and shown. An id already
        // asked matches neither branch, so the same request coming back each minute does not
        // reopen.
        if (!views.ask) {
            AppStores::of(app).support().setSupportAsk(std::nullopt);
        } else if (views.ask->id != AppStores::of(app).support().supportAsked()) {
            // A request is shown once; answered or put aside, it is not shown again.
            AppStores::of(app).support().setSupportAsked(views.ask->id);
            AppStores::of(app).support().setSupportAsk(views.ask);
        }
    } catch (...) {
        keepCancellation();
    }
    if (app.nowMs() - pelvoNoticesAt_ > NOTICES_SPACING_MS && app.hasPermission(QStringLiteral("documents.view"))) {
        try {
            auto reading = apiOf<NoticesApi>(app).pelvoNotices();
            const QList<PelvoNotice> notices = co_await std::move(reading);
            setPelvoNotices(notices);
            // Stamped only after a successful read, so a failed one is tried again in the next
            // round, not five minutes later.
            setPelvoNoticesAt(app.nowMs());
            Q_EMIT unseenChanged();
        } catch (...) {
            keepCancellation();
        }
    }
}

void NoticesStore::followSupport()
{
    // Passing this as the context ends the connection with the store. The extra round still
    // respects the spacing of the notices.
    connect(&AppStores::of(app).support(), &SupportStore::viewAnswered, this, [this] {
        tasks.start([this]() -> Task<void> {
            auto refreshing = refreshCustomerScreens();
            co_await std::move(refreshing);
        });
    });
}

void NoticesStore::forget()
{
    setPelvoNotices({});
    // The far past makes the notices due at once; without it the next user could wait out the rest
    // of the five minutes.
    setPelvoNoticesAt(DISTANT_PAST);
}

void NoticesStore::closePelvoNotice(const QString &id)
{
    // The notice leaves the list before the server hears of it. If the sending fails, the list
    // stays as it is and the user sees only a toast.
    QList<PelvoNotice> kept = pelvoNotices_;
    kept.removeIf([&id](const PelvoNotice &n) { return n.id == id; });
    setPelvoNotices(kept);
    Q_EMIT unseenChanged();
    tasks.start([this, id]() -> Task<void> {
        std::exception_ptr failure;
        try {
            auto sending = apiOf<NoticesApi>(app).pelvoNoticeClose(id);
            co_await std::move(sending);
        } catch (...) {
            failure = std::current_exception();
        }
        if (const auto text = userMessage(failure))
            app.toast(*text);
    });
}

std::optional<QUrl> NoticesStore::noticeLinkUrl(const QString &link, const QString &server)
{
    QString text = link;
    if (link.startsWith(u'/')) {
        QString base = server;
        // Drops every final slash, as the link brings its own: a server text "S//" and the link
        // "/news" give "S/news". A link without a leading slash is judged as it stands.
        while (base.endsWith(u'/'))
            base.chop(1);
        text = base + link;
    }
    return BrowserAddress::httpsLink(text);
}

void NoticesStore::openNoticeLink(const QString &link)
{
    if (const std::optional<QUrl> url = noticeLinkUrl(link, sessionOf(app).serverUrl()))
        app.appPlatform().openUrl(*url);
}
