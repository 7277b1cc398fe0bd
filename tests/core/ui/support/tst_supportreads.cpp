// The support area's reads over the test server: the staff flag read and then
// remembered, the public support link (empty when unavailable or failed, in the
// model's language), the chat's answer and the words of its failure, and the user
// read again into the model; the chat read for its sheet, the link for the
// button, each heard only while the asker lives; the staff flag read in its own
// scope.

#include "core/ui/AppModelTestSupport.h"

#include "Core/ui/AppStores.h"
#include "Core/ui/support/StaffAdmin.h"
#include "Core/ui/support/SupportChat.h"
#include "Core/ui/support/SupportReads.h"
#include "Core/ui/support/SupportStore.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"

#include <stdexcept>

using namespace ModelTest;

// Each case runs against a new AppFixture whose test server is scripted before the call, so the
// value that comes back can be traced to one reply. The first cases wait directly on the reads of
// SupportReads, while the later ones go through the objects that use those reads and hear the
// answer in a callback or a polled flag. SupportChat and StaffAdmin are reached through shared()
// and outlive a fixture, so the cases that use them clear them before and after. A callback is
// tied to a QObject given as its asker, whose lifetime decides whether it is told.
class TstSupportReads : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void staffRemembered();
    void publicLink_data();
    void publicLink();
    void chatAndItsFailure();
    void userReadAgain();
    void chatForTheSheet_data();
    void chatForTheSheet();
    void linkForTheButton();
    void staffFlagStarted();

private:
    // Made anew by init() and dropped by cleanup(), which Qt Test runs around each test function
    // and each data row, so no scripted reply or request count carries over.
    std::unique_ptr<AppFixture> a;
};

void TstSupportReads::init()
{
    a = std::make_unique<AppFixture>();
    QVERIFY(a->start());
}

void TstSupportReads::cleanup()
{
    // The order matters: requests still open end first, then settle() lets their answers be
    // handled, and then the app goes. Dropping the fixture earlier would leave answers arriving
    // during its teardown.
    QVERIFY(a->f.server.waitForIdle());
    settle();
    a.reset();
}

void TstSupportReads::staffRemembered()
{
    a->f.server.on("GET", "/api/me", json(meJson("b1", R"("admin":true)")));
    // Before any staff read the memory is an empty optional, which is "not known" and differs from
    // a remembered false.
    QVERIFY(!SupportReads::rememberedStaff(*a->app));
    QVERIFY(Async::waitFor(SupportReads::staff(*a->app)));
    // Counted after the read rather than assumed to be 1, so the check below holds however many
    // times the user was asked for up to here.
    const int reads = a->f.count("GET", "/api/me");
    QCOMPARE(SupportReads::rememberedStaff(*a->app), std::optional<bool>(true));
    QCOMPARE(a->f.count("GET", "/api/me"), reads); // a peek asks nothing
}

void TstSupportReads::publicLink_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("link");
    QTest::newRow("available") << json(R"({"available":true,"link":"https://wa.me/972300000000"})")
                               << "https://wa.me/972300000000";
    // The answer carries a link on purpose: available being false must win over it and give the
    // empty string.
    QTest::newRow("unavailable") << json(R"({"available":false,"link":"https://wa.me/1"})") << "";
    QTest::newRow("failed") << ScriptedReply::error(500, QStringLiteral("down"), QStringLiteral("x")) << "";
}

void TstSupportReads::publicLink()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, link);
    a->f.server.on("GET", "/api/public/support*", reply);
    QCOMPARE(Async::waitFor(SupportReads::publicLink(*a->app)), link);
    // first() needs at least one request; the comparison above has already returned from the test
    // if the read did not give the expected link.
    const QByteArray target = a->f.server.requestsTo("GET", "/api/public/support*").first().target;
    const QByteArray lang = "lang=" + a->app->lang().toUtf8();
    // Compares the end of the target, so the language has to stay the last query parameter.
    QVERIFY2(target.endsWith(lang), target.constData());
}

void TstSupportReads::chatAndItsFailure()
{
    a->f.server.on("GET", "/api/support/whatsapp",
                   json(R"({"available":true,"link":"https://wa.me/9723","web":"https://web.whatsapp.com/","numberShown":"03-1234567"})"));
    const SupportWa got = Async::waitFor(SupportReads::chat(*a->app));
    QVERIFY(got.available);
    QCOMPARE(got.numberShown, QStringLiteral("03-1234567"));
    a->f.server.on("GET", "/api/support/whatsapp",
                   ScriptedReply::error(503, QStringLiteral("down"), QStringLiteral("התמיכה לא זמינה")));
    std::optional<QString> words;
    try {
        // The same read must go to the server again to meet the 503; an answer kept from the first
        // call would end it without an exception.
        Async::waitFor(SupportReads::chat(*a->app));
        // By default QFAIL records the failure and returns, it does not throw, so the handler
        // below cannot swallow it.
        QFAIL("the read did not fail");
    } catch (...) {
        words = SupportReads::chatFailure(std::current_exception());
    }
    // With no words at all value_or gives an empty string, which fails this comparison instead of
    // reading an empty optional.
    QCOMPARE(words.value_or(QString()), QStringLiteral("התמיכה לא זמינה"));
    // A cancel, or anything that is not the server's answer, has no words.
    QVERIFY(!SupportReads::chatFailure(std::make_exception_ptr(CancelledError())));
    QVERIFY(!SupportReads::chatFailure(std::make_exception_ptr(std::runtime_error("x"))));
}

void TstSupportReads::userReadAgain()
{
    Me before;
    before.userId = QStringLiteral("u1");
    before.email = QStringLiteral("old@example.com");
    AppModelTest::setMe(*a->app, before);
    a->f.server.on("GET", "/api/me", ScriptedReply::error(500, QStringLiteral("down"), QStringLiteral("x")));
    // The outcome is the same empty string for the failed read here and the good one below; the
    // email in the model is what tells them apart. A failure leaves the old user in place.
    QCOMPARE(outcomeOf(SupportReads::rereadMe(a->app)), QString());
    QCOMPARE(a->app->me()->email, QStringLiteral("old@example.com"));
    a->f.server.on("GET", "/api/me", json(meJson()));
    QCOMPARE(outcomeOf(SupportReads::rereadMe(a->app)), QString());
    QCOMPARE(a->app->me()->email, QStringLiteral("dana@example.com"));
}

void TstSupportReads::chatForTheSheet_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("heard");
    QTest::newRow("answered") << json(R"({"available":true,"link":"https://wa.me/9723","web":"https://web.whatsapp.com/","numberShown":"03"})")
                              << "answer:https://wa.me/9723";
    QTest::newRow("refused") << ScriptedReply::error(403, QStringLiteral("forbidden"), QStringLiteral("אין גישה"))
                             << "failure:אין גישה";
}

void TstSupportReads::chatForTheSheet()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, heard);
    // The chat object is shared by the rows, so an answer kept from the row before must go first.
    SupportChat::shared().forget();
    a->f.server.on("GET", "/api/support/whatsapp", reply);
    QStringList told;
    QObject sheet;
    SupportChat::shared().load(*a->app, &sheet, [&told](const std::optional<SupportWa> &answer, const std::optional<QString> &failure) {
        // Answer and failure are folded into one string, so a row can state in one value which of
        // the two was told and with what content.
        told << (answer ? QString(u"answer:" + answer->link) : QString(u"failure:" + failure.value_or(QString())));
    });
    QVERIFY(until([&] { return !told.isEmpty(); }));
    // Comparing the whole list also shows that the callback ran once.
    QCOMPARE(told, QStringList{heard});
    // A sheet that went while its read was on the wire hears nothing.
    SupportChat::shared().forget();
    a->f.server.on("GET", "/api/support/whatsapp", ScriptedReply::never());
    {
        QObject gone;
        SupportChat::shared().load(*a->app, &gone, [&told](const std::optional<SupportWa> &, const std::optional<QString> &) {
            told << QStringLiteral("late");
        });
        // Waited for inside the block, so the request is out before the asker is destroyed. The
        // count is 2 because the first load made one request.
        QVERIFY(until([&] { return a->f.count("GET", "/api/support/whatsapp") == 2; }));
    }
    QVERIFY(settle());
    // Still the one entry from the first load; "late" would have made it 2.
    QCOMPARE(told.size(), 1);
    SupportChat::shared().forget();
}

void TstSupportReads::linkForTheButton()
{
    a->f.server.on("GET", "/api/public/support*", json(R"({"available":true,"link":"https://wa.me/972300000000"})"));
    QStringList heard;
    QObject button;
    AppStores::of(*a->app).support().publicLink(&button, [&heard](const QString &link) { heard << link; });
    QVERIFY(until([&] { return !heard.isEmpty(); }));
    QCOMPARE(heard, QStringList{QStringLiteral("https://wa.me/972300000000")});
}

void TstSupportReads::staffFlagStarted()
{
    // Clears a flag left by earlier use, so that admin() turning true below can come from this
    // read alone.
    StaffAdmin::shared().reset();
    a->f.server.on("GET", "/api/me", json(meJson("b1", R"("admin":true)")));
    Me me;
    me.userId = QStringLiteral("u1");
    AppModelTest::setMe(*a->app, me);
    StaffAdmin::shared().start(*a->app);
    QVERIFY(until([] { return StaffAdmin::shared().admin(); }));
    QVERIFY(StaffAdmin::shared().on(*a->app));
    StaffAdmin::shared().reset();
}

PELVO_TEST_GUILESS_MAIN(TstSupportReads)
#include "tst_supportreads.moc"
