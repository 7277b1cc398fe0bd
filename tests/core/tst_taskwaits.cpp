/*
 * Checks what a coroutine task can wait on (a clock, pool work, a signal, a network reply) and how
 * cancellation, failure or a vanished source ends the wait. Small coroutines in the anonymous
 * namespace hold the wait under test, while the test slots drive them from outside with a fake
 * clock, gates, semaphores or a local server. Tasks start as soon as they are made, so a test sets
 * up the clock or server first and creates the task afterwards. The static live counts of Probe
 * and FrameMark are shared by the whole run, and cleanup() compares them with zero after each
 * test.
 */
#include "Core/AwaitSignal.h"
#include "Core/Clock.h"
#include "Core/FakeClock.h"
#include "Core/ThreadPool.h"
#include "tests/TestClock.h"
#include "tests/TestMain.h"
#include "tests/core/tst_task_support.h"
#include "tests/server/TestServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <memory>

using namespace std::chrono_literals;

// Declares signals with no, one and two arguments, because the type of the awaited answer depends
// on their number: nothing, the plain value, or a tuple. As a Q_OBJECT class in a .cpp it needs
// the .moc include at the end of the file.
class Emitter : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void ping();
    void value(int number);
    void pair(int number, const QString &text);
};

namespace {

// Logs its name with the clock reading taken after waking, so one entry such as "a@300" shows both
// the order and the time of the wake. The log is borrowed and must outlive the task. The name is
// taken by value, since a reference could dangle once the coroutine suspends. The unnamed
// FrameMark is a parameter and so lives as long as the coroutine frame.
Task<void> sleeper(Clock::Duration delay, QStringList *log, QString name, FrameMark = {})
{
    Probe probe;
    co_await Async::sleep(delay);
    log->append(name + QLatin1Char('@') + QString::number(Clock::current().now().count()));
}

// Starts each sleep when the one before it has ended, so the delays add up: 5 steps of 100ms are
// done at 500ms. The answer is the step count, which shows that the loop ran to its end.
Task<int> sleepSteps(int steps, Clock::Duration each)
{
    Probe probe;
    for (int i = 0; i < steps; ++i)
        co_await Async::sleep(each);
    co_return steps;
}

// Compares threads twice: the lambda reports the thread it ran on, and the check after the
// co_await shows where the coroutine resumed. It answers true just when the work left the starting
// thread and the coroutine came back to it.
Task<bool> pooledOnMain()
{
    Probe probe;
    QThread *main = QThread::currentThread();
    auto work = Async::runInPool([] { return QThread::currentThread(); });
    QThread *worker = co_await std::move(work);
    co_return worker != main && QThread::currentThread() == main;
}

// Turns the end of a reply into text that tells four cases apart: the body or "error", each with
// or without " (cancelled)". The reply is borrowed, so the caller keeps it alive until the task
// has ended.
Task<QString> awaitReply(QNetworkReply *reply, bool abortOnCancel)
{
    Probe probe;
    // Declared outside the if so that the registration is still held during the co_await below.
    CancelRegistration abort;
    if (abortOnCancel)
        abort = Async::onCancel([reply] { reply->abort(); });
    co_await Async::awaitFinished(reply);
    QString outcome = reply->error() == QNetworkReply::NoError ? QString::fromUtf8(reply->readAll())
                                                              : QStringLiteral("error");
    // Asked after the wait, because a cancelled task can still get its answer here: without an
    // abort handler the body arrives as usual and is just marked.
    if (Async::isCancelled())
        outcome += QStringLiteral(" (cancelled)");
    co_return outcome;
}

} // namespace

class tst_TaskWaits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this slot after each test function. Draining comes first, so that resumptions
    // still scheduled can finish and free their frames before the counts are compared. Probe is a
    // local of the coroutine bodies and FrameMark a parameter, so the two notice leaked locals and
    // leaked frames separately.
    void cleanup()
    {
        Async::drain();
        QCOMPARE(Probe::live, 0);
        QCOMPARE(FrameMark::live, 0);
    }

    // --- sleep and the clock

    void sleepWakesAfterTheWholeDelay()
    {
        // Constructing the fake clock makes it Clock::current(), so it has to stand before the
        // task that sleeps on it.
        FakeClock clock;
        QStringList log;
        auto task = sleeper(1000ms, &log, "s");
        // One millisecond short of the deadline nothing may have happened. The next step lands on
        // 1000 exactly, and the log is filled when advance() returns, without a turn of the event
        // loop.
        clock.advance(999ms);
        QVERIFY(log.isEmpty());
        QVERIFY(!task.isDone());
        clock.advance(1ms);
        QCOMPARE(log, QStringList{"s@1000"});
        QVERIFY(task.isDone());
    }

    void sleepersWakeInOrderOfTime()
    {
        FakeClock clock;
        QStringList log;
        auto a = sleeper(300ms, &log, "a");
        auto b = sleeper(100ms, &log, "b");
        auto c = sleeper(200ms, &log, "c");
        auto d = sleeper(100ms, &log, "d"); // same time as b, made later
        // One advance passes all four deadlines, yet each entry carries its own time and not 1000:
        // the clock stops at every deadline on its way. Equal deadlines wake in the order in which
        // the sleeps were made.
        clock.advance(1s);
        QCOMPARE(log, (QStringList{"b@100", "d@100", "c@200", "a@300"}));
        QCOMPARE(clock.now(), Clock::Duration(1000));
    }

    void sleepingAgainWithinOneAdvance()
    {
        FakeClock clock;
        auto task = sleepSteps(5, 100ms);
        // Wakes fall at 100, 200, 300 and 400, and the fifth sleep, begun within this advance, is
        // due at 500. Were it counted from 450, the 50ms below would not be enough.
        clock.advance(450ms);
        QVERIFY(!task.isDone());
        clock.advance(50ms);
        QVERIFY(task.isDone());
        QCOMPARE(task.takeResult(), 5);
    }

    void cancellingASleepStopsItAtOnce()
    {
        FakeClock clock;
        QStringList log;
        auto task = sleeper(1h, &log, "s");
        // The sleeper has already run up to its co_await, so its call is waiting on the clock
        // before anyone waits for the task.
        QCOMPARE(clock.pendingCalls(), 1);
        task.cancel();
        // The call is withdrawn within cancel() itself, before the task's failure is collected.
        QCOMPARE(clock.pendingCalls(), 0);
        QVERIFY_THROWS_EXCEPTION(CancelledError, Async::waitFor(std::move(task)));
        QVERIFY(log.isEmpty());
        QCOMPARE(clock.now(), Clock::Duration(0));
    }

    void sleepInACancelledTaskFailsAtOnce()
    {
        FakeClock clock;
        Gate gate;
        // The task is cancelled while it stands at the gate, so its sleep is first reached in a
        // task already cancelled. The clock is never advanced, so a sleep that did register would
        // leave a pending call behind.
        auto task = Async::startApart([&gate]() -> Task<void> {
            co_await Gate::wait(&gate, Gate::HoldOn);
            co_await Async::sleep(10ms);
        });
        task.cancel();
        gate.open(0);
        QVERIFY_THROWS_EXCEPTION(CancelledError, Async::waitFor(std::move(task)));
        QCOMPARE(clock.pendingCalls(), 0);
    }

    void zeroSleepGoesThroughTheLoop()
    {
        FakeClock clock;
        QStringList log;
        // A zero delay still suspends: the task is not done when the call returns, and the event
        // loop that drain() turns resumes it. Fake time does not move, hence "zero@0".
        auto task = sleeper(0ms, &log, "zero");
        QVERIFY(!task.isDone());
        QCOMPARE(clock.pendingCalls(), 0); // no clock needed
        Async::drain();
        QCOMPARE(log, QStringList{"zero@0"});
    }

    void systemClockSleeps()
    {
        // No FakeClock is made here, so the sleeps run in real time.
        QElapsedTimer elapsed;
        elapsed.start();
        QStringList log;
        Async::waitFor(sleeper(30ms, &log, "real"));
        // elapsed() gives whole milliseconds, so the bound lies one below the delay. There is no
        // upper bound, since a busy machine may wake the task late.
        QVERIFY2(elapsed.elapsed() >= 29, qPrintable(QString::number(elapsed.elapsed())));
        QCOMPARE(log.size(), 1);

        auto cancelled = sleeper(1h, &log, "never");
        // If this did not end the sleep, the wait below would last an hour.
        cancelled.cancel();
        QVERIFY_THROWS_EXCEPTION(CancelledError, Async::waitFor(std::move(cancelled)));
    }

    void clockGoneBeforeTheSleeper()
    {
        // A test's clock ends while a task still sleeps on it: the sleep fails rather
        // than waiting for ever, and a cancel that comes after touches no dead clock.
        QStringList log;
        // Declared outside the block so that the task outlives the clock it sleeps on.
        Task<void> task;
        {
            FakeClock clock;
            task = sleeper(1h, &log, "orphan");
        }
        task.cancel();
        // The error is the one set by the clock's end, not CancelledError: the later cancel no
        // longer changes the outcome.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, Async::waitFor(std::move(task)));
        QVERIFY(log.isEmpty());
    }

    void clockMovedOnlyOnceTheLateWaitExists()
    {
        // The program sets a retry's wait only once it has read the refusal, on a later
        // turn of the event loop than the test's own wait for the server ended. Moved
        // before, the clock moves nothing and the wait never ends; TestClock moves it
        // once the wait is there, and a timer of another length already pending (a
        // tick) is not taken for it.
        FakeClock clock;
        QStringList log;
        auto tick = sleeper(500ms, &log, "tick");
        Task<void> retry;
        // The zero timer fires on a later turn of the event loop, so retry is still an empty task
        // during the two dueIn() checks below.
        QTimer::singleShot(0, [&] { retry = sleeper(2s, &log, "retry"); });
        QVERIFY(clock.dueIn(500ms));
        QVERIFY(!clock.dueIn(2s));
        QVERIFY(TestClock::advance(clock, 2s));
        // The clock passes the tick's deadline on its way. The retry was made while the time was
        // still 0, so it wakes at 2000 and not at 2500.
        QCOMPARE(log, (QStringList{"tick@500", "retry@2000"}));
        QVERIFY(retry.isDone());
        QVERIFY(!clock.dueIn(0ms));
    }

    // The clocks nest like a stack: the inner scopes end in reverse order of construction, and
    // each destructor puts back the clock that was current before it.
    void fakeClockPutsThePreviousBack()
    {
        Clock *system = &Clock::current();
        {
            FakeClock outer;
            QCOMPARE(&Clock::current(), &outer);
            {
                FakeClock inner;
                QCOMPARE(&Clock::current(), &inner);
            }
            QCOMPARE(&Clock::current(), &outer);
        }
        QCOMPARE(&Clock::current(), system);
    }

    // --- the thread pool

    void poolWorkRunsApartAndAnswersOnMain()
    {
        QVERIFY(Async::waitFor(pooledOnMain()));
        // The exception is thrown on a worker thread and has to reach the waiting thread with its
        // type intact.
        auto failing = Async::runInPool([]() -> int { throw std::runtime_error("in pool"); });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, Async::waitFor(std::move(failing)));
        auto voidWork = Async::runInPool([] {});
        Async::waitFor(std::move(voidWork));
    }

    void cancellingPoolWorkStopsTheWait()
    {
        // The semaphores and the flag are shared with the job because it outlives the wait, and
        // could outlive this function if a check failed early.
        auto started = std::make_shared<QSemaphore>();
        auto release = std::make_shared<QSemaphore>();
        auto finished = std::make_shared<std::atomic<bool>>(false);
        auto task = Async::runInPool([started, release, finished] {
            started->release();
            release->acquire();
            finished->store(true);
            return std::make_unique<int>(1); // dropped, and freed, after the wait is over
        });
        // Makes sure that the job is running before the cancel, so that this tests leaving running
        // work and not dropping queued work.
        QVERIFY(started->tryAcquire(1, 5000));
        task.cancel();
        QVERIFY_THROWS_EXCEPTION(CancelledError, Async::waitFor(std::move(task)));
        QVERIFY(!finished->load()); // the wait did not wait for the work
        // The job sits in acquire() until this, so waitForDone() below would block without it. The
        // final drain lets what the job scheduled run before cleanup() counts.
        release->release();
        QVERIFY(TestServer::waitUntil([&] { return finished->load(); }));
        QThreadPool::globalInstance()->waitForDone();
        Async::drain();
    }

    void poolWorkKeptDespiteCancellation()
    {
        auto started = std::make_shared<QSemaphore>();
        auto release = std::make_shared<QSemaphore>();
        auto task = Async::runInPool(
            [started, release] {
                started->release();
                release->acquire();
                return QStringLiteral("done");
            },
            Async::OnCancel::KeepWaiting);
        QVERIFY(started->tryAcquire(1, 5000));
        task.cancel();
        Async::drain();
        // With KeepWaiting the cancel leaves the task pending while the job is held. Its real
        // answer arrives once the semaphore is released.
        QVERIFY(!task.isDone());
        release->release();
        QCOMPARE(Async::waitFor(std::move(task)), "done");
    }

    // A job counts as in the pool until it has ended, and by then its answer is
    // scheduled on the main thread: a wait for the work to come to rest that sees no
    // job and no resumption has seen the answer arrive (a wait that looked only at
    // the resumptions returned while an answer was still being parsed).
    void poolJobsCountUntilTheirAnswerIsOnItsWay()
    {
        // The count covers the whole pool, so work left by an earlier test must be gone before it
        // can be compared with 0 and 1.
        QThreadPool::globalInstance()->waitForDone();
        QCOMPARE(Async::jobsInPool(), 0);
        auto release = std::make_shared<QSemaphore>();
        auto task = Async::runInPool([release] {
            release->acquire();
            return 7;
        });
        QCOMPARE(Async::jobsInPool(), 1);
        QVERIFY(!Async::drain()); // nothing scheduled yet: the job holds the answer
        release->release();
        // The order matters: first the count falls to 0, then one drain must be enough to deliver
        // the answer.
        QVERIFY(TestServer::waitUntil([] { return Async::jobsInPool() == 0; }));
        Async::drain();
        QVERIFY(task.isDone());
        QCOMPARE(Async::waitFor(std::move(task)), 7);

        // A job that throws counts down too.
        auto failing = Async::runInPool([]() -> int { throw std::runtime_error("in pool"); });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, Async::waitFor(std::move(failing)));
        QVERIFY(TestServer::waitUntil([] { return Async::jobsInPool() == 0; }));
    }

    void poolWorkOfACancelledTaskNeverRuns()
    {
        auto ran = std::make_shared<std::atomic<bool>>(false);
        Gate gate;
        auto task = Async::startApart([&gate, ran]() -> Task<void> {
            co_await Gate::wait(&gate, Gate::HoldOn);
            auto work = Async::runInPool([ran] { ran->store(true); });
            co_await std::move(work);
        });
        task.cancel();
        gate.open(0);
        QVERIFY_THROWS_EXCEPTION(CancelledError, Async::waitFor(std::move(task)));
        // The flag is read after the pool has come to rest, since a job still queued could set it
        // later.
        QThreadPool::globalInstance()->waitForDone();
        QVERIFY(!ran->load());
    }

    // --- signals

    void signalArgumentsAreAnswered()
    {
        Emitter emitter;
        // The three tasks stay separate so that each answer type is checked: void, int and a tuple
        // of both arguments.
        auto ping = Async::awaitSignal(&emitter, &Emitter::ping);
        auto value = Async::awaitSignal(&emitter, &Emitter::value);
        auto pair = Async::awaitSignal(&emitter, &Emitter::pair);
        // Emitted before anyone awaits: the tasks connected when they were made.
        Q_EMIT emitter.ping();
        Q_EMIT emitter.value(5);
        Q_EMIT emitter.value(6); // only the first emission counts
        Q_EMIT emitter.pair(7, QStringLiteral("seven"));
        Async::waitFor(std::move(ping));
        QCOMPARE(Async::waitFor(std::move(value)), 5);
        QCOMPARE(Async::waitFor(std::move(pair)), std::make_tuple(7, QStringLiteral("seven")));
    }

    void privateSignalsAnswerTheirOwnArguments()
    {
        QTimer timer;
        timer.setSingleShot(true);
        auto timeout = Async::awaitSignal(&timer, &QTimer::timeout);
        // QTimer::timeout carries a private marker argument that only QTimer can create. It must
        // not show up in the answer, so the task is void.
        static_assert(std::is_same_v<decltype(timeout), Task<void>>);
        timer.start(0);
        Async::waitFor(std::move(timeout));
    }

    void senderDestroyedFirst()
    {
        auto emitter = std::make_unique<Emitter>();
        auto task = Async::awaitSignal(emitter.get(), &Emitter::ping);
        // Destroying the sender means that the signal can never come, so the wait fails instead of
        // hanging.
        emitter.reset();
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, Async::waitFor(std::move(task)));
    }

    void cancellingASignalWait()
    {
        Emitter emitter;
        auto throwing = Async::awaitSignal(&emitter, &Emitter::value);
        auto keeping = Async::awaitSignal(&emitter, &Emitter::value, Async::OnCancel::KeepWaiting);
        // Both tasks wait for the same signal, and one cancel ends just the first. The other is
        // still connected when 3 is emitted.
        throwing.cancel();
        keeping.cancel();
        QVERIFY_THROWS_EXCEPTION(CancelledError, Async::waitFor(std::move(throwing)));
        Async::drain();
        QVERIFY(!keeping.isDone());
        Q_EMIT emitter.value(3);
        QCOMPARE(Async::waitFor(std::move(keeping)), 3);
    }

    void signalFromAnotherThread()
    {
        QThread thread;
        // Made without a parent, because Qt refuses to move an object that has one to another
        // thread.
        auto *emitter = new Emitter;
        emitter->moveToThread(&thread);
        thread.start();
        auto task = Async::awaitSignal(emitter, &Emitter::pair);
        // The emitter lives in the other thread, so this call is queued and the signal is emitted
        // there. The task was connected beforehand and cannot miss it.
        QMetaObject::invokeMethod(emitter, [emitter] { Q_EMIT emitter->pair(1, "far"); });
        QCOMPARE(Async::waitFor(std::move(task)), std::make_tuple(1, QStringLiteral("far")));
        QMetaObject::invokeMethod(emitter, &QObject::deleteLater);
        thread.quit();
        // A QThread must have finished before it is destroyed, so the test waits here.
        thread.wait();
    }

    // --- network replies, over real sockets

    void replyFinished()
    {
        TestServer server;
        QVERIFY(server.start());
        server.on("GET", "/api/ok", ScriptedReply::json(200, R"({"ok":true})"));
        QNetworkAccessManager manager;
        // The manager is the reply's parent and would delete it too. Declared after the manager,
        // this pointer is destroyed first and the reply is deleted once.
        std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(server.url("/api/ok"))));
        QCOMPARE(Async::waitFor(awaitReply(reply.get(), false)), R"({"ok":true})");
        // Already finished: answers at once.
        auto again = Async::awaitFinished(reply.get());
        QVERIFY(again.isDone());
    }

    void replyAbortedOnCancellation()
    {
        TestServer server;
        QVERIFY(server.start());
        server.on("GET", "/api/hang", ScriptedReply::never());
        QNetworkAccessManager manager;

        // Without a handler, cancelling goes on waiting for the answer.
        std::unique_ptr<QNetworkReply> waited(manager.get(QNetworkRequest(server.url("/api/hang"))));
        auto waiting = awaitReply(waited.get(), false);
        // The request must have reached the server before the cancel, and before respond(0) can
        // name it.
        QVERIFY(server.waitForRequests(1));
        waiting.cancel();
        Async::drain();
        QVERIFY(!waiting.isDone());
        QVERIFY(server.respond(0, ScriptedReply::json(200, R"({"late":1})")));
        QCOMPARE(Async::waitFor(std::move(waiting)), R"({"late":1} (cancelled))");

        // With an abort handler, cancelling ends the request at once.
        std::unique_ptr<QNetworkReply> aborted(manager.get(QNetworkRequest(server.url("/api/hang"))));
        auto abortedTask = awaitReply(aborted.get(), true);
        // The server counts from its start: the first request of this test is number one, so the
        // second one makes two.
        QVERIFY(server.waitForRequests(2));
        abortedTask.cancel();
        // The abort makes the reply finish with an error, which resumes the coroutine. It then
        // finds itself cancelled, and both parts of the text appear.
        QCOMPARE(Async::waitFor(std::move(abortedTask)), "error (cancelled)");
        QCOMPARE(aborted->error(), QNetworkReply::OperationCanceledError);
    }
};

PELVO_TEST_GUILESS_MAIN(tst_TaskWaits)
#include "tst_taskwaits.moc"
