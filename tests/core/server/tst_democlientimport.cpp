// A spreadsheet of clients imported in each demo business over real sockets: the
// review counts against that business's own clients, the commit (its first step
// busy once) adds the new ones to that business's list only, the batch is one of
// the business's past imports, and its undo takes out exactly the clients it
// added, but for one a document names. Another business's session can neither
// read, cancel, commit nor undo the batch.
#include "tests/core/server/DemoSession.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"
#include "tests/server/DemoService.h"
#include "tests/server/TestServer.h"

#include "Core/data/Money.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSet>
#include <QTest>

#include <memory>

namespace {

// 28 December 2026 in the morning, a day the seeded leases and cases stand on.
const QDateTime IMPORT_DAY(QDate(2026, 12, 28), QTime(8, 0), Qt::UTC);

const QString BAKERY = QStringLiteral("מאפיית הגליל בע״מ");
const QString PERSON = QStringLiteral("שירה אלמוג");

// One signed-in session of a business on a shared demo; its cookie stays in its own jar.
class Session : public DemoGuest
{
public:
    Session(TestServer &server, const QByteArray &business) : DemoGuest(server)
    {
        ok = signIn(QString::fromLatin1(business));
    }

    DemoAnswer upload(const QByteArray &csv)
    {
        const QByteArray boundary = "----pelvo-sheet";
        const QByteArray body = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"לקוחות.csv\"\r\n"
                                + "Content-Type: text/csv\r\n\r\n" + csv + "\r\n--" + boundary + "--\r\n";
        return send("POST", "/api/import/upload?source=sheet&kind=clients", body, "multipart/form-data; boundary=" + boundary);
    }

    QJsonArray clients() { return call("GET", "/api/clients?status=all").json.value("clients").toArray(); }

    // The business's client of that name; empty when its list has none.
    QJsonObject named(const QString &name)
    {
        for (const QJsonValue &v : clients())
            if (v.toObject().value("name").toString() == name)
                return v.toObject();
        return {};
    }

    // The past import of that id as the business's list of imports shows it.
    QJsonObject pastImport(const QString &id, int *at = nullptr)
    {
        const QJsonArray list = call("GET", "/api/import").json.value("imports").toArray();
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list.at(i).toObject().value("id").toString() != id)
                continue;
            if (at)
                *at = int(i);
            return list.at(i).toObject();
        }
        return {};
    }

    bool ok = false;
};

} // namespace

class DemoClientImportTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { DemoCalendar::set(IMPORT_DAY); }
    void cleanupTestCase() { DemoCalendar::clear(); }
    void sheetImportsIntoItsBusiness_data();
    void sheetImportsIntoItsBusiness();
};

void DemoClientImportTest::sheetImportsIntoItsBusiness_data()
{
    QTest::addColumn<QByteArray>("business");
    QTest::addColumn<QByteArray>("other"); // a business whose session tries the batch
    // What names the imported company before the undo: nothing, an issued document,
    // or (in the law office) a case opened for it.
    QTest::addColumn<QString>("namedBy");

    const QByteArray first = DemoService::FIRST_BUSINESS;
    const QByteArray law = DemoService::LAW_BUSINESS;
    const QByteArray landlord = DemoService::LANDLORD_BUSINESS;
    for (const char *named : {"", "document"}) {
        const QByteArray tag = *named ? QByteArray(", invoiced") : QByteArray();
        QTest::newRow(QByteArray("studio" + tag).constData()) << first << law << QString::fromLatin1(named);
        QTest::newRow(QByteArray("law office" + tag).constData()) << law << landlord << QString::fromLatin1(named);
        QTest::newRow(QByteArray("landlord" + tag).constData()) << landlord << first << QString::fromLatin1(named);
    }
    QTest::newRow("law office, a case opened") << law << landlord << QStringLiteral("case");
}

void DemoClientImportTest::sheetImportsIntoItsBusiness()
{
    QFETCH(QByteArray, business);
    QFETCH(QByteArray, other);
    QFETCH(QString, namedBy);
    const bool invoiced = namedBy == u"document";
    DemoService demo;
    TestServer server;
    demo.install(server);
    QVERIFY(server.start());
    Session s(server, business);
    Session elsewhere(server, other);
    QVERIFY(s.ok && elsewhere.ok);

    // A client the business has: the sheet names it by its tax id and a name of its own.
    const QJsonArray before = s.clients();
    QVERIFY(!before.isEmpty());
    const QJsonObject known = before.last().toObject();
    const QString knownTax = known.value("taxId").toString();
    QVERIFY(!knownTax.isEmpty());
    qint64 top = 0;
    for (const QJsonValue &v : before)
        top = std::max<qint64>(top, v.toObject().value("number").toInteger());
    const qsizetype othersBefore = elsewhere.clients().size();

    const QString knownRow = QStringLiteral("%1 (שם אחר),%2,03-5550000,,").arg(known.value("name").toString(), knownTax);
    // The bakery twice: the sheet's second row of it brings nothing more.
    const QByteArray csv = QStringLiteral("שם,ח.פ.,טלפון,עיר,הערות\n%1\n%2,514220011,04-6123456,כרמיאל,לקוח ותיק\n"
                                          "%3,,052-7788990,חיפה,\n,515000017,03-1112222,,שורה בלי שם\n"
                                          "%2 סניף צפון,514220011,04-6999999,כרמיאל,\n")
                               .arg(knownRow, BAKERY, PERSON)
                               .toUtf8();
    const DemoAnswer read = s.upload(csv);
    QCOMPARE(read.status, 200);
    const QJsonObject review = read.json.value("review").toObject();
    QCOMPARE(review.value("counts").toObject().value("client").toInteger(), 4);
    QCOMPARE(review.value("clientsExisting").toInteger(), 2);
    QCOMPARE(read.json.value("sheet").toObject().value("noName").toInteger(), 1);
    QCOMPARE(read.json.value("sheet").toObject().value("ignored").toArray(), QJsonArray{QStringLiteral("הערות")});
    const QString id = read.json.value("import").toObject().value("id").toString();
    QVERIFY(!id.isEmpty());
    const QByteArray path = "/api/import/" + id.toUtf8();

    // Another business finds no such batch, and its commit does not start it.
    QCOMPARE(elsewhere.call("POST", path + "/commit", QJsonObject{{"inReports", false}}).status, 404);
    QCOMPARE(elsewhere.call("POST", path + "/cancel").status, 404);
    QCOMPARE(elsewhere.call("GET", path).status, 404);

    const DemoAnswer committing = s.call("POST", path + "/commit", QJsonObject{{"inReports", false}, {"useBusinessDetails", true}});
    QCOMPARE(committing.status, 200);
    QCOMPARE(committing.json.value("import").toObject().value("status").toString(), QStringLiteral("committing"));
    const DemoAnswer busy = s.call("POST", path + "/commit/step");
    QCOMPARE(busy.status, 503);
    QCOMPARE(busy.json.value("error").toObject().value("code").toString(), QStringLiteral("import_retry"));
    const DemoAnswer done = s.call("POST", path + "/commit/step");
    QCOMPARE(done.status, 200);
    const QJsonObject batch = done.json.value("import").toObject();
    QCOMPARE(batch.value("status").toString(), QStringLiteral("done"));
    QCOMPARE(batch.value("result").toObject().value("byKind").toObject().value("client").toObject().value("created").toInteger(), 2);

    // The new clients are the business's own, numbered after its others, shaped as they are.
    const QJsonObject bakery = s.named(BAKERY);
    const QJsonObject person = s.named(PERSON);
    QVERIFY(!bakery.isEmpty() && !person.isEmpty());
    QCOMPARE(s.clients().size(), before.size() + 2);
    QCOMPARE(std::min(bakery.value("number").toInteger(), person.value("number").toInteger()), top + 1);
    QCOMPARE(bakery.value("kind").toString(), QStringLiteral("company"));
    QCOMPARE(person.value("kind").toString(), QStringLiteral("individual"));
    QCOMPARE(bakery.value("taxId").toString(), QStringLiteral("514220011"));
    QVERIFY(IlId::canon(bakery.value("taxId").toString()) == bakery.value("taxId").toString());
    QCOMPARE(bakery.value("address").toObject().value("city").toString(), QStringLiteral("כרמיאל"));
    QCOMPARE(person.value("phone").toString(), QStringLiteral("052-7788990"));
    QCOMPARE(s.call("GET", "/api/clients/" + bakery.value("id").toString().toUtf8()).json.value("client").toObject().value("name").toString(),
             BAKERY);
    QVERIFY(s.named(known.value("name").toString() + QStringLiteral(" (שם אחר)")).isEmpty());
    QCOMPARE(elsewhere.clients().size(), othersBefore);
    QVERIFY(elsewhere.named(BAKERY).isEmpty());

    // One of the business's past imports, the newest; none of another's.
    int at = -1;
    const QJsonObject past = s.pastImport(id, &at);
    QCOMPARE(at, 0);
    QCOMPARE(past.value("source").toString(), QStringLiteral("sheet"));
    QCOMPARE(past.value("status").toString(), QStringLiteral("done"));
    QVERIFY(!past.value("committedAt").toString().isEmpty());
    QCOMPARE(past.value("result"), batch.value("result"));
    QCOMPARE(s.call("GET", path).json.value("import").toObject().value("status").toString(), QStringLiteral("done"));
    QVERIFY(elsewhere.pastImport(id).isEmpty());
    QCOMPARE(elsewhere.call("POST", path + "/undo").status, 404);
    QVERIFY(!s.named(BAKERY).isEmpty());

    if (invoiced) {
        const QJsonObject line{{"description", QStringLiteral("מגשי אירוח")}, {"quantity", 1}, {"unitPrice", 800},
                               {"vatKind", "standard"}};
        const DemoAnswer drafted = s.call("POST", "/api/documents", QJsonObject{{"type", "tax_invoice"},
                                                                               {"clientId", bakery.value("id")},
                                                                               {"currency", "ILS"},
                                                                               {"lines", QJsonArray{line}}});
        QCOMPARE(drafted.status, 201);
        QCOMPARE(s.call("POST", "/api/documents/" + drafted.json.value("id").toString().toUtf8() + "/issue",
                        QJsonObject{{"issueDate", "2026-12-28"}})
                     .status,
                 200);
    }
    if (namedBy == u"case") {
        const DemoAnswer opened = s.call("POST", "/api/cases", QJsonObject{{"name", QStringLiteral("מאפיית הגליל נ׳ ספק קמח")},
                                                                          {"clientId", bakery.value("id")},
                                                                          {"clientName", BAKERY}});
        QCOMPARE(opened.status, 201);
    }
    const bool kept = !namedBy.isEmpty();
    const DemoAnswer undone = s.call("POST", path + "/undo");
    QCOMPARE(undone.status, 200);
    QCOMPARE(undone.json.value("import").toObject().value("status").toString(), QStringLiteral("undone"));
    // Exactly the clients it added are gone, but for the one a document or a case names.
    QVERIFY(s.named(PERSON).isEmpty());
    QCOMPARE(s.named(BAKERY).isEmpty(), !kept);
    QCOMPARE(s.clients().size(), before.size() + (kept ? 1 : 0));
    QCOMPARE(s.named(known.value("name").toString()).value("id"), known.value("id"));
    QCOMPARE(s.pastImport(id).value("status").toString(), QStringLiteral("undone"));
    QCOMPARE(s.call("POST", path + "/undo").status, 409);
    QCOMPARE(elsewhere.clients().size(), othersBefore);
}

PELVO_TEST_GUILESS_MAIN(DemoClientImportTest)
#include "tst_democlientimport.moc"
