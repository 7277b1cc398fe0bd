/*
 * Makes a uniform-structure export or has it sent, and keeps the outcome where the screen can read
 * it. run() and send() mark the model busy, clear the last error and hand a coroutine to the
 * application model, which awaits the server and writes back through the setters. Both coroutines
 * share the busy flag and the error, and reach the model through a QPointer tested again after the
 * wait.
 */
#include "Core/ui/reports/ExportLogic.h"

#include "Core/Assign.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/ReportsApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/ModelApi.h"

#include <QPointer>

namespace {

// The strings and the pointer are taken by value because the coroutine outlives the call to run();
// references to its arguments would dangle.
Task<void> exportRun(AppModel &app, QPointer<ExportModel> model, QString from, QString to)
{
    try {
        ReportsApi *api = &apiOf<ReportsApi>(app);
        auto making = app.grave([api, from, to] { return api->exportOpenFormat(from, to); });
        OpenFormatExport made = co_await std::move(making);
        if (model)
            model->setResult(std::move(made));
    } catch (...) {
        if (model)
            model->setError(userMessage(std::current_exception(), GENERIC_FAILURE, Declined::said));
    }
    // Reached after success and failure alike, since the handler above lets nothing out; otherwise
    // the screen would stay busy.
    if (model)
        model->setBusy(false);
}

Task<void> exportSend(AppModel &app, QPointer<ExportModel> model, QString from, QString to)
{
    try {
        ReportsApi *api = &apiOf<ReportsApi>(app);
        auto sending = app.grave([api, from, to] { return api->sendOpenFormat(from, to); });
        const std::pair<QString, QString> sent = co_await std::move(sending);
        if (model)
            model->setSentTo(sent.first);
        QString text = QStringLiteral("הקבצים נשלחו אל ") + sent.first;
        // The server's second text follows as its own sentence, "a" and "b" giving "a. b"; an
        // empty one adds no stray full stop.
        if (!sent.second.isEmpty())
            text += QStringLiteral(". ") + sent.second;
        app.toast(text);
    } catch (...) {
        if (model)
            model->setError(userMessage(std::current_exception(), GENERIC_FAILURE, Declined::said));
    }
    if (model)
        model->setBusy(false);
}

} // namespace

ExportModel::ExportModel(AppModel &app, QObject *parent) : QObject(parent), app_(app) {}

ExportModel::~ExportModel() = default;

void ExportModel::setResult(std::optional<OpenFormatExport> value)
{
    assignChanged(*this, result_, std::move(value), &ExportModel::resultChanged);
}

void ExportModel::setBusy(bool value)
{
    assignChanged(*this, busy_, value, &ExportModel::busyChanged);
}

void ExportModel::setError(std::optional<QString> value)
{
    assignChanged(*this, error_, std::move(value), &ExportModel::errorChanged);
}

void ExportModel::setSentTo(std::optional<QString> value)
{
    assignChanged(*this, sentTo_, std::move(value), &ExportModel::sentToChanged);
}

void ExportModel::run(QString from, QString to)
{
    setBusy(true);
    setError(std::nullopt);
    // The lambda takes the application model and a guarded pointer instead of `this`, which may be
    // deleted before the task ends.
    AppModel &app = app_;
    const QPointer<ExportModel> self(this);
    app.detached([&app, self, from, to] { return exportRun(app, self, from, to); });
}

void ExportModel::send(QString from, QString to)
{
    setBusy(true);
    setError(std::nullopt);
    AppModel &app = app_;
    const QPointer<ExportModel> self(this);
    app.detached([&app, self, from, to] { return exportSend(app, self, from, to); });
}
