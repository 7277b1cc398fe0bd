// The reports hub and its sheets over the loopback demo: the rows and the soon
// row, what a row click does, a sheet opened by the route and the plain hub put in
// its place on closing, a route replaced under a sheet whose production runs,
// production through the hooked save panel (saved, dismissed, closed mid-request),
// the VAT figures with the lock (plain, and through the password prompt closed and
// answered) and the allocation warning's way to the expenses,
// the income-by-name box; pictures under <build>/shots/reports/.

#include "Core/Task.h"
#include "Core/data/records/Reports.h"
#include "Core/ui/AppModel.h"
#include "Desktop/App/MAsks.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MConfirm.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MRowButton.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Expenses/MExpenses.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Reports/MReportSheet.h"
#include "Desktop/Reports/MReports.h"
#include "Desktop/Reports/ReportBodies.h"
#include "Desktop/Reports/ReportBoxes.h"
#include "Desktop/Components/MGreyButton.h"
#include "Desktop/Reports/ReportKit.h"
#include "Desktop/Reports/ReportNamesBox.h"
#include "Desktop/Window/MScreenView.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "desktop/AppTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "desktop/ViewkitTest.h"
#include "tests/server/RecordedRequest.h"
#include "tests/CsvReading.h"
#include "tests/TestMain.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace AppTest;

namespace {

void escape(QWidget *w)
{
    QTest::keyClick(w, Qt::Key_Escape);
}

// The saves the panel would make: where to, or a dismissal.
struct SaveHook
{
    QTemporaryDir dir;
    bool dismiss = false;
    QStringList asked;

    explicit SaveHook(AppModel &app)
    {
        FilePanels::hooks().model = &app;
        FilePanels::hooks().saveAt = [this](const QString &name) {
            asked.append(name);
            return dismiss ? QString() : dir.filePath(name);
        };
    }
    ~SaveHook() { FilePanels::hooks() = {}; }
};

// Gives a held request its file once its asker is gone, and lets whatever the
// answer would set going run out: the request abandoned (the answer then goes
// nowhere) or read by whoever still waits for it.
bool answerLate(TestServer &server, int held)
{
    server.respond(held, ScriptedReply::bytes(200, "%PDF", "application/pdf"));
    const bool idle = server.waitForIdle();
    Async::drain();
    return idle;
}

} // namespace

class TestReports : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        useLang(QStringLiteral("he"));
    }

    // Against a development (here the loopback) server the soon row is listed last
    // among the accounting reports; export and year-end lead to their pages, any
    // other row opens its sheet, which Escape closes without touching the route.
    void rowsAndClicks()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        router.go(MScreen::reports());
        MReports hub(*app, router, MScreen::reports());
        hub.resize(1200, 900);
        hub.show();
        QCOMPARE(hub.rowKeys(), (QStringList{"yearend", "income", "expenses", "pnl", "vat", "advance", "pcn", "export",
                                             "book", "continuity"}));
        QVERIFY(!hub.sheet());
        hub.rowButton(QStringLiteral("export"))->click();
        QCOMPARE(router.current().top(), MScreen::reports(QStringLiteral("export")));
        router.back();
        hub.rowButton(QStringLiteral("yearend"))->click();
        QCOMPARE(router.current().top(), MScreen(MScreen::Kind::yearend));
        router.back();
        QVERIFY(!hub.sheet());
        hub.rowButton(QStringLiteral("pcn"))->click();
        QCOMPARE(hub.sheetKey(), QStringLiteral("pcn"));
        QVERIFY(hub.sheet()->settingsButton() && !hub.sheet()->goButton());
        hub.rowButton(QStringLiteral("income"))->click();
        QCOMPARE(hub.sheetKey(), QStringLiteral("income"));
        QCOMPARE(hub.sheet()->titleText()->shown(), QStringLiteral("דוח הכנסות"));
        escape(hub.sheet());
        QVERIFY(!hub.sheet());
        QCOMPARE(router.current().top(), MScreen::reports());
    }

    // The route `vat` opens the VAT sheet; closing it puts the plain hub in the
    // route's place, and Back leads to the screen before. A new key replacing the
    // route under an open sheet shows a fresh sheet, and the old one's production
    // ends without a word.
    void routeOpensAndReplaces()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        router.go(MScreen(MScreen::Kind::vat));
        MScreenView view(*app, router, MScreen(MScreen::Kind::vat));
        connect(&router, &MRouter::tabsChanged, &view, [&] { view.setScreen(router.current().top()); });
        view.resize(1200, 900);
        view.show();
        auto *hub = qobject_cast<MReports *>(view.current());
        QVERIFY(hub);
        QCOMPARE(hub->sheetKey(), QStringLiteral("vat"));
        hub->sheet()->cancelButton()->click();
        QCOMPARE(router.current().top(), MScreen::reports());
        QCOMPARE(router.current().stack.size(), 2);

        router.go(MScreen::reports(QStringLiteral("pnl")));
        hub = qobject_cast<MReports *>(view.current());
        QVERIFY(hub && hub->sheetKey() == u"pnl");
        // The answer is held until the route was replaced.
        f.server.queue("POST", "/api/reports/file/*", {ScriptedReply::never()});
        SaveHook hook(*app);
        app->toast(QStringLiteral("-"));
        hub->sheet()->produce();
        QVERIFY(hub->sheet()->model().busy());
        QVERIFY(until([&] { return f.count("POST", "/api/reports/file/*") == 1; }));
        router.replace(MScreen::reports(QStringLiteral("vat")));
        hub = qobject_cast<MReports *>(view.current());
        QVERIFY(hub && hub->sheetKey() == u"vat");
        QVERIFY(!hub->sheet()->model().busy());
        QVERIFY(answerLate(f.server, f.server.requestsTo("POST", "/api/reports/file/*").last().index));
        QVERIFY(hook.asked.isEmpty());
        QVERIFY(toastIs(*app, QStringLiteral("-")));
    }

    // The income sheet's note on the uniform structure follows the file type;
    // production saves through the panel and says what was mailed; a dismissed panel
    // says only what was mailed; a sheet closed during the request says nothing.
    void productionThroughThePanel()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        SaveHook hook(*app);
        MRouter router;
        MReports hub(*app, router, MScreen::reports(QStringLiteral("income")));
        hub.resize(1200, 900);
        hub.show();
        MReportSheet *sheet = hub.sheet();
        QVERIFY(until([&] { return !sheet->model().options().emails.isEmpty(); }));
        // The note on the uniform structure shows with the bookkeeping programs'
        // file types only, following the choice, back to the PDF it starts on.
        auto *note = sheet->findChild<QWidget *>(QStringLiteral("uniformNote"));
        QVERIFY(note);
        QCOMPARE(sheet->model().options().format, QStringLiteral("pdf"));
        QVERIFY(!note->isVisible());
        const struct
        {
            const char *format;
            bool shown;
        } formats[] = {{"hashavshevet", true}, {"csv", false}, {"priority", true}, {"sap", true}, {"pdf", false}};
        for (const auto &row : formats) {
            sheet->model().setFormat(QString::fromLatin1(row.format));
            QVERIFY2(note->isVisible() == row.shown, row.format);
        }
        sheet->goButton()->click();
        QVERIFY(sheet->goButton()->busy());
        QVERIFY(until([&] { return !sheet->model().busy(); }));
        QCOMPARE(hook.asked.size(), 1);
        QVERIFY(hook.asked.first().endsWith(QStringLiteral(".pdf")));
        QVERIFY(QFile::exists(hook.dir.filePath(hook.asked.first())));
        QVERIFY(toastIs(*app, QStringLiteral("הדוח הורד ונשלח ל-2 כתובות")));
        const QJsonObject body = f.server.requestsTo("POST", "/api/reports/file/*").last().json();
        QCOMPARE(body.value("types").toArray().size(), 4);
        QCOMPARE(body.value("emails").toArray().size(), 2);

        hook.dismiss = true;
        sheet->model().setEmails(QStringLiteral("dana@studio-gal.co.il"));
        sheet->produce();
        QVERIFY(until([&] { return !sheet->model().busy(); }));
        QVERIFY(toastIs(*app, QStringLiteral("הדוח נשלח ל-כתובת אחת")));

        // A write that fails says so, and nothing was mailed to add.
        hook.dismiss = false;
        FilePanels::hooks().saveAt = [&](const QString &name) {
            hook.asked.append(name);
            return hook.dir.filePath(QStringLiteral("missing/folder/") + name);
        };
        sheet->model().setEmails(QString());
        sheet->produce();
        QVERIFY(until([&] { return !sheet->model().busy(); }));
        QVERIFY(toastIs(*app, QStringLiteral("השמירה נכשלה")));

        // The answer is held until the sheet was closed.
        f.server.queue("POST", "/api/reports/file/*", {ScriptedReply::never()});
        app->toast(QStringLiteral("-"));
        sheet->produce();
        QVERIFY(until([&] { return f.count("POST", "/api/reports/file/*") == 4; }));
        escape(sheet);
        QVERIFY(!hub.sheet());
        QVERIFY(answerLate(f.server, f.server.requestsTo("POST", "/api/reports/file/*").last().index));
        QCOMPARE(hook.asked.size(), 3);
        QVERIFY(toastIs(*app, QStringLiteral("-")));
    }

    // A CSV the server sends is saved through the CSV writer's guard as every
    // export is: an expense class renamed "=2+3" (or any formula the server
    // leaves bare, a long text formula, one over two lines) opens in a
    // spreadsheet as the text it is, and runs nothing.
    void serverCsvSavedGuarded()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        SaveHook hook(*app);
        MRouter router;
        MReports hub(*app, router, MScreen::reports(QStringLiteral("pnl")));
        hub.resize(1200, 900);
        hub.show();
        MReportSheet *sheet = hub.sheet();
        QVERIFY(sheet);
        const QString longText(300, u'a');
        const QByteArray received = "\xEF\xBB\xBF" "figure,value\n"
                                    "expenses.1.name,=2+3\n"
                                    "expenses.2.name,@SUM(1+1)\n"
                                    "expenses.3.name,\"=\"\"" + longText.toUtf8() + "\"\"\"\n"
                                    "expenses.4.name,\"=\"\"a\n=1+1\"\"\"\n"
                                    "total,1200.50\n";
        f.server.queue("POST", "/api/reports/file/*",
                       {ScriptedReply::bytes(200, received, "text/csv; charset=utf-8")
                            .header("Content-Disposition", "attachment; filename=\"pnl.csv\"")});
        sheet->model().setFormat(QStringLiteral("csv"));
        sheet->produce();
        QVERIFY(until([&] { return !sheet->model().busy(); }));
        QCOMPARE(hook.asked, QStringList{QStringLiteral("pnl.csv")});
        QFile saved(hook.dir.filePath(QStringLiteral("pnl.csv")));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QList<QStringList> rows = CsvReading::rows(QString::fromUtf8(bytes.mid(3)));
        QCOMPARE(rows.size(), 6);
        QStringList shown;
        for (const QStringList &row : rows) {
            QCOMPARE(row.size(), 2);
            for (const QString &cell : row)
                QVERIFY2(CsvReading::runsNothing(cell), qPrintable(cell));
            shown.append(CsvReading::shown(row.at(1)));
        }
        QCOMPARE(shown.mid(1, 2), (QStringList{QStringLiteral("=2+3"), QStringLiteral("@SUM(1+1)")}));
        QCOMPARE(rows.at(5).at(1), QStringLiteral("1200.50")); // a number stays a number
    }

    // The VAT figures of the last period with the lock button; the lock turns it
    // into the locked note. The allocation warning leads to the expenses at the
    // month of the latest invoice lacking a number.
    void vatLockAndWarning()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        router.go(MScreen::reports());
        MReports hub(*app, router, MScreen::reports());
        hub.resize(1200, 1000);
        hub.show();
        hub.openRow(QStringLiteral("vat"));
        MReportSheet *sheet = hub.sheet();
        // The sheet draws its body again on the model's changes: the button is looked
        // up each time, never held.
        const auto lock = [sheet] { return sheet->findChild<MGreyButton *>(QStringLiteral("rpLock")); };
        QVERIFY(until([&] { return lock() != nullptr; }));
        // The Drive button waits for its own read, which may come after the lock's.
        QVERIFY(until([&] { return sheet->findChild<MGreyButton *>(QStringLiteral("rpDrive")) != nullptr; }));
        const QString until_ = sheet->model().to();
        // The lock asks first: "no" locks nothing.
        QStringList asked;
        bool yes = false;
        MConfirm::hook() = [&](QWidget *, const QString &message, const QString &) {
            asked.append(message);
            return yes;
        };
        lock()->click();
        QCOMPARE(asked, QStringList{QStringLiteral("לסמן את התקופה כמדווחת ולנעול אותה?")});
        QVERIFY(ModelTest::settle());
        QCOMPARE(f.count("POST", "/api/reports/vat/lock"), 0);
        QVERIFY(!sheet->model().locking());
        yes = true;
        lock()->click();
        MConfirm::hook() = nullptr;
        QVERIFY(until([&] { return !sheet->model().locking() && sheet->model().vatLock().kind == ReportVatLock::Kind::locked; }));
        QCOMPARE(f.count("POST", "/api/reports/vat/lock"), 1);
        QVERIFY(app->toast() && app->toast()->text.startsWith(QStringLiteral("התקופה נעולה עד ")));
        QVERIFY(until([&] { return !lock(); }));
        QVERIFY(!until_.isEmpty());

        // The lock's own reads (the change it announced) end first, so the answer
        // queued below is the new period's and no earlier read takes it.
        QVERIFY(ModelTest::settle());

        f.server.queue("GET", "/api/reports/vat",
                       {ScriptedReply::json(200, QByteArray(R"({"inputs":{"unallocated":1,"invalidAllocation":1,"unclaimedVat":"360"},"due":"-1234.50","pending":3})"))});
        f.server.queue("GET", "/api/expenses",
                       {ScriptedReply::json(200, QByteArray(R"({"expenses":[{"id":"e1","date":"2025-01-05","needsAllocation":true},{"id":"e2","date":"2025-02-20","allocationStatus":"invalid"}]})"))});
        sheet->model().setPeriod(QStringLiteral("2025-01"), QStringLiteral("2025-02"));
        // The period's own answer drawn (the demo's answer for the day before may
        // carry a warning of its own): its refund, then its warning.
        QVERIFY(until([&] {
            const ReportSum *sum = sheet->findChild<ReportSum *>();
            return sum && !sum->rows().isEmpty() && sum->rows().last().label == QStringLiteral("מע״מ להחזר");
        }));
        ReportWarn *warn = nullptr;
        QVERIFY(until([&] { return (warn = sheet->findChild<ReportWarn *>()) != nullptr; }));
        QVERIFY(warn->hasLink());
        QVERIFY(warn->body()->text().contains(QStringLiteral("להוצאות")));
        MExpenses::openMonth.reset();
        Q_EMIT warn->body()->linkActivated(QStringLiteral("pelvo-rp://link"));
        QVERIFY(until([&] { return !hub.sheet(); }));
        QCOMPARE(MExpenses::openMonth, YearMonth(2025, 2));
        QCOMPARE(router.current().top(), MScreen(MScreen::Kind::expenses));
        MExpenses::openMonth.reset();

        // Opened again, the sheet is on the period after the locked one, still open.
        hub.openRow(QStringLiteral("vat"));
        MReportSheet *again = hub.sheet();
        QVERIFY(again);
        QVERIFY(until([&] { return again->model().settings().has_value() && again->model().from() > until_; }));
        QCOMPARE(again->model().vatLock().kind, ReportVatLock::Kind::early);
    }

    // The lock the server guards with the password: the prompt closed locks
    // nothing (the button stays, the settings keep their day, the only word is the
    // declined step's own), the password given repeats the lock, which then holds.
    void vatLockThroughThePasswordPrompt()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        const ScriptedReply stepNeeded =
            ScriptedReply::error(403, QStringLiteral("password_step_required"), QStringLiteral("נא להזין שוב את הסיסמה"));
        f.server.queue("POST", "/api/reports/vat/lock", {stepNeeded, stepNeeded});
        f.server.on("POST", "/api/auth/step-up", [](const RecordedRequest &r) {
            return r.json().value("password").toString() == QLatin1String("secret")
                       ? ScriptedReply::json(200, QByteArray(R"({"passwordSet":true})"))
                       : ScriptedReply::error(400, QStringLiteral("password_wrong"), QStringLiteral("הסיסמה שגויה."));
        });
        QWidget window;
        window.resize(1200, 1000);
        MRouter router;
        router.go(MScreen::reports());
        auto *hub = new MReports(*app, router, MScreen::reports(), &window);
        hub->resize(window.size());
        auto *asks = new MAsks(*app, &window);
        window.show();
        hub->openRow(QStringLiteral("vat"));
        MReportSheet *sheet = hub->sheet();
        // The sheet draws its body again on the model's changes: the button is looked
        // up each time, never held.
        const auto lock = [sheet] { return sheet->findChild<MGreyButton *>(QStringLiteral("rpLock")); };
        QVERIFY(until([&] { return lock() != nullptr; }));
        const QString lockedBefore = sheet->model().settings()->booksLockedUntil;
        app->toast(QStringLiteral("-"));

        MConfirm::hook() = [](QWidget *, const QString &, const QString &) { return true; }; // the lock's question
        lock()->click();
        QVERIFY(until([&] { return asks->showing() == MAsks::Showing::password; }));
        QVERIFY(until([&] { return lock() && lock()->busy(); }));
        asks->sheet()->closeButton()->click();
        QVERIFY(until([&] { return !sheet->model().locking(); }));
        QCOMPARE(f.count("POST", "/api/reports/vat/lock"), 1);
        QVERIFY(f.server.requestsTo("POST", "/api/auth/step-up").isEmpty());
        QCOMPARE(sheet->model().vatLock().kind, ReportVatLock::Kind::ready);
        QCOMPARE(sheet->model().settings()->booksLockedUntil, lockedBefore);
        QVERIFY(toastIs(*app, QStringLiteral("הפעולה לא בוצעה, לא הוזנה סיסמה.")));
        QVERIFY(until([&] { return lock() && !lock()->busy(); }));

        lock()->click();
        QVERIFY(until([&] { return asks->showing() == MAsks::Showing::password; }));
        QTest::keyClicks(asks->passwordField()->edit(), QStringLiteral("secret"));
        asks->okButton()->click();
        QVERIFY(until([&] { return !sheet->model().locking(); }));
        QCOMPARE(f.count("POST", "/api/reports/vat/lock"), 3); // refused, then repeated after the step
        QCOMPARE(f.server.requestsTo("POST", "/api/auth/step-up").size(), 1);
        QCOMPARE(sheet->model().vatLock().kind, ReportVatLock::Kind::locked);
        QVERIFY(sheet->model().settings()->booksLockedUntil != lockedBefore);
        QVERIFY(app->toast() && app->toast()->text.startsWith(QStringLiteral("התקופה נעולה עד ")));
        QVERIFY(until([&] { return !lock(); }));
        QCOMPARE(asks->showing(), MAsks::Showing::none);
        MConfirm::hook() = nullptr;
    }

    // Each sheet over the hub, and the hub with its income-by-name box.
    void shots()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        const QDir dir = ViewkitTest::shotsDir(QStringLiteral("reports"));
        QStringList faults;
        for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
            for (const bool dark : {false, true}) {
                useLang(lang);
                ViewkitTest::useDark(dark);
                for (const QString &key : {QString(), QStringLiteral("vat"), QStringLiteral("income"),
                                           QStringLiteral("expenses"), QStringLiteral("pnl"), QStringLiteral("advance"),
                                           QStringLiteral("pcn"), QStringLiteral("continuity")}) {
                    MRouter router;
                    MReports hub(*app, router, MScreen::reports());
                    hub.resize(1200, 1000);
                    hub.show();
                    QVERIFY(until([&] { return hub.namesBox()->drawn(); }));
                    if (!key.isEmpty()) {
                        hub.openRow(key);
                        ReportSheetModel &m = hub.sheet()->model();
                        QVERIFY(until([&] { return m.settings() && (!m.hasLive() || m.vat() || m.adv() || m.exp() || m.pnl()); }));
                    }
                    QVERIFY(ViewkitTest::atRest());
                    const QString name = key.isEmpty() ? QStringLiteral("hub") : key;
                    const QString file = ViewkitTest::shotFile(dir, name, lang, dark);
                    QVERIFY(hub.grab().toImage().save(file));
                    ViewkitTest::LayoutAllow allow;
                    allow.trailing = [](const QWidget *w) { return w->inherits("MGroupBox"); };
                    const QString report = ViewkitTest::screenReport(key.isEmpty() ? static_cast<QWidget *>(&hub)
                                                                                    : hub.sheet(),
                                                                     file, allow);
                    if (!report.isEmpty())
                        faults.append(report);
                }
            }
        }
        useLang(QStringLiteral("he"));
        ViewkitTest::useDark(false);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

PELVO_TEST_MAIN(TestReports)
#include "tst_reportshub.moc"
