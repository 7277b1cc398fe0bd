// The web window program's consent browser over real sockets: what it reports
// after each page, which requests carry the session cookie, pop-ups, and links it
// must not hand to the desktop.

#include "Web/MItaBrowser.h"
#include "tests/TestMain.h"
#include "tests/server/TestServer.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QObject>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

namespace {

ScriptedReply html(const QByteArray &body)
{
    return ScriptedReply::bytes(200, "<!doctype html><html" + body, "text/html; charset=utf-8");
}

struct Report
{
    std::optional<QString> address;
    std::optional<QString> ita;
};

// Records what the view reports.
class Reports : public QObject
{
public:
    MItaBrowser::OnPageFinished callback()
    {
        return [this](std::optional<QString> at, std::optional<QString> ita) { list.append({at, ita}); };
    }
    bool waitFor(qsizetype n) { return QTest::qWaitFor([&] { return list.size() >= n; }, 30000); }
    QList<Report> list;
};

// Takes what the desktop would be handed.
class Desktop : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl &url) { opened.append(url); }
};

} // namespace

class TestItaBrowser : public QObject
{
    Q_OBJECT

public:
    // Before the application object: the web engine shares GL contexts.
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cookieOfSession_data();
    void cookieOfSession();
    void consentEndsOnCallback_data();
    void consentEndsOnCallback();
    void cookieOnlyOnServersRequests();
    void noCookieLoadsWithout();
    void popupStaysInView();
    void unknownSchemeNotHandedOn();
    void newCallbackTakesOver();
    void downloadRefused();
    void failedLoadReported();
    void stalledPageTimesOut();

private:
    std::unique_ptr<MItaBrowser> open(const QString &url, const std::optional<QString> &cookie, Reports &reports);

    TestServer server;
    TestServer other;
};

void TestItaBrowser::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") || geteuid() != 0,
             "the web engine refuses root without QTWEBENGINE_DISABLE_SANDBOX=1");
    QVERIFY(server.start());
    QVERIFY(other.start());
}

void TestItaBrowser::init()
{
    server.clearScripts();
    other.clearScripts();
    server.on("GET", "/favicon.ico", ScriptedReply::bytes(404, "", "text/plain"));
    other.on("GET", "/favicon.ico", ScriptedReply::bytes(404, "", "text/plain"));
}

std::unique_ptr<MItaBrowser> TestItaBrowser::open(const QString &url, const std::optional<QString> &cookie,
                                                  Reports &reports)
{
    auto view = std::make_unique<MItaBrowser>(url, server.baseUrl(), cookie, reports.callback());
    view->resize(800, 600);
    view->show();
    return view;
}

void TestItaBrowser::cookieOfSession_data()
{
    QTest::addColumn<QString>("cookie");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("expected"); // name|value|secure, or "none"
    QTest::newRow("plain") << "sid=abc" << "https://app.example.com" << "sid|abc|secure";
    QTest::newRow("spaces and tabs trimmed") << " \tsid \t= abc\t " << "https://app.example.com" << "sid|abc|secure";
    QTest::newRow("line break stays") << "sid=abc\n" << "https://app.example.com" << "sid|abc\n|secure";
    QTest::newRow("split at the first equals sign") << "sid=a=b==" << "https://app.example.com" << "sid|a=b==|secure";
    QTest::newRow("empty value") << "sid=" << "https://app.example.com" << "sid||secure";
    QTest::newRow("port and path") << "sid=1" << "https://app.example.com:8443/base/" << "sid|1|secure";
    QTest::newRow("loopback http") << "sid=1" << "http://127.0.0.1:8080" << "sid|1|-";
    QTest::newRow("no equals sign") << "sid" << "https://app.example.com" << "none";
    QTest::newRow("empty name") << "=abc" << "https://app.example.com" << "none";
    QTest::newRow("blank name") << " \t=abc" << "https://app.example.com" << "none";
    QTest::newRow("server not a URL") << "sid=1" << "not a url" << "none";
    QTest::newRow("plain http to another host") << "sid=1" << "http://app.example.com" << "none";
}

void TestItaBrowser::cookieOfSession()
{
    QFETCH(QString, cookie);
    QFETCH(QString, server);
    QFETCH(QString, expected);
    const auto c = MItaBrowser::sessionCookie(cookie, server);
    if (expected == u"none") {
        QVERIFY(!c);
        return;
    }
    QVERIFY(c);
    QCOMPARE(QString::fromUtf8(c->name()) + u'|' + QString::fromUtf8(c->value()) + u'|'
                 + (c->isSecure() ? u"secure" : u"-"),
             expected);
    // Host-only (no domain attribute), the whole site, never readable by scripts.
    QCOMPARE(c->domain(), QString());
    QCOMPARE(c->path(), "/");
    QVERIFY(c->isHttpOnly());
    QVERIFY(c->isSessionCookie());
}

void TestItaBrowser::consentEndsOnCallback_data()
{
    QTest::addColumn<QByteArray>("attribute");
    QTest::addColumn<std::optional<QString>>("ita");
    QTest::newRow("ok") << QByteArray(R"( data-ita="ok">)") << std::optional<QString>("ok");
    QTest::newRow("another value") << QByteArray(R"( data-ita="denied">)") << std::optional<QString>("denied");
    QTest::newRow("no attribute") << QByteArray(">") << std::optional<QString>();
}

void TestItaBrowser::consentEndsOnCallback()
{
    QFETCH(QByteArray, attribute);
    QFETCH(std::optional<QString>, ita);
    // The consent site sends the browser on to the server's callback page.
    server.on("GET", "/consent", html(R"(><body>אישור<script>setTimeout(function(){location.href=')"
                                      + server.baseUrl().toUtf8() + R"(/api/ita/callback?state=1'},50)</script>)"));
    server.on("GET", "/api/ita/callback*", html(attribute + "<body>done</body></html>"));
    Reports reports;
    auto view = open(server.baseUrl() + "/consent", std::nullopt, reports);
    QVERIFY(reports.waitFor(2));
    QCOMPARE(reports.list[0].address, server.baseUrl() + "/consent");
    QCOMPARE(reports.list[0].ita, std::nullopt);
    QCOMPARE(reports.list[1].address, server.baseUrl() + "/api/ita/callback?state=1");
    QCOMPARE(reports.list[1].ita, ita);
}

void TestItaBrowser::cookieOnlyOnServersRequests()
{
    // The first page loads a picture from another loopback host and posts a form
    // to it; only the server's own requests may carry the session.
    const QByteArray elsewhere = "http://localhost:" + QByteArray::number(other.port());
    server.on("GET", "/consent",
              html("><body><img src='" + elsewhere + "/pixel.png'><img src='/own.png'></body></html>"));
    server.on("GET", "/own.png", ScriptedReply::bytes(200, "x", "image/png"));
    other.on("GET", "/pixel.png", ScriptedReply::bytes(200, "x", "image/png"));
    const int before = server.requestCount();
    Reports reports;
    auto view = open(server.baseUrl() + "/consent", QStringLiteral("sid=s3cr3t"), reports);
    QVERIFY(reports.waitFor(1));
    QVERIFY(server.waitUntil([&] { return !other.requestsTo("GET", "/pixel.png").isEmpty(); }, 30000));
    QVERIFY(server.waitUntil([&] { return !server.requestsTo("GET", "/own.png").isEmpty(); }, 30000));
    // The very first request already carries it: the page never went without.
    const RecordedRequest first = server.request(before);
    QCOMPARE(first.target, "/consent");
    QCOMPARE(first.header("Cookie"), "sid=s3cr3t");
    QCOMPARE(server.requestsTo("GET", "/own.png")[0].header("Cookie"), "sid=s3cr3t");
    for (const RecordedRequest &r : other.requests())
        QVERIFY2(r.header("Cookie").isEmpty(), r.target.constData());
}

void TestItaBrowser::noCookieLoadsWithout()
{
    server.on("GET", "/consent", html("><body>x</body></html>"));
    const int before = server.requestCount();
    for (const QString &cookie : {QStringLiteral("no-equals-sign"), QStringLiteral("=nameless")}) {
        Reports reports;
        auto view = open(server.baseUrl() + "/consent", cookie, reports);
        QVERIFY(reports.waitFor(1));
        QVERIFY(view->loadStarted());
    }
    int pages = 0;
    for (const RecordedRequest &r : server.requests().mid(before)) {
        pages += r.target == "/consent";
        QCOMPARE(r.header("Cookie"), QByteArray());
    }
    QCOMPARE(pages, 2);
}

void TestItaBrowser::popupStaysInView()
{
    server.on("GET", "/consent", html(R"(><body><script>setTimeout(function(){window.open('/popped','_blank')},50)</script></body></html>)"));
    server.on("GET", "/popped", html(R"( data-ita="p"><body>popped</body></html>)"));
    Reports reports;
    auto view = open(server.baseUrl() + "/consent", std::nullopt, reports);
    QVERIFY(reports.waitFor(2));
    QCOMPARE(reports.list.last().address, server.baseUrl() + "/popped");
    QCOMPARE(reports.list.last().ita, std::optional<QString>("p"));
    QCOMPARE(view->web()->url().toString(), server.baseUrl() + "/popped");
    // No second view or window came of it.
    QCOMPARE(view->findChildren<QWebEngineView *>().size(), 1);
}

void TestItaBrowser::unknownSchemeNotHandedOn()
{
    Desktop desktop;
    QDesktopServices::setUrlHandler(QStringLiteral("pelvotest"), &desktop, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &desktop, "open");
    server.on("GET", "/consent", html(R"(><body><a id=m href='mailto:x@example.com'>m</a><script>
        setTimeout(function(){ document.getElementById('m').click(); location.href='pelvotest:hello';
                               window.open('pelvotest:popup'); }, 50);
        setTimeout(function(){ location.href='/after' }, 600)</script></body></html>)"));
    server.on("GET", "/after", html("><body>after</body></html>"));
    Reports reports;
    auto view = open(server.baseUrl() + "/consent", std::nullopt, reports);
    // The page went on to a later page of its own: the refused links came and went.
    QVERIFY(reports.waitFor(2));
    QCOMPARE(reports.list.last().address, server.baseUrl() + "/after");
    QCOMPARE(desktop.opened, QList<QUrl>());
    QDesktopServices::unsetUrlHandler(QStringLiteral("pelvotest"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
}

void TestItaBrowser::newCallbackTakesOver()
{
    server.on("GET", "/consent", html(R"(><body><script>setTimeout(function(){location.href='/next'},300)</script>)"));
    server.on("GET", "/next", html(R"( data-ita="ok"><body>next</body></html>)"));
    Reports first;
    Reports second;
    auto view = open(server.baseUrl() + "/consent", std::nullopt, first);
    QVERIFY(first.waitFor(1));
    view->setOnPageFinished(second.callback());
    QVERIFY(second.waitFor(1));
    QCOMPARE(first.list.size(), 1);
    QCOMPARE(second.list[0].ita, std::optional<QString>("ok"));
}

void TestItaBrowser::downloadRefused()
{
    QTemporaryDir downloads;
    QVERIFY(downloads.isValid());
    qputenv("XDG_DOWNLOAD_DIR", QFile::encodeName(downloads.path()));
    server.on("GET", "/consent", html(R"(><body><script>setTimeout(function(){location.href='/file.zip'},50);
        setTimeout(function(){location.href='/after'},800)</script></body></html>)"));
    server.on("GET", "/file.zip", ScriptedReply::bytes(200, QByteArray(2048, 'z'), "application/zip")
                                      .header("Content-Disposition", "attachment; filename=file.zip"));
    server.on("GET", "/after", html("><body>after</body></html>"));
    Reports reports;
    auto view = open(server.baseUrl() + "/consent", std::nullopt, reports);
    QVERIFY(reports.waitFor(2));
    QCOMPARE(reports.list.last().address, server.baseUrl() + "/after");
    QVERIFY(!server.requestsTo("GET", "/file.zip").isEmpty());
    // Nothing was saved anywhere the user would look.
    QCOMPARE(QDir(downloads.path()).entryList(QDir::Files), QStringList());
    QCOMPARE(QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)).entryList({"file*.zip"}, QDir::Files),
             QStringList());
}

// A page that cannot be loaded (the server shuts the connection) is told to the
// owner with its address; a page left for another one is not.
void TestItaBrowser::failedLoadReported()
{
    server.on("GET", "/broken", ScriptedReply::closeConnection());
    Reports reports;
    auto view = open(server.baseUrl() + "/broken", std::nullopt, reports);
    QSignalSpy failed(view.get(), &MItaBrowser::pageFailed);
    QVERIFY(failed.wait(30000) || !failed.isEmpty());
    QCOMPARE(failed.first().first().toString(), server.baseUrl() + "/broken");
    server.on("GET", "/consent", html(R"(><body><script>location.href='/after'</script>)"));
    server.on("GET", "/after", html("><body>after</body></html>"));
    Reports moved;
    auto second = open(server.baseUrl() + "/consent", std::nullopt, moved);
    QSignalSpy none(second.get(), &MItaBrowser::pageFailed);
    QVERIFY(moved.waitFor(1));
    QCOMPARE(none.size(), 0);
}

// A page the server never answers is stopped after the time limit and told to
// the owner once, with its address; nothing is reported as finished.
void TestItaBrowser::stalledPageTimesOut()
{
    server.on("GET", "/stalled", ScriptedReply::never());
    Reports reports;
    auto view = open(server.baseUrl() + "/stalled", std::nullopt, reports);
    QSignalSpy failed(view.get(), &MItaBrowser::pageFailed);
    view->setLoadTimeout(std::chrono::milliseconds(300));
    QVERIFY(failed.wait(30000) || !failed.isEmpty());
    QCOMPARE(failed.first().first().toString(), server.baseUrl() + "/stalled");
    // The stop that ends the wait is no second failure.
    QTRY_COMPARE_WITH_TIMEOUT(view->web()->page()->isLoading(), false, 10000);
    QCoreApplication::processEvents();
    QCOMPARE(failed.size(), 1);
    QVERIFY(reports.list.isEmpty());
}

PELVO_TEST_MAIN(TestItaBrowser)
#include "tst_itabrowser.moc"
