#include "Core/ThreadPool.h"
#include "tests/TestMain.h"

#include <QList>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <sched.h>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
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
struct PageRow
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
        std::optional<QList<PageRow>> page = QList<PageRow>();
        for (int i = 0; i < rows; ++i)
            page->append(PageRow{std::make_shared<Going>(goings)});
        Async::releaseInPool(std::move(page));
        QVERIFY(goings->gone.tryAcquire(rows, 5000));
        const std::vector<QThread *> threads = goings->seen();
        QCOMPARE(threads.size(), size_t(rows));
        for (QThread *thread : threads)
            QVERIFY(thread != QThread::currentThread());
    }

    // However soon the pool's job runs, the freeing is never left to the caller:
    // the caller keeps no share of what it handed over. Here the job runs first
    // every time it can: the caller and the pool's threads share one processor,
    // and the caller yields it to any of them (the lowest priority), so the job
    // that frees the value runs as soon as it is started, before the caller goes on.
    void freedInThePoolEvenWhenTheJobRunsFirst()
    {
        QThreadPool::globalInstance()->waitForDone(); // its threads are made again, on that processor
        cpu_set_t was;
        QVERIFY(sched_getaffinity(0, sizeof was, &was) == 0);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        QVERIFY(sched_setaffinity(0, sizeof one, &one) == 0);
        QThreadPool::globalInstance()->setThreadPriority(QThread::NormalPriority);
        QThread::currentThread()->setPriority(QThread::IdlePriority);
        const auto goings = std::make_shared<Goings>();
        constexpr int HAND_OVERS = 50;
        for (int i = 0; i < HAND_OVERS; ++i) {
            std::optional<QList<PageRow>> page = QList<PageRow>{PageRow{std::make_shared<Going>(goings)}};
            Async::releaseInPool(std::move(page));
            if (!goings->gone.tryAcquire(1, 5000))
                break;
        }
        QThread::currentThread()->setPriority(QThread::NormalPriority);
        QThreadPool::globalInstance()->waitForDone();
        QThreadPool::globalInstance()->setThreadPriority(QThread::InheritPriority);
        QVERIFY(sched_setaffinity(0, sizeof was, &was) == 0);
        const std::vector<QThread *> threads = goings->seen();
        QCOMPARE(threads.size(), size_t(HAND_OVERS));
        QCOMPARE(std::count(threads.begin(), threads.end(), QThread::currentThread()), 0);
    }

    // A copy still held on the main thread keeps the rows: handing the other copy
    // over frees nothing, and they go with the main thread's copy, there.
    void aCopyStillHeldKeepsTheRows()
    {
        const auto goings = std::make_shared<Goings>();
        QList<PageRow> page{PageRow{std::make_shared<Going>(goings)}, PageRow{std::make_shared<Going>(goings)}};
        std::optional<QList<PageRow>> handed = page;
        Async::releaseInPool(std::move(handed));
        QThreadPool::globalInstance()->waitForDone();
        QVERIFY(goings->seen().empty());
        page.clear();
        const std::vector<QThread *> threads = goings->seen();
        QCOMPARE(threads, std::vector<QThread *>(2, QThread::currentThread()));
    }

    // What a job captured goes with the job, in the pool, however the task that
    // waited for it ends on the main thread: a page whose last holder was the job
    // is not freed there.
    void aJobsCapturesGoInThePool_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("answered") << false;
        QTest::newRow("failed") << true;
    }

    void aJobsCapturesGoInThePool()
    {
        QFETCH(bool, fails);
        const auto goings = std::make_shared<Goings>();
        QList<PageRow> page{PageRow{std::make_shared<Going>(goings)}, PageRow{std::make_shared<Going>(goings)}};
        auto counting = Async::runInPool([page = std::move(page), fails] {
            if (fails)
                throw std::runtime_error("no answer");
            return page.size();
        });
        bool failed = false;
        try {
            QCOMPARE(Async::waitFor(std::move(counting)), qsizetype(2));
        } catch (const std::runtime_error &) {
            failed = true;
        }
        QCOMPARE(failed, fails);
        QVERIFY(goings->gone.tryAcquire(2, 5000));
        const std::vector<QThread *> threads = goings->seen();
        QCOMPARE(threads.size(), size_t(2));
        QCOMPARE(std::count(threads.begin(), threads.end(), QThread::currentThread()), 0);
    }

    // Nothing to free: no work for the pool.
    void anEmptyOptionalStaysHere()
    {
        const int before = Async::jobsInPool();
        Async::releaseInPool(std::optional<QList<PageRow>>());
        QCOMPARE(Async::jobsInPool(), before);
    }
};

PELVO_TEST_GUILESS_MAIN(tst_PoolRelease)
#include "tst_poolrelease.moc"
