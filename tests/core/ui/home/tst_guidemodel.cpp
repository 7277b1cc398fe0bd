/*
 * Runs the home page's guide against a scripted test server, from its stored state to its closing.
 * A test readies a fixture, plants the guide's JSON in the preferences, and only then builds a
 * GuideModel, which picks that state up as it opens. From there the test drives the model through
 * its setters and reads, and checks both what the model holds and what reached the preferences,
 * the server or the event sink. The server's replies are set before the call that needs them, and
 * reads are waited for, so the order of the lines within a test matters.
 */
#include "Core/data/records/Client.h"
#include "Core/ui/home/GuideModel.h"
#include "Core/ui/home/GuideRules.h"
#include "tests/AppModelTest.h"
#include "tests/core/ui/home/HomeTestSupport.h"
#include "tests/core/ui/ModelFixture.h"
#include "tests/TestMain.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/home/GuideStore.h"

#include <QSignalSpy>

using namespace HomeModelTest;
using HomeTest::dec;
using HomeTest::doc;

namespace {

// The rights under which the guide is offered; keyAndEntry drops "clients.edit" from them and the
// entry goes.
const QStringList GUIDE_RIGHTS = {"documents.draft", "documents.issue", "clients.edit"};

// Writes the raw JSON past GuideStore, so a test can plant states the guide itself might not save.
// The store reads the preferences afresh: keyAndEntry calls this after an earlier load and expects
// the new values.
void store(Fixture &f, const QString &key, const QString &json)
{
    f.prefs->setText(QStringLiteral("guide:") + key, json);
}

// Gives what was saved, which can differ from what a live model holds; steps relies on that
// difference. The default key is the one keyAndEntry expects for the signed-in business.
GuideState stored(Fixture &f, const QString &key = QStringLiteral("b1"))
{
    return GuideState::of(f.prefs->text(QStringLiteral("guide:") + key));
}

} // namespace

// The guide's key and stored state, its home entry and wording, and the guide
// model: steps, amounts, checks, closing and the e-mail code, over the test server.
class TestGuideModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    void keyAndEntry();
    void amounts_data();
    void amounts();
    void catalogAndNumber();
    void steps();
    void checks_data();
    void checks();
    void closing();
    void codeCheck();
    void itaWebWindowReach();
};

void TestGuideModel::keyAndEntry()
{
    Fixture f;
    QVERIFY(readyModel(f, GUIDE_RIGHTS, R"("entityType":"osek_patur")"));
    AppModel &app = *f.model;
    QCOMPARE(GuideStore::of(app).key(), QString("b1"));
    QCOMPARE(GuideStore::of(app).load(), GuideState());
    // No list of documents yet is not the same as an empty list: the first gives no entry, the
    // second gives the card.
    QCOMPARE(guideMode(app, std::nullopt), std::nullopt);
    QCOMPARE(guideMode(app, QList<Doc>()), std::optional<GuideMode>(GuideMode::card));
    QVERIFY(!GuideStore::of(app).invoice()); // the business's own entity: exempt
    store(f, "b1", R"({"draftUid":"d1","later":true,"ent":"company"})");
    // The entity stored in the guide outweighs the business's own: "company" over osek_patur turns
    // invoice() true.
    QVERIFY(GuideStore::of(app).invoice());
    const Doc draft = doc(R"("id":"d1","status":"draft")");
    // The row needs the saved draft to be the only document and still a draft. The next two lines
    // break one condition each: the same id already issued, then a second document beside it.
    QCOMPARE(guideMode(app, QList<Doc>{draft}), std::optional<GuideMode>(GuideMode::row));
    QCOMPARE(guideMode(app, QList<Doc>{doc(R"("id":"d1","status":"issued")")}), std::nullopt);
    QCOMPARE(guideMode(app, QList<Doc>{draft, doc(R"("id":"d2","status":"draft")")}), std::nullopt);
    store(f, "b1", R"({"draftUid":"  "})");
    // The two blank ids are equal as text, yet a blank draftUid counts as no draft and matches
    // nothing.
    QCOMPARE(guideMode(app, QList<Doc>{doc(R"("id":"  ","status":"draft")")}), std::nullopt);

    // Without "clients.edit" there is no entry.
    Fixture g;
    QVERIFY(readyModel(g, {"documents.draft", "documents.issue"}));
    QCOMPARE(guideMode(*g.model, QList<Doc>()), std::nullopt);

    // Signed out: "anon" while the guide runs without an account, else "".
    Fixture h;
    QVERIFY(h.start());
    // Set before the model is made, so that its first question about the account already gets the
    // 401 that leads to signedOut.
    h.server.on("GET", "/api/me", ScriptedReply::error(401, "unauthenticated", "x"));
    AppModel &out = h.make();
    QVERIFY(until([&] { return out.phase() == Phase::signedOut; }));
    QCOMPARE(GuideStore::of(out).key(), QString());
    AppModelTest::setAnonWanted(out, true);
    // The key is worked out at each call: the same application gave an empty one a moment ago.
    QCOMPARE(GuideStore::of(out).key(), QString("anon"));
    h.prefs->setText("guide:anon", R"({"name":"רון","step":3})");
    QCOMPARE(GuideStore::of(out).load().name, QString("רון"));
    ModelPtr<GuideModel> anonHeld(new GuideModel(out, 3));
    GuideModel &anon = *anonHeld;
    QVERIFY(anon.anon() && anon.askTerms());
    QCOMPARE(anon.step(), 2); // a saved anonymous state at step 3 reopens at page 2
    // The planted JSON has no bizStep; opening at page 2 sets it.
    QVERIFY(anon.st().bizStep);
    QVERIFY(anon.prevAsk());
    QVERIFY(!GuideStore::of(out).invoice()); // no stored entity, no business
}

void TestGuideModel::amounts_data()
{
    QTest::addColumn<QByteArray>("entity");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("net");
    QTest::addColumn<QString>("vat");
    // 1000 / 1.18 = 847.457..., so the net is 847.46 and the VAT 152.54, which add up to the 1000
    // typed.
    QTest::newRow("VAT included") << QByteArray("osek_murshe") << R"({"amount":"1000","incVat":true})"
                                  << "tax_invoice" << "847.46" << "152.54";
    // 1234.50 * 0.18 = 222.21. The net is expected as 1234.5 because the test normalizes it before
    // printing.
    QTest::newRow("VAT on top, shekel sign and grouping")
        << QByteArray("company") << R"({"amount":"₪1,234.50"})" << "tax_invoice" << "1234.5" << "222.21";
    // One digit after the comma makes it a decimal point: 1.5, with 0.27 of VAT. In the next row
    // three digits follow, so the comma groups thousands and the amount is 2000.
    QTest::newRow("decimal comma") << QByteArray("company") << R"({"amount":"1,5"})" << "tax_invoice" << "1.5"
                                   << "0.27";
    QTest::newRow("grouped thousands") << QByteArray("company") << R"({"amount":"₪2,000","paid":true})"
                                       << "tax_receipt" << "2000" << "360";
    // Text that is no number, zero and a negative amount all come out as 0 net and 0 VAT rather
    // than as an error.
    QTest::newRow("letters") << QByteArray("company") << R"({"amount":"abc"})" << "tax_invoice" << "0" << "0";
    QTest::newRow("zero") << QByteArray("company") << R"({"amount":"0"})" << "tax_invoice" << "0" << "0";
    QTest::newRow("negative") << QByteArray("company") << R"({"amount":"-5"})" << "tax_invoice" << "0" << "0";
    // An exempt business cannot keep the stored tax_invoice; being paid, it gets a receipt, and no
    // VAT is added.
    QTest::newRow("exempt, paid") << QByteArray("osek_patur") << R"({"amount":"100","paid":true,"typeKey":"tax_invoice"})"
                                  << "receipt" << "100" << "0";
    // incVat has no effect without VAT: the net stays 100 and is not divided by 1.18.
    QTest::newRow("amuta, not paid") << QByteArray("amuta") << R"({"amount":"100","incVat":true})" << "proforma"
                                     << "100" << "0";
    // A stored type is kept only if it suits the business: receipt falls back to tax_invoice here,
    // while proforma in the next row stays.
    QTest::newRow("VAT business ignores receipt") << QByteArray("osek_murshe") << R"({"amount":"10","typeKey":"receipt"})"
                                                  << "tax_invoice" << "10" << "1.8";
    QTest::newRow("chosen proforma") << QByteArray("osek_murshe") << R"({"amount":"10","typeKey":"proforma"})"
                                     << "proforma" << "10" << "1.8";
}

void TestGuideModel::amounts()
{
    QFETCH(QByteArray, entity);
    QFETCH(QString, state);
    QFETCH(QString, type);
    QFETCH(QString, net);
    QFETCH(QString, vat);
    Fixture f;
    // The raw string pieces close around the entity, giving for example "entityType":"company".
    QVERIFY(readyModel(f, GUIDE_RIGHTS, R"("entityType":")" + entity + R"(")"));
    store(f, "b1", state);
    ModelPtr<GuideModel> guideHeld(new GuideModel(*f.model, 1));
    GuideModel &guide = *guideHeld;
    QCOMPARE(guide.type(), type);
    QCOMPARE(guide.net().normalized().toString(), net);
    QCOMPARE(guide.vat().normalized().toString(), vat);
    if (guide.vatBiz())
        QCOMPARE(guide.rate(), dec("0.18")); // no catalog of the guide's own
    else
        QCOMPARE(guide.rate(), Decimal(0));
    QVERIFY(!guide.needs()); // no catalog: never
}

// Follows one model through prep3 and loadFirst, with the threshold, the client and the number
// changed in between. Later checks build on the state left by earlier ones, so blocks cannot be
// moved freely.
void TestGuideModel::catalogAndNumber()
{
    Fixture f;
    QVERIFY(readyModel(f, GUIDE_RIGHTS, R"("entityType":"osek_murshe")"));
    // The rate is 0.17 here, not the 0.18 the guide uses without its own catalog, so the checks
    // after prep3 show which catalog was used.
    f.server.on("GET", "/api/catalog",
                json(R"({"documentTypes":[{"key":"tax_invoice","name":"חשבונית מס שלנו"}],"vatRate":"0.17","allocationThreshold":"5000"})"));
    f.server.on("GET", "/api/numbering/next", json(R"({"nextNumber":1,"canSet":true})"));
    store(f, "b1", R"({"amount":"117","incVat":true,"clientUid":"c1"})");
    Client withTax;
    withTax.id = "c1";
    withTax.taxId = "123456782";
    AppModelTest::setGuideClients(*f.model, {withTax});
    ModelPtr<GuideModel> guideHeld(new GuideModel(*f.model, 3));
    GuideModel &guide = *guideHeld;
    QCOMPARE(guide.threshold1(), std::nullopt); // the application's catalog states none
    // Kept so that it can be put back: the two checks around it tell a catalog that states no
    // threshold (none) from a missing catalog (5000).
    const auto opening = BusinessStore::of(*f.model).catalog();
    AppModelTest::setCatalog(*f.model, std::nullopt);
    QCOMPARE(guide.threshold1(), std::optional<Decimal>(5000)); // no catalog at all: 5000
    AppModelTest::setCatalog(*f.model, opening);
    Async::waitFor(guide.prep3());
    QCOMPARE(guide.rate(), dec("0.17"));
    // 117 with VAT included is 117 / 1.17 = 100 net and 17 VAT.
    QCOMPARE(guide.net(), Decimal(100));
    QCOMPARE(guide.vat(), Decimal(17));
    // The catalog's own name wins, then the built-in one for a type the catalog leaves out, and a
    // type with neither gives an empty name.
    QCOMPARE(guide.typeName("tax_invoice"), QString("חשבונית מס שלנו"));
    QCOMPARE(guide.typeName("proforma"), QString("חשבון עסקה"));
    QCOMPARE(guide.typeName("quote"), QString());
    QVERIFY(guide.first() && guide.prevAsk());
    // A next number of 1 that may still be set makes this the first document, and the guide fills
    // in 100001 instead of 1.
    QCOMPARE(guide.st().num, QString("100001"));
    QCOMPARE(stored(f).num, QString("100001")); // saved
    // The numbering read has to be the last request the server saw, and it asks for the guide's
    // current type.
    QCOMPARE(f.server.lastRequest().target, QByteArray("/api/numbering/next?type=tax_invoice"));

    // The threshold: exactly 5000.00 is not above it, 5000.01 is.
    GuideState st = guide.st();
    // With incVat off the net equals the typed amount, so 5000 and 5000.01 fall exactly on either
    // side of the threshold.
    st.incVat = false;
    st.amount = "5000";
    guide.set(st);
    QVERIFY(!guide.needs() && !guide.needsTax1());
    st.amount = "5000.01";
    st.alloc = "none";
    guide.set(st);
    QVERIFY(guide.needs());
    QVERIFY(!guide.needsTax1()); // the guide's client has a tax id
    QVERIFY(!guide.noAlloc());
    // An id found in no client counts as a client without a tax id. Only now does the stored alloc
    // "none" take effect: noAlloc() was false with the same value while the tax id was known.
    st.clientId = "nobody";
    guide.set(st);
    QVERIFY(guide.needsTax1() && guide.noAlloc());

    // A typed number is never replaced; a number that cannot be set is not kept.
    f.server.on("GET", "/api/numbering/next", json(R"({"nextNumber":1,"canSet":false})"));
    st.num = "17";
    guide.set(st);
    // The next number is still 1, but canSet false is enough to end first() and the question about
    // earlier documents. With no question asked, prevOk() holds though no answer is stored.
    Async::waitFor(guide.loadFirst());
    QVERIFY(!guide.first() && !guide.prevAsk());
    QVERIFY(guide.prevOk());
    QCOMPARE(guide.st().num, QString("17"));
}

void TestGuideModel::steps()
{
    Fixture f;
    QVERIFY(readyModel(f, GUIDE_RIGHTS, R"("entityType":"company")"));
    ModelPtr<GuideModel> doneHeld(new GuideModel(*f.model, 2));
    GuideModel &done = *doneHeld;
    QCOMPARE(done.step(), 3); // the details are there: page 2 is skipped
    // The skipped page is not counted, so page 3 is shown to the user as 2; when page 2 is needed,
    // further down, 3 is shown as 3.
    QCOMPARE(done.shownStep(), 2);
    done.back();
    // Going back also passes over the skipped page, from 3 straight to 1.
    QCOMPARE(done.step(), 1);
    done.setStep(0);
    done.back();
    // From step 0 the way back leads to page 3, not to a lower number.
    QCOMPARE(done.step(), 3);

    Fixture g;
    // Pending details are what keep page 2 in the guide.
    QVERIFY(readyModel(g, GUIDE_RIGHTS, R"("detailsPending":true)"));
    ModelPtr<GuideModel> pendingHeld(new GuideModel(*g.model, 2));
    GuideModel &pending = *pendingHeld;
    QCOMPARE(pending.step(), 2);
    QVERIFY(pending.st().bizStep);
    QVERIFY(!stored(g).bizStep); // in memory until the next save
    pending.setStep(3);
    QCOMPARE(pending.shownStep(), 3);
    pending.setErr(QString("x"));
    pending.back();
    QCOMPARE(pending.step(), 2);
    // The error belongs to the page that was left, so going back clears it.
    QVERIFY(!pending.err());
}

// The rows follow the order of the checks: name, entity, number, earlier documents, last number.
// Each fills in what the rows before it lacked, because only the first failure is reported.
void TestGuideModel::checks_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("err");
    QTest::addColumn<QString>("errFor");
    QTest::addColumn<bool>("taxLeft");
    // A name of spaces counts as missing.
    QTest::newRow("no official name") << R"({"legal":"  ","ent":"company","tax":"1"})" << false
                                      << "יש להזין את שם העסק הרשמי" << "legal" << false;
    QTest::newRow("no entity") << R"({"legal":"א","tax":"1"})" << false << "יש לבחור את סוג העסק" << "ent" << false;
    // The wording for a missing number depends on the entity; this row and the next three cover
    // the variants.
    QTest::newRow("company without number") << R"({"legal":"א","ent":"company"})" << false
                                            << "צריך את הח.פ. כדי להמשיך." << "tax" << false;
    QTest::newRow("amuta without number") << R"({"legal":"א","ent":"amuta"})" << false
                                          << "צריך את מספר העמותה כדי להמשיך." << "tax" << false;
    QTest::newRow("partnership without number") << R"({"legal":"א","ent":"partnership"})" << false
                                                << "צריך את מספר השותפות כדי להמשיך." << "tax" << false;
    QTest::newRow("dealer without number") << R"({"legal":"א","ent":"osek_patur"})" << false
                                           << "צריך את מספר העוסק כדי להמשיך." << "tax" << false;
    // A number that is present but wrong gives no text and no field; taxLeft alone marks it. It
    // differs from the accepted 123456782 only in its last digit.
    QTest::newRow("bad number") << R"({"legal":"א","ent":"company","tax":"123456789"})" << false << "" << "" << true;
    QTest::newRow("no earlier-documents answer") << R"({"legal":"א","ent":"company","tax":"123456782"})" << false
                                                 << "בחרו אם כבר הוצאתם מסמכים לעסק הזה." << "prev" << false;
    QTest::newRow("last number 0") << R"({"legal":"א","ent":"company","tax":"123456782","prev":"yes","last":"0"})"
                                   << false << "מספר המסמך צריך להיות מספר שלם, מ-1 ומעלה" << "last" << false;
    QTest::newRow("last number 12a") << R"({"legal":"א","ent":"company","tax":"123456782","prev":"yes","last":"12a"})"
                                     << false << "מספר המסמך צריך להיות מספר שלם, מ-1 ומעלה" << "last" << false;
    QTest::newRow("last number fine") << R"({"legal":"א","ent":"company","tax":"123456782","prev":"yes","last":"999999998"})"
                                      << true << "" << "" << false;
    // Choosing to import later stands in for the last number, which is otherwise required after
    // "yes".
    QTest::newRow("will import") << R"({"legal":"א","ent":"company","tax":"123456782","prev":"yes","thenImport":true})"
                                 << true << "" << "" << false;
    QTest::newRow("nothing before") << R"({"legal":"א","ent":"company","tax":"123456782","prev":"no"})" << true << ""
                                    << "" << false;
}

void TestGuideModel::checks()
{
    QFETCH(QString, state);
    QFETCH(bool, ok);
    QFETCH(QString, err);
    QFETCH(QString, errFor);
    QFETCH(bool, taxLeft);
    Fixture f;
    // The terms start as not accepted, so the first detailsOk() fails in every row, even where the
    // details themselves are fine.
    QVERIFY(readyModel(f, GUIDE_RIGHTS, R"("entityType":"company")", R"("termsAccepted":false)"));
    f.server.on("GET", "/api/numbering/next", json(R"({"nextNumber":5,"canSet":true})"));
    store(f, "b1", state);
    ModelPtr<GuideModel> guideHeld(new GuideModel(*f.model, 1));
    GuideModel &guide = *guideHeld;
    Async::waitFor(guide.loadFirst()); // the earlier-documents question is asked
    QVERIFY(guide.askTerms());
    QCOMPARE(guide.detailsOk(), false); // the consent is missing at the least
    QCOMPARE(guide.err().value_or(QString()), err);
    QCOMPARE(guide.errFor().value_or(QString()), errFor);
    QCOMPARE(guide.taxLeft(), taxLeft);
    // The missing consent is pointed out only once everything else passes, so this flag equals the
    // row's ok.
    QCOMPARE(guide.termsMissing(), ok);
    guide.termsChanged(true);
    QVERIFY(!guide.termsMissing());
    // With the consent given, nothing but the row's own details decides the result.
    QCOMPARE(guide.detailsOk(), ok);
}

void TestGuideModel::closing()
{
    Fixture f;
    QVERIFY(readyModel(f, GUIDE_RIGHTS));
    AppModel &app = *f.model;
    // Made after the model is ready, so changes during the start are not counted. The count runs
    // on through both blocks: 1, then 2.
    const ChangeLog changes(app);
    {
        ModelPtr<GuideModel> guideHeld(new GuideModel(app, 1));
        GuideModel &guide = *guideHeld;
        GuideState st = guide.st();
        st.name = "לקוח";
        guide.set(st);
        QCOMPARE(stored(f).name, QString("לקוח"));
        // set() has already saved the state; it is removed here so that finding it again proves
        // close() writes it too.
        f.prefs->remove("guide:b1");
        guide.close();
        QCOMPARE(stored(f).name, QString("לקוח"));
        QVERIFY(f.sink->events.contains("guide_close:"));
        QCOMPARE(changes.everything(), 1); // the screens read again
    }
    {
        // The first block left both an event and a saved state behind; either would make the
        // checks that they are absent fail.
        f.sink->events.clear();
        f.prefs->remove("guide:b1");
        ModelPtr<GuideModel> guideHeld(new GuideModel(app, 1));
        GuideModel &guide = *guideHeld;
        // A finished guide leaves nothing to resume: close() saves no state and records no
        // guide_close, yet the screens still read again.
        guide.setDone(GuideDone{doc(R"("id":"d1")"), std::nullopt, "", false, ""});
        guide.close();
        QVERIFY(!f.prefs->contains("guide:b1"));
        QVERIFY(!f.sink->events.contains("guide_close:"));
        QCOMPARE(changes.everything(), 2);
    }
}

void TestGuideModel::codeCheck()
{
    Fixture f;
    QVERIFY(readyModel(f, GUIDE_RIGHTS, R"("entityType":"company")", R"("termsAccepted":false)"));
    f.server.on("POST", "/api/auth/code/verify", ScriptedReply::error(400, "bad_code", "הקוד שגוי"));
    store(f, "b1", R"({"legal":" א ","ent":"company","tax":"123456782"})");
    ModelPtr<GuideModel> guideHeld(new GuideModel(*f.model, 1));
    GuideModel &guide = *guideHeld;
    guide.verify("123456"); // no address yet: nothing
    QCOMPARE(guide.codeState(), GuideCodeState::idle);
    guide.setCodeTo(QString("dana@example.com"));
    guide.setCode("123456");
    guide.verify("123456"); // the consent is missing: the code waits
    // verify() keeps the code instead of sending it, and the state stays idle.
    QVERIFY(guide.held());
    QCOMPARE(guide.codeState(), GuideCodeState::idle);
    // Waiting first lets a request sent by mistake arrive, so the count of 0 means something.
    QVERIFY(f.server.waitForIdle());
    QCOMPARE(f.count("POST", "/api/auth/code/verify"), 0);
    guide.termsChanged(true); // runs the held code
    // The state changes within termsChanged() itself, before any answer can be handled.
    QCOMPARE(guide.codeState(), GuideCodeState::checking);
    QVERIFY(until([&] { return guide.codeState() == GuideCodeState::bad; }));
    QCOMPARE(guide.codeNote(), std::optional<QString>("הקוד שגוי"));
    QVERIFY(!guide.held());

    // A blank message gives the guide's own words; a code typed meanwhile keeps the old state.
    f.server.on("POST", "/api/auth/code/verify", ScriptedReply::error(400, "bad_code", " ").after(200));
    guide.verify("123456");
    // The old state was bad as well, but verify() moves it to checking at once, so this waits for
    // the new answer.
    QVERIFY(until([&] { return guide.codeState() == GuideCodeState::bad; }));
    QCOMPARE(guide.codeNote(), std::optional<QString>("הקוד אינו נכון"));
    guide.verify("123456");
    QCOMPARE(guide.codeState(), GuideCodeState::checking);
    // The answer is delayed by 200 ms, so the code changes while its check is still under way.
    guide.setCode("654321");
    QVERIFY(f.server.waitForIdle());
    // Lets the late answer be handled, so that the unchanged state shows it was ignored and not
    // merely still to come.
    Async::drain();
    QCOMPARE(guide.codeState(), GuideCodeState::checking);

    // A held code of five characters is not checked when the consent comes.
    Fixture g;
    QVERIFY(readyModel(g, GUIDE_RIGHTS, R"("entityType":"company")", R"("termsAccepted":false)"));
    store(g, "b1", R"({"legal":"א","ent":"company","tax":"123456782"})");
    ModelPtr<GuideModel> fiveHeld(new GuideModel(*g.model, 1));
    GuideModel &five = *fiveHeld;
    five.setCodeTo(QString("a@b.co"));
    five.setCode("12345");
    five.verify("12345");
    // The length plays no part in holding a code; it is looked at when the consent arrives, and
    // five characters then start no check.
    QVERIFY(five.held());
    five.termsChanged(true);
    QCOMPARE(five.codeState(), GuideCodeState::idle);
}

// The tax authority's web window reaches the server as this session through the
// guide: its address and cookie, the server's callback page told from the
// authority's own pages, and the terms' pages under the same server.
void TestGuideModel::itaWebWindowReach()
{
    Fixture f;
    QVERIFY(readyModel(f, GUIDE_RIGHTS));
    ModelPtr<GuideModel> guideHeld(new GuideModel(*f.model, 3));
    GuideModel &g = *guideHeld;
    const QString server = f.server.baseUrl();
    const GuideModel::ItaWebAccess access = g.itaWebAccess();
    QCOMPARE(access.server, server);
    QCOMPARE(access.cookie, std::optional<QString>(QStringLiteral("sid=s1")));
    // Both the server's address and the callback path must match, and a query may follow. The next
    // two lines fail one part each: another host, then another path on this server.
    QVERIFY(g.itaCallbackPage(server + QStringLiteral("/api/ita/callback?state=1")));
    QVERIFY(!g.itaCallbackPage(QStringLiteral("https://secapp.taxes.gov.il/consent")));
    QVERIFY(!g.itaCallbackPage(server + QStringLiteral("/api/other")));
    QCOMPARE(g.serverPage(QStringLiteral("terms")), server + QStringLiteral("/terms"));

    // Signed out, the window is given no cookie to send.
    f.store->setCookie(std::nullopt);
    // Asked anew, because the access taken above was filled in while the cookie was still there.
    QCOMPARE(g.itaWebAccess().cookie, std::nullopt);
}

PELVO_TEST_MAIN(TestGuideModel)
#include "tst_guidemodel.moc"
