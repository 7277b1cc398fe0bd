// The support chat, the staff shortcut and the account watch over real sockets:
// only https addresses leave the program, the support answer is cached for ten
// minutes per language, user and business, the user is re-checked at most every
// five minutes, the staff flag follows "/api/me", and leaving the ready phase
// clears what belongs to the account.

#include "Core/FakeClock.h"
#include "Core/ui/support/StaffAdmin.h"
#include "Core/ui/support/SupportChat.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Support/MQrImage.h"
#include "Desktop/Support/MSupportFab.h"
#include "Desktop/Support/MSupportLayer.h"
#include "Desktop/Support/MSupportSheet.h"
#include "Desktop/Support/SupportWebButton.h"
#include "Desktop/Support/AccountWatch.h"
#include "Desktop/Components/WebOpen.h"
#include "desktop/ShellTest.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"

#include <QAccessible>
#include <QTest>

#include <algorithm>

using namespace ShellTest;
using namespace ModelTest;

namespace {
// The usual answer of "/api/support/whatsapp". Its "link" and "web" addresses differ on purpose,
// so a test can tell which of the two the QR code holds and which one the web button opens.
const QByteArray WA = R"({"available":true,"link":"https://wa.me/97231234567","web":"https://web.whatsapp.com/send?phone=97231234567","numberShown":"03-1234567"})";
}

// One fixture, one model and the shared stores serve all the tests, so state carries over from one
// to the next. Qt Test runs the slots in the order they are declared. init() clears just the
// opened addresses and the two stores, so a test that changes a route, the language, the clock or
// the "server" preference puts it back for the tests after it.
class TestShellSupport : public QObject
{
    Q_OBJECT

    std::unique_ptr<Fixture> f;
    // Points at the model that the fixture hands back by reference; nothing here deletes it.
    AppModel *app = nullptr;
    // Filled by the opener set in initTestCase() in place of a browser, in the order the addresses
    // were opened.
    QList<QUrl> opened;

    // Puts the model into the ready phase directly, without a sign-in. The phase is set last, so
    // the user and the business are already in place when it turns ready. The business is set to
    // "b1" each time, which also undoes a test that moved to another one.
    void readyAs(const QString &userId, bool supportFlag = false)
    {
        Me me = user(userId);
        me.supportWhatsApp = supportFlag;
        AppModelTest::setMe(*app, me);
        AppModelTest::setBusiness(*app, business(QStringLiteral("b1")));
        AppModelTest::setPhase(*app, Phase::ready);
    }

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        useLang(QStringLiteral("he"));
        WebOpen::setOpener([this](const QUrl &url) { opened.append(url); });
        f = std::make_unique<Fixture>();
        QVERIFY(f->start());
        f->server.on("GET", "/api/support/whatsapp", json(WA));
        f->server.on("GET", "/api/me", json(meJson("b1", R"("admin":true)")));
        app = &f->make();
        // Waits for the model's own start to end. A phase change still on its way could otherwise
        // overwrite the one that a test sets by hand.
        QVERIFY(until([this] { return app->phase() == Phase::signedOut; }));
    }
    // Runs before each data row as well as each plain test, so the counts of opened addresses
    // cover one row alone.
    void init()
    {
        opened.clear();
        SupportChat::shared().forget();
        StaffAdmin::shared().reset();
    }
    void cleanupTestCase()
    {
        // The opener holds this object's pointer, so it is taken out before the object goes away.
        WebOpen::setOpener(nullptr);
        f.reset();
    }

    void onlyHttpsAddressesAreOpened_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://web.whatsapp.com/send?phone=1" << true;
        QTest::newRow("spaces around") << "  https://wa.me/1 " << true;
        QTest::newRow("upper-case scheme") << "HTTPS://wa.me/1" << true;
        QTest::newRow("http") << "http://wa.me/1" << false;
        // The scheme is right here, so this row shows that a host is required too.
        QTest::newRow("no host") << "https://" << false;
        QTest::newRow("relative") << "/admin" << false;
        QTest::newRow("mail") << "mailto:help@example.com" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("empty") << "" << false;
    }
    void onlyHttpsAddressesAreOpened()
    {
        QFETCH(QString, text);
        QFETCH(bool, opens);
        QCOMPARE(WebOpen::https(text), opens);
        // The return value and the opener must agree: a refused address gives false and also never
        // reaches the opener.
        QCOMPARE(opened.size(), opens ? 1 : 0);
    }

    void floatingButtonNeedsAnHttpsLink_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("shown");
        QTest::newRow("link") << QByteArray("{\"available\":true,\"link\":\"https:" "//wa.me/97231234567\"}") << true;
        // The link is a good one, so it is "available" alone that hides the button.
        QTest::newRow("unavailable") << QByteArray("{\"available\":false,\"link\":\"https:" "//wa.me/1\"}") << false;
        QTest::newRow("not https") << QByteArray("{\"available\":true,\"link\":\"http:" "//wa.me/1\"}") << false;
        QTest::newRow("empty") << QByteArray(R"({"available":true,"link":""})") << false;
    }
    void floatingButtonNeedsAnHttpsLink()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, shown);
        f->server.on("GET", "/api/public/support", json(answer));
        QWidget screen;
        screen.resize(800, 600);
        // The server counts over the whole run, so requests are measured from here and not from
        // zero.
        const int before = f->count("GET", "/api/public/support");
        MSupportFab fab(*app, &screen);
        QVERIFY(until([&] { return f->count("GET", "/api/public/support") == before + 1; }));
        // The wait above ends when the request reaches the server. This gives the answer time to
        // reach the button; without it a row that expects a hidden button could pass before the
        // answer was looked at.
        settle();
        QCOMPARE(fab.isVisibleTo(&screen), shown);
        if (shown) {
            // Bottom trailing corner, 18 points in (the widget keeps 8 around for the shadow).
            QCOMPARE(fab.geometry().bottom() + 1, 600 - 18 + 8);
            fab.click();
            QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://wa.me/97231234567"))});
        }
    }

    void numberLineKeepsTheNumberLeftToRight()
    {
        // U+2066 and U+2069 isolate the number as left-to-right text. With true as the second
        // argument a right-to-left mark, U+200F, goes in front, since the line's first letters are
        // Latin and would otherwise make it a left-to-right line.
        const QString ltr = QStringLiteral("Pelvo: ") + QChar(0x2066) + QStringLiteral("123") + QChar(0x2069);
        QCOMPARE(supportNumberLine(QStringLiteral("123"), false), ltr);
        QCOMPARE(supportNumberLine(QStringLiteral("123"), true), QChar(0x200F) + ltr);
    }

    void answerIsCachedPerLanguageUserAndBusiness()
    {
        readyAs(QStringLiteral("u1"));
        FakeClock clock;
        // setCurrent() gives back the clock it replaces. That one is put back at the end, because
        // the fake clock lives only as long as this test.
        Clock *before = Clock::setCurrent(&clock);
        const int start = f->count("GET", "/api/support/whatsapp");
        auto load = [this] { return outcomeOf(SupportChat::shared().load(*app)); };
        QCOMPARE(load(), QString());
        QCOMPARE(load(), QString());
        QCOMPARE(f->count("GET", "/api/support/whatsapp"), start + 1);
        QCOMPARE(SupportChat::shared().cached()->numberShown, QStringLiteral("03-1234567"));
        AppModelTest::setBusiness(*app, business(QStringLiteral("b2")));
        QCOMPARE(load(), QString());
        QCOMPARE(f->count("GET", "/api/support/whatsapp"), start + 2);
        useLang(QStringLiteral("en"));
        QCOMPARE(load(), QString());
        useLang(QStringLiteral("he"));
        // Hebrew was loaded for "b2" before, yet coming back to it costs a fourth request: the
        // store holds just the latest answer, not one for each key.
        QCOMPARE(f->count("GET", "/api/support/whatsapp"), start + 3);
        QCOMPARE(load(), QString());
        QCOMPARE(f->count("GET", "/api/support/whatsapp"), start + 4);
        clock.advance(std::chrono::seconds(599));
        QCOMPARE(load(), QString());
        QCOMPARE(f->count("GET", "/api/support/whatsapp"), start + 4);
        // The ten minutes run from the fourth request. At 599 seconds the answer still holds; at
        // exactly 600 it is stale and a fifth request goes out.
        clock.advance(std::chrono::seconds(1));
        QCOMPARE(load(), QString());
        QCOMPARE(f->count("GET", "/api/support/whatsapp"), start + 5);
        Clock::setCurrent(before);
    }

    void sheetShowsTheChatOrItsFailure_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::newRow("available") << WA << 200 << QString();
        QTest::newRow("unavailable") << QByteArray(R"({"available":false})") << 200
                                     << QStringLiteral("הצ'אט בוואטסאפ לא זמין כרגע");
        QTest::newRow("server error") << QByteArray(R"({"error":{"code":"boom","message":"תקלה זמנית"}})") << 500
                                      << QStringLiteral("תקלה זמנית");
    }
    void sheetShowsTheChatOrItsFailure()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        QFETCH(QString, error);
        // The row's name goes into the user id, so each row has a cache key of its own.
        readyAs(QStringLiteral("u-sheet-") + QString::fromLatin1(QTest::currentDataTag()));
        f->server.on("GET", "/api/support/whatsapp", ScriptedReply::json(status, answer));
        QWidget window;
        window.resize(900, 700);
        MSupportLayer layer(*app, &window);
        QVERIFY(!layer.isVisibleTo(&window));
        // The layer follows the store: opening the chat there shows the layer and makes its sheet
        // at once, with no wait in between.
        SupportChat::shared().setOpen(true);
        QVERIFY(layer.isVisibleTo(&window));
        MSupportSheet *sheet = layer.sheet();
        QVERIFY(sheet);
        // The sheet has either a chat or an error once loading ends, so waiting for one of them
        // covers both kinds of row.
        QVERIFY(until([sheet] { return sheet->box() || sheet->err(); }));
        // What a reader hears: the web button by its words, a failure as a message
        // told as it comes.
        const auto heard = [](QWidget *w, QAccessible::Role role, const QString &name) {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
            return face && face->role() == role && face->text(QAccessible::Name) == name;
        };
        if (error.isEmpty()) {
            QVERIFY(heard(sheet->webButton(), QAccessible::Button, QStringLiteral("פתיחה ב-WhatsApp Web")));
        } else {
            const QList<MText *> texts = sheet->findChildren<MText *>();
            QVERIFY(std::any_of(texts.cbegin(), texts.cend(), [&](MText *t) {
                return t->isVisibleTo(sheet) && heard(t, QAccessible::Notification, error);
            }));
        }
        if (error.isEmpty()) {
            QVERIFY(sheet->qr()->hasCode());
            QCOMPARE(sheet->qr()->text(), QStringLiteral("https://wa.me/97231234567"));
            sheet->openWeb();
            QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://web.whatsapp.com/send?phone=97231234567"))});
        } else {
            QVERIFY(!sheet->box());
            QCOMPARE(*sheet->err(), error);
        }
        // The close control closes the sheet.
        sheet->closeButton()->click();
        QVERIFY(!SupportChat::shared().open());
        QVERIFY(!layer.sheet());
        QVERIFY(!layer.isVisibleTo(&window));
        // Later tests load the chat from this route and need the usual answer.
        f->server.on("GET", "/api/support/whatsapp", json(WA));
    }

    void userIsRecheckedAtMostEveryFiveMinutes()
    {
        FakeClock clock;
        Clock *before = Clock::setCurrent(&clock);
        clock.advance(std::chrono::hours(1));
        readyAs(QStringLiteral("u1"), false);
        const int start = f->count("GET", "/api/me");
        SupportChat::shared().recheck(*app);
        QVERIFY(until([] { return !SupportChat::shared().checking(); }));
        QCOMPARE(f->count("GET", "/api/me"), start + 1);
        SupportChat::shared().recheck(*app);
        QCOMPARE(f->count("GET", "/api/me"), start + 1);
        // 301 seconds is past the limit, so the next two calls are held back by the phase and by
        // the flag, not by the time.
        clock.advance(std::chrono::seconds(301));
        // Not ready, or the flag already on: nothing is sent.
        AppModelTest::setPhase(*app, Phase::signedOut);
        SupportChat::shared().recheck(*app);
        readyAs(QStringLiteral("u1"), true);
        SupportChat::shared().recheck(*app);
        settle();
        QCOMPARE(f->count("GET", "/api/me"), start + 1);
        // The clock has not moved since the refused calls, yet this one is sent: a refused call
        // does not start a new five-minute wait.
        readyAs(QStringLiteral("u1"), false);
        SupportChat::shared().recheck(*app);
        QVERIFY(until([] { return !SupportChat::shared().checking(); }));
        QCOMPARE(f->count("GET", "/api/me"), start + 2);
        // The fresh user went into the model.
        QVERIFY(app->me()->permissions.contains(QStringLiteral("documents.view")));
        Clock::setCurrent(before);
    }

    void staffFlagFollowsTheServer_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<bool>("admin");
        QTest::newRow("staff") << QByteArray(R"("admin":true)") << true;
        QTest::newRow("not staff") << QByteArray(R"("admin":false)") << false;
        // Only a JSON true counts; a text or a number that looks like it leaves the flag off.
        QTest::newRow("text is not a flag") << QByteArray(R"("admin":"true")") << false;
        QTest::newRow("number is not a flag") << QByteArray(R"("admin":1)") << false;
        QTest::newRow("absent") << QByteArray() << false;
    }
    void staffFlagFollowsTheServer()
    {
        QFETCH(QByteArray, extra);
        QFETCH(bool, admin);
        f->api->forget();
        f->server.on("GET", "/api/me", json(meJson("b1", extra)));
        readyAs(QStringLiteral("u1"));
        QCOMPARE(outcomeOf(StaffAdmin::shared().boot(*app)), QString());
        QCOMPARE(StaffAdmin::shared().admin(), admin);
        // admin() is the stored flag, while on() also asks whether the model's present user is the
        // one it was fetched for. The two agree here because the user has not changed since
        // boot().
        QCOMPARE(StaffAdmin::shared().on(*app), admin);
        // Another user never sees the first one's flag.
        AppModelTest::setMe(*app, user(QStringLiteral("u2")));
        QVERIFY(!StaffAdmin::shared().on(*app));
        AppModelTest::setMe(*app, std::nullopt);
        QVERIFY(!StaffAdmin::shared().on(*app));
        // leavingReadyClearsTheAccountsStores() needs a staff answer, so the route goes back to
        // it.
        f->server.on("GET", "/api/me", json(meJson("b1", R"("admin":true)")));
    }

    void staffPageOpensOnlyOverHttps()
    {
        // The test server speaks plain http: its "/admin" page is not opened.
        WebOpen::https(StaffAdmin::adminUrl(*app));
        QVERIFY(opened.isEmpty());
        // The page's address is built from the "server" preference, so changing that is enough to
        // move it to https. It is set back below because the test server is reached through it.
        f->prefs->setText(QStringLiteral("server"), QStringLiteral("https://books.example.com"));
        WebOpen::https(StaffAdmin::adminUrl(*app));
        QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://books.example.com/admin"))});
        f->prefs->setText(QStringLiteral("server"), f->server.baseUrl());
    }

    void leavingReadyClearsTheAccountsStores()
    {
        f->api->forget();
        readyAs(QStringLiteral("u1"));
        int hooked = 0;
        AccountWatch::addReset([&hooked] { ++hooked; });
        AccountWatch::start(*app);
        // The second start is deliberate: the hook must still run once, not twice, when the phase
        // changes.
        AccountWatch::start(*app);
        QVERIFY(AccountWatch::watching(*app));
        QCOMPARE(outcomeOf(StaffAdmin::shared().boot(*app)), QString());
        QVERIFY(StaffAdmin::shared().admin());
        QCOMPARE(outcomeOf(SupportChat::shared().load(*app)), QString());
        // Each store is filled first, so that the checks below see it being cleared and not merely
        // empty.
        SupportChat::shared().setOpen(true);

        // Entering is not signed out: leaving ready is what clears the stores, whichever phase
        // comes next.
        AppModelTest::setPhase(*app, Phase::entering);
        settle();
        QCOMPARE(hooked, 1);
        QVERIFY(!StaffAdmin::shared().admin());
        QVERIFY(StaffAdmin::shared().owner().isEmpty());
        QVERIFY(!SupportChat::shared().open());
        QVERIFY(!SupportChat::shared().cached());
        // To ready again: nothing is cleared.
        SupportChat::shared().setOpen(true);
        AppModelTest::setPhase(*app, Phase::ready);
        settle();
        QCOMPARE(hooked, 1);
        QVERIFY(SupportChat::shared().open());
        SupportChat::shared().setOpen(false);
    }
};

PELVO_TEST_MAIN(TestShellSupport)
#include "tst_shell_support.moc"
