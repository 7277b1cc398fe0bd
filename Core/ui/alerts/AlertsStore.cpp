#include "Core/ui/alerts/AlertsStore.h"

#include "Core/Text.h"
#include "Core/data/DateTexts.h"
#include "Core/data/Http.h"
#include "Core/data/SessionStore.h"
#include "Core/data/api/AlertsApi.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/api/ItaApi.h"
#include "Core/data/records/Doc.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/AppServices.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/alerts/AlertsSeenMark.h"
#include "Core/ui/docs/ShipLogic.h"
#include "Core/ui/integrations/IntegrationsStore.h"
#include "Core/ui/notices/NoticesStore.h"
#include "Core/ui/vat/VatStore.h"

#include <algorithm>

namespace {

constexpr qint64 FEED_STALE_MS = 900000; // tax authority and online stores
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

// A draft a client suggested that the user has not seen yet.
bool suggestedUnseen(const Doc &doc)
{
    return doc.status == QLatin1String("draft") && doc.suggested && !doc.alertSeen;
}

} // namespace

AlertsStore::AlertsStore(AppModel &app) : FeatureStore(app) {}

AlertsStore::~AlertsStore() = default;

void AlertsStore::setAlerts(qint64 value)
{
    assign(alerts_, std::move(value), &AlertsStore::alertsChanged);
}

void AlertsStore::setAlertsOpened(std::optional<AlertsOpened> value)
{
    assign(alertsOpened_, std::move(value), &AlertsStore::alertsOpenedChanged);
}

void AlertsStore::setItaAlert(std::optional<Consent> value)
{
    assign(itaAlert_, std::move(value), &AlertsStore::itaAlertChanged);
}

QString AlertsStore::shipKey(const ShipAlert &alert)
{
    return alert.kind + u':' + alert.doc.id + u':' + alert.at;
}

AlertsSeenMark *AlertsStore::seenMark() const
{
    return seenMark_.data();
}

void AlertsStore::setSeenMark(AlertsSeenMark *mark)
{
    seenMark_ = mark;
}

// ---- Counting ----

bool AlertsStore::itaUnseen() const
{
    const auto &business = BusinessStore::of(app).business();
    if (!itaAlert_ || !business)
        return false;
    const QString seen =
        sessionOf(app).text(QStringLiteral("ita_alert_seen:") + business->id).value_or(QString());
    return seen != heDateOf(itaAlert_->expiresAt);
}

void AlertsStore::recountAlerts()
{
    if (seenMark_) {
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
    sum += AppStores::of(app).vat().vatUnseen() ? 1 : 0;
    sum += AppStores::of(app).integrations().unseen();
    for (const PelvoNotice &notice : AppStores::of(app).notices().pelvoNotices()) {
        const std::optional<QString> at = isBlank(notice.at) ? std::nullopt : std::optional<QString>(notice.at);
        sum += alertUnopened(noticeKey(notice), at) ? 1 : 0;
    }
    setAlerts(sum);
}

void AlertsStore::followParts()
{
    connect(&AppStores::of(app).vat(), &VatStore::unseenChanged, this, &AlertsStore::recountAlerts);
    connect(&AppStores::of(app).integrations(), &IntegrationsStore::unseenChanged, this, &AlertsStore::recountAlerts);
    connect(&AppStores::of(app).notices(), &NoticesStore::unseenChanged, this, &AlertsStore::recountAlerts);
    // Notices count while unopened: without the opened marks none would, and the
    // badge would stand below the bell's rows until the bell was first opened.
    connect(&AppStores::of(app).notices(), &NoticesStore::pelvoNoticesChanged, this, [this] {
        if (!AppStores::of(app).notices().pelvoNotices().isEmpty() && !seenMark_)
            loadAlertsOpened(false);
    });
}

void AlertsStore::markAlertsSeen()
{
    const std::optional<QString> biz = BusinessStore::of(app).openBusinessId();
    SessionStore &store = sessionOf(app);
    if (itaAlert_ && biz) {
        const QString key = QStringLiteral("ita_alert_seen:") + *biz;
        const QString date = heDateOf(itaAlert_->expiresAt);
        if (store.text(key) != date)
            store.setText(key, date);
    }
    AppStores::of(app).vat().markSeen();
    AppStores::of(app).integrations().markSeen();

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
    AlertsApi &api = apiOf<AlertsApi>(app);
    for (qsizetype from = 0; from < newIds.size(); from += SEEN_CHUNK) {
        const QStringList chunk = newIds.mid(from, SEEN_CHUNK);
        app.detached([&api, chunk] { return api.alertsSeen(chunk, {}); });
    }
    if (!newShips.isEmpty()) {
        QList<ShipMark> marks;
        for (const ShipAlert &alert : newShips)
            marks.append(ShipMark{alert.doc.id, alert.kind, alert.at});
        app.detached([&api, marks] { return api.alertsSeen({}, marks); });
    }
}

QList<Doc> AlertsStore::alerting(const QList<Doc> &docs)
{
    QList<Doc> out;
    for (const Doc &doc : docs) {
        if (suggestedUnseen(doc) || shipAlertable(doc))
            out.append(doc);
    }
    return out;
}

void AlertsStore::documentsArrived(const QList<Doc> &docs)
{
    documentsPicked(alerting(docs), docs.isEmpty());
}

void AlertsStore::documentsPicked(const QList<Doc> &docs, bool none)
{
    if (none)
        alertsSeenHere.clear();
    alertIds.clear();
    for (const Doc &doc : docs) {
        if (suggestedUnseen(doc))
            alertIds.append(doc.id);
    }
    const qint64 now = app.nowMs();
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
    const auto live = [this] { return app.phase() == Phase::ready && BusinessStore::of(app).business().has_value(); };
    if (live() && now - itaCheckedAt > FEED_STALE_MS)
        loadItaAlert();
    if (live())
        AppStores::of(app).integrations().loadStale(now);
}

void AlertsStore::loadItaAlert()
{
    if (!app.hasPermission(QStringLiteral("ita.connect"))) {
        setItaAlert(std::nullopt);
        recountAlerts();
        return;
    }
    itaCheckedAt = app.nowMs();
    const std::optional<QString> biz = BusinessStore::of(app).openBusinessId();
    tasks.start("ita", [this, biz]() -> Task<void> {
        Consent consent;
        try {
            auto reading = apiOf<ItaApi>(app).consent();
            consent = co_await std::move(reading);
        } catch (...) {
            co_return;
        }
        if (Async::isCancelled() || BusinessStore::of(app).openBusinessId() != biz)
            co_return;
        // Kept only while it needs the user: a connection whose consent warns, or one
        // whose consent has expired (the documents then go without allocation numbers).
        const bool attention = consent.configured && consent.expiresAt
                               && ((consent.connected && consent.warn) || consent.expired);
        setItaAlert(attention ? std::optional<Consent>(consent) : std::nullopt);
        recountAlerts();
    });
}

void AlertsStore::forget()
{
    tasks.cancel("opened");
    setAlertsOpened(std::nullopt);
    alertsOpenedAt = DISTANT_PAST;
    openedHere.clear();
    tasks.cancel("ita");
    setItaAlert(std::nullopt);
    itaCheckedAt = DISTANT_PAST;
}

// ---- Opened alerts ----

void AlertsStore::loadAlertsOpened(bool force)
{
    if (!force && alertsOpened_ && app.nowMs() - alertsOpenedAt < OPENED_FRESH_MS)
        return;
    // One read at a time: a read the notices started a moment before is as fresh as
    // the one the alerts centre would start.
    if (tasks.isRunning("opened"))
        return;
    if (!BusinessStore::of(app).business())
        return;
    const QString id = BusinessStore::of(app).business()->id;
    tasks.start("opened", [this, id]() -> Task<void> {
        AlertsOpened server;
        try {
            auto reading = apiOf<AlertsApi>(app).alertsOpened();
            server = co_await std::move(reading);
        } catch (...) {
            co_return;
        }
        if (Async::isCancelled() || BusinessStore::of(app).openBusinessId() != id)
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
        alertsOpenedAt = app.nowMs();
        // The notices count while unopened: the badge takes the marks as the panel
        // does, not at whichever recount happens to come after this answer.
        recountAlerts();
    });
}

bool AlertsStore::alertUnopened(const QString &key, const std::optional<QString> &at) const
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

void AlertsStore::openAlerts(QList<OpenedAlert> items, bool all)
{
    const qint64 now = app.nowMs();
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
    // The service's notices count while unopened: a notice just opened (or all of
    // them marked read) leaves the badge now, not at some later recount.
    recountAlerts();
    if (changes.isEmpty() && !all)
        return;
    QHash<QString, qint64> sent;
    for (const OpenedAlert &item : changes)
        sent.insert(item.key, openedHere.value(item.key));
    tasks.start([this, changes, all, sent]() -> Task<void> {
        try {
            auto sending = apiOf<AlertsApi>(app).openAlerts(changes, all);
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
