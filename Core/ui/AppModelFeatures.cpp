// The status of the business's outside connections (tax authority, online
// stores, payments, expense mailbox, automations) and its optional areas
// (rentals, cases): loaders that read them per business, switches and offers.
#include "Core/ui/AppModel.h"

#include "Core/data/ApiException.h"
#include "Core/data/BixolApi.h"
#include "Core/data/SessionStore.h"
#include "Core/ui/AppModelSupport.h"

using AppModelSupport::keepCancellation;

namespace {

// Ages in milliseconds below which an unforced load keeps the page it holds. A rentals page stored
// at 100000 still serves at 159999 and is read again at 160000, because the age has to be under
// 60000.
constexpr qint64 RENTALS_FRESH_MS = 60000;
constexpr qint64 CASES_FRESH_MS = 30000;

// The ids of failed orders the user has not seen; none while the store is off.
QStringList unseenOrders(bool on, const QList<ShopifyOrder> &failed, const QStringList &seen)
{
    // The result keeps the order of the failed list: failed 7, 8, 9 with 8 seen gives 7, 9. A seen
    // id that is no longer among the failed ones has no effect.
    QStringList ids;
    if (!on)
        return ids;
    const QSet<QString> known(seen.cbegin(), seen.cend());
    for (const ShopifyOrder &order : failed) {
        if (!known.contains(order.id))
            ids.append(order.id);
    }
    return ids;
}

} // namespace

// False while nobody is signed in, so the loaders below then take their clearing branch as well.
bool AppModel::hasPermission(const QString &key) const
{
    return me_ && me_->permissions.contains(key);
}

// ---- Feature status ----

void AppModel::loadItaAlert()
{
    // A missing permission clears the alert instead of just skipping the read: one loaded under
    // earlier rights would otherwise stay up and be counted.
    if (!hasPermission(QStringLiteral("ita.connect"))) {
        setItaAlert(std::nullopt);
        recountAlerts();
        return;
    }
    // Stamped before the request goes out, so a read that fails counts as a check too.
    itaCheckedAt = nowMs();
    const std::optional<QString> biz = openBusinessId();
    // Drops a read still under way, so that two answers cannot compete for the same field.
    itaTask.cancel();
    start(itaTask, [this, biz]() -> Task<void> {
        Consent consent;
        try {
            auto reading = api.consent();
            consent = co_await std::move(reading);
        } catch (...) {
            // A failed read keeps the last known alert: no answer is not the same as nothing to
            // attend to.
            co_return;
        }
        // The wait may have outlasted this load: a newer one may have cancelled it, or the user
        // may have switched business. Without the id check, the consent of the business just left
        // would show in the one now open.
        if (Async::isCancelled() || openBusinessId() != biz)
            co_return;
        // Kept only while it needs the user: a connection whose consent warns.
        const bool attention = consent.configured && consent.connected && consent.warn && consent.expiresAt;
        // A consent that warns but carries no expiry is not kept. Storing nullopt also takes down
        // an alert raised by an earlier read.
        setItaAlert(attention ? std::optional<Consent>(consent) : std::nullopt);
        recountAlerts();
    });
}

// Fills two things from one answer: the connection's state, and the failed orders not yet seen on
// this device for the open business. Both are cleared together when the permission is gone, so the
// unseen list never outlives the state it came from.
void AppModel::loadShopify()
{
    if (!hasPermission(QStringLiteral("settings.business"))) {
        setShopify(std::nullopt);
        shopifyUnseen.clear();
        recountAlerts();
        return;
    }
    shopifyCheckedAt = nowMs();
    const std::optional<QString> biz = openBusinessId();
    shopifyTask.cancel();
    start(shopifyTask, [this, biz]() -> Task<void> {
        ShopifyState state;
        try {
            auto reading = api.shopifyState();
            state = co_await std::move(reading);
        } catch (...) {
            co_return;
        }
        if (Async::isCancelled() || openBusinessId() != biz)
            co_return;
        setShopify(state);
        // With no business open there is no seen list to look up, so every failed order counts as
        // unseen. The recount comes last, once both the state and this list are in place.
        shopifyUnseen = unseenOrders(state.on, state.failed, biz ? store.shopifySeen(*biz) : QStringList());
        recountAlerts();
    });
}

// Takes the same path as loadShopify, with its own task handle, check time and seen list, so
// reloading one store does not cancel the read of another.
void AppModel::loadWoo()
{
    if (!hasPermission(QStringLiteral("settings.business"))) {
        setWoo(std::nullopt);
        wooUnseen.clear();
        recountAlerts();
        return;
    }
    wooCheckedAt = nowMs();
    const std::optional<QString> biz = openBusinessId();
    wooTask.cancel();
    start(wooTask, [this, biz]() -> Task<void> {
        WooState state;
        try {
            auto reading = api.wooState();
            state = co_await std::move(reading);
        } catch (...) {
            co_return;
        }
        if (Async::isCancelled() || openBusinessId() != biz)
            co_return;
        setWoo(state);
        // The seen ids are read after the wait, so orders marked as seen while the request ran are
        // already left out.
        wooUnseen = unseenOrders(state.on, state.failed, biz ? store.wooSeen(*biz) : QStringList());
        recountAlerts();
    });
}

// The third store loader. A failed read leaves both the state and the unseen list as they were, so
// the two still match each other.
void AppModel::loadWix()
{
    if (!hasPermission(QStringLiteral("settings.business"))) {
        setWix(std::nullopt);
        wixUnseen.clear();
        recountAlerts();
        return;
    }
    wixCheckedAt = nowMs();
    const std::optional<QString> biz = openBusinessId();
    wixTask.cancel();
    start(wixTask, [this, biz]() -> Task<void> {
        WixState state;
        try {
            auto reading = api.wixState();
            state = co_await std::move(reading);
        } catch (...) {
            co_return;
        }
        if (Async::isCancelled() || openBusinessId() != biz)
            co_return;
        setWix(state);
        wixUnseen = unseenOrders(state.on, state.failed, biz ? store.wixSeen(*biz) : QStringList());
        recountAlerts();
    });
}

// Keeps no check time and does not recount the alerts, unlike the store loaders: only the state
// itself is replaced.
void AppModel::loadGrow()
{
    if (!hasPermission(QStringLiteral("payments.view"))) {
        setGrow(std::nullopt);
        return;
    }
    const std::optional<QString> biz = openBusinessId();
    growTask.cancel();
    start(growTask, [this, biz]() -> Task<void> {
        GrowState state;
        try {
            auto reading = api.growState();
            state = co_await std::move(reading);
        } catch (...) {
            co_return;
        }
        if (Async::isCancelled() || openBusinessId() != biz)
            co_return;
        setGrow(state);
    });
}

// The whole mailbox is kept while something waits and dropped at zero: 3 waiting items store it, 0
// stores nullopt, which also ends an earlier alert.
void AppModel::loadMailAlert()
{
    if (!hasPermission(QStringLiteral("expenses.edit"))) {
        setMailAlert(std::nullopt);
        recountAlerts();
        return;
    }
    mailCheckedAt = nowMs();
    const std::optional<QString> biz = openBusinessId();
    mailTask.cancel();
    start(mailTask, [this, biz]() -> Task<void> {
        Mailbox mailbox;
        try {
            auto reading = api.mailbox();
            mailbox = co_await std::move(reading);
        } catch (...) {
            co_return;
        }
        if (Async::isCancelled() || openBusinessId() != biz)
            co_return;
        // Kept only while received items wait.
        setMailAlert(mailbox.waiting > 0 ? std::optional<Mailbox>(mailbox) : std::nullopt);
        recountAlerts();
    });
}

// Like loadGrow, it only replaces its state. Losing the permission clears the connections; a
// failed read keeps them.
void AppModel::loadZap()
{
    if (!hasPermission(QStringLiteral("documents.view"))) {
        setZap(std::nullopt);
        return;
    }
    const std::optional<QString> biz = openBusinessId();
    zapTask.cancel();
    start(zapTask, [this, biz]() -> Task<void> {
        ZapConnections connections;
        try {
            auto reading = api.zapConnections();
            connections = co_await std::move(reading);
        } catch (...) {
            co_return;
        }
        if (Async::isCancelled() || openBusinessId() != biz)
            co_return;
        setZap(connections);
    });
}

// ---- Optional areas ----

void AppModel::loadRentalOffer()
{
    // An offer makes sense only for a user who may change the business's settings, with the area
    // available to the account and not yet on. The test of me_ has to stay first, since the next
    // one reads through it; business_ is known to be set below this block.
    if (!me_ || !me_->rentals || rentalsOn() || !hasPermission(QStringLiteral("settings.business"))
        || !business_) {
        setRentalOffer(std::nullopt);
        return;
    }
    if (rentalOfferBiz == business_->id)
        return; // this business's offer was fetched already
    const QString id = business_->id;
    rentalOfferTask.cancel();
    start(rentalOfferTask, [this, id]() -> Task<void> {
        RentalSwitch answer;
        try {
            auto reading = api.rentalSwitch();
            answer = co_await std::move(reading);
        } catch (...) {
            co_return;
        }
        // business_ can be closed during the wait, so it is tested before its id is read.
        if (Async::isCancelled() || !business_ || business_->id != id)
            co_return;
        // Marked only once an answer has arrived, so a failed read is tried again by the next
        // call.
        rentalOfferBiz = id;
        setRentalOffer(answer.on ? std::nullopt : answer.offer);
        // The area was off here when the read began. If the server says it is on, for instance
        // switched on from another device, the local business is corrected and no offer is shown.
        if (answer.on != rentalsOn()) {
            const bool on = answer.on;
            changeBusiness([on](Business &b) { b.rentalsOn = on; });
        }
    });
}

// The counterpart of loadRentalOffer for cases: at most one successful read while caseOfferBiz
// names the open business, and the server's answer corrects the local switch.
void AppModel::loadCaseOffer()
{
    if (!me_ || !me_->lawyers || lawyersOn() || !hasPermission(QStringLiteral("settings.business"))
        || !business_) {
        setCaseOffer(std::nullopt);
        return;
    }
    if (caseOfferBiz == business_->id)
        return;
    const QString id = business_->id;
    caseOfferTask.cancel();
    start(caseOfferTask, [this, id]() -> Task<void> {
        CaseSwitch answer;
        try {
            auto reading = api.caseSwitchOffer();
            answer = co_await std::move(reading);
        } catch (...) {
            co_return;
        }
        if (Async::isCancelled() || !business_ || business_->id != id)
            co_return;
        caseOfferBiz = id;
        setCaseOffer(answer.on ? std::nullopt : answer.offer);
        if (answer.on != lawyersOn()) {
            const bool on = answer.on;
            changeBusiness([on](Business &b) { b.lawyersOn = on; });
        }
    });
}

// The offer disappears at once and the server is told without waiting. rentalOfferBiz is left
// alone, so loadRentalOffer does not fetch the offer again for the same business.
void AppModel::closeRentalOffer()
{
    setRentalOffer(std::nullopt);
    detached([this] { return api.closeRentalOffer(); });
}

void AppModel::closeCaseOffer()
{
    setCaseOffer(std::nullopt);
    detached([this] { return api.closeCaseOffer(); });
}

// What the server answers decides, not what was asked: asking for on and getting off leaves the
// area off and loads nothing. A failure reaches the awaiting caller before anything has changed
// here.
Task<void> AppModel::setRentalsOn(bool on)
{
    auto switching = api.setRentalSwitch(on);
    const RentalSwitch answer = co_await std::move(switching);
    const bool now = answer.on;
    changeBusiness([now](Business &b) { b.rentalsOn = now; });
    setRentalOffer(std::nullopt);
    setRentals(std::nullopt);
    // Without a page or a recent time, the old rentals cannot pass as fresh after the switch.
    rentalsAt = DISTANT_PAST;
    if (now)
        loadRentals(true);
}

// Follows the order of setRentalsOn. The business has to be changed before loadCases runs, because
// that loader tests lawyersOn() and would otherwise clear the cases instead of reading them.
Task<void> AppModel::setLawyersOn(bool on)
{
    auto switching = api.setCaseSwitch(on);
    const bool now = co_await std::move(switching);
    changeBusiness([now](Business &b) { b.lawyersOn = now; });
    setCaseOffer(std::nullopt);
    setCases(std::nullopt);
    casesAt = DISTANT_PAST;
    if (now)
        loadCases(true);
}

// force skips only the age test; the permission and the switch are still required.
void AppModel::loadRentals(bool force)
{
    if (!hasPermission(QStringLiteral("documents.view")) || !rentalsOn()) {
        setRentals(std::nullopt);
        return;
    }
    if (!force && rentals_ && nowMs() - rentalsAt < RENTALS_FRESH_MS)
        return;
    const std::optional<QString> biz = openBusinessId();
    rentalsTask.cancel();
    start(rentalsTask, [this, biz]() -> Task<void> {
        std::optional<RentalsPage> page;
        try {
            auto reading = api.rentals(QString());
            page = co_await std::move(reading);
        } catch (...) {
            co_return;
        }
        if (Async::isCancelled() || openBusinessId() != biz)
            co_return;
        setRentals(page);
        // The age counts from the arrival of the page, not from the request. A failed read leaves
        // the old time, so a stale page is asked for again on the next call.
        rentalsAt = nowMs();
    });
}

// Works as loadRentals does, but a page goes stale after half the time: one stored at 100000 is
// read again from 130000 on.
void AppModel::loadCases(bool force)
{
    if (!hasPermission(QStringLiteral("documents.view")) || !lawyersOn()) {
        setCases(std::nullopt);
        return;
    }
    if (!force && cases_ && nowMs() - casesAt < CASES_FRESH_MS)
        return;
    const std::optional<QString> biz = openBusinessId();
    casesTask.cancel();
    start(casesTask, [this, biz]() -> Task<void> {
        std::optional<CasesPage> page;
        try {
            auto reading = api.cases();
            page = co_await std::move(reading);
        } catch (...) {
            co_return;
        }
        // Leaving before the store also leaves casesAt alone, so a discarded answer never makes
        // the held page look fresh.
        if (Async::isCancelled() || openBusinessId() != biz)
            co_return;
        setCases(page);
        casesAt = nowMs();
    });
}
