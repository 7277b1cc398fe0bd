// The main road against the demo business over real sockets: each way of
// signing in reaches the ready phase with the user and the business loaded; a
// session ended elsewhere returns to the sign-in screen with its note; switching
// business opens the other one; signing out forgets the session; nothing the
// stores held of one business is left after a switch or a sign-out.

#include "Core/data/I18n.h"
#include "Core/ui/books/BooksStore.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/auth/BrowserSignIn.h"
#include "Core/ui/bank/BankStore.h"
#include "Core/ui/cases/CasesStore.h"
#include "Core/ui/editor/EditorStore.h"
#include "Core/ui/home/HomeModel.h"
#include "Core/ui/import/ImportModel.h"
#include "Core/ui/notices/NoticesStore.h"
#include "Core/ui/payroll/PayrollStore.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Core/ui/support/SupportStore.h"
#include "Core/ui/vat/VatStore.h"
#include "core/ui/AppModelTestSupport.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"
#include "tests/TestWrites.h"
#include "Core/ui/business/BusinessStore.h"

#include <QNetworkAccessManager>
#include <QPointer>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <chrono>
#include <optional>
#include <stdexcept>

using namespace ModelTest;

namespace {


bool readyWith(const AppModel &m, const QString &businessId)
{
    return m.phase() == Phase::ready && BusinessStore::of(m).business() && BusinessStore::of(m).business()->id == businessId;
}

// Ends the session on the server, as a sign-out on another device would.
void endSessionElsewhere(Fixture &f)
{
    QNetworkAccessManager network;
    QNetworkRequest request(f.server.url("/api/auth/logout"));
    request.setRawHeader("Cookie", f.store->cookie().value_or(QString()).toUtf8());
    QNetworkReply *reply = network.post(request, QByteArray());
    QVERIFY(until([reply] { return reply->isFinished(); }));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    delete reply;
}

// What the browser is sent to by the page at the address: its "Location".
QUrl pageTarget(const QUrl &page)
{
    QNetworkAccessManager network;
    QNetworkRequest request(page);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = network.get(request);
    if (!until([reply] { return reply->isFinished(); }))
        throw std::runtime_error("no answer from the sign-in page"); // a hang, never an empty address
    const QUrl target(QString::fromUtf8(reply->rawHeader("Location")));
    delete reply;
    return target;
}

// Work handed to the application model to finish after its screen went (as the
// home page hands over its loads): it reads a store as it goes.
class HandedWork : public QObject
{
public:
    HandedWork(AppModel &app, int &ended) : QObject(&app), app(app), ended(ended) {}
    ~HandedWork() override
    {
        AppStores::of(app).vat().setVatReminder(std::nullopt);
        ++ended;
    }

private:
    AppModel &app;
    int &ended;
};

} // namespace

class TestAppModelDemo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    void signsIn_data();
    void signsIn();
    void demoTradeOpensItsBusiness_data();
    void demoTradeOpensItsBusiness();
    void expiredSessionSignsOut();
    void switchingOpensTheOtherBusiness();
    void signOutForgetsTheSession();
    void nothingOfOneBusinessInAnother_data();
    void nothingOfOneBusinessInAnother();
    void restartWithSessionOpensBusiness();
    void handedWorkEndsWhileTheStoresAreWhole_data();
    void handedWorkEndsWhileTheStoresAreWhole();
    void closeDownAnswersAtItsLimit();
    void browserSignInReturnsAfterRestart_data();
    void browserSignInReturnsAfterRestart();
};

void TestAppModelDemo::signsIn_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("event");
    QTest::newRow("password") << "password" << "Dana@Example.com" << "login:password";
    QTest::newRow("mailed code") << "code" << "dana@example.com" << "sign_up:email";
    QTest::newRow("demo account") << "demo" << "" << "login:demo";
}

void TestAppModelDemo::signsIn()
{
    QFETCH(QString, how);
    QFETCH(QString, email);
    QFETCH(QString, event);
    Fixture f;
    QVERIFY(f.startDemo());
    AppModel &m = f.make();
    QCOMPARE(m.phase(), Phase::signedOut); // no session: no request at all
    QCOMPARE(f.server.requestCount(), 0);

    QString failure;
    if (how == QLatin1String("password"))
        failure = outcomeOf(m.login(QStringLiteral("  Dana@Example.com\n"), QStringLiteral("secret")));
    else if (how == QLatin1String("code"))
        failure = outcomeOf(m.codeVerify(QStringLiteral(" DANA@example.COM "), QStringLiteral("123456")));
    else
        failure = outcomeOf(m.demoLogin());
    QCOMPARE(failure, QString());
    QVERIFY(m.phase() == Phase::entering || m.phase() == Phase::ready);

    QVERIFY(until([&] { return readyWith(m, QString::fromLatin1(DemoService::FIRST_BUSINESS)); }));
    QVERIFY(m.me());
    QCOMPARE(m.me()->businessId, QString::fromLatin1(DemoService::FIRST_BUSINESS));
    QCOMPARE(BusinessStore::of(m).business()->tradeName, QStringLiteral("סטודיו הדגמה"));
    QVERIFY(BusinessStore::of(m).catalog());
    QCOMPARE(BusinessStore::of(m).catalog()->types.size(), 5); // the studio issues invoice-receipts and credit notes too
    QCOMPARE(m.businesses().size(), 5); // the third was opened a moment ago; then the law office and the landlord
    QCOMPARE(BusinessStore::of(m).design().templateName, QStringLiteral("classic"));
    QVERIFY(f.store->cookie().has_value());
    if (!email.isEmpty())
        QCOMPARE(f.store->email(), std::optional<QString>(email));
    // The held sign-in event goes out once the user is known.
    QVERIFY(f.sink->events.contains(event));
    // The first screens' lists were read while opening, and suggestions follow
    // the business's line of activity.
    QVERIFY(until([&] { return f.count("GET", "/api/documents") >= 1 && f.count("GET", "/api/clients") >= 1; }));
    QVERIFY(until([&] { return BusinessStore::of(m).suggestions().has_value(); }));
    QCOMPARE(BusinessStore::of(m).suggestions()->titles.size(), 2);
}

void TestAppModelDemo::demoTradeOpensItsBusiness_data()
{
    QTest::addColumn<std::optional<QString>>("kind");
    QTest::addColumn<QString>("business");
    QTest::addColumn<QString>("name");
    QTest::newRow("none chosen") << std::optional<QString>() << QString::fromLatin1(DemoService::FIRST_BUSINESS)
                                 << QStringLiteral("סטודיו הדגמה");
    QTest::newRow("law office") << std::optional<QString>(QStringLiteral("lawyer"))
                                << QString::fromLatin1(DemoService::LAW_BUSINESS)
                                << QStringLiteral("שחר ושות׳ עורכי דין");
    QTest::newRow("landlord") << std::optional<QString>(QStringLiteral("landlord"))
                              << QString::fromLatin1(DemoService::LANDLORD_BUSINESS) << QStringLiteral("נכסי גפן");
    QTest::newRow("clinic, a trade without a business") << std::optional<QString>(QStringLiteral("clinic"))
                                                        << QString::fromLatin1(DemoService::FIRST_BUSINESS)
                                                        << QStringLiteral("סטודיו הדגמה");
}

// The demo entry's trades each open that trade's business, as the entry promises.
void TestAppModelDemo::demoTradeOpensItsBusiness()
{
    QFETCH(std::optional<QString>, kind);
    QFETCH(QString, business);
    QFETCH(QString, name);
    Fixture f;
    QVERIFY(f.startDemo());
    AppModel &m = f.make();
    QCOMPARE(outcomeOf(m.demoLogin(kind)), QString());
    QVERIFY(until([&] { return m.phase() == Phase::ready; }));
    QCOMPARE(BusinessStore::of(m).business()->id, business);
    const QString shown = BusinessStore::of(m).business()->tradeName.isEmpty() ? BusinessStore::of(m).business()->legalName : BusinessStore::of(m).business()->tradeName;
    QCOMPARE(shown, name);
}

void TestAppModelDemo::expiredSessionSignsOut()
{
    Fixture f;
    QVERIFY(f.startDemo());
    AppModel &m = f.make();
    QCOMPARE(outcomeOf(m.demoLogin()), QString());
    QVERIFY(until([&] { return readyWith(m, QString::fromLatin1(DemoService::FIRST_BUSINESS)); }));

    endSessionElsewhere(f);
    QCOMPARE(outcomeOf(BusinessStore::of(m).reloadBusiness()), QString()); // its reads fail quietly, one with 401

    QVERIFY(until([&] { return m.phase() == Phase::signedOut; }));
    QCOMPARE(m.signInNote(), std::optional<QString>(EXPIRED_NOTE));
    QVERIFY(!m.me());
    QVERIFY(!BusinessStore::of(m).business());
    QVERIFY(!BusinessStore::of(m).catalog());
    QVERIFY(m.businesses().isEmpty());
    QVERIFY(!f.store->cookie());

    // Signing in again clears the note.
    QCOMPARE(outcomeOf(m.login(QStringLiteral("dana@example.com"), QStringLiteral("pw"))), QString());
    QCOMPARE(m.signInNote(), std::nullopt);
    QVERIFY(until([&] { return m.phase() == Phase::ready; }));
}

void TestAppModelDemo::switchingOpensTheOtherBusiness()
{
    Fixture f;
    QVERIFY(f.startDemo());
    AppModel &m = f.make();
    QCOMPARE(outcomeOf(m.demoLogin()), QString());
    QVERIFY(until([&] { return readyWith(m, QString::fromLatin1(DemoService::FIRST_BUSINESS)); }));
    const ChangeLog changes(m);

    BusinessStore::of(m).switchBusiness(QString::fromLatin1(DemoService::SECOND_BUSINESS));
    QVERIFY(BusinessStore::of(m).switchingBusiness());
    QVERIFY(until([&] { return readyWith(m, QString::fromLatin1(DemoService::SECOND_BUSINESS)); }));
    QVERIFY(until([&] { return !BusinessStore::of(m).switchingBusiness() && changes.everything() == 1; }));
    QCOMPARE(changes.total(), 1); // the switch itself is announced by the business lifecycle alone
    QCOMPARE(m.me()->businessId, QString::fromLatin1(DemoService::SECOND_BUSINESS));
    QCOMPARE(BusinessStore::of(m).business()->legalName, QStringLiteral("הדגמה בע״מ"));
    // The second business has no trade name: the note names its legal name.
    QVERIFY(m.toast());
    QCOMPARE(toastText(m), QStringLiteral("עברת לעסק הדגמה בע״מ"));
    // The toast reads it in the interface's language, the name as it is.
    I18n::use(QStringLiteral("en"));
    QCOMPARE(I18n::t(toastText(m)), QStringLiteral("Switched to הדגמה בע״מ"));
    I18n::use(QStringLiteral("he"));
    QVERIFY(BusinessStore::of(m).catalog());
    QCOMPARE(f.count("POST", "/api/session/business"), 1);
}

void TestAppModelDemo::signOutForgetsTheSession()
{
    Fixture f;
    QVERIFY(f.startDemo());
    AppModel &m = f.make();
    QCOMPARE(outcomeOf(m.demoLogin()), QString());
    QVERIFY(until([&] { return m.phase() == Phase::ready; }));
    f.prefs->setText(QStringLiteral("nav:docs"), QStringLiteral("x"));

    m.logout();
    QVERIFY(until([&] { return m.phase() == Phase::signedOut; }));
    QCOMPARE(f.count("POST", "/api/auth/logout"), 1);
    QVERIFY(!f.store->cookie());
    QVERIFY(!m.me());
    QVERIFY(!BusinessStore::of(m).business());
    QCOMPARE(m.signInNote(), std::nullopt);
    QVERIFY(!f.prefs->contains(QStringLiteral("nav:docs")));
}

// What one business's stores hold (handed between screens or loaded) is gone
// once another business is open, and after signing out.
void TestAppModelDemo::nothingOfOneBusinessInAnother_data()
{
    QTest::addColumn<bool>("signOut");
    QTest::newRow("switched to another business") << false;
    QTest::newRow("signed out") << true;
}

void TestAppModelDemo::nothingOfOneBusinessInAnother()
{
    QFETCH(bool, signOut);
    Fixture f;
    QVERIFY(f.startDemo());
    AppModel &m = f.make();
    QCOMPARE(outcomeOf(m.demoLogin()), QString());
    QVERIFY(until([&] { return readyWith(m, QString::fromLatin1(DemoService::FIRST_BUSINESS)); }));
    QVERIFY(f.server.waitForIdle());

    RentalOffer rentalOffer;
    rentalOffer.clientId = QStringLiteral("c1");
    AppStores::of(m).rentals().handOver().prefill = rentalOffer;
    AppStores::of(m).rentals().handOver().known = QList<Rental>{Rental()};
    AppStores::of(m).rentals().handOver().one = Rental();
    AppStores::of(m).rentals().handOver().draft = RentalDraft();
    CaseOffer caseOffer;
    caseOffer.clientId = QStringLiteral("c1");
    AppStores::of(m).cases().shared().setPrefill(caseOffer);
    AppStores::of(m).feature<BooksStore>().setYear(2024);
    PayrollStore &payroll = AppStores::of(m).feature<PayrollStore>();
    payroll.startEdit(PayrollUpload::of(parsed(R"({"read":{"month":"2025-01"}})"), QStringLiteral("summary")));
    payroll.setList(QList<PayrollMonth>{});
    PelvoNotice notice;
    notice.id = QStringLiteral("n1");
    AppStores::of(m).notices().setPelvoNotices({notice});
    SupportView ask;
    ask.id = QStringLiteral("s1");
    AppStores::of(m).support().setSupportAsk(ask);
    BankTx tx;
    tx.name = QStringLiteral("העברה לספק");
    AppModelTest::setCashFind(m, tx);
    AppModelTest::setReceiptHint(m, EditorStore::ReceiptHint{QStringLiteral("d1"), *Decimal::strict(u"250")});
    AppModelTest::setMorningZip(m, QUrl::fromLocalFile(QStringLiteral("/tmp/backup.zip")));

    if (signOut) {
        m.logout();
        QVERIFY(until([&] { return m.phase() == Phase::signedOut; }));
    } else {
        BusinessStore::of(m).switchBusiness(QString::fromLatin1(DemoService::SECOND_BUSINESS));
        QVERIFY(until([&] { return readyWith(m, QString::fromLatin1(DemoService::SECOND_BUSINESS)); }));
    }
    QVERIFY(until([&] { return !payroll.edit(); }));
    QVERIFY(!AppStores::of(m).rentals().handOver().prefill && !AppStores::of(m).rentals().handOver().known);
    QVERIFY(!AppStores::of(m).rentals().handOver().one && !AppStores::of(m).rentals().handOver().draft);
    QVERIFY(!AppStores::of(m).cases().shared().prefill());
    QCOMPARE(AppStores::of(m).feature<BooksStore>().year(), 0);
    QVERIFY(!payroll.list());
    QVERIFY(!AppStores::of(m).support().supportAsk());
    for (const PelvoNotice &n : AppStores::of(m).notices().pelvoNotices())
        QVERIFY(n.id != u"n1");
    // What one screen handed to another goes with the business it was handed in.
    QVERIFY(!AppStores::of(m).feature<BankStore>().hasFind());
    QVERIFY(!AppStores::of(m).feature<EditorStore>().receiptHint());
    QVERIFY(!AppStores::of(m).feature<ImportModel>().morningZip());
}

void TestAppModelDemo::restartWithSessionOpensBusiness()
{
    Fixture f;
    QVERIFY(f.startDemo());
    {
        AppModel &m = f.make();
        QCOMPARE(outcomeOf(m.demoLogin()), QString());
        QVERIFY(until([&] { return m.phase() == Phase::ready; }));
    }
    f.model.reset(); // the program ends; the cookie stays in the secret store

    AppModel &again = f.make();
    QCOMPARE(again.phase(), Phase::starting);
    QVERIFY(until([&] { return readyWith(again, QString::fromLatin1(DemoService::FIRST_BUSINESS)); }));
    QVERIFY(!again.signedOutSeen());
    QVERIFY(!again.passkeyOffer());
}

// The program ends while a screen's retired model still has its loads on the
// wire: the store's shutdown ends that work while every store it may touch is
// whole, and the model goes with it; a child of the store goes before the stores.
// The same through the program's quit (closeDown), whose wait runs no loop of its
// own: it answers from the event loop once the work has ended.
void TestAppModelDemo::handedWorkEndsWhileTheStoresAreWhole_data()
{
    QTest::addColumn<bool>("quit");
    QTest::newRow("shutdown") << false;
    QTest::newRow("the program's quit") << true;
}

void TestAppModelDemo::handedWorkEndsWhileTheStoresAreWhole()
{
    QFETCH(bool, quit);
    Fixture f;
    QVERIFY(f.startDemo());
    int ended = 0;
    {
        AppModel &m = f.make();
        QCOMPARE(outcomeOf(m.demoLogin()), QString());
        QVERIFY(until([&] { return m.phase() == Phase::ready; }));
        f.http->forgetDocuments(); // the loads go to the server
        QPointer<HomeModel> home = new HomeModel(m);
        {
            ModelPtr<HomeModel> held(home.data());
            home->load();
            QVERIFY(home->loading());
        }
        QVERIFY(home); // retired, its loads not yet ended
        if (quit) {
            std::optional<bool> told;
            m.closeDown(std::chrono::milliseconds(Hang::MS), [&told](bool ended) { told = ended; });
            QVERIFY(!told);
            QVERIFY(until([&] { return told.has_value(); }));
            QVERIFY(*told);
        } else {
            QVERIFY(m.shutdown());
        }
        QVERIFY(!home);
        QCOMPARE(TaskScope::letGo(), 0);
        new HandedWork(m, ended);
    }
    f.model.reset();
    QCOMPARE(ended, 1);
}

// The program's quit gives the work on its way its time and no more: a write the
// server holds has the quit told that it did not end, at the time given.
void TestAppModelDemo::closeDownAnswersAtItsLimit()
{
    Fixture f;
    QVERIFY(f.startDemo());
    AppModel &m = f.make();
    QCOMPARE(outcomeOf(m.demoLogin()), QString());
    QVERIFY(until([&] { return m.phase() == Phase::ready; }));
    QVERIFY(f.server.waitForIdle());
    f.server.queue("POST", "/api/held", {ScriptedReply::never()});
    m.detached([http = f.http.get()]() -> Task<void> {
        auto writing = http->post(TestWrite::post, QStringLiteral("/api/held"));
        co_await std::move(writing);
    });
    QVERIFY(until([&] { return !f.server.requestsTo("POST", "/api/held").isEmpty(); }));
    std::optional<bool> told;
    m.closeDown(std::chrono::milliseconds(1), [&told](bool ended) { told = ended; });
    QVERIFY(until([&] { return told.has_value(); }));
    QVERIFY(!*told);
    // Answered late, the write still ends; nothing is told again.
    QVERIFY(f.server.respond(f.server.requestsTo("POST", "/api/held").constFirst().index, ScriptedReply::json(200, "{}")));
    QVERIFY(m.shutdown());
    QVERIFY(!*told);
}

void TestAppModelDemo::browserSignInReturnsAfterRestart_data()
{
    QTest::addColumn<bool>("apple");
    QTest::newRow("google") << false;
    QTest::newRow("apple") << true;
}

// The browser's page returns through the program's link after the program was
// restarted: the verifier kept in the secret store still proves the sign-in.
void TestAppModelDemo::browserSignInReturnsAfterRestart()
{
    QFETCH(bool, apple);
    Fixture f;
    QVERIFY(f.startDemo());
    {
        AppModel &m = f.make();
        Task<void> signingIn;
        if (apple)
            signingIn = BrowserSignIn::of(m).appleWebStart();
        else
            BrowserSignIn::of(m).googleStart();
        QVERIFY(f.platform->sessionOpen());
        f.platform->finish(std::nullopt); // the program ends while the browser is open
        if (apple)
            QVERIFY(until([&] { return signingIn.isDone(); }));
    }
    f.model.reset();
    const QUrl link = pageTarget(f.platform->opened.last());
    QCOMPARE(link.scheme(), QStringLiteral("mirul"));

    AppModel &m = f.make();
    QCOMPARE(m.phase(), Phase::signedOut);
    QVERIFY(BrowserSignIn::of(m).authLink(link));
    QVERIFY(until([&] { return readyWith(m, QString::fromLatin1(DemoService::FIRST_BUSINESS)); }));
    QVERIFY(m.me());
    QVERIFY(BusinessStore::of(m).catalog());
    QVERIFY(f.sink->events.contains(apple ? QStringLiteral("login:apple") : QStringLiteral("login:google")));
    // Used once.
    QVERIFY(!BrowserSignIn::of(m).authLink(link));
}

PELVO_TEST_GUILESS_MAIN(TestAppModelDemo)
#include "tst_appmodel_demo.moc"
