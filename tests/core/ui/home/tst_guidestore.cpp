// The guide's store: business details through the guide, the guided setup and
// the hand-over of a guide begun before sign-up.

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

// QJsonObject gives its keys in alphabetical order, so expected lists must be sorted and say
// nothing about the order on the wire. A body that isn't a JSON object gives an empty list.
QStringList keysOf(const QByteArray &body)
{
    return QJsonDocument::fromJson(body).object().keys();
}

} // namespace

// Each test builds its own Fixture, so scripted answers, preferences and request counts start
// afresh for every data row. The business and setup tests call GuideStore on a model directly. The
// carry tests never call it to start the hand-over: they store "guide-carry", sign in and make the
// model, then wait for what its opening leaves in the preferences and sends to the server.
class TestGuideStore : public QObject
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

};

void TestGuideStore::businessNeeded_data()
{
    // An int rather than a bool, for three cases: -1 never sets the record on the model, 0 sets it
    // as complete, 1 as pending.
    QTest::addColumn<int>("detailsPending"); // -1: no business
    QTest::addColumn<int>("businessPending"); // -1: no user
    QTest::addColumn<bool>("needed");
    QTest::newRow("business lacks details") << 1 << 0 << true;
    // Either record is enough to ask for details: here the business has none pending and only the
    // user's flag says so.
    QTest::newRow("business complete, user says pending") << 0 << 1 << true;
    QTest::newRow("both complete") << 0 << 0 << false;
    // With neither record known the answer is false, so nothing is asked for before loading.
    QTest::newRow("nothing loaded") << -1 << -1 << false;
}

void TestGuideStore::businessNeeded()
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

void TestGuideStore::guideBusinessWritesOnlyChanges_data()
{
    QTest::addColumn<QString>("legal");
    QTest::addColumn<QString>("taxId");
    QTest::addColumn<QStringList>("keys"); // of the write; empty: nothing written
    // Expects success without any request: an unchanged form is not an error.
    QTest::newRow("all equal") << "דנה לוי" << "18" << QStringList();
    // Here numbers are compared as written: "18" against "000000018" counts as a change and is
    // sent, though both have the same value. The legal name is equal and stays out of the body,
    // while address, email, phone and tradeName go along with any write.
    QTest::newRow("number changed")
        << "דנה לוי" << "000000018" << QStringList{"address", "email", "phone", "taxId", "tradeName"};
    QTest::newRow("name and number changed")
        << "דנה" << "000000018" << QStringList{"address", "email", "legalName", "phone", "taxId", "tradeName"};
}

void TestGuideStore::guideBusinessWritesOnlyChanges()
{
    QFETCH(QString, legal);
    QFETCH(QString, taxId);
    QFETCH(QStringList, keys);
    Fixture f;
    QVERIFY(readyInB1(f));
    AppModel &m = *f.model;
    // Scripted for every row, including the one that must not write, so that row's zero count
    // comes from the store holding back. The answer's number is what the model's business must
    // show afterwards.
    f.server.on("PUT", "/api/business", json(businessJson("b1", R"("taxId":"000000018")")));
    // An empty outcome means success; a failure gives the error's code, as "invalid" does in the
    // setup test.
    QCOMPARE(outcomeOf(GuideStore::of(m).saveBusiness(legal, QStringLiteral("osek_murshe"), taxId, true)), QString());
    const auto writes = f.server.requestsTo("PUT", "/api/business");
    QCOMPARE(writes.size(), keys.isEmpty() ? 0 : 1);
    if (!keys.isEmpty()) {
        QCOMPARE(keysOf(writes.first().body), keys);
        // Checks the order of the fields as sent, which the sorted key list can't show.
        QVERIFY(writes.first().body.startsWith(R"({"tradeName":"סטודיו","address":{"street":"","city":"חיפה")"));
        QCOMPARE(BusinessStore::of(m).business()->taxId, QStringLiteral("000000018"));
    }
}

void TestGuideStore::setupCompletesPendingPrompt_data()
{
    QTest::addColumn<ScriptedReply>("answer");
    QTest::addColumn<QString>("activity");
    // Three states: unset must leave acceptTerms out of the body altogether, which differs from
    // sending false.
    QTest::addColumn<std::optional<bool>>("terms");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("set up") << json("{}") << "צילום" << std::optional<bool>(true) << "";
    // A 409 with business_ready counts as success: the business is set up already, so the prompt
    // completes with true just as after a fresh setup.
    QTest::newRow("set up already") << ScriptedReply::error(409, QStringLiteral("business_ready"), QStringLiteral("x"))
                                    << "" << std::optional<bool>() << "";
    QTest::newRow("refused") << ScriptedReply::error(422, QStringLiteral("invalid"), QStringLiteral("x")) << ""
                             << std::optional<bool>() << "invalid";
}

void TestGuideStore::setupCompletesPendingPrompt()
{
    QFETCH(ScriptedReply, answer);
    QFETCH(QString, activity);
    QFETCH(std::optional<bool>, terms);
    QFETCH(QString, outcome);
    Fixture f;
    QVERIFY(readyInB1(f));
    AppModel &m = *f.model;
    f.server.on("PUT", "/api/business/setup", answer);
    f.prefs->setText(QStringLiteral("business_setup"), QStringLiteral("1"));
    // Held, not awaited: the prompt ends only once the setup, or the test itself, completes it, so
    // waiting here would block.
    auto asking = m.askBusiness(QStringLiteral("צריך פרטי עסק"));
    QVERIFY(m.businessAsk());
    // Taken just before the setup, so requests made while opening don't count towards the
    // difference checked at the end.
    const int suggestionsBefore = f.count("GET", "/api/business/suggestions");
    QCOMPARE(outcomeOf(GuideStore::of(m).setupBusiness(QStringLiteral("דנה"), QStringLiteral("osek_patur"), QStringLiteral("18"),
                                       QStringLiteral("d@x.co"), activity, terms)),
             outcome);
    const QByteArray body = f.server.requestsTo("PUT", "/api/business/setup").first().body;
    QCOMPARE(keysOf(body).contains(QStringLiteral("activity")), !activity.isEmpty());
    QCOMPARE(keysOf(body).contains(QStringLiteral("acceptTerms")), terms.has_value());
    if (!outcome.isEmpty()) {
        // A refusal leaves the prompt open and the stored mark in place, so the user can try
        // again. The test then answers the prompt itself with false, or the wait on it would not
        // end.
        QVERIFY(m.businessAsk());
        QVERIFY(f.prefs->contains(QStringLiteral("business_setup")));
        m.businessAsk()->result.complete(false);
        QCOMPARE(Async::waitFor(std::move(asking)), false);
        return;
    }
    QCOMPARE(Async::waitFor(std::move(asking)), true);
    QVERIFY(!m.businessAsk());
    QVERIFY(!f.prefs->contains(QStringLiteral("business_setup")));
    // Suggestions are asked for again only when an activity was sent: "צילום" brings the count to
    // one more than before, an empty activity leaves it as it was.
    QVERIFY(until([&] { return f.count("GET", "/api/business/suggestions") == suggestionsBefore + (activity.isEmpty() ? 0 : 1); }));
}

void TestGuideStore::carryKeepsForThisBusiness_data()
{
    QTest::addColumn<QString>("carried");
    QTest::newRow("no valid number") << R"({"tax":"123","clientUid":"c1","step":3})";
    QTest::newRow("not JSON") << "guide";
    // Here numbers are matched by value: without its dash "0000-00018" is 000000018, and leading
    // zeros aside both it and the stored "00018" are 18. The business is therefore the guide's
    // own, with nothing to switch or create.
    QTest::newRow("this business's number, written otherwise") << R"({"tax":"0000-00018","clientUid":"c1","step":3,"later":true})";
}

void TestGuideStore::carryKeepsForThisBusiness()
{
    QFETCH(QString, carried);
    Fixture f;
    QVERIFY(f.start());
    scriptOpening(f.server);
    f.server.on("GET", "/api/business", json(businessJson("b1", R"("taxId":"00018")")));
    // Must be stored before the model is made, since its opening takes the guide over.
    f.prefs->setText(QStringLiteral("guide-carry"), carried);
    f.signedIn();
    AppModel &m = f.make();
    QVERIFY(until([&] { return m.phase() == Phase::ready; }));
    QVERIFY(until([&] { return f.prefs->contains(QStringLiteral("guide:b1")); }));
    QVERIFY(!f.prefs->contains(QStringLiteral("guide-carry")));
    const GuideState kept = GuideState::of(f.prefs->text(QStringLiteral("guide:b1")));
    // The guide starts over in the business it lands in: a carried step 3 becomes 1, the client id
    // is dropped and "later":true is cleared.
    QCOMPARE(kept.step, 1);
    QVERIFY(kept.bizStep);
    QVERIFY(kept.clientId.isEmpty());
    QVERIFY(!kept.later);
    QCOMPARE(f.count("POST", "/api/businesses"), 0);
    QCOMPARE(f.count("POST", "/api/session/business"), 0);
    QVERIFY(!m.passkeyOffer()); // a carried guide comes first
}

void TestGuideStore::carrySwitchesToTheGuidesBusiness()
{
    Fixture f;
    QVERIFY(f.start());
    scriptOpening(f.server);
    f.server.on("GET", "/api/business", json(businessJson("b1", R"("taxId":"18")")));
    // b2 is found although its number has a dash: "12345-6782" matches the carried "123456782".
    f.server.on("GET", "/api/businesses",
                json(R"({"businesses":[{"id":"b1","taxId":"18"},{"id":"b2","taxId":"12345-6782"}]})"));
    // The switch opens b2: the server's answers follow it from then on, as a real
    // session's do (the server answers on its own thread).
    auto switched = std::make_shared<std::atomic<bool>>(false);
    f.server.on("POST", "/api/session/business", [switched](const RecordedRequest &) {
        // Set before the answer goes out, so whatever the model asks after the switch already sees
        // b2.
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
    // Exactly one switch: on the second pass the open business has the guide's number, so the
    // guide stays there.
    QCOMPARE(f.count("POST", "/api/session/business"), 1);
    QCOMPARE(f.server.requestsTo("POST", "/api/session/business").first().body, QByteArray(R"({"businessId":"b2"})"));
    QCOMPARE(GuideState::of(f.prefs->text(QStringLiteral("guide:b2"))).name, QStringLiteral("רון"));
    QVERIFY(!f.prefs->contains(QStringLiteral("guide-carry")));
    QCOMPARE(BusinessStore::of(m).business()->id, QStringLiteral("b2"));
}

void TestGuideStore::carryCreatesTheGuidesBusiness()
{
    Fixture f;
    QVERIFY(f.start());
    scriptOpening(f.server);
    f.server.on("POST", "/api/businesses", json(R"({"id":"b3"})"));
    // The spaces around the legal name are deliberate: the body below must carry it trimmed. No
    // entity type is given either, and the request sends osek_murshe.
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
    // Lets remaining work finish before the exact count; the earlier wait ends at the first create
    // and would miss a second one.
    QVERIFY(settle());
    QCOMPARE(f.count("POST", "/api/businesses"), 1);
    QVERIFY(!f.prefs->contains(QStringLiteral("guide-carry")));
}

void TestGuideStore::carryRefusedNumber()
{
    Fixture f;
    QVERIFY(f.start());
    scriptOpening(f.server);
    // The refusal names the business that holds the number, and taxIdYours is filled from these
    // details.
    f.server.on("POST", "/api/businesses",
                ScriptedReply::error(409, QStringLiteral("taxid_taken"), QStringLiteral("קיים"),
                                     QJsonObject{{"businessId", "b7"}, {"businessName", QStringLiteral("רון")}}));
    f.prefs->setText(QStringLiteral("guide-carry"), QStringLiteral(R"({"tax":"123456782"})"));
    f.signedIn();
    AppModel &m = f.make();
    QVERIFY(until([&] { return BusinessStore::of(m).taxIdYours().has_value(); }));
    QCOMPARE(BusinessStore::of(m).taxIdYours()->id, QStringLiteral("b7"));
    // The server's message must not appear as a toast; having no toast, or one with other words,
    // is fine.
    QVERIFY(!m.toast() || m.toast()->text != QStringLiteral("קיים"));
    // The refused guide isn't lost: it is kept under the open business b1, and the carried copy is
    // removed.
    QVERIFY(until([&] { return f.prefs->contains(QStringLiteral("guide:b1")); }));
    QVERIFY(!f.prefs->contains(QStringLiteral("guide-carry")));
}

// ---- Preferences ----

PELVO_TEST_GUILESS_MAIN(TestGuideStore)
#include "tst_guidestore.moc"
