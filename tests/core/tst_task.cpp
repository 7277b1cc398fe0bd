/*
 * Exercises the coroutine tasks of Core/Task.h: how they start, wait, finish, get cancelled and
 * free themselves. The coroutines in the unnamed namespace are small task bodies that the tests
 * drive by opening gates or settling continuations, then running the event loop through
 * Async::waitFor or Async::drain. Progress is mostly recorded in a string list whose exact order
 * is compared, so moving a log line changes what a test proves. Shared, Table and read build a
 * joined wait out of the same primitives. The static counters of Probe and FrameMark are shared by
 * the tests and have to be back at zero after each one.
 */
#include "Core/Task.h"
#include "tests/TestMain.h"
#include "tests/core/tst_task_support.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <map>
#include <memory>
#include <stdexcept>

namespace {

// The unnamed FrameMark is a parameter, so it lives in the coroutine frame until the frame is
// destroyed, while the local Probe already dies when the body ends. That difference lets a test
// tell a finished task from a freed one.
Task<int> immediate(int value, FrameMark = {})
{
    Probe probe;
    co_return value;
}

// Ends in its first step, before any suspension: kind 1 throws an ordinary error, kind 2 a
// CancelledError, anything else returns 7. The exception stays in the task until someone takes the
// result.
Task<int> failing(int kind)
{
    Probe probe;
    if (kind == 1)
        throw std::runtime_error("broken");
    if (kind == 2)
        throw CancelledError();
    co_return 7;
}

Task<int> logged(Gate *gate, QStringList *log)
{
    Probe probe;
    log->append(QStringLiteral("start"));
    const int value = co_await Gate::wait(gate);
    log->append(QStringLiteral("resumed"));
    co_return value;
}

Task<void> watchCancel(Gate *gate, QStringList *log)
{
    Probe probe;
    // Registered before the wait, and kept as a local so that the registration lasts as long as
    // the body. The lambda holds the raw log pointer, so the caller's list must outlive this task.
    CancelRegistration reg = Async::onCancel([log] { log->append(QStringLiteral("handler")); });
    try {
        co_await Gate::wait(gate);
        log->append(QStringLiteral("opened"));
    } catch (const CancelledError &) {
        log->append(QStringLiteral("cancelled:") +
                    (Async::isCancelled() ? QStringLiteral("flag") : QStringLiteral("noflag")));
        // Passed on so that the task itself ends as cancelled; swallowing it here would make the
        // task look like a normal finish to whoever awaits it.
        throw;
    }
}

// Never suspends, so the answer is the cancel state at the moment the task was created.
Task<bool> seesCancelAtStart()
{
    Probe probe;
    co_return Async::isCancelled();
}

// Awaits a child created while it already is cancelled.
Task<bool> childOfCancelled(Gate *gate)
{
    Probe probe;
    co_await Gate::wait(gate, Gate::HoldOn); // the test cancels this task meanwhile
    const bool seen = co_await seesCancelAtStart();
    co_return seen;
}

// The wait on the second gate is created only after the first has resumed the body, so a test can
// cancel exactly between the two.
Task<int> twoSteps(Gate *first, Gate *second)
{
    Probe probe;
    const int a = co_await Gate::wait(first);
    const int b = co_await Gate::wait(second);
    co_return a + b;
}

// Awaits through a pointer, leaving the handle with its owner, who may drop it or look at it
// afterwards. The log entry comes before the await to show that the body got that far even when
// the await throws.
Task<int> awaitsHeld(Task<int> *held, QStringList *log)
{
    Probe probe;
    log->append(QStringLiteral("awaiting"));
    const int value = co_await *held;
    co_return value;
}

Task<std::unique_ptr<int>> moveOnly(Gate *gate)
{
    Probe probe;
    const int value = co_await Gate::wait(gate);
    co_return std::make_unique<int>(value);
}

Task<void> nestedLoopOwner(Gate *gate, QStringList *log)
{
    Probe probe;
    // A modal loop inside a task: other tasks run meanwhile, each with its own state.
    CancelRegistration reg = Async::onCancel([] {});
    // Blocks inside this step without suspending the coroutine: the nested loop runs until the
    // gate opens, so the caller gets the task back already finished.
    const int value = Async::waitFor(Gate::wait(gate, Gate::HoldOn));
    log->append(QStringLiteral("outer after loop:") + QString::number(value) +
                (Async::isCancelled() ? QStringLiteral(":cancelled") : QStringLiteral(":running")));
    // Without this the body would hold no coroutine keyword, and the function would be an ordinary
    // one that returns no Task.
    co_return;
}

Task<void> cancelledInLoop(Gate *gate, QStringList *log)
{
    Probe probe;
    // This kind of wait goes on when the task is cancelled, so the body reaches the next line and
    // can read the flag instead of getting an exception here.
    co_await Gate::wait(gate, Gate::HoldOn);
    log->append(QStringLiteral("inner:") + (Async::isCancelled() ? QStringLiteral("cancelled")
                                                                  : QStringLiteral("running")));
}


// The shape of a shared wait, as an in-flight table of identical reads uses it: the
// first read of a key leads and does the work, later ones wait for its outcome; a
// waiter cancelled fails alone, and waiters of a cancelled leader start over.
class Shared
{
public:
    // Takes the shared_ptr by value so that the frame keeps the object alive while it waits, even
    // after the leader has removed it from the table. The raw pointer in the cancel handler relies
    // on that.
    static Task<int> value(std::shared_ptr<Shared> self)
    {
        Probe probe;
        const int number = ++self->lastId;
        // Declared outside the callback so that the registration lasts through the wait; as a
        // local of the callback it would be gone before the task suspends.
        CancelRegistration stop;
        const int v = co_await Async::withContinuation<int>([&](Continuation<int> c) {
            Shared *raw = self.get();
            // Registered before wait() is called. If the task is already cancelled, the handler
            // runs right here, finds no waiter under this number and does nothing; wait() then
            // sees the flag and cancels the continuation itself.
            stop = Async::onCancel([raw, number] { raw->cancel(number); });
            raw->wait(number, c);
        });
        co_return v;
    }

    // Settles the shared outcome once; later calls change nothing. A null error means that value
    // counts. The outcome is stored before the waiters are served because deliver() reads it from
    // the fields.
    void complete(std::exception_ptr error, int value)
    {
        if (done)
            return;
        done = true;
        this->error = error;
        this->result = value;
        // The map is emptied before the first delivery, so the loop walks a detached copy, and a
        // cancel() arriving later finds nothing to settle a second time.
        for (auto &[number, waiter] : std::exchange(waiters, {}))
            deliver(waiter);
    }

private:
    // The order of the checks matters: an outcome that is already there is delivered even to a
    // cancelled task, and a cancelled task is never stored, since its handler has already run and
    // nobody would take it out again.
    void wait(int number, const Continuation<int> &c)
    {
        if (done)
            deliver(c);
        else if (Async::isCancelled())
            c.cancel();
        else
            waiters.emplace(number, c);
    }
    // Fails one waiter and leaves the rest in place. An unknown number is normal: the waiter was
    // already served, or was cancelled before it was stored.
    void cancel(int number)
    {
        const auto it = waiters.find(number);
        if (it == waiters.end())
            return;
        // Copied before the erase, which destroys the element the iterator points to.
        const auto waiter = it->second;
        waiters.erase(it);
        waiter.cancel();
    }
    void deliver(const Continuation<int> &c) const
    {
        if (error)
            c.fail(error);
        else
            c.resume(result);
    }

    // Until this is true, error and result mean nothing; afterwards a set error takes precedence
    // over result.
    bool done = false;
    std::exception_ptr error;
    int result = 0;
    int lastId = 0;
    // Keyed by the ascending numbers from lastId, so waiters are served in the order they joined:
    // numbers 1, 2, 3 with 2 cancelled leaves 1, then 3.
    std::map<int, Continuation<int>> waiters;
};

// Holds the reads under way by key. The gate is borrowed and must outlive the reads; requests
// counts how often a read became leader, not how many reads were made.
struct Table
{
    std::map<QString, std::shared_ptr<Shared>> inflight;
    Gate *server;
    int requests = 0;
};

// Joins the wait for its key if there is one, otherwise leads and asks the server. The key and the
// name are taken by value because they are used after suspensions, when a caller's temporary
// strings would be gone.
Task<int> read(Table *table, QString key, QStringList *log, QString who)
{
    Probe probe;
    for (;;) {
        if (const auto it = table->inflight.find(key); it != table->inflight.end()) {
            try {
                // The call copies the shared_ptr into the new task at once, so the iterator is not
                // needed after the suspension, when the leader may have erased the entry.
                auto joined = Shared::value(it->second);
                const int v = co_await std::move(joined);
                log->append(who + QStringLiteral(" joined:") + QString::number(v));
                co_return v;
            } catch (const CancelledError &) {
                // The same exception arrives whether this read or its leader was cancelled; only
                // this task's own flag tells them apart. Without the check a cancelled leader
                // would fail the waiters too.
                if (Async::isCancelled()) {
                    log->append(who + QStringLiteral(" cancelled"));
                    throw;
                }
                log->append(who + QStringLiteral(" starts over"));
                continue; // the leader was cancelled, not this read
            }
        }
        auto shared = std::make_shared<Shared>();
        // Entered before the first suspension. Nothing can run between the failed lookup and this
        // line, so a second read of the key finds the entry and joins.
        table->inflight.emplace(key, shared);
        ++table->requests;
        std::exception_ptr error;
        int v = 0;
        try {
            v = co_await Gate::wait(table->server);
        } catch (...) {
            // Kept rather than thrown on at once, because the waiters must get the outcome and the
            // entry must go first. A cancellation of the leader takes this path as well.
            error = std::current_exception();
        }
        shared->complete(error, v);
        // The entry has to go before a waiter starts over, or it would join the finished wait and
        // get the same cancellation again. That holds because waiters resume later, from the event
        // loop. The comparison keeps this read from removing an entry that belongs to another
        // leader.
        if (const auto it = table->inflight.find(key); it != table->inflight.end() && it->second == shared)
            table->inflight.erase(it);
        if (error) {
            log->append(who + QStringLiteral(" led and failed"));
            std::rethrow_exception(error);
        }
        log->append(who + QStringLiteral(" led:") + QString::number(v));
        co_return v;
    }
}

// Numbers the queued calls the application object receives, resumptions among them.
class QueuedCalls : public QObject
{
public:
    QueuedCalls() { QCoreApplication::instance()->installEventFilter(this); }
    ~QueuedCalls() override { QCoreApplication::instance()->removeEventFilter(this); }
    // Never set back, so it runs on across instances; compare two readings rather than relying on
    // one value.
    static inline int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::MetaCall)
            ++count;
        // Lets the event go on to its receiver; returning true would swallow the resumption and
        // the task would hang. The count rises before delivery, so code run by a queued call reads
        // that call's own number.
        return false;
    }
};

Task<int> childEndsIn(Gate *gate, int *endedIn)
{
    Probe probe;
    const int v = co_await Gate::wait(gate);
    *endedIn = QueuedCalls::count;
    co_return v;
}

Task<int> parentResumesIn(Gate *gate, int *childEndedIn, int *parentResumedIn)
{
    Probe probe;
    const int v = co_await childEndsIn(gate, childEndedIn);
    *parentResumedIn = QueuedCalls::count;
    co_return v;
}

} // namespace

class tst_Task : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test. Draining first lets cancelled tasks finish their last steps; a count
    // other than zero afterwards means a body or a frame was left over.
    void cleanup()
    {
        Async::drain();
        QCOMPARE(Probe::live, 0);
        QCOMPARE(FrameMark::live, 0);
    }

    void startsEagerlyAndWaitsThroughLoop()
    {
        Gate gate;
        QStringList log;
        auto task = logged(&gate, &log);
        QCOMPARE(log, QStringList{"start"}); // ran to its first wait inside the call
        QCOMPARE(gate.waiting(), 1);
        QVERIFY(!task.isDone());

        QCOMPARE(gate.open(5), 1);
        // Never resumed from inside the code that completed the wait.
        QCOMPARE(log, QStringList{"start"});
        QCOMPARE(Async::waitFor(std::move(task)), 5);
        QCOMPARE(log, (QStringList{"start", "resumed"}));
    }

    void awaiterResumedByItsOwnQueuedCall()
    {
        // The parent is not resumed from inside the child's last step, but later, by a
        // queued call of its own.
        QueuedCalls calls;
        Gate gate;
        int childEndedIn = -1, parentResumedIn = -1;
        auto task = parentResumesIn(&gate, &childEndedIn, &parentResumedIn);
        gate.open(2);
        QCOMPARE(Async::waitFor(std::move(task)), 2);
        QVERIFY(childEndedIn > 0);
        // Exactly one more: if the child ended in call 4, the parent must resume in call 5. Equal
        // numbers would mean it was resumed from inside the child.
        QCOMPARE(parentResumedIn, childEndedIn + 1);
    }

    void outcome_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("value") << 0 << "7";
        QTest::newRow("error") << 1 << "error:broken";
        QTest::newRow("cancelled") << 2 << "cancelled";
    }

    void outcome()
    {
        QFETCH(int, kind);
        QFETCH(QString, expected);
        QString got;
        try {
            // Awaited by another task, and taken directly.
            QStringList log;
            got = QString::number(Async::waitFor(relay(failing(kind), &log, "r")));
        } catch (const CancelledError &) {
            got = "cancelled";
        } catch (const std::runtime_error &e) {
            got = QStringLiteral("error:") + e.what();
        }
        QCOMPARE(got, expected);
        auto direct = failing(kind);
        QVERIFY(direct.isDone());
        // False for kind 2 too: a body that throws CancelledError by itself was never asked to
        // cancel, and isCancelled() on the handle reports the request.
        QCOMPARE(direct.isCancelled(), false);
    }

    void finishedChildNeedsNoWait()
    {
        QStringList log;
        auto task = relay(immediate(3), &log, "r");
        QVERIFY(task.isDone()); // no suspension anywhere
        QCOMPARE(task.takeResult(), 3);
        QCOMPARE(log, QStringList{"r:value:3"});
    }

    void continuationSettlesOnce()
    {
        std::optional<Continuation<int>> held;
        QStringList log;
        auto task = Async::startApart([&held, &log]() -> Task<int> {
            const int v = co_await Async::withContinuation<int>(
                [&held](Continuation<int> c) { held.emplace(c); });
            log.append(QString::number(v));
            co_return v;
        });
        QVERIFY(held);
        QVERIFY(!held->isSettled());
        // The first call to settle wins and returns true; the later resume, fail and cancel return
        // false and leave the value 1 in place.
        QVERIFY(held->resume(1));
        QVERIFY(held->isSettled());
        QVERIFY(!held->resume(2));
        QVERIFY(!held->fail(std::make_exception_ptr(std::runtime_error("late"))));
        QVERIFY(!held->cancel());
        QCOMPARE(Async::waitFor(std::move(task)), 1);
        QCOMPARE(log, QStringList{"1"}); // resumed once
        held.reset();
    }

    void droppedContinuationFailsWaiter()
    {
        auto task = Async::startApart([]() -> Task<int> {
            Probe probe;
            // The callback lets its continuation go without settling it. The waiter is then failed
            // with a logic_error instead of being left suspended for good.
            const int v = co_await Async::withContinuation<int>([](Continuation<int>) {});
            co_return v;
        });
        QVERIFY_THROWS_EXCEPTION(std::logic_error, Async::waitFor(std::move(task)));
    }

    void continuationFromAnotherThread()
    {
        std::optional<Continuation<int>> held;
        auto task = Async::startApart([&held]() -> Task<QThread *> {
            Probe probe;
            co_await Async::withContinuation<int>([&held](Continuation<int> c) { held.emplace(c); });
            co_return QThread::currentThread();
        });
        std::unique_ptr<QThread> thread(
            QThread::create([c = *held] { c.resume(1); }));
        // The thread now holds its own copy, so dropping this one must not fail the waiter: a
        // continuation counts as dropped only when no copy is left.
        held.reset();
        thread->start();
        QCOMPARE(Async::waitFor(std::move(task)), QCoreApplication::instance()->thread());
        // A QThread must not be destroyed while it still runs, and the task can finish before the
        // thread does.
        thread->wait();
    }

    void droppingHandleCancelsAndFrees()
    {
        Gate gate;
        QStringList log;
        {
            auto task = watchCancel(&gate, &log);
            QCOMPARE(Probe::live, 2);
        } // the owner goes
        // The handler runs inside the handle's destructor, but the body sees the CancelledError
        // only once the loop runs, hence the drain before the next comparison.
        QCOMPARE(log, QStringList{"handler"});
        Async::drain();
        QCOMPARE(log, (QStringList{"handler", "cancelled:flag"}));
        QCOMPARE(Probe::live, 0); // the frame freed itself
        QCOMPARE(gate.open(1), 0);
    }

    void reassigningHandleCancelsOld()
    {
        Gate first, second;
        QStringList log;
        auto task = watchCancel(&first, &log);
        task = watchCancel(&second, &log);
        Async::drain();
        QCOMPARE(log, (QStringList{"handler", "cancelled:flag"}));
        QCOMPARE(second.open(1), 1);
        Async::waitFor(std::move(task));
        QCOMPARE(log.last(), "opened");
    }

    void droppingFinishedOrEmptyHandle()
    {
        Task<int> empty;
        QVERIFY(!empty.isValid());
        empty.cancel();
        auto done = immediate(1);
        done.cancel(); // nothing to cancel
        QVERIFY(!done.isCancelled());
        QCOMPARE(FrameMark::live, 1); // a finished frame waits for its owner
        // Assigning over the handle destroys the finished frame at once, with no turn of the event
        // loop needed.
        done = Task<int>();
        QCOMPARE(FrameMark::live, 0);
    }

    void cancelFlagAndCheck()
    {
        QVERIFY(!Async::isCancelled()); // outside any task
        Async::checkCancelled();
        Gate gate;
        QStringList log;
        auto task = Async::startApart([&gate, &log]() -> Task<void> {
            Probe probe;
            log.append(Async::isCancelled() ? "yes" : "no");
            co_await Gate::wait(&gate, Gate::HoldOn);
            log.append(Async::isCancelled() ? "yes" : "no");
            Async::checkCancelled();
            log.append("not reached");
        });
        task.cancel();
        QVERIFY(task.isCancelled());
        gate.open(0);
        QVERIFY_THROWS_EXCEPTION(CancelledError, Async::waitFor(std::move(task)));
        QCOMPARE(log, (QStringList{"no", "yes"}));
    }

    // Each recipe is a list of words split at spaces and carried out from left to right by
    // cancelHandlers(); the expected list has one "ran" for each time the handler runs.
    void cancelHandlers_data()
    {
        QTest::addColumn<QString>("recipe");
        QTest::addColumn<QStringList>("expected");
        // register → cancel twice: once
        QTest::newRow("before cancel") << "register cancel cancel" << QStringList{"ran"};
        // a handler registered after the cancel runs inside the registration
        QTest::newRow("after cancel") << "cancel register" << QStringList{"ran"};
        QTest::newRow("reset before cancel") << "register reset cancel" << QStringList{};
        QTest::newRow("reset after run") << "register cancel reset" << QStringList{"ran"};
        QTest::newRow("task finished") << "register finish cancel" << QStringList{};
    }

    void cancelHandlers()
    {
        QFETCH(QString, recipe);
        QFETCH(QStringList, expected);
        Gate gate;
        QStringList log;
        CancelRegistration reg;
        std::optional<Continuation<int>> resumeBody;
        // The body waits; the test registers handlers through it as the recipe says.
        std::function<void()> registerNow;
        auto task = Async::startApart([&]() -> Task<void> {
            Probe probe;
            for (;;) {
                // No cancel handler is tied to this wait, so cancelling the task only sets its
                // flag and the body stays ready for the next step.
                const int step = co_await Async::withContinuation<int>(
                    [&](Continuation<int> c) { resumeBody.emplace(c); });
                if (step == 0)
                    break;
                reg = Async::onCancel([&log] { log.append("ran"); });
            }
        });
        for (const QString &step : recipe.split(' ')) {
            if (step == "register") {
                // Handlers belong to the running task, so the body must do the registering: 1
                // sends it round the loop once, and the drain makes sure it has registered before
                // the next word is handled.
                resumeBody->resume(1);
                Async::drain();
            } else if (step == "cancel") {
                task.cancel();
            } else if (step == "reset") {
                // In "register cancel reset" the handler has already run, so the registration is
                // inactive; in "register reset cancel" it is still active at this point.
                QCOMPARE(reg.isActive(), !recipe.contains("cancel reset"));
                reg.reset();
                QVERIFY(!reg.isActive());
            } else if (step == "finish") {
                resumeBody->resume(0);
                // Moves the handle away, so the "cancel" that follows acts on an empty one, and
                // the check after the loop skips this task.
                Async::waitFor(std::move(task));
            }
        }
        QCOMPARE(log, expected);
        if (task.isValid()) {
            // The other recipes leave the body waiting. It is ended here because it refers to
            // locals of this function.
            resumeBody->resume(0);
            Async::waitFor(std::move(task));
        }
        QVERIFY(!reg.isActive());
        resumeBody.reset();
    }

    void handlerOutsideTaskNeverRuns()
    {
        bool ran = false;
        CancelRegistration reg = Async::onCancel([&ran] { ran = true; });
        QVERIFY(!reg.isActive());
        QVERIFY(!ran);
    }

    void cancellationPassesToAwaitedTasks()
    {
        // outer awaits middle awaits the gate; cancelling the outer reaches the gate.
        Gate gate;
        QStringList log;
        auto outer = relay(relay(Gate::wait(&gate), &log, "middle"), &log, "outer");
        outer.cancel();
        QVERIFY_THROWS_EXCEPTION(CancelledError, Async::waitFor(std::move(outer)));
        QCOMPARE(log, (QStringList{"middle:cancelled", "outer:cancelled"}));
        QCOMPARE(gate.open(1), 0);
    }

    void cancellationReachesTaskAwaitedLater()
    {
        // A task the test owns, awaited later by another task; cancelling the awaiting
        // task passes on, also when it was cancelled before it awaited.
        Gate gate, hold;
        QStringList log;
        Task<int> held = Gate::wait(&gate);
        auto awaiting = Async::startApart([&]() -> Task<int> {
            // Holds on through the cancel, so the task is already cancelled when it comes to await
            // held; an ordinary wait would throw here and never reach it.
            co_await Gate::wait(&hold, Gate::HoldOn);
            co_return co_await awaitsHeld(&held, &log);
        });
        awaiting.cancel();
        hold.open(0);
        QVERIFY_THROWS_EXCEPTION(CancelledError, Async::waitFor(std::move(awaiting)));
        QVERIFY(held.isDone());
        QVERIFY(held.isCancelled());
        QCOMPARE(log, QStringList{"awaiting"});

        // The second case: the awaiting task is already suspended on held2 when the cancel comes.
        Task<int> held2 = Gate::wait(&gate);
        auto awaiting2 = awaitsHeld(&held2, &log);
        QCOMPARE(log, (QStringList{"awaiting", "awaiting"}));
        awaiting2.cancel();
        QVERIFY_THROWS_EXCEPTION(CancelledError, Async::waitFor(std::move(awaiting2)));
        QVERIFY(held2.isCancelled());
    }

    void ownerOfAwaitedTaskGoesAway()
    {
        // The handle dies while another task awaits it through a reference: the awaited
        // task is cancelled, the awaiting one sees that, nothing is freed too early.
        Gate gate;
        QStringList log;
        auto held = std::make_unique<Task<int>>(Gate::wait(&gate));
        auto awaiting = awaitsHeld(held.get(), &log);
        held.reset();
        QVERIFY_THROWS_EXCEPTION(CancelledError, Async::waitFor(std::move(awaiting)));
    }

    void childOfCancelledTaskStartsCancelled()
    {
        Gate gate;
        auto task = childOfCancelled(&gate);
        task.cancel();
        gate.open(0);
        QCOMPARE(Async::waitFor(std::move(task)), true);
        QCOMPARE(Async::waitFor(seesCancelAtStart()), false);
    }

    void cancelBetweenAwaits()
    {
        Gate first, second;
        auto task = twoSteps(&first, &second);
        first.open(1);
        Async::drain();
        QCOMPARE(second.waiting(), 1);
        task.cancel();
        QVERIFY_THROWS_EXCEPTION(CancelledError, Async::waitFor(std::move(task)));
        QCOMPARE(second.open(1), 0);
    }

    void spawnedTaskRunsOnItsOwn()
    {
        Gate gate, outerGate;
        QStringList log;
        auto outer = Async::startApart([&]() -> Task<void> {
            Probe probe;
            Async::spawn([&gate, &log]() -> Task<void> {
                Probe inner;
                log.append(Async::isCancelled() ? "spawned:cancelled" : "spawned:running");
                const int v = co_await Gate::wait(&gate);
                log.append("spawned:" + QString::number(v));
            });
            co_await Gate::wait(&outerGate);
        });
        outer.cancel(); // does not reach the spawned task
        QVERIFY_THROWS_EXCEPTION(CancelledError, Async::waitFor(std::move(outer)));
        // Dropping or cancelling the outer task must not change this count, as a spawned task has
        // no handle that could cancel it.
        QCOMPARE(Probe::live, 2); // the spawned task and its gate wait
        QCOMPARE(gate.open(4), 1);
        Async::drain();
        QCOMPARE(log, (QStringList{"spawned:running", "spawned:4"}));
        QCOMPARE(Probe::live, 0);
    }

    void spawnedInCancelledTaskStartsClean()
    {
        QStringList log;
        Gate hold;
        auto outer = Async::startApart([&]() -> Task<void> {
            co_await Gate::wait(&hold, Gate::HoldOn);
            Async::spawn([&log]() -> Task<void> {
                log.append(Async::isCancelled() ? "cancelled" : "running");
                co_return;
            });
            auto apart = Async::startApart([]() -> Task<bool> { co_return Async::isCancelled(); });
            log.append(apart.takeResult() ? "apart:cancelled" : "apart:running");
        });
        outer.cancel();
        hold.open(0);
        Async::waitFor(std::move(outer));
        QCOMPARE(log, (QStringList{"running", "apart:running"}));
    }

    void spawnedFailureIsLogged()
    {
        // Has to be set before the spawn, because the task fails in its first step. The test also
        // fails if this warning never comes.
        QTest::ignoreMessage(QtWarningMsg, "A task running on its own failed: boom");
        Async::spawn([]() -> Task<void> {
            throw std::runtime_error("boom");
            // Never reached, but it makes the lambda a coroutine; without it the exception would
            // leave the lambda as an ordinary call.
            co_return;
        });
        Async::spawn([]() -> Task<void> { // a cancellation is not worth a line
            throw CancelledError();
            co_return;
        });
    }

    void moveOnlyResult()
    {
        Gate gate;
        auto task = moveOnly(&gate);
        gate.open(9);
        std::unique_ptr<int> value = Async::waitFor(std::move(task));
        QCOMPARE(*value, 9);
    }

    void sharedWaitJoinsTheLeader()
    {
        Gate server;
        Table table{{}, &server};
        QStringList log;
        auto a = read(&table, "/p", &log, "a");
        auto b = read(&table, "/p", &log, "b");
        auto other = read(&table, "/q", &log, "q");
        QCOMPARE(table.requests, 2);
        // Two waits for three reads: a and q lead for their keys, while b waits on a's outcome and
        // not on the gate.
        QCOMPARE(server.open(5), 2);
        QCOMPARE(Async::waitFor(std::move(a)), 5);
        QCOMPARE(Async::waitFor(std::move(b)), 5);
        QCOMPARE(Async::waitFor(std::move(other)), 5);
        QVERIFY(table.inflight.empty());
    }

    void sharedWaitCancelledWaiterFailsAlone()
    {
        Gate server;
        Table table{{}, &server};
        QStringList log;
        auto leader = read(&table, "/p", &log, "leader");
        auto w1 = read(&table, "/p", &log, "w1");
        auto w2 = read(&table, "/p", &log, "w2");
        auto w3 = read(&table, "/p", &log, "w3");
        w2.cancel();
        QVERIFY_THROWS_EXCEPTION(CancelledError, Async::waitFor(std::move(w2)));
        QCOMPARE(server.open(9), 1);
        QCOMPARE(Async::waitFor(std::move(leader)), 9);
        QCOMPARE(Async::waitFor(std::move(w1)), 9);
        QCOMPARE(Async::waitFor(std::move(w3)), 9);
        QCOMPARE(table.requests, 1);
        // The leader logs before its waiters because they resume only from later queued calls; w1
        // and w3 then follow in the order they joined.
        QCOMPARE(log, (QStringList{"w2 cancelled", "leader led:9", "w1 joined:9", "w3 joined:9"}));
    }

    void sharedWaitCancelledLeaderMakesWaitersStartOver()
    {
        Gate server;
        Table table{{}, &server};
        QStringList log;
        auto leader = read(&table, "/p", &log, "leader");
        auto w1 = read(&table, "/p", &log, "w1");
        auto w2 = read(&table, "/p", &log, "w2");
        leader.cancel();
        QVERIFY_THROWS_EXCEPTION(CancelledError, Async::waitFor(std::move(leader)));
        Async::drain();
        QCOMPARE(table.requests, 2); // the first waiter to start over leads a new request
        // Only w1 waits at the gate: it found no entry and became leader, and w2, resumed after
        // it, joined the new entry.
        QCOMPARE(server.open(3), 1);
        QCOMPARE(Async::waitFor(std::move(w1)), 3);
        QCOMPARE(Async::waitFor(std::move(w2)), 3);
        QCOMPARE(log, (QStringList{"leader led and failed", "w1 starts over", "w2 starts over",
                                   "w1 led:3", "w2 joined:3"}));
    }

    void waitForTimesOut()
    {
        Gate gate;
        auto task = Gate::wait(&gate);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 Async::waitFor(std::move(task), std::chrono::milliseconds(20)));
        Async::drain(); // the abandoned task was cancelled and has ended
        QCOMPARE(gate.open(0), 0);
    }

    void nestedEventLoopInsideTask()
    {
        Gate outerGate, innerGate;
        QStringList log;
        auto inner = cancelledInLoop(&innerGate, &log);
        inner.cancel(); // its wait holds on; only its flag is set
        // Fires inside the nested loop started below. The inner gate opens first and the outer one
        // 10 ms later, which gives the inner task time to end while the outer one is still in its
        // loop.
        QTimer::singleShot(0, this, [&] {
            innerGate.open(0);
            QTimer::singleShot(10, this, [&] { outerGate.open(3); });
        });
        // Runs the loop inside its first step; the other task resumes and ends in it.
        auto outer = nestedLoopOwner(&outerGate, &log);
        QVERIFY(outer.isDone());
        QVERIFY(inner.isDone());
        // The inner task's cancel flag must not leak into the outer one, although both ran on the
        // same thread, one inside the other's step.
        QCOMPARE(log, (QStringList{"inner:cancelled", "outer after loop:3:running"}));
    }
};

PELVO_TEST_GUILESS_MAIN(tst_Task)
#include "tst_task.moc"
