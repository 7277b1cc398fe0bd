// Each demo business keeps one list of clients over real sockets: a client made,
// changed, archived or made active again shows in the business's clients list and
// in the client's own read, and a renamed client's cases, leases and later
// documents name it anew.
// The clients the law office and the landlord start with carry tax numbers of what
// they are, each with a valid check digit.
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

namespace {

// 28 December 2026 in the morning, a day the seeded leases and cases stand on.
const QDateTime CLIENTS_DAY(QDate(2026, 12, 28), QTime(8, 0), Qt::UTC);

// The demo signed in on one business; its cookie stays in the manager's jar.
class ClientsSession : public DemoSession
{
public:
    bool start(const QByteArray &business) { return DemoSession::start(QString::fromLatin1(business)); }

    QJsonArray list() { return call("GET", "/api/clients?status=all").json.value("clients").toArray(); }

    // The client as the business's list shows it; empty when it is not there.
    QJsonObject listed(const QString &id)
    {
        for (const QJsonValue &v : list()) {
            if (v.toObject().value("id").toString() == id)
                return v.toObject();
        }
        return {};
    }

    QJsonObject read(const QString &id) { return call("GET", "/api/clients/" + id.toUtf8()).json.value("client").toObject(); }
};

// The card's fields as the client card sends them on save.
QJsonObject cardOf(const QJsonObject &client, const QString &name)
{
    return QJsonObject{{"name", name},
                       {"kind", client.value("kind").toString(QStringLiteral("individual"))},
                       {"taxId", client.value("taxId")},
                       {"email", QStringLiteral("new.mail@example.co.il")},
                       {"phone", QStringLiteral("054-7788990")},
                       {"contactName", QStringLiteral("רותם")},
                       {"address", QJsonObject{{"street", QStringLiteral("הנביאים 12")}, {"city", QStringLiteral("חיפה")}}},
                       {"paymentTermsDays", 30},
                       {"currency", "ILS"}};
}

} // namespace

class DemoClientsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { DemoCalendar::set(CLIENTS_DAY); }
    void cleanupTestCase() { DemoCalendar::clear(); }
    void writeShowsEverywhere_data();
    void writeShowsEverywhere();
    void seededClientsCarryValidTaxNumbers_data();
    void seededClientsCarryValidTaxNumbers();
};

void DemoClientsTest::writeShowsEverywhere_data()
{
    QTest::addColumn<QByteArray>("business");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("client");
    // Where the client's name shows besides the clients list: a read and its member.
    QTest::addColumn<QByteArray>("shownAt");
    QTest::addColumn<QString>("member");

    const QByteArray first = DemoService::FIRST_BUSINESS;
    const QByteArray law = DemoService::LAW_BUSINESS;
    const QByteArray landlord = DemoService::LANDLORD_BUSINESS;
    for (const QString &action : {QStringLiteral("create"), QStringLiteral("edit"), QStringLiteral("archive"),
                                  QStringLiteral("activate")}) {
        const QByteArray tag = action.toUtf8();
        QTest::newRow(QByteArray("studio, " + tag).constData()) << first << action
                                                       << (action == u"activate" ? QStringLiteral("c-demo-13")
                                                                                 : QStringLiteral("c-demo-2"))
                                                       << QByteArray() << QString();
        QTest::newRow(QByteArray("law office, " + tag).constData())
            << law << action << (action == u"activate" ? QStringLiteral("c-law-old") : QStringLiteral("c-law-case-1"))
            << QByteArray("/api/cases/case-1") << QStringLiteral("case");
        QTest::newRow(QByteArray("landlord, " + tag).constData())
            << landlord << action << QStringLiteral("cg-1") << QByteArray("/api/rentals/rg-1") << QStringLiteral("rental");
    }
}

void DemoClientsTest::writeShowsEverywhere()
{
    QFETCH(QByteArray, business);
    QFETCH(QString, action);
    QFETCH(QString, client);
    QFETCH(QByteArray, shownAt);
    QFETCH(QString, member);
    ClientsSession s;
    QVERIFY(s.start(business));
    const QJsonObject before = s.listed(client);
    QVERIFY2(!before.isEmpty(), qPrintable(client));
    QCOMPARE(s.read(client).value("name"), before.value("name"));

    if (action == u"create") {
        const QString name = QStringLiteral("שקד ורדי");
        const DemoAnswer made =
            s.call("POST", "/api/clients", QJsonObject{{"name", name}, {"kind", "individual"}, {"phone", "052-3344556"}});
        QCOMPARE(made.status, 201);
        const QString id = made.json.value("id").toString();
        QVERIFY(!id.isEmpty());
        const QJsonObject listed = s.listed(id);
        QCOMPARE(listed.value("name").toString(), name);
        QCOMPARE(listed.value("phone").toString(), QStringLiteral("052-3344556"));
        QCOMPARE(s.read(id).value("name").toString(), name);
        // Numbered after every client the business had.
        for (const QJsonValue &v : s.list()) {
            if (v.toObject().value("id").toString() != id)
                QVERIFY(v.toObject().value("number").toInteger() < listed.value("number").toInteger());
        }
        return;
    }
    if (action == u"edit") {
        const QString name = before.value("name").toString() + QStringLiteral(" - חדש");
        const DemoAnswer saved = s.call("PUT", "/api/clients/" + client.toUtf8(), cardOf(before, name));
        QCOMPARE(saved.status, 200);
        for (const QJsonObject &seen : {s.listed(client), s.read(client)}) {
            QCOMPARE(seen.value("name").toString(), name);
            QCOMPARE(seen.value("phone").toString(), QStringLiteral("054-7788990"));
            QCOMPARE(seen.value("email").toString(), QStringLiteral("new.mail@example.co.il"));
            QCOMPARE(seen.value("contactName").toString(), QStringLiteral("רותם"));
            QCOMPARE(seen.value("address").toObject().value("city").toString(), QStringLiteral("חיפה"));
            QCOMPARE(seen.value("paymentTermsDays").toInt(), 30);
            QCOMPARE(seen.value("number"), before.value("number"));
        }
        if (!shownAt.isEmpty())
            QCOMPARE(s.call("GET", shownAt).json.value(member).toObject().value("clientName").toString(), name);
        // A document made for the client from now on carries the new name.
        const QJsonObject line{{"description", QStringLiteral("ייעוץ")}, {"quantity", 1}, {"unitPrice", 500},
                               {"vatKind", "standard"}};
        const DemoAnswer drafted = s.call("POST", "/api/documents", QJsonObject{{"type", "tax_invoice"},
                                                                               {"clientId", client},
                                                                               {"currency", "ILS"},
                                                                               {"lines", QJsonArray{line}}});
        QCOMPARE(drafted.status, 201);
        const QByteArray doc = drafted.json.value("id").toString().toUtf8();
        QCOMPARE(s.call("POST", "/api/documents/" + doc + "/issue", QJsonObject{{"issueDate", "2026-12-28"}}).status, 200);
        QString listedName = QStringLiteral("<not listed>");
        for (const QJsonValue &v : s.call("GET", "/api/documents").json.value("documents").toArray()) {
            if (v.toObject().value("id").toString().toUtf8() == doc)
                listedName = v.toObject().value("clientName").toString();
        }
        QCOMPARE(listedName, name);
        QCOMPARE(s.call("GET", "/api/documents/" + doc).json.value("document").toObject().value("clientName").toString(),
                 name);
        // The landlord's rentals page names every lease of the tenant anew.
        if (business == DemoService::LANDLORD_BUSINESS) {
            int leases = 0;
            for (const QJsonValue &v : s.call("GET", "/api/rentals").json.value("rentals").toArray()) {
                if (v.toObject().value("clientId").toString() != client)
                    continue;
                ++leases;
                QCOMPARE(v.toObject().value("clientName").toString(), name);
            }
            QVERIFY(leases > 0);
        }
        return;
    }
    // Archive: the client stays listed, as archived; activate makes it active again.
    if (action == u"activate" && before.value("status").toString() != u"archived")
        QCOMPARE(s.call("POST", "/api/clients/" + client.toUtf8() + "/archive").status, 200);
    QCOMPARE(s.call("POST", "/api/clients/" + client.toUtf8() + "/" + action.toUtf8()).status, 200);
    const QString expected = action == u"archive" ? QStringLiteral("archived") : QString();
    QCOMPARE(s.listed(client).value("status").toString(), expected);
    QCOMPARE(s.listed(client).value("name"), before.value("name"));
}

void DemoClientsTest::seededClientsCarryValidTaxNumbers_data()
{
    QTest::addColumn<QByteArray>("business");
    // A client the business starts with, by id and name as its cases or leases name it.
    QTest::addColumn<QString>("known");
    QTest::addColumn<QString>("knownName");
    QTest::newRow("first business") << QByteArray(DemoService::FIRST_BUSINESS) << QStringLiteral("c-demo-1")
                                    << QStringLiteral("לקוח הדגמה");
    QTest::newRow("law office") << QByteArray(DemoService::LAW_BUSINESS) << QStringLiteral("c-law-case-1")
                                << QStringLiteral("משה כהן");
    QTest::newRow("landlord") << QByteArray(DemoService::LANDLORD_BUSINESS) << QStringLiteral("cg-1")
                              << QStringLiteral("נועה לוי");
}

void DemoClientsTest::seededClientsCarryValidTaxNumbers()
{
    QFETCH(QByteArray, business);
    QFETCH(QString, known);
    QFETCH(QString, knownName);
    ClientsSession s;
    QVERIFY(s.start(business));
    const QJsonArray list = s.list();
    QVERIFY(list.size() > 5);
    QSet<QString> numbers;
    int companies = 0;
    for (const QJsonValue &v : list) {
        const QJsonObject c = v.toObject();
        const QString name = c.value("name").toString();
        const QString taxId = c.value("taxId").toString();
        QCOMPARE(taxId.size(), 9);
        QVERIFY2(IlId::canon(taxId) == taxId, qPrintable(name + u' ' + taxId));
        QVERIFY2(!numbers.contains(taxId), qPrintable(taxId));
        numbers.insert(taxId);
        // A company carries the registrar's number (5…), a person an identity number.
        const bool company = name.contains(u"בע״מ") || name.startsWith(u"חברת ");
        if (company) {
            ++companies;
            QCOMPARE(c.value("kind").toString(), QStringLiteral("company"));
            QVERIFY2(taxId.startsWith(u'5'), qPrintable(name));
        }
        QCOMPARE(c.value("kind").toString() == u"individual", !taxId.startsWith(u'5'));
    }
    QCOMPARE(s.listed(known).value("name").toString(), knownName);
    if (business == DemoService::LANDLORD_BUSINESS)
        QVERIFY(companies > 0);
}

PELVO_TEST_GUILESS_MAIN(DemoClientsTest)
#include "tst_democlients.moc"
