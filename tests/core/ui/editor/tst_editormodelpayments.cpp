// The editor model's payments against the test server over real sockets:
// committing and deleting a payment, and the receipt's suggested amount and method.

#include "core/ui/EditorTestSupport.h"

#include "tests/TestMain.h"

#include <QTest>

using namespace EditorTest;
using std::chrono::milliseconds;

class TestEditorModelPayments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }

    void paymentsCommitAndDelete();
    void receiptSuggestion();
};

void TestEditorModelPayments::paymentsCommitAndDelete()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.f.server.on("GET", "/api/clients",
                   json(R"({"clients":[{"id":"c1","name":"לקוח","bank":{"bank":"12","branch":"345","account":"678"}}]})"));
    fx.seed(QStringLiteral("r1"), QJsonObject{{"type", "tax_receipt"}}, oneLine("שעה", "100"));
    auto m = fx.open(QStringLiteral("r1"));
    QVERIFY(net([&] { return m->client().has_value(); }));
    FakeClock clock;
    QCOMPARE(m->paymentsPart().editPay(), 0);
    QCOMPARE(m->paymentsPart().payBuf().amount, QStringLiteral("118"));
    m->paymentsPart().openPay(0); // the open row again: closes
    QCOMPARE(m->paymentsPart().editPay(), -1);
    m->paymentsPart().openPay(0);
    QCOMPARE(m->paymentsPart().payBuf().bank, QStringLiteral("12")); // the client's account, once
    m->paymentsPart().editPayAmount(QStringLiteral("0"));
    m->paymentsPart().commitPay();
    QCOMPARE(m->paymentsPart().payError(), std::optional<QString>(QStringLiteral("יש להזין סכום")));
    m->paymentsPart().editPayAmount(QStringLiteral("1,5"));
    QVERIFY(m->paymentsPart().payBuf().touched);
    PayBuf buf = m->paymentsPart().payBuf();
    buf.account = QStringLiteral("999");
    m->paymentsPart().editPayBuf(buf);
    m->paymentsPart().commitPay();
    QVERIFY(net([&] { return m->paymentsPart().payments().size() == 1 && m->paymentsPart().editPay() == -1; }));
    QCOMPARE(m->paymentsPart().payBuf(), PayBuf::fresh());
    const QJsonObject sent = bodyOf(fx.sent("PUT", "/api/documents/r1").last()).value("payments").toArray()[0].toObject();
    QCOMPARE(sent.value("amount").toDouble(), 1.5);
    QCOMPARE(sent.value("accountNumber").toString(), QStringLiteral("999"));
    // A new account for the client: the offer, then its saving.
    QVERIFY(m->paymentsPart().bankOffer().has_value());
    QCOMPARE(m->paymentsPart().bankOffer()->entered.account, QStringLiteral("999"));
    QCOMPARE(m->paymentsPart().bankOffer()->saved->account, QStringLiteral("678"));
    m->saveBankOffer();
    QVERIFY(net([&] { return m->paymentsPart().bankOffer() && m->paymentsPart().bankOffer()->done; }));
    QCOMPARE(m->client()->bank.account, QStringLiteral("999"));
    QCOMPARE(fx.count("PUT", "/api/clients/c1/bank"), 1);
    clock.advance(milliseconds(3200));
    QVERIFY(net([&] { return !m->paymentsPart().bankOffer(); }));

    // A refused save keeps the editor open with its message; a delete goes through the server.
    m->paymentsPart().openPay(0);
    fx.f.server.queue("PUT", "/api/documents/r1", {ScriptedReply::error(422, "bad_pay", QStringLiteral("התשלום נדחה"))});
    m->paymentsPart().commitPay();
    QVERIFY(net([&] { return m->paymentsPart().payError().has_value(); }));
    QCOMPARE(*m->paymentsPart().payError(), QStringLiteral("התשלום נדחה"));
    QCOMPARE(m->paymentsPart().editPay(), 0);
    m->paymentsPart().deletePay();
    QVERIFY(net([&] { return m->paymentsPart().payments().isEmpty() && m->paymentsPart().editPay() == -1; }));
    const int puts = fx.count("PUT", "/api/documents/r1");
    m->paymentsPart().openPay(0);
    m->paymentsPart().deletePay(); // a new payment: no server call
    QCOMPARE(m->paymentsPart().editPay(), -1);
    settle();
    QCOMPARE(fx.count("PUT", "/api/documents/r1"), puts);
}

void TestEditorModelPayments::receiptSuggestion()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("inv"), QJsonObject{{"status", "issued"}, {"openAmount", "250"}}, oneLine("שעה", "1000"));
    fx.seed(QStringLiteral("rc"), QJsonObject{{"type", "receipt"}, {"basedOnId", "inv"}});
    fx.f.server.on("GET", "/api/clients/c1/last-payment", json(R"({"methodKey":"cash"})"));
    auto m = fx.open(QStringLiteral("rc"));
    QVERIFY(net([&] { return m->paymentsPart().payBuf().suggested; }));
    QCOMPARE(m->paymentsPart().editPay(), 0);
    QCOMPARE(m->paymentsPart().payBuf().amount, QStringLiteral("250"));
    QCOMPARE(m->paymentsPart().payBuf().method, QStringLiteral("cash"));
    QVERIFY(!m->abandonedEmpty()); // made from another document: never deleted as empty

    // A base that is a quote: nothing to suggest, the buffer is still marked; an
    // unknown last method leaves the method alone.
    fx.seed(QStringLiteral("q"), QJsonObject{{"status", "issued"}, {"type", "quote"}});
    fx.seed(QStringLiteral("rc2"), QJsonObject{{"type", "receipt"}, {"basedOnId", "q"}, {"clientId", "c5"}});
    fx.f.server.on("GET", "/api/clients/c5/last-payment", json(R"({"methodKey":"crypto"})"));
    auto other = fx.open(QStringLiteral("rc2"));
    QVERIFY(net([&] { return other->paymentsPart().payBuf().suggested; }));
    QCOMPARE(other->paymentsPart().payBuf().amount, QString());
    QCOMPARE(other->paymentsPart().payBuf().method, QStringLiteral("transfer"));
}

PELVO_TEST_GUILESS_MAIN(TestEditorModelPayments)
#include "tst_editormodelpayments.moc"
