// The tax-authority page over the demo server, driven through its widgets: the
// states of the consent (about to expire, expired, not connected, the first read
// failing), checking, disconnecting (declined, with a declined step-up prompt,
// confirmed), connecting through the overlay to a stand-in consent page that
// ends on the server's return page (ok, another value), and the page (expired,
// not connected, connected) and its consent overlay rendered in Hebrew and
// English, light and dark.

#include "Core/data/ApiException.h"
#include "Core/ui/AppServices.h"
#include "Core/data/api/ItaApi.h"
#include "Core/ui/itaconnect/ItaConnectModel.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MConfirm.h"
#include "Desktop/Components/MText.h"
#include "Desktop/ItaConnect/MBoxNote.h"
#include "Desktop/ItaConnect/MItaConnect.h"
#include "Desktop/ItaConnect/MItaWebView.h"
#include "Desktop/ItaConnect/WebWindow.h"
#include "Desktop/Components/MGroupAction.h"
#include "Desktop/Components/MGroupBox.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Security/MBoxPara.h"
#include "Desktop/Security/MChip.h"
#include "Desktop/Screens/MRouter.h"
#include "desktop/settings/SettingsTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "tests/AppModelTest.h"
#include "tests/DemoConsent.h"
#include "tests/TestMain.h"
#include "tests/server/DemoClock.h"
#include "Core/ui/business/BusinessStore.h"

#include <QFile>
#include <QJsonObject>

#include <memory>

using namespace SettingsTest;
using ModelTest::toastText;

namespace {

struct ItaWindow : PageHost<MItaConnect>
{
    explicit ItaWindow(AppModel &m)
        : PageHost(m, {1000, 1100})
    {
    }
    bool loaded() { return until([&] { return page->model().consent().has_value() && !page->model().busy(); }); }
    template<class T>
    T *named(const char *name) const
    {
        return page->findChild<T *>(QLatin1String(name));
    }
};

bool switchTo(AppModel &m, const char *business)
{
    BusinessStore::of(m).switchBusiness(QString::fromLatin1(business));
    return until([&] { return m.phase() == Phase::ready && BusinessStore::of(m).business() && BusinessStore::of(m).business()->id == QLatin1String(business); });
}

} // namespace

class TestItaConnect : public QObject
{
    Q_OBJECT

    // A demo of its own for each function, and the look put back after each: what
    // one function changes is not there for the next, whichever runs next.
    std::unique_ptr<Session> s;

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        WebWindow::setProgram(qEnvironmentVariable("PELVO_WEB_PROGRAM"));
    }
    void init()
    {
        s = std::make_unique<Session>();
        QVERIFY(s->start());
    }
    void cleanup()
    {
        MConfirm::hook() = nullptr;
        s.reset();
        restoreLook();
    }

    // The first business's consent is about to expire: the green box with its chip,
    // the facts, and the renew, check and disconnect rows; a check sets the date.
    void aboutToExpireAndCheck()
    {
        ItaWindow w(*s->m);
        QVERIFY(w.loaded());
        QCOMPARE(w.page->model().kind(), QStringLiteral("soon"));
        QCOMPARE(w.named<MChip>("itaChip")->text(), QStringLiteral("יפוג בקרוב"));
        QVERIFY(w.named<MGroupAction>("itaRenew"));
        QVERIFY(w.named<MGroupAction>("itaDisconnect"));
        QVERIFY(!w.named<QWidget>("itaFacts"));
        QVERIFY(!w.named<MBoxNote>("otherSystemNote"));
        QCOMPARE(w.named<MText>("itaChecked")->text(), QStringLiteral("—"));
        // The expiry the server sends is a timestamp, shown as the day it falls on.
        const QString until9 = demoToday().addDays(9).toString(QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(w.named<MBoxPara>("itaWhy")->paragraph()->text(),
                 QStringLiteral("בתוקף עד ") + until9 + QStringLiteral(". החידוש לוקח דקה: מאשרים שוב באתר הרשות."));
        const int consents = s->f.count("GET", "/api/ita/consent");
        clickCentre(w.named<MGroupAction>("itaCheck"));
        QVERIFY(until([&] { return toastText(*s->m) == QStringLiteral("החיבור תקין (212 מ״ש)"); }));
        QVERIFY(until([&] { return w.named<MText>("itaChecked") && w.named<MText>("itaChecked")->text() != u"—"; }));
        QVERIFY(until([&] { return s->f.count("GET", "/api/ita/consent") > consents && !w.page->model().busy(); }));
        // A refused check keeps the date and still reads the consent again.
        const QString checked = w.named<MText>("itaChecked")->text();
        s->f.server.queue("POST", "/api/ita/check",
                         {ScriptedReply::error(502, QStringLiteral("ita_down"), QStringLiteral("רשות המיסים לא עונה כרגע."))});
        clickCentre(w.named<MGroupAction>("itaCheck"));
        QVERIFY(until([&] { return toastText(*s->m) == QStringLiteral("רשות המיסים לא עונה כרגע."); }));
        QVERIFY(until([&] { return !w.page->model().busy(); }));
        QCOMPARE(w.named<MText>("itaChecked")->text(), checked);
    }

    // Renewing, the consent page does not load (an authority's site that does not
    // answer): the overlay says so beside "סיום", and once closed the consent read
    // again is the one about to expire, with no word of a connection made.
    void renewalThatDoesNotLoadLeavesItAsItWas()
    {
        s->f.server.queue("POST", "/api/ita/connect",
                         {ScriptedReply::json(200, QJsonObject{{"url", "https://consent.pelvo-demo.invalid/ita"}})});
        ItaWindow w(*s->m);
        QVERIFY(w.loaded());
        QCOMPARE(w.page->model().kind(), QStringLiteral("soon"));
        const QString why = w.named<MBoxPara>("itaWhy")->paragraph()->text();
        AppModelTest::setToast(*s->m, std::nullopt);
        clickCentre(w.named<MGroupAction>("itaRenew"));
        QVERIFY(until([&] { return w.page->overlay() != nullptr && !w.page->model().busy(); }));
        if (!WebWindow::program().isEmpty() && QFile::exists(WebWindow::program())) {
            QVERIFY(until([&] { return w.page->pageFailed(); }));
            QVERIFY(w.named<MText>("itaOpenFailed")->isVisible());
            QCOMPARE(w.page->overlayButton()->title(), QStringLiteral("סיום"));
        }
        const int consents = s->f.count("GET", "/api/ita/consent");
        clickCentre(w.page->overlayButton());
        QVERIFY(until([&] { return w.page->overlay() == nullptr; }));
        QVERIFY(until([&] { return s->f.count("GET", "/api/ita/consent") > consents && !w.page->model().busy(); }));
        QVERIFY(settle());
        QCOMPARE(w.page->model().kind(), QStringLiteral("soon"));
        QCOMPARE(w.named<MBoxPara>("itaWhy")->paragraph()->text(), why);
        QVERIFY(toastText(*s->m) != QStringLiteral("העסק מחובר לרשות המיסים"));
    }

    // Disconnect: "ביטול" sends nothing, a declined step-up prompt shows nothing,
    // "אישור" ends the connection: the toast, the catalog, the consent read again.
    void disconnect()
    {
        ItaWindow w(*s->m);
        QVERIFY(w.loaded());
        MConfirm::hook() = [](QWidget *, const QString &, const QString &) { return false; };
        clickCentre(w.named<MGroupAction>("itaDisconnect"));
        QCOMPARE(s->f.count("POST", "/api/ita/disconnect"), 0);
        MConfirm::hook() = [](QWidget *, const QString &, const QString &) { return true; };
        s->f.server.queue("POST", "/api/ita/disconnect",
                         {ScriptedReply::error(403, QStringLiteral("mfa_required"), QStringLiteral("נדרש קוד אימות"))});
        AppModelTest::setToast(*s->m, std::nullopt);
        clickCentre(w.named<MGroupAction>("itaDisconnect"));
        QVERIFY(until([&] { return s->m->mfaAsk() != nullptr; }));
        s->m->mfaAsk()->result.complete(false);
        QVERIFY(until([&] { return !w.page->model().busy(); }));
        QCOMPARE(toastText(*s->m), QStringLiteral("<none>"));
        QCOMPARE(w.page->model().kind(), QStringLiteral("soon"));
        const int catalogs = s->f.count("GET", "/api/catalog");
        clickCentre(w.named<MGroupAction>("itaDisconnect"));
        QVERIFY(until([&] { return toastText(*s->m) == QStringLiteral("החיבור נותק"); }));
        QVERIFY(until([&] { return w.page->model().kind() == u"none" && !w.page->model().busy(); }));
        QVERIFY(s->f.count("GET", "/api/catalog") > catalogs);
        // Not connected: the steps, renew (the consent is still on file), the notes.
        QVERIFY(w.named<QWidget>("itaSteps"));
        QCOMPARE(w.named<MBtn>("itaConnect")->title(), QStringLiteral("חידוש ההרשאה"));
        // The step that says what to press names no button but the one under it.
        const QList<MText *> stepTexts = w.named<QWidget>("itaSteps")->findChildren<MText *>();
        QVERIFY(!stepTexts.isEmpty());
        const QRegularExpression quoted(QStringLiteral("״([^״]+)״"));
        for (auto it = quoted.globalMatch(stepTexts.first()->text()); it.hasNext();)
            QCOMPARE(it.next().captured(1), w.named<MBtn>("itaConnect")->title());
        QVERIFY(w.named<MBoxNote>("otherSystemNote"));
        QVERIFY(w.named<MBoxNote>("lastErrorNote"));
        QVERIFY(w.named<QWidget>("itaFacts"));
        QVERIFY(!w.named<MGroupAction>("itaCheck"));
    }

    // Connecting through the overlay: a stand-in consent page that ends on the
    // server's return page. Another value keeps the overlay with "סיום"; "ok"
    // closes it and says so.
    void connectThroughOverlay()
    {
        if (WebWindow::program().isEmpty() || !QFile::exists(WebWindow::program()))
            QSKIP("the web window program is not built here");
        ItaWindow w(*s->m);
        QVERIFY(w.loaded());
        const QByteArray server = sessionOf(*s->m).serverUrl().toUtf8();
        s->f.server.on("GET", "/consent-page",
                      ScriptedReply::bytes(200,
                                           "<html><body><script>setTimeout(function(){location.href='" + server
                                               + "/api/ita/callback?r=1'},50)</script></body></html>",
                                           "text/html"));
        for (const QByteArray &ita : {QByteArray("denied"), QByteArray("ok")}) {
            s->f.server.on("GET", "/api/ita/callback*",
                          ScriptedReply::bytes(200, "<html data-ita=\"" + ita + "\"><body></body></html>", "text/html"));
            // A loopback page: the server's own answer would be refused as not https.
            w.page->model().setUrl(QString::fromUtf8(server) + QStringLiteral("/consent-page"));
            QVERIFY(until([&] { return w.page->overlay() != nullptr; }));
            if (ita == "denied") {
                QVERIFY(until([&] { return w.page->model().failed(); }));
                QCOMPARE(w.page->overlayButton()->title(), QStringLiteral("סיום"));
                clickCentre(w.page->overlayButton());
                QVERIFY(until([&] { return w.page->overlay() == nullptr; }));
                QVERIFY(!w.page->model().failed());
            } else {
                QVERIFY(until([&] { return w.page->overlay() == nullptr; }));
                QCOMPARE(toastText(*s->m), QStringLiteral("העסק מחובר לרשות המיסים"));
            }
        }
    }

    // A consent page that does not load: the overlay says so beside "סיום".
    void pageThatFails()
    {
        if (WebWindow::program().isEmpty() || !QFile::exists(WebWindow::program()))
            QSKIP("the web window program is not built here");
        ItaWindow w(*s->m);
        QVERIFY(w.loaded());
        s->f.server.on("GET", "/broken-consent", ScriptedReply::closeConnection());
        w.page->model().setUrl(sessionOf(*s->m).serverUrl() + QStringLiteral("/broken-consent"));
        QVERIFY(until([&] { return w.page->overlay() != nullptr; }));
        QVERIFY(until([&] { return w.page->pageFailed(); }));
        QVERIFY(w.named<MText>("itaOpenFailed")->isVisible());
        QCOMPARE(w.page->overlayButton()->title(), QStringLiteral("סיום"));
        clickCentre(w.page->overlayButton());
        QVERIFY(until([&] { return w.page->overlay() == nullptr; }));
    }

    // The pages of the flow: only the server's return page counts.
    void pageFinishedFilter()
    {
        ItaWindow w(*s->m);
        QVERIFY(w.loaded());
        ItaConnectModel &m = w.page->model();
        s->f.server.queue("POST", "/api/ita/connect", {ScriptedReply::json(200, QJsonObject{{"url", "https://consent.example/x"}})});
        m.start();
        QVERIFY(until([&] { return m.url().has_value() && !m.busy(); }));
        const QString server = sessionOf(*s->m).serverUrl();
        m.pageFinished(QStringLiteral("https://evil.example/api/ita/callback"), QStringLiteral("ok"));
        m.pageFinished(std::nullopt, QStringLiteral("ok"));
        QVERIFY(m.url().has_value());
        QVERIFY(!m.failed());
        m.pageFinished(server + QStringLiteral("/api/ita/callback"), QStringLiteral("OK"));
        QVERIFY(m.failed());
        m.closeOverlay();
        QVERIFY(!m.url());
        QVERIFY(!m.failed());
    }

    // The second business's consent has expired; a failed first read shows why.
    void expiredAndFailedRead()
    {
        QVERIFY(switchTo(*s->m, DemoService::SECOND_BUSINESS));
        {
            ItaWindow w(*s->m);
            QVERIFY(w.loaded());
            QCOMPARE(w.page->model().kind(), QStringLiteral("expired"));
            QCOMPARE(w.named<MChip>("itaChip")->text(), QStringLiteral("לא מחובר"));
            QVERIFY(!w.named<QWidget>("itaSteps"));
            QCOMPARE(w.named<MBtn>("itaConnect")->title(), QStringLiteral("חידוש ההרשאה"));
        }
        s->f.server.queue("GET", "/api/ita/consent",
                         {ScriptedReply::error(500, QStringLiteral("boom"), QStringLiteral("לא הצלחנו לקרוא את החיבור.")),
                          ScriptedReply::error(500, QStringLiteral("boom"), QStringLiteral("לא הצלחנו לקרוא את החיבור."))});
        s->f.http->forgetAll();
        ItaWindow w(*s->m);
        QVERIFY(until([&] { return w.page->model().loadError().has_value(); }));
        QCOMPARE(w.page->model().kind(), QStringLiteral("fail"));
        QVERIFY(w.named<QWidget>("itaFacts"));
        // The application-wide read may have joined the page's: spend what is left.
        s->f.http->forgetAll();
        try {
            Async::waitFor(s->f.api->client<ItaApi>().consent());
        } catch (const ApiException &) {
            // the leftover refusal, spent
        }
        QVERIFY(switchTo(*s->m, DemoService::FIRST_BUSINESS));
    }

    void shots()
    {
        const QDir out = ViewkitTest::shotsDir(QStringLiteral("itaconnect"));
        // The law office connected: its consent asked for and come back.
        QVERIFY(switchTo(*s->m, DemoService::LAW_BUSINESS));
        Async::waitFor(s->f.api->client<ItaApi>().itaConnect());
        QVERIFY(demoConsentReturns(sessionOf(*s->m).serverUrl(), sessionOf(*s->m).cookie()));
        const QString standIn = sessionOf(*s->m).serverUrl() + QStringLiteral("/consent-shot");
        s->f.server.on("GET", "/consent-shot",
                      ScriptedReply::bytes(200, "<html><body>consent</body></html>", "text/html"));
        for (const char *business : {DemoService::SECOND_BUSINESS, DemoService::THIRD_BUSINESS, DemoService::LAW_BUSINESS}) {
            QVERIFY(switchTo(*s->m, business));
            for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
                for (const bool dark : {false, true}) {
                    useLang(lang);
                    Theme::shared().setChoice(dark ? QStringLiteral("dark") : QStringLiteral("light"));
                    ItaWindow w(*s->m);
                    w.window->setLayoutDirection(Theme::direction());
                    w.window->setAutoFillBackground(true);
                    QPalette pal = w.window->palette();
                    pal.setColor(QPalette::Window, W::c().bg.now());
                    w.window->setPalette(pal);
                    QVERIFY(w.loaded());
                    QCoreApplication::processEvents();
                    QVERIFY(ViewkitTest::atRest());
                    const QImage img = w.window->grab().toImage();
                    const QString file = ViewkitTest::shotFile(out, QStringLiteral("ita-") + w.page->model().kind(), lang, dark);
                    QVERIFY(img.save(file));
                    const QString faults = ViewkitTest::layoutReport(w.window.get(), file);
                    QVERIFY2(faults.isEmpty(), qPrintable(faults));
                    const QString hebrew = ViewkitTest::hebrewReport(w.window.get(), lang, file, ViewkitTest::DEMO_DATA);
                    QVERIFY2(hebrew.isEmpty(), qPrintable(hebrew));
                    if (w.page->model().kind() != u"ok")
                        continue;
                    // The consent overlay over the connected page, a stand-in page in its window.
                    w.page->model().setUrl(standIn);
                    QVERIFY(until([&] { return w.page->overlay() != nullptr; }));
                    QCoreApplication::processEvents();
                    QVERIFY(ViewkitTest::atRest());
                    const QString overlayFile = ViewkitTest::shotFile(out, QStringLiteral("ita-overlay"), lang, dark);
                    QVERIFY(w.window->grab().toImage().save(overlayFile));
                    const QString overlayFaults = ViewkitTest::layoutReport(w.page->overlay(), overlayFile);
                    QVERIFY2(overlayFaults.isEmpty(), qPrintable(overlayFaults));
                    const QString overlayHebrew =
                        ViewkitTest::hebrewReport(w.page->overlay(), lang, overlayFile, ViewkitTest::DEMO_DATA);
                    QVERIFY2(overlayHebrew.isEmpty(), qPrintable(overlayHebrew));
                    w.page->model().closeOverlay();
                    QVERIFY(until([&] { return w.page->overlay() == nullptr && !w.page->model().busy(); }));
                }
            }
        }
        QVERIFY(switchTo(*s->m, DemoService::FIRST_BUSINESS));
    }
};

PELVO_TEST_MAIN(TestItaConnect)
#include "tst_itaconnect.moc"
