// The consent window as the application sees it: the web window program started
// on demand, the session handed over its input and nowhere else, the pages it
// reports, the program ending with the view, and what the view does when the
// program closes its window, cannot start, ends unasked or talks nonsense (the
// last cases with small stand-in programs written by the test).

#include "Core/data/WebPipe.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MText.h"
#include "Desktop/ItaConnect/MItaWebView.h"
#include "Desktop/ItaConnect/WebWindow.h"
#include "tests/TestMain.h"
#include "tests/server/TestServer.h"

#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

namespace {

ScriptedReply page(const QByteArray &body)
{
    return ScriptedReply::bytes(200, "<!doctype html><html" + body, "text/html; charset=utf-8");
}

struct Seen
{
    std::optional<QString> address;
    std::optional<QString> ita;
};

QByteArray procFile(qint64 pid, const char *name)
{
    QFile f(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool gone(qint64 pid)
{
    return ::kill(pid_t(pid), 0) != 0;
}

} // namespace

class TestItaWebView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        real = qEnvironmentVariable("PELVO_WEB_PROGRAM");
        QVERIFY2(QFile::exists(real), "PELVO_WEB_PROGRAM names the built pelvo-web");
        QVERIFY(server.start());
        QVERIFY(fakes.isValid());
    }

    void init()
    {
        WebWindow::setProgram(real);
        server.clearScripts();
        server.on("GET", "/favicon.ico", ScriptedReply::bytes(404, "", "text/plain"));
    }

    void cleanupTestCase() { WebWindow::setProgram(QString()); }

    // The program loads the consent with the session and reports each page; the
    // cookie went over the pipe alone, and this process never loaded the engine.
    void pagesComeBackFromTheProgram()
    {
        server.on("GET", "/consent", page(R"(><body><script>setTimeout(function(){location.href='/api/ita/callback?state=1'},50)</script>)"));
        server.on("GET", "/api/ita/callback*", page(R"( data-ita="ok"><body>done</body></html>)"));
        QList<Seen> seen;
        const int before = server.requestCount();
        auto view = std::make_unique<MItaWebView>(
            server.baseUrl() + "/consent", server.baseUrl(), QStringLiteral("sid=s3cr3t-value"),
            [&seen](std::optional<QString> at, std::optional<QString> ita) { seen.append({at, ita}); });
        view->resize(460, 240);
        view->show();
        QVERIFY(QTest::qWaitFor([&] { return view->webWindow()->processId() != 0; }, Hang::MS));
        const qint64 pid = view->webWindow()->processId();
        QVERIFY(!procFile(pid, "cmdline").contains("s3cr3t"));
        QVERIFY(!procFile(pid, "environ").contains("s3cr3t"));
        QVERIFY(QTest::qWaitFor([&] { return seen.size() >= 2; }, Hang::MS));
        QCOMPARE(seen[0].address, server.baseUrl() + "/consent");
        QCOMPARE(seen[0].ita, std::nullopt);
        QCOMPARE(seen[1].address, server.baseUrl() + "/api/ita/callback?state=1");
        QCOMPARE(seen[1].ita, std::optional<QString>("ok"));
        const RecordedRequest first = server.request(before);
        QCOMPARE(first.target, "/consent");
        QCOMPARE(first.header("Cookie"), "sid=s3cr3t-value");
        QVERIFY(!view->failedToOpen());
        QVERIFY(!procFile(QCoreApplication::applicationPid(), "maps").contains("WebEngine"));

        // The view going ends the program, without waiting for it here.
        view.reset();
        QVERIFY(QTest::qWaitFor([&] { return gone(pid); }, Hang::MS));
    }

    // Stand-ins for the program: what the view makes of what it says and does.
    void programOutcomes_data()
    {
        QTest::addColumn<QByteArray>("script"); // after reading the open line
        QTest::addColumn<QString>("outcome");   // closed | failed
        QTest::addColumn<bool>("ends");         // by itself, or killed on the failure
        QTest::newRow("window closed") << QByteArray("printf '%s\\n' '{\"kind\":\"closed\"}'; sleep 30") << "closed"
                                       << false;
        QTest::newRow("page then closed")
            << QByteArray("printf '%s\\n' '{\"kind\":\"page\",\"address\":\"https://x/\"}' '{\"kind\":\"closed\"}'; exit 0")
            << "page closed" << true;
        QTest::newRow("ends unasked") << QByteArray("exit 0") << "failed" << true;
        QTest::newRow("crashes") << QByteArray("kill -SEGV $$") << "failed" << true;
        QTest::newRow("talks nonsense") << QByteArray("echo 'rm -rf /'; sleep 30") << "failed" << true;
        QTest::newRow("says what only the application says")
            << QByteArray("printf '%s\\n' '{\"kind\":\"raise\"}'; sleep 30") << "failed" << true;
        QTest::newRow("a line without end") << QByteArray("head -c 300000 /dev/zero | tr '\\0' x; sleep 30") << "failed"
                                            << true;
    }

    void programOutcomes()
    {
        QFETCH(QByteArray, script);
        QFETCH(QString, outcome);
        QFETCH(bool, ends);
        WebWindow::setProgram(fake(QTest::currentDataTag(), "read line\n" + script + "\n"));
        QStringList events;
        MItaWebView view(QStringLiteral("https://ita.example/consent"), server.baseUrl(), QStringLiteral("sid=1"),
                         [&events](std::optional<QString> at, std::optional<QString>) {
                             events.append(QStringLiteral("page"));
                         });
        connect(&view, &MItaWebView::closedByUser, this, [&events] { events.append(QStringLiteral("closed")); });
        connect(&view, &MItaWebView::openFailed, this, [&events] { events.append(QStringLiteral("failed")); });
        view.show();
        const QPointer<QProcess> program = view.findChild<QProcess *>();
        QVERIFY(program);
        const QStringList expected = outcome.split(u' ');
        QVERIFY(QTest::qWaitFor([&] { return events.size() >= expected.size(); }, Hang::MS));
        // Nothing more comes of it: a program that ends after "closed" did not fail.
        // What is left to come is the program's end, told as it happens; one still
        // asleep has said all it will.
        if (ends)
            QVERIFY(QTest::qWaitFor([&] { return !program || program->state() == QProcess::NotRunning; }, Hang::MS));
        QCOMPARE(events, expected);
        QCOMPARE(view.failedToOpen(), outcome == u"failed");
        if (outcome == u"failed") {
            QVERIFY(view.findChild<MBtn *>(QStringLiteral("itaFront"))->isHidden());
            QCOMPARE(view.findChild<MText *>(QStringLiteral("itaNote"))->text(),
                     QStringLiteral("לא הצלחנו לפתוח את חלון רשות המיסים. אפשר לסגור ולנסות שוב."));
        }
    }

    void missingProgramFails()
    {
        WebWindow::setProgram(fakes.filePath(QStringLiteral("no-such-program")));
        MItaWebView view(QStringLiteral("https://x/"), server.baseUrl(), std::nullopt, {});
        QSignalSpy failed(&view, &MItaWebView::openFailed);
        view.show();
        QVERIFY(failed.size() == 1 || failed.wait(Hang::MS));
        QVERIFY(view.failedToOpen());
    }

    // What the program is told: the open line first, then a raise per button press.
    void programIsTold()
    {
        const QString heard = fakes.filePath(QStringLiteral("heard.txt"));
        WebWindow::setProgram(fake("told", "while read line; do printf '%s\\n' \"$line\" >> '" + heard.toUtf8()
                                                  + "'; done\n"));
        auto view = std::make_unique<MItaWebView>(QStringLiteral("https://ita.example/c?a=1"), server.baseUrl(),
                                                  QStringLiteral("sid=abc"), MItaWebView::OnPageFinished());
        view->show();
        QVERIFY(QTest::qWaitFor([&] { return countLines(heard) >= 1; }, Hang::MS));
        view->findChild<MBtn *>(QStringLiteral("itaFront"))->click();
        QVERIFY(QTest::qWaitFor([&] { return countLines(heard) >= 2; }, Hang::MS));
        QFile file(heard);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        const auto open = WebPipe::parse(lines[0]);
        QVERIFY(open);
        QCOMPARE(open->kind, WebPipe::Message::Kind::open);
        QCOMPARE(open->open.url, QStringLiteral("https://ita.example/c?a=1"));
        QCOMPARE(open->open.server, server.baseUrl());
        QCOMPARE(open->open.cookie, std::optional<QString>(QStringLiteral("sid=abc")));
        QCOMPARE(open->open.title, QStringLiteral("רשות המיסים"));
        QVERIFY(open->open.width > 0 && open->open.width <= 900);
        const auto raise = WebPipe::parse(lines[1]);
        QVERIFY(raise);
        QCOMPARE(raise->kind, WebPipe::Message::Kind::raise);
        // Its input closes with the view: the stand-in's loop ends, and so does it.
        const qint64 pid = view->webWindow()->processId();
        QVERIFY(pid);
        view.reset();
        QVERIFY(QTest::qWaitFor([&] { return gone(pid); }, Hang::MS));
    }

private:
    QString fake(const char *tag, const QByteArray &body)
    {
        QString name = QString::fromLatin1(tag);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("-"));
        const QString path = fakes.filePath(name + QStringLiteral(".sh"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        f.write("#!/bin/sh\n" + body);
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    static int countLines(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? int(f.readAll().count('\n')) : 0;
    }

    QString real;
    TestServer server;
    QTemporaryDir fakes;
};

PELVO_TEST_MAIN(TestItaWebView)
#include "tst_itawebview.moc"
