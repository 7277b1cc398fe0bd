// The web window program's end of the pipe, over real pipes and the loopback
// server: the window opens on the first "open" with the title and size asked for,
// a second "open" is ignored, each finished page comes back as a line, closing the
// window says "closed", and the end of the input or a broken message ends the
// program (finished()) with the window gone.

#include "Core/data/WebPipe.h"
#include "Web/MItaBrowser.h"
#include "Web/WebRelay.h"
#include "tests/TestMain.h"
#include "tests/server/TestServer.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTest>
#include <QWidget>

#include <fcntl.h>
#include <memory>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

ScriptedReply relayPage(const QByteArray &body)
{
    return ScriptedReply::bytes(200, "<!doctype html><html" + body, "text/html; charset=utf-8");
}

// Both ends of two pipes: what the test writes the relay reads, and back.
struct Pipes
{
    int toRelay[2] = {-1, -1};
    int fromRelay[2] = {-1, -1};
    WebPipe::Reader reader;
    QList<WebPipe::Message> heard;

    bool open()
    {
        if (::pipe2(toRelay, O_CLOEXEC) != 0 || ::pipe2(fromRelay, O_CLOEXEC) != 0)
            return false;
        ::fcntl(fromRelay[0], F_SETFL, O_NONBLOCK);
        return true;
    }
    ~Pipes()
    {
        for (int fd : {toRelay[0], toRelay[1], fromRelay[0], fromRelay[1]})
            if (fd >= 0)
                ::close(fd);
    }
    bool say(const WebPipe::Message &m) { return say(WebPipe::line(m)); }
    bool say(const QByteArray &bytes)
    {
        return ::write(toRelay[1], bytes.constData(), size_t(bytes.size())) == bytes.size();
    }
    void closeInput()
    {
        ::close(toRelay[1]);
        toRelay[1] = -1;
    }
    // The bytes written to the relay that it has not read yet.
    int unread() const
    {
        int n = 0;
        return ::ioctl(toRelay[0], FIONREAD, &n) == 0 ? n : -1;
    }
    // Reads whatever the relay wrote so far.
    void drain()
    {
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(fromRelay[0], buffer, sizeof buffer)) > 0)
            heard.append(reader.feed(QByteArray(buffer, qsizetype(n))));
    }
    // Spins the event loop as the test server's waits do: QTest::qWaitFor would
    // run one pass of it between sleeps of 10 ms, and the web engine, whose work
    // is done on this thread a step at a time, then takes seconds over a page.
    bool waitFor(qsizetype n, Hang::Where where = HANG_HERE)
    {
        return TestServer::waitUntil([&] {
            drain();
            return heard.size() >= n;
        }, Hang::MS, where);
    }
};

WebPipe::Message openMessage(const QString &url, const QString &server)
{
    WebPipe::Message m;
    m.kind = WebPipe::Message::Kind::open;
    m.open.url = url;
    m.open.server = server;
    m.open.cookie = QStringLiteral("sid=relay");
    m.open.title = QStringLiteral("רשות המיסים");
    m.open.rightToLeft = true;
    m.open.width = 640;
    m.open.height = 480;
    return m;
}

} // namespace

class TestWebRelay : public QObject
{
    Q_OBJECT

public:
    // Before the application object: the web engine shares GL contexts.
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") || geteuid() != 0,
                 "the web engine refuses root without QTWEBENGINE_DISABLE_SANDBOX=1");
        QVERIFY(server.start());
    }

    void init()
    {
        server.clearScripts();
        server.on("GET", "/favicon.ico", ScriptedReply::bytes(404, "", "text/plain"));
    }

    void pagesThenClosed()
    {
        server.on("GET", "/consent", relayPage(R"( data-ita="wait"><body>x</body></html>)"));
        Pipes p;
        QVERIFY(p.open());
        WebRelay relay(p.toRelay[0], p.fromRelay[1]);
        QSignalSpy finished(&relay, &WebRelay::finished);
        QVERIFY(p.say(openMessage(server.baseUrl() + "/consent", server.baseUrl())));
        QVERIFY(TestServer::waitUntil([&] { return relay.window() && relay.window()->isVisible(); }));
        QCOMPARE(relay.window()->windowTitle(), QStringLiteral("רשות המיסים"));
        QCOMPARE(relay.window()->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(relay.window()->size(), QSize(640, 480));
        QVERIFY(p.waitFor(1));
        QCOMPARE(p.heard[0].kind, WebPipe::Message::Kind::page);
        QCOMPARE(p.heard[0].address, server.baseUrl() + "/consent");
        QCOMPARE(p.heard[0].ita, std::optional<QString>(QStringLiteral("wait")));
        QCOMPARE(server.requestsTo("GET", "/consent").value(0).header("Cookie"), "sid=relay");
        // A second open changes nothing: one window a program.
        QWidget *first = relay.window();
        MItaBrowser *firstBrowser = relay.browser();
        QVERIFY(p.say(openMessage(server.baseUrl() + "/other", server.baseUrl())));
        QVERIFY(p.say(WebPipe::Message{WebPipe::Message::Kind::raise, {}, {}, {}}));
        // The relay acts on each line as it reads it: once both are read, and the
        // server has nothing more to do, whatever they set going has shown.
        QVERIFY(TestServer::waitUntil([&] { return p.unread() == 0; }));
        QVERIFY(server.waitForIdle());
        QCOMPARE(relay.window(), first);
        QCOMPARE(relay.browser(), firstBrowser);
        QVERIFY(server.requestsTo("GET", "/other").isEmpty());
        // The person closes the window.
        relay.window()->close();
        QVERIFY(p.waitFor(2));
        QCOMPARE(p.heard[1].kind, WebPipe::Message::Kind::closed);
        QCOMPARE(finished.size(), 1);
    }

    // The consent site (another origin than the server) sends the browser back to
    // the server's callback page, after a page of its own tried to lead
    // elsewhere: the application hears of the callback page and of nothing else.
    void consentReturnReachesApplication()
    {
        TestServer site;
        QVERIFY(site.start());
        site.on("GET", "/favicon.ico", ScriptedReply::bytes(404, "", "text/plain"));
        const QByteArray callback = server.baseUrl().toUtf8() + "/api/ita/callback?state=7";
        const QByteArray elsewhere = "http://localhost:" + QByteArray::number(server.port()) + "/stolen";
        site.on("GET", "/consent", relayPage("><body><script>location.href='" + elsewhere + "';"
                                             "setTimeout(function(){location.href='" + callback + "'},300)</script></body></html>"));
        server.on("GET", "/api/ita/callback*", relayPage(R"( data-ita="ok"><body>done</body></html>)"));
        server.on("GET", "/stolen", relayPage("><body>stolen</body></html>"));
        Pipes p;
        QVERIFY(p.open());
        WebRelay relay(p.toRelay[0], p.fromRelay[1]);
        const QString start = "http://localhost:" + QString::number(site.port()) + "/consent";
        QVERIFY(p.say(openMessage(start, server.baseUrl())));
        // The callback page's line, whatever came before or after it.
        const auto callbackLine = [&]() -> const WebPipe::Message * {
            for (const WebPipe::Message &m : std::as_const(p.heard))
                if (m.address == QString::fromUtf8(callback))
                    return &m;
            return nullptr;
        };
        QVERIFY(TestServer::waitUntil([&] {
            p.drain();
            return callbackLine() != nullptr;
        }));
        QCOMPARE(callbackLine()->kind, WebPipe::Message::Kind::page);
        QCOMPARE(callbackLine()->ita, std::optional<QString>(QStringLiteral("ok")));
        QCOMPARE(server.requestsTo("GET", "/api/ita/callback?state=7").value(0).header("Cookie"), "sid=relay");
        QVERIFY(server.requestsTo("GET", "/stolen").isEmpty());
        for (const WebPipe::Message &m : std::as_const(p.heard))
            QVERIFY(!m.address || !m.address->contains(u"/stolen"));
    }

    void inputEndEndsIt_data()
    {
        QTest::addColumn<QByteArray>("last"); // written before the input ends ("" : nothing)
        QTest::newRow("input closed") << QByteArray();
        QTest::newRow("broken message") << QByteArray("not a message\n");
    }

    void inputEndEndsIt()
    {
        QFETCH(QByteArray, last);
        server.on("GET", "/consent", relayPage("><body>x</body></html>"));
        Pipes p;
        QVERIFY(p.open());
        WebRelay relay(p.toRelay[0], p.fromRelay[1]);
        QSignalSpy finished(&relay, &WebRelay::finished);
        QVERIFY(p.say(openMessage(server.baseUrl() + "/consent", server.baseUrl())));
        QVERIFY(p.waitFor(1));
        if (last.isEmpty())
            p.closeInput();
        else
            QVERIFY(p.say(last));
        QVERIFY(finished.size() == 1 || finished.wait(Hang::MS));
        QVERIFY(!relay.window()->isVisible());
        // Nothing more came of it.
        p.drain();
        QCOMPARE(p.heard.size(), 1);
    }

private:
    TestServer server;
};

PELVO_TEST_MAIN(TestWebRelay)
#include "tst_webrelay.moc"
