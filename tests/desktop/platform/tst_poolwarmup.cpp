#include "Core/ThreadPool.h"
#include "Desktop/Platform/PoolWarmUp.h"
#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"

#include <QFile>
#include <QPaintEvent>
#include <QSemaphore>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace {

// What the pool's readying stood at when the window painted its first frame.
class Window : public QWidget
{
public:
    std::optional<PoolWarmUp::State> atFirstPaint;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!atFirstPaint)
            atFirstPaint = PoolWarmUp::state();
    }
};

// The process's resident memory, from the system's own count.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * 4096 : -1;
}

} // namespace

// The pool's threads readied once the program's window has painted: not before
// its first frame nor inside it, not while the pool is at the program's work (a
// page's answer goes first), once, and without the room they grow staying
// resident.
class TestPoolWarmUp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ViewkitTest::setUp(); }

    void readiedOnceAfterTheFirstFrameWhenThePoolRests()
    {
        // The program's work in the pool: a job that holds its thread until let go.
        QSemaphore letGo;
        AsyncInternal::startInPool([&letGo] { letGo.acquire(); });
        const qint64 before = residentBytes();

        Window window;
        window.resize(200, 100);
        PoolWarmUp::afterFirstPaint(&window);
        // Unpainted, the window's turns of the event loop ready nothing.
        for (int turn = 0; turn < 20; ++turn)
            QCoreApplication::processEvents();
        QCOMPARE(PoolWarmUp::state(), PoolWarmUp::State::waiting);

        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(window.atFirstPaint.has_value(), Hang::MS);
        QCOMPARE(*window.atFirstPaint, PoolWarmUp::State::waiting);
        // The first frame came while the pool works: the threads wait for it.
        QTRY_COMPARE_WITH_TIMEOUT(PoolWarmUp::state(), PoolWarmUp::State::deferred, Hang::MS);
        QCOMPARE(Async::jobsInPool(), 1);

        letGo.release();
        QTRY_COMPARE_WITH_TIMEOUT(PoolWarmUp::state(), PoolWarmUp::State::ready, Hang::MS);
        QTRY_COMPARE_WITH_TIMEOUT(Async::jobsInPool(), 0, Hang::MS);
        // Each thread grew its heap by tens of megabytes and gave the pages back.
        QVERIFY2(residentBytes() - before < 8 << 20, qPrintable(QString::number(residentBytes() - before)));

        // Another window's first frame readies nothing more.
        Window other;
        other.resize(200, 100);
        PoolWarmUp::afterFirstPaint(&other);
        other.show();
        QTRY_VERIFY_WITH_TIMEOUT(other.atFirstPaint.has_value(), Hang::MS);
        bool turned = false;
        QTimer::singleShot(0, this, [&turned] { turned = true; });
        QTRY_VERIFY_WITH_TIMEOUT(turned, Hang::MS);
        QCOMPARE(Async::jobsInPool(), 0);
        QCOMPARE(PoolWarmUp::state(), PoolWarmUp::State::ready);
    }
};

PELVO_TEST_MAIN(TestPoolWarmUp)
#include "tst_poolwarmup.moc"
