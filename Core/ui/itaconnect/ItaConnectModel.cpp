/*
 * Carries a business through connecting to the tax authority, checking the connection and ending
 * it. start() obtains an address that opens the overlay, pageFinished() watches the overlay's
 * pages for the return page, and closeOverlay() gives up or acknowledges a refusal. start(),
 * check() and disconnectIta() share busy_ and run detached on the application model, so they can
 * outlast this object. Reads of the consent run in the model's own task scope.
 */
#include "Core/ui/itaconnect/ItaConnectModel.h"

#include "Core/Assign.h"
#include "Core/Text.h"
#include "Core/data/ApiException.h"
#include "Core/data/I18n.h"
#include "Core/data/SessionStore.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/ItaApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/AppServices.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/alerts/AlertsStore.h"
#include "Core/ui/itaconnect/ItaConnectLogic.h"

#include <QPointer>

ItaConnectModel::ItaConnectModel(AppModel &app) : app(app)
{
    // The facts and the rights are drawn from the application model.
    connect(&app, &AppModel::meChanged, this, &ItaConnectModel::changed);
    // No copy of the business or the catalog is kept here, so their changes are passed on as
    // changed() for listeners to draw the facts again.
    connect(&BusinessStore::of(app), &BusinessStore::businessChanged, this, &ItaConnectModel::changed);
    connect(&BusinessStore::of(app), &BusinessStore::catalogChanged, this, &ItaConnectModel::changed);
}

ItaConnectModel::~ItaConnectModel() = default;

QString ItaConnectModel::kind() const
{
    return ItaConnectLogic::kind(consent_, loadError_);
}

bool ItaConnectModel::hasItaRight() const
{
    return app.hasPermission(QStringLiteral("ita.connect"));
}

bool ItaConnectModel::canConnect() const
{
    // The consent is tested first because the next test reads through it; until one has been read
    // the answer is false.
    return consent_ && consent_->configured && hasItaRight();
}

void ItaConnectModel::setBusy(bool on)
{
    assignChanged(*this, busy_, on, &ItaConnectModel::changed);
}

void ItaConnectModel::setUrl(std::optional<QString> address)
{
    assignChanged(*this, url_, std::move(address), &ItaConnectModel::changed);
}

void ItaConnectModel::setFailed(bool on)
{
    assignChanged(*this, failed_, on, &ItaConnectModel::changed);
}

void ItaConnectModel::load()
{
    tasks.start("load", [this] { return read(); });
}

Task<void> ItaConnectModel::read()
{
    // Started ahead of the page's own read, so the application-wide alert is refreshed even when
    // the read below fails.
    AppStores::of(app).alerts().loadItaAlert();
    try {
        auto reading = apiOf<ItaApi>(app).consent();
        Consent got = co_await std::move(reading);
        assignChanged(*this, consent_, std::optional<Consent>(std::move(got)), &ItaConnectModel::changed);
        assignChanged(*this, loadError_, std::optional<QString>(), &ItaConnectModel::changed);
    } catch (const ApiException &e) {
        // Once a consent is known the page keeps showing it.
        if (!consent_)
            assignChanged(*this, loadError_, std::optional<QString>(userMessage(e)), &ItaConnectModel::changed);
        // After a failure the catalog is left alone; only a consent that was read leads to the
        // refresh below.
        co_return;
    }
    auto catalog = BusinessStore::of(app).refreshCatalog();
    co_await std::move(catalog);
}

void ItaConnectModel::start()
{
    // Its controls are off while busy, but a second call (a double press that
    // lands before the redraw) must not ask for a second consent page.
    if (busy_)
        return;
    setBusy(true);
    AppModel *a = &app;
    // The task must not capture this: the model may be destroyed while the server is being asked.
    // The QPointer turns null then, so it is tested after each wait, while the application model
    // is reached through its own pointer.
    const QPointer<ItaConnectModel> self(this);
    app.detached([a, self]() -> Task<void> {
        try {
            auto asking = a->grave([a] { return apiOf<ItaApi>(*a).itaConnect(); });
            QString address = co_await std::move(asking);
            if (self)
                self->setUrl(address);
        } catch (...) {
            // An exception that userMessage() has no words for ends quietly. Since everything is
            // caught, the busy flag below is released in each case.
            if (const auto text = userMessage(std::current_exception()))
                a->toast(*text);
        }
        if (self)
            self->setBusy(false);
    });
}

void ItaConnectModel::pageFinished(const std::optional<QString> &address, const std::optional<QString> &ita)
{
    // The tax authority's own pages pass; the server address is read now.
    if (!url_ || !ItaConnectLogic::isCallback(address, sessionOf(app).serverUrl()))
        return;
    // Clearing the address first also closes the guard above, so a return page that finishes a
    // second time is ignored and shows no second toast.
    if (ita && *ita == u"ok") {
        setUrl(std::nullopt);
        app.toast(QStringLiteral("העסק מחובר לרשות המיסים"));
        load();
        AppModel *a = &app;
        // load() goes with the page, so the catalog and the alert are refreshed in a detached task
        // that finishes even if the user leaves at once.
        app.detached([a]() -> Task<void> {
            auto catalog = BusinessStore::of(*a).refreshCatalog();
            co_await std::move(catalog);
            AppStores::of(*a).alerts().loadItaAlert();
        });
        return;
    }
    // Any other answer, a missing one included, counts as a refusal. The address stays set, so the
    // overlay remains open until closeOverlay().
    setFailed(true);
}

void ItaConnectModel::closeOverlay()
{
    setUrl(std::nullopt);
    // start() does not reset this flag, so without this line the next consent page would open
    // already marked as failed.
    setFailed(false);
    load();
}

void ItaConnectModel::check()
{
    if (busy_)
        return;
    setBusy(true);
    AppModel *a = &app;
    const QPointer<ItaConnectModel> self(this);
    app.detached([a, self]() -> Task<void> {
        try {
            auto checking = apiOf<ItaApi>(*a).itaCheck();
            const qint64 ms = co_await std::move(checking);
            // Set only after the call returned, so a failed check keeps the earlier date. The day
            // is taken in Israel's time zone, not the device's.
            if (self)
                assignChanged(*self, self->checked_, std::optional<LocalDate>(israelToday()), &ItaConnectModel::changed);
            a->toast(I18n::t(QStringLiteral("החיבור תקין ({0} מ״ש)")).replace(QStringLiteral("{0}"), QString::number(ms)));
        } catch (...) {
            if (const auto text = userMessage(std::current_exception()))
                a->toast(*text);
        }
        if (self) {
            // The consent is read again after success and failure alike. load() only starts the
            // read, so the busy flag falls without waiting for its answer.
            self->load();
            self->setBusy(false);
        }
    });
}

void ItaConnectModel::disconnectIta()
{
    if (busy_)
        return;
    setBusy(true);
    AppModel *a = &app;
    const QPointer<ItaConnectModel> self(this);
    app.detached([a, self]() -> Task<void> {
        try {
            auto ending = a->grave([a] { return apiOf<ItaApi>(*a).itaDisconnect(); });
            const QString message = co_await std::move(ending);
            // The server's own wording is preferred; the fixed text stands in when it sends a
            // blank one.
            a->toast(isBlank(message) ? QStringLiteral("החיבור נותק") : message);
            auto catalog = BusinessStore::of(*a).refreshCatalog();
            co_await std::move(catalog);
            AppStores::of(*a).alerts().loadItaAlert();
        } catch (...) {
            if (const auto text = userMessage(std::current_exception()))
                a->toast(*text);
        }
        if (self) {
            self->load();
            self->setBusy(false);
        }
    });
}
