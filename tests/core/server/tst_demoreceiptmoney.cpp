// The demo's receipts over real sockets: what a receipt's money is applied to and what
// of it waits for a tax invoice are two figures. A payment demand (a proforma) the link
// sheet pays takes the money from linking again, yet it still waits for its tax
// invoice, on the receipt and for a tax invoice made from it; a tax invoice takes
// both. Every business's clients list gives each client its general balance: what it
// owes less the money its receipts took and applied to no document. In every business
// a receipt undone from its page, by a minus receipt or a void, gives back what it paid.
#include "tests/core/server/DemoSession.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"
#include "tests/server/DemoLinks.h"
#include "tests/server/DemoMoney.h"
#include "tests/server/DemoService.h"
#include "tests/server/TestServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTest>

#include <algorithm>

namespace {

// 28 December 2026 in the morning.
const QDateTime MONEY_DAY(QDate(2026, 12, 28), QTime(8, 0), Qt::UTC);
const QString ISSUE_DAY = QStringLiteral("2026-12-28");

// The demo signed in on the business given; its cookie stays in the manager's jar.
class MoneySession : public DemoSession
{
public:
    bool start(const char *business) { return DemoSession::start(QString::fromLatin1(business)); }

    // The document as the business's documents list holds it.
    QJsonObject listed(const QString &id)
    {
        for (const QJsonValue &v : all())
            if (v.toObject().value("id").toString() == id)
                return v.toObject();
        return {};
    }

    QJsonArray all() { return call("GET", "/api/documents?before=p0&limit=2000").json.value("documents").toArray(); }

    QJsonObject client(const QString &id)
    {
        for (const QJsonValue &v : call("GET", "/api/clients").json.value("clients").toArray())
            if (v.toObject().value("id").toString() == id)
                return v.toObject();
        return {};
    }

    // A document made in the editor and issued; its id, or empty when refused.
    QString issue(const QJsonObject &body)
    {
        const DemoAnswer made = call("POST", "/api/documents", body);
        const QString id = made.json.value("id").toString();
        if (made.status != 201
            || call("POST", "/api/documents/" + id.toUtf8() + "/issue", QJsonObject{{"issueDate", ISSUE_DAY}}).status != 200)
            return QString();
        return id;
    }

    // Links the documents through the sheet's plan and its confirmation; a plan that
    // changed meanwhile is asked for again once.
    bool link(const QStringList &ids)
    {
        for (int round = 0; round < 2; ++round) {
            const DemoAnswer plan = call("POST", "/api/documents/link",
                                         QJsonObject{{"ids", QJsonArray::fromStringList(ids)}, {"dryRun", true}});
            if (plan.status != 200)
                return false;
            const QString token = plan.json.value("plan").toObject().value("token").toString();
            const DemoAnswer done = call("POST", "/api/documents/link",
                                         QJsonObject{{"ids", QJsonArray::fromStringList(ids)}, {"token", token}});
            if (done.status == 200)
                return true;
            if (done.json.value("error").toObject().value("code").toString() != u"link_changed")
                return false;
        }
        return false;
    }

    // What of the receipt the link sheet offers to the invoice: its plan's figure, 0
    // when the sheet finds nothing to link.
    qint64 offered(const QString &receipt, const QString &invoice)
    {
        const DemoAnswer plan = call("POST", "/api/documents/link",
                                     QJsonObject{{"ids", QJsonArray{receipt, invoice}}, {"dryRun", true}});
        if (plan.status != 200)
            return plan.json.value("error").toObject().value("code").toString() == u"nothing_to_link" ? 0 : -1;
        const QJsonArray receipts = plan.json.value("plan").toObject().value("receipts").toArray();
        return receipts.isEmpty() ? 0 : demoAgorot(receipts.first().toObject().value("open"));
    }
};

// One line at a price with VAT in it.
QJsonArray lineOf(double price, const QString &description)
{
    return QJsonArray{QJsonObject{{"description", description}, {"quantity", 1}, {"unitPrice", price},
                                  {"priceIncludesVat", true}, {"vatKind", "standard"}}};
}

// What an issued payable document still waits for, as the list has it.
qint64 openOf(const QJsonObject &d)
{
    if (d.value("status").toString() != u"issued")
        return 0;
    return std::max<qint64>(0, demoAgorot(d.value("total")) - demoAgorot(d.value("paidTotal")));
}

} // namespace

class TestDemoReceiptMoney : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { DemoCalendar::set(MONEY_DAY); }
    void cleanupTestCase() { DemoCalendar::clear(); }
    void demandPaidByAReceiptStillWaitsForATaxInvoice_data();
    void demandPaidByAReceiptStillWaitsForATaxInvoice();
    void clientsListGivesEveryClientItsGeneralBalance_data();
    void clientsListGivesEveryClientItsGeneralBalance();
    void receiptPaysTheInvoiceItNamesInEveryBusiness_data();
    void receiptPaysTheInvoiceItNamesInEveryBusiness();
    void undoneReceiptGivesBackWhatItPaidInEveryBusiness_data();
    void undoneReceiptGivesBackWhatItPaidInEveryBusiness();
};

void TestDemoReceiptMoney::demandPaidByAReceiptStillWaitsForATaxInvoice_data()
{
    // The studio's free receipt took ₪2,360 that waits whole; its client owes the
    // second open tax invoice ₪1,180 and a payment demand of ₪1,000 made here.
    // Steps: "invoice" links the receipt to that tax invoice, "demand" to the demand,
    // "unlink" undoes the demand's link, "cancel" cancels the demand, "made N" issues
    // a tax invoice of ₪N made from the receipt.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<qint64>("waiting");     // the receipt's money waiting for a tax invoice
    QTest::addColumn<qint64>("free");        // of it, what the link sheet offers another invoice
    QTest::addColumn<qint64>("demandOpen");  // what the demand still asks for
    QTest::addColumn<qint64>("made");        // what the tax invoice made from the receipt took
    QTest::newRow("to a tax invoice") << QStringList{"invoice"} << qint64(118000) << qint64(118000) << qint64(100000)
                                      << qint64(0);
    QTest::newRow("to a payment demand") << QStringList{"demand"} << qint64(236000) << qint64(136000) << qint64(0)
                                         << qint64(0);
    QTest::newRow("to the demand, then unlinked") << QStringList{"demand", "unlink"} << qint64(236000) << qint64(236000)
                                                  << qint64(100000) << qint64(0);
    QTest::newRow("to the demand, then the demand cancelled")
        << QStringList{"demand", "cancel"} << qint64(236000) << qint64(236000) << qint64(0) << qint64(0);
    QTest::newRow("to the demand, then a tax invoice of all of it")
        << QStringList{"demand", "made 2360"} << qint64(0) << qint64(0) << qint64(0) << qint64(236000);
    QTest::newRow("to the demand, then a tax invoice of the demand's part")
        << QStringList{"demand", "made 1000"} << qint64(136000) << qint64(136000) << qint64(0) << qint64(100000);
    QTest::newRow("to the demand and the tax invoice, then a tax invoice of the rest")
        << QStringList{"demand", "invoice", "made 1000"} << qint64(18000) << qint64(18000) << qint64(0)
        << qint64(100000);
}

void TestDemoReceiptMoney::demandPaidByAReceiptStillWaitsForATaxInvoice()
{
    QFETCH(QStringList, steps);
    QFETCH(qint64, waiting);
    QFETCH(qint64, free);
    QFETCH(qint64, demandOpen);
    QFETCH(qint64, made);
    MoneySession s;
    QVERIFY(s.start(DemoService::FIRST_BUSINESS));
    const QString client = QString::fromLatin1(DemoLinks::LINK_CLIENT);
    const QString receipt = QString::fromLatin1(DemoLinks::FREE_RECEIPT);
    const QString invoice = QString::fromLatin1(DemoLinks::SECOND_INVOICE);
    // The sheet is asked about the receipt against the first open invoice, never linked.
    const QString probe = QString::fromLatin1(DemoLinks::OPEN_INVOICE);
    const QString demand = s.issue(QJsonObject{{"type", "proforma"}, {"clientId", client}, {"currency", "ILS"},
                                               {"lines", lineOf(1000, QStringLiteral("מקדמה על תכנון מבנה"))}});
    QVERIFY(!demand.isEmpty());
    const QJsonObject before = s.client(client);
    const qint64 onAccountBefore = demoAgorot(before.value("openTotal")) - demoAgorot(before.value("generalTotal"));
    QString madeId;
    for (const QString &step : steps) {
        if (step == u"invoice" || step == u"demand") {
            QVERIFY2(s.link({step == u"invoice" ? invoice : demand, receipt}), qPrintable(step));
        } else if (step == u"unlink") {
            QCOMPARE(s.call("DELETE", "/api/documents/" + receipt.toUtf8() + "/links/" + demand.toUtf8()).status, 200);
        } else if (step == u"cancel") {
            QCOMPARE(s.call("POST", "/api/documents/" + demand.toUtf8() + "/cancel", QJsonObject{}).status, 200);
        } else {
            madeId = s.issue(QJsonObject{{"type", "tax_invoice"}, {"clientId", client}, {"basedOnId", receipt},
                                         {"currency", "ILS"},
                                         {"lines", lineOf(step.mid(5).toDouble(), QStringLiteral("עבור קבלה"))}});
            QVERIFY(!madeId.isEmpty());
        }
    }
    const QJsonObject read = s.listed(receipt);
    QCOMPARE(demoAgorot(read.value("uninvoiced")), waiting);
    QCOMPARE(s.offered(receipt, probe), free);
    QCOMPARE(openOf(s.listed(demand)), demandOpen);
    // The demand's page reads what its list shows.
    const QJsonObject page = s.call("GET", "/api/documents/" + demand.toUtf8()).json.value("document").toObject();
    QCOMPARE(openOf(page), demandOpen);
    if (!madeId.isEmpty())
        QCOMPARE(demoAgorot(s.listed(madeId).value("paidTotal")), made);
    const QJsonObject after = s.client(client);
    // The client's money on account (its open total less its general balance) moves
    // with what of the receipt no document took.
    QCOMPARE(demoAgorot(after.value("openTotal")) - demoAgorot(after.value("generalTotal")) - onAccountBefore,
             free - 236000);
}

void TestDemoReceiptMoney::clientsListGivesEveryClientItsGeneralBalance_data()
{
    QTest::addColumn<QByteArray>("business");
    QTest::newRow("the studio") << QByteArray(DemoService::FIRST_BUSINESS);
    QTest::newRow("the law office") << QByteArray(DemoService::LAW_BUSINESS);
    QTest::newRow("the landlord") << QByteArray(DemoService::LANDLORD_BUSINESS);
}

void TestDemoReceiptMoney::clientsListGivesEveryClientItsGeneralBalance()
{
    QFETCH(QByteArray, business);
    MoneySession s;
    QVERIFY(s.start(business.constData()));
    // Over the business's documents: what each client owes, and what its receipts
    // took and applied to no document (none of the demo's own receipts pays a demand).
    QHash<QString, qint64> open, free;
    for (const QJsonValue &v : s.all()) {
        const QJsonObject d = v.toObject();
        const QString id = d.value("clientId").toString();
        const QString type = d.value("type").toString();
        // In shekels, at the document's rate.
        const auto shekels = [&d](qint64 agorot) {
            const double rate = d.value("currencyRate").toString(QStringLiteral("1")).toDouble();
            return d.value("currency").toString(QStringLiteral("ILS")) == u"ILS"
                       ? agorot
                       : qRound64(double(agorot) * (rate > 0 ? rate : 1));
        };
        if (type == u"tax_invoice" || type == u"proforma")
            open[id] += shekels(openOf(d));
        if (type == u"receipt" && d.value("status").toString() == u"issued")
            free[id] += shekels(demoAgorot(d.value("uninvoiced")));
    }
    const QJsonArray clients = s.call("GET", "/api/clients").json.value("clients").toArray();
    QVERIFY(!clients.isEmpty());
    for (const QJsonValue &v : clients) {
        const QJsonObject c = v.toObject();
        const QString id = c.value("id").toString();
        QVERIFY2(c.contains("generalTotal"), qPrintable(id));
        QCOMPARE(demoAgorot(c.value("openTotal")), open.value(id));
        QCOMPARE(demoAgorot(c.value("generalTotal")), open.value(id) - free.value(id));
    }

    // A receipt naming no document puts its money on account, for its client's figure
    // too; a tax invoice made from it takes it off again.
    const QString client = clients.first().toObject().value("id").toString();
    const qint64 general = demoAgorot(s.client(client).value("generalTotal"));
    QJsonObject body{{"type", "receipt"}, {"clientId", client}, {"currency", "ILS"},
                     {"payments", QJsonArray{QJsonObject{{"methodKey", "transfer"}, {"amount", 590}, {"paidDate", ISSUE_DAY}}}}};
    const QString receipt = s.issue(body);
    QVERIFY(!receipt.isEmpty());
    QCOMPARE(demoAgorot(s.client(client).value("generalTotal")), general - 59000);
    QVERIFY(!s.issue(QJsonObject{{"type", "tax_invoice"}, {"clientId", client}, {"basedOnId", receipt},
                                 {"currency", "ILS"}, {"lines", lineOf(590, QStringLiteral("עבור קבלה"))}})
                 .isEmpty());
    QCOMPARE(demoAgorot(s.client(client).value("generalTotal")), general);
}

void TestDemoReceiptMoney::receiptPaysTheInvoiceItNamesInEveryBusiness_data()
{
    QTest::addColumn<QByteArray>("business");
    QTest::newRow("the studio") << QByteArray(DemoService::FIRST_BUSINESS);
    QTest::newRow("the law office") << QByteArray(DemoService::LAW_BUSINESS);
    QTest::newRow("the second business") << QByteArray(DemoService::SECOND_BUSINESS);
}

// A receipt made from a tax invoice pays it as far as its money goes, whichever
// business issued them: the invoice and its client's figures follow, and a second
// receipt for the rest closes it.
void TestDemoReceiptMoney::receiptPaysTheInvoiceItNamesInEveryBusiness()
{
    QFETCH(QByteArray, business);
    MoneySession s;
    QVERIFY(s.start(business.constData()));
    const DemoAnswer made = s.call("POST", "/api/clients", QJsonObject{{"name", QStringLiteral("נועם אביב")}});
    QCOMPARE(made.status, 201);
    const QString client = made.json.value("id").toString();
    const QString invoice = s.issue(QJsonObject{{"type", "tax_invoice"}, {"clientId", client}, {"currency", "ILS"},
                                                {"lines", lineOf(1180, QStringLiteral("עיצוב לוגו"))}});
    QVERIFY(!invoice.isEmpty());
    QCOMPARE(openOf(s.listed(invoice)), qint64(118000));
    const auto receiptFor = [&](double amount) {
        return s.issue(QJsonObject{{"type", "receipt"}, {"clientId", client}, {"currency", "ILS"}, {"basedOnId", invoice},
                                   {"payments", QJsonArray{QJsonObject{{"methodKey", "transfer"}, {"amount", amount},
                                                                       {"paidDate", ISSUE_DAY}}}}});
    };
    const QString part = receiptFor(500);
    QVERIFY(!part.isEmpty());
    QCOMPARE(openOf(s.listed(invoice)), qint64(68000));
    QCOMPARE(demoAgorot(s.client(client).value("openTotal")), qint64(68000));
    QCOMPARE(demoAgorot(s.client(client).value("generalTotal")), qint64(68000));
    QVERIFY(!receiptFor(680).isEmpty());
    QCOMPARE(openOf(s.listed(invoice)), qint64(0));
    QCOMPARE(demoAgorot(s.client(client).value("openTotal")), qint64(0));
    QCOMPARE(demoAgorot(s.client(client).value("generalTotal")), qint64(0));
}

void TestDemoReceiptMoney::undoneReceiptGivesBackWhatItPaidInEveryBusiness_data()
{
    QTest::addColumn<QByteArray>("business");
    QTest::addColumn<QString>("undo");   // "minus": a minus receipt; "void": voided
    QTest::addColumn<bool>("forInvoice"); // the receipt pays the invoice; else its money is on account
    QTest::addColumn<QString>("invoiceType"); // what the business bills by: an exempt dealer by a payment demand
    const QList<std::pair<const char *, const char *>> businesses = {
        {"the studio", DemoService::FIRST_BUSINESS},        {"the second business", DemoService::SECOND_BUSINESS},
        {"the new studio", DemoService::THIRD_BUSINESS},    {"the law office", DemoService::LAW_BUSINESS},
        {"the landlord", DemoService::LANDLORD_BUSINESS},   {"the café", DemoService::CAFE_BUSINESS}};
    for (const auto &[name, id] : businesses) {
        for (const char *undo : {"minus", "void"}) {
            const QString type = QByteArray(id) == DemoService::CAFE_BUSINESS ? QStringLiteral("proforma") : QStringLiteral("tax_invoice");
            QTest::addRow("%s, an invoice in part, %s", name, undo) << QByteArray(id) << QString::fromLatin1(undo) << true << type;
            QTest::addRow("%s, on account, %s", name, undo) << QByteArray(id) << QString::fromLatin1(undo) << false << type;
        }
    }
}

// A receipt undone from its page, by a minus receipt or a void, in whichever business
// issued it: the check names the invoice as it would owe again, the receipt is no
// longer issued, and the invoice and its client's figures are what they were before.
void TestDemoReceiptMoney::undoneReceiptGivesBackWhatItPaidInEveryBusiness()
{
    QFETCH(QByteArray, business);
    QFETCH(QString, undo);
    QFETCH(bool, forInvoice);
    QFETCH(QString, invoiceType);
    MoneySession s;
    QVERIFY(s.start(DemoService::FIRST_BUSINESS));
    // The café starts inactive: reactivated, it is entered as the others are.
    if (business == DemoService::CAFE_BUSINESS)
        QCOMPARE(s.call("POST", "/api/businesses/" + business + "/activate", QJsonObject{}).status, 200);
    QVERIFY(s.enter(QString::fromLatin1(business)));
    const DemoAnswer made = s.call("POST", "/api/clients", QJsonObject{{"name", QStringLiteral("נועם אביב")}});
    QCOMPARE(made.status, 201);
    const QString client = made.json.value("id").toString();
    const QString invoice = s.issue(QJsonObject{{"type", invoiceType}, {"clientId", client}, {"currency", "ILS"},
                                                {"lines", lineOf(1180, QStringLiteral("עיצוב לוגו"))}});
    QVERIFY(!invoice.isEmpty());
    const auto figures = [&] {
        const QJsonObject c = s.client(client);
        return QStringList{QStringLiteral("invoice ") + QString::number(openOf(s.listed(invoice))),
                           QStringLiteral("open ") + QString::number(demoAgorot(c.value("openTotal"))),
                           QStringLiteral("general ") + QString::number(demoAgorot(c.value("generalTotal")))};
    };
    const QStringList before = figures();
    QJsonObject body{{"type", "receipt"}, {"clientId", client}, {"currency", "ILS"},
                     {"payments", QJsonArray{QJsonObject{{"methodKey", "transfer"}, {"amount", 500}, {"paidDate", ISSUE_DAY}}}}};
    if (forInvoice)
        body.insert("basedOnId", invoice);
    const QString receipt = s.issue(body);
    QVERIFY(!receipt.isEmpty());
    QVERIFY2(figures() != before, qPrintable(figures().join(u' ')));
    const QByteArray path = "/api/documents/" + receipt.toUtf8();

    if (undo == u"minus") {
        const DemoAnswer preview = s.call("GET", path + "/minus-receipt");
        QCOMPARE(preview.status, 200);
        QVERIFY2(!preview.json.contains("refused"), qPrintable(QJsonDocument(preview.json).toJson()));
        QStringList owes;
        for (const QJsonValue &v : preview.json.value("invoices").toArray())
            owes.append(v.toObject().value("id").toString() + u'=' + v.toObject().value("openAfter").toString());
        QCOMPARE(owes, forInvoice ? QStringList{invoice + QStringLiteral("=1180.00")} : QStringList());
        const DemoAnswer issued = s.call("POST", path + "/minus-receipt",
                                         QJsonObject{{"reason", QStringLiteral("הכסף הוחזר ללקוח")}, {"send", false}});
        QCOMPARE(issued.status, 200);
        const QString minus = issued.json.value("document").toObject().value("id").toString();
        QVERIFY(!minus.isEmpty());
        // Listed with the business's documents, giving the money back, the two naming each other.
        const QJsonObject listed = s.listed(minus);
        QCOMPARE(demoAgorot(listed.value("paidTotal")), qint64(-50000));
        const QJsonObject read = s.call("GET", "/api/documents/" + minus.toUtf8()).json.value("document").toObject();
        QCOMPARE(read.value("cancels").toObject().value("id").toString(), receipt);
        const QJsonObject cancelled = s.call("GET", path).json.value("document").toObject();
        QCOMPARE(cancelled.value("status").toString(), QStringLiteral("cancelled"));
        QCOMPARE(cancelled.value("cancelledBy").toObject().value("id").toString(), minus);
        // Cancelled once: the check then refuses.
        QVERIFY(s.call("GET", path + "/minus-receipt").json.contains("refused"));
    } else {
        QCOMPARE(s.call("POST", path + "/void-receipt", QJsonObject{{"reason", QStringLiteral("נרשמה בטעות")}}).status, 200);
        QCOMPARE(s.call("GET", path).json.value("document").toObject().value("status").toString(), QStringLiteral("void"));
        QCOMPARE(s.call("POST", path + "/void-receipt", QJsonObject{{"reason", QStringLiteral("שוב")}}).status, 422);
    }
    QCOMPARE(s.listed(receipt).value("status").toString(), undo == u"minus" ? QStringLiteral("cancelled") : QStringLiteral("void"));
    QCOMPARE(figures(), before);
    // The invoice no longer names the receipt.
    const QJsonArray links = s.call("GET", "/api/documents/" + invoice.toUtf8()).json.value("document").toObject().value("links").toArray();
    QVERIFY(std::none_of(links.begin(), links.end(), [&](const QJsonValue &l) { return l.toObject().value("id").toString() == receipt; }));
}

PELVO_TEST_GUILESS_MAIN(TestDemoReceiptMoney)
#include "tst_demoreceiptmoney.moc"
