/*
 * Keeps the open business's integration statuses in memory and works out which failed store orders
 * and which mailbox arrival still count as unseen. Each loader checks a permission, notes the open
 * business, starts a keyed task, and stores the answer only if the task was not cancelled and the
 * same business is still open. For the online stores, the failed orders are then compared with the
 * ids kept in SessionStore, and unseenChanged tells listeners to count again. markSeen() moves the
 * unseen ids into that session record, and forget() cancels running reads before clearing what
 * they would fill.
 */
#include "Core/ui/integrations/IntegrationsStore.h"

#include "Core/data/SessionStore.h"
#include "Core/data/api/AlertsApi.h"
#include "Core/data/api/ExpensesApi.h"
#include "Core/data/api/IntegrationsApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppServices.h"
#include "Core/ui/ModelApi.h"

#include <QSet>

namespace {

// 900000 ms is 15 minutes. The limit is compared with the time a read started, not the time it
// ended.
constexpr qint64 FEED_STALE_MS = 900000; // online stores
constexpr qint64 MAIL_STALE_MS = 3000;

// The ids of failed orders the user has not seen; none while the store is off.
QStringList unseenOrders(bool on, const QList<ShopifyOrder> &failed, const QStringList &seen)
{
    // Order ids are matched exactly. With failed orders A, B, C and seen ids A, C, the result is
    // just B, in the order the server listed the failures.
    QStringList ids;
    if (!on)
        return ids;
    // A set keeps each lookup cheap, since the seen list grows with every markSeen() that stores
    // new ids.
    const QSet<QString> known(seen.cbegin(), seen.cend());
    for (const ShopifyOrder &order : failed) {
        if (!known.contains(order.id))
            ids.append(order.id);
    }
    return ids;
}

// The stored ids followed by the new ones not yet among them.
QStringList withSeen(QStringList stored, const QStringList &fresh)
{
    // Stored [a, b] with fresh [b, c] gives [a, b, c]: the repeated b is skipped, so marking the
    // same order twice does not lengthen the record.
    for (const QString &id : fresh) {
        if (!stored.contains(id))
            stored.append(id);
    }
    return stored;
}

} // namespace

IntegrationsStore::IntegrationsStore(AppModel &app) : FeatureStore(app) {}

void IntegrationsStore::setGrow(std::optional<GrowState> value)
{
    assign(grow_, std::move(value), &IntegrationsStore::growChanged);
}

void IntegrationsStore::setShopify(std::optional<ShopifyState> value)
{
    // Replaces the state alone. shopifyUnseen is a separate field, so a caller that changes the
    // failed orders must also recompute it, as loadShopify() does.
    assign(shopify_, std::move(value), &IntegrationsStore::shopifyChanged);
}

void IntegrationsStore::setWoo(std::optional<WooState> value)
{
    assign(woo_, std::move(value), &IntegrationsStore::wooChanged);
}

void IntegrationsStore::setWix(std::optional<WixState> value)
{
    assign(wix_, std::move(value), &IntegrationsStore::wixChanged);
}

void IntegrationsStore::setZap(std::optional<ZapConnections> value)
{
    assign(zap_, std::move(value), &IntegrationsStore::zapChanged);
}

void IntegrationsStore::setMailAlert(std::optional<Mailbox> value)
{
    // unseen() reads this field too, yet the signal passed here is only mailAlertChanged.
    // loadMailAlert() therefore emits unseenChanged itself after calling this.
    assign(mailAlert_, std::move(value), &IntegrationsStore::mailAlertChanged);
}

qint64 IntegrationsStore::unseen() const
{
    // The mailbox adds at most 1 however many items wait, while each failed order adds 1. A
    // mailbox waiting unseen, two Shopify orders and one Wix order give 1 + 2 + 0 + 1 = 4.
    qint64 sum = (mailAlert_ && mailAlert_->waitingUnseen()) ? 1 : 0;
    return sum + shopifyUnseen.size() + wooUnseen.size() + wixUnseen.size();
}

QList<IntegrationsStore::FailedOrder> IntegrationsStore::failedOrders() const
{
    QList<FailedOrder> out;
    // A store switched off contributes no rows even if its state still lists failures. This
    // matches unseenOrders(), which returns nothing for such a store, so the rows and the count
    // agree.
    const auto add = [&out](const char *addon, const char *name, bool on, const QList<ShopifyOrder> &failed,
                            const QStringList &unseen) {
        if (!on)
            return;
        for (const ShopifyOrder &order : failed)
            out.append({QString::fromLatin1(addon), QString::fromLatin1(name), order, unseen.contains(order.id)});
    };
    if (shopify_)
        add("shopify", "Shopify", shopify_->on, shopify_->failed, shopifyUnseen);
    if (woo_)
        add("woo", "WooCommerce", woo_->on, woo_->failed, wooUnseen);
    if (wix_)
        add("wix", "Wix", wix_->on, wix_->failed, wixUnseen);
    return out;
}

void IntegrationsStore::markSeen()
{
    // Seen ids are recorded per business. With no business open the unseen lists are still
    // emptied, but nothing is written to the session.
    const std::optional<QString> biz = BusinessStore::of(app).openBusinessId();
    SessionStore &store = sessionOf(app);
    if (!shopifyUnseen.isEmpty()) {
        // The setter is given the earlier ids together with the new ones, so orders seen before
        // stay in the list that later loads compare against.
        if (biz)
            store.setShopifySeen(*biz, withSeen(store.shopifySeen(*biz), shopifyUnseen));
        shopifyUnseen.clear();
    }
    if (!wooUnseen.isEmpty()) {
        if (biz)
            store.setWooSeen(*biz, withSeen(store.wooSeen(*biz), wooUnseen));
        wooUnseen.clear();
    }
    if (!wixUnseen.isEmpty()) {
        if (biz)
            store.setWixSeen(*biz, withSeen(store.wixSeen(*biz), wixUnseen));
        wixUnseen.clear();
    }
    if (mailAlert_ && mailAlert_->waitingUnseen()) {
        // Works on a copy, because mailAlert_ is replaced as a whole through its setter.
        Mailbox seen = *mailAlert_;
        // Seen means that this arrival time was acknowledged. Setting it locally first lets
        // loadMailAlert() recognise the same arrival if an older answer comes in afterwards.
        seen.waitingSeen = seen.waitingAt;
        setMailAlert(seen);
        const QString at = seen.waitingAt;
        AlertsApi &api = apiOf<AlertsApi>(app);
        // The call is started through the application model, not through tasks, so the
        // cancel("mail") in forget() is not aimed at it. The time is captured by value because the
        // local variable ends with this method.
        app.detached([&api, at] { return api.mailAlertSeen(at); });
    }
}

void IntegrationsStore::loadStale(qint64 now)
{
    // The comparison is strict: a feed read at 1000000 is left alone at 1900000, when its age is
    // exactly 900000, and is read again from 1900001.
    if (now - shopifyCheckedAt > FEED_STALE_MS)
        loadShopify();
    if (now - wooCheckedAt > FEED_STALE_MS)
        loadWoo();
    if (now - wixCheckedAt > FEED_STALE_MS)
        loadWix();
    // Grow has no check time. It is requested on each call until a status is held, so a failed
    // read is tried again at the next call, unlike the stores, which wait out their interval.
    if (!grow_)
        loadGrow();
    if (now - mailCheckedAt > MAIL_STALE_MS)
        loadMailAlert();
}

void IntegrationsStore::forget()
{
    // Cancelling comes before clearing, so that a read still under way for the previous business
    // does not put its status back.
    tasks.cancel("grow");
    setGrow(std::nullopt);
    tasks.cancel("shopify");
    setShopify(std::nullopt);
    // The starting value again, so the age computed in loadStale() no longer counts from the
    // previous business's read.
    shopifyCheckedAt = DISTANT_PAST;
    shopifyUnseen.clear();
    tasks.cancel("woo");
    setWoo(std::nullopt);
    wooCheckedAt = DISTANT_PAST;
    wooUnseen.clear();
    tasks.cancel("wix");
    setWix(std::nullopt);
    wixCheckedAt = DISTANT_PAST;
    wixUnseen.clear();
    tasks.cancel("mail");
    setMailAlert(std::nullopt);
    mailCheckedAt = DISTANT_PAST;
}

void IntegrationsStore::loadShopify()
{
    // Without the permission, whatever was loaded earlier is dropped, and listeners are told
    // because the count may have fallen. The check time is left untouched, since no read was made.
    if (!app.hasPermission(QStringLiteral("settings.business"))) {
        setShopify(std::nullopt);
        shopifyUnseen.clear();
        Q_EMIT unseenChanged();
        return;
    }
    // Set before the request goes out, so further loadStale() calls do not start another read
    // while this one runs. A read that fails also counts as a check.
    shopifyCheckedAt = app.nowMs();
    const std::optional<QString> biz = BusinessStore::of(app).openBusinessId();
    tasks.start("shopify", [this, biz]() -> Task<void> {
        ShopifyState state;
        try {
            auto reading = apiOf<IntegrationsApi>(app).shopifyState();
            state = co_await std::move(reading);
        } catch (...) {
            // A failed read is silent and leaves the previous state and unseen list as they were.
            co_return;
        }
        // The user may have switched business during the wait. The answer belongs to the business
        // noted at the start, so it is discarded if another one is open now.
        if (Async::isCancelled() || BusinessStore::of(app).openBusinessId() != biz)
            co_return;
        setShopify(state);
        // The seen ids are read after the wait, so orders marked seen while the request was out
        // are not counted again.
        shopifyUnseen = unseenOrders(state.on, state.failed, biz ? sessionOf(app).shopifySeen(*biz) : QStringList());
        Q_EMIT unseenChanged();
    });
}

void IntegrationsStore::loadWoo()
{
    if (!app.hasPermission(QStringLiteral("settings.business"))) {
        setWoo(std::nullopt);
        wooUnseen.clear();
        Q_EMIT unseenChanged();
        return;
    }
    wooCheckedAt = app.nowMs();
    const std::optional<QString> biz = BusinessStore::of(app).openBusinessId();
    tasks.start("woo", [this, biz]() -> Task<void> {
        WooState state;
        try {
            auto reading = apiOf<IntegrationsApi>(app).wooState();
            state = co_await std::move(reading);
        } catch (...) {
            co_return;
        }
        // The same guard as for Shopify: a late answer must not be stored under another business.
        if (Async::isCancelled() || BusinessStore::of(app).openBusinessId() != biz)
            co_return;
        setWoo(state);
        wooUnseen = unseenOrders(state.on, state.failed, biz ? sessionOf(app).wooSeen(*biz) : QStringList());
        Q_EMIT unseenChanged();
    });
}

void IntegrationsStore::loadWix()
{
    if (!app.hasPermission(QStringLiteral("settings.business"))) {
        setWix(std::nullopt);
        wixUnseen.clear();
        Q_EMIT unseenChanged();
        return;
    }
    wixCheckedAt = app.nowMs();
    const std::optional<QString> biz = BusinessStore::of(app).openBusinessId();
    tasks.start("wix", [this, biz]() -> Task<void> {
        WixState state;
        try {
            auto reading = apiOf<IntegrationsApi>(app).wixState();
            state = co_await std::move(reading);
        } catch (...) {
            co_return;
        }
        if (Async::isCancelled() || BusinessStore::of(app).openBusinessId() != biz)
            co_return;
        setWix(state);
        // Computed from the state just received, then announced, so a listener calling unseen() on
        // the signal gets the new figure.
        wixUnseen = unseenOrders(state.on, state.failed, biz ? sessionOf(app).wixSeen(*biz) : QStringList());
        Q_EMIT unseenChanged();
    });
}

void IntegrationsStore::loadGrow()
{
    // Grow adds nothing to unseen(), so neither this branch nor a finished read emits
    // unseenChanged.
    if (!app.hasPermission(QStringLiteral("payments.view"))) {
        setGrow(std::nullopt);
        return;
    }
    const std::optional<QString> biz = BusinessStore::of(app).openBusinessId();
    tasks.start("grow", [this, biz]() -> Task<void> {
        GrowState state;
        try {
            auto reading = apiOf<IntegrationsApi>(app).growState();
            state = co_await std::move(reading);
        } catch (...) {
            co_return;
        }
        if (Async::isCancelled() || BusinessStore::of(app).openBusinessId() != biz)
            co_return;
        setGrow(state);
    });
}

void IntegrationsStore::loadMailAlert()
{
    if (!app.hasPermission(QStringLiteral("expenses.edit"))) {
        setMailAlert(std::nullopt);
        Q_EMIT unseenChanged();
        return;
    }
    mailCheckedAt = app.nowMs();
    const std::optional<QString> biz = BusinessStore::of(app).openBusinessId();
    tasks.start("mail", [this, biz]() -> Task<void> {
        Mailbox mailbox;
        try {
            auto reading = apiOf<ExpensesApi>(app).mailbox();
            mailbox = co_await std::move(reading);
        } catch (...) {
            co_return;
        }
        if (Async::isCancelled() || BusinessStore::of(app).openBusinessId() != biz)
            co_return;
        // The same arrival marked seen here while this read was out stays seen:
        // the server may have answered before the mark reached it.
        if (mailAlert_ && !mailbox.waitingAt.isEmpty() && mailAlert_->waitingSeen == mailbox.waitingAt)
            mailbox.waitingSeen = mailbox.waitingAt;
        // Kept only while received items wait.
        setMailAlert(mailbox.waiting > 0 ? std::optional<Mailbox>(mailbox) : std::nullopt);
        // Emitted even when the alert was just cleared, because a mailbox with nothing waiting
        // lowers the count.
        Q_EMIT unseenChanged();
    });
}

void IntegrationsStore::loadZap()
{
    // Automations are tied to the right to view documents, not to the business settings right the
    // stores need. loadStale() does not call this loader, so it runs only when asked for directly.
    if (!app.hasPermission(QStringLiteral("documents.view"))) {
        setZap(std::nullopt);
        return;
    }
    const std::optional<QString> biz = BusinessStore::of(app).openBusinessId();
    tasks.start("zap", [this, biz]() -> Task<void> {
        ZapConnections connections;
        try {
            auto reading = apiOf<IntegrationsApi>(app).zapConnections();
            connections = co_await std::move(reading);
        } catch (...) {
            co_return;
        }
        if (Async::isCancelled() || BusinessStore::of(app).openBusinessId() != biz)
            co_return;
        setZap(connections);
    });
}
