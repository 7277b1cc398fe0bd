/*
 * Drives the business picker through its real widgets and checks what it shows, what it sends and
 * which phase the model ends in. Tests that need the server start from open(), which signs the
 * picker account in, waits for the pickBusiness phase and only then builds the picker in a window.
 * Tests that need a special answer script the selection request and otherwise let the demo reply.
 * The row text cases build a row alone, with no server or model. The fixture, window and picker
 * are shared members, taken down by cleanup() after each test and data row.
 */
#include "Core/ui/auth/AuthLogic.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Auth/MBusinessRow.h"
#include "Desktop/Auth/MPickBusiness.h"
#include "desktop/auth/SignInTestSupport.h"
#include "desktop/LangCheck.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/data/I18n.h"

#include <QTest>

using namespace ModelTest;
using namespace SignInTest;

// The business picker over the demo server: the demo's picker account has two
// businesses and none current.
class TestPickBusiness : public QObject
{
    Q_OBJECT

    std::unique_ptr<Fixture> f;
    std::unique_ptr<Window> window;
    // Held by the window's layout once shown, which makes the window its parent, yet cleanup()
    // deletes it explicitly.
    MPickBusiness *picker = nullptr;

    // Usable only after a test has built f and startSignedOut() has made the model; rowTexts() has
    // neither.
    AppModel &app() { return *f->model; }

    void open()
    {
        f = std::make_unique<Fixture>();
        QVERIFY(startSignedOut(*f));
        // An empty outcome means the call succeeded; a refusal would give its error code instead.
        QCOMPARE(outcomeOf(app().login(QString::fromLatin1(DemoService::PICK_EMAIL), QStringLiteral("pass1234"))),
                 QString());
        QVERIFY(until([&] { return app().phase() == Phase::pickBusiness; }));
        window = std::make_unique<Window>();
        picker = new MPickBusiness(app());
        window->hold(picker);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    static BusinessRef ref(const QString &id, const QString &legal, const QString &trade, const QString &role)
    {
        BusinessRef r;
        r.id = id;
        r.legalName = legal;
        r.tradeName = trade;
        r.roleName = role;
        return r;
    }

private Q_SLOTS:
    void initTestCase() { setUp(); }

    // The order matters. Pending work is drained while everything still exists, the picker goes
    // before the window so that Qt takes it out of its parent and it isn't deleted twice, and the
    // fixture goes last because the picker refers to its model. After rowTexts() all three are
    // null, which is harmless here.
    void cleanup()
    {
        Async::drain();
        delete picker;
        picker = nullptr;
        window.reset();
        f.reset();
    }

    void listsTheBusinesses()
    {
        open();
        const QList<MBusinessRow *> rows = picker->rows();
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows.at(0)->nameText()->text(), QStringLiteral("סטודיו הדגמה"));
        // Trade and legal names differ here, so the line below the name is the legal name, a dot
        // and the role.
        QCOMPARE(rows.at(0)->descText()->text(), QStringLiteral("דנה לוי · בעלים"));
        QCOMPARE(rows.at(0)->initial(), QStringLiteral("ס"));
        // A blank trade name: listed under the legal name, the role alone below.
        QCOMPARE(rows.at(1)->nameText()->text(), QStringLiteral("הדגמה בע״מ"));
        QCOMPARE(rows.at(1)->descText()->text(), QStringLiteral("בעלים"));
        // The new business goes by its trade name while its details are pending.
        QCOMPARE(rows.at(2)->nameText()->text(), QStringLiteral("סטודיו גל"));
        QCOMPARE(rows.at(3)->nameText()->text(), QStringLiteral("שחר ושות׳ עורכי דין"));
        QCOMPARE(picker->titleText()->text(), QStringLiteral("באיזה עסק עובדים עכשיו?"));
        // The window is 720 wide, so the column keeps its own width and doesn't stretch to fill
        // it.
        QCOMPARE(picker->column()->width(), 440);
    }

    // The name is the trade name, or the legal name when the trade name is blank; " \n" counts as
    // blank. The description is "legal · role", or the role alone when the name shown is already
    // the legal name. An empty part keeps its separator, so no role gives "גימל בע״מ · " and no
    // legal name gives " · x".
    void rowTexts_data()
    {
        QTest::addColumn<BusinessRef>("business");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("desc");
        QTest::addColumn<QString>("initial");
        QTest::newRow("same names") << ref("a", "אלף", "אלף", "מנהל") << "אלף"
                                    << "מנהל"
                                    << "א";
        QTest::newRow("blank trade") << ref("b", "Beta Ltd", " \n", "Owner") << "Beta Ltd"
                                     << "Owner"
                                     << "B";
        QTest::newRow("no role") << ref("c", "גימל בע״מ", "גימל", "") << "גימל"
                                 << "גימל בע״מ · "
                                 << "ג";
        QTest::newRow("lower case kept") << ref("d", "", "éclair", "x") << "éclair"
                                         << " · x"
                                         << "é";
        // The initial is a whole visible character. This emoji is four code points in seven UTF-16
        // units, so taking the first QChar would give half a surrogate pair.
        QTest::newRow("emoji") << ref("e", "", QStringLiteral("👩🏽‍💻 Studio"), "x") << QStringLiteral("👩🏽‍💻 Studio")
                               << " · x" << QStringLiteral("👩🏽‍💻");
    }

    void rowTexts()
    {
        QFETCH(BusinessRef, business);
        QFETCH(QString, name);
        QFETCH(QString, desc);
        QFETCH(QString, initial);
        MBusinessRow row(business);
        QCOMPARE(row.nameText()->text(), name);
        // Checked against the shared function as well as the literal, so the row can't drift from
        // businessPickDesc() and that function can't change its wording unnoticed.
        QCOMPARE(row.descText()->text(), businessPickDesc(business));
        QCOMPARE(row.descText()->text(), desc);
        QCOMPARE(row.initial(), initial);
    }

    void pickingOpensTheBusiness()
    {
        open();
        // The selection waits a little, so the spinner can be seen.
        f->server.queue("POST", "/api/session/business", [](const RecordedRequest &) {
            return ScriptedReply::json(200, QByteArray(R"({"businessId":"b-demo-2"})")).after(300);
        });
        MBusinessRow *second = picker->rows().at(1);
        click(second);
        // Read with no wait after the click: the picker marks the row busy before any answer
        // arrives.
        QCOMPARE(*picker->busyId(), QStringLiteral("b-demo-2"));
        QVERIFY(second->busy());
        QVERIFY(!picker->rows().at(0)->busy());
        QVERIFY(until([&] { return f->count("POST", "/api/session/business") == 1; }));
        QCOMPARE(f->server.requestsTo("POST", "/api/session/business").first().json().value("businessId").toString(),
                 QStringLiteral("b-demo-2"));
        // The demo never saw this selection: resolving again finds no business yet.
        QVERIFY(until([&] { return !picker->busyId(); }));
        QVERIFY(until([&] { return app().phase() == Phase::pickBusiness; }));
    }

    // Nothing is scripted here, so the demo records the selection itself and the model can move on
    // to ready.
    void pickingThroughTheDemo()
    {
        open();
        click(picker->rows().at(1));
        QVERIFY(until([&] { return app().phase() == Phase::ready; }));
        QVERIFY(BusinessStore::of(app()).business().has_value());
        QCOMPARE(BusinessStore::of(app()).business()->id, QString::fromLatin1(DemoService::SECOND_BUSINESS));
    }

    void refusedSelection()
    {
        open();
        f->server.on("POST", "/api/session/business",
                     ScriptedReply::error(403, QStringLiteral("forbidden"), QStringLiteral("אין גישה לעסק הזה.")));
        click(picker->rows().at(0));
        QVERIFY(picker->busyId().has_value()); // asked: the wait is for its answer
        QVERIFY(until([&] { return !picker->busyId(); }));
        // The toast carries the server's own message word for word.
        QCOMPARE(toastText(app()), QStringLiteral("אין גישה לעסק הזה."));
        QVERIFY(app().phase() == Phase::pickBusiness);
        QVERIFY(!picker->rows().at(0)->busy());
        // Still usable.
        f->server.clearScripts();
        // The second pick must be answered by the demo again, not by the scripted 403.
        f->demo.install(f->server);
        click(picker->rows().at(0));
        QVERIFY(until([&] { return app().phase() == Phase::ready; }));
    }

    // There is one busy id for the whole picker, so a second click replaces the first row's id
    // while both requests run.
    void twoQuickClicks()
    {
        open();
        f->server.on("POST", "/api/session/business",
                     ScriptedReply::error(403, QStringLiteral("forbidden"), QStringLiteral("לא עכשיו")).after(300));
        click(picker->rows().at(0));
        // Lets the first click's work get under way before the second click.
        settle();
        click(picker->rows().at(1));
        QCOMPARE(*picker->busyId(), QStringLiteral("b-demo-2"));
        QVERIFY(picker->rows().at(1)->busy());
        QVERIFY(!picker->rows().at(0)->busy());
        // The first request's end clears the spinner, though the second still runs.
        QVERIFY(until([&] { return !picker->busyId(); }));
        // Both clicks reached the server: a running request doesn't block another pick.
        QCOMPARE(f->count("POST", "/api/session/business"), 2);
        QCOMPARE(toastText(app()), QStringLiteral("לא עכשיו"));
    }

    void listFollowsTheModel()
    {
        open();
        // The model is changed directly and the rows are read with no wait, so the picker must
        // rebuild them at once. Call rows() again after such a change and don't keep older row
        // pointers.
        AppModelTest::setBusinesses(app(), {ref("x", "איקס", "", "בעלים")});
        QCOMPARE(picker->rows().size(), 1);
        QCOMPARE(picker->rows().first()->nameText()->text(), QStringLiteral("איקס"));
        AppModelTest::setBusinesses(app(), {});
        QVERIFY(picker->rows().isEmpty());
        // With no business to pick, signing out is the way left to leave the screen.
        QVERIFY(picker->exitButton()->isVisible());
    }

    void signingOut()
    {
        open();
        click(picker->exitButton());
        QVERIFY(until([&] { return app().phase() == Phase::signedOut; }));
        QCOMPARE(f->count("POST", "/api/auth/logout"), 1);
    }

    // The account's language wins at sign-in only when the account has one: an
    // account that never chose leaves the device in the language it started in.
    void accountLanguage_data()
    {
        QTest::addColumn<QString>("chosenBefore"); // on the account, in an earlier session; "" when never
        QTest::addColumn<QString>("shown");
        QTest::newRow("never chosen") << QString() << QStringLiteral("en");
        QTest::newRow("chosen in an earlier session") << QStringLiteral("ru") << QStringLiteral("ru");
    }

    // Builds its own fixture and window, since the language has to be set before sign-in and one
    // case needs an earlier session first.
    void accountLanguage()
    {
        QFETCH(QString, chosenBefore);
        QFETCH(QString, shown);
        // A device in English on which nobody chose a language.
        I18n::decide(std::nullopt, {QStringLiteral("en-US")}, &I18n::bundled);
        f = std::make_unique<Fixture>();
        QVERIFY(startSignedOut(*f));
        const QString email = QString::fromLatin1(DemoService::PICK_EMAIL);
        if (!chosenBefore.isEmpty()) {
            QCOMPARE(outcomeOf(app().login(email, QStringLiteral("pass1234"))), QString());
            QVERIFY(until([&] { return app().phase() == Phase::pickBusiness; }));
            app().chooseLang(chosenBefore);
            // The choice must reach the server before signing out, as the next sign-in is to read
            // it from the account.
            QVERIFY(until([&] { return f->count("PUT", "/api/me/lang") == 1; }));
            app().logout();
            QVERIFY(until([&] { return app().phase() == Phase::signedOut; }));
            // Another device, as it were: nothing chosen there.
            f->prefs->remove(QStringLiteral("lang"));
            // Removing the stored choice isn't enough, because I18n still holds "ru" in this
            // process. Deciding again returns it to English, so the "ru" expected below can only
            // come from the account.
            I18n::decide(std::nullopt, {QStringLiteral("en-US")}, &I18n::bundled);
        }
        QCOMPARE(outcomeOf(app().login(email, QStringLiteral("pass1234"))), QString());
        QVERIFY(until([&] { return app().phase() == Phase::pickBusiness; }));
        QCOMPARE(I18n::lang(), shown);
        QCOMPARE(app().lang(), shown);
        // Made after the language has settled, because Window reads the layout direction once, in
        // its constructor.
        window = std::make_unique<Window>();
        picker = new MPickBusiness(app());
        window->hold(picker);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // The screen is in English or Russian here, so Hebrew outside the demo's own data is text
        // that missed the language change.
        const QStringList hebrew = ViewkitTest::hebrewFaults(window.get(), ViewkitTest::DEMO_DATA);
        QVERIFY2(hebrew.isEmpty(), qPrintable(hebrew.join(u'\n')));
        // The language is shared by the whole process and initTestCase() sets it only once, so
        // Hebrew is put back for whatever runs next.
        I18n::decide(std::nullopt, {QStringLiteral("he-IL")}, &I18n::bundled);
    }
};

PELVO_TEST_MAIN(TestPickBusiness)
#include "tst_pickbusiness.moc"
