#include "Core/ThreadPool.h"
#include "tests/TestMain.h"

#include <QList>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace {

// Where each of its values was destroyed: a value records its thread as it goes,
// and counts the semaphore up so that a test waits for the going, not for a time.
struct Goings
{
    std::mutex lock;
    std::vector<QThread *> threads;
    QSemaphore gone;

    std::vector<QThread *> seen()
    {
        const std::lock_guard<std::mutex> held(lock);
        return threads;
    }
};

class Going
{
public:
    explicit Going(std::shared_ptr<Goings> goings) : goings_(std::move(goings)) {}
    Going(const Going &) = delete;
    Going &operator=(const Going &) = delete;
    ~Going()
    {
        {
            const std::lock_guard<std::mutex> held(goings_->lock);
            goings_->threads.push_back(QThread::currentThread());
        }
        goings_->gone.release();
    }

private:
    std::shared_ptr<Goings> goings_;
};

// A page's rows as the stores hold them: an implicitly shared list of records.
struct Row
{
    std::shared_ptr<Going> going;
};

} // namespace

class tst_PoolRelease : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { QThreadPool::globalInstance()->waitForDone(); }

    // The last reference handed over: freed once, on a thread of the pool. The
    // page is handed as the stores hand theirs: an optional list of rows, and a
    // row kept by no one else.
    void lastReferenceIsFreedInThePool_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("one row") << 1;
        QTest::newRow("a page of rows") << 500;
    }

    void lastReferenceIsFreedInThePool()
    {
        QFETCH(int, rows);
        const auto goings = std::make_shared<Goings>();
        std::optional<QList<Row>> page = QList<Row>();
        for (int i = 0; i < rows; ++i)
            page->append(Row{std::make_shared<Going>(goings)});
        Async::releaseInPool(std::move(page));
        QVERIFY(goings->gone.tryAcquire(rows, 5000));
        const std::vector<QThread *> threads = goings->seen();
        QCOMPARE(threads.size(), size_t(rows));
        for (QThread *thread : threads)
            QVERIFY(thread != QThread::currentThread());
    }

    // A copy still held on the main thread keeps the rows: handing the other copy
    // over frees nothing, and they go with the main thread's copy, there.
    void aCopyStillHeldKeepsTheRows()
    {
        const auto goings = std::make_shared<Goings>();
        QList<Row> page{Row{std::make_shared<Going>(goings)}, Row{std::make_shared<Going>(goings)}};
        std::optional<QList<Row>> handed = page;
        Async::releaseInPool(std::move(handed));
        QThreadPool::globalInstance()->waitForDone();
        QVERIFY(goings->seen().empty());
        page.clear();
        const std::vector<QThread *> threads = goings->seen();
        QCOMPARE(threads, std::vector<QThread *>(2, QThread::currentThread()));
    }

    // Nothing to free: no work for the pool.
    void anEmptyOptionalStaysHere()
    {
        const int before = Async::jobsInPool();
        Async::releaseInPool(std::optional<QList<Row>>());
        QCOMPARE(Async::jobsInPool(), before);
    }
};

PELVO_TEST_GUILESS_MAIN(tst_PoolRelease)
#include "tst_poolrelease.moc"
