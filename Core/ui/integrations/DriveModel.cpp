/*
 * Runs the Drive page: reads the backup's status and carries out its actions, each as a piece of
 * work handed to one runner. The runner lets a single action through at a time, shows the text the
 * work returns, if it returns one, starts a new status read after success and turns a failure into
 * a toast. Connecting and choosing a folder return no text but emit the address to open. Saving
 * reports is the longest work, with a settings read and three report requests in sequence.
 */
#include "Core/ui/integrations/DriveModel.h"

#include "Core/Assign.h"
#include "Core/data/ApiException.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/IntegrationsApi.h"
#include "Core/data/api/ReportsApi.h"
#include "Core/data/records/Reports.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/integrations/DriveReports.h"

// The month starts at the one before today's in Israel: in March 2025 it is "2025-02", in January
// 2025 "2024-12".
DriveModel::DriveModel(AppModel &app)
    : app(app), st(apiOf<IntegrationsApi>(app).peek([](IntegrationsApi &a) { return a.driveStatus(); })),
      month_(DriveReports::firstMonth(israelToday()))
{
    // A status read a moment ago draws at once; the read on showing follows it.
    AppChanges::of(app).onChange(this, {u"drive"}, [this] { load(); });
}

// The text is kept unchecked; reports() parses it when the reports are saved.
void DriveModel::setMonth(const QString &month)
{
    assignChanged(*this, month_, month, &DriveModel::changed);
}

bool DriveModel::reportsShown() const
{
    // The order matters: the status and the user are each tested for presence before they are
    // looked into, so the answer is no until both are known.
    return st && st->status == u"active" && app.me() && app.me()->permissions.contains(QStringLiteral("vat.view"));
}

void DriveModel::load()
{
    tasks.start("load", [this] { return read(); });
}

Task<void> DriveModel::read()
{
    try {
        auto reading = apiOf<IntegrationsApi>(app).driveStatus();
        DriveStatus answer = co_await std::move(reading);
        assignChanged(*this, st, std::optional<DriveStatus>(std::move(answer)), &DriveModel::changed);
        assignChanged(*this, err_, std::optional<QString>(), &DriveModel::changed);
    } catch (const ApiException &e) {
        assignChanged(*this, err_, std::optional<QString>(userMessage(e)), &DriveModel::changed);
    }
}

// A press while an action runs is dropped, not queued.
void DriveModel::run(Work work)
{
    if (busy_)
        return;
    busy_ = true;
    Q_EMIT changed();
    tasks.start([this, work] { return running(work); });
}

// The work is taken by value so that it lives in this coroutine's frame: the task it makes reads
// the lambda's captures through it, and they must last until that task ends.
Task<void> DriveModel::running(Work work)
{
    try {
        auto doing = work();
        const std::optional<QString> told = co_await std::move(doing);
        if (told)
            app.toast(*told);
        // Only starts the read and does not wait for it, so the busy flag may fall before the new
        // status is in.
        load();
    } catch (...) {
        // A refusal is told in the server's words, a declined step-up prompt in
        // its own; a cancellation says nothing.
        if (const auto text = failureOf(std::current_exception(), GENERIC_FAILURE, Declined::said).text)
            app.toast(*text);
    }
    // Reached after success, refusal and cancellation alike, since the handler above catches
    // everything.
    busy_ = false;
    Q_EMIT changed();
}

void DriveModel::connectDrive()
{
    AppModel *model = &app;
    // The page may be gone by the time the address arrives; the pointer is then null and the
    // address is dropped. The app is captured by itself, so the call does not reach through the
    // page.
    const QPointer<DriveModel> self(this);
    run([model, self]() -> Task<std::optional<QString>> {
        auto call = model->grave([model] { return apiOf<IntegrationsApi>(*model).driveConnect(); });
        const QString url = co_await std::move(call);
        if (self)
            Q_EMIT self->openAddress(url);
        co_return std::nullopt;
    });
}

// Takes the same course as connectDrive(), with the address for choosing a folder.
void DriveModel::pickFolder()
{
    AppModel *model = &app;
    const QPointer<DriveModel> self(this);
    run([model, self]() -> Task<std::optional<QString>> {
        auto call = model->grave([model] { return apiOf<IntegrationsApi>(*model).drivePickStart(); });
        const QString url = co_await std::move(call);
        if (self)
            Q_EMIT self->openAddress(url);
        co_return std::nullopt;
    });
}

void DriveModel::disconnectDrive()
{
    AppModel *model = &app;
    run([model]() -> Task<std::optional<QString>> {
        auto call = model->grave([model] { return apiOf<IntegrationsApi>(*model).driveDisconnect(); });
        QString message = co_await std::move(call);
        // The returned message becomes the toast, and the status read that follows shows the new
        // state.
        co_return std::optional<QString>(std::move(message));
    });
}

void DriveModel::resetFolder()
{
    AppModel *model = &app;
    run([model]() -> Task<std::optional<QString>> {
        auto call = model->grave([model] { return apiOf<IntegrationsApi>(*model).driveFolderReset(); });
        QString message = co_await std::move(call);
        co_return std::optional<QString>(std::move(message));
    });
}

void DriveModel::syncNow()
{
    AppModel *model = &app;
    run([model]() -> Task<std::optional<QString>> {
        auto call = apiOf<IntegrationsApi>(*model).driveSync();
        const DriveStatus after = co_await std::move(call);
        // Both counts must be zero for the full success text: with 0 pending and 2 failed, the
        // user is told that some files are not saved yet.
        co_return std::optional<QString>(after.pending == 0 && after.failed == 0 ? QStringLiteral("הכול שמור ב-Drive")
                                                                                  : QStringLiteral("חלק מהקבצים עוד לא נשמרו"));
    });
}

void DriveModel::saveReports()
{
    AppModel *model = &app;
    // Copied at the press, so choosing another month meanwhile does not alter the reports under
    // way.
    const QString month = month_;
    run([model, month] { return reports(model, month); });
}

// The requests go one after another, and a throw from one skips those after it and the summary,
// leaving running() to tell the reason. Reports already asked for are not undone.
Task<std::optional<QString>> DriveModel::reports(AppModel *app, QString month)
{
    const auto period = YearMonth::parseOrNull(month);
    if (!period)
        throw CancelledError(); // not a month: nothing to send, nothing to tell
    qint64 vatMonths = 1;
    try {
        auto reading = apiOf<ReportsApi>(*app).reportSettings();
        const ReportSettings settings = co_await std::move(reading);
        vatMonths = settings.vatMonths;
    } catch (const CancelledError &) {
        // Must come before the general handler, which would take a cancellation for missing
        // settings and go on to send the reports.
        throw;
    } catch (...) {
        // Without the settings the VAT report is asked for the month alone.
    }
    IntegrationsApi &api = apiOf<IntegrationsApi>(*app);
    QList<DriveFile> files;
    auto income = api.driveReport(QStringLiteral("income"), *period, 1);
    files += co_await std::move(income);
    auto expense = api.driveReport(QStringLiteral("expense"), *period, 1);
    files += co_await std::move(expense);
    // For "2025-04" with two-month VAT periods the report starts at 2025-03 and spans 2 months;
    // with one-month periods it is April alone. Income and expense above cover just the chosen
    // month in either case.
    auto vat = api.driveReport(QStringLiteral("vat"), DriveReports::vatStart(*period, vatMonths), vatMonths);
    files += co_await std::move(vat);
    // A file can come back unsaved without a throw; the first such file decides the text, by its
    // own error if it has one.
    co_return std::optional<QString>(DriveReports::outcome(files));
}
