// The guide's hooks (business details through the guide, the guided setup and
// the hand-over of a guide begun before sign-up) and the preferences the device
// and the account share (language, theme, clients used lately).

#include "core/ui/AppModelTestSupport.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/home/GuideStore.h"

#include "Core/data/ClientFrequency.h"
#include "Core/data/I18n.h"
#include "Core/data/UserMessage.h"
#include "Core/ui/home/GuideState.h"

#include <QJsonArray>
#include <QSignalSpy>

#include <atomic>
#include <memory>

using namespace ModelTest;

namespace {

// A ready store in business b1 (tax number 000000018).
bool readyGuideStore(Fixture &f, const QByteArray &business = businessJson("b1", R"("taxId":"18","entityType":"osek_murshe","phone":"03-1","email":"b@x.co","address":{"city":"חיפה"})"))
{
    if (!f.start())
        return false;
    scriptOpening(f.server);
    f.server.on("GET", "/api/business", json(business));
    f.signedIn();
    AppModel &m = f.make();
    return until([&] { return m.phase() == Phase::ready; });
}

QStringList keysOf(const QByteArray &body)
{
    return QJsonDocument::fromJson(body).object().keys();
}

} // namespace

class TestAppModelGuide : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }

    void businessNeeded_data();
    void businessNeeded();
    void guideBusinessWritesOnlyChanges_data();
    void guideBusinessWritesOnlyChanges();
    void setupCompletesPendingPrompt_data();
    void setupCompletesPendingPrompt();
    void carryKeepsForThisBusiness_data();
    void carryKeepsForThisBusiness();
    void carrySwitchesToTheGuidesBusiness();
    void carryCreatesTheGuidesBusiness();
    void carryRefusedNumber();

    void language_data();
    void language();
    void preferenceNotTaken_data();
    void preferenceNotTaken();
    void pendingLanguageGoesOutAgain();
    void rememberedClients();
};

void TestAppModelGuide::businessNeeded_data()
{
    QTest::addColumn<int>("detailsPending"); // -1: no business
    QTest::addColumn<int>("businessPending"); // -1: no user
    QTest::addColumn<bool>("needed");
    QTest::newRow("business lacks details") << 1 << 0 << true;
    QTest::newRow("business complete, user says pending") << 0 << 1 << true;
    QTest::newRow("both complete") << 0 << 0 << false;
    QTest::newRow("nothing loaded") << -1 << -1 << false;
}

void TestAppModelGuide::businessNeeded()
{
    QFETCH(int, detailsPending);
    QFETCH(int, businessPending);
    QFETCH(bool, needed);
    Fixture f;
    QVERIFY(f.start());
    AppModel &m = f.make();
    if (detailsPending >= 0) {
        Business b;
        b.detailsPending = detailsPending == 1;
        AppModelTest::setBusiness(m, b);
    }
    if (businessPending >= 0) {
        Me me;
        me.businessPending = businessPending == 1;
        AppModelTest::setMe(m, me);
    }
    QCOMPARE(GuideStore::of(m).bizNeeded(), needed);
}

void TestAppModelGuide::guideBusinessWritesOnlyChanges_data()
{
    QTest::addColumn<QString>("legal");
    QTest::addColumn<QString>("taxId");
    QTest::addColumn<QStringList>("keys"); // of the write; empty: nothing written
    QTest::newRow("all equal") << "דנה לוי" << "18" << QStringList();
    QTest::newRow("number changed")
        << "דנה לוי" << "000000018" << QStringList{"address", "email", "phone", "taxId", "tradeName"};
    QTest::newRow("name and number changed")
        << "דנה" << "000000018" << QStringList{"address", "email", "legalName", "phone", "taxId", "tradeName"};
}

void TestAppModelGuide::guideBusinessWritesOnlyChanges()
{
    QFETCH(QString, legal);
    QFETCH(QString, taxId);
    QFETCH(QStringList, keys);
    Fixture f;
    QVERIFY(readyGuideStore(f));
    AppModel &m = *f.model;
    f.server.on("PUT", "/api/business", json(businessJson("b1", R"("taxId":"000000018")")));
    QCOMPARE(outcomeOf(GuideStore::of(m).saveBusiness(legal, QStringLiteral("osek_murshe"), taxId, true)), QString());
    const auto writes = f.server.requestsTo("PUT", "/api/business");
    QCOMPARE(writes.size(), keys.isEmpty() ? 0 : 1);
    if (!keys.isEmpty()) {
        QCOMPARE(keysOf(writes.first().body), keys);
        QVERIFY(writes.first().body.startsWith(R"({"tradeName":"סטודיו","address":{"street":"","city":"חיפה")"));
        QCOMPARE(BusinessStore::of(m).business()->taxId, QStringLiteral("000000018"));
    }
}

void TestAppModelGuide::setupCompletesPendingPrompt_data()
{
    QTest::addColumn<ScriptedReply>("answer");
    QTest::addColumn<QString>("activity");
    QTest::addColumn<std::optional<bool>>("terms");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("set up") << json("{}") << "צילום" << std::optional<bool>(true) << "";
    QTest::newRow("set up already") << ScriptedReply::error(409, QStringLiteral("business_ready"), QStringLiteral("x"))
                                    << "" << std::optional<bool>() << "";
    QTest::newRow("refused") << ScriptedReply::error(422, QStringLiteral("invalid"), QStringLiteral("x")) << ""
                             << std::optional<bool>() << "invalid";
}

void TestAppModelGuide::setupCompletesPendingPrompt()
{
    QFETCH(ScriptedReply, answer);
    QFETCH(QString, activity);
    QFETCH(std::optional<bool>, terms);
    QFETCH(QString, outcome);
    Fixture f;
    QVERIFY(readyGuideStore(f));
    AppModel &m = *f.model;
    f.server.on("PUT", "/api/business/setup", answer);
    f.prefs->setText(QStringLiteral("business_setup"), QStringLiteral("1"));
    auto asking = m.askBusiness(QStringLiteral("צריך פרטי עסק"));
    QVERIFY(m.businessAsk());
    const int suggestionsBefore = f.count("GET", "/api/business/suggestions");
    QCOMPARE(outcomeOf(GuideStore::of(m).setupBusiness(QStringLiteral("דנה"), QStringLiteral("osek_patur"), QStringLiteral("18"),
                                       QStringLiteral("d@x.co"), activity, terms)),
             outcome);
    const QByteArray body = f.server.requestsTo("PUT", "/api/business/setup").first().body;
    QCOMPARE(keysOf(body).contains(QStringLiteral("activity")), !activity.isEmpty());
    QCOMPARE(keysOf(body).contains(QStringLiteral("acceptTerms")), terms.has_value());
    if (!outcome.isEmpty()) {
        QVERIFY(m.businessAsk());
        QVERIFY(f.prefs->contains(QStringLiteral("business_setup")));
        m.businessAsk()->result.complete(false);
        QCOMPARE(Async::waitFor(std::move(asking)), false);
        return;
    }
    QCOMPARE(Async::waitFor(std::move(asking)), true);
    QVERIFY(!m.businessAsk());
    QVERIFY(!f.prefs->contains(QStringLiteral("business_setup")));
    QVERIFY(until([&] { return f.count("GET", "/api/business/suggestions") == suggestionsBefore + (activity.isEmpty() ? 0 : 1); }));
}

void TestAppModelGuide::carryKeepsForThisBusiness_data()
{
    QTest::addColumn<QString>("carried");
    QTest::newRow("no valid number") << R"({"tax":"123","clientUid":"c1","step":3})";
    QTest::newRow("not JSON") << "guide";
    QTest::newRow("this business's number, written otherwise") << R"({"tax":"0000-00018","clientUid":"c1","step":3,"later":true})";
}

void TestAppModelGuide::carryKeepsForThisBusiness()
{
    QFETCH(QString, carried);
    Fixture f;
    QVERIFY(f.start());
    scriptOpening(f.server);
    f.server.on("GET", "/api/business", json(businessJson("b1", R"("taxId":"00018")")));
    f.prefs->setText(QStringLiteral("guide-carry"), carried);
    f.signedIn();
    AppModel &m = f.make();
    QVERIFY(until([&] { return m.phase() == Phase::ready; }));
    QVERIFY(until([&] { return f.prefs->contains(QStringLiteral("guide:b1")); }));
    QVERIFY(!f.prefs->contains(QStringLiteral("guide-carry")));
    const GuideState kept = GuideState::of(f.prefs->text(QStringLiteral("guide:b1")));
    QCOMPARE(kept.step, 1);
    QVERIFY(kept.bizStep);
    QVERIFY(kept.clientId.isEmpty());
    QVERIFY(!kept.later);
    QCOMPARE(f.count("POST", "/api/businesses"), 0);
    QCOMPARE(f.count("POST", "/api/session/business"), 0);
    QVERIFY(!m.passkeyOffer()); // a carried guide comes first
}

void TestAppModelGuide::carrySwitchesToTheGuidesBusiness()
{
    Fixture f;
    QVERIFY(f.start());
    scriptOpening(f.server);
    f.server.on("GET", "/api/business", json(businessJson("b1", R"("taxId":"18")")));
    f.server.on("GET", "/api/businesses",
                json(R"({"businesses":[{"id":"b1","taxId":"18"},{"id":"b2","taxId":"12345-6782"}]})"));
    // The switch opens b2: the server's answers follow it from then on, as a real
    // session's do (the server answers on its own thread).
    auto switched = std::make_shared<std::atomic<bool>>(false);
    f.server.on("POST", "/api/session/business", [switched](const RecordedRequest &) {
        switched->store(true);
        return json("{}");
    });
    f.server.on("GET", "/api/me", [switched](const RecordedRequest &) {
        return json(meJson(switched->load() ? "b2" : "b1"));
    });
    f.server.on("GET", "/api/business", [switched](const RecordedRequest &) {
        return json(switched->load() ? businessJson("b2", R"("taxId":"123456782")")
                                     : businessJson("b1", R"("taxId":"18")"));
    });
    f.prefs->setText(QStringLiteral("guide-carry"), QStringLiteral(R"({"tax":"123456782","name":"רון"})"));
    f.signedIn();
    AppModel &m = f.make();
    // The resolution after the switch carries the guide again, now in b2.
    QVERIFY(until([&] { return f.prefs->contains(QStringLiteral("guide:b2")); }));
    QCOMPARE(f.count("POST", "/api/session/business"), 1);
    QCOMPARE(f.server.requestsTo("POST", "/api/session/business").first().body, QByteArray(R"({"businessId":"b2"})"));
    QCOMPARE(GuideState::of(f.prefs->text(QStringLiteral("guide:b2"))).name, QStringLiteral("רון"));
    QVERIFY(!f.prefs->contains(QStringLiteral("guide-carry")));
    QCOMPARE(BusinessStore::of(m).business()->id, QStringLiteral("b2"));
}

void TestAppModelGuide::carryCreatesTheGuidesBusiness()
{
    Fixture f;
    QVERIFY(f.start());
    scriptOpening(f.server);
    f.server.on("POST", "/api/businesses", json(R"({"id":"b3"})"));
    f.prefs->setText(QStringLiteral("guide-carry"), QStringLiteral(R"({"tax":"123456782","legal":" רון בע״מ "})"));
    f.signedIn();
    AppModel &m = f.make();
    QVERIFY(until([&] { return f.count("POST", "/api/businesses") >= 1; }));
    QCOMPARE(f.server.requestsTo("POST", "/api/businesses").first().body,
             QByteArray(R"({"legalName":"רון בע״מ","tradeName":"","taxId":"123456782","entityType":"osek_murshe"})"));
    // This server opens b1 again after the switch (its /api/me does not follow the
    // new business): the pass after the switch keeps the guide there and makes no
    // second business, rather than making one after another.
    QVERIFY(until([&] { return m.phase() == Phase::ready && f.prefs->contains(QStringLiteral("guide:b1")); }));
    QVERIFY(settle());
    QCOMPARE(f.count("POST", "/api/businesses"), 1);
    QVERIFY(!f.prefs->contains(QStringLiteral("guide-carry")));
}

void TestAppModelGuide::carryRefusedNumber()
{
    Fixture f;
    QVERIFY(f.start());
    scriptOpening(f.server);
    f.server.on("POST", "/api/businesses",
                ScriptedReply::error(409, QStringLiteral("taxid_taken"), QStringLiteral("קיים"),
                                     QJsonObject{{"businessId", "b7"}, {"businessName", QStringLiteral("רון")}}));
    f.prefs->setText(QStringLiteral("guide-carry"), QStringLiteral(R"({"tax":"123456782"})"));
    f.signedIn();
    AppModel &m = f.make();
    QVERIFY(until([&] { return BusinessStore::of(m).taxIdYours().has_value(); }));
    QCOMPARE(BusinessStore::of(m).taxIdYours()->id, QStringLiteral("b7"));
    QVERIFY(!m.toast() || m.toast()->text != QStringLiteral("קיים"));
    QVERIFY(until([&] { return f.prefs->contains(QStringLiteral("guide:b1")); }));
    QVERIFY(!f.prefs->contains(QStringLiteral("guide-carry")));
}

// ---- Preferences ----

void TestAppModelGuide::language_data()
{
    QTest::addColumn<std::optional<QString>>("pickedSignedOut"); // chooseLang before sign-in
    QTest::addColumn<QByteArray>("accountLang");                  // "" when none
    QTest::addColumn<std::optional<QString>>("storedLang");       // "lang" before sign-in
    QTest::addColumn<std::optional<QString>>("langAfter");
    QTest::addColumn<QByteArray>("sent"); // PUT /api/me/lang body, "" when none
    QTest::newRow("auto picked, account in English")
        << std::optional<QString>("auto") << QByteArray("en") << std::optional<QString>() << std::optional<QString>()
        << QByteArray(R"({"lang":"auto"})");
    QTest::newRow("English picked, account in English")
        << std::optional<QString>("en") << QByteArray("en") << std::optional<QString>() << std::optional<QString>("en")
        << QByteArray();
    QTest::newRow("no pick, account in Russian")
        << std::optional<QString>() << QByteArray("ru") << std::optional<QString>() << std::optional<QString>("ru")
        << QByteArray();
    QTest::newRow("no pick, account without language")
        << std::optional<QString>() << QByteArray() << std::optional<QString>("ar") << std::optional<QString>()
        << QByteArray();
    QTest::newRow("no pick, unsupported account language")
        << std::optional<QString>() << QByteArray("fr") << std::optional<QString>("he") << std::optional<QString>()
        << QByteArray();
}

void TestAppModelGuide::language()
{
    QFETCH(std::optional<QString>, pickedSignedOut);
    QFETCH(QByteArray, accountLang);
    QFETCH(std::optional<QString>, storedLang);
    QFETCH(std::optional<QString>, langAfter);
    QFETCH(QByteArray, sent);
    Fixture f;
    QVERIFY(f.start());
    scriptOpening(f.server, meJson("b1", accountLang.isEmpty() ? QByteArray() : R"("lang":")" + accountLang + "\""));
    f.server.on("POST", "/api/auth/login", json("{}").setCookie("sid=s2; Path=/"));
    f.server.on("PUT", "/api/me/lang", json("{}"));
    if (storedLang)
        f.prefs->setText(QStringLiteral("lang"), *storedLang);
    AppModel &m = f.make();
    if (pickedSignedOut) {
        m.chooseLang(*pickedSignedOut);
        QCOMPARE(f.prefs->text(QStringLiteral("lang_pick")), pickedSignedOut);
        QCOMPARE(m.langChosen(), f.prefs->text(QStringLiteral("lang")));
    }
    QCOMPARE(outcomeOf(m.login(QStringLiteral("a@b.c"), QStringLiteral("pw"))), QString());
    QVERIFY(until([&] { return m.phase() == Phase::ready; }));
    // The account's language goes out after the start, however late on a busy machine.
    if (!sent.isEmpty())
        QVERIFY(until([&] { return !f.server.requestsTo("PUT", "/api/me/lang").isEmpty(); }));
    QVERIFY(settle());
    QVERIFY(!f.prefs->contains(QStringLiteral("lang_pick")));
    QCOMPARE(f.prefs->text(QStringLiteral("lang")), langAfter);
    QCOMPARE(m.langChosen(), langAfter);
    const auto puts = f.server.requestsTo("PUT", "/api/me/lang");
    QCOMPARE(puts.isEmpty() ? QByteArray() : puts.first().body, sent);
    I18n::use(QStringLiteral("he"), &I18n::bundled);
}

// A language or theme chosen while signed in that the account does not take is
// told on the toast in the language now shown; a language the server could not be
// reached for stays pending for the next start, a refused one does not.
void TestAppModelGuide::preferenceNotTaken_data()
{
    QTest::addColumn<QByteArray>("path");
    // 0 the server fails, 1 it closes the connection (the write's outcome is not known:
    // no reason is added), 2 it refuses
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("told");
    QTest::addColumn<bool>("pending");
    const QString langPending = QStringLiteral("The language was changed on this device and will be saved to your "
                                               "account the next time you sign in. ");
    const QString themeLost = QStringLiteral("The theme was changed on this device, but your account did not take it: "
                                             "the next time you sign in, your account's theme may return.");
    QTest::newRow("language, server fails")
        << QByteArray("/api/me/lang") << 0 << langPending + QStringLiteral("The action failed. Try again.") << true;
    QTest::newRow("language, connection closed")
        << QByteArray("/api/me/lang") << 1 << langPending.trimmed() << true;
    QTest::newRow("language, refused")
        << QByteArray("/api/me/lang") << 2
        << QStringLiteral("The language was changed on this device only and was not saved to your account: The action failed. Try again.")
        << false;
    QTest::newRow("theme, server fails") << QByteArray("/api/me/theme") << 0 << themeLost + QStringLiteral(" The action failed. Try again.")
                                         << false;
    QTest::newRow("theme, connection closed")
        << QByteArray("/api/me/theme") << 1 << themeLost << false;
}

void TestAppModelGuide::preferenceNotTaken()
{
    QFETCH(QByteArray, path);
    QFETCH(int, fault);
    QFETCH(QString, told);
    QFETCH(bool, pending);
    Fixture f;
    QVERIFY(readyGuideStore(f));
    AppModel &m = *f.model;
    QVERIFY(m.me());
    f.server.on("PUT", path,
                fault == 0   ? ScriptedReply::error(500, QStringLiteral("down"), GENERIC_FAILURE)
                : fault == 1 ? ScriptedReply::closeConnection()
                             : ScriptedReply::error(422, QStringLiteral("bad"), GENERIC_FAILURE));
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^A task running on its own failed")));
    if (path.endsWith("/lang")) {
        m.chooseLang(QStringLiteral("en"));
    } else {
        I18n::use(QStringLiteral("en"), &I18n::bundled);
        m.chooseTheme(QStringLiteral("dark"));
        QCOMPARE(m.theme(), QStringLiteral("dark"));
    }
    QVERIFY(until([&] { return m.toast().has_value(); }));
    const QString shown = I18n::t(toastText(m));
    I18n::use(QStringLiteral("he"), &I18n::bundled);
    QCOMPARE(shown, told);
    QCOMPARE(f.prefs->text(QStringLiteral("lang_pick")),
             pending ? std::optional<QString>(QStringLiteral("en")) : std::optional<QString>());
}

// The pending language goes out with the next start of the session and is done
// with once the account has it.
void TestAppModelGuide::pendingLanguageGoesOutAgain()
{
    Fixture f;
    QVERIFY(readyGuideStore(f));
    AppModel &m = *f.model;
    f.server.queue("PUT", "/api/me/lang", {ScriptedReply::closeConnection()});
    f.server.on("PUT", "/api/me/lang", json("{}"));
    m.chooseLang(QStringLiteral("ru"));
    QVERIFY(until([&] { return m.toast().has_value(); }));
    QCOMPARE(f.prefs->text(QStringLiteral("lang_pick")), std::optional<QString>(QStringLiteral("ru")));

    m.retryStart();
    QVERIFY(until([&] { return f.count("PUT", "/api/me/lang") == 2 && !f.prefs->contains(QStringLiteral("lang_pick")); }));
    QVERIFY(until([&] { return m.phase() == Phase::ready; }));
    QCOMPARE(f.server.requestsTo("PUT", "/api/me/lang").last().body, QByteArray(R"({"lang":"ru"})"));
    QCOMPARE(m.langChosen(), std::optional<QString>(QStringLiteral("ru")));

    I18n::use(QStringLiteral("he"), &I18n::bundled);
}

void TestAppModelGuide::rememberedClients()
{
    Fixture f;
    QVERIFY(f.start());
    f.server.on("POST", "/api/clients/*", json("{}"));
    AppModel &m = f.make();
    AppModelTest::setWallClock(m, [] { return qint64(1740787200000); });
    m.rememberClient(QStringLiteral("c 1")); // no business: the list and the server, no ranking
    QCOMPARE(f.store->recentClients(), QStringList{QStringLiteral("c 1")});
    QVERIFY(f.prefs->keysWithPrefix(QStringLiteral("client_freq:")).isEmpty());
    QVERIFY(until([&] { return f.count("POST", "/api/clients/*") == 1; }));
    QCOMPARE(f.server.requestsTo("POST", "/api/clients/*").first().target, QByteArray("/api/clients/c%201/recent"));

    Business b;
    b.id = QStringLiteral("b1");
    AppModelTest::setBusiness(m, b);
    m.rememberClient(QStringLiteral("c2"));
    m.rememberClient(QStringLiteral("c2"));
    const FreqMap ranked = f.store->clientFreq(QStringLiteral("b1"));
    QCOMPARE(ranked.value(QStringLiteral("c2")).score, 2.0);
    QCOMPARE(ranked.value(QStringLiteral("c2")).at, qint64(1740787200000));
    QCOMPARE(f.store->recentClients().size(), 2); // each once, ordered by the session store
}

PELVO_TEST_GUILESS_MAIN(TestAppModelGuide)
#include "tst_guidestore.moc"
