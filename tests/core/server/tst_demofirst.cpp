// The demo's first business "סטודיו גל" over real sockets, as the program meets it:
// a tax invoice issued for a receipt goes on from its type's series and is paid by
// the receipt; the lists, payments and files carry what the rest of its books hold.
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"
#include "tests/server/DemoDocs.h"
#include "tests/server/DemoMoney.h"
#include "tests/server/DemoService.h"
#include "tests/server/DemoClock.h"
#include "tests/server/TestServer.h"

#include <QJsonArray>
#include <QHash>
#include <QSet>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTest>

#include <functional>
#include <memory>
#include <tuple>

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

// The files of a ZIP archive whose entries are stored (the demo's archives): name, bytes.
QHash<QString, QByteArray> firstStoredFiles(const QByteArray &zip)
{
    const auto le = [&zip](qsizetype at, int bytes) {
        quint32 v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = (v << 8) | quint8(zip.at(at + i));
        return qsizetype(v);
    };
    QHash<QString, QByteArray> files;
    qsizetype at = 0;
    while (at + 30 <= zip.size() && le(at, 4) == 0x04034b50) {
        const qsizetype size = le(at + 18, 4);
        const qsizetype nameSize = le(at + 26, 2);
        const qsizetype extra = le(at + 28, 2);
        const QString name = QString::fromUtf8(zip.mid(at + 30, nameSize));
        files.insert(name.section(u'/', -1), zip.mid(at + 30 + nameSize + extra, size));
        at += 30 + nameSize + extra + size;
    }
    return files;
}

// The lines of a text file with CR LF line ends; false when a line ends otherwise.
QList<QByteArray> firstLines(const QByteArray &text, bool *crlf)
{
    *crlf = text.endsWith("\r\n") && text.count("\n") == text.count("\r\n");
    QList<QByteArray> lines = text.split('\n');
    lines.removeLast();
    for (QByteArray &line : lines)
        line.chop(1);
    return lines;
}

// The books' accounts of a year: each one's balance on its natural side, in agorot.
QHash<QString, qint64> firstBookBalances(FirstSession &s, int year)
{
    QHash<QString, qint64> balances;
    for (const QJsonValue &v : s.call("GET", "/api/books/accounts?year=" + QByteArray::number(year)).json.value("accounts").toArray())
        balances.insert(v.toObject().value("id").toString(), demoAgorot(v.toObject().value("balance")));
    return balances;
}

// "a-clients +1180, i-sales +1000" as account: agorot.
QHash<QString, qint64> firstBookChanges(const QString &text)
{
    QHash<QString, qint64> changes;
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts)) {
        const QStringList pair = part.trimmed().split(u' ');
        changes.insert(pair.first(), qRound64(pair.last().toDouble() * 100));
    }
    return changes;
}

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
    void taxAuthorityConnectionIsOneFact();
    void reportsCountOtherCurrenciesInShekels();
    void yearEndIsTheYearsBooks_data();
    void yearEndIsTheYearsBooks();
    void sixOneOneOneFileCarriesTheSummary_data();
    void sixOneOneOneFileCarriesTheSummary();
    void openFormatFilesHoldWhatTheSummaryCounts();
    void reportFilesCarryTheSheetsFigures_data();
    void reportFilesCarryTheSheetsFigures();
    void incomeByNameListsEveryNameWithIncome_data();
    void incomeByNameListsEveryNameWithIncome();
    void booksHoldTheBusinesssRecords_data();
    void booksHoldTheBusinesssRecords();
    void booksBankIsTheBanks_data();
    void booksBankIsTheBanks();
    void vatPaidIsTheVatReports_data();
    void vatPaidIsTheVatReports();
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

// Whether the business is connected to the tax authority is one fact: the
// connection page's consent, the catalogue, the connection check, the allocation
// check and the allocation number of an invoice above the threshold all say the
// same, as it starts, once disconnected and once renewed.
void DemoFirstTest::taxAuthorityConnectionIsOneFact()
{
    FirstSession s;
    QVERIFY(s.start());
    const auto agree = [&s](bool expected) {
        const bool consent = s.call("GET", "/api/ita/consent").json.value("consent").toObject().value("connected").toBool();
        const bool catalog = s.call("GET", "/api/catalog").json.value("itaConnected").toBool();
        const bool check = s.call("POST", "/api/ita/check").status == 200;
        const bool verify = s.call("POST", "/api/ita/verify", QJsonObject{{"allocationNumber", "111111111"}}).status == 200;
        const QJsonObject line{{"description", QStringLiteral("בניית אתר")}, {"quantity", 1}, {"unitPrice", 24000},
                               {"vatKind", "standard"}};
        const FirstAnswer made = s.call("POST", "/api/documents",
                                        QJsonObject{{"type", "tax_invoice"}, {"clientId", "c-demo-5"}, {"currency", "ILS"},
                                                    {"lines", QJsonArray{line}}});
        const QByteArray id = made.json.value("id").toString().toUtf8();
        const FirstAnswer issued = s.call("POST", "/api/documents/" + id + "/issue",
                                          QJsonObject{{"issueDate", demoToday().toString(Qt::ISODate)}});
        const bool numbered = !issued.json.value("document").toObject().value("allocationNumber").toString().isEmpty();
        const QList<bool> said{consent, catalog, check, verify, numbered};
        if (said != QList<bool>(said.size(), expected))
            qWarning() << "consent, catalogue, check, verify, number:" << said << "expected" << expected;
        return made.status == 201 && issued.status == 200 && said == QList<bool>(said.size(), expected);
    };
    QVERIFY(agree(true));
    QCOMPARE(s.call("POST", "/api/ita/disconnect").status, 200);
    QVERIFY(agree(false));
    QCOMPARE(s.call("POST", "/api/ita/connect").status, 200);
    QVERIFY(s.call("GET", "/api/ita/callback?code=demo").bytes.contains("data-ita=\"ok\""));
    QVERIFY(agree(true));
}

// The VAT, advances and profit-and-loss reports take a document in dollars at its
// rate, as the documents list totals it: the sales of a range are its issued tax
// documents' amounts before VAT in shekels, a cancelled invoice with the credit note
// that cancelled it.
void DemoFirstTest::reportsCountOtherCurrenciesInShekels()
{
    FirstSession s;
    QVERIFY(s.start());
    const QString from = demoToday().addDays(-60).toString(Qt::ISODate);
    const QString to = demoToday().toString(Qt::ISODate);
    qint64 sales = 0, vat = 0;
    int foreign = 0;
    for (const QJsonObject &d : s.documents()) {
        const QString type = d.value("type").toString();
        const QString status = d.value("status").toString();
        const QString date = d.value("issueDate").toString();
        if (date < from || date > to || (status != u"issued" && status != u"cancelled")
            || (type != u"tax_invoice" && type != u"tax_receipt" && type != u"credit_invoice"))
            continue;
        const qint64 sign = type == u"credit_invoice" ? -1 : 1;
        sales += sign * DemoDocs::inShekels(d, demoAgorot(d.value("subtotal")));
        vat += sign * DemoDocs::inShekels(d, demoAgorot(d.value("vatTotal")));
        foreign += d.value("currency").toString() != u"ILS";
    }
    QVERIFY(foreign > 0);
    const QByteArray range = "?from=" + from.toUtf8() + "&to=" + to.toUtf8();
    const QJsonObject shown = s.call("GET", "/api/reports/vat" + range).json.value("sales").toObject();
    QCOMPARE(demoAgorot(shown.value("taxable")) + demoAgorot(shown.value("exempt")), sales);
    QCOMPARE(demoAgorot(shown.value("vat")), vat);
    QCOMPARE(demoAgorot(s.call("GET", "/api/reports/advance" + range).json.value("turnover")), sales);
    const QJsonObject pnl = s.call("GET", "/api/reports/pnl" + range).json;
    QCOMPARE(demoAgorot(pnl.value("sales")) + demoAgorot(pnl.value("credits")), sales);
}

void DemoFirstTest::yearEndIsTheYearsBooks_data()
{
    QTest::addColumn<int>("back");
    QTest::newRow("last year, whole") << 1;
    QTest::newRow("the year before, from its first document") << 2;
}

// The year-end summary is the year's books: its income is the year's sales less its
// credits, its expenses the year's expenses and payroll, its profit, taxable income,
// sections and turnover those of the profit-and-loss and advances reports for the
// year; a year held only in part says where it starts; an expense saved in the year
// moves the summary by its amount.
void DemoFirstTest::yearEndIsTheYearsBooks()
{
    QFETCH(int, back);
    // A day in May: the books hold last year whole and the year before from May.
    const DemoCalendar day(QDateTime(QDate(2026, 5, 12), QTime(7, 0), Qt::UTC));
    FirstSession s;
    QVERIFY(s.start());
    const int year = demoToday().year() - back;
    const QByteArray from = QByteArray::number(year) + "-01-01";
    const QByteArray to = QByteArray::number(year) + "-12-31";
    const auto summary = [&] { return s.call("GET", "/api/year-end?year=" + QByteArray::number(year)).json; };
    const QJsonObject before = summary();
    QCOMPARE(before.value("year").toInt(), year);
    QCOMPARE(before.value("years").toArray(), (QJsonArray{demoToday().year() - 1, demoToday().year() - 2}));

    // The documents, expenses and payroll of the year, as their own lists give them.
    qint64 sales = 0;
    QString earliest = demoToday().toString(Qt::ISODate);
    for (const QJsonObject &d : s.documents()) {
        const QString type = d.value("type").toString();
        const QString status = d.value("status").toString();
        if (status != u"draft")
            earliest = std::min(earliest, d.value("issueDate").toString());
        if (!d.value("issueDate").toString().startsWith(QString::number(year)) || status == u"draft" || status == u"cancelled")
            continue;
        if (type == u"tax_invoice" || type == u"tax_receipt")
            sales += DemoDocs::inShekels(d, demoAgorot(d.value("subtotal")));
        else if (type == u"credit_invoice")
            sales -= DemoDocs::inShekels(d, demoAgorot(d.value("subtotal")));
    }
    const QJsonObject costs = s.call("GET", "/api/expenses?from=" + from + "&to=" + to).json;
    qint64 payroll = 0;
    for (const QJsonValue &v : s.call("GET", "/api/payroll").json.value("months").toArray())
        if (v.toObject().value("month").toString().startsWith(QString::number(year)))
            payroll += demoAgorot(v.toObject().value("cost"));
    QVERIFY(sales > 0);
    QCOMPARE(demoAgorot(before.value("income")), sales);
    // Equipment bought is an asset of the business, not an expense of the year.
    const QJsonObject full = s.call("GET", "/api/reports/pnl?from=" + from + "&to=" + to + "&share=full&by=code").json;
    QCOMPARE(demoAgorot(before.value("expenses")),
             demoAgorot(costs.value("totals").toObject().value("net")) - demoAgorot(full.value("assets")) + payroll);
    QCOMPARE(payroll > 0, back == 1);
    QCOMPARE(demoAgorot(before.value("profit")), sales - demoAgorot(before.value("expenses")));
    for (const QJsonValue &v : s.call("GET", "/api/expenses").json.value("expenses").toArray())
        earliest = std::min(earliest, v.toObject().value("date").toString());
    QCOMPARE(before.value("startsAt").toString(), earliest.startsWith(QString::number(year)) ? earliest : QString());

    // The reports of the same year say the same.
    const QJsonObject recognised = s.call("GET", "/api/reports/pnl?from=" + from + "&to=" + to).json;
    QCOMPARE(demoAgorot(before.value("profit")), demoAgorot(full.value("profit")));
    QCOMPARE(demoAgorot(before.value("taxable")), demoAgorot(recognised.value("profit")));
    QCOMPARE(demoAgorot(before.value("excess")), demoAgorot(recognised.value("profit")) - demoAgorot(full.value("profit")));
    QVERIFY(demoAgorot(before.value("excess")) > 0);
    const QJsonArray sections = before.value("sections").toArray();
    const QJsonArray lines = full.value("lines").toArray();
    QCOMPARE(sections.size(), lines.size() + 1);
    QCOMPARE(sections.first().toObject().value("code").toInt(), 1010);
    QCOMPARE(demoAgorot(sections.first().toObject().value("amount")), sales);
    qint64 spent = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QJsonObject section = sections.at(i + 1).toObject();
        const QString label = lines.at(i).toObject().value("label").toString();
        QCOMPARE(QString::number(section.value("code").toInt()), label.section(u' ', 0, 0));
        QVERIFY2(section.value("label").toString().endsWith(label.section(QStringLiteral(" · "), 1)), qPrintable(label));
        QCOMPARE(demoAgorot(section.value("amount")), demoAgorot(lines.at(i).toObject().value("amount")));
        spent += demoAgorot(section.value("amount"));
    }
    QCOMPARE(spent, demoAgorot(before.value("expenses")));
    const qint64 turnover =
        demoAgorot(s.call("GET", "/api/reports/advance?from=" + from + "&to=" + to).json.value("turnover"));
    QCOMPARE(demoAgorot(before.value("turnover")), turnover);
    QCOMPARE(before.value("over").toBool(), turnover > 30000000);

    // A supplier's invoice saved in the year, without a document: its amount before
    // VAT goes into the expenses, and it is missing a document.
    const FirstAnswer saved = s.call("POST", "/api/expenses",
                                     QJsonObject{{"supplierName", QStringLiteral("אופיס דיפו")}, {"date", QString(QString::number(year) + "-06-15")},
                                                 {"total", "1180"}, {"vat", "180"}, {"categoryId", "office"}});
    QCOMPARE(saved.status, 200);
    const QJsonObject after = summary();
    QCOMPARE(demoAgorot(after.value("expenses")), demoAgorot(before.value("expenses")) + 100000);
    QCOMPARE(demoAgorot(after.value("profit")), demoAgorot(before.value("profit")) - 100000);
    QCOMPARE(demoAgorot(after.value("income")), sales);
    QCOMPARE(after.value("missing").toObject().value("noDocument").toInt(),
             before.value("missing").toObject().value("noDocument").toInt() + 1);
    QCOMPARE(after.value("missing").toObject().value("noSection").toInt(), 0);
}

void DemoFirstTest::sixOneOneOneFileCarriesTheSummary_data()
{
    QTest::addColumn<int>("back");
    QTest::newRow("last year, partial") << 1;
    QTest::newRow("the year before") << 2;
}

// The form 6111 file holds the figures the year-end page shows: the business and
// its settings, each section's amount in the page's order, the year's totals.
void DemoFirstTest::sixOneOneOneFileCarriesTheSummary()
{
    QFETCH(int, back);
    FirstSession s;
    QVERIFY(s.start());
    const int year = demoToday().year() - back;
    QCOMPARE(s.call("POST", "/api/year-end/6111", QJsonObject{{"year", year}}).status, 409); // no settings yet
    QCOMPARE(s.call("PUT", "/api/year-end/settings", QJsonObject{{"branch", "7410"}, {"kind", 3}}).status, 200);
    const QJsonObject summary = s.call("GET", "/api/year-end?year=" + QByteArray::number(year)).json;
    const QString taxId = s.call("GET", "/api/business").json.value("business").toObject().value("taxId").toString();
    QVERIFY(!taxId.isEmpty());
    const FirstAnswer file = s.call("POST", "/api/year-end/6111", QJsonObject{{"year", year}});
    QCOMPARE(file.status, 200);
    bool crlf = false;
    const QList<QByteArray> lines = firstLines(file.bytes, &crlf);
    QVERIFY(crlf);
    const QJsonArray sections = summary.value("sections").toArray();
    QCOMPARE(lines.size(), sections.size() + 3);
    const auto amount = [](const QJsonValue &v) -> QByteArray {
        const qint64 shekels = qRound64(v.toString().toDouble());
        return QByteArray(shekels < 0 ? "-" : "+") + QByteArray::number(std::abs(shekels)).rightJustified(12, '0');
    };
    QCOMPARE(lines.first(), "A" + taxId.toLatin1().rightJustified(9, '0') + QByteArray::number(year) + "7410" + "03" + "00");
    for (qsizetype i = 0; i < sections.size(); ++i) {
        const QJsonObject section = sections.at(i).toObject();
        QCOMPARE(lines.at(i + 1),
                 "B" + QByteArray::number(section.value("code").toInt()).rightJustified(5, '0') + amount(section.value("amount")));
    }
    QCOMPARE(lines.at(sections.size() + 1), "T" + amount(summary.value("income")) + amount(summary.value("expenses"))
                                                + amount(summary.value("profit")) + amount(summary.value("taxable")));
    QCOMPARE(lines.last(), "Z" + QByteArray::number(lines.size()).rightJustified(5, '0'));
    QVERIFY(lines.at(1).contains(QByteArray::number(qRound64(sections.first().toObject().value("amount").toString().toDouble()))));
}

// The uniform-structure archive holds the records its summary counts: a document
// header for each document of the range, a line record for each of its lines, a
// payment record for each payment, the opening and closing records; the summary
// file counts the same.
void DemoFirstTest::openFormatFilesHoldWhatTheSummaryCounts()
{
    FirstSession s;
    QVERIFY(s.start());
    const QString from = demoToday().addMonths(-3).toString(Qt::ISODate);
    const QString to = demoToday().toString(Qt::ISODate);
    const QJsonObject made = s.call("POST", "/api/export/openformat", QJsonObject{{"from", from}, {"to", to}}).json;
    const QHash<QString, QByteArray> files = firstStoredFiles(QByteArray::fromBase64(made.value("zip").toString().toLatin1()));
    QCOMPARE(QSet<QString>(files.keyBegin(), files.keyEnd()), (QSet<QString>{QStringLiteral("INI.TXT"), QStringLiteral("BKMVDATA.TXT")}));
    bool crlf = false;
    const QList<QByteArray> data = firstLines(files.value(QStringLiteral("BKMVDATA.TXT")), &crlf);
    QVERIFY(crlf);
    QCOMPARE(qint64(data.size()), made.value("total").toInteger());
    QVERIFY(data.first().startsWith("A100"));
    QVERIFY(data.last().startsWith("Z900"));
    QVERIFY(data.last().endsWith(QByteArray::number(data.size()).rightJustified(15, '0')));
    QHash<QByteArray, qint64> counted;
    for (const QByteArray &line : data)
        ++counted[line.left(4)];
    const QList<QByteArray> ini = firstLines(files.value(QStringLiteral("INI.TXT")), &crlf);
    QVERIFY(crlf);
    QVERIFY(ini.first().endsWith(QByteArray::number(data.size()).rightJustified(15, '0')));
    const QJsonArray records = made.value("records").toArray();
    QCOMPARE(ini.size(), records.size() + 1);
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QJsonObject record = records.at(i).toObject();
        const QByteArray code = record.value("code").toString().toLatin1();
        QCOMPARE(counted.value(code), record.value("count").toInteger());
        QCOMPARE(ini.at(i + 1), code + QByteArray::number(record.value("count").toInteger()).rightJustified(15, '0'));
    }
    // As many document headers as the documents of the range, by type.
    qint64 byTypes = 0;
    for (const QJsonValue &v : made.value("documentTypes").toArray())
        byTypes += v.toObject().value("count").toInteger();
    QVERIFY(byTypes > 0);
    QCOMPARE(counted.value("C100"), byTypes);
}

void DemoFirstTest::reportFilesCarryTheSheetsFigures_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("options");
    QTest::newRow("VAT") << "vat" << "";
    QTest::newRow("advances") << "advance" << "";
    QTest::newRow("expenses") << "expenses" << "";
    QTest::newRow("profit and loss by section, in full") << "pnl" << "by=code&share=full";
}

// A report saved as CSV holds every figure its sheet shows for the same period and
// options; its PDF is set in the embedded Hebrew font.
void DemoFirstTest::reportFilesCarryTheSheetsFigures()
{
    QFETCH(QString, key);
    QFETCH(QString, options);
    FirstSession s;
    QVERIFY(s.start());
    const QString from = demoToday().addMonths(-2).toString(QStringLiteral("yyyy-MM-01"));
    const QString to = demoToday().toString(Qt::ISODate);
    QJsonObject body{{"from", from}, {"to", to}, {"format", "csv"}};
    for (const QString &pair : options.split(u'&', Qt::SkipEmptyParts))
        body.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    const QJsonObject sheet =
        s.call("GET", "/api/reports/" + key.toUtf8() + "?from=" + from.toUtf8() + "&to=" + to.toUtf8()
                          + (options.isEmpty() ? QByteArray() : "&" + options.toUtf8()))
            .json;
    QVERIFY(!sheet.isEmpty());
    const FirstAnswer csv = s.call("POST", "/api/reports/file/" + key.toUtf8(), body);
    QCOMPARE(csv.status, 200);
    const QString text = QString::fromUtf8(csv.bytes);
    QStringList shown;
    const std::function<void(const QString &, const QJsonValue &)> walk = [&](const QString &name, const QJsonValue &v) {
        if (v.isObject()) {
            const QJsonObject o = v.toObject();
            for (auto it = o.begin(); it != o.end(); ++it)
                walk(name.isEmpty() ? it.key() : name + u'.' + it.key(), it.value());
        } else if (v.isArray()) {
            for (qsizetype i = 0; i < v.toArray().size(); ++i)
                walk(name + u'.' + QString::number(i + 1), v.toArray().at(i));
        } else if (v.isString() && !name.isEmpty() && name != u"from" && name != u"to") {
            shown.append(name + u',' + (v.toString().contains(u',') ? u'"' + v.toString() + u'"' : v.toString()));
        }
    };
    walk(QString(), sheet);
    QVERIFY(shown.size() >= 3);
    for (const QString &row : shown)
        QVERIFY2(text.contains(u'\n' + row + u'\n'), qPrintable(row));
    body.insert("format", "pdf");
    const FirstAnswer pdf = s.call("POST", "/api/reports/file/" + key.toUtf8(), body);
    QCOMPARE(pdf.status, 200);
    // Set in the embedded Hebrew font, its glyphs read back through its own map (the
    // program's walk reads the figures and labels off the page).
    QVERIFY(pdf.bytes.startsWith("%PDF"));
    for (const char *part : {"/FontFile2", "/Encoding /Identity-H", "/ToUnicode", "/CIDToGIDMap /Identity"})
        QVERIFY2(pdf.bytes.contains(part), part);
    QVERIFY(!pdf.bytes.contains("/Helvetica"));
}

void DemoFirstTest::incomeByNameListsEveryNameWithIncome_data()
{
    QTest::addColumn<QString>("brand");
    QTest::newRow("the business's own name") << QString();
    QTest::newRow("a trading name") << QStringLiteral("bn-photo");
    QTest::newRow("a hidden name") << QStringLiteral("bn-old");
}

// An invoice issued this month under one of the business's names: the month's
// income by name rises by its amount before VAT on that name's row, and the rows
// still add up to the total, a hidden name's among them.
void DemoFirstTest::incomeByNameListsEveryNameWithIncome()
{
    QFETCH(QString, brand);
    FirstSession s;
    QVERIFY(s.start());
    const QByteArray month = demoToday().toString(QStringLiteral("yyyy-MM")).toLatin1();
    const auto byName = [&] {
        const FirstAnswer read = s.call("GET", "/api/reports/income-by-name?from=" + month + "&to=" + month);
        QHash<QString, qint64> rows;
        qint64 sum = 0;
        for (const QJsonValue &v : read.json.value("names").toArray()) {
            rows.insert(v.toObject().value("brandId").toString(), demoAgorot(v.toObject().value("income")));
            sum += demoAgorot(v.toObject().value("income"));
        }
        return std::make_tuple(rows, sum, demoAgorot(read.json.value("total")));
    };
    const auto [rowsBefore, sumBefore, totalBefore] = byName();
    QCOMPARE(sumBefore, totalBefore);

    const QJsonObject line{{"description", QStringLiteral("צילום מוצרים")}, {"quantity", 2}, {"unitPrice", 1250},
                           {"vatKind", "standard"}};
    const FirstAnswer made = s.call("POST", "/api/documents",
                                    QJsonObject{{"type", "tax_invoice"}, {"clientId", "c-demo-5"}, {"currency", "ILS"},
                                                {"brandId", brand}, {"lines", QJsonArray{line}}});
    QCOMPARE(made.status, 201);
    const QByteArray id = made.json.value("id").toString().toUtf8();
    const QJsonObject when{{"issueDate", demoToday().toString(Qt::ISODate)}};
    QCOMPARE(s.call("POST", "/api/documents/" + id + "/issue", when).status, 200);

    const auto [rows, sum, total] = byName();
    QCOMPARE(total, totalBefore + 250000);
    QCOMPARE(sum, total);
    QVERIFY2(rows.contains(brand), qPrintable(QStringList(rows.keys()).join(u',')));
    QCOMPARE(rows.value(brand), rowsBefore.value(brand) + 250000);
}

void DemoFirstTest::booksHoldTheBusinesssRecords_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<bool>("lastYear");   // dated last year rather than today
    QTest::addColumn<QString>("changes"); // of the year's account balances, in shekels
    QTest::addColumn<QString>("profit");  // of the books' profit and loss of the year
    QTest::newRow("a tax invoice issued") << "invoice" << false << "a-clients 1180, i-sales 1000, l-vatout 180" << "1000";
    QTest::newRow("an invoice-receipt paid in cash and by transfer")
        << "invoiceReceipt" << false << "a-cash 500, a-bank 680, i-sales 1000, l-vatout 180" << "1000";
    QTest::newRow("a draft") << "draft" << false << "" << "0";
    QTest::newRow("an invoice credited in full") << "credited" << false << "" << "0";
    // An expense record that says nothing of its payment was paid by transfer on its
    // day (by card for what a card pays): its supplier is paid at once.
    QTest::newRow("an expense") << "expense" << false << "x-office 1000, a-vatin 180, a-bank -1180" << "-1000";
    QTest::newRow("an expense of a supplier with an account")
        << "supplier" << false << "x-phone 500, a-vatin 90, a-bank -590" << "-500";
    QTest::newRow("a supplier's credit") << "expenseCredit" << false << "x-office -1000, a-vatin -180, a-bank 1180"
                                         << "1000";
    QTest::newRow("equipment") << "equipment" << false << "a-equip 1000, a-vatin 180, a-bank -1180" << "0";
    QTest::newRow("an invoice awaiting its allocation number")
        << "unallocated" << false << "x-office 30000, a-vatwait 5400, a-bank -35400" << "-30000";
    // Last year's VAT period was paid since: the VAT it claimed came back through
    // its payment, so only the net left the bank.
    QTest::newRow("an expense of last year") << "expense" << true << "x-office 1000, a-bank -1000" << "-1000";
    QTest::newRow("an invoice due next month") << "dueLater" << false << "x-office 1000, a-vatin 180, l-suppliers 1180"
                                               << "-1000";
    QTest::newRow("paid in cash") << "paidInCash" << false << "x-office 1000, a-vatin 180, a-cash -1180" << "-1000";
    QTest::newRow("paid by card, charged next month") << "paidByCard" << false << "x-office 1000, a-vatin 180, l-card 1180"
                                                      << "-1000";
    QTest::newRow("paid by card last year, charged since") << "paidByCard" << true << "x-office 1000, a-bank -1000"
                                                            << "-1000";
    QTest::newRow("an expense of a closed year") << "closedYear" << true << "" << "0";
}

// The books are the business's records: a tax document issued is one entry (its
// client on the clients account, net on sales, VAT on VAT out), a receipt's money
// goes to the till or the bank, a draft is in no entry, a credit note takes its
// invoice back; an expense record puts its net on its class's account (equipment
// on the equipment's), its VAT claimed on VAT in (or apart while its allocation
// number is missing) and pays its supplier as the record says (from the bank, the
// till or the card, whose month is charged from the bank the month after), or owes
// it until its due date; a closed year keeps what it was closed with. The books' profit is the reports' profit throughout, a closed year aside.
void DemoFirstTest::booksHoldTheBusinesssRecords()
{
    QFETCH(QString, write);
    QFETCH(bool, lastYear);
    QFETCH(QString, changes);
    QFETCH(QString, profit);
    const DemoCalendar day(QDateTime(QDate(2026, 5, 12), QTime(7, 0), Qt::UTC));
    FirstSession s;
    QVERIFY(s.start());
    const int year = demoToday().year() - (lastYear ? 1 : 0);
    const QString date = lastYear ? QDate(year, 6, 10).toString(Qt::ISODate) : demoToday().toString(Qt::ISODate);
    const QByteArray range = "from=" + QByteArray::number(year) + "-01-01&to=" + QByteArray::number(year) + "-12-31";
    const auto booksProfit = [&] {
        return demoAgorot(s.call("GET", "/api/books/pnl?year=" + QByteArray::number(year)).json.value("profit"));
    };
    const auto reportsProfit = [&] {
        return demoAgorot(s.call("GET", "/api/reports/pnl?" + range + "&share=full").json.value("profit"));
    };
    if (write == u"closedYear")
        QCOMPARE(s.call("POST", "/api/books/close", QJsonObject{{"year", year}}).status, 200);
    else
        QCOMPARE(booksProfit(), reportsProfit());
    const QHash<QString, qint64> before = firstBookBalances(s, year);
    const qint64 profitBefore = booksProfit();
    const qint64 reportedBefore = reportsProfit();

    const QJsonObject line{{"description", QStringLiteral("עיצוב לוגו")}, {"quantity", 1}, {"unitPrice", 1000}, {"vatKind", "standard"}};
    const auto document = [&](const QString &type, bool issue, const QJsonObject &more = {}) -> QByteArray {
        QJsonObject body{{"type", type}, {"clientId", "c-demo-4"}, {"currency", "ILS"}, {"lines", QJsonArray{line}}};
        for (auto it = more.begin(); it != more.end(); ++it)
            body.insert(it.key(), it.value());
        const FirstAnswer made = s.call("POST", "/api/documents", body);
        const QByteArray id = made.json.value("id").toString().toUtf8();
        if (issue && s.call("POST", "/api/documents/" + id + "/issue", QJsonObject{{"issueDate", date}}).status != 200)
            QTest::qFail(qPrintable(type + QStringLiteral(" not issued")), __FILE__, __LINE__);
        return id;
    };
    const auto expense = [&](const QString &supplier, const char *total, const char *vat, const QJsonObject &more = {}) {
        QJsonObject body{{"date", date}, {"supplierName", supplier}, {"reference", "4471"}, {"categoryId", "office"},
                         {"total", total}, {"vat", vat}};
        for (auto it = more.begin(); it != more.end(); ++it)
            body.insert(it.key(), it.value());
        QCOMPARE(s.call("POST", "/api/expenses", body).status, 200);
    };
    if (write == u"invoice") {
        document(QStringLiteral("tax_invoice"), true);
    } else if (write == u"invoiceReceipt") {
        document(QStringLiteral("tax_receipt"), true,
                 QJsonObject{{"payments", QJsonArray{QJsonObject{{"methodKey", "cash"}, {"amount", "500"}, {"paidDate", date}},
                                                     QJsonObject{{"methodKey", "transfer"}, {"amount", "680"}, {"paidDate", date}}}}});
    } else if (write == u"draft") {
        document(QStringLiteral("tax_invoice"), false);
    } else if (write == u"credited") {
        const QByteArray invoice = document(QStringLiteral("tax_invoice"), true);
        document(QStringLiteral("credit_invoice"), true, QJsonObject{{"basedOnId", QString::fromUtf8(invoice)}});
    } else if (write == u"expense" || write == u"closedYear") {
        expense(QStringLiteral("אופיס דיפו"), "1180", "180");
    } else if (write == u"dueLater") {
        const QString due = QDate::fromString(date, Qt::ISODate).addDays(30).toString(Qt::ISODate);
        expense(QStringLiteral("אופיס דיפו"), "1180", "180", QJsonObject{{"details", QJsonObject{{"dueDate", due}}}});
    } else if (write == u"paidInCash" || write == u"paidByCard") {
        expense(QStringLiteral("אופיס דיפו"), "1180", "180",
                QJsonObject{{"details", QJsonObject{{"paidBy", write == u"paidInCash" ? "cash" : "card"}}}});
    } else if (write == u"supplier") {
        expense(QStringLiteral("בזק"), "590", "90", QJsonObject{{"categoryId", "phone"}});
    } else if (write == u"expenseCredit") {
        expense(QStringLiteral("אופיס דיפו"), "1180", "180", QJsonObject{{"docKind", "credit"}});
    } else if (write == u"equipment") {
        expense(QStringLiteral("אופיס דיפו"), "1180", "180", QJsonObject{{"isAsset", true}});
    } else if (write == u"unallocated") {
        expense(QStringLiteral("אופיס דיפו"), "35400", "5400");
    }
    if (QTest::currentTestFailed())
        return;

    const QHash<QString, qint64> after = firstBookBalances(s, year);
    const QHash<QString, qint64> expected = firstBookChanges(changes);
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        QVERIFY2(it.value() - before.value(it.key()) == expected.value(it.key()),
                 qPrintable(QStringLiteral("%1: %2").arg(it.key()).arg(demoAmount(it.value() - before.value(it.key())))));
    const qint64 moved = qRound64(profit.toDouble() * 100);
    QCOMPARE(booksProfit() - profitBefore, moved);
    const QJsonObject trial = s.call("GET", "/api/books/trial?year=" + QByteArray::number(year)).json;
    QVERIFY(trial.value("totals").toObject().value("balanced").toBool());
    // The reports count what is new whatever the books' years; the books' profit is
    // theirs but for a closed year's.
    if (write != u"closedYear")
        QCOMPARE(booksProfit(), reportsProfit());
    else
        QVERIFY(reportsProfit() != reportedBefore);
}

void DemoFirstTest::booksBankIsTheBanks_data()
{
    QTest::addColumn<QDate>("today");
    QTest::newRow("early in the year") << QDate(2026, 1, 3);
    QTest::newRow("in spring") << QDate(2026, 5, 12);
    QTest::newRow("at the end of the year") << QDate(2026, 12, 28);
}

// The books' bank is the bank's: with the bank lines not in the books yet (those
// marked as needing no document too: their money moved all the same), it comes to
// the balance the bank page shows, and the books started with money in the bank
// rather than an overdraft, on any day of the year.
void DemoFirstTest::booksBankIsTheBanks()
{
    QFETCH(QDate, today);
    const DemoCalendar day(QDateTime(today, QTime(7, 0), Qt::UTC));
    FirstSession s;
    QVERIFY(s.start());
    qint64 opening = 0;
    for (const QJsonValue &v : s.call("GET", "/api/books/start").json.value("lines").toArray())
        if (v.toObject().value("accountId").toString() == u"a-bank")
            opening += qRound64((v.toObject().value("debit").toDouble() - v.toObject().value("credit").toDouble()) * 100);
    QVERIFY2(opening > 0, qPrintable(demoAmount(opening)));
    const qint64 books = firstBookBalances(s, today.year()).value(QStringLiteral("a-bank"));
    qint64 waiting = 0;
    FirstAnswer lines = s.call("GET", "/api/books/bank");
    for (;;) {
        for (const QJsonValue &v : lines.json.value("lines").toArray())
            waiting += demoAgorot(v.toObject().value("amount"));
        if (!lines.json.value("more").toBool())
            break;
        lines = s.call("GET", "/api/books/bank?offset=" + QByteArray::number(lines.json.value("next").toInteger()));
    }
    qint64 bank = -1;
    for (const QJsonValue &v : s.call("GET", "/api/bank/accounts").json.value("accounts").toArray())
        if (v.toObject().value("id").toString() == u"acc-1")
            bank = demoAgorot(v.toObject().value("balance"));
    QCOMPARE(demoAmount(books + waiting), demoAmount(bank));
    QVERIFY2(books > 0, qPrintable(demoAmount(books)));
}

void DemoFirstTest::vatPaidIsTheVatReports_data()
{
    QTest::addColumn<QDate>("today");
    QTest::newRow("early in the year") << QDate(2026, 1, 3);
    QTest::newRow("on a payment day") << QDate(2026, 3, 15);
    QTest::newRow("the day before one") << QDate(2026, 5, 14);
    QTest::newRow("at the end of the year") << QDate(2026, 12, 28);
}

// Each two-month VAT period is paid from the bank on the 15th of the month after it,
// once that day has come, at what its VAT report comes to; the books' VAT on sales
// then holds only the periods not paid yet, and home reminds of the first of them at
// its report's figure.
void DemoFirstTest::vatPaidIsTheVatReports()
{
    QFETCH(QDate, today);
    const DemoCalendar day(QDateTime(today, QTime(7, 0), Qt::UTC));
    FirstSession s;
    QVERIFY(s.start());
    QHash<QString, qint64> paid; // day: what left the bank for VAT
    for (int year : {today.year() - 1, today.year()})
        for (const QJsonValue &v : s.call("GET", "/api/books/ledger/a-bank?year=" + QByteArray::number(year)).json.value("rows").toArray()) {
            const QJsonObject row = v.toObject();
            if (row.value("details").toString().contains(QStringLiteral("מע״מ ·")))
                paid[row.value("date").toString()] += demoAgorot(row.value("credit")) - demoAgorot(row.value("debit"));
        }
    const auto report = [&](const QDate &from, const QDate &to) {
        return s.call("GET", "/api/reports/vat?from=" + from.toString(Qt::ISODate).toUtf8() + "&to="
                                 + to.toString(Qt::ISODate).toUtf8()).json;
    };
    qint64 unpaidSales = 0;
    QDate firstUnpaid;
    int payments = 0;
    for (QDate from(today.year() - 1, 1, 1); from <= today; from = from.addMonths(2)) {
        const QDate to = from.addMonths(2).addDays(-1);
        const QDate payDay = to.addDays(15);
        const QJsonObject vat = report(from, to);
        const QString label = from.toString(Qt::ISODate);
        if (payDay <= today) {
            QVERIFY2(demoAgorot(vat.value("due")) != 0, qPrintable(label));
            QCOMPARE(demoAmount(paid.value(payDay.toString(Qt::ISODate))), vat.value("due").toString());
            ++payments;
        } else {
            unpaidSales += demoAgorot(vat.value("sales").toObject().value("vat"));
            if (!firstUnpaid.isValid())
                firstUnpaid = from;
        }
    }
    QCOMPARE(paid.size(), payments);
    QCOMPARE(demoAmount(firstBookBalances(s, today.year()).value(QStringLiteral("l-vatout"))), demoAmount(unpaidSales));

    const QJsonObject reminder = s.call("GET", "/api/reports/reminders").json.value("vat").toObject();
    const QDate to = firstUnpaid.addMonths(2).addDays(-1);
    QCOMPARE(reminder.value("from").toString(), firstUnpaid.toString(Qt::ISODate));
    QCOMPARE(reminder.value("to").toString(), to.toString(Qt::ISODate));
    QCOMPARE(reminder.value("due").toString(), to.addDays(15).toString(Qt::ISODate));
    QCOMPARE(reminder.value("amount").toString(), report(firstUnpaid, to).value("due").toString());
}

PELVO_TEST_GUILESS_MAIN(DemoFirstTest)
#include "tst_demofirst.moc"
