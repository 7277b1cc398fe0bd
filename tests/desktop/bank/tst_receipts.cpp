// The received-payments page on the loopback test server: the details text and
// the most common method (tables), the month groups and sorts, the panel's three
// forms, opening a payment's document with and without Alt, an empty list, a
// failed load with its retry, and pictures under <build>/shots/lists/.

#include "Core/ui/bank/PaymentsModel.h"
#include "desktop/ListsTest.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Desk/MDeskEmpty.h"
#include "Desktop/Desk/MDeskList.h"
#include "Desktop/Desk/MDeskKV.h"
#include "Desktop/Desk/MDeskPanel.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Bank/MReceipts.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "desktop/AppTestSupport.h"
#include "desktop/lookshots.h"
#include "tests/TestMain.h"
#include "Core/data/Money.h"

#include <QTest>

using namespace AppTest;

using namespace ListsTest;

namespace {

// March and February interleaved; the dollar payment is the largest in shekels.
const char *PAYMENTS_JSON = R"({"payments":[
 {"documentId":"d1","number":"1001","clientName":"אבי","methodKey":"cheque","methodName":"המחאה","paidDate":"2025-03-15","amount":"200","amountIls":"200","bankCode":"12","branchCode":"345","accountNumber":"678","chequeNumber":"101"},
 {"documentId":"d2","number":"1002","clientName":"בני","methodKey":"card","methodName":"כרטיס אשראי","paidDate":"2025-02-10","amount":"300","amountIls":"300","cardLast4":"4242","cardBrand":"Visa"},
 {"documentId":"d3","number":"1003","clientName":"גיל","methodKey":"cheque","methodName":"המחאה","paidDate":"2025-03-01","amount":"300","amountIls":"300"},
 {"documentId":"d4","number":"1004","clientName":"Acme","methodKey":"transfer","methodName":"העברה בנקאית","paidDate":"2025-02-20","amount":"150","currency":"USD","amountIls":"540"}
],"total":"1340","topMethod":"cheque"})";

// Builds a payment with just the fields that the details text is tested on; its amounts, method
// and client keep their defaults. All eight arguments are plain strings in a fixed order, so a
// swapped pair still compiles and only shows up as a wrong expected text.
PaymentRow pay(QString date, QString cheque, QString last4, QString brand, QString bank, QString branch, QString account,
               QString reference)
{
    PaymentRow p;
    p.paidDate = date;
    p.chequeNumber = cheque;
    p.cardLast4 = last4;
    p.cardBrand = brand;
    p.bankCode = bank;
    p.branchCode = branch;
    p.accountNumber = account;
    p.reference = reference;
    return p;
}


} // namespace

// Qt Test runs the private slots in order of declaration, with initTestCase before the tests. The
// first two tests call the page's text helpers directly with hand-made rows. The other three start
// a server fixture, build the page on it and wait for its content widget to change type before
// looking inside. Each of those declares the fixture first, so the page and router are destroyed
// before it.
class TestReceiptsPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }

    // Qt Test pairs this table with details() by name, and QFETCH there finds the columns by the
    // names given here, so both must be renamed together.
    void details_data()
    {
        QTest::addColumn<PaymentRow>("p");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cheque") << pay("2025-03-15", "101", "", "", "12", "345", "678", "")
                                << QStringLiteral("15/03/2025 • המחאה 101 • 12-345-678");
        QTest::newRow("card") << pay("2025-03-15", "", "4242", "Visa", "", "", "", "")
                              << QStringLiteral("15/03/2025 • ···4242 Visa");
        // A brand without the last four digits adds nothing; the digits decide whether the card
        // part appears.
        QTest::newRow("brand alone") << pay("2025-03-15", "", "", "Visa", "", "", "", "")
                                     << QStringLiteral("15/03/2025");
        QTest::newRow("reference") << pay("2025-03-15", "", "", "", "", "", "", "TR-9")
                                   << QStringLiteral("15/03/2025 • TR-9");
        // Missing parts leave no stray separators: without a date there is no leading bullet, and
        // without a branch 12 and 678 are joined by a single dash.
        QTest::newRow("bank gaps") << pay("", "", "", "", "12", "", "678", "") << QStringLiteral("12-678");
        // A date that can't be parsed gives a dash, while an empty date gives no text at all, as
        // the next row shows.
        QTest::newRow("not a date") << pay("soon", "", "", "", "", "", "", "") << QStringLiteral("—");
        QTest::newRow("nothing") << pay("", "", "", "", "", "", "", "") << QString();
    }
    void details()
    {
        QFETCH(PaymentRow, p);
        QFETCH(QString, expected);
        QCOMPARE(MReceipts::receiptDetails(p), expected);
    }

    void topMethodBySum()
    {
        PaymentRow a, b, c;
        a.methodKey = c.methodKey = QStringLiteral("cash");
        a.methodName = c.methodName = QStringLiteral("מזומן");
        // Cash adds up to 250 + 250 = 500 over two payments and must lose to the single one of
        // 700, so counting payments would give the wrong name.
        a.amountIls = Decimal(250);
        c.amountIls = Decimal(250);
        b.methodKey = QStringLiteral("bit");
        b.methodName = QStringLiteral("ביט");
        b.amountIls = Decimal(700);
        QCOMPARE(MReceipts::topName({a, b, c}), QStringLiteral("ביט")); // fewer payments, larger sum
        QCOMPARE(MReceipts::topName({}), QStringLiteral("—"));
    }

    void groupsPanelOpen()
    {
        Fixture f;
        f.server.on("GET", "/api/payments", json(PAYMENTS_JSON));
        QVERIFY(f.start());
        AppModel &app = f.make();
        MRouter router;
        MReceipts page(app, router);
        page.resize(1200, 700);
        page.show();
        // A failed QVERIFY returns from the test, so the static_cast below is reached only once
        // the content is known to be a table.
        QVERIFY(until([&] { return qobject_cast<MDeskTable *>(page.content()) != nullptr; }));
        auto *table = static_cast<MDeskTable *>(page.content());
        QCOMPARE(page.subText(), QStringLiteral("4 תקבולים"));
        QCOMPARE(page.statusText(), u"סך הכול " + money(Decimal(1340), u"ILS"));

        // Months in order of first appearance, each month's rows gathered.
        QCOMPARE(table->rowCount(), 4);
        // Six lines are the four payments plus one heading for each of the two months; rowCount
        // leaves headings out.
        QCOMPARE(table->lineCount(), 6);
        // Row ids are positions in the server's list, written as text. March comes first because
        // payment 0 is in March, and it pulls payment 2 ahead of payment 1, which is in February.
        QCOMPARE(table->rowId(0), QStringLiteral("0"));
        QCOMPARE(table->rowId(1), QStringLiteral("2"));
        QCOMPARE(table->rowId(2), QStringLiteral("1"));
        // The amount sorts by shekels: the dollar payment last; no headings.
        table->sortBy(QStringLiteral("amount"));
        QCOMPARE(table->lineCount(), 4);
        // In shekels the order is 200, 300, 300, 540. Sorted by the face amount, the payment of
        // 150 dollars would come first instead.
        QCOMPARE(table->rowId(3), QStringLiteral("3"));

        // The panel: totals, one payment, two.
        QStringList panel = kvs(page);
        QVERIFY(panel.contains(u"סה״כ תקבולים=" + money(Decimal(1340), u"ILS")));
        QVERIFY(panel.contains(QStringLiteral("מספר תקבולים=4")));
        // The reply names cheque as its top method, but the panel goes by sums in shekels:
        // transfer 540, cheque 200 + 300 = 500, card 300.
        QVERIFY(panel.contains(QStringLiteral("האמצעי הנפוץ=העברה בנקאית")));
        page.setSel({QStringLiteral("3")});
        panel = kvs(page);
        QVERIFY(panel.contains(QStringLiteral("מסמך=1004")));
        // This transfer has no cheque, card, bank or reference fields, so its details shrink to
        // the date.
        QVERIFY(panel.contains(u"פרטים=" + QStringLiteral("20/02/2025")));
        bool dollars = false;
        // The single payment's amount is looked for among all text widgets of the panel, and must
        // appear in its own currency, not as 540 shekels.
        for (auto *t : page.frame()->panel()->findChildren<MText *>())
            dollars = dollars || t->text() == money(Decimal(150), u"USD");
        QVERIFY(dollars);
        page.setSel({QStringLiteral("3"), QStringLiteral("0")});
        panel = kvs(page);
        QVERIFY(panel.contains(QStringLiteral("נבחרו=2")));
        // A mixed selection is summed in shekels: 540 + 200 = 740. Adding face amounts would give
        // 350.
        QVERIFY(panel.contains(u"סכום=" + money(Decimal(740), u"ILS")));

        // Opening: Return in the same tab, Alt+Return in a new one.
        clickRow(table, QStringLiteral("1"));
        // A plain click replaces the two rows selected before, so Return has exactly one payment
        // to open.
        QCOMPARE(page.sel(), QSet<QString>{QStringLiteral("1")});
        QTest::keyClick(table, Qt::Key_Return);
        QCOMPARE(router.tabs().size(), 1);
        // Row id 1 leads to document d2: the router gets the payment's documentId, not the row's
        // position.
        QCOMPARE(router.current().top(), MScreen::of(MScreen::Kind::doc, QStringLiteral("d2")));
        QTest::keyClick(table, Qt::Key_Return, Qt::AltModifier);
        QCOMPARE(router.tabs().size(), 2);
    }

    void emptyAndFailed()
    {
        Fixture f;
        // Queued replies are used in order: the first load gets the 503 and the retry gets the
        // empty list, so the second wait passes only if the button really asks again.
        f.server.queue("GET", "/api/payments",
                       {ScriptedReply::error(503, QStringLiteral("unavailable"), QStringLiteral("השרת אינו זמין")),
                        json(R"({"payments":[],"total":"0"})")});
        QVERIFY(f.start());
        AppModel &app = f.make();
        MRouter router;
        MReceipts page(app, router);
        page.show();
        QVERIFY(until([&] { return qobject_cast<MError *>(page.content()) != nullptr; }));
        auto *error = static_cast<MError *>(page.content());
        QCOMPARE(error->messageText()->text(), QStringLiteral("השרת אינו זמין"));
        error->retryButton()->click();
        QVERIFY(until([&] { return qobject_cast<MDeskEmpty *>(page.content()) != nullptr; }));
        QCOMPARE(static_cast<MDeskEmpty *>(page.content())->text(), QStringLiteral("עוד אין תקבולים"));
        QVERIFY(kvs(page).contains(QStringLiteral("מספר תקבולים=0")));
        // With no payments the panel still shows its totals form, with a zero count and the same
        // dash that topName gives for an empty list.
        QVERIFY(kvs(page).contains(QStringLiteral("האמצעי הנפוץ=—")));
    }

    void shots()
    {
        Fixture f;
        f.server.on("GET", "/api/payments", json(PAYMENTS_JSON));
        QVERIFY(f.start());
        AppModel &app = f.make();
        for (const LookShots::Look &look : LookShots::looks()) {
            LookShots::apply(look);
            // The router and page are built anew for each look, so no selection or open tab
            // carries over from the previous picture; the app model is shared by all of them.
            MRouter router;
            MReceipts page(app, router);
            page.resize(1200, 700);
            page.show();
            QVERIFY(until([&] { return qobject_cast<MDeskTable *>(page.content()) != nullptr; }));
            // Selecting the first payment puts the panel's single-payment form, with cheque and
            // bank details, into the picture.
            page.setSel({QStringLiteral("0")});
            if (const auto table = I18n::bundled(look.lang))
                I18n::load(*table, look.lang);
            LookShots::apply(look);
            // The look's tag is part of the file name, which keeps pictures of differently tagged
            // looks apart.
            QVERIFY(LookShots::grab(&page).save(
                ViewkitTest::shotsDir(QStringLiteral("lists")).filePath(u"receipts-" + look.tag() + u".png")));
        }
    }
};

PELVO_TEST_MAIN(TestReceiptsPage)
#include "tst_receipts.moc"
