// The guide window driven through its widgets over the demo's second business
// (only drafts: the home offers the guide card): card to window, step one by
// clicks and typing, its checks moving the focus, back, Escape while busy, step
// three to the done page and home again; the card's "later" and the compact row.
// Pictures of the card, the row and every stage in Hebrew and English, light and
// dark, under <build>/shots/firstinvoice/.

#include "Core/data/SessionStore.h"
#include "Core/ui/AppServices.h"
#include "Core/ui/home/HomeModel.h"
#include "Desktop/Home/Guide/GuideKit.h"
#include "Desktop/Home/Guide/MGuideCard.h"
#include "Desktop/Home/Guide/MGuideWindow.h"
#include "Desktop/Home/MHome.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Components/WebOpen.h"
#include "desktop/AppTestSupport.h"
#include "desktop/lookshots.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"
#include "tests/server/DemoService.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/home/GuideStore.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

using namespace AppTest;

namespace {

bool toSecond(AppModel &app)
{
    BusinessStore::of(app).switchBusiness(QString::fromLatin1(DemoService::SECOND_BUSINESS));
    return until([&] {
        return app.phase() == Phase::ready && BusinessStore::of(app).business()
               && BusinessStore::of(app).business()->id == QLatin1String(DemoService::SECOND_BUSINESS);
    });
}

GuideChip *chip(QWidget *in, const QString &text)
{
    for (GuideChip *c : in->findChildren<GuideChip *>()) {
        if (c->text() == text)
            return c;
    }
    return nullptr;
}

void saveWindowShot(QWidget *w, const QString &name)
{
    QVERIFY(LookShots::grab(w).save(ViewkitTest::shotsDir(QStringLiteral("firstinvoice")).filePath(name + QStringLiteral(".png"))));
}

} // namespace

class TestGuideWindow : public QObject
{
    Q_OBJECT

public:
private Q_SLOTS:
    void initTestCase() { setUp(); }

    void cardToDonePage()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        QVERIFY(toSecond(*app));
        MRouter router;
        MHome home(*app, router);
        home.resize(1200, 900);
        home.show();
        home.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&home));
        QVERIFY(until([&] { return qobject_cast<MGuideCard *>(home.guideEntry()) != nullptr; }));
        auto *card = qobject_cast<MGuideCard *>(home.guideEntry());
        card->nameField()->edit()->setText(QStringLiteral("Studio Or"));
        card->findChild<GuideBtn *>(QStringLiteral("guideGo"))->click();
        QVERIFY(until([&] { return home.guideWindow() != nullptr; }));
        MGuideWindow *win = home.guideWindow();
        QVERIFY(!home.page()->isEnabled());
        QCOMPARE(win->guide().st().name, QStringLiteral("Studio Or"));
        QCOMPARE(win->guide().step(), qint64(1));
        QCOMPARE(win->counterText(), QStringLiteral("1 מתוך 2"));
        QCOMPARE(MGuideWindow::cardSize(QSize(1200, 800)), QSize(900, 620));
        QCOMPARE(MGuideWindow::cardSize(QSize(500, 400)), QSize(452, 352));
        QCOMPARE(MGuideWindow::cardSize(QSize(40, 400)).width(), 0);

        // "המשך" without answering: the paid question's error, no server call.
        static_cast<GuideBtn *>(win->mainButton())->click();
        QCOMPARE(win->guide().errFor(), std::optional<QString>(QStringLiteral("paid")));
        QVERIFY(until([&] { return chip(win, QStringLiteral("עוד לא")) != nullptr; }));
        chip(win, QStringLiteral("עוד לא"))->click();
        QVERIFY(!win->guide().err());
        // No description: its error, and the focus moves to the field.
        QVERIFY(until([&] { return win->field(GuideFocus::amount) != nullptr; }));
        static_cast<GuideBtn *>(win->mainButton())->click();
        QCOMPARE(win->guide().errFor(), std::optional<QString>(QStringLiteral("desc")));
        QVERIFY(until([&] { return win->field(GuideFocus::desc) && win->field(GuideFocus::desc)->hasFocus(); }));
        QTest::keyClicks(win->field(GuideFocus::desc), QStringLiteral("Logo design"));
        QVERIFY(!win->guide().err()); // typing into the field clears its error
        QTest::keyClicks(win->field(GuideFocus::amount), QStringLiteral("1500"));
        QCOMPARE(win->guide().st().amount, QStringLiteral("1500"));
        // Return in a field submits; Escape while saving does nothing.
        QTest::keyClick(win->field(GuideFocus::amount), Qt::Key_Return);
        QVERIFY(win->guide().busy());
        QTest::keyClick(win->field(GuideFocus::amount), Qt::Key_Escape);
        QVERIFY(home.guideWindow());
        QVERIFY(until([&] { return win->guide().step() == 3 && !win->guide().busy(); }));
        QCOMPARE(win->counterText(), QStringLiteral("2 מתוך 2"));
        QVERIFY(until([&] { return win->field(GuideFocus::name) == nullptr; }));
        // Back leads to step one, and on again.
        // The window redraws once the save has ended: the back button then takes clicks.
        QVERIFY(until([&] { return win->headButton() != nullptr && win->headButton()->isEnabled(); }));
        static_cast<MHandButton *>(win->headButton())->click();
        QCOMPARE(win->guide().step(), qint64(1));
        QVERIFY(until([&] { return win->field(GuideFocus::name) != nullptr; }));
        static_cast<GuideBtn *>(win->mainButton())->click();
        QVERIFY(until([&] { return win->guide().step() == 3 && !win->guide().busy(); }));
        QVERIFY(until([&] { return win->field(GuideFocus::name) == nullptr; }));
        // The number, when asked, then issuing.
        if (win->guide().prev3()) {
            QVERIFY(until([&] { return win->field(GuideFocus::lastNo) != nullptr; }));
            win->field(GuideFocus::lastNo)->clear();
            QTest::keyClicks(win->field(GuideFocus::lastNo), QStringLiteral("7001"));
        }
        QVERIFY(until([&] { return win->mainButton() && win->mainButton()->isEnabled(); }));
        // Counted before issuing: the new document may set the page reading before
        // "לבית" is pressed.
        const qint64 listsBefore = f.server.requestsTo("GET", "/api/documents").size();
        static_cast<GuideBtn *>(win->mainButton())->click();
        QVERIFY(until([&] { return win->guide().done().has_value(); }));
        QVERIFY(until([&] { return win->findChild<MText *>(QStringLiteral("doneTitle")) != nullptr; }));
        QCOMPARE(win->findChild<MText *>(QStringLiteral("doneTitle"))->text(), QStringLiteral("החשבונית הופקה")); // a company: a tax invoice
        // "לבית": the window goes, the page takes input again and reloads.
        static_cast<GuideBtn *>(win->mainButton())->click();
        QVERIFY(until([&] { return home.guideWindow() == nullptr; }));
        QVERIFY(home.page()->isEnabled());
        QVERIFY(until([&] { return f.server.requestsTo("GET", "/api/documents").size() > listsBefore; }));
    }

    // The issued document's share text: the chat with the client's mobile, else the
    // clipboard with a toast.
    void shareByChatOrClipboard()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        QList<QUrl> opened;
        WebOpen::setOpener([&](const QUrl &u) { opened.append(u); });
        MGuideWindow::share(*app, QStringLiteral("החשבונית: https://x.example/d/1"), QStringLiteral("972501234567"));
        WebOpen::setOpener(nullptr);
        QCOMPARE(opened.size(), 1);
        QVERIFY(opened.first().toString().contains(QStringLiteral("/972501234567?text=")));

        QGuiApplication::clipboard()->clear();
        MGuideWindow::share(*app, QStringLiteral("החשבונית: https://x.example/d/1"), QString());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("החשבונית: https://x.example/d/1"));
        QVERIFY(app->toast() && app->toast()->text == u"ההודעה עם הקישור הועתקה");
    }

    // A business number another business holds: the sheet over the card, and back.
    void takenSheet()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MHome home(*app, router);
        home.resize(1200, 900);
        home.show();
        QVERIFY(until([&] { return home.model().docs().has_value(); }));
        home.openGuide(2, false);
        MGuideWindow *win = home.guideWindow();
        QVERIFY(win);
        GuideState s;
        s.legal = QStringLiteral("דנה לוי");
        s.ent = QStringLiteral("company");
        s.tax = QStringLiteral("510000011");
        win->guide().set(s);
        win->guide().setStep(2);
        win->guide().next2();
        QVERIFY(until([&] { return win->takenSheetView() != nullptr; }));
        // Escape under the sheet does not close the guide.
        QTest::keyClick(win, Qt::Key_Escape);
        QVERIFY(home.guideWindow());
        auto *back = win->takenSheetView()->findChild<MBtn *>(QStringLiteral("takenBack"));
        QVERIFY(back);
        // The chat is offered only to a user the server lets chat with support.
        QCOMPARE(win->takenSheetView()->findChild<MBtn *>(QStringLiteral("takenChat")) != nullptr,
                 app->me() && app->me()->supportWhatsApp);
        back->click();
        QVERIFY(!win->guide().taken());
        QVERIFY(until([&] { return win->takenSheetView() == nullptr; }));
        // Back on the number, which is kept for correcting.
        QVERIFY(until([&] { return win->field(GuideFocus::tax) && win->field(GuideFocus::tax)->hasFocus(); }));
        QCOMPARE(win->field(GuideFocus::tax)->text(), QStringLiteral("510000011"));
    }

    void laterAndRow()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        QVERIFY(toSecond(*app));
        MRouter router;
        MHome home(*app, router);
        home.resize(1200, 900);
        home.show();
        QVERIFY(until([&] { return qobject_cast<MGuideCard *>(home.guideEntry()) != nullptr; }));
        qobject_cast<MGuideCard *>(home.guideEntry())->findChild<GuideLink *>(QStringLiteral("guideLater"))->click();
        QVERIFY(until([&] { return qobject_cast<MGuideRow *>(home.guideEntry()) != nullptr; }));
        qobject_cast<MGuideRow *>(home.guideEntry())->click();
        QVERIFY(until([&] { return home.guideWindow() != nullptr; }));
        QVERIFY(!GuideStore::of(*app).load().later);
        // Escape closes the guide; the full card comes back.
        QTest::keyClick(home.guideWindow(), Qt::Key_Escape);
        QVERIFY(until([&] { return home.guideWindow() == nullptr; }));
        QVERIFY(until([&] { return qobject_cast<MGuideCard *>(home.guideEntry()) != nullptr; }));
        // An empty name opens step one with the focus on the name field.
        qobject_cast<MGuideCard *>(home.guideEntry())->nameField()->edit()->clear();
        qobject_cast<MGuideCard *>(home.guideEntry())->open();
        QVERIFY(until([&] { return home.guideWindow() != nullptr; }));
        QVERIFY(home.guideWindow()->request().focusName);
    }

    void shots()
    {
        // A demo of its own for each look: the document the guide issues stays in
        // the business's lists, and a business with a document has no guide card.
        for (const LookShots::Look &look : LookShots::looks()) {
            Fixture f;
            AppModel *app = readyDemo(f);
            QVERIFY(app);
            QVERIFY(toSecond(*app));
            LookShots::apply(look);
            AppModelTest::setLang(*app, look.lang);
            sessionOf(*app).prefs().remove(QStringLiteral("guide:") + GuideStore::of(*app).key());
            AppModelTest::setGuideRev(*app, GuideStore::of(*app).rev() + 1);
            MRouter router;
            MHome home(*app, router);
            home.resize(1200, 900);
            QVERIFY(until([&] { return qobject_cast<MGuideCard *>(home.guideEntry()) != nullptr; }));
            QCoreApplication::processEvents();
            saveWindowShot(&home, QStringLiteral("card-") + look.tag());
            home.openGuide(1, false);
            MGuideWindow *win = home.guideWindow();
            QVERIFY(win);
            QCoreApplication::processEvents();
            saveWindowShot(&home, QStringLiteral("step1-") + look.tag());
            GuideState s = win->guide().st();
            s.name = QStringLiteral("סטודיו אור");
            s.desc = QStringLiteral("עיצוב לוגו");
            s.amount = QStringLiteral("1500");
            s.paidAsked = true;
            s.paid = true;
            win->guide().set(s);
            QVERIFY(until([&] { return chip(win, QStringLiteral("העברה בנקאית")) != nullptr; }));
            saveWindowShot(&home, QStringLiteral("step1-paid-") + look.tag());
            win->guide().next1(false);
            QVERIFY(until([&] { return win->guide().step() == 3 && !win->guide().busy(); }));
            QCoreApplication::processEvents();
            saveWindowShot(&home, QStringLiteral("step3-") + look.tag());
            win->guide().setStep(2);
            QCoreApplication::processEvents();
            QVERIFY(until([&] { return win->field(GuideFocus::tax) != nullptr; }));
            saveWindowShot(&home, QStringLiteral("step2-") + look.tag());
            win->guide().setStep(0);
            QVERIFY(until([&] { return win->field(GuideFocus::tax) == nullptr; }));
            saveWindowShot(&home, QStringLiteral("ita-") + look.tag());
            win->guide().setStep(3);
            QVERIFY(until([&] { return win->mainButton() != nullptr; }));
            if (win->guide().prev3())
                win->guide().numTyped(QStringLiteral("8001"));
            win->guide().go();
            QVERIFY(until([&] { return win->guide().done().has_value(); }));
            QVERIFY(until([&] { return win->findChild<MText *>(QStringLiteral("doneTitle")) != nullptr; }));
            saveWindowShot(&home, QStringLiteral("done-") + look.tag());
            win->guide().close();
            QVERIFY(until([&] { return home.guideWindow() == nullptr; }));
            // The compact row.
            GuideState later = GuideStore::of(*app).load();
            later.later = true;
            sessionOf(*app).prefs().setText(QStringLiteral("guide:") + GuideStore::of(*app).key(), later.toJson());
            AppModelTest::setGuideRev(*app, GuideStore::of(*app).rev() + 1);
            QVERIFY(settle());
            if (qobject_cast<MGuideRow *>(home.guideEntry()))
                saveWindowShot(&home, QStringLiteral("row-") + look.tag());
        }
    }
};

PELVO_TEST_MAIN(TestGuideWindow)
#include "tst_guidewindow.moc"
