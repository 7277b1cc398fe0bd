#pragma once

#include "Core/Task.h"
#include "Core/data/models/ReceiptRead.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class AppModel;
class ExpensesStore;

// One photographed page of a receipt and the state of its reading. Main thread only;
// changed() fires when an observed field (file, error, done, running) really changes.
class ExpPage : public QObject
{
    Q_OBJECT

public:
    ExpPage(QByteArray data, QString name);

    const QUuid id;
    const QByteArray data;
    const QString name;
    // 140 px at most on its longer side; null while it is made (in the thread
    // pool, after the page is added) and when the bytes are no image.
    const QImage &thumb() const { return thumb_; }
    void setThumb(const QImage &value);

    const std::optional<ReceiptFile> &file() const { return file_; }
    const QString &error() const { return error_; }
    bool done() const { return done_; }
    bool running() const { return running_; }

    void setFile(std::optional<ReceiptFile> value);
    void setError(const QString &value);
    void setDone(bool value);
    void setRunning(bool value);

    // A read that gave a file with an upload id.
    bool good() const { return file_ && !file_->upload.isEmpty(); }

Q_SIGNALS:
    void changed();

private:
    QImage thumb_;
    std::optional<ReceiptFile> file_;
    QString error_;
    bool done_ = false;
    bool running_ = false;
};

// The photos of one receipt read page by page and joined into one server file.
//
//   auto *job = new ExpPagesJob(app, this);
//   job->onReady = [this](std::optional<ReceiptFile> file, ReceiptSrc src, QString) { … };
//   job->add({{bytes, name}, …});
//   job->finish();
//   …                           // the pages sheet draws the job and calls retry/without
//   job->gone = true;           // the sheet closed: no new work starts
//
// Each page is sent on its own ("/api/expenses/read"), at most three at a time in
// page order; a read that answers "more" is followed up (at most 60 times); status
// 0, 429 and 500+ are retried twice after 2 s and 4 s, the photo sent again. finish()
// waits for every page, then joins several uploads (three tries, 3 s apart, and all
// pages read again when the server answers "upload_gone") and hands the file to
// onReady. The photo is encoded off the main thread; every wait is Async::sleep.
//
// Lifetime: the job keeps no handle on its tasks and cancels nothing. Setting gone
// stops everything that has not started (no pump, no retry wait, no join step, no
// onReady); reads under way run to their end and update their own page. A task
// that outlives the job only touches its page.
class ExpPagesJob : public QObject
{
    Q_OBJECT

public:
    static constexpr int MAX_PAGES = 30;
    static constexpr int MAX_READS = 3;
    static constexpr int MAX_FOLLOW_UPS = 60;

    explicit ExpPagesJob(AppModel &app, QObject *parent = nullptr);

    using Page = std::shared_ptr<ExpPage>;
    const QList<Page> &pages() const { return pages_; }
    bool busy() const { return busy_; }
    bool failed() const { return failed_; }
    const QString &joinErr() const { return joinErr_; }

    bool gone = false;
    std::function<void(std::optional<ReceiptFile>, ReceiptSrc, QString)> onReady;
    // What makes a page's thumbnail, in the thread pool (so safe on any thread):
    // expThumb at 140 px; a test may hold one photo back.
    std::function<QImage(const QByteArray &)> makeThumb;

    // Takes photos (bytes, file name) while fewer than 30 pages are held, then starts
    // reads; each photo's thumbnail is made in the thread pool on its own and
    // shows on its page as soon as it is made, whatever the others take.
    void add(const QList<std::pair<QByteArray, QString>> &photos);
    // Starts the join task unless one runs or there are no pages.
    void finish();
    // Reads the bad pages again, then finishes.
    void retry();
    // Drops the bad pages and finishes with the rest; true when no page is left.
    bool without();
    // The pages whose read ended without an upload.
    QList<Page> bad() const;

Q_SIGNALS:
    void pagesChanged();
    void stateChanged(); // busy, failed or joinErr

private:
    void pump();
    void setBusy(bool value);
    void setFailed(bool value);
    void setJoinErr(const QString &value);
    QList<Page> goodPages() const;

    static Task<void> read(QPointer<ExpPagesJob> job, ExpensesStore *store, Page page);
    static Task<void> join(QPointer<ExpPagesJob> job, ExpensesStore *store);
    static Task<bool> waitForPages(QPointer<ExpPagesJob> job);

    AppModel &app;
    QList<Page> pages_;
    bool busy_ = false;
    bool failed_ = false;
    QString joinErr_;
};
