#include "Core/ui/settings/AcctSettingsModel.h"

#include "Core/Assign.h"
#include "Core/data/ApiException.h"
#include "Core/data/Money.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/ReportsApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppModelSupport.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/settings/AcctSettingsLogic.h"

#include <QPointer>

namespace {

const QString SETTINGS_NOT_SAVED = QStringLiteral("לא נשמר. אפשר לנסות שוב.");

} // namespace

AcctSettingsModel::AcctSettingsModel(AppModel &app) : app(app)
{
    connect(&app, &AppModel::meChanged, this, &AcctSettingsModel::changed);
}

AcctSettingsModel::~AcctSettingsModel() = default;

bool AcctSettingsModel::canEdit() const
{
    return app.me() && app.me()->permissions.contains(QStringLiteral("settings.business"));
}

void AcctSettingsModel::edit(const std::function<void(ReportSettings &)> &change)
{
    if (!s)
        return;
    ReportSettings next = *s;
    change(next);
    if (next == *s)
        return;
    s = std::move(next);
    Q_EMIT changed();
}

void AcctSettingsModel::setBusy(bool on)
{
    assignChanged(*this, busy_, on, &AcctSettingsModel::changed);
}

void AcctSettingsModel::setUnlocking(bool on)
{
    assignChanged(*this, unlocking_, on, &AcctSettingsModel::changed);
}

void AcctSettingsModel::setError(std::optional<QString> text)
{
    assignChanged(*this, error_, std::move(text), &AcctSettingsModel::changed);
}

void AcctSettingsModel::load()
{
    tasks.start("load", [this] { return read(); });
}

Task<void> AcctSettingsModel::read()
{
    try {
        auto reading = apiOf<ReportsApi>(app).reportSettings();
        ReportSettings got = co_await std::move(reading);
        advTax_ = plain(got.advanceTaxRate);
        advNi_ = plain(got.advanceNiRate);
        withRate_ = plain(got.withholdingRate);
        emails_ = AcctSettingsLogic::joinEmails(got.extraEmails);
        s = std::move(got);
        Q_EMIT textsLoaded();
        Q_EMIT changed();
    } catch (const ApiException &e) {
        setError(userMessage(e));
    }
}

void AcctSettingsModel::save()
{
    if (!s || busy_)
        return;
    const QStringList emails = AcctSettingsLogic::splitEmails(emails_);
    if (emails.size() > AcctSettingsLogic::MAX_EMAILS) {
        app.toast(QStringLiteral("אפשר להזין עד 5 כתובות דוא״ל"));
        return;
    }
    const auto tax = AcctSettingsLogic::readRate(advTax_);
    const auto ni = AcctSettingsLogic::readRate(advNi_);
    const auto with = AcctSettingsLogic::readRate(withRate_);
    if (!tax || !ni || !with) {
        setError(QStringLiteral("השיעור אינו תקין"));
        return;
    }
    ReportSettings copy = *s;
    copy.extraEmails = emails;
    copy.advanceTaxRate = *tax;
    copy.advanceNiRate = *ni;
    copy.withholdingRate = *with;
    copy.withholdingFile = copy.withholdingFile.trimmed();
    setBusy(true);
    setError(std::nullopt);
    // Not the page's: the write ends, and tells, after the page went.
    AppModel *a = &app;
    const QPointer<AcctSettingsModel> self(this);
    // The settings are the business open now's. Once another opens (the page gone with
    // the business it showed), nothing of the write is told or read there.
    const std::optional<QString> business = BusinessStore::of(app).openBusinessId();
    app.detached([a, self, copy, business]() -> Task<void> {
        // True once another business has opened, the page then no longer busy.
        const auto elsewhere = [a, &self, &business] {
            if (BusinessStore::of(*a).openBusinessId() == business)
                return false;
            if (self)
                self->setBusy(false);
            return true;
        };
        bool lost = false;
        try {
            auto saving = a->grave([a, copy] { return apiOf<ReportsApi>(*a).updateReportSettings(copy); });
            ReportSettings stored = co_await std::move(saving);
            if (elsewhere())
                co_return;
            if (self) {
                self->s = std::move(stored);
                Q_EMIT self->changed();
            }
            auto catalog = BusinessStore::of(*a).refreshCatalog();
            co_await std::move(catalog);
            if (elsewhere())
                co_return;
            a->toast(QStringLiteral("ההגדרות נשמרו"));
        } catch (...) {
            if (elsewhere())
                co_return;
            const std::exception_ptr failure = std::current_exception();
            lost = outcomeUnknown(failure);
            if (const auto text = userMessage(failure)) {
                a->toast(*text);
                // Not known whether it was kept: said on the page until the record tells.
                if (lost && self)
                    self->setError(*text);
            }
        }
        if (lost) {
            // The whole record was put: whether the server holds it is read from it.
            auto reading = AppModelSupport::maybe(apiOf<ReportsApi>(*a).reportSettings());
            const std::optional<ReportSettings> held = co_await std::move(reading);
            if (elsewhere())
                co_return;
            if (held) {
                ReportSettings sent = copy;
                sent.booksLockedUntil = held->booksLockedUntil;
                sent.lastMonthlyExport = held->lastMonthlyExport;
                const bool kept = sent == *held;
                if (self) {
                    if (kept)
                        self->s = *held;
                    // Not kept: what was typed stays, for the next press.
                    self->setError(kept ? std::nullopt : std::optional<QString>(SETTINGS_NOT_SAVED));
                    Q_EMIT self->changed();
                }
                if (kept) {
                    try {
                        auto catalog = BusinessStore::of(*a).refreshCatalog();
                        co_await std::move(catalog);
                    } catch (...) {
                        // The write is told by the record read: a catalog not read leaves the screens as they were.
                    }
                }
                if (elsewhere())
                    co_return;
                a->toast(kept ? QStringLiteral("ההגדרות נשמרו") : SETTINGS_NOT_SAVED);
            }
        }
        if (self)
            self->setBusy(false);
    });
}

void AcctSettingsModel::unlock()
{
    if (unlocking_)
        return;
    setUnlocking(true);
    setError(std::nullopt);
    AppModel *a = &app;
    const QPointer<AcctSettingsModel> self(this);
    // As the settings saved: once another business opens, nothing of it is told there.
    const std::optional<QString> business = BusinessStore::of(app).openBusinessId();
    app.detached([a, self, business]() -> Task<void> {
        // True once another business has opened, the lock then no longer busy.
        const auto elsewhere = [a, &self, &business] {
            if (BusinessStore::of(*a).openBusinessId() == business)
                return false;
            if (self)
                self->setUnlocking(false);
            return true;
        };
        bool lost = false;
        try {
            auto opening = a->grave([a] { return apiOf<ReportsApi>(*a).unlockVatPeriod(); });
            co_await std::move(opening);
            if (elsewhere())
                co_return;
            if (self && self->s) {
                self->s->booksLockedUntil.clear();
                Q_EMIT self->changed();
            }
            a->toast(QStringLiteral("הנעילה נפתחה"));
            // Every screen that treats the books as locked reads the catalog.
            auto catalog = BusinessStore::of(*a).refreshCatalog();
            co_await std::move(catalog);
        } catch (...) {
            if (elsewhere())
                co_return;
            const std::exception_ptr failure = std::current_exception();
            lost = outcomeUnknown(failure);
            if (const auto text = userMessage(failure)) {
                a->toast(*text);
                // The lock still shown: the failure stays by it.
                if (self)
                    self->setError(*text);
            }
        }
        if (lost) {
            // Whether the period was opened is read from the record.
            auto reading = AppModelSupport::maybe(apiOf<ReportsApi>(*a).reportSettings());
            const std::optional<ReportSettings> held = co_await std::move(reading);
            if (elsewhere())
                co_return;
            if (held) {
                const bool opened = held->booksLockedUntil.isEmpty();
                if (self && self->s) {
                    self->s->booksLockedUntil = held->booksLockedUntil;
                    self->setError(opened ? std::nullopt : std::optional<QString>(GENERIC_FAILURE));
                    Q_EMIT self->changed();
                }
                a->toast(opened ? QStringLiteral("הנעילה נפתחה") : GENERIC_FAILURE);
                if (opened) {
                    try {
                        auto catalog = BusinessStore::of(*a).refreshCatalog();
                        co_await std::move(catalog);
                    } catch (...) {
                        // The write is told by the record read: a catalog not read leaves the screens as they were.
                    }
                }
            }
        }
        if (self)
            self->setUnlocking(false);
    });
}
