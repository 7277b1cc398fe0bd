#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/ReceiptRead.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <chrono>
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
    std::optional<ReceiptFile> file_;
    QString error_;
    bool done_ = false;
    bool running_ = false;
};

// The photos of one receipt read page by page and joined into one server file.
//
//   ModelPtr<ExpPagesModel> m(new ExpPagesModel(app));
//   connect(m.get(), &ExpPagesModel::joined, view, [](std::optional<ReceiptFile> f, ReceiptSrc s) { … });
//   m->add({{bytes, name}, …});
//   m->finish();
//   …                           // the pages sheet draws the pages and calls retry/without
//   m->stop();                  // the sheet closed: no new work starts
//
// Each page is sent on its own ("/api/expenses/read"), at most three at a time in
// page order; a read that answers "more" is followed up (at most 60 times); a
// transient failure (no answer, 429, 500+) is tried again after each wait of
// READ_WAITS, the photo sent again. finish() waits for every page, then joins
// several uploads (JOIN_TRIES tries, JOIN_WAIT apart, and all pages read again when
// the server answers "upload_gone") and announces the file through joined(). Every
// wait is Async::sleep, on the program's clock (Clock::current()), so a test moves
// through the retries with a FakeClock.
//
// Lifetime: the model owns its tasks (taskScope()) and is held through ModelPtr:
// its going cancels the reads and the join under way. stop() keeps the reads under
// way running to their end, each updating its own page, and starts nothing new (no
// further read, no retry wait, no join step, no joined()).
class ExpPagesModel : public QObject
{
    Q_OBJECT

public:
    static constexpr int MAX_PAGES = 30;
    static constexpr int MAX_READS = 3;
    static constexpr int MAX_FOLLOW_UPS = 60;
    // The retry policy: the waits before a page's read is sent again, then before each
    // further join; how often the join looks whether every page has been read.
    static constexpr std::chrono::seconds READ_WAITS[] = {std::chrono::seconds(2), std::chrono::seconds(4)};
    static constexpr int JOIN_TRIES = 3;
    static constexpr std::chrono::seconds JOIN_WAIT = std::chrono::seconds(3);
    static constexpr std::chrono::milliseconds LOOK_EVERY = std::chrono::milliseconds(150);

    explicit ExpPagesModel(AppModel &app);
    ~ExpPagesModel() override;

    TaskScope &taskScope() { return tasks; }

    using Page = std::shared_ptr<ExpPage>;
    const QList<Page> &pages() const { return pages_; }
    bool busy() const { return busy_; }
    bool failed() const { return failed_; }
    const QString &joinErr() const { return joinErr_; }
    bool stopped() const { return stopped_; }

    // Takes photos (bytes, file name) while fewer than MAX_PAGES pages are held, then
    // starts reads; answers the pages it took.
    QList<Page> add(const QList<std::pair<QByteArray, QString>> &photos);
    // Starts the join unless one runs, there are no pages or the model has stopped.
    void finish();
    // Reads the bad pages again, then finishes.
    void retry();
    // Drops the bad pages and finishes with the rest; true when no page is left.
    bool without();
    // The pages whose read ended without an upload.
    QList<Page> bad() const;
    // No new work from here on; reads under way end on their own pages.
    void stop();

Q_SIGNALS:
    void pagesChanged();
    void stateChanged(); // busy, failed or joinErr
    // The receipt's file: one page's own, or the pages joined; src says where it is.
    void joined(std::optional<ReceiptFile> file, ReceiptSrc src);

private:
    void pump();
    void setBusy(bool value);
    void setFailed(bool value);
    void setJoinErr(const QString &value);
    QList<Page> goodPages() const;
    bool allDone() const;

    Task<void> read(Page page);
    Task<void> join();
    Task<bool> waitForPages();

    ExpensesStore &store;
    QList<Page> pages_;
    bool busy_ = false;
    bool failed_ = false;
    bool stopped_ = false;
    QString joinErr_;
    TaskScope tasks; // last: closed first
};
