// The guide's later steps driven through its window over the demo's new business
// (details pending, terms to accept): the details with their hints by kind, the
// taken-number sheet, consent and its pulse, the numbering block, the allocation
// choice with the client's tax id, the connection page and the tax authority's
// web window (success, failure, closing and checking back, Escape), and the done
// page with and without an allocation number. Pictures of each piece in Hebrew
// and English, light and dark, under <build>/shots/firstinvoice/.

#include "Core/data/SessionStore.h"
#include "Core/ui/AppServices.h"
#include "Core/ui/home/HomeModel.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Home/Guide/GuideStores.h"
#include "Desktop/Home/Guide/GuideKit.h"
#include "Desktop/Home/Guide/MGuideWindow.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/ItaConnect/MItaWebView.h"
#include "Desktop/ItaConnect/WebWindow.h"
#include "Desktop/Home/MHome.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Components/WebOpen.h"
#include "desktop/AppTestSupport.h"
#include "desktop/lookshots.h"
#include "tests/AppModelTest.h"
#include "tests/DemoConsent.h"
#include "tests/TestMain.h"
#include "tests/server/DemoService.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/home/GuideStore.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QTest>

#include <algorithm>

using namespace AppTest;

namespace {

bool toThird(AppModel &app)
{
    BusinessStore::of(app).switchBusiness(QString::fromLatin1(DemoService::THIRD_BUSINESS));
    return until([&] {
        return app.phase() == Phase::ready && BusinessStore::of(app).business()
               && BusinessStore::of(app).business()->id == QLatin1String(DemoService::THIRD_BUSINESS) && app.me();
    });
}

template<class T>
T *named(QWidget *in, const char *name)
{
    return in->findChild<T *>(QString::fromLatin1(name));
}

bool hasText(QWidget *in, const QString &text)
{
    for (MText *t : in->findChildren<MText *>()) {
        if (t->isVisible() && t->text() == text)
            return true;
    }
    return false;
}

// Types any text, Hebrew too, key by key.
void typeInto(QWidget *w, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void click(QWidget *w)
{
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
}

void saveShot(QWidget *w, const QString &name)
{
    QVERIFY(LookShots::grab(w).save(
        ViewkitTest::shotsDir(QStringLiteral("firstinvoice")).filePath(name + QStringLiteral(".png"))));
}

// A guide over the new business, its first step answered: a tax invoice of
// 12,000 before VAT (above the demo's threshold) for a new client.
struct Guide
{
    Fixture f;
    AppModel *app = nullptr;
    MRouter router;
    std::unique_ptr<MHome> home;
    MGuideWindow *win = nullptr;

    bool open()
    {
        app = readyDemo(f);
        if (!app || !toThird(*app)) {
            qWarning("no third business");
            return false;
        }
        home = std::make_unique<MHome>(*app, router);
        home->resize(1200, 900);
        home->show();
        home->activateWindow();
        if (!QTest::qWaitForWindowActive(home.get()))
            return false;
        home->openGuide(1, false);
        win = home->guideWindow();
        if (!win)
            return false;
        GuideState s = win->guide().st();
        s.name = QStringLiteral("סטודיו אור");
        s.desc = QStringLiteral("מיתוג מלא");
        s.amount = QStringLiteral("12000");
        s.paidAsked = true;
        s.paid = false;
        s.ent = QStringLiteral("company");
        win->guide().set(s);
        win->guide().next1(false);
        const bool ok = until([&] { return model().step() == 2 && !model().busy() && win->field(GuideFocus::tax); });
        if (!ok)
            qWarning("guide at step %lld, busy %d, error %s", qlonglong(model().step()), model().busy(),
                     qPrintable(model().err().value_or(QString()) + u'/' + model().errFor().value_or(QString())));
        home->activateWindow();
        return ok && QTest::qWaitForWindowActive(home.get());
    }
    GuideModel &model() const { return win->guide(); }
    // The field has the keyboard focus (in the active window).
    bool focusedOn(GuideFocus id)
    {
        if (!home->isActiveWindow()) {
            home->activateWindow();
            if (!QTest::qWaitForWindowActive(home.get()))
                return false;
        }
        const bool ok = until([&] { return win->field(id) && win->field(id)->hasFocus(); });
        if (!ok)
            qWarning("focus on %s (%s), field %p, window active %d, taken %d",
                     QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing",
                     QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "",
                     static_cast<void *>(win->field(id)), home->isActiveWindow(), win->guide().taken());
        return ok;
    }
    GuideBtn *main() const { return static_cast<GuideBtn *>(win->mainButton()); }
    // Step 2 filled and accepted, on to step 3.
    bool toStep3()
    {
        GuideState s = model().st();
        s.legal = QStringLiteral("סטודיו גל בע״מ");
        s.tax = QStringLiteral("515555555");
        s.num = QStringLiteral("5001");
        model().set(s);
        model().termsChanged(true);
        win->guide().next2();
        return until([&] { return model().step() == 3 && !model().busy() && model().cat(); });
    }
};

} // namespace

class TestGuideSteps : public QObject
{
    Q_OBJECT

public:
private Q_SLOTS:
    void initTestCase()
    {
        // The consent pages open in the web window program built beside the tests.
        WebWindow::setProgram(qEnvironmentVariable("PELVO_WEB_PROGRAM"));
        setUp();
    }

    // A field's frame shows on the guide's card in both looks: the dark look needs
    // an edge that stands out more than the light one's.
    void fieldFramesInBothLooks()
    {
        for (const bool dark : {false, true}) {
            ViewkitTest::useDark(dark);
            QWidget card;
            QPalette palette = card.palette();
            palette.setColor(QPalette::Window, W::c().card.now());
            card.setPalette(palette);
            card.setAutoFillBackground(true);
            card.resize(320, 90);
            auto *field = new GuideField(QStringLiteral("שם העסק"), QString(), false, &card);
            field->setGeometry(20, 10, 280, 70);
            card.show();
            QCoreApplication::processEvents();
            const QImage shot = card.grab().toImage();
            QLineEdit *line = field->edit();
            const QPoint side = line->mapTo(&card, QPoint(0, line->height() / 2));
            const QColor ground = W::c().card.now();
            int edge = 0;
            for (int dx = 0; dx < 3; ++dx) {
                const QColor c = shot.pixelColor(side + QPoint(dx, 0));
                edge = std::max({edge, std::abs(c.red() - ground.red()), std::abs(c.green() - ground.green()),
                                 std::abs(c.blue() - ground.blue())});
            }
            QVERIFY2(edge >= (dark ? 48 : 20), qPrintable(QStringLiteral("%1 look: the edge differs by %2")
                                                                .arg(dark ? u"dark" : u"light").arg(edge)));
        }
        ViewkitTest::useDark(false);
    }

    // The number's label and hint follow the kind of business.
    void detailsHintsByKind_data()
    {
        QTest::addColumn<QString>("ent");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("hint");
        QTest::newRow("company") << "company" << "ח.פ." << "המספר של החברה מרשם החברות.";
        QTest::newRow("amuta") << "amuta" << "מספר עמותה" << "המספר של העמותה מרשם העמותות.";
        QTest::newRow("partnership") << "partnership" << "מספר שותפות" << "המספר של השותפות מרשם השותפויות.";
        QTest::newRow("exempt dealer") << "osek_patur" << "מספר עוסק" << "ליחיד, עוסק פטור או מורשה: מספר תעודת הזהות.";
        QTest::newRow("none chosen") << "" << "מספר עוסק" << "ליחיד, עוסק פטור או מורשה: מספר תעודת הזהות.";
    }
    void detailsHintsByKind()
    {
        QFETCH(QString, ent);
        QFETCH(QString, label);
        QFETCH(QString, hint);
        Guide g;
        QVERIFY(g.open());
        GuideState s = g.model().st();
        s.ent = ent;
        g.model().set(s);
        QVERIFY(until([&] {
            auto *tax = named<GuideField>(g.win, "taxField");
            return tax && tax->edit()->accessibleName() == label && hasText(g.win, hint);
        }));
        // The "i" shows the legal tip and hides it again.
        QVERIFY(!named<QWidget>(g.win, "taxTip"));
        click(named<QWidget>(g.win, "taxWhy"));
        QVERIFY(until([&] { return named<QWidget>(g.win, "taxTip") != nullptr; }));
        click(named<QWidget>(g.win, "taxWhy"));
        QVERIFY(until([&] { return named<QWidget>(g.win, "taxTip") == nullptr; }));
    }

    // A wrong full-length number is marked while typing; a short one once the
    // step's check found it wrong, and the mark goes with the next keystroke.
    void detailsNumberMarks()
    {
        Guide g;
        QVERIFY(g.open());
        QLineEdit *tax = g.win->field(GuideFocus::tax);
        QTest::keyClicks(tax, QStringLiteral("123456789"));
        QVERIFY(named<GuideField>(g.win, "taxField")->idBad());
        tax->clear();
        QTest::keyClicks(tax, QStringLiteral("1234567"));
        QVERIFY(!named<GuideField>(g.win, "taxField")->idBad());
        typeInto(g.win->field(GuideFocus::legal), QStringLiteral("סטודיו גל"));
        click(g.main());
        QVERIFY(until([&] { return named<GuideField>(g.win, "taxField") && named<GuideField>(g.win, "taxField")->idBad(); }));
        QVERIFY(g.focusedOn(GuideFocus::tax));
        QTest::keyClick(g.win->field(GuideFocus::tax), Qt::Key_0);
        QVERIFY(!named<GuideField>(g.win, "taxField")->idBad());
        QCOMPARE(g.model().st().legal, std::optional<QString>(QStringLiteral("סטודיו גל")));
    }

    // Consent, the taken number and on to the allocation choice, the connection
    // and the done page with its allocation number, all by typing and clicks.
    void detailsToDoneWithAllocation()
    {
        Guide g;
        QVERIFY(g.open());
        QVERIFY(g.model().askTerms());
        typeInto(g.win->field(GuideFocus::legal), QStringLiteral("סטודיו גל בע״מ"));
        QTest::keyClicks(g.win->field(GuideFocus::tax), QStringLiteral("510000011")); // the second demo business's
        QVERIFY(g.win->field(GuideFocus::lastNo));
        QTest::keyClicks(g.win->field(GuideFocus::lastNo), QStringLiteral(" 50010000001 "));
        QCOMPARE(g.model().st().num, QStringLiteral("500100000"));
        g.win->field(GuideFocus::lastNo)->clear();
        QTest::keyClicks(g.win->field(GuideFocus::lastNo), QStringLiteral("5001"));

        // Without consent: the red line and the switch's pulse, nothing sent.
        const int setups = g.f.server.requestsTo("PUT", "/api/business/setup").size();
        QVERIFY(g.win->termsSwitch());
        QVERIFY(!g.win->termsSwitch()->flash());
        click(g.main());
        QVERIFY(until([&] { return named<MText>(g.win, "termsMissing") != nullptr; }));
        QCOMPARE(g.win->guide().termsPing(), 1);
        QVERIFY(until([&] { return g.win->termsSwitch() && g.win->termsSwitch()->flash(); }));
        QVERIFY(until([&] { return g.win->termsSwitch() && g.win->termsSwitch()->pulses() == 1; }));
        QVERIFY(!g.win->termsSwitch()->flash());
        QCOMPARE(g.f.server.requestsTo("PUT", "/api/business/setup").size(), setups);
        // The sentence links the server's own pages.
        auto *line = named<QLabel>(g.win, "termsLine");
        QVERIFY(line->text().contains(sessionOf(*g.app).serverUrl() + QStringLiteral("/terms")));
        QVERIFY(line->text().contains(sessionOf(*g.app).serverUrl() + QStringLiteral("/privacy")));
        // Its links go to the browser only for the server's own safe addresses.
        QList<QUrl> browsed;
        WebOpen::setDesktop([&browsed](const QUrl &u) {
            browsed.append(u);
            return true;
        });
        Q_EMIT line->linkActivated(sessionOf(*g.app).serverUrl() + QStringLiteral("/terms"));
        Q_EMIT line->linkActivated(QStringLiteral("http://elsewhere.example/terms"));
        Q_EMIT line->linkActivated(QStringLiteral("file:///etc/passwd"));
        WebOpen::setDesktop(nullptr);
        QCOMPARE(browsed, QList<QUrl>{QUrl(sessionOf(*g.app).serverUrl() + QStringLiteral("/terms"))});
        // The full-editor line of step 1 is the guide's own link: nothing reaches
        // the desktop from it (it is checked in the step-1 tests of the window).
        click(g.win->termsSwitch());
        QVERIFY(g.model().terms());
        QVERIFY(until([&] { return named<MText>(g.win, "termsMissing") == nullptr; }));

        // The number belongs to another business: the sheet, then back to the field.
        click(g.main());
        QVERIFY(until([&] { return g.win->takenSheetView() != nullptr; }));
        click(g.win->takenSheetView()->findChild<MBtn *>(QStringLiteral("takenBack")));
        QVERIFY(g.focusedOn(GuideFocus::tax));
        QCOMPARE(g.win->field(GuideFocus::tax)->text(), QStringLiteral("510000011"));
        g.win->field(GuideFocus::tax)->selectAll();
        QTest::keyClicks(g.win->field(GuideFocus::tax), QStringLiteral("515555555"));
        click(g.main());
        QVERIFY(until([&] { return g.model().step() == 3 && !g.model().busy() && g.model().cat(); }));
        QVERIFY(!GuideStore::of(*g.app).bizNeeded());
        QVERIFY(g.app->me() && g.app->me()->termsAccepted);

        // Above the threshold, not connected: a choice is due before issuing.
        QVERIFY(until([&] { return named<QWidget>(g.win, "alloc") != nullptr; }));
        QVERIFY(named<MText>(g.win, "allocPill"));
        QVERIFY(!g.main()->isEnabled());
        QVERIFY(hasText(g.win, QStringLiteral("בחרו קודם מה לעשות עם מספר ההקצאה.")));
        QVERIFY(named<GuideOpt>(g.win, "opt-none")); // a new client has no number on file
        click(named<GuideOpt>(g.win, "opt-connect"));
        QCOMPARE(g.model().st().alloc, QStringLiteral("connect"));
        QVERIFY(until([&] { return g.win->field(GuideFocus::ctax) != nullptr; }));
        QVERIFY(until([&] { return g.main() && g.main()->isEnabled(); }));
        // The client's number is asked first.
        click(g.main());
        QCOMPARE(g.model().errFor(), std::optional<QString>(QStringLiteral("ctax")));
        QVERIFY(g.focusedOn(GuideFocus::ctax));
        QTest::keyClicks(g.win->field(GuideFocus::ctax), QStringLiteral("033669938"));
        QVERIFY(!g.model().err());
        click(g.main());
        QCOMPARE(g.model().step(), qint64(0));

        // The connection page: the consent page opens in the web window.
        QVERIFY(until([&] { return g.main() && g.main()->accessibleName() == QStringLiteral("לאזור האישי"); }));
        click(g.main());
        if (!until([&] { return g.win->itaWindow() != nullptr; }))
            qWarning("no web window: toast %s, connect calls %d, busy %d", qPrintable(g.app->toast() ? g.app->toast()->text : QString()),
                     int(g.f.server.requestsTo("POST", "/api/ita/connect").size()), g.model().busy());
        QVERIFY(g.win->itaWindow() != nullptr);
        QVERIFY(g.win->guide().itaWait());
        // The demo's own stand-in for the authority's site, on the server itself.
        QCOMPARE(*g.model().itaUrl(), sessionOf(*g.app).serverUrl() + QStringLiteral("/demo-ita/consent"));
        // The owner consents on the authority's site, which sends the browser back to
        // the server; Escape closes the web window, not the guide, and checking back
        // finds the business connected and goes on to step 3.
        QVERIFY(demoConsentReturns(sessionOf(*g.app).serverUrl(), sessionOf(*g.app).cookie()));
        QTest::keyClick(g.win, Qt::Key_Escape);
        QVERIFY(until([&] { return g.win->itaWindow() == nullptr; }));
        QVERIFY(g.home->guideWindow());
        QVERIFY(until([&] { return g.model().step() == 3 && !g.win->guide().itaWait(); }));
        QVERIFY(g.model().cat()->itaConnected);
        QCOMPARE(g.app->toast() ? g.app->toast()->text : QString(), QStringLiteral("העסק מחובר לרשות המיסים"));

        // Connected: the number is asked for while issuing.
        QVERIFY(until([&] { return named<QWidget>(g.win, "allocNone") != nullptr && g.main() && g.main()->isEnabled(); }));
        click(g.main());
        QVERIFY(until([&] { return g.model().done().has_value(); }));
        QVERIFY(until([&] { return named<MText>(g.win, "doneAlloc") != nullptr; }));
        QCOMPARE(named<MText>(g.win, "doneAlloc")->text().size(), 9);
        QVERIFY(hasText(g.win, QStringLiteral("עם מספר הקצאה מרשות המיסים. הלקוח יכול לקזז את המע״מ.")));
        QVERIFY(!named<QWidget>(g.win, "donePending"));
        QCOMPARE(named<MText>(g.win, "doneNumber")->text(), QStringLiteral("5001")); // the number chosen in step 2
        QVERIFY(g.win->findChild<GuideStores *>());
        const bool issuedLater = g.f.server.requestsTo("POST", "/api/documents/*").last().json().value("allocateLater").toBool();
        QVERIFY(!issuedLater);
    }

    // The web window over a loopback consent page: a refused consent keeps it open
    // with "סיום", closing checks back (not connected: the page waits), Escape
    // closes the web window before the guide, and a later issue has no number.
    void webWindowFailureThenLater()
    {
        Guide g;
        QVERIFY(g.open());
        QVERIFY(g.toStep3());
        const QByteArray server = sessionOf(*g.app).serverUrl().toUtf8();
        g.f.server.on("GET", "/consent-page",
                      ScriptedReply::bytes(200,
                                           "<html><body><script>setTimeout(function(){location.href='" + server
                                               + "/api/ita/callback?r=1'},50)</script></body></html>",
                                           "text/html"));
        g.f.server.on("GET", "/api/ita/callback*",
                      ScriptedReply::bytes(200, "<html data-ita=\"denied\"><body>לא אושר</body></html>", "text/html"));
        GuideState s = g.model().st();
        s.alloc = QStringLiteral("connect");
        s.clientTax = QStringLiteral("033669938");
        g.model().set(s);
        g.win->guide().go();
        QCOMPARE(g.model().step(), qint64(0));
        const int before = g.f.server.requestCount();
        g.model().setItaUrl(QString::fromUtf8(server) + QStringLiteral("/consent-page"));
        QVERIFY(until([&] { return g.win->itaFailedNow(); }));
        QVERIFY(g.win->itaWindow());
        QCOMPARE(named<MBtn>(g.win, "itaClose")->title(), QStringLiteral("סיום"));
        // The page went with the session: the first request to the server carried it.
        RecordedRequest first;
        for (const RecordedRequest &r : g.f.server.requests().mid(before)) {
            if (r.path() == "/consent-page") {
                first = r;
                break;
            }
        }
        QVERIFY(first.header("Cookie").contains(DemoService::SESSION_COOKIE));
        // Closing checks back: the demo business is not connected, the page waits.
        const int catalogs = g.f.server.requestsTo("GET", "/api/catalog").size();
        click(named<MBtn>(g.win, "itaClose"));
        QVERIFY(until([&] { return g.win->itaWindow() == nullptr; }));
        QVERIFY(!g.win->itaFailedNow());
        QVERIFY(until([&] { return g.f.server.requestsTo("GET", "/api/catalog").size() > catalogs; }));
        QVERIFY(g.f.server.waitForIdle());
        QCOMPARE(g.model().step(), qint64(0));
        QVERIFY(g.win->guide().itaWait());
        QVERIFY(until([&] { return named<MText>(g.win, "itaWaiting") != nullptr; }));
        QCOMPARE(static_cast<GuideBtn *>(g.win->mainButton())->accessibleName(), QStringLiteral("פתיחה שוב"));
        // Escape: the web window first, the guide only after.
        g.model().setItaUrl(QString::fromUtf8(server) + QStringLiteral("/consent-page"));
        QVERIFY(until([&] { return g.win->itaWindow() != nullptr; }));
        QTest::keyClick(g.win, Qt::Key_Escape);
        QVERIFY(until([&] { return g.win->itaWindow() == nullptr; }));
        QVERIFY(g.home->guideWindow());
        // Not now: back to step 3, issued without the number, to be asked for later.
        QVERIFY(until([&] { return named<GuideLink>(g.win, "itaLater") != nullptr; }));
        click(named<GuideLink>(g.win, "itaLater"));
        QCOMPARE(g.model().step(), qint64(3));
        QCOMPARE(g.model().st().alloc, QStringLiteral("later"));
        QVERIFY(until([&] { return g.main() && g.main()->accessibleName() == QStringLiteral("הפקה") && g.main()->isEnabled(); }));
        click(g.main());
        QVERIFY(until([&] { return named<QWidget>(g.win, "donePending") != nullptr; }));
        QVERIFY(!named<MText>(g.win, "doneAlloc"));
        QVERIFY(named<GuideBtn>(g.win, "doneConnect"));
    }

    // A callback page that says "ok" connects and goes back to step 3.
    void webWindowSuccess()
    {
        Guide g;
        QVERIFY(g.open());
        QVERIFY(g.toStep3());
        const QByteArray server = sessionOf(*g.app).serverUrl().toUtf8();
        g.f.server.on("GET", "/consent-page",
                      ScriptedReply::bytes(200,
                                           "<html><body><a href='/x' target='_blank' id=a>x</a><script>"
                                           "setTimeout(function(){location.href='"
                                               + server + "/api/ita/callback?r=1'},50)</script></body></html>",
                                           "text/html"));
        g.f.server.on("GET", "/api/ita/callback*",
                      ScriptedReply::bytes(200, "<html data-ita=\"ok\"><body>אושר</body></html>", "text/html"));
        GuideState s = g.model().st();
        s.alloc = QStringLiteral("connect");
        s.clientTax = QStringLiteral("033669938");
        g.model().set(s);
        g.win->guide().go();
        g.win->guide().setItaWait(true);
        g.model().setItaUrl(QString::fromUtf8(server) + QStringLiteral("/consent-page"));
        QVERIFY(until([&] { return g.model().step() == 3 && g.win->itaWindow() == nullptr; }));
        QVERIFY(!g.win->guide().itaWait());
        QVERIFY(!g.win->itaFailedNow());
        QCOMPARE(g.app->toast() ? g.app->toast()->text : QString(), QStringLiteral("העסק מחובר לרשות המיסים"));
        // A page that is not the server's callback, even with the words in it, does nothing.
        g.win->itaPageFinished(QStringLiteral("https://evil.example/api/ita/callback?x"), QStringLiteral("ok"));
        g.win->itaPageFinished(std::nullopt, QStringLiteral("ok"));
        g.win->itaPageFinished(QString::fromUtf8(server) + QStringLiteral("/api/ita/callback"), QStringLiteral("OK"));
        QVERIFY(g.win->itaFailedNow());
    }

    // A refused connect call: its message as a toast, no web window, the page stays.
    void connectFailureToast()
    {
        Guide g;
        QVERIFY(g.open());
        QVERIFY(g.toStep3());
        GuideState s = g.model().st();
        s.alloc = QStringLiteral("connect");
        s.clientTax = QStringLiteral("033669938");
        g.model().set(s);
        g.win->guide().go();
        QCOMPARE(g.model().step(), qint64(0));
        g.f.server.on("POST", "/api/ita/connect",
                      ScriptedReply::error(503, QStringLiteral("ita_down"), QStringLiteral("רשות המיסים לא זמינה כרגע")));
        QVERIFY(until([&] { return g.main() && g.main()->accessibleName() == QStringLiteral("לאזור האישי"); }));
        click(g.main());
        QVERIFY(until([&] { return g.app->toast().has_value() && !g.model().busy(); }));
        QCOMPARE(g.app->toast()->text, QStringLiteral("רשות המיסים לא זמינה כרגע"));
        QVERIFY(!g.win->itaWindow());
        QVERIFY(!g.win->guide().itaWait());
        QCOMPARE(g.model().step(), qint64(0));
    }

    // The full-editor line's link is the guide's own: it finishes step 1 in the
    // full editor and never reaches the desktop.
    void fullLineStaysInProgram()
    {
        Guide g;
        QVERIFY(g.open());
        g.model().setStep(1);
        QVERIFY(until([&] { return named<QLabel>(g.win, "fullLine") != nullptr; }));
        QList<QUrl> opened;
        WebOpen::setDesktop([&opened](const QUrl &u) {
            opened.append(u);
            return true;
        });
        Q_EMIT named<QLabel>(g.win, "fullLine")->linkActivated(QStringLiteral("pelvo-guide://full"));
        // Step 1 is saved for the full editor; the business's details come first.
        QVERIFY(g.model().st().full);
        QVERIFY(until([&] { return g.model().step() == 2 && !g.model().busy(); }));
        // The window shows the step it moved to once it has drawn that step's page,
        // which may come a turn of the event loop after the model's change.
        QVERIFY(until([&] { return g.win->mainButton()->accessibleName() == QStringLiteral("לעורך המלא"); }));
        WebOpen::setDesktop(nullptr);
        QVERIFY(opened.isEmpty());
    }

    // The step-3 form: type chips, the number editor and its "later" link.
    void summaryAndNumbering()
    {
        Guide g;
        QVERIFY(g.open());
        QVERIFY(g.toStep3());
        click(named<GuideLink>(g.win, "typeChange"));
        QVERIFY(until([&] { return named<QWidget>(g.win, "typeChips") != nullptr; }));
        QCOMPARE(named<QWidget>(g.win, "typeChips")->findChildren<GuideChip *>().size(), 3); // a company charges VAT
        // Each full-editor line link stays in the program.
        QList<QUrl> opened;
        WebOpen::setDesktop([&opened](const QUrl &u) {
            opened.append(u);
            return true;
        });
        for (GuideChip *c : named<QWidget>(g.win, "typeChips")->findChildren<GuideChip *>()) {
            if (c->text() == g.model().typeName(QStringLiteral("proforma"))) {
                click(c);
                break;
            }
        }
        QCOMPARE(g.model().type(), QStringLiteral("proforma"));
        QVERIFY(until([&] { return named<QWidget>(g.win, "typeChips") == nullptr; }));
        QVERIFY(!named<QWidget>(g.win, "alloc")); // a proforma asks for no number
        WebOpen::setDesktop(nullptr);
        QVERIFY(opened.isEmpty());
        // The number row and its editor: focus goes into it, at most 9 characters
        // are kept, and an emptied editor stays empty.
        QVERIFY(until([&] { return named<GuideLink>(g.win, "numChange") != nullptr; }));
        click(named<GuideLink>(g.win, "numChange"));
        QVERIFY(g.model().numEdit());
        QVERIFY(g.focusedOn(GuideFocus::num));
        QLineEdit *num = g.win->field(GuideFocus::num);
        num->selectAll();
        QTest::keyClicks(num, QStringLiteral("12345678901"));
        QCOMPARE(g.model().st().num, QStringLiteral("123456789"));
        num->selectAll();
        QTest::keyClick(num, Qt::Key_Backspace);
        QCOMPARE(g.model().st().num, QString());
        QCOMPARE(num->text(), QString());
        // Back closes the editor.
        click(g.win->headButton());
        QVERIFY(!g.model().numEdit());
    }

    // The numbering block's "later" link in step 2: the details are saved and the
    // guide goes on in the full editor.
    void numberLaterInDetails()
    {
        Guide g;
        QVERIFY(g.open());
        GuideState s = g.model().st();
        s.legal = QStringLiteral("סטודיו גל בע״מ");
        s.tax = QStringLiteral("515555555");
        g.model().set(s);
        g.model().termsChanged(true);
        QVERIFY(until([&] { return named<GuideLink>(g.win, "numLater") != nullptr; }));
        click(named<GuideLink>(g.win, "numLater"));
        QVERIFY(g.win->guide().numLater() || g.home->guideWindow() == nullptr);
        QVERIFY(until([&] { return g.home->guideWindow() == nullptr; }));
        QVERIFY(GuideStore::of(*g.app).load().later);
        QVERIFY(!GuideStore::of(*g.app).bizNeeded());
    }

    void shots()
    {
        Guide g;
        QVERIFY(g.open());
        QVERIFY(g.toStep3()); // the catalog is loaded: the allocation choice shows
        for (const LookShots::Look &look : LookShots::looks()) {
            LookShots::apply(look);
            AppModelTest::setLang(*g.app, look.lang);
            GuideModel &m = g.model();
            m.setDone(std::nullopt);
            m.setStep(2);
            m.setTermsMissing(true);
            QVERIFY(until([&] { return g.win->termsSwitch() != nullptr; }));
            QCoreApplication::processEvents();
            saveShot(g.home.get(), QStringLiteral("details-") + look.tag());
            g.win->guide().setTaken(true);
            QVERIFY(until([&] { return g.win->takenSheetView() != nullptr; }));
            QCoreApplication::processEvents();
            saveShot(g.home.get(), QStringLiteral("taken-") + look.tag());
            g.win->guide().setTaken(false);
            m.setTermsMissing(false);
            GuideState s = m.st();
            s.alloc = QStringLiteral("connect");
            m.set(s);
            m.setStep(3);
            m.setTypePick(true);
            QVERIFY(until([&] { return named<QWidget>(g.win, "typeChips") != nullptr; }));
            QCoreApplication::processEvents();
            saveShot(g.home.get(), QStringLiteral("alloc-") + look.tag());
            m.setTypePick(false);
            m.setStep(0);
            g.win->guide().setItaWait(true);
            QVERIFY(until([&] { return named<MText>(g.win, "itaWaiting") != nullptr; }));
            QCoreApplication::processEvents();
            saveShot(g.home.get(), QStringLiteral("connect-") + look.tag());
            g.model().setItaUrl(QStringLiteral("about:blank"));
            QVERIFY(until([&] { return g.win->itaWindow() != nullptr; }));
            QCoreApplication::processEvents();
            saveShot(g.home.get(), QStringLiteral("webwindow-") + look.tag());
            g.win->closeIta();
            g.win->guide().setItaWait(false);
            for (const bool withNumber : {true, false}) {
                Doc doc;
                doc.id = QStringLiteral("d-shot");
                doc.type = QStringLiteral("tax_invoice");
                doc.clientName = QStringLiteral("סטודיו אור");
                doc.number = 5001;
                doc.numberText = QStringLiteral("5001");
                doc.total = Decimal(14160);
                if (withNumber)
                    doc.allocationNumber = QStringLiteral("202600000123");
                m.setDone(GuideDone{doc, std::nullopt, QString(), !withNumber, QString()});
                QVERIFY(until([&] { return named<MText>(g.win, "doneTitle") != nullptr
                                           && (named<MText>(g.win, "doneAlloc") != nullptr) == withNumber; }));
                QCoreApplication::processEvents();
                saveShot(g.home.get(), (withNumber ? QStringLiteral("done-alloc-") : QStringLiteral("done-later-"))
                                           + look.tag());
                if (withNumber)
                    QCOMPARE(named<MText>(g.win, "doneAlloc")->text(), QStringLiteral("600000123"));
                m.setDone(std::nullopt);
            }
        }
    }
};

PELVO_TEST_MAIN(TestGuideSteps)
#include "tst_guidesteps.moc"
