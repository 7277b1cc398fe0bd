#include "Core/ui/settings/AcctSettingsModel.h"

#include "Core/Assign.h"
#include "Core/data/ApiException.h"
#include "Core/data/Money.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/ReportsApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/settings/AcctSettingsLogic.h"

#include <QPointer>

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
    app.detached([a, self, copy]() -> Task<void> {
        try {
            auto saving = a->grave([a, copy] { return apiOf<ReportsApi>(*a).updateReportSettings(copy); });
            ReportSettings stored = co_await std::move(saving);
            if (self) {
                self->s = std::move(stored);
                Q_EMIT self->changed();
            }
            auto catalog = BusinessStore::of(*a).refreshCatalog();
            co_await std::move(catalog);
            a->toast(QStringLiteral("ההגדרות נשמרו"));
        } catch (...) {
            if (const auto text = userMessage(std::current_exception()))
                a->toast(*text);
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
    AppModel *a = &app;
    const QPointer<AcctSettingsModel> self(this);
    app.detached([a, self]() -> Task<void> {
        try {
            auto opening = a->grave([a] { return apiOf<ReportsApi>(*a).unlockVatPeriod(); });
            co_await std::move(opening);
            if (self && self->s) {
                self->s->booksLockedUntil.clear();
                Q_EMIT self->changed();
            }
            a->toast(QStringLiteral("הנעילה נפתחה"));
            // Every screen that treats the books as locked reads the catalog.
            auto catalog = BusinessStore::of(*a).refreshCatalog();
            co_await std::move(catalog);
        } catch (...) {
            if (const auto text = userMessage(std::current_exception()))
                a->toast(*text);
        }
        if (self)
            self->setUnlocking(false);
    });
}
