// The widget's timeline: the first read, a replacement of the file by a rename seen
// by the watches (again after each rename, and in a folder made only later), and
// the read 1800 s after each read, on a timer the test puts in place.

#include "PelvoProvider.h"
#include "WidgetTestSupport.h"
#include "tests/TestMain.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

QByteArray fileOf(const char *lang, double open)
{
    return QByteArray(R"({"lang":")") + lang + R"(","data":{"open":)" + QByteArray::number(open) + "}}";
}

double openOf(const PelvoEntry &e)
{
    return e.data ? e.data->open : -1;
}

} // namespace

class TestWidgetTimeline : public QObject
{
    Q_OBJECT

    std::unique_ptr<WidgetTest::DataHome> home;

private Q_SLOTS:
    void init()
    {
        home = std::make_unique<WidgetTest::DataHome>();
        QVERIFY(home->valid());
    }

    void firstReadAndReplacements()
    {
        QVERIFY(WidgetTest::put(fileOf("en", 10)));
        PelvoProvider provider;
        QSignalSpy entries(&provider, &PelvoProvider::entryChanged);
        QCOMPARE(provider.current().state, WidgetState::loading); // before the first read
        provider.start();
        QTRY_COMPARE(entries.size(), 1);
        QCOMPARE(openOf(provider.current()), 10.0);
        QCOMPARE(provider.current().lang, QStringLiteral("en"));
        // Each rename ends the watch of the file it replaced; every one is still seen.
        for (int round = 1; round <= 3; ++round) {
            QVERIFY(WidgetTest::put(fileOf("he", 10 + round)));
            QTRY_COMPARE(openOf(provider.current()), 10.0 + round);
            QVERIFY(provider.watched().contains(WidgetSource::path()));
        }
        // Signing out in the application turns the widget to its sign-in message.
        QVERIFY(WidgetTest::put(R"({"signedOut":true,"lang":"he"})"));
        QTRY_COMPARE(provider.current().state, WidgetState::signedOut);
    }

    // Before the application's first write there is no folder to watch.
    void folderMadeLater()
    {
        PelvoProvider provider;
        QSignalSpy reads(&provider, &PelvoProvider::readDone);
        provider.start();
        QTRY_COMPARE(reads.size(), 1);
        QCOMPARE(provider.current().state, WidgetState::loading);
        QVERIFY(!provider.watched().isEmpty());
        // The folders appear one by one; each is followed down to the file.
        QVERIFY(QDir().mkpath(WidgetSource::folder()));
        QTRY_VERIFY(provider.watched().contains(WidgetSource::folder()));
        QVERIFY(WidgetTest::put(fileOf("ar", 5)));
        QTRY_COMPARE(openOf(provider.current()), 5.0);
        QCOMPARE(provider.current().lang, QStringLiteral("ar"));
        // The file goes: the widget falls back to loading, and finds it again.
        WidgetTest::removeFile();
        QTRY_COMPARE(provider.current().state, WidgetState::loading);
        QVERIFY(WidgetTest::put(fileOf("ar", 6)));
        QTRY_COMPARE(openOf(provider.current()), 6.0);
    }

    void readsAgainAfterEachRead()
    {
        auto *timer = new QTimer;
        PelvoProvider provider;
        provider.setTimer(timer);
        QCOMPARE(provider.timer(), timer);
        QSignalSpy reads(&provider, &PelvoProvider::readDone);
        provider.start();
        QTRY_COMPARE(reads.size(), 1);
        QVERIFY(timer->isActive());
        QVERIFY(timer->isSingleShot());
        QCOMPARE(timer->interval(), 1800 * 1000);
        // Written where no watch sees it: only the timer finds the new figures.
        // (The test stands in for the half hour by firing the timer itself.)
        const QString hidden = home->path() + QStringLiteral("/elsewhere.json");
        QFile f(hidden);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write(fileOf("en", 77)) > 0);
        f.close();
        QVERIFY(QDir().mkpath(WidgetSource::folder()));
        QTRY_COMPARE(reads.size(), 2); // the folder's appearance is a change
        QVERIFY(QFile::rename(hidden, WidgetSource::path()));
        QTRY_COMPARE(openOf(provider.current()), 77.0);
        const qsizetype before = reads.size();
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 1800 * 1000);
        timer->start(0);
        QTRY_COMPARE(reads.size(), before + 1);
        QVERIFY(timer->isActive()); // armed again for the next half hour
        QCOMPARE(timer->remainingTime() > 1700 * 1000, true);
    }

    // A change while a read runs is read once more after it.
    void changeDuringARead()
    {
        QVERIFY(WidgetTest::put(fileOf("en", 1)));
        PelvoProvider provider;
        QSignalSpy reads(&provider, &PelvoProvider::readDone);
        provider.read();
        provider.read(); // while the first runs
        QTRY_COMPARE(reads.size(), 2);
        QCOMPARE(reads.size(), 2);
    }
};

PELVO_TEST_MAIN(TestWidgetTimeline)
#include "tst_widgettimeline.moc"
