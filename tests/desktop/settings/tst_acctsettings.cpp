// The bookkeeping settings page over the demo server, driven through its
// widgets: the settings as read, a save with typed rates and addresses (and the
// catalog read again), the refusals that send nothing (six addresses, an
// unreadable or out-of-range rate), the server's refusal, opening the period
// lock (declined, then confirmed), a user without the right, the reports tabs'
// segments going to their screens; and the page rendered in Hebrew and English,
// light and dark.

#include "Core/ui/settings/AcctSettingsModel.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MConfirm.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MFloatField.h"
#include "Desktop/Components/MFloatMenu.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Settings/MAcctSettings.h"
#include "Desktop/Settings/MCheckRow.h"
#include "Desktop/Settings/MReportsTabs.h"
#include "Desktop/Settings/MSettingRow.h"
#include "Desktop/Screens/MTab.h"
#include "desktop/settings/SettingsTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"

#include <QAccessible>
#include <QJsonArray>
#include <QLineEdit>

#include <memory>

using namespace SettingsTest;
using ModelTest::toastText;

namespace {

struct AcctWindow : PageHost<MAcctSettings>
{
    explicit AcctWindow(AppModel &m)
        : PageHost(m, {1100, 1500})
    {
    }
    bool loaded() { return until([&] { return page->model().settings().has_value(); }); }
    template<class T>
    T *named(const char *name) const
    {
        return page->findChild<T *>(QLatin1String(name));
    }
    void type(const char *field, const QString &text)
    {
        typeLine(named<MFloatField>(field)->edit(), text);
    }
};

} // namespace

class TestAcctSettings : public QObject
{
    Q_OBJECT

    // A demo of its own for each function, and the look put back after each: what
    // one function changes is not there for the next, whichever runs next.
    std::unique_ptr<Session> s;

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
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

    // The demo business's settings as the page shows them, then a save of typed
    // rates and addresses: what went, and the catalog read again.
    void readAndSave()
    {
        AcctWindow w(*s->m);
        QVERIFY(w.loaded());
        QCOMPARE(w.named<MFloatField>("advTax")->text(), QStringLiteral("7.5"));
        QCOMPARE(w.named<MFloatField>("extraEmails")->text(), QStringLiteral("roni@cpa-levi.co.il, maya@studio-gal.co.il"));
        QCOMPARE(w.named<MFloatMenu>("vatMonths")->currentText(), QStringLiteral("דו־חודשי"));
        QCOMPARE(w.named<MFloatMenu>("incomeMethod")->currentText(), QStringLiteral("על בסיס מצטבר"));
        QVERIFY(w.named<MCheckRow>("autoIncomeReport")->isOn());
        QVERIFY(w.named<QWidget>("lockedUntil"));
        QCOMPARE(w.page->findChild<MReportsTabs *>()->at(), QStringLiteral("settings"));

        // A reader hears each tick row as a check box, checked as it is drawn, a
        // press included.
        const auto heard = [&] {
            for (MCheckRow *row : w.page->findChildren<MCheckRow *>()) {
                QAccessibleInterface *face = QAccessible::queryAccessibleInterface(row->button());
                if (face->role() != QAccessible::CheckBox || !face->state().checkable
                    || bool(face->state().checked) != row->isOn())
                    return false;
            }
            return !w.page->findChildren<MCheckRow *>().isEmpty();
        };
        QVERIFY(heard());
        clickCentre(w.named<MCheckRow>("extraGetDocCopies")->button());
        QVERIFY(w.page->model().settings()->extraGetDocCopies);
        QVERIFY(heard());
        w.type("advTax", QStringLiteral("3,5"));
        w.type("advNi", QString());
        w.type("extraEmails", QStringLiteral("a@x.co; b@y.co\nc@z.co"));
        w.type("withholdingFile", QStringLiteral("  941234568 "));
        const int catalogs = s->f.count("GET", "/api/catalog");
        clickCentre(w.named<MBtn>("acctSave"));
        QVERIFY(until([&] { return toastText(*s->m) == QStringLiteral("ההגדרות נשמרו"); }));
        const QJsonObject body = s->f.server.requestsTo("PUT", "/api/report-settings").last().json();
        QCOMPARE(body.value("advanceTaxRate").toVariant().toString(), QStringLiteral("3.5"));
        QCOMPARE(body.value("advanceNiRate").toVariant().toString(), QStringLiteral("0"));
        QCOMPARE(body.value("extraEmails").toArray().size(), 3);
        QCOMPARE(body.value("withholdingFile").toString(), QStringLiteral("941234568"));
        QVERIFY(body.value("extraGetDocCopies").toBool());
        QVERIFY(!body.contains("booksLockedUntil"));
        QVERIFY(s->f.count("GET", "/api/catalog") > catalogs);
        QVERIFY(!w.page->model().busy());
        // The typed text stays as typed.
        QCOMPARE(w.named<MFloatField>("advTax")->text(), QStringLiteral("3,5"));
    }

    // What is refused before anything is sent, and the server's own refusal.
    void refusals_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("errorLine");
        QTest::addColumn<bool>("sent");
        QTest::newRow("six addresses") << "extraEmails" << "1@a.co,2@a.co,3@a.co,4@a.co,5@a.co,6@a.co"
                                       << "אפשר להזין עד 5 כתובות דוא״ל" << false << false;
        QTest::newRow("percent sign") << "advTax" << "5%" << "" << true << false;
        QTest::newRow("above 100") << "withRate" << "250" << "" << true << false;
        QTest::newRow("negative") << "advNi" << "-2" << "" << true << false;
        QTest::newRow("server refuses") << "withholdingFile" << "000000000" << "מספר תיק הניכויים אינו תקין." << false
                                        << true;
    }
    void refusals()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, toast);
        QFETCH(bool, errorLine);
        QFETCH(bool, sent);
        AcctWindow w(*s->m);
        QVERIFY(w.loaded());
        AppModelTest::setToast(*s->m, std::nullopt);
        const int puts = s->f.count("PUT", "/api/report-settings");
        w.type(field.toLatin1().constData(), text);
        clickCentre(w.named<MBtn>("acctSave"));
        if (!toast.isEmpty())
            QVERIFY(until([&] { return toastText(*s->m) == toast; }));
        QVERIFY(until([&] { return !w.page->model().busy(); }));
        QVERIFY(s->f.server.waitForIdle());
        QCOMPARE(s->f.count("PUT", "/api/report-settings"), puts + (sent ? 1 : 0));
        QCOMPARE(w.named<MText>("acctError") != nullptr, errorLine);
        if (errorLine) {
            QCOMPARE(w.named<MText>("acctError")->text(), QStringLiteral("השיעור אינו תקין"));
            // Told to a reader as it shows: a notification of its words.
            QCOMPARE(QAccessible::queryAccessibleInterface(w.named<MText>("acctError"))->role(), QAccessible::Notification);
        }
        QCOMPARE(w.named<MFloatField>(field.toLatin1().constData())->text(), text);
        if (sent) { // undo the refused field for the next rows
            w.type("withholdingFile", QStringLiteral("941234567"));
            clickCentre(w.named<MBtn>("acctSave"));
            QVERIFY(until([&] { return toastText(*s->m) == QStringLiteral("ההגדרות נשמרו"); }));
        }
    }

    // The lock: a declined question sends nothing; a confirmed one opens it, the
    // row goes at once, and the catalog is read again.
    void unlock()
    {
        AcctWindow w(*s->m);
        QVERIFY(w.loaded());
        if (!w.named<QWidget>("lockedUntil"))
            QSKIP("the demo's lock was opened by an earlier run");
        QString asked;
        MConfirm::hook() = [&](QWidget *, const QString &message, const QString &) {
            asked = message;
            return false;
        };
        clickCentre(w.named<MBtn>("unlock"));
        QVERIFY(asked.startsWith(QStringLiteral("לפתוח את הנעילה?")));
        QVERIFY(!w.page->model().unlocking());
        QCOMPARE(s->f.count("DELETE", "/api/reports/vat/lock"), 0);
        MConfirm::hook() = [](QWidget *, const QString &, const QString &) { return true; };
        const int catalogs = s->f.count("GET", "/api/catalog");
        clickCentre(w.named<MBtn>("unlock"));
        QVERIFY(until([&] { return toastText(*s->m) == QStringLiteral("הנעילה נפתחה"); }));
        QVERIFY(!w.named<QWidget>("lockedUntil"));
        QCOMPARE(s->f.count("DELETE", "/api/reports/vat/lock"), 1);
        QVERIFY(until([&] { return s->f.count("GET", "/api/catalog") > catalogs && !w.page->model().unlocking(); }));
        // A second unlock is refused by the server: its words.
        s->f.server.queue("DELETE", "/api/reports/vat/lock",
                         {ScriptedReply::error(409, QStringLiteral("not_locked"), QStringLiteral("אין תקופה נעולה."))});
        w.page->model().unlock();
        QVERIFY(until([&] { return toastText(*s->m) == QStringLiteral("אין תקופה נעולה."); }));
    }

    // The page goes while its save is on the way: the write ends, and says so.
    void pageGoneMidSave()
    {
        auto w = std::make_unique<AcctWindow>(*s->m);
        QVERIFY(w->loaded());
        AppModelTest::setToast(*s->m, std::nullopt);
        const QJsonObject stored{{"settings", QJsonObject{{"vatMonths", 2}, {"advanceTaxRate", "7.5"}}}};
        s->f.server.queue("PUT", "/api/report-settings", {ScriptedReply::json(200, stored).after(300)});
        clickCentre(w->named<MBtn>("acctSave"));
        QVERIFY(w->page->model().busy());
        w.reset();
        QVERIFY(until([&] { return toastText(*s->m) == QStringLiteral("ההגדרות נשמרו"); }));
    }

    // Without "settings.business": the cards take no input, no save, no unlock.
    void withoutRight()
    {
        std::optional<Me> me = s->m->me();
        Me less = *me;
        less.permissions.remove(QStringLiteral("settings.business"));
        AppModelTest::setMe(*s->m, less);
        {
            AcctWindow w(*s->m);
            QVERIFY(w.loaded());
            QVERIFY(!w.named<QWidget>("acctCards")->isEnabled());
            QVERIFY(!w.named<MBtn>("acctSave"));
            QVERIFY(!w.named<MBtn>("unlock"));
        }
        AppModelTest::setMe(*s->m, me);
    }

    // A failed first read: the tabs and the failure's words, no cards.
    void failedRead()
    {
        s->f.server.queue("GET", "/api/report-settings",
                         {ScriptedReply::error(500, QStringLiteral("boom"), QStringLiteral("השרת לא הצליח לקרוא את ההגדרות."))});
        s->f.http->forgetAll();
        AcctWindow w(*s->m);
        QVERIFY(until([&] { return w.page->model().error().has_value(); }));
        QVERIFY(!w.named<QWidget>("acctCards"));
        QVERIFY(w.page->findChild<MReportsTabs *>());
    }

    // A click on a segment of the reports tabs pushes its screen on the active
    // tab, once: a second click finds it on top already.
    void reportsTabsNavigate_data()
    {
        QTest::addColumn<QString>("at");
        QTest::addColumn<int>("segment");
        QTest::addColumn<bool>("toSettings");
        QTest::newRow("all, to the settings") << "all" << 1 << true;
        QTest::newRow("settings, to all the reports") << "settings" << 0 << false;
        QTest::newRow("all, its own segment") << "all" << 0 << false;
    }
    void reportsTabsNavigate()
    {
        QFETCH(QString, at);
        QFETCH(int, segment);
        QFETCH(bool, toSettings);
        MRouter router;
        MReportsTabs tabs(router, at);
        tabs.resize(tabs.sizeHint());
        tabs.show();
        const QList<MHandButton *> segments = tabs.findChildren<MHandButton *>();
        QCOMPARE(segments.size(), 2);
        const qsizetype before = router.current().stack.size();
        const MScreen want = toSettings ? MScreen(MScreen::Kind::acctsettings) : MScreen::reports();
        clickCentre(segments[segment]);
        QCOMPARE(router.current().top(), want);
        clickCentre(segments[segment]);
        QCOMPARE(router.current().top(), want);
        QCOMPARE(router.current().stack.size(), before + 1);
    }

    void shots()
    {
        const QDir out = ViewkitTest::shotsDir(QStringLiteral("settings"));
        for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
            for (const bool dark : {false, true}) {
                useLang(lang);
                Theme::shared().setChoice(dark ? QStringLiteral("dark") : QStringLiteral("light"));
                AcctWindow w(*s->m);
                w.window->setLayoutDirection(Theme::direction());
                w.window->setAutoFillBackground(true);
                QPalette pal = w.window->palette();
                pal.setColor(QPalette::Window, W::c().bg.now());
                w.window->setPalette(pal);
                QVERIFY(w.loaded());
                QCoreApplication::processEvents();
                QVERIFY(ViewkitTest::atRest());
                const QImage img = w.window->grab().toImage();
                const QString file = ViewkitTest::shotFile(out, QStringLiteral("acctsettings"), lang, dark);
                QVERIFY(img.save(file));
                const QString faults = ViewkitTest::layoutReport(w.window.get(), file);
                QVERIFY2(faults.isEmpty(), qPrintable(faults));
                const QString hebrew = ViewkitTest::hebrewReport(w.window.get(), lang, file, ViewkitTest::DEMO_DATA);
                QVERIFY2(hebrew.isEmpty(), qPrintable(hebrew));
            }
        }
    }
};

PELVO_TEST_MAIN(TestAcctSettings)
#include "tst_acctsettings.moc"
