// A receipt of the law office cancelled by a minus receipt, walked through the
// program against the demo: the receipt made from a case's late invoice and issued
// in the editor lowers what the case waits for; the store's check names the invoice
// as it would owe again, the minus receipt issued from it gives the money back, the
// two name each other, and the case and the invoice owe what they did before. A
// receipt on account waits whole for a tax invoice: the receipt's row action takes
// from it what the picked payments come to, and the receipt, its payments left in
// the picker and the next tax invoice take the same rest.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/AppStores.h"
#include "desktop/app/WalkCredit.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"
#include "tests/server/DemoService.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/Json.h"
#include "Core/data/api/CasesApi.h"
#include "Core/data/api/DocIssue.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/records/CasesPage.h"
#include "Core/data/records/DocDetail.h"
#include "Core/data/records/LegalCase.h"
#include "Core/data/records/MinusPreview.h"
#include "Core/ui/docs/DocScreenLogic.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/docs/DocsStore.h"
#include "Core/ui/editor/EditorModel.h"
#include "Core/ui/rowacts/RowActsLogic.h"

#include <QDateTime>

#include <algorithm>

using namespace ModelTest;

namespace {

// 28 December 2026, ten in the morning in Israel.
const QDateTime MINUS_DAY(QDate(2026, 12, 28), QTime(8, 0), Qt::UTC);

} // namespace

class TestLawMinusWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void minusReceiptGivesBackWhatTheReceiptPaid_data();
    void minusReceiptGivesBackWhatTheReceiptPaid();
    void receiptOnAccountTakesItsTaxInvoices_data();
    void receiptOnAccountTakesItsTaxInvoices();

private:
    std::unique_ptr<Fixture> f;
    AppModel *app = nullptr;
};

void TestLawMinusWalk::init()
{
    beginDemoCase(f, MINUS_DAY);
}

void TestLawMinusWalk::cleanup()
{
    QVERIFY(endDemoCase(f, app));
}

void TestLawMinusWalk::minusReceiptGivesBackWhatTheReceiptPaid_data()
{
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("waitingPaid"); // what case 1 waits for once the receipt is issued
    // Case 1 waits for its late invoice of 4,680 and a demand of nothing yet.
    QTest::newRow("the invoice in part") << "1000" << "3680";
    QTest::newRow("the invoice in full") << "4680" << "0";
}

void TestLawMinusWalk::minusReceiptGivesBackWhatTheReceiptPaid()
{
    QFETCH(QString, paid);
    QFETCH(QString, waitingPaid);
    useMemoryDefaults();
    app = readyDemoIn(*f, QString::fromLatin1(DemoService::LAW_BUSINESS));
    QVERIFY(app);
    ApiCore &api = *f->api;
    const QString invoice = QStringLiteral("d-c1");
    const auto waiting = [&] { return plainAmount(Async::waitFor(api.client<CasesApi>().legalCase(QStringLiteral("case-1"))).lcase->waiting); };
    const QString waitingBefore = waiting();
    QCOMPARE(waitingBefore, QStringLiteral("4680"));

    // A receipt from the invoice's page, its payment entered by transfer today.
    const QString id = WalkCredit::receiptFromPage(*app, api, invoice, paid, [&] { return f->server.waitForIdle(); });
    QVERIFY(!id.isEmpty());
    QCOMPARE(waiting(), waitingPaid);

    // The check names the invoice as it would owe again.
    DocsStore &store = AppStores::of(*app).feature<DocsStore>();
    const std::optional<MinusPreview> preview = Async::waitFor(store.minusPreview(id));
    QVERIFY(preview);
    QCOMPARE(preview->invoices.size(), 1);
    QCOMPARE(preview->invoices.first().id, invoice);
    QCOMPARE(plainAmount(preview->invoices.first().openAfter), QStringLiteral("4680"));

    std::optional<Doc> minus;
    bool ended = false;
    store.minusReceipt(id, QStringLiteral("הלקוח ביקש את הכסף בחזרה"), false, [&](Doc made) { minus = made; },
                       [&] { ended = true; });
    QVERIFY(until([&] { return ended; }));
    QVERIFY(minus);
    QCOMPARE(plainAmount(minus->paidTotal), QStringLiteral("-") + paid);

    // The two name each other; the receipt is cancelled.
    const DocDetail shown = Async::waitFor(api.client<DocsApi>().document(minus->id));
    QCOMPARE(shown.doc.type, QStringLiteral("receipt"));
    QCOMPARE(plainAmount(shown.doc.paidTotal), QStringLiteral("-") + paid);
    QVERIFY(shown.doc.minusPair());
    QCOMPARE(shown.doc.minusPair()->id, id);
    const DocDetail cancelled = Async::waitFor(api.client<DocsApi>().document(id));
    QCOMPARE(cancelled.doc.status, QStringLiteral("cancelled"));
    QVERIFY(cancelled.doc.minusPair());
    QCOMPARE(cancelled.doc.minusPair()->id, minus->id);
    const QList<Doc> listed = Async::waitFor(api.client<DocsApi>().documents()).items;
    QVERIFY(std::any_of(listed.cbegin(), listed.cend(), [&](const Doc &d) { return d.id == minus->id; }));

    // What it paid is owed again.
    const DocDetail owes = Async::waitFor(api.client<DocsApi>().document(invoice));
    QCOMPARE(plainAmount(owes.doc.total - owes.doc.paidTotal), QStringLiteral("4680"));
    QCOMPARE(waiting(), waitingBefore);
}

void TestLawMinusWalk::receiptOnAccountTakesItsTaxInvoices_data()
{
    QTest::addColumn<QStringList>("rows"); // the receipt's payments
    QTest::addColumn<QString>("picked");   // per payment: y picked for the first tax invoice; empty: none
    QTest::addColumn<QString>("first");    // what that tax invoice takes
    QTest::addColumn<int>("left");         // the payments the picker offers then
    QTest::newRow("the first payment of two, then the rest") << QStringList{"300", "200"} << "yn" << "300" << 1;
    QTest::newRow("the second payment of two, then the rest") << QStringList{"300", "200"} << "ny" << "200" << 1;
    QTest::newRow("both payments at once") << QStringList{"300", "200"} << "yy" << "500" << 0;
    QTest::newRow("the whole receipt, none picked") << QStringList{"450"} << "" << "450" << 0;
}

void TestLawMinusWalk::receiptOnAccountTakesItsTaxInvoices()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, picked);
    QFETCH(QString, first);
    QFETCH(int, left);
    useMemoryDefaults();
    app = readyDemoIn(*f, QString::fromLatin1(DemoService::LAW_BUSINESS));
    QVERIFY(app);
    ApiCore &api = *f->api;
    const QString today = israelToday().toString();

    // A receipt of case 1's client naming no document: its money is on account.
    QList<JObj> payments;
    Decimal paid;
    for (const QString &amount : rows) {
        payments.append(obj({{"methodKey", "transfer"}, {"amount", amount}, {"paidDate", today}}));
        paid += *Decimal::strict(amount);
    }
    const QString id = Async::waitFor(api.client<DocsApi>().createDocument(obj({{"type", "receipt"}, {"clientId", "c-law-case-1"},
                                                              {"currency", "ILS"}, {"payments", JValue(payments)}})));
    QCOMPARE(Async::waitFor(issueDocument(api.client<DocsApi>(), id, obj({{"issueDate", today}}))).doc.status, QStringLiteral("issued"));
    DocDetail receipt = Async::waitFor(api.client<DocsApi>().document(id));
    QVERIFY(canInvoiceReceipt(receipt.doc, std::nullopt));
    QCOMPARE(plainAmount(receipt.doc.uninvoiced.value_or(Decimal(-1))), plainAmount(paid));
    QCOMPARE(RowActsLogic::openPayments(receipt).size(), rows.size());

    // The row action's tax invoice for the payments picked takes what they come to.
    QList<Payment> chosen;
    for (qsizetype k = 0; k < picked.size(); ++k) {
        if (picked.at(k) == u'y')
            chosen.append(RowActsLogic::openPayments(receipt).at(k));
    }
    QCOMPARE(plainAmount(RowActsLogic::invoiceTotal(receipt, chosen.isEmpty() ? receipt.payments : chosen)), first);
    const auto invoiceOf = [&](const QList<Payment> &these) {
        const QString made = Async::waitFor(api.client<DocsApi>().createDocument(receiptInvoiceDraft(receipt, these)));
        const DocsApi::Issued issued = Async::waitFor(issueDocument(api.client<DocsApi>(), made, obj({{"issueDate", today}})));
        return issued.doc.status == u"issued" ? Async::waitFor(api.client<DocsApi>().document(made)) : DocDetail();
    };
    const DocDetail invoice = invoiceOf(chosen);
    QCOMPARE(plainAmount(invoice.doc.total), first);
    QCOMPARE(plainAmount(invoice.doc.paidTotal), first);

    // The receipt waits for the rest, its covered payments out of the picker, naming the invoice.
    receipt = Async::waitFor(api.client<DocsApi>().document(id));
    const Decimal rest = paid - *Decimal::strict(first);
    QCOMPARE(plainAmount(receipt.doc.uninvoiced.value_or(Decimal(-1))), plainAmount(rest));
    const QList<Payment> open = RowActsLogic::openPayments(receipt);
    QCOMPARE(open.size(), left);
    for (qsizetype k = 0; k < receipt.payments.size(); ++k) {
        const Payment &p = receipt.payments.at(k);
        // A payment picked is covered by the invoice made for it; the others wait.
        QCOMPARE(p.covered, rest.signum() <= 0 || (k < picked.size() && picked.at(k) == u'y'));
        if (p.covered)
            QCOMPARE(p.invoicedBy, QStringList{QString::number(invoice.doc.number.value_or(0))});
    }
    QCOMPARE(canInvoiceReceipt(receipt.doc, std::nullopt), rest.signum() > 0);
    if (rest.signum() <= 0)
        return;
    QCOMPARE(plainAmount(RowActsLogic::invoiceTotal(receipt, open)), plainAmount(rest));
    const DocDetail second = invoiceOf(open);
    QCOMPARE(plainAmount(second.doc.paidTotal), plainAmount(rest));
    receipt = Async::waitFor(api.client<DocsApi>().document(id));
    QCOMPARE(plainAmount(receipt.doc.uninvoiced.value_or(Decimal(-1))), QStringLiteral("0"));
    QVERIFY(RowActsLogic::openPayments(receipt).isEmpty());
    QVERIFY(!canInvoiceReceipt(receipt.doc, std::nullopt));
}

PELVO_TEST_MAIN(TestLawMinusWalk)
#include "tst_demowalk_lawminus.moc"
