/*
 * Strings handed to the program from outside are parsed, then routed, and both steps are checked
 * here. IncomingLink::parse either refuses a string or gives a kind with its key, document and
 * business, or a file's URL. PelvoLinks::open hands what was accepted to callbacks that the tests
 * fill in, and its outcome says which way the link went. The parsing tests need only strings and
 * one temporary file, while the routing tests run over a model of the demo server, signed in or
 * signed out.
 */
#include "Desktop/App/IncomingLink.h"
#include "Desktop/App/PelvoLinks.h"
#include "Desktop/Platform/DesktopPlatform.h"
#include "desktop/AppTestSupport.h"
#include "tests/TestMain.h"
#include "Core/ui/business/BusinessStore.h"

#include <QTemporaryDir>
#include <QTest>

using namespace AppTest;

// What reaches the program from outside is read strictly, and only the scheme
// "mirul" with the hosts "widget" and "auth", or a regular file, is acted on.
class TestLinks : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // The file is made once in initTestCase() and read by files() and dispatch(). It exists as
    // long as the temporary folder, which is removed with the test object.
    QString file;

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        QVERIFY(dir.isValid());
        // Hebrew letters and a space make the plain path and its encoded URL differ, so both forms
        // get a real test.
        file = dir.filePath(QStringLiteral("קבלה 1.pdf"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("%PDF-1.4");
    }

    void acceptance_data()
    {
        // An empty kind marks a refused item. acceptance() returns before it reads the other three
        // columns of such a row, so they are left empty there.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("kind"); // "" when refused
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("doc");
        QTest::addColumn<QString>("business");

        QTest::newRow("due") << "mirul://widget/due" << "widget" << "due" << "" << "";
        QTest::newRow("home") << "mirul://widget/home" << "widget" << "home" << "" << "";
        QTest::newRow("camera") << "mirul://widget/camera" << "widget" << "camera" << "" << "";
        // A missing path is still a widget link, only with an empty key.
        QTest::newRow("no path") << "mirul://widget" << "widget" << "" << "" << "";
        QTest::newRow("doc") << "mirul://widget/doc?d=d-77&b=b-demo-2" << "widget" << "doc" << "d-77" << "b-demo-2";
        QTest::newRow("doc without b") << "mirul://widget/doc?d=D_9" << "widget" << "doc" << "D_9" << "";
        // The scheme may be written in any case, unlike the host, whose capitals are refused
        // further down.
        QTest::newRow("scheme in capitals") << "MIRUL://widget/due" << "widget" << "due" << "" << "";
        QTest::newRow("empty d counts as absent") << "mirul://widget/doc?d=" << "widget" << "doc" << "" << "";
        // The code may hold a slash, a dash and an underscore. An auth link leaves key, document
        // and business empty: its parameters stay in the URL.
        QTest::newRow("auth") << "mirul://auth?code=4/0Ab-x_y&state=s1" << "auth" << "" << "" << "";
        QTest::newRow("auth error only") << "mirul://auth?error=access_denied" << "auth" << "" << "" << "";
        QTest::newRow("auth bare") << "mirul://auth" << "auth" << "" << "" << "";

        // QUrl turns a host into lower case, so this refusal has to come from the text as it was
        // written.
        QTest::newRow("host in capitals") << "mirul://Widget/due" << "" << "" << "" << "";
        QTest::newRow("auth host in capitals") << "mirul://AUTH?code=1" << "" << "" << "" << "";
        QTest::newRow("other host") << "mirul://evil/due" << "" << "" << "" << "";
        // Without the two slashes, "widget" is part of the path and the link has no host at all.
        QTest::newRow("no host") << "mirul:widget/due" << "" << "" << "" << "";
        QTest::newRow("other scheme") << "https://widget/due" << "" << "" << "" << "";
        QTest::newRow("look-alike scheme") << "mirulx://widget/due" << "" << "" << "" << "";
        // The host alone would pass in this row and the next. The user name or the port beside it
        // is what gets the link refused.
        QTest::newRow("user in authority") << "mirul://me@widget/due" << "" << "" << "" << "";
        QTest::newRow("port") << "mirul://widget:99/due" << "" << "" << "" << "";
        QTest::newRow("key with a slash") << "mirul://widget/doc/x" << "" << "" << "" << "";
        QTest::newRow("key of other letters") << "mirul://widget/Due" << "" << "" << "" << "";
        // Decoded, the id reads 1' or 1=1, with a quote, spaces and an equals sign that no id may
        // hold.
        QTest::newRow("doc id with a quote") << "mirul://widget/doc?d=1%27%20or%201=1" << "" << "" << "" << "";
        QTest::newRow("doc id with a path") << "mirul://widget/doc?d=../../etc" << "" << "" << "" << "";
        // 65 letters are one more than the longest id accepted, as the rows of ids_data() show.
        QTest::newRow("business id too long") << QStringLiteral("mirul://widget/doc?d=1&b=") + QString(65, u'b') << "" << "" << "" << "";
        // %0A decodes to a line feed.
        QTest::newRow("code with a line break") << "mirul://auth?code=a%0Ab" << "" << "" << "" << "";
        QTest::newRow("code far too long") << QStringLiteral("mirul://auth?code=") + QString(3000, u'a') << "" << "" << "" << "";
        QTest::newRow("auth with a path") << "mirul://auth/x?code=1" << "" << "" << "" << "";
        QTest::newRow("whole link too long") << QStringLiteral("mirul://widget/due?x=") + QString(9000, u'x') << "" << "" << "" << "";
        QTest::newRow("relative path") << "receipts/a.pdf" << "" << "" << "" << "";
        QTest::newRow("missing file") << "/nonexistent/a.pdf" << "" << "" << "" << "";
        // The path is absolute and exists, but it is a folder and not a regular file.
        QTest::newRow("a folder") << "/tmp" << "" << "" << "" << "";
        // A host in a file URL names another machine, so the path is not a local one.
        QTest::newRow("remote file URL") << "file://server/share/a.pdf" << "" << "" << "" << "";
        QTest::newRow("empty") << "" << "" << "" << "" << "";
        QTest::newRow("javascript") << "javascript:alert(1)" << "" << "" << "" << "";
    }

    void acceptance()
    {
        QFETCH(QString, item);
        QFETCH(QString, kind);
        const auto link = IncomingLink::parse(item);
        if (kind.isEmpty()) {
            QVERIFY2(!link, qPrintable(item));
            return;
        }
        QVERIFY2(link, qPrintable(item));
        // The kind is turned into a word so that a failed comparison prints names. No row expects
        // "file": files() covers that kind.
        const QString got = link->kind == IncomingLink::Kind::widget ? QStringLiteral("widget")
                            : link->kind == IncomingLink::Kind::auth ? QStringLiteral("auth")
                                                                     : QStringLiteral("file");
        QCOMPARE(got, kind);
        QTEST(link->key, "key");
        QTEST(link->doc, "doc");
        QTEST(link->business, "business");
    }

    void files()
    {
        // A path and a file URL of a regular file, names of any script included.
        const auto byPath = IncomingLink::parse(file);
        QVERIFY(byPath);
        QCOMPARE(byPath->kind, IncomingLink::Kind::file);
        QCOMPARE(byPath->url, QUrl::fromLocalFile(file));
        // Full encoding leaves only ASCII: the space becomes %20 and the first letter %D7%A7. The
        // parser has to decode these to find the file on disk.
        const auto byUrl = IncomingLink::parse(QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded));
        QVERIFY(byUrl);
        QCOMPARE(byUrl->url.toLocalFile(), file);
    }

    void ids_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::newRow("demo business") << "b-demo-1" << true;
        QTest::newRow("uuid") << "3f2a9c1e-7b3d-4c2a-9f1e-0a1b2c3d4e5f" << true;
        QTest::newRow("digits") << "12345" << true;
        QTest::newRow("64") << QString(64, u'a') << true;
        QTest::newRow("65") << QString(65, u'a') << false;
        QTest::newRow("leading dash") << "-x" << false;
        QTest::newRow("space") << "a b" << false;
        QTest::newRow("dot") << "a.b" << false;
        // Letters of other scripts are refused, so a test for "any letter" in the Unicode sense
        // would be too wide.
        QTest::newRow("hebrew") << "עסק" << false;
        QTest::newRow("empty") << "" << false;
        // In a regular expression $ also matches just before a final line break, so a check that
        // ends in $ would let this one through.
        QTest::newRow("line end") << "abc\n" << false;
    }

    void ids()
    {
        QFETCH(QString, text);
        QTEST(IncomingLink::looksLikeId(text), "ok");
    }

    // A widget link may name only a business of the signed-in user; the others
    // reach their handlers.
    void dispatch()
    {
        Fixture f;
        AppModel *m = readyDemo(f);
        QVERIFY(m);
        PelvoLinks links(*m);
        QList<QUrl> widgetLinks;
        QList<QList<QUrl>> drops;
        links.widget = [&](const QUrl &u) { widgetLinks.append(u); };
        links.dropFiles = [&](const QList<QUrl> &files) { drops.append(files); };

        using O = PelvoLinks::Outcome;
        // The second business is not the one being worked in, but it belongs to the user, and that
        // is enough.
        QCOMPARE(links.open(QStringLiteral("mirul://widget/doc?d=x1&b=") + QLatin1String(DemoService::SECOND_BUSINESS)), O::widget);
        QCOMPARE(links.open(QStringLiteral("mirul://widget/doc?d=x1&b=") + QLatin1String(DemoService::FIRST_BUSINESS)), O::widget);
        QCOMPARE(links.open(QStringLiteral("mirul://widget/doc?d=x1&b=b-not-mine")), O::ignored);
        QCOMPARE(links.open(QStringLiteral("mirul://widget/due")), O::widget);
        // Four links were opened and three arrived: the one naming a foreign business was dropped
        // before the handler.
        QCOMPARE(widgetLinks.size(), 3);
        QVERIFY(!widgetLinks.contains(QUrl(QStringLiteral("mirul://widget/doc?d=x1&b=b-not-mine"))));
        QCOMPARE(BusinessStore::of(*m).business()->id, QString::fromLatin1(DemoService::FIRST_BUSINESS)); // nothing switched here

        // Files go to intake whatever the phase: intake itself decides.
        QCOMPARE(links.open(file), O::file);
        // One opened file makes one drop holding a list of one URL.
        QCOMPARE(drops, QList<QList<QUrl>>{{QUrl::fromLocalFile(file)}});
        QCOMPARE(links.open(QStringLiteral("ftp://x/y")), O::ignored);
    }

    // The same kind of link that dispatch() sees ignored for a foreign business is passed on here,
    // since nobody is signed in whose businesses could be compared.
    void widgetLinkWhileSignedOutOnlyBringsTheWindow()
    {
        Fixture f;
        QVERIFY(f.startDemo());
        AppModel &m = f.make();
        QVERIFY(until([&] { return m.phase() == Phase::signedOut; }));
        PelvoLinks links(m);
        QList<QUrl> seen;
        links.widget = [&](const QUrl &u) { seen.append(u); };
        // The handler brings the window back and stops outside `ready`.
        QCOMPARE(links.open(QStringLiteral("mirul://widget/doc?d=x1&b=b-any")), PelvoLinks::Outcome::widget);
        QCOMPARE(seen.size(), 1);
    }

    // A sign-in return ends the browser session that waits for it; without one
    // it goes to the model, which takes only a sign-in started here.
    void signInReturn()
    {
        Fixture f;
        QVERIFY(f.startDemo());
        AppModel &m = f.make();
        QVERIFY(until([&] { return m.phase() == Phase::signedOut; }));
        DesktopPlatform platform;
        // The stub reports success without starting a real browser.
        platform.openInBrowser = [](const QUrl &) { return true; };
        PelvoLinks links(m);
        // The returned value tells PelvoLinks whether a waiting session took the address. If none
        // did, the link goes on to the model.
        links.browserReturn = [&](const QUrl &u) { return platform.deliver(u); };

        // The session has to be waiting before the link is opened, or there would be nothing for
        // the return to end.
        Task<std::optional<QUrl>> session = platform.webAuth(QUrl(QStringLiteral("https://x/a")), QStringLiteral("mirul"));
        const QString back = QStringLiteral("MIRUL://auth?code=c1&state=s1");
        QCOMPARE(links.open(back), PelvoLinks::Outcome::auth);
        const auto got = Async::waitFor(std::move(session));
        QVERIFY(got);
        QCOMPARE(QUrlQuery(*got).queryItemValue(QStringLiteral("code")), QStringLiteral("c1"));

        // No session and no sign-in started here: the model ignores it.
        QCOMPARE(links.open(QStringLiteral("mirul://auth?code=c2")), PelvoLinks::Outcome::auth);
        // The auth outcome tells only what sort of link it was. Time is given for a request to go
        // out, so that the count of 0 below means something.
        settle();
        QCOMPARE(m.phase(), Phase::signedOut);
        QCOMPARE(f.count("POST", "/api/auth/google"), 0);
    }
};

PELVO_TEST_MAIN(TestLinks)
#include "tst_links.moc"
