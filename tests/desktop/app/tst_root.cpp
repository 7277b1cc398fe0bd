#include "Core/ui/watch/ChangeWatch.h"
#include "Core/ui/AppStores.h"
#include "Desktop/App/MAsks.h"
#include "Desktop/App/MRoot.h"
#include "Desktop/App/MSignInNote.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MToast.h"
#include "Desktop/Window/MTopBar.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Components/WebOpen.h"
#include "desktop/AppTestSupport.h"
#include "desktop/LayoutCheck.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"
#include "Core/ui/business/BusinessStore.h"

#include <QClipboard>
#include <QRegularExpression>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include <atomic>

using namespace AppTest;

namespace {

// A root view with its router over a model of the demo server: signed out, or
// signed in and working in the first business.
struct DemoRoot
{
    enum Start { signedOut, signedIn };

    Fixture f;
    AppModel *m = nullptr;
    MRouter router;
    std::unique_ptr<MRoot> root;

    bool start(Start how = signedOut)
    {
        if (how == signedIn) {
            m = readyDemo(f);
        } else if (f.startDemo()) {
            m = &f.make();
        }
        if (!m)
            return false;
        root = std::make_unique<MRoot>(*m, router);
        return true;
    }
};

} // namespace

// The root view shows one screen per session phase, rebuilds the shell for
// another business, resets the router when the business changes or the user
// signs out, and follows the language.
class TestRoot : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }
    void init() { AppTest::useLang(QStringLiteral("he")); }

    // Another business: a new shell and one home tab; signing out: one home tab
    // and the alerts panel closed.
    void businessSwitchAndSignOutResetTheRouter()
    {
        DemoRoot r;
        QVERIFY(r.start(DemoRoot::signedIn));
        AppModel *m = r.m;
        MRoot &root = *r.root;
        MRouter &router = r.router;
        QCOMPARE(root.screen(), MRoot::Screen::shell);
        QPointer<QWidget> shell = root.screenView();

        router.newTab(MScreen(MScreen::Kind::docs));
        QCOMPARE(router.tabs().size(), 2);
        BusinessStore::of(*m).switchBusiness(QString::fromLatin1(DemoService::SECOND_BUSINESS));
        QVERIFY(until([&] {
            return m->phase() == Phase::ready && BusinessStore::of(*m).business()
                   && BusinessStore::of(*m).business()->id == QLatin1String(DemoService::SECOND_BUSINESS);
        }));
        QCOMPARE(root.screen(), MRoot::Screen::shell);
        QVERIFY(root.screenView() != shell.data());
        QCOMPARE(router.tabs().size(), 1);
        QCOMPARE(router.current().top(), MScreen(MScreen::Kind::home));

        router.newTab(MScreen(MScreen::Kind::clients));
        router.setAlertsOpen(true);
        m->logout();
        QVERIFY(until([&] { return m->phase() == Phase::signedOut; }));
        QCOMPARE(root.screen(), MRoot::Screen::signIn);
        QCOMPARE(router.tabs().size(), 1);
        QVERIFY(!router.alertsOpen());
    }

    // Signing out ends the session's reads: the screens that were open (home,
    // the accountant's files) read nothing more once the sign-out has begun.
    void signOutReadsNothingMore()
    {
        DemoRoot r;
        QVERIFY(r.start(DemoRoot::signedIn));
        AppModel *m = r.m;
        r.root->resize(1280, 860);
        r.router.newTab(MScreen(MScreen::Kind::cpafiles));
        const auto accountantRead = [&] {
            const QList<RecordedRequest> all = r.f.server.requests();
            return std::any_of(all.begin(), all.end(), [](const RecordedRequest &request) {
                return request.target.startsWith("/api/accountant/files");
            });
        };
        QVERIFY(until(accountantRead));
        r.router.newTab(MScreen(MScreen::Kind::home));
        settle();
        const int before = r.f.server.requestCount();
        m->logout();
        QVERIFY(until([&] { return m->phase() == Phase::signedOut; }));
        settle();
        QStringList read;
        for (const RecordedRequest &request : r.f.server.requests()) {
            if (request.index >= before && request.method == "GET")
                read.append(QString::fromLatin1(request.target));
        }
        for (const QString &path : read) {
            for (const QStringView root : {u"/api/clients", u"/api/allocation-only", u"/api/documents",
                                           u"/api/accountant/files"})
                QVERIFY2(!path.startsWith(root), qPrintable(read.join(u' ')));
        }
    }

    void screenOfEveryPhase_data()
    {
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("screen");
        using S = MRoot::Screen;
        using K = Phase::Kind;
        QTest::newRow("starting") << int(K::Starting) << int(S::spinner);
        QTest::newRow("entering") << int(K::Entering) << int(S::spinner);
        QTest::newRow("signedOut") << int(K::SignedOut) << int(S::signIn);
        QTest::newRow("mfa") << int(K::Mfa) << int(S::signIn);
        QTest::newRow("pickBusiness") << int(K::PickBusiness) << int(S::pickBusiness);
        QTest::newRow("weakPassword") << int(K::WeakPassword) << int(S::note);
        QTest::newRow("setPassword") << int(K::SetPassword) << int(S::note);
        QTest::newRow("ready") << int(K::Ready) << int(S::shell);
        QTest::newRow("offline") << int(K::Offline) << int(S::offline);
    }

    void screenOfEveryPhase()
    {
        QFETCH(int, phase);
        QFETCH(int, screen);
        static const QHash<int, Phase> phases{
            {int(Phase::Kind::Starting), Phase::starting},   {int(Phase::Kind::Entering), Phase::entering},
            {int(Phase::Kind::SignedOut), Phase::signedOut}, {int(Phase::Kind::Mfa), Phase::mfa},
            {int(Phase::Kind::PickBusiness), Phase::pickBusiness},
            {int(Phase::Kind::WeakPassword), Phase::weakPassword},
            {int(Phase::Kind::SetPassword), Phase::setPassword}, {int(Phase::Kind::Ready), Phase::ready},
            {int(Phase::Kind::Offline), Phase::offline(QStringLiteral("אין חיבור"))}};
        QCOMPARE(int(MRoot::screenOf(phases[phase])), screen);

        // The view itself: made with the phase, the screen it shows follows it. (The
        // shell wants a business: the switch test below shows it with one.)
        if (screen == int(MRoot::Screen::shell))
            return;
        DemoRoot r;
        QVERIFY(r.start());
        AppModel &m = *r.m;
        MRoot &root = *r.root;
        root.resize(1280, 860);
        AppModelTest::setPhase(m, phases[phase]);
        QCOMPARE(int(root.screen()), screen);
        QVERIFY(root.screenView());
        QVERIFY(root.screenView()->isVisibleTo(&root));
    }

    void signInScreenStaysThroughItsSecondStep()
    {
        DemoRoot r;
        QVERIFY(r.start());
        AppModel &m = *r.m;
        MRoot &root = *r.root;
        AppModelTest::setPhase(m, Phase::signedOut);
        QPointer<QWidget> first = root.screenView();
        AppModelTest::setPhase(m, Phase::mfa);
        QCOMPARE(root.screenView(), first.data());
        AppModelTest::setPhase(m, Phase::entering);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
    }

    void notesAndTheirButtons()
    {
        QList<QUrl> opened; // outlives the view that reports to it
        DemoRoot r;
        QVERIFY(r.start());
        AppModel &m = *r.m;
        MRoot &root = *r.root;
        root.openBrowser = [&](const QUrl &u) { opened.append(u); };

        AppModelTest::setPhase(m, Phase::weakPassword);
        auto *note = qobject_cast<MSignInNote *>(root.screenView());
        QVERIFY(note);
        QCOMPARE(note->text(), MRoot::WEAK_PASSWORD_NOTE);
        AppModelTest::setPhase(m, Phase::setPassword);
        note = qobject_cast<MSignInNote *>(root.screenView());
        QVERIFY(note);
        QCOMPARE(note->text(), MRoot::SET_PASSWORD_NOTE);

        note->browserButton()->click();
        QCOMPARE(opened, QList<QUrl>{QUrl(r.f.server.baseUrl())});
    }

    // With no browser to take an address, the address is on the clipboard and a
    // toast says so; a browser that takes it leaves both alone.
    void noBrowserCopiesTheAddressAndSaysSo()
    {
        DemoRoot r;
        QVERIFY(r.start());
        AppModel &m = *r.m;
        bool browserThere = false;
        WebOpen::setDesktop([&](const QUrl &) { return browserThere; });
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));

        const QUrl page(QStringLiteral("https://pelvo.example/help"));
        QVERIFY(!WebOpen::browse(page));
        QCOMPARE(QGuiApplication::clipboard()->text(), page.toString());
        QVERIFY(m.toast());
        QCOMPARE(m.toast()->text, MRoot::NO_BROWSER_NOTE);

        AppModelTest::setToast(m, std::nullopt);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        browserThere = true;
        QVERIFY(WebOpen::browse(page));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        QVERIFY(!m.toast());
        WebOpen::setDesktop(nullptr);
    }

    // The server goes down while the user works in a business. A switch to another
    // business that never reached it says why on the toast, in the interface's
    // language, with the business it left still on screen; once the server is back
    // the switch is made.
    void switchWhileTheServerIsDown_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("shown");
        QTest::newRow("he") << "he" << QStringLiteral("אין חיבור לשרת. בדקו את חיבור האינטרנט ונסו שוב.");
        QTest::newRow("en") << "en" << QStringLiteral("No connection to the server. Check your internet connection and try again.");
    }

    void switchWhileTheServerIsDown()
    {
        QFETCH(QString, lang);
        QFETCH(QString, shown);
        AppTest::useLang(lang);
        DemoRoot r;
        QVERIFY(r.start(DemoRoot::signedIn));
        AppModel *m = r.m;
        MRoot &root = *r.root;
        root.resize(1280, 860);
        r.router.newTab(MScreen(MScreen::Kind::docs));
        QVERIFY(settle());
        const quint16 port = r.f.server.port();
        r.f.server.stop();
        BusinessStore::of(*m).switchBusiness(QString::fromLatin1(DemoService::SECOND_BUSINESS));
        QVERIFY(until([&] { return !BusinessStore::of(*m).switchingBusiness(); }));
        QCOMPARE(root.screen(), MRoot::Screen::shell);
        QCOMPARE(BusinessStore::of(*m).business()->id, QString::fromLatin1(DemoService::FIRST_BUSINESS));
        QVERIFY(root.toastView()->toast());
        QCOMPARE(I18n::t(root.toastView()->toast()->text), shown);

        QVERIFY(r.f.server.start(port));
        BusinessStore::of(*m).switchBusiness(QString::fromLatin1(DemoService::SECOND_BUSINESS));
        QVERIFY(until([&] {
            return m->phase() == Phase::ready && BusinessStore::of(*m).business()
                   && BusinessStore::of(*m).business()->id == QLatin1String(DemoService::SECOND_BUSINESS);
        }));
        QCOMPARE(root.screen(), MRoot::Screen::shell);
    }

    // A switch that may have reached the server, which then cannot say where the
    // session went: the screen that says the server cannot be reached, and its
    // retry, once the server is back, opens the business the session is in.
    void switchUnconfirmedShowsTheOfflineScreen()
    {
        DemoRoot r;
        QVERIFY(r.start(DemoRoot::signedIn));
        AppModel *m = r.m;
        MRoot &root = *r.root;
        root.resize(1280, 860);
        // The write reaches the server and its connection is cut before the answer;
        // so is the check after it, until the line is back.
        std::atomic<bool> cut{true};
        r.f.server.on("POST", "/api/session/business", ScriptedReply::closeConnection());
        r.f.server.also("GET", "/api/me", [&cut](const RecordedRequest &) -> std::optional<ScriptedReply> {
            if (cut)
                return ScriptedReply::closeConnection();
            return std::nullopt;
        });
        BusinessStore::of(*m).switchBusiness(QString::fromLatin1(DemoService::SECOND_BUSINESS));
        QVERIFY(until([&] { return !BusinessStore::of(*m).switchingBusiness(); }));
        QCOMPARE(r.f.server.requestsTo("POST", "/api/session/business").size(), 1);
        QCOMPARE(root.screen(), MRoot::Screen::offline);
        auto *error = root.screenView()->findChild<MError *>();
        QVERIFY(error && error->retryButton());
        QCOMPARE(error->messageText()->text(), QStringLiteral("אין חיבור לשרת. בדקו את חיבור האינטרנט ונסו שוב."));

        cut = false;
        error->retryButton()->click();
        QVERIFY(until([&] { return m->phase() == Phase::ready && BusinessStore::of(*m).business(); }));
        QCOMPARE(BusinessStore::of(*m).business()->id, QString::fromLatin1(DemoService::FIRST_BUSINESS)); // the demo never took the switch
        QCOMPARE(root.screen(), MRoot::Screen::shell);
    }

    void offlineRetryShowsTheSpinnerAndResolvesAgain()
    {
        Fixture f;
        QVERIFY(f.startDemo());
        AppModel &m = f.make();
        QVERIFY(until([&] { return m.phase() == Phase::signedOut; }));
        MRouter router;
        MRoot root(m, router);
        AppModelTest::setPhase(m, Phase::offline(QStringLiteral("אין חיבור לשרת")));
        QCOMPARE(root.screen(), MRoot::Screen::offline);
        auto *error = root.screenView()->findChild<MError *>();
        QVERIFY(error && error->retryButton());
        QList<MRoot::Screen> seen;
        connect(&m, &AppModel::phaseChanged, &root, [&] { seen.append(root.screen()); });
        error->retryButton()->click();
        QVERIFY(!seen.isEmpty());
        QCOMPARE(seen.first(), MRoot::Screen::spinner);
        QVERIFY(until([&] { return m.phase() == Phase::signedOut; }));
        QCOMPARE(root.screen(), MRoot::Screen::signIn);
    }

    void directionFollowsTheLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("rtl");
        QTest::newRow("he") << "he" << true;
        QTest::newRow("ar") << "ar" << true;
        QTest::newRow("en") << "en" << false;
        QTest::newRow("ru") << "ru" << false;
    }

    void directionFollowsTheLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(bool, rtl);
        DemoRoot r;
        QVERIFY(r.start());
        AppModel &m = *r.m;
        MRoot &root = *r.root;
        AppModelTest::setPhase(m, Phase::weakPassword);
        AppTest::useLang(QStringLiteral("he"));
        AppModelTest::setLang(m, QStringLiteral("he"));
        AppTest::useLang(lang);
        AppModelTest::setLang(m, lang);
        QCOMPARE(root.layoutDirection() == Qt::RightToLeft, rtl);
        QCOMPARE(root.locale().name(), I18n::locale(lang).name());
    }

    // Switching the language while signed in: the shown shell takes the new texts
    // at once, its widths follow them (nothing cut), and the account is told.
    void languageSwitchWhileSignedIn()
    {
        DemoRoot r;
        QVERIFY(r.start(DemoRoot::signedIn));
        AppModel &m = *r.m;
        MRoot &root = *r.root;
        root.resize(1280, 860);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        QCOMPARE(root.screen(), MRoot::Screen::shell);
        auto *bar = root.findChild<MTopBar *>();
        QVERIFY(bar);
        QCOMPARE(bar->searchField()->placeholderText(), QStringLiteral("חיפוש"));

        m.chooseLang(QStringLiteral("en"));
        QCOMPARE(root.layoutDirection(), Qt::LeftToRight);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(bar->searchField()->placeholderText(), QStringLiteral("Search"));
        QCOMPARE(bar->titleText(), QStringLiteral("Home"));
        const QList<ViewkitTest::DrawnText> drawn = ViewkitTest::drawnTexts(bar);
        for (const ViewkitTest::DrawnText &t : drawn)
            QVERIFY2(!t.text.contains(QChar(0x2026)), qPrintable(t.text));
        QVERIFY(until([&] { return r.f.count("PUT", "/api/me/lang") == 1; }));
        QCOMPARE(r.f.server.requestsTo("PUT", "/api/me/lang").constFirst().json().value("lang").toString(),
                 QStringLiteral("en"));
        m.chooseLang(QStringLiteral("he"));
        QCOMPARE(bar->searchField()->placeholderText(), QStringLiteral("חיפוש"));
    }

    // The prompts and the toast lie over every screen, sign-in included.
    void layersLieAboveTheScreen()
    {
        DemoRoot r;
        QVERIFY(r.start());
        AppModel &m = *r.m;
        MRoot &root = *r.root;
        root.resize(1100, 700);
        root.show();
        AppModelTest::setPhase(m, Phase::weakPassword);
        m.toast(QStringLiteral("נשמר"));
        QVERIFY(root.toastView()->toast());
        QCOMPARE(root.toastView()->toast()->text, QStringLiteral("נשמר"));
        const QObjectList kids = root.children();
        const auto at = [&](QObject *o) { return kids.indexOf(o); };
        QVERIFY(at(root.screenView()) < at(root.asks()));
        QVERIFY(at(root.asks()) < at(root.toastView()));
        QCOMPARE(root.asks()->geometry(), root.rect());
        // The toast's own timer ending clears the model's toast.
        Q_EMIT root.toastView()->expired(m.toast()->id);
        QVERIFY(!m.toast());
    }

    void watchersFollowTheWindowInFront()
    {
        DemoRoot r;
        QVERIFY(r.start(DemoRoot::signedIn));
        AppModel *m = r.m;
        MRoot &root = *r.root;
        root.show();
        root.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&root));
        QVERIFY(until([&] { return root.sceneActive(); }));
        // In front and working: the change check has run for this business.
        QVERIFY(until([&] { return AppStores::of(*m).changeWatch().freshBiz() == BusinessStore::of(*m).business()->id; }));
        root.hide();
        QVERIFY(!root.sceneActive());
    }
};

PELVO_TEST_MAIN(TestRoot)
#include "tst_root.moc"
