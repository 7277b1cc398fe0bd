// The support area's reads over the test server: the staff flag read and then
// remembered, the public support link (empty when unavailable or failed, in the
// model's language), the chat's answer and the words of its failure, and the user
// read again into the model.

#include "core/ui/AppModelTestSupport.h"

#include "Core/ui/support/SupportReads.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"

#include <stdexcept>

using namespace ModelTest;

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

private:
    std::unique_ptr<AppFixture> a;
};

void TstSupportReads::init()
{
    a = std::make_unique<AppFixture>();
    QVERIFY(a->start());
}

void TstSupportReads::cleanup()
{
    QVERIFY(a->f.server.waitForIdle());
    settle();
    a.reset();
}

void TstSupportReads::staffRemembered()
{
    a->f.server.on("GET", "/api/me", json(meJson("b1", R"("admin":true)")));
    QVERIFY(!SupportReads::rememberedStaff(*a->app));
    QVERIFY(Async::waitFor(SupportReads::staff(*a->app)));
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
    QTest::newRow("unavailable") << json(R"({"available":false,"link":"https://wa.me/1"})") << "";
    QTest::newRow("failed") << ScriptedReply::error(500, QStringLiteral("down"), QStringLiteral("x")) << "";
}

void TstSupportReads::publicLink()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, link);
    a->f.server.on("GET", "/api/public/support*", reply);
    QCOMPARE(Async::waitFor(SupportReads::publicLink(*a->app)), link);
    const QByteArray target = a->f.server.requestsTo("GET", "/api/public/support*").first().target;
    const QByteArray lang = "lang=" + a->app->lang().toUtf8();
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
        Async::waitFor(SupportReads::chat(*a->app));
        QFAIL("the read did not fail");
    } catch (...) {
        words = SupportReads::chatFailure(std::current_exception());
    }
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
    QCOMPARE(outcomeOf(SupportReads::rereadMe(a->app)), QString());
    QCOMPARE(a->app->me()->email, QStringLiteral("old@example.com"));
    a->f.server.on("GET", "/api/me", json(meJson()));
    QCOMPARE(outcomeOf(SupportReads::rereadMe(a->app)), QString());
    QCOMPARE(a->app->me()->email, QStringLiteral("dana@example.com"));
}

PELVO_TEST_GUILESS_MAIN(TstSupportReads)
#include "tst_supportreads.moc"
