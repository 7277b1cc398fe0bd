// The walk over the table of writes (Core/data/api/Writes.h): every row, made
// through its area's client against the loopback test server behind a relay that
// loses the answer once the server has made the write (the connection closed or
// reset, or a gateway's 502 or 504 in place of the server's answer), then the
// user's next press: the same values, edited values (another record, for a write
// whose one value is which record), or either once the server was restarted. For
// every row and way: the write goes to its row's endpoint and is sent once; the
// lost answer is told as the row says (an unknown outcome in its own words, never
// "try again" or "no connection", with the change announced as nobody's so that
// the screens read again; or the plain failure of a row whose writes leave nothing
// to read back); the next press of the same values is made at most once (a keyed
// row's repeat carries the key and is answered with what the first made), edited
// values are a write of their own (a key of their own, never refused as a reused
// one), and what the client is told it saved is what the server holds. A row of
// the table without a recipe (tst_writes_recipes.h) fails everyRow.

#include "core/data/api/ApiTestSupport.h"
#include "core/data/api/tst_writes_recipes.h"
#include "tests/TestMain.h"

#include "Core/data/ApiChange.h"
#include "Core/data/ErrorCodes.h"
#include "Core/data/api/Writes.h"
#include "tests/server/CutRelay.h"

#include <QSet>

using namespace ApiTest;

namespace {

// An answer every JSON write of the walk takes: each member an operation needs.
const QByteArray WALK_ANSWER = R"({"id":"w1","key":"k1","expense":{"id":"e1"},"document":{"id":"d1"},)"
                               R"("business":{"id":"b1"},"series":{"type":"receipt"},"item":{"id":"i1"}})";
const QByteArray WALK_PDF = "%WALK_PDF-1.4\n%%EOF\n";

// How the walk loses an answer, and what the user does next: every way of losing
// it, then the same values or edited ones, at once or once the server restarted.
struct WalkCut
{
    const char *name;
    CutRelay::Cut cut;
};

const WalkCut WALK_CUTS[] = {
    {"cut", CutRelay::Cut::close},
    {"reset", CutRelay::Cut::reset},
    {"502", CutRelay::Cut::badGateway},
    {"504", CutRelay::Cut::gatewayTimeout},
};

const QString WALK_UNKNOWN = QStringLiteral("ייתכן שהפעולה נרשמה: בודקים…");

// A call's end: "" when it succeeded, else its code; the words it failed with.
struct WalkEnd
{
    QString code;
    QString text;
};

WalkEnd walkEnd(const Maker &call, ApiCore &api, int v)
{
    try {
        Async::waitFor(call(api, v));
        return {};
    } catch (const ApiException &e) {
        return {e.code.isEmpty() ? QStringLiteral("error") : e.code, e.message};
    } catch (const std::exception &e) {
        return {QString::fromUtf8(e.what()), {}};
    }
}

QList<RecordedRequest> walkWrites(const TestServer &server)
{
    QList<RecordedRequest> writes;
    for (const RecordedRequest &r : server.requests()) {
        if (r.method != "GET")
            writes.append(r);
    }
    return writes;
}

// How often the server made a write of this request's endpoint and content.
int walkMade(const TestServer &server, const RecordedRequest &like)
{
    int made = 0;
    for (const RecordedRequest &r : server.requests()) {
        if (r.method == like.method && r.target == like.target && r.body == like.body && !r.byKey && r.answered >= 200
            && r.answered <= 299)
            ++made;
    }
    return made;
}

// The content the server last made at the target: what it now holds there.
QByteArray walkHeld(const TestServer &server, const QByteArray &target)
{
    QByteArray held;
    for (const RecordedRequest &r : server.requests()) {
        if (r.method != "GET" && r.target == target && !r.byKey && r.answered >= 200 && r.answered <= 299)
            held = r.body;
    }
    return held;
}

} // namespace

class TstWrites : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    void everyRow();
    void walkEveryRow_data();
    void walkEveryRow();
};

// The table and the walk hold the same rows: each row of the table has one
// recipe, and no two rows are alike in every column.
void TstWrites::everyRow()
{
    QSet<const WriteRow *> walked;
    for (const Recipe &w : recipes()) {
        QVERIFY2(!walked.contains(w.row), w.row->name);
        walked.insert(w.row);
    }
    QStringList missing;
    for (const WriteRow *row : Writes::ALL) {
        if (!walked.contains(row))
            missing.append(QString::fromLatin1(row->name));
    }
    QVERIFY2(missing.isEmpty(), qPrintable(u"rows without a recipe: " + missing.join(QStringLiteral(", "))));
    QCOMPARE(walked.size(), qsizetype(std::size(Writes::ALL)));

    QSet<QString> names;
    QSet<QString> alike;
    for (const WriteRow *row : Writes::ALL) {
        const QString name = QString::fromLatin1(row->name);
        QVERIFY2(!names.contains(name), row->name);
        names.insert(name);
        const QString columns = QString::fromLatin1(row->method) + u' ' + QString::fromUtf16(row->pattern) + u' '
                                + QString::number(int(row->retry)) + u' ' + QString::number(int(row->told));
        QVERIFY2(!alike.contains(columns), qPrintable(u"two rows alike: " + columns));
        alike.insert(columns);
        const QByteArray method(row->method);
        QVERIFY2(method == "POST" || method == "PUT" || method == "DELETE", row->name);
        QVERIFY2(QString::fromUtf16(row->pattern).startsWith(u"/api/"), row->name);
        QVERIFY2(!QString::fromUtf16(row->pattern).contains(u"**"), row->name); // the tests' own wildcard
    }
}

void TstWrites::walkEveryRow_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("way");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<bool>("restarted");
    const QList<Recipe> &rows = recipes();
    for (int i = 0; i < rows.size(); ++i) {
        for (int c = 0; c < int(std::size(WALK_CUTS)); ++c) {
            for (const bool restarted : {false, true}) {
                for (const bool edited : {false, true}) {
                    if (edited && !rows[i].editable)
                        continue;
                    QTest::addRow("%s: %s%s, %s", rows[i].row->name, WALK_CUTS[c].name,
                                  restarted ? ", restarted" : "", edited ? "edited" : "again")
                        << i << c << edited << restarted;
                }
            }
        }
    }
}

void TstWrites::walkEveryRow()
{
    QFETCH(int, index);
    QFETCH(int, way);
    QFETCH(bool, edited);
    QFETCH(bool, restarted);
    const Recipe &walking = recipes()[index];
    const WriteRow &row = *walking.row;
    const CutRelay::Cut cut = WALK_CUTS[way].cut;

    Fixture f;
    CutRelay relay;
    QVERIFY(f.start() && relay.start(f.server.port()));
    const quint16 port = f.server.port();
    f.prefs->setText(QStringLiteral("server"), relay.baseUrl());
    QList<ApiChange> heard;
    f.http->setOnChange([&heard](const ApiChange &change) { heard.append(change); });
    const bool file = walking.file;
    f.server.setFallback([file](const RecordedRequest &r) {
        if (r.method == "GET")
            return ScriptedReply::json(200, QByteArray("{}"));
        return file ? ScriptedReply::bytes(200, WALK_PDF, "application/pdf") : ScriptedReply::json(200, WALK_ANSWER);
    });

    // The answer is lost once the server has made the write.
    relay.cutNextWrite(cut);
    const WalkEnd lost = walkEnd(walking.call, *f.api, 0);
    QCOMPARE(relay.cuts(), 1);
    QList<RecordedRequest> writes = walkWrites(f.server);
    QCOMPARE(writes.size(), 1); // sent once, never again by itself
    const RecordedRequest first = writes.first();
    QVERIFY2(row.matches(first.method, QString::fromUtf8(first.target)),
             QByteArray(first.method + " " + first.target).constData());
    QCOMPARE(!first.header("Idempotency-Key").isEmpty(), row.keyed());
    QCOMPARE(walkMade(f.server, first), 1);
    const ApiChange change = ApiChange::of(QString::fromUtf8(first.target));
    if (row.told == WriteRow::Told::unknown) {
        // Said so in its own words, and whatever shows it reads again.
        QCOMPARE(lost.code, ErrorCode::OUTCOME_UNKNOWN);
        QCOMPARE(lost.text, WALK_UNKNOWN);
        if (!change.isNothing() && !change.isQuiet())
            QCOMPARE(heard, QList<ApiChange>{change}); // as nobody's: its writer reads again too
    } else {
        const bool gateway = cut == CutRelay::Cut::badGateway || cut == CutRelay::Cut::gatewayTimeout;
        QCOMPARE(lost.code, gateway ? (cut == CutRelay::Cut::badGateway ? QStringLiteral("http_502")
                                                                            : QStringLiteral("http_504"))
                                    : ErrorCode::NETWORK);
        QVERIFY(heard.isEmpty());
    }

    if (restarted) {
        f.server.stop();
        QVERIFY(f.server.start(port));
    }

    // The user presses again, the same values or edited ones.
    const WalkEnd next = walkEnd(walking.call, *f.api, edited ? 1 : 0);
    QCOMPARE(next.code, QString()); // saved, never refused as a reused key
    writes = walkWrites(f.server);
    QCOMPARE(writes.size(), 2);
    const RecordedRequest second = writes.last();
    QVERIFY(row.matches(second.method, QString::fromUtf8(second.target)));
    const bool same = second.target == first.target && second.body == first.body;
    QCOMPARE(same, !edited); // the recipe's edited values are other values
    if (row.keyed()) {
        // The same values are the same write, made once; edited ones a write of
        // their own, with a key of their own.
        QCOMPARE(second.header("Idempotency-Key") == first.header("Idempotency-Key"), same);
        QCOMPARE(second.byKey, same);
        QCOMPARE(walkMade(f.server, second), 1);
    } else {
        QVERIFY(second.header("Idempotency-Key").isEmpty());
        QVERIFY(!second.byKey);
    }
    // What the client is told it saved is what the server holds.
    QCOMPARE(walkHeld(f.server, second.target), second.body);
}

PELVO_TEST_GUILESS_MAIN(TstWrites)
#include "tst_writes.moc"
