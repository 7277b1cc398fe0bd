// The web window program's consent browser over real sockets: what it reports
// after each page, which requests carry the session cookie, pop-ups, the pages
// and requests it refuses, and links it must not hand to the desktop.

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
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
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
//
// The waits here spin the event loop as the test server's do (TestServer::
// waitUntil). QTest::qWaitFor would run one pass of it between sleeps of 10 ms,
// and the web engine, whose work is done on this thread a step at a time, then
// takes seconds over a page.
class Reports : public QObject
{
public:
    MItaBrowser::OnPageFinished callback()
    {
        return [this](std::optional<QString> at, std::optional<QString> ita) { list.append({at, ita}); };
    }
    bool waitFor(qsizetype n, Hang::Where where = HANG_HERE)
    {
        return TestServer::waitUntil([&] { return list.size() >= n; }, Hang::MS, where);
    }
    // Waits for the report of the page at `address`, whatever came before or after.
    bool waitForPage(const QString &address, Hang::Where where = HANG_HERE)
    {
        return TestServer::waitUntil([&] { return find(address) != nullptr; }, Hang::MS, where);
    }
    const Report *find(const QString &address) const
    {
        for (const Report &r : list)
            if (r.address == address)
                return &r;
        return nullptr;
    }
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
    void windowOpenGetsNoWindow();
    void pageOpenedWhileLoadingReported_data();
    void pageOpenedWhileLoadingReported();
    void leavingTheFlowRefused_data();
    void leavingTheFlowRefused();
    void consentSiteReturnsToServer_data();
    void consentSiteReturnsToServer();
    void pagesOfTheFlow_data();
    void pagesOfTheFlow();
    void framesOfAPage_data();
    void framesOfAPage();
    void framesOfTheFlowLoad();
    void requestsOfAPage_data();
    void requestsOfAPage();
    void unknownSchemeNotHandedOn();
    void newCallbackTakesOver();
    void downloadRefused();
    void failedLoadReported();
    void stalledPageTimesOut();

private:
    std::unique_ptr<MItaBrowser> open(const QString &url, const std::optional<QString> &cookie, Reports &reports,
                                      const QString &serverAddress = QString());
    QString elsewhere() const { return "http://localhost:" + QString::number(other.port()); }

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
                                                  Reports &reports, const QString &serverAddress)
{
    auto view = std::make_unique<MItaBrowser>(url, serverAddress.isEmpty() ? server.baseUrl() : serverAddress,
                                              cookie, reports.callback());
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
    // The consent site sends the browser on to the server's callback page once
    // its own page has loaded.
    server.on("GET", "/consent", html(R"(><body>אישור<script>addEventListener('load', function(){setTimeout(function(){location.href=')"
                                      + server.baseUrl().toUtf8() + R"(/api/ita/callback?state=1'},50)})</script>)"));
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
    QVERIFY(server.waitUntil([&] { return !other.requestsTo("GET", "/pixel.png").isEmpty(); }));
    QVERIFY(server.waitUntil([&] { return !server.requestsTo("GET", "/own.png").isEmpty(); }));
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
    QVERIFY(reports.waitForPage(server.baseUrl() + "/popped"));
    QCOMPARE(reports.find(server.baseUrl() + "/popped")->ita, std::optional<QString>("p"));
    QCOMPARE(view->web()->url().toString(), server.baseUrl() + "/popped");
    // No second view or window came of it.
    QCOMPARE(view->findChildren<QWebEngineView *>().size(), 1);
}

// window.open() makes no window, not even a blank one the page could write
// into: what it gives the page is closed at once, and the page stays.
void TestItaBrowser::windowOpenGetsNoWindow()
{
    server.on("GET", "/consent", html("><body>x</body></html>"));
    Reports reports;
    auto view = open(server.baseUrl() + "/consent", std::nullopt, reports);
    QVERIFY(reports.waitFor(1));
    const auto evaluate = [&](const QString &script) {
        std::optional<QString> answer;
        view->web()->page()->runJavaScript(script, [&answer](const QVariant &v) { answer = v.toString(); });
        if (!TestServer::waitUntil([&] { return answer.has_value(); }))
            return QStringLiteral("no answer");
        return answer.value_or(QStringLiteral("no answer"));
    };
    evaluate(QStringLiteral("window.popped = window.open(''); 'opened'"));
    QVERIFY(TestServer::waitUntil([&] { return evaluate(QStringLiteral("String(!window.popped || window.popped.closed)")) == u"true"; }));
    QCOMPARE(evaluate(QStringLiteral("location.href")), server.baseUrl() + "/consent");
    QCOMPARE(view->findChildren<QWebEnginePage *>().size(), 1);
    QCOMPARE(reports.list.size(), 1);
}

// A page that starts while the one before it still loads (a picture not yet in)
// is reported once it has loaded, with its own address and attribute, and the
// first page at most once before it with its own: here the next page's answer
// comes just before the first page's last part, and the engine then tells of the
// first page's end alone.
void TestItaBrowser::pageOpenedWhileLoadingReported_data()
{
    QTest::addColumn<QString>("how"); // a script of the page, or "" for the view told to load
    QTest::newRow("pop-up") << QStringLiteral("window.open('/after')");
    QTest::newRow("the view told to load") << QString();
}

void TestItaBrowser::pageOpenedWhileLoadingReported()
{
    QFETCH(QString, how);
    server.on("GET", "/consent", html(R"( data-ita="first"><body><img src='/slow.png'></body></html>)"));
    server.on("GET", "/slow.png", ScriptedReply::never());
    server.on("GET", "/after", ScriptedReply::never());
    const int before = server.requestCount();
    const auto held = [&](const QByteArray &target) {
        for (int i = server.requestCount() - 1; i >= before; --i)
            if (server.request(i).target == target)
                return i;
        return -1;
    };
    Reports reports;
    auto view = open(server.baseUrl() + "/consent", std::nullopt, reports);
    QVERIFY(server.waitUntil([&] { return held("/slow.png") >= 0; }));
    if (how.isEmpty())
        view->web()->load(QUrl(server.baseUrl() + "/after"));
    else
        view->web()->page()->runJavaScript(how);
    QVERIFY(server.waitUntil([&] { return held("/after") >= 0; }));
    QVERIFY(server.respond(held("/after"), html(R"( data-ita="next"><body>after</body></html>)")));
    QVERIFY(server.respond(held("/slow.png"), ScriptedReply::bytes(200, "x", "image/png")));
    // The engine does its part of the work on this thread, which here runs one
    // pass of its events every 10 ms (QTest::qWaitFor), as on a machine whose
    // cores are all busy: both answers are in before the engine takes up either.
    QVERIFY(QTest::qWaitFor([&] { return reports.find(server.baseUrl() + "/after") != nullptr; }, Hang::MS));
    // The address within the page changes: no new page, nothing more reported.
    QSignalSpy moved(view->web()->page(), &QWebEnginePage::urlChanged);
    std::optional<QString> answer;
    view->web()->page()->runJavaScript(QStringLiteral("history.pushState(null, '', '/after?step=2'); 'moved'"),
                                       [&answer](const QVariant &v) { answer = v.toString(); });
    QVERIFY(TestServer::waitUntil([&] { return !moved.isEmpty() && answer; }));
    // What the view asked of the page when the address changed is answered before
    // this is.
    answer.reset();
    view->web()->page()->runJavaScript(QStringLiteral("'asked'"), QWebEngineScript::ApplicationWorld,
                                       [&answer](const QVariant &v) { answer = v.toString(); });
    QVERIFY(TestServer::waitUntil([&] { return answer.has_value(); }));
    QStringList seen;
    for (const Report &r : std::as_const(reports.list))
        seen.append(r.address.value_or("none") + u' ' + r.ita.value_or("none"));
    QStringList expected{server.baseUrl() + "/after next"};
    if (seen.size() == 2)
        expected.prepend(server.baseUrl() + "/consent first");
    QCOMPARE(seen, expected);
}

// Whatever way a page tries to take the session elsewhere, nothing leaves for
// there: another host or port of this machine, or plain http to anywhere.
void TestItaBrowser::leavingTheFlowRefused_data()
{
    QTest::addColumn<QByteArray>("target"); // refused; "@" stands for the other loopback server
    QTest::addColumn<QByteArray>("how");    // redirect, or the page's script with "$" for the target
    const QByteArray script = "><body><a id=a href='$'>a</a><form id=f method=post action='$'><input name=x value=1>"
                              "</form><script>setTimeout(function(){ %1 }, 50)</script></body></html>";
    const auto by = [&](const char *step) { return QByteArray(script).replace("%1", step); };
    QTest::newRow("redirect to another host") << QByteArray("@/page") << QByteArray("redirect");
    QTest::newRow("redirect to another port")
        << "http://127.0.0.1:" + QByteArray::number(other.port()) + "/page" << QByteArray("redirect");
    QTest::newRow("redirect to plain http") << QByteArray("http://pelvo-elsewhere.invalid/page") << QByteArray("redirect");
    QTest::newRow("script") << QByteArray("@/page") << by("location.href='$'");
    QTest::newRow("script to plain http") << QByteArray("http://pelvo-elsewhere.invalid/page") << by("location.href='$'");
    QTest::newRow("top frame from a frame") << QByteArray("@/page")
                                             << QByteArray("><body><iframe srcdoc=\"<script>top.location='$'</script>\"></iframe></body></html>");
    QTest::newRow("frame") << QByteArray("@/page") << QByteArray("><body><iframe src='$'></iframe></body></html>");
    QTest::newRow("frame made by a script")
        << QByteArray("@/page") << by("var f=document.createElement('iframe');f.src='$';document.body.appendChild(f)");
    QTest::newRow("frame led away by its script")
        << QByteArray("@/page") << QByteArray("><body><iframe srcdoc=\"<script>location.href='$'</script>\"></iframe></body></html>");
    QTest::newRow("object holding a page")
        << QByteArray("@/page") << QByteArray("><body><object type='text/html' data='$'></object></body></html>");
    QTest::newRow("link") << QByteArray("@/page") << by("document.getElementById('a').click()");
    QTest::newRow("form") << QByteArray("@/page") << by("document.getElementById('f').submit()");
    QTest::newRow("pop-up") << QByteArray("@/page") << by("window.open('$')");
    QTest::newRow("pop-up to plain http") << QByteArray("http://pelvo-elsewhere.invalid/page") << by("window.open('$')");
}

void TestItaBrowser::leavingTheFlowRefused()
{
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, how);
    target.replace("@", elsewhere().toUtf8());
    if (how == "redirect")
        server.on("GET", "/consent", ScriptedReply::bytes(302, "", "text/html").header("Location", target));
    else
        server.on("GET", "/consent", html(how.replace("$", target)));
    server.on("GET", "/after", html("><body>after</body></html>"));
    other.on("GET", "/page", html(R"( data-ita="ok"><body>elsewhere</body></html>)"));
    other.on("POST", "/page", html(R"( data-ita="ok"><body>elsewhere</body></html>)"));
    const int before = other.requestCount();
    Reports reports;
    auto view = open(server.baseUrl() + "/consent", QStringLiteral("sid=s3cr3t"), reports);
    QSignalSpy refused(view.get(), &MItaBrowser::navigationRefused);
    QTRY_VERIFY(refused.contains(QVariantList{QString::fromUtf8(target)}));
    // The view still goes where it may; by then a request that had left would
    // have been seen.
    view->web()->load(QUrl(server.baseUrl() + "/after"));
    QVERIFY(reports.waitForPage(server.baseUrl() + "/after"));
    QCOMPARE(other.requestCount(), before);
    for (const Report &r : std::as_const(reports.list))
        QVERIFY2(r.address && r.address->startsWith(server.baseUrl()), qPrintable(r.address.value_or("none")));
}

// The consent site is another origin than the server: its pages load, and its
// way back to the server's callback page is no leaving.
void TestItaBrowser::consentSiteReturnsToServer_data()
{
    QTest::addColumn<bool>("redirect");
    QTest::newRow("by redirect") << true;
    QTest::newRow("by script") << false;
}

void TestItaBrowser::consentSiteReturnsToServer()
{
    QFETCH(bool, redirect);
    const QByteArray callback = server.baseUrl().toUtf8() + "/api/ita/callback?state=1";
    if (redirect)
        other.on("GET", "/consent", ScriptedReply::bytes(302, "", "text/html").header("Location", callback));
    else
        other.on("GET", "/consent", html("><body>אישור<script src='/step.js'></script></body></html>"));
    // The site's own script takes the browser back: its parts load too.
    other.on("GET", "/step.js", ScriptedReply::bytes(200, "setTimeout(function(){location.href='" + callback + "'},50)",
                                                      "text/javascript"));
    server.on("GET", "/api/ita/callback*", html(R"( data-ita="ok"><body>done</body></html>)"));
    const int before = server.requestCount();
    Reports reports;
    auto view = open(elsewhere() + "/consent", QStringLiteral("sid=s3cr3t"), reports);
    QSignalSpy refused(view.get(), &MItaBrowser::navigationRefused);
    QVERIFY(reports.waitForPage(QString::fromUtf8(callback)));
    QCOMPARE(reports.find(QString::fromUtf8(callback))->ita, std::optional<QString>("ok"));
    QList<RecordedRequest> calls;
    for (const RecordedRequest &r : server.requests().mid(before))
        if (r.target.startsWith("/api/ita/callback"))
            calls.append(r);
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].header("Cookie"), "sid=s3cr3t");
    QCOMPARE(refused.size(), 0);
}

void TestItaBrowser::pagesOfTheFlow_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("allowed");
    const QString site = QStringLiteral("https://consent.example.org/start?x=1");
    const QString app = QStringLiteral("https://app.example.com/base");
    QTest::newRow("the consent site") << "https://consent.example.org/login" << site << app << true;
    QTest::newRow("its host in capitals") << "https://CONSENT.example.org/" << site << app << true;
    QTest::newRow("its default port written") << "https://consent.example.org:443/x" << site << app << true;
    QTest::newRow("the server's callback") << "https://app.example.com/api/ita/callback?state=1" << site << app << true;
    QTest::newRow("blank") << "about:blank" << site << app << true;
    QTest::newRow("another host") << "https://example.net/" << site << app << false;
    QTest::newRow("a sub-domain") << "https://www.consent.example.org/" << site << app << false;
    QTest::newRow("its parent domain") << "https://example.org/" << site << app << false;
    QTest::newRow("a look-alike ending") << "https://consent.example.org.example.net/" << site << app << false;
    QTest::newRow("user info before the host") << "https://consent.example.org@example.net/" << site << app << false;
    QTest::newRow("user info on the host") << "https://user:pw@consent.example.org/" << site << app << false;
    QTest::newRow("another port") << "https://consent.example.org:8443/" << site << app << false;
    QTest::newRow("plain http to the site") << "http://consent.example.org/" << site << app << false;
    QTest::newRow("the site handed as plain http") << "http://consent.example.org/" << "http://consent.example.org/" << app << false;
    QTest::newRow("loopback server") << "http://127.0.0.1:8080/api/ita/callback" << site << "http://127.0.0.1:8080" << true;
    QTest::newRow("loopback, another port") << "http://127.0.0.1:8081/" << site << "http://127.0.0.1:8080" << false;
    QTest::newRow("loopback by name") << "http://localhost:8080/" << site << "http://127.0.0.1:8080" << false;
    QTest::newRow("https on the loopback server's port") << "https://127.0.0.1:8080/" << site << "http://127.0.0.1:8080" << false;
    QTest::newRow("data") << "data:text/html,<b>x</b>" << site << app << false;
    QTest::newRow("script") << "javascript:alert(1)" << site << app << false;
    QTest::newRow("file") << "file:///etc/passwd" << site << app << false;
    QTest::newRow("another about page") << "about:version" << site << app << false;
    QTest::newRow("no host") << "https:///x" << "https:///x" << app << false;
}

void TestItaBrowser::pagesOfTheFlow()
{
    QFETCH(QString, page);
    QFETCH(QString, url);
    QFETCH(QString, server);
    QFETCH(bool, allowed);
    QCOMPARE(MItaBrowser::allowedPage(QUrl(page), url, server), allowed);
}

void TestItaBrowser::framesOfAPage_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("the consent site") << "https://consent.example.org/widget" << true;
    QTest::newRow("the server") << "https://app.example.com/api/ita/frame" << true;
    QTest::newRow("a third origin") << "https://example.net/page" << false;
    QTest::newRow("the site on another port") << "https://consent.example.org:8443/" << false;
    QTest::newRow("plain http to the site") << "http://consent.example.org/" << false;
    QTest::newRow("the page's srcdoc") << "about:srcdoc" << true;
    QTest::newRow("blank") << "about:blank" << true;
    QTest::newRow("the page's own data") << "data:text/html,<b>x</b>" << true;
    QTest::newRow("a blob of the site") << "blob:https://consent.example.org/0a1b" << true;
    QTest::newRow("a blob of a third origin") << "blob:https://example.net/0a1b" << false;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
}

void TestItaBrowser::framesOfAPage()
{
    QFETCH(QString, frame);
    QFETCH(bool, allowed);
    QCOMPARE(MItaBrowser::allowedFrame(QUrl(frame), QStringLiteral("https://consent.example.org/start?x=1"),
                                       QStringLiteral("https://app.example.com/base")),
             allowed);
}

// A frame on the flow's own origins still loads, cookie and all.
void TestItaBrowser::framesOfTheFlowLoad()
{
    server.on("GET", "/consent", html("><body><iframe src='/inner'></iframe></body></html>"));
    server.on("GET", "/inner", html("><body>inner</body></html>"));
    Reports reports;
    auto view = open(server.baseUrl() + "/consent", QStringLiteral("sid=s3cr3t"), reports);
    QSignalSpy refused(view.get(), &MItaBrowser::navigationRefused);
    QVERIFY(server.waitUntil([&] { return !server.requestsTo("GET", "/inner").isEmpty(); }));
    QVERIFY(reports.waitFor(1));
    QCOMPARE(server.requestsTo("GET", "/inner").first().header("Cookie"), "sid=s3cr3t");
    QCOMPARE(refused.size(), 0);
}

void TestItaBrowser::requestsOfAPage_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("https anywhere") << "https://cdn.example.net/a.js" << true;
    QTest::newRow("secure web socket") << "wss://push.example.net/" << true;
    QTest::newRow("the page's own data") << "data:image/png;base64,AAAA" << true;
    QTest::newRow("blob") << "blob:https://consent.example.org/0a1b" << true;
    QTest::newRow("loopback http") << "http://127.0.0.1:8080/own.png" << true;
    QTest::newRow("loopback by name") << "http://localhost:9/x" << true;
    QTest::newRow("plain http elsewhere") << "http://cdn.example.net/a.js" << false;
    QTest::newRow("plain web socket elsewhere") << "ws://push.example.net/" << false;
    QTest::newRow("https without a host") << "https:///a.js" << false;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("ftp") << "ftp://example.net/a" << false;
}

void TestItaBrowser::requestsOfAPage()
{
    QFETCH(QString, url);
    QFETCH(bool, allowed);
    QCOMPARE(MItaBrowser::allowedRequest(QUrl(url)), allowed);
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
    QVERIFY(reports.waitForPage(server.baseUrl() + "/after"));
    QCOMPARE(desktop.opened, QList<QUrl>());
    QDesktopServices::unsetUrlHandler(QStringLiteral("pelvotest"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
}

void TestItaBrowser::newCallbackTakesOver()
{
    server.on("GET", "/consent", html("><body>consent</body></html>"));
    server.on("GET", "/next", html(R"( data-ita="ok"><body>next</body></html>)"));
    Reports first;
    Reports second;
    auto view = open(server.baseUrl() + "/consent", std::nullopt, first);
    QVERIFY(first.waitFor(1));
    view->setOnPageFinished(second.callback());
    // The page moves on only once the new callback is in place, however slow the
    // machine: a timer in the page could fire before it.
    view->web()->page()->runJavaScript(QStringLiteral("location.href='/next'"));
    QVERIFY(second.waitFor(1));
    QCOMPARE(first.list.size(), 1);
    QCOMPARE(second.list[0].ita, std::optional<QString>("ok"));
}

void TestItaBrowser::downloadRefused()
{
    QTemporaryDir downloads;
    QVERIFY(downloads.isValid());
    qputenv("XDG_DOWNLOAD_DIR", QFile::encodeName(downloads.path()));
    server.on("GET", "/consent", html(R"(><body><script>setTimeout(function(){location.href='/file.zip'},50)</script></body></html>)"));
    server.on("GET", "/file.zip", ScriptedReply::bytes(200, QByteArray(2048, 'z'), "application/zip")
                                      .header("Content-Disposition", "attachment; filename=file.zip"));
    server.on("GET", "/after", html("><body>after</body></html>"));
    Reports reports;
    auto view = open(server.baseUrl() + "/consent", std::nullopt, reports);
    // The download is offered and refused before the page goes on: connected after
    // the view's own handler, this sees the request as that handler left it.
    QList<QWebEngineDownloadRequest::DownloadState> offered;
    connect(view->web()->page()->profile(), &QWebEngineProfile::downloadRequested, this,
            [&](QWebEngineDownloadRequest *download) { offered.append(download->state()); });
    QVERIFY(TestServer::waitUntil([&] { return !offered.isEmpty(); }));
    QCOMPARE(offered, QList{QWebEngineDownloadRequest::DownloadCancelled});
    view->web()->page()->runJavaScript(QStringLiteral("location.href='/after'"));
    QVERIFY(reports.waitForPage(server.baseUrl() + "/after"));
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
    QVERIFY(!failed.isEmpty() || failed.wait(Hang::MS));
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
    QVERIFY(!failed.isEmpty() || failed.wait(Hang::MS));
    QCOMPARE(failed.first().first().toString(), server.baseUrl() + "/stalled");
    // The stop that ends the wait is no second failure.
    QTRY_COMPARE(view->web()->page()->isLoading(), false);
    QCoreApplication::processEvents();
    QCOMPARE(failed.size(), 1);
    QVERIFY(reports.list.isEmpty());
}

PELVO_TEST_MAIN(TestItaBrowser)
#include "tst_itabrowser.moc"
