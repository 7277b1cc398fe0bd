/*
 * Checks what the desktop program settles as it starts and how a browser session ends. The build
 * number is filtered first, and the filtered text, or the version when it is empty, goes into the
 * user agent. A browser session is a task from webAuth() that stays pending until deliver() brings
 * a matching address, a newer session replaces it, the browser fails to open or the task is
 * cancelled.
 */
#include "Core/Task.h"
#include "Desktop/Platform/DesktopPlatform.h"
#include "Desktop/Platform/DesktopStartup.h"
#include "tests/TestMain.h"

#include <QTest>

class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A build number counts only when it reads as a whole number above 1 that fits 64 bits; it is
    // then returned as written, so "+57" keeps its sign. The rest give an empty string.
    void appBuild_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("expected");
        QTest::newRow("57") << "57" << "57";
        QTest::newRow("plus sign kept") << "+57" << "+57";
        QTest::newRow("1") << "1" << "";
        QTest::newRow("0") << "0" << "";
        QTest::newRow("negative") << "-3" << "";
        QTest::newRow("dotted") << "1.2" << "";
        QTest::newRow("letters") << "abc" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("beyond 64 bits") << "99999999999999999999" << "";
    }

    void appBuild()
    {
        QFETCH(QString, number);
        QTEST(appBuildOf(number), "expected");
    }

    void userAgent()
    {
        // With a build number the version 2.4 is left out; with an empty one, as below, the
        // version takes its place. A minor of 0 is still written, as 12.0.
        QCOMPARE(userAgentOf(QStringLiteral("57"), QStringLiteral("2.4"), QStringLiteral("debian"), 12, 5),
                 QStringLiteral("Bixol-macOS/57 (debian 12.5; Linux)"));
        QCOMPARE(userAgentOf(QString(), QStringLiteral("2.4"), QStringLiteral("debian"), 12, 0),
                 QStringLiteral("Bixol-macOS/2.4 (debian 12.0; Linux)"));
        // The running program's own: no patch number, the prefix and the closing part.
        const QString ua = ::userAgent();
        QVERIFY(ua.startsWith(QLatin1String("Bixol-macOS/")));
        QVERIFY(ua.endsWith(QLatin1String("; Linux)")));
        QVERIFY(!ua.contains(QRegularExpression(QStringLiteral(R"(\d+\.\d+\.\d+;)"))));
    }

    void browserSessionEndsWithTheCallback()
    {
        DesktopPlatform platform;
        QList<QUrl> opened;
        platform.openInBrowser = [&](const QUrl &u) { opened.append(u); return true; };

        Task<std::optional<QUrl>> first = platform.webAuth(QUrl(QStringLiteral("https://x/a")), QStringLiteral("mirul"));
        QVERIFY(!first.isDone());
        // A second session ends the first with nothing.
        Task<std::optional<QUrl>> second = platform.webAuth(QUrl(QStringLiteral("https://x/b")), QStringLiteral("mirul"));
        QCOMPARE(Async::waitFor(std::move(first)), std::nullopt);

        // An address of another scheme is refused and leaves the session waiting. The scheme is
        // matched without regard to case, and the address comes back as delivered.
        QVERIFY(!platform.deliver(QUrl(QStringLiteral("https://x/back"))));
        QVERIFY(platform.deliver(QUrl(QStringLiteral("MIRUL://auth?code=1"))));
        QCOMPARE(Async::waitFor(std::move(second)), std::optional<QUrl>(QUrl(QStringLiteral("MIRUL://auth?code=1"))));
        QCOMPARE(opened.size(), 2);
        QVERIFY(!platform.deliver(QUrl(QStringLiteral("mirul://auth?code=2")))); // no session now
    }

    void sessionThatCannotStartEndsAtOnce()
    {
        DesktopPlatform platform;
        platform.openInBrowser = [](const QUrl &) { return false; };
        Task<std::optional<QUrl>> t = platform.webAuth(QUrl(QStringLiteral("https://x")), QStringLiteral("mirul"));
        QCOMPARE(Async::waitFor(std::move(t)), std::nullopt);
    }

    void cancelledSessionEnds()
    {
        DesktopPlatform platform;
        platform.openInBrowser = [](const QUrl &) { return true; };
        Task<std::optional<QUrl>> t = platform.webAuth(QUrl(QStringLiteral("https://x")), QStringLiteral("mirul"));
        // The task must still finish after a cancel, with nothing, or whoever waits for it would
        // hang.
        t.cancel();
        QCOMPARE(Async::waitFor(std::move(t)), std::nullopt);
    }
};

PELVO_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
