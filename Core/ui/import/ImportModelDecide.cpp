// The user's decisions on an import: connect a source by its credentials, commit
// a reviewed run, cancel, reset, undo, import a kept backup again, delete one,
// open a past run, and whether a finished run counts in the VAT reports.

#include "Core/data/api/ImportApi.h"
#include "Core/ui/import/ImportModel.h"

#include "Core/data/ApiException.h"
#include "Core/data/SessionStore.h"
#include "Core/data/UserMessage.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppServices.h"
#include "Core/ui/ModelApi.h"

void ImportModel::connect(ImportSource source)
{
    if (busy_)
        return;
    QMap<QString, QString> credentials;
    for (const ImportField &field : source.fields) {
        const QString value = values_.value(valueKey(source, field)).trimmed();
        // Every field is required: one left blank, or holding only spaces, ends the call before
        // busy_ or the shown error changes. " abc " is sent as "abc", while values_ keeps the text
        // as typed.
        if (value.isEmpty())
            return;
        credentials.insert(field.key, value);
    }
    setBusy(true);
    setErr(std::nullopt);
    // The guard used by the tasks here: forget() raises gen, so a task begun under 3 that finds 4
    // after its co_await leaves without touching the next business's state.
    const quint64 g = gen;
    launch([this, source, credentials, g]() -> Task<void> {
        ImportApi *api = &apiOf<ImportApi>(app);
        try {
            const QString key = source.source;
            auto connecting = app.grave([api, key, credentials] { return api->importConnect(key, credentials); });
            ImportState s = co_await std::move(connecting);
            if (g != gen)
                co_return;
            set(std::move(s));
            // The typed secrets are not kept once the server holds them.
            QMap<QString, QString> left = values_;
            // Removal starts from values_ as it is after the answer, so what the user typed for
            // other sources meanwhile stays.
            for (const ImportField &field : source.fields)
                left.remove(valueKey(source, field));
            setValues(std::move(left));
            resume();
        } catch (...) {
            // A failure here goes to the error field, not a toast; userMessage() gives no text for
            // a declined prompt or a cancellation, so those leave it empty.
            if (g == gen)
                if (const std::optional<QString> text = userMessage(std::current_exception()))
                    setErr(*text);
        }
        if (g == gen)
            setBusy(false);
    });
}

void ImportModel::commit(bool inReports, bool useBusinessDetails)
{
    if (!state_ || busy_)
        return;
    // The id is taken now because state_ may hold another run, or none, by the time the task uses
    // it.
    const QString id = state_->batch.id;
    setBusy(true);
    const quint64 g = gen;
    launch([this, id, inReports, useBusinessDetails, g]() -> Task<void> {
        ImportApi *api = &apiOf<ImportApi>(app);
        try {
            auto committing = app.grave(
                [api, id, inReports, useBusinessDetails] { return api->importCommit(id, inReports, useBusinessDetails); });
            ImportState s = co_await std::move(committing);
            if (g != gen)
                co_return;
            set(std::move(s));
            // Busy covers the request alone and is cleared before write() carries the commit on.
            setBusy(false);
            write();
        } catch (...) {
            if (g == gen) {
                toastFailure(std::current_exception());
                setBusy(false);
            }
        }
    });
}

bool ImportModel::goesOnAfter(std::exception_ptr failure, quint64 g)
{
    const Failure f = failureOf(failure);
    if (f.kind == Failure::Kind::api) {
        if (g == gen)
            toastFailure(failure);
        // True even when the business has changed, so callers compare g with gen again before they
        // touch anything.
        return true;
    }
    return f.kind == Failure::Kind::declined;
}

void ImportModel::cancel()
{
    if (!state_)
        return;
    const QString id = state_->batch.id;
    // Stopped before the request goes out, so the loop doesn't go on driving a run that is being
    // cancelled.
    tasks.cancel("loop");
    const quint64 g = gen;
    launch([this, id, g]() -> Task<void> {
        ImportApi *api = &apiOf<ImportApi>(app);
        try {
            auto cancelling = app.grave([api, id] { return api->importCancel(id); });
            co_await std::move(cancelling);
        } catch (...) {
            // Declined: the run is dropped here all the same.
            if (!goesOnAfter(std::current_exception(), g))
                co_return;
        }
        // Reached on success, refusal and a declined prompt alike: a refused cancellation is
        // toasted and the run still leaves the screen.
        if (g == gen)
            reset();
    });
}

void ImportModel::reset()
{
    // Purely local: no request cancels the run on the server, which is what cancel() does before
    // calling this. The loop ends before the state it works on is cleared, and the saved id goes
    // too, so the next start() doesn't reopen the run.
    tasks.cancel("loop");
    setState(std::nullopt);
    sessionOf(app).setImportId(biz(), std::nullopt);
    setErr(std::nullopt);
    setStopped(false);
    setUnsent(std::nullopt);
    loadHistory();
}

void ImportModel::undo(QString id)
{
    if (busy_)
        return;
    setBusy(true);
    const quint64 g = gen;
    launch([this, id, g]() -> Task<void> {
        ImportApi *api = &apiOf<ImportApi>(app);
        try {
            auto undoing = app.grave([api, id] { return api->importUndo(id); });
            co_await std::move(undoing);
            if (g != gen)
                co_return;
            app.toast(QStringLiteral("הייבוא בוטל"));
            // Undoing changes the business's data, so it is read again while busy_ still holds off
            // other decisions. A refusal of this reload is handled below like one of the undo
            // itself.
            auto reloading = BusinessStore::of(app).reloadBusiness();
            co_await std::move(reloading);
        } catch (...) {
            // A refusal is told; after it, or a declined prompt, the history is
            // read again.
            if (!goesOnAfter(std::current_exception(), g)) {
                // A cancellation frees busy_ and does nothing more.
                if (g == gen)
                    setBusy(false);
                co_return;
            }
        }
        if (g != gen)
            co_return;
        setBusy(false);
        loadHistory();
    });
}

void ImportModel::importAgain(QString id)
{
    if (busy_)
        return;
    setBusy(true);
    setErr(std::nullopt);
    const quint64 g = gen;
    launch([this, id, g]() -> Task<void> {
        ImportApi *api = &apiOf<ImportApi>(app);
        try {
            auto again = app.grave([api, id] { return api->importBackupAgain(id); });
            const ImportUploadOut out = co_await std::move(again);
            if (g != gen)
                co_return;
            // Cleared before take(), which handles the answer the same way as an upload's.
            setBusy(false);
            take(out);
        } catch (...) {
            // Three outcomes: a refusal is toasted and the history read again, a declined prompt
            // only reads the history, and anything else just frees busy_.
            const Failure failure = failureOf(std::current_exception());
            if (g == gen) {
                setBusy(false);
                if (failure.kind == Failure::Kind::api)
                    toastFailure(std::current_exception());
                if (failure.kind == Failure::Kind::api || failure.kind == Failure::Kind::declined)
                    loadHistory();
            }
        }
    });
}

void ImportModel::dropBackup(QString id)
{
    // Neither checks nor sets busy_, so a backup can be deleted while another decision is under
    // way.
    const quint64 g = gen;
    launch([this, id, g]() -> Task<void> {
        ImportApi *api = &apiOf<ImportApi>(app);
        try {
            auto dropping = app.grave([api, id] { return api->deleteImportBackup(id); });
            co_await std::move(dropping);
            if (g == gen)
                app.toast(QStringLiteral("הגיבוי נמחק"));
        } catch (...) {
            if (!goesOnAfter(std::current_exception(), g))
                co_return;
        }
        if (g == gen)
            loadHistory();
    });
}

void ImportModel::open(QString id)
{
    const quint64 g = gen;
    launch([this, id, g]() -> Task<void> {
        try {
            // The run read replaces whichever one was open, and resume() goes on from its state as
            // it does after connect(). If the read fails, the open run stays as it was.
            auto reading = apiOf<ImportApi>(app).importRead(id);
            ImportState s = co_await std::move(reading);
            if (g != gen)
                co_return;
            set(std::move(s));
            resume();
        } catch (...) {
            if (g == gen)
                toastFailure(std::current_exception());
        }
    });
}

void ImportModel::setReports(ImportBatch batch, bool include)
{
    if (busy_)
        return;
    setBusy(true);
    const quint64 g = gen;
    launch([this, batch, include, g]() -> Task<void> {
        try {
            // No business is named, unlike in setAutoReports(), where an item of the plan may
            // belong to another one.
            auto setting = apiOf<ImportApi>(app).importSetReports(batch.id, include, std::nullopt);
            const std::pair<bool, bool> answer = co_await std::move(setting);
            if (g != gen)
                co_return;
            // The list is copied after the answer, so a history loaded during the request isn't
            // lost. If the batch is no longer in it, no entry changes and the toast still shows.
            QList<ImportBatch> list = history_;
            for (ImportBatch &b : list) {
                // The server's answer decides: if inclusion was asked for and it answers false,
                // the entry becomes false and the toast says the documents left the reports.
                if (b.id == batch.id)
                    b.inReports = answer.first;
            }
            setHistory(std::move(list));
            app.toast(reportsToast(answer.first, answer.second));
        } catch (...) {
            if (g == gen)
                toastFailure(std::current_exception());
        }
        if (g == gen)
            setBusy(false);
    });
}
