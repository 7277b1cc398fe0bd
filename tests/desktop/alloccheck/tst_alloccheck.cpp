// The allocation-number check over the demo server, driven through its fields:
// digits kept as typed, the local answers before any call, each of the server's
// answers, one request for two quick presses, an edit clearing the answer, and
// the connect button while the business is not connected; pictures under
// <build>/shots/alloccheck/.

#include "Core/data/api/ItaApi.h"
#include "Core/ui/ModelApi.h"
#include "Core/data/records/Catalog.h"
#include "Core/ui/alloccheck/AllocCheckModel.h"
#include "Desktop/AllocCheck/MAllocCheck.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MFloatField.h"
#include "Desktop/Screens/MRouter.h"
#include "desktop/AppTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "desktop/ViewkitTest.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"
#include "Core/ui/business/BusinessStore.h"

#include <QLineEdit>
#include <QTest>

using namespace AppTest;

namespace {

// A valid dealer number (check digit right).
const QString SUPPLIER = QStringLiteral("510000011");

// Changes only the program's own copy of the catalog: it takes the stored one, flips the flag and
// stores it back. The demo server is not told, so a test can make the two sides disagree.
void connected(AppModel &app, bool on)
{
    // With no catalog loaded yet this would store an empty one carrying just the flag, so the
    // tests wait for the catalog before they call it.
    Catalog c = BusinessStore::of(app).catalog().value_or(Catalog());
    c.itaConnected = on;
    AppModelTest::setCatalog(app, c);
}

// Replaces what the field holds. The field must contain a QLineEdit, since the result of the
// search is used without a test for null.
void typeInto(MFloatField *field, const QString &text)
{
    auto *edit = field->findChild<QLineEdit *>();
    // Without the selection new digits would join the old: "123456789" typed over itself would
    // leave 18 digits, not 9.
    edit->selectAll();
    ViewkitTest::typeText(edit, text);
}

} // namespace

// Each test that shows a page builds its own fixture, model and page, so request counts start at
// zero. Language and theme outlast a test, so whichever test changes them puts them back.
class TestAllocCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        // The expected titles below are Hebrew literals compared whole, so the language has to be
        // set before the first row runs.
        useLang(QStringLiteral("he"));
    }

    // Values in a row must follow the order and types of these columns. `isConnected` is what the
    // program believes and `onServer` what the server holds; `called` tells whether the check
    // should get past the local answers and send a request.
    void answers_data()
    {
        QTest::addColumn<bool>("isConnected");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("called");
        QTest::addColumn<bool>("connectShown");
        QTest::addColumn<bool>("onServer"); // the business connected on the server
        QTest::newRow("not connected") << false << SUPPLIER << "123456789" << "אין חיבור לרשות המיסים" << false << true << true;
        // The valid 510000011 gives 5+2+2+1 = 10 under alternating weights 1 and 2; ending in 2 it
        // gives 11, not a multiple of ten, and is turned down locally.
        QTest::newRow("a wrong check digit") << true << "510000012" << "123456789" << "מספר העוסק של הספק אינו תקין"
                                             << false << false << true;
        QTest::newRow("four digits") << true << "5100" << "123456789" << "מספר העוסק של הספק אינו תקין" << false << false << true;
        // Nine zeros sum to 0, which a check-digit test alone would pass, so this row holds the
        // page to refusing them separately.
        QTest::newRow("nine zeros") << true << "000000000" << "123456789" << "מספר העוסק של הספק אינו תקין" << false
                                    << false << true;
        QTest::newRow("eight digits of allocation") << true << SUPPLIER << "12345678"
                                                    << "מספר ההקצאה הוא 9 הספרות שעל החשבונית, או המספר המלא" << false
                                                    << false << true;
        QTest::newRow("valid with details") << true << SUPPLIER << "123456789" << "מספר ההקצאה תקף" << true << false << true;
        // Padded to 010000008 the number sums to 2+8 = 10, so eight digits can be valid. The 30
        // digits stand for the full allocation number, accepted beside the nine-digit form.
        QTest::newRow("valid, an 8-digit dealer number") << true << "10000008" << QString(30, u'1') << "מספר ההקצאה תקף"
                                                         << true << false << true;
        QTest::newRow("unknown") << true << SUPPLIER << "999999999" << "הרשות אינה מכירה את מספר ההקצאה" << true << false << true;
        // Zeros are refused as a dealer number but not as an allocation number: this one does
        // reach the server.
        QTest::newRow("not registered") << true << SUPPLIER << "000000000" << "החיבור לרשות המיסים עוד לא זמין" << true
                                        << false << true;
        // The program still takes the business as connected; the server no longer does.
        QTest::newRow("consent missing") << true << SUPPLIER << "222222222" << "אין חיבור לרשות המיסים" << true << true << false;
        QTest::newRow("a refusal") << true << SUPPLIER << "444444444" << "הבדיקה לא הושלמה" << true << false << true;
    }
    void answers()
    {
        QFETCH(bool, isConnected);
        QFETCH(QString, supplier);
        QFETCH(QString, number);
        QFETCH(QString, title);
        QFETCH(bool, called);
        QFETCH(bool, connectShown);
        QFETCH(bool, onServer);
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        QVERIFY(until([&] { return BusinessStore::of(*app).catalog().has_value(); }));
        if (!onServer)
            Async::waitFor(apiOf<ItaApi>(*app).itaDisconnect());
        // Set after any disconnect and before the page is built, so the page starts from the row's
        // flag whatever the server now holds.
        connected(*app, isConnected);
        MRouter router;
        MAllocCheck page(*app, router);
        page.resize(1100, 700);
        page.show();
        // isVisibleTo() asks about the box's own state within the page, so the result does not
        // hang on the window being on screen yet.
        QVERIFY(!page.answerBox()->isVisibleTo(&page));
        typeInto(page.supplierField(), supplier);
        typeInto(page.numberField(), number);
        QTest::mouseClick(page.checkButton(), Qt::LeftButton);
        if (called) {
            // Read straight after the click, before until() waits for the reply; later the button
            // could already be idle again.
            QVERIFY(page.checkButton()->busy());
            QTest::mouseClick(page.checkButton(), Qt::LeftButton); // a second press sends nothing
        }
        QVERIFY(until([&] { return page.answerBox()->isVisibleTo(&page) && !page.model().busy(); }));
        QCOMPARE(page.answerTitle()->shown(), title);
        // Two presses must still count as one request, and a local answer as none.
        QCOMPARE(f.count("POST", "/api/ita/verify"), called ? 1 : 0);
        if (called) {
            const QJsonObject body = f.server.requestsTo("POST", "/api/ita/verify").first().json();
            QCOMPARE(body.value("supplierTaxId").toString(), supplier); // as typed, not padded
            QCOMPARE(body.value("allocationNumber").toString(), number);
        }
        // Connecting is offered in just two rows: the program knows it is not connected, or the
        // server says so. Other refusals leave the button hidden.
        QCOMPARE(page.connectButton()->isVisibleTo(&page), connectShown);
        // The "not connected" row and the bad dealer numbers use this number too, so `called`
        // narrows the block to the valid answer with details.
        if (number == u"123456789" && called) {
            QVERIFY(page.answerDetail()->shown().contains(u'\n'));
            QVERIFY(page.answerDetail()->shown().contains(u"INV-20931"));
            // Both lines are shown: the detail stands two lines high, not one.
            MText *detail = page.answerDetail();
            // A hint of 20 pixels sets the bar at 30, which one line stays under and two lines
            // pass. The wait gives the layout time to grow.
            QVERIFY(until([&] { return detail->height() > detail->minimumSizeHint().height() * 3 / 2; }));
        }
        if (number == u"444444444")
            QCOMPARE(page.answerDetail()->shown(), QStringLiteral("רשות המיסים לא ענתה. נסו שוב בעוד כמה דקות."));
        // An edit clears the answer at once.
        typeInto(page.numberField(), QStringLiteral("1"));
        // Nothing is waited for: the box must be gone by the time the typing returns, for local
        // and server answers alike.
        QVERIFY(!page.answerBox()->isVisibleTo(&page));
    }

    // On the business the demo connects (the first), Enter in either field runs the
    // check as the button does, and the button is drawn as one: most of it is its
    // own fill, not the card it stands on.
    void enterChecks()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        QVERIFY(until([&] { return BusinessStore::of(*app).catalog().has_value(); }));
        // The flag is not set by hand here, so the test also proves that the demo's first business
        // comes connected.
        QVERIFY(BusinessStore::of(*app).catalog()->itaConnected);
        MRouter router;
        MAllocCheck page(*app, router);
        page.resize(1100, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        int sent = 0;
        for (MFloatField *field : {page.numberField(), page.supplierField()}) {
            // Both fields are typed anew in each round; the edit clears the previous answer, so
            // the wait below cannot be met by the old one.
            typeInto(page.supplierField(), SUPPLIER);
            typeInto(page.numberField(), QStringLiteral("123456789"));
            field->edit()->setFocus();
            QTest::keyClick(field->edit(), Qt::Key_Return);
            ++sent;
            QVERIFY(until([&] { return page.answerBox()->isVisibleTo(&page) && !page.model().busy(); }));
            QCOMPARE(page.answerTitle()->shown(), QStringLiteral("מספר ההקצאה תקף"));
            // The fixture serves both rounds, so the count runs on: 1 after the number field, 2
            // after the supplier field.
            QCOMPARE(f.count("POST", "/api/ita/verify"), sent);
        }

        QVERIFY(ViewkitTest::drawnAsButton(page.checkButton()));
    }

    // Takes eight pictures: two languages, two themes, connected or not. Layout and language
    // faults are gathered over all of them, so one bad picture does not hide the rest.
    void shots()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        QVERIFY(until([&] { return BusinessStore::of(*app).catalog().has_value(); }));
        const QDir dir = ViewkitTest::shotsDir(QStringLiteral("alloccheck"));
        QStringList faults;
        for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
            for (const bool dark : {false, true}) {
                useLang(lang);
                ViewkitTest::useDark(dark);
                for (const bool on : {true, false}) {
                    // The server stays connected throughout; only the program's flag changes,
                    // which is enough for the offline answer.
                    connected(*app, on);
                    MRouter router;
                    MAllocCheck page(*app, router);
                    page.resize(1100, 600);
                    page.show();
                    typeInto(page.supplierField(), SUPPLIER);
                    typeInto(page.numberField(), QStringLiteral("123456789"));
                    page.model().check();
                    QVERIFY(until([&] { return page.answerBox()->isVisibleTo(&page) && !page.model().busy(); }));
                    // The picture and both reports need a page that has stopped moving.
                    QVERIFY(ViewkitTest::atRest());
                    const QString file = ViewkitTest::shotFile(
                        dir, on ? QStringLiteral("alloccheck-valid") : QStringLiteral("alloccheck-offline"), lang, dark);
                    QVERIFY(page.grab().toImage().save(file));
                    const QString report = ViewkitTest::layoutReport(&page, file);
                    if (!report.isEmpty())
                        faults.append(report);
                    // The demo's names stay Hebrew on an English page, so they are passed as
                    // allowed text.
                    const QString hebrew = ViewkitTest::hebrewReport(&page, lang, file, ViewkitTest::DEMO_DATA + QStringList{SUPPLIER});
                    if (!hebrew.isEmpty())
                        faults.append(hebrew);
                }
            }
        }
        // Restored before the verdict, because a failing QVERIFY2 returns at once and would skip
        // these lines.
        useLang(QStringLiteral("he"));
        ViewkitTest::useDark(false);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

PELVO_TEST_MAIN(TestAllocCheck)
#include "tst_alloccheck.moc"
