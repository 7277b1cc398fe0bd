#pragma once

#include "Core/data/records/AutoPlan.h"
#include "Core/data/records/ImportRecords.h"
#include "Core/ui/FeatureStore.h"
#include "Core/ui/import/ImportPicks.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace LocalFile {
class Opened;
}

// Bringing a business's data over from another product: the sources offered, the
// one run of the open business and its progress, the past runs and the backups
// the server keeps, the automatic plan that imports one backup into several
// businesses, and the upload of files and backups. The import screens hold no
// import state of their own: they read these fields and call these operations.
//
//     ImportModel &m = AppStores::of(app).feature<ImportModel>();
//     m.start();                                  // each time the page shows
//     m.upload("sheet", "clients", {Picked{url, name}});
//
// Every server call runs as a task of the store. The reading and committing
// loops drive the server's steps (a step after another, or a poll every 2 s
// while the server works alone, with a step after 45 s without change) and wait
// 2 s + min(2 s × n, 8 s) after a transient failure; the plan's loop polls every
// 2 s and gives up after 9 failed requests in a row; a ranged upload of a large
// backup tries a transfer up to 9 times. The waits run on Clock::current().
//
// Saved: the open run's id per business ("import:<business>", while the run is
// reading, ready or committing) and the user's plan ("import:account:<user>:auto").
//
// The store belongs to one business and one user: on a change of business it
// stops its loops and forgets the run, sources, history, backups, typed
// credentials, error, unsent copy and an archive handed over (the plan is read again from the user's key
// at the next start); on sign-out the same.
//
// Every file to upload is checked and opened in the thread pool, a regular file
// within its limit (MAX_FILE_BYTES, or MAX_BACKUP_BYTES for an archive sent as a
// backup), and goes as it is read from disk, never held whole; a FIFO or a device
// is refused at once, never waited on.
//
// Upload copies of backups are made in a folder of the program's own, readable by
// the user alone (setCopyFolder() for tests), and deleted once their upload
// succeeded or nothing holds them any more; copies left by an earlier run are
// deleted when the store is made. A file the user picked is never deleted.
//
// Failures reach the user through userMessage(): a declined step-up prompt and a
// cancellation show nothing. Setters signal only real changes. Main thread only.
class ImportModel : public FeatureStore
{
    Q_OBJECT

public:
    // A file is large, and goes by the ranged upload, when it is bigger than this.
    static constexpr qint64 LARGE = 25165824;
    static constexpr int UPLOAD_RETRIES = 8;
    // The largest file sent in one request (a spreadsheet, the uniform-structure
    // files, a backup picked for its product), and the largest archive sent as a
    // backup (copied, then by the ranged upload when large). A file over its limit
    // is refused by its size before a byte is read, with tooLargeText.
    static constexpr qint64 MAX_FILE_BYTES = qint64(100) << 20;
    static constexpr qint64 MAX_BACKUP_BYTES = qint64(2) << 30;
    // "הקובץ {name} גדול מ-100MB", or "… מ-2GB" for MAX_BACKUP_BYTES, translated.
    static QString tooLargeText(const QString &name, qint64 limit);

    explicit ImportModel(AppModel &app);
    ~ImportModel() override;

    const std::optional<QList<ImportSource>> &sources() const { return sources_; }
    const std::optional<QString> &loadError() const { return loadError_; }
    const std::optional<ImportState> &state() const { return state_; }
    const QList<ImportBatch> &history() const { return history_; }
    const QList<KeptBackup> &backups() const { return backups_; }
    const std::optional<QString> &err() const { return err_; }
    bool busy() const { return busy_; }
    bool stopped() const { return stopped_; }
    const QMap<QString, QString> &values() const { return values_; }
    const std::optional<AutoPlan> &autoPlan() const { return auto_; }
    const std::optional<double> &sending() const { return sending_; }
    // The local copy of a backup whose upload failed (a path in the copy folder).
    const std::optional<QString> &unsent() const { return unsent_; }
    bool onScreen() const { return onScreen_; }
    bool openAsk() const { return openAsk_; }
    // A backup archive of another product that another screen handed over for
    // import; the next start() sends it (takeMorning()) and clears it.
    const std::optional<QUrl> &morningZip() const { return morningZip_; }

    void setErr(std::optional<QString> value);
    void setOnScreen(bool value);
    void setOpenAsk(bool value);
    // What the user typed for a source's field ("<source>:<field key>").
    void setValue(const QString &key, const QString &value);
    static QString valueKey(const ImportSource &source, const ImportField &field);

    // ---- Opening and going on ----
    void start();
    void resume();
    void takeMorning();

    // ---- Uploads ----
    // picked: the name of the source the user picked for these files ("" for none):
    // the run the upload starts is named by it on its screens (sourceName()).
    void upload(QString source, QString kind, QList<Picked> files, QString picked = QString());
    // The name a run's screens give its source: the source the user picked for the
    // upload that started it, else the server's name for it (runSourceName).
    QString sourceName(const ImportState &state) const;
    // file: a local path; temp: the file is a copy of this store's own.
    void sendBackup(QString file, QString name, bool temp);

    // ---- The automatic plan ----
    void followAuto();
    void retryAuto(QString importId);
    void setAutoReports(AutoItem item, bool include);
    void finishAuto();

    // ---- Decisions ----
    void connect(ImportSource source);
    void commit(bool inReports, bool useBusinessDetails);
    void cancel();
    void reset();
    void undo(QString id);
    void importAgain(QString id);
    void dropBackup(QString id);
    void open(QString id);
    void setReports(ImportBatch batch, bool include);

    void forget() override;
    // While an archive handed over waits, the demand to set a password waits too:
    // the import asks for it once its run ends.
    bool holdsPasswordAsk() const { return morningZip_.has_value(); }

    // The folder of upload copies (made readable by the user alone).
    QString copyFolder() const;
    void setCopyFolder(QString folder);
    // The toast text of the VAT-report switch, by the server's answer.
    static QString reportsToast(bool included, bool locked);
    // The label of the completion toast for a backup's product ("מ-EZcount").
    static QString sourceLabel(const QString &source);
    // The user's plan key suffix ("account:<user id>").
    QString autoKey() const;
    bool looping() const;
    bool autoLooping() const;

Q_SIGNALS:
    void sourcesChanged();
    void loadErrorChanged();
    void stateChanged();
    void historyChanged();
    void backupsChanged();
    void errChanged();
    void busyChanged();
    void stoppedChanged();
    void valuesChanged();
    void autoPlanChanged();
    void sendingChanged();
    void unsentChanged();
    void onScreenChanged();
    void openAskChanged();
    void morningZipChanged();

private:
    // Nothing in the program hands an archive over yet; tests do.
    friend struct AppModelTest;
    void setMorningZip(std::optional<QUrl> value);
    void setSources(std::optional<QList<ImportSource>> value);
    void setLoadError(std::optional<QString> value);
    void setState(std::optional<ImportState> value);
    void setHistory(QList<ImportBatch> value);
    void setBackups(QList<KeptBackup> value);
    void setBusy(bool value);
    void setStopped(bool value);
    void setValues(QMap<QString, QString> value);
    void setAuto(std::optional<AutoPlan> value);
    void setSending(std::optional<double> value);
    void setUnsent(std::optional<QString> value);

    QString biz() const;
    // Takes a new state of the open run and remembers or forgets its id.
    void set(std::optional<ImportState> value);
    void saveAuto();
    void loadHistory();
    void read();
    void write();
    void startLoop(bool committing);
    void take(const ImportUploadOut &out);
    // Deletes a copy of the store's own, unless it is the one still unsent.
    void dropCopy(const QString &file);
    void toastFailure(std::exception_ptr failure);
    // After a failed write of the import's decisions: whether the work goes on. A
    // refusal is told (while the business is still the one asked) and goes on, as
    // does a declined prompt; anything else (a cancellation) ends it.
    bool goesOnAfter(std::exception_ptr failure, quint64 g);
    // Runs fn() in the store's scope (loose); key names a slot.
    template<class F>
    void launch(F fn)
    {
        tasks.start(std::move(fn));
    }

    Task<void> startJob(quint64 gen);
    Task<void> loopJob(bool committing, quint64 gen);
    Task<void> advance(bool committing);
    Task<void> uploadJob(QString source, QString kind, QList<Picked> files, quint64 gen);
    Task<void> backupJob(QString file, QString name, bool temp, quint64 gen);
    Task<ImportUploadOut> bucketUpload(QString file, QString name, qint64 size, quint64 gen);
    Task<void> autoJob(quint64 gen);
    Task<void> autoRun(quint64 gen);
    Task<void> autoComplete();
    Task<void> readBusinesses();
    // A copy of the checked file in the copy folder (off the main thread); the new path.
    Task<QString> copyIn(LocalFile::Opened file);

    std::optional<QList<ImportSource>> sources_;
    std::optional<QString> loadError_;
    std::optional<ImportState> state_;
    QList<ImportBatch> history_;
    QList<KeptBackup> backups_;
    std::optional<QString> err_;
    bool busy_ = false;
    bool stopped_ = false;
    QMap<QString, QString> values_;
    std::optional<AutoPlan> auto_;
    std::optional<double> sending_;
    std::optional<QString> unsent_;
    QString picking_; // the picked source of the upload under way
    std::optional<std::pair<QString, QString>> pickedRun_; // the run it started, and that source's name
    bool onScreen_ = false;
    bool openAsk_ = false;
    std::optional<QUrl> morningZip_;

    bool starting = false;
    bool followAgain = false; // followAuto() was asked while a loop ran
    std::optional<qint64> sinceMs; // start of a quiet stretch of a background run (Clock ms)
    quint64 gen = 1;     // grows on every forget(): a task of an older business touches nothing
    QString copies;      // the copy folder; empty: the program's own
};
