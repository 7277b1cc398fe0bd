#include "Core/TaskScope.h"
#include "tests/TestMain.h"
#include "tests/core/tst_task_support.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// Waits at its gate and logs how it ended under its name.
Task<void> job(Gate *gate, QStringList *log, QString name, Gate::Mode mode = Gate::Cancellable)
{
    Probe probe;
    log->append(name + QStringLiteral(":start"));
    try {
        const int value = co_await Gate::wait(gate, mode);
        log->append(name + QStringLiteral(":value:") + QString::number(value)
                    + (Async::isCancelled() ? QStringLiteral(":cancelled") : QString()));
    } catch (const CancelledError &) {
        log->append(name + QStringLiteral(":cancelled"));
        throw;
    }
}

Task<void> breaks(Gate *gate)
{
    Probe probe;
    co_await Gate::wait(gate);
    throw std::runtime_error("broken");
}

// What a row does with its scope; gates a and b hold its tasks.
struct World
{
    TaskScope &scope;
    Gate &a;
    Gate &b;
    QStringList &log;

    void keyed(std::string_view key, Gate &gate, QString name, Gate::Mode mode = Gate::Cancellable)
    {
        scope.start(key, [this, &gate, name, mode] { return job(&gate, &log, name, mode); });
    }
    void loose(Gate &gate, QString name, Gate::Mode mode = Gate::Cancellable)
    {
        scope.start([this, &gate, name, mode] { return job(&gate, &log, name, mode); });
    }
};

struct Row
{
    const char *name;
    std::function<void(World &)> recipe; // then both gates open with 1 and 2
    QStringList expected;
    int runningAfterRecipe; // cancelled ones count until they have run to their end
};

const QList<Row> &rows()
{
    static const QList<Row> table = {
        {"a newer start of a key cancels the older",
         [](World &w) {
             w.keyed("load", w.a, "old");
             w.keyed("load", w.b, "new");
         },
         {"old:start", "new:start", "old:cancelled", "new:value:2"}, 2},
        {"other keys and loose tasks are left alone",
         [](World &w) {
             w.keyed("load", w.a, "one");
             w.keyed("other", w.b, "two");
             w.loose(w.a, "three");
         },
         {"one:start", "two:start", "three:start", "one:value:1", "three:value:1", "two:value:2"}, 3},
        {"cancelling a key ends only its task",
         [](World &w) {
             w.keyed("load", w.a, "one");
             w.loose(w.b, "two");
             w.scope.cancel("load");
             w.scope.cancel("none");
         },
         {"one:start", "two:start", "one:cancelled", "two:value:2"}, 2},
        {"cancelAll ends every task and later starts still run",
         [](World &w) {
             w.keyed("load", w.a, "one");
             w.loose(w.b, "two");
             w.scope.cancelAll();
             w.loose(w.b, "three");
         },
         {"one:start", "two:start", "three:start", "one:cancelled", "two:cancelled", "three:value:2"}, 3},
        {"a closed scope starts nothing and cancels what it is given",
         [](World &w) {
             w.keyed("load", w.a, "one");
             w.scope.close();
             w.keyed("load", w.a, "two");
             w.loose(w.b, "three");
             w.scope.start(job(&w.b, &w.log, "given"));
         },
         {"one:start", "given:start", "one:cancelled", "given:cancelled"}, 2},
        {"a cancelled task that holds on is kept until it ends",
         [](World &w) {
             w.keyed("load", w.a, "old", Gate::HoldOn);
             w.keyed("load", w.b, "new");
         },
         {"old:start", "new:start", "old:value:1:cancelled", "new:value:2"}, 2},
        {"a task given from outside is kept",
         [](World &w) { w.scope.start(job(&w.a, &w.log, "given")); },
         {"given:start", "given:value:1"}, 1},
    };
    return table;
}

} // namespace

class TestTaskScope : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QCOMPARE(Probe::live, 0);
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }

    void cleanup()
    {
        Async::drain();
        QCOMPARE(Probe::live, 0); // every frame freed itself
    }

    void table_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < rows().size(); ++i)
            QTest::newRow(rows()[i].name) << i;
    }

    void table()
    {
        QFETCH(int, row);
        const Row &r = rows()[row];
        Gate a, b;
        QStringList log;
        TaskScope scope;
        World world{scope, a, b, log};
        r.recipe(world);
        QCOMPARE(scope.running(), r.runningAfterRecipe);
        Async::drain();
        a.open(1);
        Async::drain();
        b.open(2);
        Async::drain();
        QCOMPARE(log, r.expected);
        QCOMPARE(scope.running(), 0);
    }

    void isRunningFollowsTheSlot()
    {
        Gate gate;
        QStringList log;
        TaskScope scope;
        QVERIFY(!scope.isRunning("load"));
        scope.start("load", [&] { return job(&gate, &log, "one"); });
        QVERIFY(scope.isRunning("load"));
        scope.start("done", []() -> Task<void> { co_return; });
        QVERIFY(!scope.isRunning("done")); // ran to its end inside start()
        gate.open(1);
        Async::drain();
        QVERIFY(!scope.isRunning("load"));
        scope.start("load", [&] { return job(&gate, &log, "two"); });
        scope.cancel("load");
        QVERIFY(!scope.isRunning("load"));
        QCOMPARE(scope.running(), 1); // cancelled, not yet at its end
        Async::drain();
        QCOMPARE(scope.running(), 0);
    }

    // A task started for an object: a newer start for the same object replaces the
    // older, another object's task stands apart, the object's going cancels its own,
    // and an object that outlives the scope cancels nothing when it goes.
    void startForFollowsItsObject()
    {
        Gate a, b, c, d;
        QStringList log;
        TaskScope scope;
        auto first = std::make_unique<QObject>();
        QObject second;
        scope.startFor("read", first.get(), [&] { return job(&a, &log, "a"); });
        scope.startFor("read", first.get(), [&] { return job(&b, &log, "b"); });
        scope.startFor("read", &second, [&] { return job(&c, &log, "c"); });
        Async::drain();
        QCOMPARE(log, (QStringList{"a:start", "b:start", "c:start", "a:cancelled"}));
        first.reset();
        Async::drain();
        QCOMPARE(log.mid(4), QStringList{"b:cancelled"});
        c.open(3);
        Async::drain();
        QCOMPARE(log.mid(5), QStringList{"c:value:3"});
        QCOMPARE(scope.running(), 0);
        auto outlives = std::make_unique<QObject>();
        {
            TaskScope brief;
            brief.startFor("read", outlives.get(), [&] { return job(&d, &log, "d"); });
            d.open(4);
            Async::drain();
        }
        outlives.reset(); // the scope is gone: nothing to cancel
        QCOMPARE(log.mid(6), (QStringList{"d:start", "d:value:4"}));
    }

    void destructionCancelsAndNeverWaits()
    {
        // The scope goes while one task waits cancellably and one holds on: the
        // destructor returns at once, the event loop never run, and says in the log
        // that an owner went before its tasks. Both end afterwards, cancelled.
        Gate quick, slow;
        QStringList log;
        const QByteArray strict = qgetenv("PELVO_STRICT_TASKS"); // the tests' abort, off here
        qunsetenv("PELVO_STRICT_TASKS");
        {
            TaskScope scope;
            scope.start("quick", [&] { return job(&quick, &log, "quick"); });
            scope.start([&] { return job(&slow, &log, "slow", Gate::HoldOn); });
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("went with 2 tasks running")));
        }
        if (!strict.isNull())
            qputenv("PELVO_STRICT_TASKS", strict);
        QCOMPARE(log, (QStringList{"quick:start", "slow:start"}));
        QCOMPARE(TaskScope::letGo(), 2);
        Async::drain();
        slow.open(5);
        Async::drain();
        QCOMPARE(TaskScope::letGo(), 0);
        QCOMPARE(log, (QStringList{"quick:start", "slow:start", "quick:cancelled", "slow:value:5:cancelled"}));
    }

    void releaseLetsTasksEndOnTheirOwn()
    {
        // Released, the scope goes at once, its event loop never run: the tasks end
        // afterwards, on their own, cancelled; later starts are refused.
        Gate quick, slow;
        QStringList log;
        {
            TaskScope scope;
            scope.start("quick", [&] { return job(&quick, &log, "quick"); });
            scope.start([&] { return job(&slow, &log, "slow", Gate::HoldOn); });
            scope.release();
            QVERIFY(scope.isClosed());
            QCOMPARE(scope.running(), 0);
            scope.start("late", [&] { return job(&quick, &log, "late"); });
        }
        QCOMPARE(log, (QStringList{"quick:start", "slow:start"}));
        QVERIFY(Probe::live > 0); // the frames outlive the scope
        QCOMPARE(TaskScope::letGo(), 2);
        Async::drain();
        QCOMPARE(TaskScope::letGo(), 1);
        slow.open(5);
        Async::drain();
        QCOMPARE(Probe::live, 0);
        QCOMPARE(TaskScope::letGo(), 0);
        QCOMPARE(log, (QStringList{"quick:start", "slow:start", "quick:cancelled", "slow:value:5:cancelled"}));
    }

    void endedTaskLetsGoOfWhatItsCallableHolds()
    {
        // A store's task whose callable holds a page's model (through the page's
        // callback) must not keep it alive once it ended: the scope lets go of the
        // handle from the event loop, not at its next start, which may never come.
        Gate gate;
        QStringList log;
        TaskScope scope;
        auto loose = std::make_shared<int>(1);
        auto keyed = std::make_shared<int>(2);
        const std::weak_ptr<int> looseHeld = loose, keyedHeld = keyed;
        scope.start([&gate, &log, loose]() -> Task<void> {
            auto waiting = job(&gate, &log, "loose");
            co_await std::move(waiting);
        });
        scope.start("load", [&gate, &log, keyed]() -> Task<void> {
            auto waiting = job(&gate, &log, "keyed");
            co_await std::move(waiting);
        });
        loose.reset();
        keyed.reset();
        QVERIFY(!looseHeld.expired() && !keyedHeld.expired());
        gate.open(1);
        Async::drain();
        QCoreApplication::processEvents();
        QVERIFY(looseHeld.expired());
        QVERIFY(keyedHeld.expired());
        QVERIFY(!scope.isRunning("load"));
        QCOMPARE(scope.running(), 0);
        QCOMPARE(log, (QStringList{"loose:start", "keyed:start", "loose:value:1", "keyed:value:1"}));
    }

    void whatAnEndedTaskHeldMayStartWorkInItsScope()
    {
        // An ended task's callable may hold a model whose destructor starts or cancels
        // work of the same scope (an editor let go by its page, telling the server of
        // its last state): the scope's lists take that while it lets go of the handles.
        Gate gate, later;
        QStringList log;
        TaskScope scope;
        struct Starter
        {
            Starter(TaskScope *scope, Gate *later, QStringList *log, int n) : scope(scope), later(later), log(log), n(n) {}
            Starter(const Starter &) = delete;
            Starter &operator=(const Starter &) = delete;
            TaskScope *scope;
            Gate *later;
            QStringList *log;
            int n;
            ~Starter()
            {
                const QString name = QStringLiteral("after") + QString::number(n);
                scope->start([g = later, l = log, name] { return job(g, l, name); });
                scope->start("again" + std::to_string(n), [g = later, l = log, name] { return job(g, l, name + QStringLiteral("k")); });
                scope->cancel("keyed" + std::to_string(n + 1));
            }
        };
        constexpr int COUNT = 8; // enough that the lists grow while they are let go of
        for (int n = 0; n < COUNT; ++n) {
            auto held = std::make_shared<Starter>(&scope, &later, &log, n);
            const QString name = QStringLiteral("task") + QString::number(n);
            if (n % 2 == 0) {
                scope.start([&gate, &log, held, name]() -> Task<void> {
                    auto waiting = job(&gate, &log, name);
                    co_await std::move(waiting);
                });
            } else {
                scope.start("keyed" + std::to_string(n), [&gate, &log, held, name]() -> Task<void> {
                    auto waiting = job(&gate, &log, name);
                    co_await std::move(waiting);
                });
            }
        }
        gate.open(1);
        Async::drain();
        QCoreApplication::processEvents();
        Async::drain();
        QCoreApplication::processEvents();
        QCOMPARE(scope.running(), 2 * COUNT); // what each destructor started, all counted
        for (int n = 0; n < COUNT; ++n)
            QVERIFY(scope.isRunning("again" + std::to_string(n)));
        later.open(2);
        QVERIFY(scope.join(std::chrono::minutes(2)));
        QCOMPARE(scope.running(), 0);
        QCOMPARE(log.count(QStringLiteral("after3:value:2")), 1);
        QCOMPARE(log.count(QStringLiteral("after3k:value:2")), 1);
    }

    void whenIdleCallsOnceFromTheEventLoop()
    {
        Gate gate;
        QStringList log;
        TaskScope scope;
        int calls = 0;
        scope.whenIdle([&calls] { ++calls; }); // idle now: called at the next turn
        QCOMPARE(calls, 0);
        QCoreApplication::processEvents();
        QCOMPARE(calls, 1);
        scope.start("load", [&] { return job(&gate, &log, "one"); });
        scope.start([&] { return job(&gate, &log, "two"); });
        scope.whenIdle([&calls] { ++calls; });
        scope.cancel("load"); // one ended, one still runs
        Async::drain();
        QCoreApplication::processEvents();
        QCOMPARE(calls, 1);
        gate.open(1);
        Async::drain();
        QCOMPARE(calls, 1); // not from inside the task's end
        QTRY_COMPARE(calls, 2);
        gate.open(2);
        Async::drain();
        QCoreApplication::processEvents();
        QCOMPARE(calls, 2); // once
    }

    void modelPtrRetiresItsModel()
    {
        // A model whose task uses it after its await: retired while the task waits,
        // it is deleted once the task has ended, never before; idle, at once.
        struct Model : QObject
        {
            TaskScope tasks;
            QStringList *log = nullptr;
            TaskScope &taskScope() { return tasks; }
            ~Model() override { log->append(QStringLiteral("deleted")); }
            void read(Gate *gate, Gate::Mode mode)
            {
                tasks.start([this, gate, mode]() -> Task<void> {
                    try {
                        co_await Gate::wait(gate, mode);
                    } catch (const CancelledError &) {
                    }
                    log->append(QStringLiteral("ended"));
                });
            }
        };
        struct Row
        {
            const char *name;
            Gate::Mode mode;
            bool busy;
            QStringList whenPtrGoes;
        };
        const QList<Row> rows = {
            {"idle", Gate::Cancellable, false, {"deleted"}},
            {"waits cancellably", Gate::Cancellable, true, {}},
            {"holds on until its answer", Gate::HoldOn, true, {}},
        };
        for (const Row &row : rows) {
            Gate gate;
            QStringList log;
            QObject parent;
            QPointer<Model> watched;
            {
                auto *model = new Model;
                model->log = &log;
                watched = model;
                ModelPtr<Model> held(model);
                int told = 0;
                QObject::connect(model, &QObject::objectNameChanged, &parent, [&told] { ++told; });
                if (row.busy)
                    model->read(&gate, row.mode);
                model->setParent(&parent); // a parent cannot take it down with itself
                held.reset();
                if (row.busy)
                    model->setObjectName(QStringLiteral("after")); // says nothing to anyone
                QCOMPARE(told, 0);
            }
            QVERIFY2(log == row.whenPtrGoes, row.name);
            QCOMPARE(TaskScope::letGo(), row.busy ? 1 : 0);
            if (row.busy) {
                QVERIFY(watched);
                QVERIFY(parent.children().isEmpty());
                Async::drain();
                gate.open(1);
                QTRY_VERIFY2(!watched, row.name);
                QCOMPARE(log, (QStringList{"ended", "deleted"}));
            }
            QCOMPARE(TaskScope::letGo(), 0);
        }
    }

    void drainLetGoWaitsForWhatWasLetGo()
    {
        Gate gate;
        QStringList log;
        {
            TaskScope scope;
            scope.start([&] { return job(&gate, &log, "held", Gate::HoldOn); });
            scope.release();
        }
        QTimer::singleShot(10, [&gate] { gate.open(3); });
        QVERIFY(TaskScope::drainLetGo(std::chrono::seconds(5)));
        QCOMPARE(log, (QStringList{"held:start", "held:value:3:cancelled"}));
        QCOMPARE(TaskScope::letGo(), 0);
    }

    // Told from the event loop, once, when the last of what was let go ends, both
    // a released scope's task and a retired model; at once (a turn later) when
    // nothing is let go.
    void whenNoneLetGoTellsOnceFromTheEventLoop()
    {
        int calls = 0;
        TaskScope::whenNoneLetGo([&calls] { ++calls; });
        QCOMPARE(calls, 0);
        QCoreApplication::processEvents();
        QCOMPARE(calls, 1);

        struct Model : QObject
        {
            TaskScope tasks;
            TaskScope &taskScope() { return tasks; }
        };
        Gate scopeGate, modelGate;
        QStringList log;
        {
            TaskScope scope;
            scope.start([&] { return job(&scopeGate, &log, "released", Gate::HoldOn); });
            scope.release();
        }
        auto *model = new Model;
        model->tasks.start([&] { return job(&modelGate, &log, "retired", Gate::HoldOn); });
        ModelPtr<Model> held(model);
        held.reset();
        QCOMPARE(TaskScope::letGo(), 2);
        TaskScope::whenNoneLetGo([&calls] { ++calls; });
        scopeGate.open(1);
        Async::drain();
        QCoreApplication::processEvents();
        QCOMPARE(calls, 1); // the model still runs
        modelGate.open(2);
        Async::drain();
        QCOMPARE(calls, 1); // not from inside the task's end
        QTRY_COMPARE(calls, 2);
        QCOMPARE(TaskScope::letGo(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(calls, 2); // once
    }

    void failuresAreLoggedCancellationsAreNot()
    {
        Gate gate;
        QStringList log;
        TaskScope scope;
        scope.start("load", [&] { return breaks(&gate); });
        scope.start([&] { return breaks(&gate); });
        QTest::ignoreMessage(QtWarningMsg, "A task running on its own failed: at once");
        scope.start([]() -> Task<void> { throw std::runtime_error("at once"); co_return; });
        scope.start([&] { return job(&gate, &log, "kept"); });
        scope.cancel("load");
        Async::drain();
        QTest::ignoreMessage(QtWarningMsg, "A task running on its own failed: broken");
        gate.open(1); // the loose breaker fails, the cancelled one ends unseen
        Async::drain();
        scope.close();
        Async::drain();
        QCOMPARE(log, (QStringList{"kept:start", "kept:value:1"}));
    }
};

PELVO_TEST_GUILESS_MAIN(TestTaskScope)
#include "tst_taskscope.moc"
