/*
 * Keeps the state of the year-end page: it reads one year's summary, saves the form 6111 settings
 * and hands downloads to the AccountantStore. The form 6111 button can lead to the settings or to
 * the partial-year warning first, and both paths come back to file6111 when the user goes on. A
 * failed load leaves its words in err_, while a failed save is told in a toast. The page learns of
 * new state through changed().
 */
#include "Core/ui/accountant/YearEndModel.h"

#include "Core/Assign.h"
#include "Core/data/ApiChange.h"
#include "Core/data/ApiException.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/AccountantApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/accountant/AccountantStore.h"
#include "Core/ui/accountant/YearEndTexts.h"

YearEndModel::YearEndModel(AppModel &app) : app(app)
{
    // The summary counts the documents, the expenses, the bank and the payroll's
    // salaries: a page left open in a tab reads again when any of them changes.
    AppChanges::of(app).onChange(this, {u"year-end", u"expenses", u"bank", u"documents", u"payroll"}, [this] { load(); });
    // The busy key lives in the store, so its signal is passed on as changed(); without this the
    // page would not hear that a download began or ended.
    connect(&AppStores::of(app).feature<AccountantStore>(), &AccountantStore::busyChanged, this, &YearEndModel::changed);
}

QString YearEndModel::busy() const
{
    return AppStores::of(app).feature<AccountantStore>().yearEndBusy();
}

void YearEndModel::load()
{
    tasks.start("load", [this] { return read(); });
}

Task<void> YearEndModel::read()
{
    try {
        auto reading = apiOf<AccountantApi>(app).yearEnd(asked);
        YearEndData answer = co_await std::move(reading);
        assignChanged(*this, data_, std::optional<YearEndData>(std::move(answer)), &YearEndModel::changed);
        assignChanged(*this, err_, std::optional<QString>(), &YearEndModel::changed);
    } catch (const ApiException &e) {
        // data_ stays as it was: a failed reload keeps the last summary next to the error, while
        // after pickYear there is no summary to keep.
        assignChanged(*this, err_, std::optional<QString>(userMessage(e)), &YearEndModel::changed);
    }
}

void YearEndModel::pickYear(qint64 year)
{
    // Compares with the year that came, not with the one asked for: if 0 was asked and 2025 came,
    // picking 2025 reads nothing and asked stays 0.
    if (data_ && data_->year == year)
        return;
    asked = year;
    assignChanged(*this, data_, std::optional<YearEndData>(), &YearEndModel::changed);
    load();
}

void YearEndModel::package(qint64 part, SaveFile save)
{
    if (!data_)
        return;
    // The year comes from the loaded data, since asked may still be 0.
    AppStores::of(app).feature<AccountantStore>().yearEndFile(yePackKey(part), data_->year, part, data_->asOf, std::move(save));
}

void YearEndModel::file6111(qint64 year, SaveFile save)
{
    AppStores::of(app).feature<AccountantStore>().yearEndFile(YE_6111_KEY, year, 0, QString(), std::move(save));
}

void YearEndModel::form6111(SaveFile save)
{
    if (!data_)
        return;
    switch (ye6111Step(*data_)) {
    case Ye6111::problems:
        app.toast(yeProblems(data_->problems));
        break;
    case Ye6111::settings:
        assignChanged(*this, settings_, std::optional<bool>(true), &YearEndModel::changed);
        break;
    case Ye6111::download:
        file6111(data_->year, std::move(save));
        break;
    case Ye6111::partialAlert:
        // A copy of the whole summary, so the warning keeps the year it was opened for even if
        // data_ changes under it.
        assignChanged(*this, partial_, data_, &YearEndModel::changed);
        break;
    }
}

void YearEndModel::downloadPartial(SaveFile save)
{
    if (!partial_)
        return;
    // Taken before closePartial(), which empties partial_.
    const qint64 year = partial_->year;
    closePartial();
    file6111(year, std::move(save));
}

void YearEndModel::closePartial()
{
    assignChanged(*this, partial_, std::optional<YearEndData>(), &YearEndModel::changed);
}

void YearEndModel::openSettings()
{
    assignChanged(*this, settings_, std::optional<bool>(false), &YearEndModel::changed);
}

void YearEndModel::closeSettings()
{
    assignChanged(*this, settings_, std::optional<bool>(), &YearEndModel::changed);
}

void YearEndModel::saveSettings(const QString &branch, const QString &kind, SaveFile save)
{
    if (!settings_ || !data_)
        return;
    // One save at a time, from the button and from Return in the branch alike.
    if (isSaving)
        return;
    if (const auto refusal = yeSettingsRefusal(branch, kind)) {
        app.toast(*refusal);
        return;
    }
    isSaving = true;
    Q_EMIT changed();
    // Both values are read now, because the sheet may close or data_ may change while the save is
    // under way.
    const bool then = *settings_;
    const qint64 year = data_->year;
    const QString b = yeBranchTrimmed(branch);
    const qint64 k = kind.toLongLong();
    tasks.start("settings", [this, b, k, then, year, save] { return saveTask(b, k, then, year, save); });
}

Task<void> YearEndModel::saveTask(QString branch, qint64 kind, bool then, qint64 year, SaveFile save)
{
    try {
        // The page reads the year again itself, once: the save is its own write.
        AccountantApi &api = apiOf<AccountantApi>(app);
        auto saving = ApiChange::writtenBy(this, [&api, &branch, kind] { return api.yearEndSettings(branch, kind); });
        co_await std::move(saving);
    } catch (const ApiException &e) {
        // settings_ is left set, so the sheet stays open and the user can try again.
        isSaving = false;
        Q_EMIT changed();
        app.toast(userMessage(e));
        co_return;
    }
    isSaving = false;
    // The sheet closes before the year is read again: from here the settings are saved, and a
    // failed read only gives a toast and ends the chain, with no download.
    assignChanged(*this, settings_, std::optional<bool>(), &YearEndModel::changed);
    YearEndData fresh;
    try {
        auto reading = apiOf<AccountantApi>(app).yearEnd(year);
        fresh = co_await std::move(reading);
    } catch (const ApiException &e) {
        app.toast(userMessage(e));
        co_return;
    }
    assignChanged(*this, data_, std::optional<YearEndData>(fresh), &YearEndModel::changed);
    if (!fresh.problems.isEmpty()) {
        app.toast(yeProblems(fresh.problems));
        co_return;
    }
    if (!then)
        co_return;
    // The same choice as in ye6111Step once there are no problems: a partial year warns first, a
    // full one downloads at once.
    if (!fresh.startsAt.isEmpty())
        assignChanged(*this, partial_, std::optional<YearEndData>(fresh), &YearEndModel::changed);
    else
        file6111(fresh.year, save);
}
