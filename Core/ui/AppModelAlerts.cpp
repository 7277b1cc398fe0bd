// The unseen-alert count, marking alerts seen, the reaction to a fresh document
// list, the VAT hand-over, the reset when the business's answers are forgotten,
// the record of a shared link, and which alerts the user opened.
#include "Core/ui/AppModel.h"

#include "Core/Text.h"
#include "Core/data/BixolApi.h"
#include "Core/data/DateTexts.h"
#include "Core/data/DeviceTrust.h"
#include "Core/data/SessionStore.h"
#include "Core/ui/AppModelSupport.h"
#include "Core/ui/Nav.h"
#include "Core/ui/docs/ShipLogic.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 FEED_STALE_MS = 900000; // tax authority and online stores
constexpr qint64 MAIL_STALE_MS = 3000;
constexpr qsizetype SEEN_CHUNK = 1000;
constexpr qint64 OPENED_FRESH_MS = 15000;

// Milliseconds of a time stamp; nothing for an absent, blank or unreadable one.
std::optional<qint64> stampOf(const std::optional<QString> &text)
{
    if (!text || isBlank(*text))
        return std::nullopt;
    return stampMillis(*text);
}

QString noticeKey(const PelvoNotice &notice)
{
    return QStringLiteral("sn:") + notice.id;
}

// The stored ids followed by the new ones not yet among them.
QStringList withSeen(QStringList stored, const QStringList &fresh)
{
    for (const QString &id : fresh) {
        if (!stored.contains(id))
            stored.append(id);
    }
    return stored;
}

} // namespace

QString AppModel::shipKey(const ShipAlert &alert)
{
    return alert.kind + u':' + alert.doc.id + u':' + alert.at;
}

// ---- Counting ----

bool AppModel::itaUnseen() const
{
    if (!itaAlert_ || !business_)
        return false;
    const QString seen = store.text(QStringLiteral("ita_alert_seen:") + business_->id).value_or(QString());
    return seen != heDateOf(itaAlert_->expiresAt);
}

std::optional<Reminders::VatDue> AppModel::vatAlert() const
{
    // Kept only when its period ends on the closed-to value recorded for the
    // business. Nothing records one yet, so only a reminder without an end
    // date takes part.
    if (vatDue_ && vatDue_->to == vatClosedTo_)
        return vatDue_;
    return std::nullopt;
}

bool AppModel::vatUnseen() const
{
    const auto vat = vatAlert();
    if (!vat || !business_)
        return false;
    return store.text(QStringLiteral("vat_seen:") + business_->id).value_or(QString()) != vat->to;
}

void AppModel::recountAlerts()
{
    if (alertsNav_) {
        // The alerts centre is marking everything seen: what a count finds is seen.
        markAlertsSeen();
        return;
    }
    qint64 sum = 0;
    for (const QString &id : alertIds)
        sum += alertsSeenHere.contains(id) ? 0 : 1;
    for (const ShipAlert &alert : shipUnseen)
        sum += alertsSeenHere.contains(shipKey(alert)) ? 0 : 1;
    sum += itaUnseen() ? 1 : 0;
    sum += vatUnseen() ? 1 : 0;
    sum += (mailAlert_ && mailAlert_->waitingUnseen()) ? 1 : 0;
    sum += shopifyUnseen.size() + wooUnseen.size() + wixUnseen.size();
    for (const PelvoNotice &notice : pelvoNotices_) {
        const std::optional<QString> at = isBlank(notice.at) ? std::nullopt : std::optional<QString>(notice.at);
        sum += alertUnopened(noticeKey(notice), at) ? 1 : 0;
    }
    setAlerts(sum);
}

void AppModel::markAlertsSeen()
{
    const std::optional<QString> biz = openBusinessId();
    if (itaAlert_ && biz) {
        const QString key = QStringLiteral("ita_alert_seen:") + *biz;
        const QString date = heDateOf(itaAlert_->expiresAt);
        if (store.text(key) != date)
            store.setText(key, date);
    }
    if (const auto vat = vatAlert(); vat && biz) {
        const QString key = QStringLiteral("vat_seen:") + *biz;
        if (store.text(key) != vat->to)
            store.setText(key, vat->to);
    }
    if (!shopifyUnseen.isEmpty()) {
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
        Mailbox seen = *mailAlert_;
        seen.waitingSeen = seen.waitingAt;
        setMailAlert(seen);
        const QString at = seen.waitingAt;
        detached([this, at] { return api.mailAlertSeen(at); });
    }

    QStringList newIds;
    for (const QString &id : alertIds) {
        if (!alertsSeenHere.contains(id))
            newIds.append(id);
    }
    QList<ShipAlert> newShips;
    for (const ShipAlert &alert : shipUnseen) {
        if (!alertsSeenHere.contains(shipKey(alert)))
            newShips.append(alert);
    }
    if (alerts_ != 0)
        setAlerts(0);
    if (newIds.isEmpty() && newShips.isEmpty())
        return;
    for (const QString &id : newIds)
        alertsSeenHere.insert(id);
    for (const ShipAlert &alert : newShips)
        alertsSeenHere.insert(shipKey(alert));
    for (qsizetype from = 0; from < newIds.size(); from += SEEN_CHUNK) {
        const QStringList chunk = newIds.mid(from, SEEN_CHUNK);
        detached([this, chunk] { return api.alertsSeen(chunk, {}); });
    }
    if (!newShips.isEmpty()) {
        QList<ShipMark> marks;
        for (const ShipAlert &alert : newShips)
            marks.append(ShipMark{alert.doc.id, alert.kind, alert.at});
        detached([this, marks] { return api.alertsSeen({}, marks); });
    }
}

void AppModel::documentsArrived(const QList<Doc> &docs)
{
    if (docs.isEmpty())
        alertsSeenHere.clear();
    alertIds.clear();
    for (const Doc &doc : docs) {
        if (doc.status == QLatin1String("draft") && doc.suggested && !doc.alertSeen)
            alertIds.append(doc.id);
    }
    const qint64 now = nowMs();
    shipUnseen.clear();
    for (const ShipAlert &alert : shipAlerts(docs, now)) {
        if (isBlank(alert.seenAt)) {
            shipUnseen.append(alert);
            continue;
        }
        const qint64 at = stampMillis(alert.at).value_or(0);
        const std::optional<qint64> seen = stampMillis(alert.seenAt);
        if ((!seen && at > 0) || (seen && *seen < at))
            shipUnseen.append(alert);
    }
    recountAlerts();

    // Feeds gone stale are read again, while a business is open and ready.
    const auto live = [this] { return phase_ == Phase::ready && business_.has_value(); };
    if (live() && now - itaCheckedAt > FEED_STALE_MS)
        loadItaAlert();
    if (live() && now - shopifyCheckedAt > FEED_STALE_MS)
        loadShopify();
    if (live() && now - wooCheckedAt > FEED_STALE_MS)
        loadWoo();
    if (live() && now - wixCheckedAt > FEED_STALE_MS)
        loadWix();
    if (live() && !grow_)
        loadGrow();
    if (live() && now - mailCheckedAt > MAIL_STALE_MS)
        loadMailAlert();
}

void AppModel::setVatReminder(std::optional<Reminders::VatDue> vat)
{
    setVatDue(std::move(vat));
    setVatClosedTo(business_ ? store.text(QStringLiteral("vat_closed:") + business_->id).value_or(QString())
                             : QString());
    recountAlerts();
}

void AppModel::forgetIta()
{
    retire(alertsOpenedTask);
    setAlertsOpened(std::nullopt);
    alertsOpenedAt = DISTANT_PAST;
    openedHere.clear();
    retire(itaTask);
    setItaAlert(std::nullopt);
    itaCheckedAt = DISTANT_PAST;
    setVatDue(std::nullopt);
    setVatClosedTo(QString());
    retire(growTask);
    setGrow(std::nullopt);
    retire(payRemTask);
    retire(rentalsTask);
    setRentals(std::nullopt);
    rentalsAt = DISTANT_PAST;
    retire(rentalOfferTask);
    setRentalOffer(std::nullopt);
    rentalOfferBiz.reset();
    retire(casesTask);
    setCases(std::nullopt);
    casesAt = DISTANT_PAST;
    retire(caseOfferTask);
    setCaseOffer(std::nullopt);
    caseOfferBiz.reset();
    retire(eventsTask);
    setEvents(std::nullopt);
    eventsAt = DISTANT_PAST;
    retire(eventOfferTask);
    setEventOffer(std::nullopt);
    eventOfferBiz.reset();
    if (onForgetBusiness_)
        onForgetBusiness_();
    retire(shopifyTask);
    setShopify(std::nullopt);
    shopifyCheckedAt = DISTANT_PAST;
    shopifyUnseen.clear();
    retire(wooTask);
    setWoo(std::nullopt);
    wooCheckedAt = DISTANT_PAST;
    wooUnseen.clear();
    retire(wixTask);
    setWix(std::nullopt);
    wixCheckedAt = DISTANT_PAST;
    wixUnseen.clear();
    retire(mailTask);
    setMailAlert(std::nullopt);
    mailCheckedAt = DISTANT_PAST;
    recountAlerts();
}

void AppModel::shared(QString id, QString how, QString url, std::function<void()> done)
{
    spawn([this, id, how, url, done]() -> Task<void> {
        try {
            auto sending = api.shared(id, how, url);
            co_await std::move(sending);
        } catch (...) {
            co_return;
        }
        setRevision(revision_ + 1);
        if (done)
            done();
    });
}

// ---- Opened alerts ----

void AppModel::loadAlertsOpened(bool force)
{
    if (!force && alertsOpened_ && nowMs() - alertsOpenedAt < OPENED_FRESH_MS)
        return;
    if (!business_)
        return;
    const QString id = business_->id;
    alertsOpenedTask.cancel();
    start(alertsOpenedTask, [this, id]() -> Task<void> {
        AlertsOpened server;
        try {
            auto reading = api.alertsOpened();
            server = co_await std::move(reading);
        } catch (...) {
            co_return;
        }
        if (Async::isCancelled() || !business_ || business_->id != id)
            co_return;
        // Openings made here and not yet confirmed by the server are kept.
        QMap<QString, qint64> marks = server.marks;
        for (auto it = openedHere.cbegin(); it != openedHere.cend(); ++it) {
            const auto known = marks.constFind(it.key());
            if (known == marks.constEnd()) {
                if (it.value() > 0)
                    marks.insert(it.key(), it.value());
            } else if (*known < it.value()) {
                marks.insert(it.key(), it.value());
            }
        }
        setAlertsOpened(AlertsOpened{server.all, marks});
        alertsOpenedAt = nowMs();
    });
}

bool AppModel::alertUnopened(const QString &key, const std::optional<QString> &at) const
{
    if (!alertsOpened_ || !alertsOpened_->all)
        return false;
    const qint64 t = stampOf(at).value_or(0);
    if (t > 0 && *alertsOpened_->all >= t)
        return false;
    const auto mark = alertsOpened_->marks.constFind(key);
    if (mark != alertsOpened_->marks.constEnd())
        return t > 0 && *mark < t;
    return true;
}

void AppModel::openAlerts(QList<OpenedAlert> items, bool all)
{
    const qint64 now = nowMs();
    QMap<QString, qint64> marks = alertsOpened_ ? alertsOpened_->marks : QMap<QString, qint64>();
    std::optional<qint64> opened = alertsOpened_ ? alertsOpened_->all : std::nullopt;
    QList<OpenedAlert> changes;
    for (const OpenedAlert &item : items) {
        const qint64 t = stampOf(item.at).value_or(now);
        const auto mark = marks.constFind(item.key);
        const bool newer = mark == marks.constEnd() ? t >= 1 : *mark < t;
        if (!newer)
            continue;
        marks.insert(item.key, t);
        openedHere.insert(item.key, t);
        changes.append(item);
    }
    if (all)
        opened = std::max(now, opened.value_or(0));
    setAlertsOpened(AlertsOpened{opened, marks});
    if (changes.isEmpty() && !all)
        return;
    QHash<QString, qint64> sent;
    for (const OpenedAlert &item : changes)
        sent.insert(item.key, openedHere.value(item.key));
    spawn([this, changes, all, sent]() -> Task<void> {
        try {
            auto sending = api.openAlerts(changes, all);
            co_await std::move(sending);
        } catch (...) {
            co_return; // the openings wait in openedHere for the next load
        }
        // Confirmed: unless a newer opening of the same key is still on its way.
        for (auto it = sent.cbegin(); it != sent.cend(); ++it) {
            if (openedHere.value(it.key()) == it.value())
                openedHere.remove(it.key());
        }
    });
}
