// Values put into request paths stay one path segment.

#include "core/data/HttpTestSupport.h"
#include "tests/TestMain.h"

#include "Core/data/PathEncoding.h"

#include <QUrl>

// Checks that a value placed in a request path stays a single segment, from the encoder up to the
// request line the server records. Data-driven pairs first compare the output of the free function
// enc, then send encoded values through a live HttpFixture and look at the target that arrived.
// Two further pairs cover whole paths: those the transport must refuse before anything goes out,
// and those it must pass byte for byte. Each test run starts its own fixture, so request counts
// begin at zero.
class TestHttpPath : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void enc_data();
    void enc();
    void encodedSegmentsGoOutAsWritten_data();
    void encodedSegmentsGoOutAsWritten();
    void pathsThatWouldMoveAreRefused_data();
    void pathsThatWouldMoveAreRefused();
    void pathsThatStayArePassed_data();
    void pathsThatStayArePassed();
};

void TestHttpPath::enc_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("encoded");

    QTest::newRow("plain id") << "c1" << "c1";
    QTest::newRow("uuid") << "3f2a9c1e-77aa-4b0b-9e0e-1d2c3b4a5f60" << "3f2a9c1e-77aa-4b0b-9e0e-1d2c3b4a5f60";
    QTest::newRow("unreserved") << "aZ09-._~" << "aZ09-._~";
    QTest::newRow("dot inside") << "file.v2" << "file.v2";
    QTest::newRow("slash") << "a/b" << "a%2Fb";
    QTest::newRow("query") << "a?x=1" << "a%3Fx%3D1";
    QTest::newRow("fragment") << "a#b" << "a%23b";
    QTest::newRow("percent") << "100%" << "100%25";
    // The percent sign is itself encoded, so text that already looks like an escape is not taken
    // for one: the "%" of "%2F" becomes "%25", and decoding once gives back "a%2Fb", not "a/b".
    QTest::newRow("escape kept literal") << "a%2Fb" << "a%252Fb";
    QTest::newRow("space") << "a b" << "a%20b";
    QTest::newRow("plus and ampersand") << "a+b&c" << "a%2Bb%26c";
    QTest::newRow("hebrew") << u"שלום"_qs << "%D7%A9%D7%9C%D7%95%D7%9D";
    // One character held as two UTF-16 units must come out as the four bytes of its UTF-8 form;
    // encoding each unit separately would give something else.
    QTest::newRow("emoji") << u"\U0001F600"_qs << "%F0%9F%98%80";
    QTest::newRow("backslash") << "a\\b" << "a%5Cb";
    // Dots are escaped only when the value consists of nothing else; in "../x" the slash becomes
    // "%2F" and the dots stay.
    QTest::newRow("parent") << ".." << "%2E%2E";
    QTest::newRow("this") << "." << "%2E";
    QTest::newRow("three dots") << "..." << "%2E%2E%2E";
    QTest::newRow("dots and slash") << "../x" << "..%2Fx";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("line break") << "a\r\nb" << "a%0D%0Ab";
}

void TestHttpPath::enc()
{
    QFETCH(QString, value);
    QFETCH(QString, encoded);
    // The leading :: is needed, since inside the class the plain name finds the test slot.
    QCOMPARE(::enc(value), encoded);
}

void TestHttpPath::encodedSegmentsGoOutAsWritten_data()
{
    QTest::addColumn<QString>("value");
    for (const char *v : {"a/b", "a?b", "a#b", "a%2Fb", "a b", "a..", "...", "..a", ".hidden", "~"})
        QTest::newRow(v) << QString(v);
    QTest::newRow("hebrew") << u"לקוח/1"_qs;
}

void TestHttpPath::encodedSegmentsGoOutAsWritten()
{
    QFETCH(QString, value);
    HttpFixture f;
    QVERIFY(f.start());
    // Answers whatever path arrives, so an altered path shows in the recorded target instead of
    // failing the read.
    f.server.setFallback([](const RecordedRequest &) { return ScriptedReply::json(200, "{}"); });
    const QString path = u"/api/clients/" + ::enc(value) + u"/docs";
    Async::waitFor(f.http->get(path));
    // The server sees one segment between "clients" and "docs". (The network layer
    // writes escapes of unreserved characters, "%2E", as the characters.)
    const QByteArray target = f.server.lastRequest().target;
    QCOMPARE(QUrl::fromPercentEncoding(target), QUrl::fromPercentEncoding(path.toUtf8()));
    // "/api/clients/a%2Fb/docs" splits into an empty piece, "api", "clients", the value and
    // "docs". The decoded comparison alone would also accept a bare slash; this count would then
    // be 6.
    QCOMPARE(target.split('/').size(), 5);
    QVERIFY(!target.contains('?'));
}

void TestHttpPath::pathsThatWouldMoveAreRefused_data()
{
    QTest::addColumn<QString>("path");
    // Values that cannot be one segment once the network layer has resolved the path.
    QTest::newRow("parent") << u"/api/clients/" + ::enc(u"..") + u"/docs";
    QTest::newRow("parent at the end") << u"/api/clients/" + ::enc(u"..");
    QTest::newRow("this") << u"/api/clients/" + ::enc(u".") + u"/docs";
    QTest::newRow("lower-case escape") << QString("/api/clients/%2e%2E/docs");
    QTest::newRow("plain parent") << QString("/api/clients/../me");
    // enc leaves an empty value empty, so the path holds "//" and the refusal has to come from the
    // transport.
    QTest::newRow("empty id") << u"/api/clients/" + ::enc(u"") + u"/docs";
    // The network layer of Qt 6.4 drops a segment of a dot and one character.
    QTest::newRow("dot and one character") << u"/api/clients/" + ::enc(u".a") + u"/docs";
    QTest::newRow("no leading slash") << QString("api/me");
    QTest::newRow("host run-on") << QString(".evil.example/api/me");
}

void TestHttpPath::pathsThatWouldMoveAreRefused()
{
    QFETCH(QString, path);
    HttpFixture f;
    QVERIFY(f.start());
    f.server.setFallback([](const RecordedRequest &) { return ScriptedReply::json(200, "{}"); });
    const auto read = apiError(f.http->get(path));
    QVERIFY(read);
    QCOMPARE(read->status, 0);
    QCOMPARE(read->code, QStringLiteral("bad_server"));
    const auto write = apiError(f.http->del(TestWrite::del, path));
    QVERIFY(write);
    QCOMPARE(write->code, QStringLiteral("bad_server"));
    // Neither the read nor the write reached the server, which would have answered both with 200.
    QCOMPARE(f.server.requestCount(), 0);
}

void TestHttpPath::pathsThatStayArePassed_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("target");
    QTest::newRow("query with dots and slashes") << "/api/search?q=../x//y" << QByteArray("/api/search?q=../x//y");
    QTest::newRow("trailing slash") << "/api/clients/" << QByteArray("/api/clients/");
    // Two dots followed by a character are an ordinary name and pass, unlike ".." alone.
    QTest::newRow("dotted names") << "/api/files/a.b/..c" << QByteArray("/api/files/a.b/..c");
}

void TestHttpPath::pathsThatStayArePassed()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, target);
    HttpFixture f;
    QVERIFY(f.start());
    f.server.setFallback([](const RecordedRequest &) { return ScriptedReply::json(200, "{}"); });
    Async::waitFor(f.http->get(path));
    QCOMPARE(f.server.lastRequest().target, target);
}

PELVO_TEST_GUILESS_MAIN(TestHttpPath)
#include "tst_httppath.moc"
