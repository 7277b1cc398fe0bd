/*
 * Carries an import run from the opening of the screen through the server's reading and
 * committing. start() loads the sources, brings back the saved automatic plan and the saved run,
 * takes a waiting backup archive and then resumes whatever the run's status calls for. The loop
 * calls advance() pass after pass, and set() stores the state that comes back together with the id
 * that lets a later start find the run again. Jobs remember the value of gen they began with and
 * compare it after their awaits: forget() raises it, so an answer for the business just left
 * changes nothing.
 */
#include "Core/ui/import/ImportModel.h"

#include "Core/Clock.h"
#include "Core/Json.h"
#include "Core/LocalFile.h"
#include "Core/ThreadPool.h"
#include "Core/data/ApiException.h"
#include "Core/data/ErrorCodes.h"
#include "Core/data/BucketPut.h"
#include "Core/data/SessionStore.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/ImportApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppServices.h"
#include "Core/ui/ModelApi.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QPointer>

namespace {

// The failures a loop waits out and tries again. A step whose answer was lost
// ("outcome_unknown") is one of them: the run is the server's, and the next step
// goes on from wherever it got to.
bool transient(const ApiException &e)
{
    return e.transient() || e.code == u"import_retry" || e.code == ErrorCode::OUTCOME_UNKNOWN;
}

qint64 clockMs()
{
    return Clock::current().now().count();
}

} // namespace

ImportModel::ImportModel(AppModel &app) : FeatureStore(app)
{
    // The first draw may find the sources in the recent answers; nothing is asked here.
    sources_ = apiOf<ImportApi>(app).peek([](ImportApi &a) { return a.importSources(); });
    // Copies a run that was stopped left behind go (off the main thread).
    const QString folder = copyFolder();
    if (!folder.isEmpty()) {
        // The jobs hold their own copy of the path, so the pool thread reads no member of the
        // store.
        tasks.start([folder]() -> Task<void> {
            auto clearing = Async::runInPool([folder] {
                QDir dir(folder);
                for (const QString &name : dir.entryList({QStringLiteral("upload-*.zip")}, QDir::Files))
                    dir.remove(name);
                BucketPut::removeLeftovers(folder);
            });
            co_await std::move(clearing);
        });
    }
}

ImportModel::~ImportModel() = default;

// ---- Fields ----

void ImportModel::setSources(std::optional<QList<ImportSource>> value)
{
    assign(sources_, std::move(value), &ImportModel::sourcesChanged);
}

void ImportModel::setLoadError(std::optional<QString> value)
{
    assign(loadError_, std::move(value), &ImportModel::loadErrorChanged);
}

void ImportModel::setState(std::optional<ImportState> value)
{
    assign(state_, std::move(value), &ImportModel::stateChanged);
}

void ImportModel::setHistory(QList<ImportBatch> value)
{
    assign(history_, std::move(value), &ImportModel::historyChanged);
}

void ImportModel::setBackups(QList<KeptBackup> value)
{
    assign(backups_, std::move(value), &ImportModel::backupsChanged);
}

void ImportModel::setErr(std::optional<QString> value)
{
    assign(err_, std::move(value), &ImportModel::errChanged);
}

void ImportModel::setBusy(bool value)
{
    assign(busy_, value, &ImportModel::busyChanged);
}

void ImportModel::setStopped(bool value)
{
    assign(stopped_, value, &ImportModel::stoppedChanged);
}

void ImportModel::setValues(QMap<QString, QString> value)
{
    assign(values_, std::move(value), &ImportModel::valuesChanged);
}

void ImportModel::setAuto(std::optional<AutoPlan> value)
{
    assign(auto_, std::move(value), &ImportModel::autoPlanChanged);
}

void ImportModel::setSending(std::optional<double> value)
{
    assign(sending_, value, &ImportModel::sendingChanged);
}

void ImportModel::setUnsent(std::optional<QString> value)
{
    // A copy nothing holds any more goes.
    if (unsent_ && unsent_ != value) {
        // Emptied before the call because dropCopy() refuses to delete the file unsent_ still
        // names. Setting the same path again deletes nothing.
        const QString old = *unsent_;
        unsent_ = std::nullopt;
        dropCopy(old);
    }
    assign(unsent_, std::move(value), &ImportModel::unsentChanged);
}

void ImportModel::setOnScreen(bool value)
{
    assign(onScreen_, value, &ImportModel::onScreenChanged);
}

void ImportModel::setOpenAsk(bool value)
{
    assign(openAsk_, value, &ImportModel::openAskChanged);
}

void ImportModel::setMorningZip(std::optional<QUrl> value)
{
    assign(morningZip_, std::move(value), &ImportModel::morningZipChanged);
}

// Changes a copy of the map and hands it to setValues(), so that a single field goes through the
// same change check and signal as the whole map.
void ImportModel::setValue(const QString &key, const QString &value)
{
    QMap<QString, QString> next = values_;
    next.insert(key, value);
    setValues(std::move(next));
}

// The source is part of the key, so two sources with a field of the same name keep separate
// values.
QString ImportModel::valueKey(const ImportSource &source, const ImportField &field)
{
    return source.source + u':' + field.key;
}

// Empty while no business is open.
QString ImportModel::biz() const
{
    return BusinessStore::of(app).business() ? BusinessStore::of(app).business()->id : QString();
}

// The plan is kept per user, while the id of a run is kept per business (biz()).
QString ImportModel::autoKey() const
{
    return u"account:" + (app.me() ? app.me()->userId : QString());
}

bool ImportModel::looping() const
{
    return tasks.isRunning("loop");
}

bool ImportModel::autoLooping() const
{
    return tasks.isRunning("auto");
}

// May be empty when no folder was set and the app has none to give; the constructor and dropCopy()
// check for that.
QString ImportModel::copyFolder() const
{
    return copies.isEmpty() ? AppModel::dataFolder(QStringLiteral("import-upload")) : copies;
}

void ImportModel::setCopyFolder(QString folder)
{
    copies = std::move(folder);
}

void ImportModel::dropCopy(const QString &file)
{
    if (file.isEmpty() || (unsent_ && *unsent_ == file))
        return;
    // Only a file inside the copy folder is the store's own.
    const QString folder = QDir::cleanPath(copyFolder());
    // Compares the file's direct parent, so a file in a subfolder is left alone too. cleanPath()
    // matters here: a trailing slash in the folder's name would make the comparison fail.
    if (folder.isEmpty() || QFileInfo(file).absolutePath() != folder)
        return;
    QFile::remove(file);
}

// Takes a run's new state and keeps the session in step: an open run has its id saved under the
// current business, while a closed status or no state clears it, so the next start does not reopen
// a finished run.
void ImportModel::set(std::optional<ImportState> value)
{
    const bool open = value && IMPORT_OPEN().contains(value->batch.status);
    // Read before the value is moved into setState() below.
    const std::optional<QString> id = open ? std::optional<QString>(value->batch.id) : std::nullopt;
    setState(std::move(value));
    sessionOf(app).setImportId(biz(), id);
}

// Without a plan the stored text is cleared.
void ImportModel::saveAuto()
{
    const std::optional<QString> text
        = auto_ ? std::optional<QString>(QString::fromUtf8(auto_->toJson().description())) : std::nullopt;
    sessionOf(app).setImportAuto(autoKey(), text);
}

// A failure for which userMessage() has no text passes without a toast.
void ImportModel::toastFailure(std::exception_ptr failure)
{
    if (const std::optional<QString> text = userMessage(failure))
        app.toast(*text);
}

// ---- Forgetting ----

void ImportModel::forget()
{
    // Raised before anything is cleared: a job that wakes later finds its own number out of date
    // and leaves the fields alone.
    ++gen;
    // The loops leave their slots, so that the next business starts its own at once.
    tasks.cancel("loop");
    tasks.cancel("auto");
    tasks.cancelAll();
    starting = false;
    followAgain = false;
    sinceMs.reset();
    // startJob() asks for the sources only when there are none, so the next start reads them
    // afresh.
    setSources(std::nullopt);
    setLoadError(std::nullopt);
    picking_.clear();
    pickedRun_.reset();
    // Not set(): with no state that would also clear the run id saved for the business open at
    // this moment, and a later start could not find the run.
    setState(std::nullopt);
    setHistory({});
    setBackups({});
    setErr(std::nullopt);
    setBusy(false);
    setStopped(false);
    setValues({});
    setAuto(std::nullopt); // read again from the user's key at the next start
    setSending(std::nullopt);
    // Deletes the unsent copy as well, when it lies in the copy folder.
    setUnsent(std::nullopt);
    setOpenAsk(false);
    setMorningZip(std::nullopt);
}

// ---- Opening ----

void ImportModel::start()
{
    // One opening at a time, and none while the loop runs. startJob() lowers the flag on its ways
    // out, except when gen has moved on: forget() has lowered it by then, and it may already
    // belong to a newer start.
    if (starting || looping())
        return;
    starting = true;
    const quint64 g = gen;
    launch([this, g] { return startJob(g); });
}

Task<void> ImportModel::startJob(quint64 g)
{
    ImportApi &api = apiOf<ImportApi>(app);
    try {
        // Sources found in the recent answers or read by an earlier start are used as they are.
        if (!sources_) {
            auto reading = api.importSources();
            QList<ImportSource> list = co_await std::move(reading);
            if (g != gen)
                co_return;
            setSources(std::move(list));
        }
    } catch (...) {
        // The sources stay absent after a failure, so the next start asks again.
        if (g == gen) {
            if (const std::optional<QString> text = userMessage(std::current_exception()))
                setLoadError(*text);
            starting = false;
        }
        co_return;
    }
    // Stored text that does not parse, or a plan without items, counts as no plan.
    if (!auto_) {
        const std::optional<QString> text = sessionOf(app).importAuto(autoKey());
        std::optional<JObj> stored;
        if (text) {
            try {
                stored = JsonParser::parse(*text).asObj();
            } catch (const JsonParseException &) {
            }
        }
        if (stored) {
            AutoPlan plan = AutoPlan::of(*stored);
            if (!plan.items.isEmpty())
                setAuto(std::move(plan));
        }
    }
    // A run already held is not read again; the saved id matters only when there is none.
    const std::optional<QString> saved = sessionOf(app).importId(biz());
    if (!state_ && saved) {
        try {
            auto reading = api.importRead(*saved);
            ImportState s = co_await std::move(reading);
            if (g != gen)
                co_return;
            set(std::move(s));
        } catch (const ApiException &e) {
            if (g != gen)
                co_return;
            // Status 0 keeps the saved id, so that a later start can try the same run again.
            if (e.status == 0) {
                setLoadError(userMessage(e));
                starting = false;
                co_return;
            }
            // The server no longer knows the run: forgotten, as if none was saved.
            setState(std::nullopt);
            sessionOf(app).setImportId(biz(), std::nullopt);
        } catch (...) {
            // Other failures end the opening without a message; the saved id stays.
            if (g == gen)
                starting = false;
            co_return;
        }
    }
    setLoadError(std::nullopt);
    starting = false;
    takeMorning();
    // A live plan is followed in addition to resume(), which looks at the single run.
    if (auto_ && auto_->live())
        followAuto();
    resume();
}

// Sends the backup archive another part left in morningZip_. While the store is busy the address
// stays there for a later call.
void ImportModel::takeMorning()
{
    const std::optional<QUrl> zip = morningZip_;
    if (!zip || busy_)
        return;
    // Cleared before the work begins, so that the archive is taken once, even if reading it fails.
    setMorningZip(std::nullopt);
    const QString file = zip->toLocalFile();
    // Taken from the archive's own path; the copy made below has a different one.
    const QString name = backupZipName(file);
    // The archive is another part's file: the store sends a copy of its own.
    setBusy(true);
    const quint64 g = gen;
    launch([this, file, name, g]() -> Task<void> {
        QString copy;
        std::optional<QString> failure;
        try {
            // Checked and opened in the pool, as a file the user picked.
            auto opening = Async::runInPool([file] { return LocalFile::open(file, MAX_BACKUP_BYTES); });
            LocalFile::Opened opened = co_await std::move(opening);
            if (opened.failure == LocalFile::Failure::tooLarge)
                failure = tooLargeText(QFileInfo(file).fileName(), MAX_BACKUP_BYTES);
            else if (opened.failure)
                failure = QStringLiteral("לא הצלחנו לקרוא את קובץ הגיבוי מהמכשיר. מתחילים שוב.");
            else {
                auto copying = copyIn(std::move(opened));
                copy = co_await std::move(copying);
            }
        } catch (const CancelledError &) {
            // A cancelled copy is not a failure to show: only the busy mark goes, and only if it
            // is still this job's.
            if (g == gen)
                setBusy(false);
            co_return;
        } catch (...) {
            failure = QStringLiteral("לא הצלחנו לקרוא את קובץ הגיבוי מהמכשיר. מתחילים שוב.");
        }
        if (failure) {
            if (g == gen) {
                setBusy(false);
                setErr(*failure);
            }
            co_return;
        }
        // The business was left while the copy was being made. Nothing else knows the file yet, so
        // it is deleted here.
        if (g != gen) {
            QFile::remove(copy);
            co_return;
        }
        setBusy(false);
        sendBackup(copy, name, true);
    });
}

// Picks up where the run stands: no run shows the history, "reading" and "committing" restart
// their loop, and another status starts nothing.
void ImportModel::resume()
{
    if (!state_) {
        loadHistory();
        return;
    }
    if (state_->batch.status == u"reading")
        read();
    else if (state_->batch.status == u"committing")
        write();
}

// Reads the past runs, then the kept backups. A failed first read does not prevent the second; a
// cancelled one does.
void ImportModel::loadHistory()
{
    const quint64 g = gen;
    launch([this, g]() -> Task<void> {
        ImportApi &api = apiOf<ImportApi>(app);
        try {
            auto reading = api.importHistory();
            QList<ImportBatch> list = co_await std::move(reading);
            if (g == gen)
                setHistory(std::move(list));
        } catch (const CancelledError &) {
            co_return;
        } catch (...) {
            // The list keeps what it showed.
        }
        if (g != gen)
            co_return;
        try {
            auto reading = api.importBackups();
            QList<KeptBackup> list = co_await std::move(reading);
            if (g == gen)
                setBackups(std::move(list));
        } catch (...) {
            // The list keeps what it showed.
        }
    });
}

// ---- The reading and committing loops ----

void ImportModel::read()
{
    startLoop(false);
}

void ImportModel::write()
{
    startLoop(true);
}

// Reading and committing share the "loop" slot, so they never run side by side, and a call while
// either runs is ignored. The stopped mark of an earlier loop goes with the new one.
void ImportModel::startLoop(bool committing)
{
    if (looping())
        return;
    setStopped(false);
    const quint64 g = gen;
    tasks.start("loop", [this, committing, g] { return loopJob(committing, g); });
}

// Runs advance() until the run leaves the status the loop was started for. Transient failures in a
// row wait 2, 4, 6, 8, 10, 10 and 10 seconds; the eighth stops the loop with the stopped mark. A
// success sets the count back to 0.
Task<void> ImportModel::loopJob(bool committing, quint64 g)
{
    const QString status = committing ? QStringLiteral("committing") : QStringLiteral("reading");
    int n = 0;
    while (!Async::isCancelled() && g == gen) {
        // The normal end of the loop. A commit that reached "done" also reloads the business,
        // since the import may have changed it.
        if (!state_ || state_->batch.status != status) {
            if (committing && state_ && state_->batch.status == u"done") {
                auto reloading = BusinessStore::of(app).reloadBusiness();
                co_await std::move(reloading);
            }
            co_return;
        }
        // What the pass ended with: nothing (a success), a wait before the next, or the end.
        std::optional<int> waitS;
        try {
            auto passing = advance(committing);
            co_await std::move(passing);
            // Reading shows its failures in err_ while it retries and clears them at the next
            // success. Committing stays quiet during the retries and shows a toast only when it
            // gives up.
            if (!committing)
                setErr(std::nullopt);
            n = 0;
            continue;
        } catch (const ApiException &e) {
            // Checked before the message, so that a failure of an abandoned run is not shown to
            // the next business.
            if (Async::isCancelled() || g != gen)
                co_return;
            if (!committing)
                setErr(userMessage(e));
            if (transient(e) && n <= 6) {
                waitS = 2 + std::min(2 * n, 8);
                ++n;
            } else {
                if (committing)
                    app.toast(userMessage(e));
                setStopped(true);
                co_return;
            }
        } catch (...) {
            // A declined step-up prompt stops the run; the rest ends the loop alone.
            if (failureOf(std::current_exception()).kind == Failure::Kind::declined && g == gen)
                setStopped(true);
            co_return;
        }
        // The wait stands outside the handler because C++ does not allow co_await inside a catch
        // block. waitS has a value here: success continues the loop and the other ways return.
        auto waiting = Async::sleep(std::chrono::seconds(*waitS));
        co_await std::move(waiting);
    }
}

// One pass of the loop. A run without background work is moved on by a step request; one with it
// is polled, and gets a step request only when it seems stuck.
Task<void> ImportModel::advance(bool committing)
{
    if (!state_)
        co_return;
    // A copy, because state_ may change or go during the awaits below.
    const ImportState snapshot = *state_;
    ImportApi *api = &apiOf<ImportApi>(app);
    const QString id = snapshot.batch.id;
    const auto stepOnce = [this, api, id, committing]() -> Task<ImportState> {
        if (committing)
            return app.grave([api, id] { return api->importCommitStep(id); });
        return app.grave([api, id] { return api->importStep(id); });
    };
    const quint64 g = gen;
    if (!snapshot.background) {
        auto stepping = stepOnce();
        ImportState next = co_await std::move(stepping);
        // Without this check set() would save the old run's id under the business open now.
        if (g == gen)
            set(std::move(next));
        co_return;
    }
    // The moment from which the run has shown no progress. It is a member because the count goes
    // on over many passes, each with its own 2 second wait.
    if (!sinceMs)
        sinceMs = clockMs();
    auto waiting = Async::sleep(std::chrono::seconds(2));
    co_await std::move(waiting);
    // With answers that take no time, the polls at 2 to 44 seconds pass this by, and the pass at
    // 46 seconds asks for a step instead of polling.
    if (clockMs() - *sinceMs > 45000) {
        // Reset before the request, so that a step that fails is followed by a new count instead
        // of another step on the next pass.
        sinceMs.reset();
        auto stepping = stepOnce();
        ImportState next = co_await std::move(stepping);
        if (g == gen)
            set(std::move(next));
        co_return;
    }
    auto polling = api->importRead(id);
    ImportState next = co_await std::move(polling);
    if (g != gen)
        co_return;
    // Compared before set() moves the answer away. A changed status, count or review is progress.
    const bool same = next.batch.status == snapshot.batch.status && next.batch.counts == snapshot.batch.counts
                      && next.review == snapshot.review;
    set(std::move(next));
    // Progress starts the 45 seconds anew at the next pass; an unchanged answer lets them run on.
    if (!same)
        sinceMs.reset();
}
