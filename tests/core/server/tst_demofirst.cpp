// The demo's first business "סטודיו גל" over real sockets, as the program meets it:
// a tax invoice issued for a receipt goes on from its type's series and is paid by
// the receipt; the lists, payments and files carry what the rest of its books hold.
#include "tests/TestMain.h"
#include "tests/server/DemoDocs.h"
#include "tests/server/DemoMoney.h"
#include "tests/server/DemoService.h"
#include "tests/server/DemoClock.h"
#include "tests/server/TestServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTest>

#include <memory>

namespace {

struct FirstAnswer {
    int status = 0;
    QJsonObject json;
    QByteArray bytes;
};

// The demo signed in on its first business; the cookie stays in the manager's jar.
class FirstSession
{
public:
    bool start()
    {
        demo.install(server);
        return server.start() && call("POST", "/api/auth/demo").status == 200;
    }

    FirstAnswer call(const QByteArray &method, const QByteArray &target, const QJsonObject &body = {})
    {
        return send(method, target, method == "GET" ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact),
                    QByteArrayLiteral("application/json"));
    }

    // One file in a multipart body, as the import's upload sends it.
    FirstAnswer upload(const QByteArray &target, const QString &fileName)
    {
        const QByteArray body = "--firstpart\r\nContent-Disposition: form-data; name=\"files\"; filename=\""
                                + fileName.toUtf8() + "\"\r\nContent-Type: application/zip\r\n\r\nPK\x05\x06" "demo\r\n--firstpart--\r\n";
        return send("POST", target, body, QByteArrayLiteral("multipart/form-data; boundary=firstpart"));
    }

    FirstAnswer send(const QByteArray &method, const QByteArray &target, const QByteArray &sent, const QByteArray &type)
    {
        QNetworkRequest request(server.url(target));
        request.setHeader(QNetworkRequest::ContentTypeHeader, type);
        std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(request, method, sent));
        TestServer::waitUntil([&] { return reply->isFinished(); }, 10000);
        FirstAnswer answer;
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.bytes = reply->readAll();
        answer.json = QJsonDocument::fromJson(answer.bytes).object();
        return answer;
    }

    // Every document of the business, page after page, newest first.
    QList<QJsonObject> documents()
    {
        QList<QJsonObject> all;
        FirstAnswer page = call("GET", "/api/documents");
        for (;;) {
            for (const QJsonValue &v : page.json.value("documents").toArray())
                all.append(v.toObject());
            if (!page.json.value("more").toBool())
                return all;
            page = call("GET", "/api/documents?limit=120&before=" + page.json.value("next").toString().toUtf8());
        }
    }

    QJsonObject document(const QString &id)
    {
        for (const QJsonObject &d : documents())
            if (d.value("id").toString() == id)
                return d;
        return {};
    }

    DemoService demo;
    TestServer server;
    QNetworkAccessManager network;
};

qint64 firstTopNumber(const QList<QJsonObject> &docs, const QString &type)
{
    qint64 top = 0;
    for (const QJsonObject &d : docs)
        if (d.value("type").toString() == type && d.value("status").toString() != u"draft")
            top = std::max<qint64>(top, d.value("number").toInteger());
    return top;
}

} // namespace

class DemoFirstTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void receiptInvoiceFollowsItsSeriesAndIsPaid();
    void paymentsAreTheReceiptsPayments();
    void importGoesOnFromTheImportedSeries();
    void renewalConnectsOnlyOnceConsented();
};

// The draft the program makes from a receipt's money not yet invoiced: one line
// priced with VAT, issued today.
void DemoFirstTest::receiptInvoiceFollowsItsSeriesAndIsPaid()
{
    FirstSession s;
    QVERIFY(s.start());
    const QList<QJsonObject> before = s.documents();
    QJsonObject receipt;
    for (const QJsonObject &d : before) {
        if (d.value("type").toString() == u"receipt" && d.value("status").toString() == u"issued"
            && demoAgorot(d.value("uninvoiced")) > 0)
            receipt = d;
    }
    QVERIFY(!receipt.isEmpty());
    const qint64 free = demoAgorot(receipt.value("uninvoiced"));
    const QString amount = demoAmount(free);
    const QJsonObject line{{"description", QStringLiteral("עבור קבלה")}, {"quantity", 1}, {"unitPrice", amount.toDouble()},
                           {"priceIncludesVat", true}, {"vatKind", "standard"}};
    const FirstAnswer made = s.call("POST", "/api/documents",
                                    QJsonObject{{"type", "tax_invoice"}, {"clientId", receipt.value("clientId")},
                                                {"basedOnId", receipt.value("id")}, {"currency", "ILS"},
                                                {"lines", QJsonArray{line}}});
    QCOMPARE(made.status, 201);
    const QByteArray id = made.json.value("id").toString().toUtf8();
    const FirstAnswer next = s.call("GET", "/api/numbering/next?type=tax_invoice");
    const qint64 expected = firstTopNumber(before, QStringLiteral("tax_invoice")) + 1;
    QCOMPARE(next.json.value("nextNumber").toInteger(), expected);
    QCOMPARE(next.json.value("canSet").toBool(), false);
    const FirstAnswer issued =
        s.call("POST", "/api/documents/" + id + "/issue", QJsonObject{{"issueDate", demoToday().toString(Qt::ISODate)}});
    QCOMPARE(issued.status, 200);
    QCOMPARE(issued.json.value("document").toObject().value("number").toInteger(), expected);

    // Listed and read alike: numbered, its total the receipt's money, paid by it.
    const QJsonObject listed = s.document(QString::fromUtf8(id));
    const FirstAnswer read = s.call("GET", "/api/documents/" + id);
    for (const QJsonObject &d : {listed, read.json.value("document").toObject()}) {
        QCOMPARE(d.value("number").toInteger(), expected);
        QCOMPARE(demoAgorot(d.value("total")), free);
        QCOMPARE(demoAgorot(d.value("paidTotal")), free);
        const QJsonArray links = d.value("links").toArray();
        QCOMPARE(links.size(), 1);
        QCOMPARE(links.first().toObject().value("id"), receipt.value("id"));
    }
    const QJsonObject paidBy = s.document(receipt.value("id").toString());
    QCOMPARE(demoAgorot(paidBy.value("uninvoiced")), 0);
    // The line's net and VAT make the invoice's total; its gross price times its
    // quantity is that total too.
    const QJsonObject shown = read.json.value("lines").toArray().first().toObject();
    QCOMPARE(demoAgorot(shown.value("net")) + demoAgorot(shown.value("vat")), free);
    QCOMPARE(demoAgorot(shown.value("grossUnitPrice")) * shown.value("quantity").toInteger(1), free);
    QCOMPARE(demoAgorot(shown.value("unitPrice")), demoAgorot(shown.value("net")));
    // The next one goes on after it.
    QCOMPARE(s.call("GET", "/api/numbering/next?type=tax_invoice").json.value("nextNumber").toInteger(), expected + 1);
}

// The received payments are the payments of the issued receipts the documents list
// holds, one row each, and a receipt issued adds its own.
void DemoFirstTest::paymentsAreTheReceiptsPayments()
{
    FirstSession s;
    QVERIFY(s.start());
    const auto expected = [&s] {
        QStringList rows;
        qint64 sum = 0;
        for (const QJsonObject &d : s.documents()) {
            const QString type = d.value("type").toString();
            if (d.value("status").toString() != u"issued" || (type != u"receipt" && type != u"tax_receipt"))
                continue;
            const QJsonArray own = d.value("payments").toArray();
            for (qsizetype i = 0; i < std::max<qsizetype>(1, own.size()); ++i)
                rows.append(d.value("id").toString());
            sum += DemoDocs::inShekels(d, demoAgorot(d.value("paidTotal")));
        }
        return std::make_pair(rows, sum);
    };
    const auto listed = [&s] {
        const QJsonObject answer = s.call("GET", "/api/payments").json;
        QStringList rows;
        for (const QJsonValue &v : answer.value("payments").toArray())
            rows.append(v.toObject().value("documentId").toString());
        return std::make_pair(rows, demoAgorot(answer.value("total")));
    };
    const auto before = expected();
    QVERIFY(before.first.size() > 20);
    QCOMPARE(listed(), before);

    const QString today = demoToday().toString(Qt::ISODate);
    const FirstAnswer made = s.call(
        "POST", "/api/documents",
        QJsonObject{{"type", "receipt"}, {"clientId", "c-demo-5"},
                    {"payments", QJsonArray{QJsonObject{{"methodKey", "cash"}, {"amount", "300"}, {"paidDate", today}},
                                            QJsonObject{{"methodKey", "transfer"}, {"amount", "450.50"}, {"paidDate", today}}}}});
    QCOMPARE(made.status, 201);
    const QByteArray id = made.json.value("id").toString().toUtf8();
    // A draft takes no money yet.
    QCOMPARE(listed(), before);
    QCOMPARE(s.call("POST", "/api/documents/" + id + "/issue", QJsonObject{{"issueDate", today}}).status, 200);
    const auto after = listed();
    QCOMPARE(after, expected());
    QCOMPARE(after.first.count(QString::fromUtf8(id)), 2);
    QCOMPARE(after.second, before.second + 75050);
}

// A backup uploaded, read and written: the review's numbering of every imported
// type goes on after its last number there (or after the business's own, when that
// is further on), its dates run from the first to the last, the backup is kept,
// and once written the business issues on from there.
void DemoFirstTest::importGoesOnFromTheImportedSeries()
{
    FirstSession s;
    QVERIFY(s.start());
    const qint64 ownInvoice = s.call("GET", "/api/numbering/next?type=tax_invoice").json.value("nextNumber").toInteger();
    QVERIFY(ownInvoice > 1);
    const FirstAnswer started = s.upload("/api/import/upload?source=openformat", QStringLiteral("morning-2026.zip"));
    QCOMPARE(started.status, 200);
    const QByteArray run = started.json.value("import").toObject().value("id").toString().toUtf8();
    QVERIFY(!run.isEmpty());
    const QJsonArray kept = s.call("GET", "/api/import/backups").json.value("backups").toArray();
    QCOMPARE(kept.first().toObject().value("name").toString(), QStringLiteral("morning-2026.zip"));
    QCOMPARE(kept.size(), 2);

    QJsonObject state;
    for (int step = 0; step < 4; ++step)
        state = s.call("POST", "/api/import/" + run + "/step").json;
    QCOMPARE(state.value("import").toObject().value("status").toString(), QStringLiteral("ready"));
    const QJsonObject review = state.value("review").toObject();
    QHash<QString, qint64> lastThere;
    for (const QJsonValue &v : review.value("documents").toArray()) {
        const QJsonObject kind = v.toObject();
        if (kind.value("n").toInt() == 0)
            continue;
        QVERIFY(kind.value("from").toString() <= kind.value("to").toString());
        QVERIFY(kind.value("minNumber").toInt() <= kind.value("maxNumber").toInt());
        lastThere.insert(kind.value("type").toString(), kind.value("maxNumber").toInteger());
    }
    QHash<QString, qint64> nextHere; // as the review shows it
    for (const QJsonValue &v : review.value("numbering").toArray()) {
        const QJsonObject row = v.toObject();
        const QString type = row.value("type").toString();
        QCOMPARE(row.value("importedMax").toInteger(), lastThere.value(type));
        const qint64 current = row.value("current").toInteger(0);
        nextHere.insert(type, std::max(row.value("importedMax").toInteger() + 1, current >= 1 ? current : 1));
    }
    QCOMPARE(nextHere.keys().size(), lastThere.size());
    QCOMPARE(nextHere.value(QStringLiteral("credit_invoice")), lastThere.value(QStringLiteral("credit_invoice")) + 1);
    QCOMPARE(nextHere.value(QStringLiteral("tax_invoice")),
             std::max(lastThere.value(QStringLiteral("tax_invoice")) + 1, ownInvoice));

    QCOMPARE(s.call("POST", "/api/import/" + run + "/commit", QJsonObject{{"inReports", true}}).status, 200);
    for (int step = 0; step < 2; ++step)
        state = s.call("POST", "/api/import/" + run + "/commit/step").json;
    QCOMPARE(state.value("import").toObject().value("status").toString(), QStringLiteral("done"));
    for (const QJsonValue &v : state.value("import").toObject().value("result").toObject().value("numbering").toArray())
        QCOMPARE(v.toObject().value("next").toInteger(), nextHere.value(v.toObject().value("type").toString()));
    for (auto it = nextHere.cbegin(); it != nextHere.cend(); ++it)
        QCOMPARE(s.call("GET", "/api/numbering/next?type=" + it.key().toUtf8()).json.value("nextNumber").toInteger(),
                 it.value());
}

// Renewing the tax authority's consent: asking for the consent page changes
// nothing, a return without the consent changes nothing, and the return page
// reached from a consent renews it, in the consent, the check and the catalog alike.
void DemoFirstTest::renewalConnectsOnlyOnceConsented()
{
    FirstSession s;
    QVERIFY(s.start());
    const auto consent = [&s] { return s.call("GET", "/api/ita/consent").json.value("consent").toObject(); };
    const auto catalogSays = [&s] { return s.call("GET", "/api/catalog").json.value("itaConnected").toBool(); };
    const QJsonObject before = consent();
    QVERIFY(before.value("connected").toBool());
    QVERIFY(before.value("warn").toBool());
    const bool listed = catalogSays();

    const FirstAnswer asked = s.call("POST", "/api/ita/connect");
    QCOMPARE(asked.status, 200);
    QVERIFY(asked.json.value("url").toString().startsWith(u"https://"));
    // The page did not load: nothing came back.
    QCOMPARE(consent(), before);
    QCOMPARE(catalogSays(), listed);
    QCOMPARE(s.call("POST", "/api/ita/check").status, 200); // still the old consent

    // Come back refused: as it was.
    const FirstAnswer refused = s.call("GET", "/api/ita/callback?error=access_denied");
    QVERIFY(refused.bytes.contains("data-ita=\"denied\""));
    QCOMPARE(consent(), before);
    // A return page reached without a consent page handed out connects nothing.
    QVERIFY(s.call("GET", "/api/ita/callback").bytes.contains("data-ita=\"error\""));
    QCOMPARE(consent(), before);

    QCOMPARE(s.call("POST", "/api/ita/connect").status, 200);
    const FirstAnswer back = s.call("GET", "/api/ita/callback?code=demo");
    QVERIFY(back.bytes.contains("data-ita=\"ok\""));
    const QJsonObject after = consent();
    QVERIFY(after.value("connected").toBool());
    QVERIFY(!after.value("warn").toBool());
    QVERIFY(after.value("daysLeft").toInt() > before.value("daysLeft").toInt());
    QVERIFY(catalogSays());
}

PELVO_TEST_GUILESS_MAIN(DemoFirstTest)
#include "tst_demofirst.moc"
