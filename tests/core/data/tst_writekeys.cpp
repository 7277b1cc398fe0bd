// The transport's keyed writes and its rows: a keyed row's write carries the key
// of its method, path and content, the same for a repeat while no attempt of the
// content was made, a new one once one was; an upload's repeat is the same body;
// a write of another method or path than its row's, or a keyed secret, is sent
// nowhere; a post answered by a file tells a lost answer as its row says.

#include "core/data/HttpTestSupport.h"
#include "tests/TestMain.h"

#include "Core/LocalFile.h"
#include "Core/data/ApiChange.h"
#include "Core/data/ErrorCodes.h"
#include "tests/server/CutRelay.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Rows of the transport's own: one keyed, under "/api/keyed/<id>", whose lost
// answers are told as unknown, and its harmless twin.
constexpr WriteRow KEYED{"keyedTest", "POST", u"/api/keyed/*", WriteRow::Retry::keyed, WriteRow::Told::unknown};
constexpr WriteRow KEYED_FILE{"keyedFileTest", "POST", u"/api/keyed/*", WriteRow::Retry::keyed, WriteRow::Told::unknown};
constexpr WriteRow PLAIN{"plainTest", "POST", u"/api/keyed/*", WriteRow::Retry::harmless, WriteRow::Told::unknown};

// One attempt of a sequence: the content (a letter), the id in its path, and how
// the server or the line answers it.
struct Attempt
{
    char content;
    char id;
    QByteArray answer; // "made", "lost", "refused", "500", "502"
};

} // namespace

Q_DECLARE_METATYPE(QList<Attempt>)

class TestWriteKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keysFollowTheContent_data();
    void keysFollowTheContent();
    void harmlessRowsCarryNoKey();
    void uploadsRepeatTheirBody_data();
    void uploadsRepeatTheirBody();
    void writesOfAnotherRowGoNowhere();
    void fileCallsTellAsTheirRow_data();
    void fileCallsTellAsTheirRow();
};

// Each row: the attempts in order, then which of them share a key (the same
// letter, the same key). A key stays with its content until an attempt of it was
// made, whatever was sent between; another content or path has a key of its own.
void TestWriteKeys::keysFollowTheContent_data()
{
    QTest::addColumn<QList<Attempt>>("attempts");
    QTest::addColumn<QByteArray>("keys");
    QTest::newRow("lost, then the same") << QList<Attempt>{{'a', '1', "lost"}, {'a', '1', "made"}} << QByteArray("xx");
    QTest::newRow("a gateway's 502, then the same")
        << QList<Attempt>{{'a', '1', "502"}, {'a', '1', "made"}} << QByteArray("xx");
    QTest::newRow("refused, then the same")
        << QList<Attempt>{{'a', '1', "refused"}, {'a', '1', "made"}} << QByteArray("xx");
    QTest::newRow("a server error, then the same")
        << QList<Attempt>{{'a', '1', "500"}, {'a', '1', "made"}} << QByteArray("xx");
    QTest::newRow("made, then the same again")
        << QList<Attempt>{{'a', '1', "made"}, {'a', '1', "made"}} << QByteArray("xy");
    QTest::newRow("lost, then edited") << QList<Attempt>{{'a', '1', "lost"}, {'b', '1', "made"}} << QByteArray("xy");
    QTest::newRow("lost, then the same to another path")
        << QList<Attempt>{{'a', '1', "lost"}, {'a', '2', "made"}} << QByteArray("xy");
    QTest::newRow("a lost, b made, a again")
        << QList<Attempt>{{'a', '1', "lost"}, {'b', '1', "made"}, {'a', '1', "made"}} << QByteArray("xyx");
    QTest::newRow("a lost, b refused, a again, then a made again")
        << QList<Attempt>{{'a', '1', "lost"}, {'b', '1', "refused"}, {'a', '1', "made"}, {'a', '1', "made"}}
        << QByteArray("xyxz");
}

void TestWriteKeys::keysFollowTheContent()
{
    QFETCH(QList<Attempt>, attempts);
    QFETCH(QByteArray, keys);
    HttpFixture f;
    CutRelay relay;
    QVERIFY(f.startThrough(relay));
    for (const Attempt &a : attempts) {
        const QByteArray path = QByteArray("/api/keyed/") + a.id;
        if (a.answer == "refused")
            f.server.queue("POST", path, {ScriptedReply::error(422, "bad", "לא תקין")});
        else if (a.answer == "500")
            f.server.queue("POST", path, {ScriptedReply::error(500, "down", "תקלה")});
        else
            f.server.queue("POST", path, {ScriptedReply::json(200, "{}")});
        if (a.answer == "lost")
            relay.cutNextWrite();
        else if (a.answer == "502")
            relay.cutNextWrite(CutRelay::Cut::badGateway);
        const bool made = a.answer == "made";
        auto call = f.http->post(KEYED, QString::fromLatin1(path), obj({{"v", QString(QChar::fromLatin1(a.content))}}));
        QCOMPARE(!failsWith<ApiException>(std::move(call)), made);
    }
    const QList<RecordedRequest> sent = f.server.requests();
    QCOMPARE(sent.size(), attempts.size());
    for (qsizetype i = 0; i < sent.size(); ++i) {
        QCOMPARE(sent[i].header("Idempotency-Key").size(), 36);
        for (qsizetype j = 0; j < i; ++j) {
            QVERIFY2((sent[i].header("Idempotency-Key") == sent[j].header("Idempotency-Key")) == (keys[i] == keys[j]),
                     qPrintable(QStringLiteral("attempts %1 and %2").arg(j).arg(i)));
        }
    }
}

void TestWriteKeys::harmlessRowsCarryNoKey()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.server.on("POST", "/api/keyed/1", ScriptedReply::json(200, "{}"));
    Async::waitFor(f.http->post(PLAIN, QStringLiteral("/api/keyed/1"), obj({{"v", "a"}})));
    Async::waitFor(f.http->post(KEYED, QStringLiteral("/api/keyed/1"), obj({{"v", "a"}})));
    QVERIFY(!f.server.request(0).hasHeader("Idempotency-Key"));
    QVERIFY(f.server.request(1).hasHeader("Idempotency-Key"));
}

// A keyed upload sent again after its answer was lost is the same request, byte
// for byte: the same key and the same body, its multipart boundary made of the
// key; edited, it is another one.
void TestWriteKeys::uploadsRepeatTheirBody_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("raw bytes") << "raw";
    QTest::newRow("multipart in memory") << "multipart";
    QTest::newRow("a file from disk") << "disk";
}

void TestWriteKeys::uploadsRepeatTheirBody()
{
    QFETCH(QString, kind);
    HttpFixture f;
    CutRelay relay;
    QVERIFY(f.startThrough(relay));
    f.server.on("POST", "/api/keyed/1", ScriptedReply::json(200, "{}"));
    QTemporaryDir dir;
    const auto send = [&](const QByteArray &bytes) {
        const QString path = QStringLiteral("/api/keyed/1");
        if (kind == u"raw")
            return f.http->postBytesRaw(KEYED, path, QStringLiteral("application/pdf"), bytes);
        if (kind == u"multipart")
            return f.http->postFiles(KEYED, path, QStringLiteral("file"), {{QStringLiteral("a.zip"), bytes}});
        const QString file = dir.filePath(QString::fromLatin1(bytes.toHex()));
        if (!QFile::exists(file)) {
            QFile out(file);
            if (out.open(QIODevice::WriteOnly))
                out.write(bytes);
        }
        return f.http->postFileFrom(KEYED, path, QStringLiteral("file"), QStringLiteral("a.zip"),
                                    LocalFile::open(file, 1 << 20));
    };
    relay.cutNextWrite();
    QVERIFY(failsWith<ApiException>(send("first")));
    Async::waitFor(send("first"));
    Async::waitFor(send("second"));
    const QList<RecordedRequest> sent = f.server.requests();
    QCOMPARE(sent.size(), 3);
    QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
    QCOMPARE(sent[1].header("Content-Type"), sent[0].header("Content-Type"));
    QCOMPARE(sent[1].body, sent[0].body);
    QVERIFY(sent[1].byKey); // the server answered it with what the first made
    QVERIFY(sent[2].header("Idempotency-Key") != sent[0].header("Idempotency-Key"));
    QVERIFY(!sent[2].byKey);
}

// A write of another method or path than its row names, or a secret under a
// keyed row (its digest would be kept), is the program's own fault: it fails
// with "bad_server" and sends nothing.
void TestWriteKeys::writesOfAnotherRowGoNowhere()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.server.setFallback([](const RecordedRequest &) { return ScriptedReply::json(200, "{}"); });
    const auto refused = [](Task<JObj> task) {
        const std::optional<ApiException> e = apiError(std::move(task));
        return e && e->status == 0 && e->code == ErrorCode::BAD_SERVER;
    };
    QVERIFY(refused(f.http->put(KEYED, QStringLiteral("/api/keyed/1"), obj({}))));
    QVERIFY(refused(f.http->del(KEYED, QStringLiteral("/api/keyed/1"))));
    QVERIFY(refused(f.http->post(KEYED, QStringLiteral("/api/keyed"), obj({}))));
    QVERIFY(refused(f.http->post(KEYED, QStringLiteral("/api/keyed/1/more"), obj({}))));
    QVERIFY(refused(f.http->post(KEYED, QStringLiteral("/api/other/1"), obj({}))));
    QVERIFY(refused(f.http->postSecret(KEYED, QStringLiteral("/api/keyed/1"), QByteArray(R"({"password":"x"})"))));
    Async::drain();
    QVERIFY(f.server.waitForIdle());
    QCOMPARE(f.server.requestCount(), 0);
    // Its query aside, the path is the row's.
    Async::waitFor(f.http->post(KEYED, QStringLiteral("/api/keyed/1?copy=1"), obj({})));
    QCOMPARE(f.server.requestCount(), 1);
}

// A post answered by a file whose row tells a lost answer as unknown (a report
// it mails) says so and is announced; one whose row tells it as a failure (a
// file to download) fails as a read would, announced to nobody; a file that came
// is announced to nobody either way.
void TestWriteKeys::fileCallsTellAsTheirRow_data()
{
    QTest::addColumn<bool>("mailing");
    QTest::addColumn<CutRelay::Cut>("cut");
    QTest::addColumn<QString>("code");
    QTest::newRow("mailed, cut") << true << CutRelay::Cut::close << ErrorCode::OUTCOME_UNKNOWN;
    QTest::newRow("mailed, a gateway's 504") << true << CutRelay::Cut::gatewayTimeout << ErrorCode::OUTCOME_UNKNOWN;
    QTest::newRow("downloaded, cut") << false << CutRelay::Cut::close << ErrorCode::NETWORK;
    QTest::newRow("downloaded, a gateway's 504") << false << CutRelay::Cut::gatewayTimeout << QStringLiteral("http_504");
}

void TestWriteKeys::fileCallsTellAsTheirRow()
{
    QFETCH(bool, mailing);
    QFETCH(CutRelay::Cut, cut);
    QFETCH(QString, code);
    HttpFixture f;
    CutRelay relay;
    QVERIFY(f.startThrough(relay));
    QList<ApiChange> changes;
    f.http->setOnChange([&changes](const ApiChange &c) { changes.append(c); });
    f.server.on("POST", "/api/keyed/1", ScriptedReply::bytes(200, "%PDF", "application/pdf"));
    const WriteRow &row = mailing ? KEYED_FILE : TestWrite::file;
    relay.cutNextWrite(cut);
    const auto error = apiError(f.http->postFile(row, QStringLiteral("/api/keyed/1"), obj({{"emails", "a@b.c"}})));
    QVERIFY(error);
    QCOMPARE(error->code, code);
    QCOMPARE(changes, mailing ? QList<ApiChange>{ApiChange::of(u"/api/keyed/1")} : QList<ApiChange>());
    const HttpFile file = Async::waitFor(f.http->postFile(row, QStringLiteral("/api/keyed/1"), obj({{"emails", "a@b.c"}})));
    QCOMPARE(file.bytes, QByteArray("%PDF"));
    QCOMPARE(changes.size(), mailing ? 1 : 0); // the file that came changes nothing shown
    QCOMPARE(f.server.requests().last().byKey, mailing);
}

PELVO_TEST_GUILESS_MAIN(TestWriteKeys)
#include "tst_writekeys.moc"
