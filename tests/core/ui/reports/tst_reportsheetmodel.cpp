// The report sheet's model over real sockets: the default period and the one the
// settings bring, the addresses filled in, the live figures (which changes load,
// an old key's late answer dropped, a failure keeping the figures), production
// (saved, not saved, refused, closed mid-request, a refusal before any request),
// the VAT lock through accepted and declined step-up prompts and after its sheet
// went, the Drive save, the allocation warning's month; and the income-by-name
// box's model (who sees it, its bar scale, a failed load hiding it); the names
// of a large remembered list decoded in the pool, the sheet's own read kept.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/TaskScope.h"
#include "Core/data/records/Business.h"
#include "Core/ui/reports/ReportSheetModel.h"
#include "Core/ui/reports/ReportNamesModel.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/api/ExpensesApi.h"
#include "tests/TestMain.h"
#include "tests/core/ui/LargeLists.h"
#include "tests/server/CutRelay.h"

#include <QSignalSpy>

using namespace ModelTest;

namespace {

using Sheet = ModelPtr<ReportSheetModel>;

QByteArray vatAnswer(int due)
{
    return QStringLiteral(R"({"sales":{"taxable":"1000","vat":"180"},"inputs":{"net":"0"},"due":"%1"})")
        .arg(due)
        .toUtf8();
}

ScriptedReply fileReply(const QByteArray &name, int emailed = 0, const QByteArray &failed = {})
{
    ScriptedReply r = ScriptedReply::bytes(200, "%PDF-1.4 demo", "application/pdf");
    if (!name.isEmpty())
        r.header("Content-Disposition", "attachment; filename=\"" + name + "\"");
    if (emailed > 0)
        r.header("X-Report-Emailed", QByteArray::number(emailed));
    if (!failed.isEmpty())
        r.header("X-Report-Failed", failed);
    return r;
}

} // namespace

class TestReportSheetModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    void cleanup() { pinCurrentInstant(std::nullopt); }

    // 15 March: February for the VAT sheet until the settings (two-month VAT)
    // bring January–February; a period the user touched first is left alone; the
    // income sheet fills the extra addresses, the P&L keeps the year so far.
    void periodsAndAddresses()
    {
        // The demo on the same day: its books are locked before the last period.
        const DemoCalendar day(QDateTime(QDate(2025, 3, 15), QTime(10, 0), Qt::UTC));
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        Sheet vat(new ReportSheetModel(*app, QStringLiteral("vat")));
        QCOMPARE(vat->from(), QStringLiteral("2025-02"));
        QCOMPARE(vat->to(), QStringLiteral("2025-02"));
        vat->start();
        QVERIFY(until([&] { return vat->settings().has_value(); }));
        QCOMPARE(vat->from(), QStringLiteral("2025-01"));
        QCOMPARE(vat->to(), QStringLiteral("2025-02"));

        Sheet touched(new ReportSheetModel(*app, QStringLiteral("vat")));
        touched->start();
        touched->setPeriod(QStringLiteral("2024-12"), QStringLiteral("2024-12"));
        QVERIFY(until([&] { return touched->settings().has_value(); }));
        QCOMPARE(touched->from(), QStringLiteral("2024-12"));

        Sheet income(new ReportSheetModel(*app, QStringLiteral("income")));
        QCOMPARE(income->from(), QStringLiteral("2025-02-01"));
        QCOMPARE(income->to(), QStringLiteral("2025-02-28"));
        income->start();
        QVERIFY(until([&] { return !income->options().emails.isEmpty() && !income->clients().isEmpty(); }));
        QCOMPARE(income->options().emails, QStringLiteral("roni@cpa-levi.co.il, maya@studio-gal.co.il"));
        QCOMPARE(income->clientOptions().first().second, QStringLiteral("כל הלקוחות"));

        Sheet pnl(new ReportSheetModel(*app, QStringLiteral("pnl")));
        pnl->start();
        QVERIFY(until([&] { return pnl->settings().has_value(); }));
        QCOMPARE(pnl->from(), QStringLiteral("2025-01"));
        QCOMPARE(pnl->to(), QStringLiteral("2025-03"));
    }

    // Only the period, the supplier, the share and the grouping load figures
    // again; the answer of a period left before it came is never stored.
    void liveFiguresFollowTheirKey()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        f.server.queue("GET", "/api/reports/vat", {json(vatAnswer(111)).after(600), json(vatAnswer(222))});
        Sheet m(new ReportSheetModel(*app, QStringLiteral("vat")));
        m->setPeriod(QStringLiteral("2025-01"), QStringLiteral("2025-01"));
        QList<QString> stored;
        connect(m.get(), &ReportSheetModel::liveChanged, this, [&] {
            if (m->vat())
                stored.append(m->vat()->due.toString());
        });
        m->start();
        QVERIFY(until([&] { return f.count("GET", "/api/reports/vat") >= 1; }));
        m->setPeriod(QStringLiteral("2025-03"), QStringLiteral("2025-04"));
        QVERIFY(until([&] { return m->vat().has_value(); }));
        settle();
        QCOMPARE(stored, QList<QString>{QStringLiteral("222")});

        const int before = f.count("GET", "/api/reports/vat");
        m->setFormat(QStringLiteral("csv"));
        m->setEmails(QStringLiteral("a@b.co"));
        settle();
        QCOMPARE(f.count("GET", "/api/reports/vat"), before);

        Sheet pnl(new ReportSheetModel(*app, QStringLiteral("pnl")));
        pnl->start();
        QVERIFY(until([&] { return pnl->pnl().has_value(); }));
        pnl->setShare(QStringLiteral("full"));
        QVERIFY(until([&] { return f.count("GET", "/api/reports/pnl") == 2; }));
        QVERIFY(f.server.requestsTo("GET", "/api/reports/pnl").last().target.contains("share=full"));

        Sheet income(new ReportSheetModel(*app, QStringLiteral("income")));
        income->start();
        settle();
        QVERIFY(!income->liveKey().size());
    }

    // A failure keeps the last figures and shows its text; the next success clears it.
    void liveFailureKeepsTheFigures()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        Sheet m(new ReportSheetModel(*app, QStringLiteral("advance")));
        m->start();
        QVERIFY(until([&] { return m->settings() && m->adv(); })); // the demo's figures, settled
        // Each answer under its own period, so a late re-read of the first period
        // (the demo's own announcements) takes none of them.
        f.server.queue("GET", "/api/reports/advance?from=2024-12-01&to=2024-12-31",
                       {json(R"({"turnover":"1000","rate":"7.50","due":"75"})")});
        f.server.queue("GET", "/api/reports/advance?from=2025-01-01&to=2025-01-31",
                       {ScriptedReply::error(500, QStringLiteral("boom"), QStringLiteral("השרת לא ענה"))});
        f.server.queue("GET", "/api/reports/advance?from=2025-02-01&to=2025-02-28",
                       {json(R"({"turnover":"2000","rate":"7.5","due":"150"})")});
        m->setPeriod(QStringLiteral("2024-12-01"), QStringLiteral("2024-12-31"));
        QVERIFY(until([&] { return m->adv()->due.toString() == u"75"; }));
        m->setPeriod(QStringLiteral("2025-01-01"), QStringLiteral("2025-01-31"));
        QVERIFY(until([&] { return m->liveError().has_value(); }));
        QCOMPARE(*m->liveError(), QStringLiteral("השרת לא ענה"));
        QCOMPARE(m->adv()->due.toString(), QStringLiteral("75"));
        m->setPeriod(QStringLiteral("2025-02-01"), QStringLiteral("2025-02-28"));
        QVERIFY(until([&] { return !m->liveError(); }));
        QCOMPARE(m->adv()->due.toString(), QStringLiteral("150"));
    }

    void production_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("saves");
        QTest::addColumn<int>("emailed");
        QTest::addColumn<QByteArray>("failed");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("toast");
        QTest::newRow("saved, mailed twice") << "income" << true << 2 << QByteArray() << QByteArray("r.pdf") << "r.pdf"
                                             << "הדוח הורד ונשלח ל-2 כתובות";
        QTest::newRow("saved, one failed") << "income" << true << 1 << QByteArray("x@fail.co") << QByteArray("r.pdf")
                                           << "r.pdf" << "הדוח הורד, אבל השליחה ל-x@fail.co נכשלה";
        QTest::newRow("dismissed, mailed") << "expenses" << false << 2 << QByteArray() << QByteArray("e.pdf") << "e.pdf"
                                           << "הדוח נשלח ל-2 כתובות";
        QTest::newRow("dismissed, nothing mailed") << "vat" << false << 0 << QByteArray() << QByteArray("v.pdf")
                                                   << "v.pdf" << "<none>";
        QTest::newRow("no name") << "continuity" << true << 0 << QByteArray() << QByteArray() << "continuity.pdf"
                                 << "הדוח הורד";
    }
    void production()
    {
        QFETCH(QString, kind);
        QFETCH(bool, saves);
        QFETCH(int, emailed);
        QFETCH(QByteArray, failed);
        QFETCH(QByteArray, name);
        QFETCH(QString, offered);
        QFETCH(QString, toast);
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        f.server.queue("POST", "/api/reports/file/*", {fileReply(name, emailed, failed)});
        Sheet m(new ReportSheetModel(*app, kind));
        QString offeredName;
        QByteArray offeredBytes;
        m->produce([&](const QByteArray &bytes, const QString &n) {
            offeredName = n;
            offeredBytes = bytes;
            return savedNow(saves);
        });
        QVERIFY(m->busy());
        m->produce([](const QByteArray &, const QString &) { return savedNow(true); }); // a second click does nothing
        QVERIFY(until([&] { return !m->busy(); }));
        QCOMPARE(f.count("POST", "/api/reports/file/*"), 1);
        QCOMPARE(offeredName, offered);
        QCOMPARE(offeredBytes, QByteArray("%PDF-1.4 demo"));
        QCOMPARE(toastText(*app), toast);
        // The file's own request (the program's other reads, such as the recent clients
        // after the write's change, may come after it).
        QCOMPARE(QString::fromUtf8(f.server.requestsTo("POST", "/api/reports/file/*").last().target),
                 QStringLiteral("/api/reports/file/") + kind);
    }

    // The report's answer is lost once the server made it: one it mailed may have
    // reached its addresses, and the toast says so (never "no connection"), with
    // the reports announced to be read again; one only downloaded is a failure to
    // try again, which nobody reads again for.
    void lostAnswers_data()
    {
        QTest::addColumn<QString>("emails");
        QTest::addColumn<CutRelay::Cut>("cut");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("announced");
        const QString unknown = QStringLiteral("ייתכן שהפעולה נרשמה: בודקים…");
        QTest::newRow("mailed, cut") << "roni@cpa-levi.co.il" << CutRelay::Cut::close << unknown << 1;
        QTest::newRow("mailed, a gateway's 504") << "roni@cpa-levi.co.il" << CutRelay::Cut::gatewayTimeout << unknown << 1;
        QTest::newRow("downloaded, cut") << "" << CutRelay::Cut::close
                                         << "אין חיבור לשרת. בדקו את חיבור האינטרנט ונסו שוב." << 0;
    }
    void lostAnswers()
    {
        QFETCH(QString, emails);
        QFETCH(CutRelay::Cut, cut);
        QFETCH(QString, toast);
        QFETCH(int, announced);
        Fixture f;
        CutRelay relay;
        AppModel *app = readyDemoThrough(f, relay);
        QVERIFY(app);
        Sheet m(new ReportSheetModel(*app, QStringLiteral("expenses")));
        QVERIFY(until([&] { return f.server.waitForIdle(); }));
        m->setEmails(emails);
        const ChangeLog changes(*app);
        bool asked = false;
        relay.cutNextWrite(cut, "/api/reports/file/");
        m->produce([&](const QByteArray &, const QString &) { return savedNow(asked = true); });
        QVERIFY(until([&] { return !m->busy(); }));
        QCOMPARE(relay.cuts(), 1);
        QVERIFY(!asked);
        QCOMPARE(toastText(*app), toast);
        QCOMPARE(changes.count(ApiRoot::REPORTS), announced);
    }

    // A refusal is the server's words, a closed sheet says nothing, and a body the
    // rules refuse is never sent.
    void productionFailures()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        f.server.queue("POST", "/api/reports/file/*",
                       {ScriptedReply::error(422, QStringLiteral("bad_period"), QStringLiteral("התקופה שנבחרה אינה תקינה.")),
                        fileReply("late.pdf").after(400)});
        Sheet m(new ReportSheetModel(*app, QStringLiteral("pnl")));
        bool asked = false;
        const auto save = [&](const QByteArray &, const QString &) { return savedNow(asked = true); };
        m->produce(save);
        QVERIFY(until([&] { return !m->busy(); }));
        QCOMPARE(toastText(*app), QStringLiteral("התקופה שנבחרה אינה תקינה."));

        app->toast(QStringLiteral("-"));
        m->produce(save);
        QVERIFY(until([&] { return f.count("POST", "/api/reports/file/*") == 2; }));
        m->cancelProduction();
        QVERIFY(until([&] { return !m->busy(); }));
        settle();
        QVERIFY(!asked);
        QCOMPARE(toastText(*app), QStringLiteral("-"));
        // The page went with the save panel open: the wait is cancelled, nothing
        // is said, and the sheet may produce again.
        f.server.queue("POST", "/api/reports/file/*", {fileReply("gone.pdf")});
        m->produce([](const QByteArray &, const QString &) { return saveAbandoned(); });
        QVERIFY(until([&] { return f.count("POST", "/api/reports/file/*") == 3 && !m->busy(); }));
        settle();
        QCOMPARE(toastText(*app), QStringLiteral("-"));

        Sheet income(new ReportSheetModel(*app, QStringLiteral("income")));
        income->setTypes({});
        income->setEmails(QStringLiteral("a@x.co b@x.co c@x.co d@x.co e@x.co f@x.co"));
        income->produce(save);
        QCOMPARE(toastText(*app), QStringLiteral("יש לבחור לפחות סוג מסמך אחד"));
        QVERIFY(!income->busy());
        Sheet expenses(new ReportSheetModel(*app, QStringLiteral("expenses")));
        expenses->setEmails(QStringLiteral("a@x.co;b@x.co,,c@x.co d@x.co, e@x.co"));
        QVERIFY(expenses->payload().has_value());
        expenses->setEmails(expenses->options().emails + QStringLiteral(" f@x.co"));
        expenses->produce(save);
        QCOMPARE(toastText(*app), QStringLiteral("אפשר להזין עד 5 כתובות דוא״ל"));
        QCOMPARE(f.count("POST", "/api/reports/file/*"), 3);
    }

    // The lock sends the period and its months; its answer becomes the settings'
    // locked day and the toast's date.
    void lockAcceptedAndDeclined()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        f.server.queue("POST", "/api/reports/vat/lock",
                       {ScriptedReply::error(403, QStringLiteral("password_step_required"), QStringLiteral("נא להזין סיסמה")),
                        json(R"({"booksLockedUntil":"2025-02-28"})"),
                        ScriptedReply::error(403, QStringLiteral("password_step_required"), QStringLiteral("נא להזין סיסמה"))});
        Sheet m(new ReportSheetModel(*app, QStringLiteral("vat")));
        m->start();
        QVERIFY(until([&] { return m->settings().has_value(); }));
        m->setPeriod(QStringLiteral("2025-01"), QStringLiteral("2025-02"));
        m->lock();
        QVERIFY(m->locking());
        m->lock(); // nothing while one runs
        QVERIFY(until([&] { return app->pwAsk() != nullptr; }));
        app->pwAsk()->result.complete(true);
        QVERIFY(until([&] { return !m->locking(); }));
        const QJsonObject body = f.server.requestsTo("POST", "/api/reports/vat/lock").last().json();
        QCOMPARE(body.value("period").toString(), QStringLiteral("2025-01"));
        QCOMPARE(body.value("months").toInt(), 2);
        QCOMPARE(m->settings()->booksLockedUntil, QStringLiteral("2025-02-28"));
        QCOMPARE(toastText(*app), QStringLiteral("התקופה נעולה עד 28/02/2025"));
        QCOMPARE(m->vatLock().kind, ReportVatLock::Kind::locked);

        m->lock();
        QVERIFY(until([&] { return app->pwAsk() != nullptr; }));
        app->pwAsk()->result.complete(false);
        QVERIFY(until([&] { return !m->locking(); }));
        QCOMPARE(toastText(*app), QStringLiteral("הפעולה לא בוצעה, לא הוזנה סיסמה."));
        QCOMPARE(f.count("POST", "/api/reports/vat/lock"), 3);
    }

    // A lock and a Drive save started before the sheet went still end in their toasts.
    void lockAndDriveOutliveTheSheet()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        f.server.queue("POST", "/api/reports/vat/lock", {json(R"({"booksLockedUntil":"2025-01-31"})").after(300)});
        {
            Sheet m(new ReportSheetModel(*app, QStringLiteral("vat")));
            m->setPeriod(QStringLiteral("2025-01"), QStringLiteral("2025-01"));
            m->lock();
        }
        QVERIFY(until([&] { return toastText(*app) == QStringLiteral("התקופה נעולה עד 31/01/2025"); }));
        {
            Sheet m(new ReportSheetModel(*app, QStringLiteral("vat")));
            m->setPeriod(QStringLiteral("2025-03"), QStringLiteral("2025-04"));
            m->saveDrive();
            QVERIFY(m->savingDrive());
        }
        QVERIFY(until([&] { return toastText(*app).startsWith(QStringLiteral("נשמר ב-Drive: ")); }));
        const QJsonObject body = f.server.requestsTo("POST", "/api/drive/reports").last().json();
        QCOMPARE(body.value("kind").toString(), QStringLiteral("vat"));
        QCOMPARE(body.value("period").toString(), QStringLiteral("2025-03"));
        QCOMPARE(body.value("months").toInt(), 2);
    }

    // The Drive button and the lock control follow the loaded state.
    void driveShowsForOneOrTwoMonths()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        Sheet m(new ReportSheetModel(*app, QStringLiteral("vat")));
        m->start();
        QVERIFY(until([&] { return m->driveOn(); }));
        for (const auto &[from, to, shows] : {std::tuple{"2025-01", "2025-01", true}, {"2025-01", "2025-02", true},
                                              {"2025-01", "2025-03", false}, {"2025-01", "x", false}}) {
            m->setPeriod(QString::fromLatin1(from), QString::fromLatin1(to));
            QCOMPARE(m->showDrive(), shows);
        }
    }

    // The warning's link opens at the latest invoice lacking a valid number, else at
    // the period's last month (also when the list cannot be read).
    void allocationWarningMonth()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        f.server.queue("GET", "/api/expenses",
                       {json(R"({"expenses":[{"id":"e1","date":"2025-01-05","needsAllocation":true,"allocationNumber":" "},
                                            {"id":"e2","date":"2025-02-20","allocationStatus":"invalid"},
                                            {"id":"e3","date":"2025-02-25","needsAllocation":true,"allocationNumber":"123"}]})"),
                        json(R"({"expenses":[{"id":"e3","date":"2025-01-25"}]})"),
                        ScriptedReply::error(500, QStringLiteral("boom"), QStringLiteral("x"))});
        Sheet m(new ReportSheetModel(*app, QStringLiteral("vat")));
        m->setPeriod(QStringLiteral("2025-01"), QStringLiteral("2025-02"));
        QList<std::optional<YearMonth>> months;
        for (int i = 0; i < 3; ++i)
            m->expensesMonth([&](std::optional<YearMonth> month) { months.append(month); });
        QVERIFY(until([&] { return months.size() == 3; }));
        QVERIFY(f.server.requestsTo("GET", "/api/expenses").first().target.contains("from=2025-01-01&to=2025-02-28"));
        std::sort(months.begin(), months.end());
        QCOMPARE(months, (QList<std::optional<YearMonth>>{YearMonth(2025, 2), YearMonth(2025, 2), YearMonth(2025, 2)}));
    }

    // The box shows for a business with a visible name and a user who sees VAT; it
    // asks for this month; a failed load clears the figures.
    void namesBox()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        QVERIFY(!BusinessStore::of(*app).business()->shownNames().isEmpty());
        ModelPtr<ReportNamesModel> m(new ReportNamesModel(*app));
        QVERIFY(m->on());
        m->setShown(true);
        QVERIFY(until([&] { return m->data().has_value(); }));
        const QString month = israelToday().toString().left(7);
        QVERIFY(f.server.requestsTo("GET", "/api/reports/income-by-name").last().target.endsWith(
            QStringLiteral("from=%1&to=%1").arg(month).toUtf8()));
        QCOMPARE(m->index(QString()), 0);
        QVERIFY(m->index(m->data()->names.last().brandId) >= 1);

        f.server.queue("GET", "/api/reports/income-by-name",
                       {json(R"({"names":[{"name":"א","income":"1000"},{"name":"ב","income":-250}],"total":"750"})"),
                        ScriptedReply::error(500, QStringLiteral("boom"), QStringLiteral("x")),
                        json(R"({"names":[{"name":"א","income":0}],"total":0})")});
        AppChanges::of(*app).announce(ApiChange::everything());
        QVERIFY(until([&] { return m->data() && m->data()->names.size() == 2; }));
        QCOMPARE(m->scale(), 1000.0);
        AppChanges::of(*app).announce(ApiChange::everything());
        QVERIFY(until([&] { return !m->data().has_value(); }));
        AppChanges::of(*app).announce(ApiChange::everything());
        QVERIFY(until([&] { return m->data().has_value(); }));
        QCOMPARE(m->scale(), 0.01);
    }

    void largeRememberedNames_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("remembered");
        QTest::addColumn<QByteArray>("fresh");

        QTest::newRow("income: clients") << QStringLiteral("income") << QByteArray("/api/clients")
                                         << manyClients(5000) << QByteArray(R"({"clients":[{"id":"c1","name":"א"}]})");
        QTest::newRow("expenses: suppliers") << QStringLiteral("expenses") << QByteArray("/api/suppliers")
                                             << manySuppliers(5000) << QByteArray(R"({"suppliers":[{"name":"ספק"}]})");
    }

    // A large remembered list of names is parsed and decoded in the pool: the sheet
    // holds none right after it is made, and the list once it has come; the
    // sheet's own read, come first, is not replaced by it.
    void largeRememberedNames()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, remembered);
        QFETCH(QByteArray, fresh);
        QVERIFY(decodedInPool(remembered));
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        f.server.on("GET", path, json(remembered));
        const auto remember = [&]() -> bool {
            if (kind == u"income")
                return Async::waitFor(f.api->client<ClientsApi>().clients()).size() == 5000;
            return Async::waitFor(f.api->client<ExpensesApi>().suppliers()).size() == 5000;
        };
        QVERIFY(remember());
        const auto names = [&](const ReportSheetModel &m) {
            return kind == u"income" ? m.clients().size() : m.suppliers().size();
        };
        {
            PoolHold hold;
            QVERIFY(hold.started());
            Sheet sheet(new ReportSheetModel(*app, kind));
            QCOMPARE(names(*sheet), 0); // not decoded on the event loop
            QSignalSpy loaded(sheet.get(), &ReportSheetModel::loadedChanged);
            hold.release();
            QVERIFY(until([&] { return loaded.size() == 1; }));
            QCOMPARE(names(*sheet), 5000);
        }

        f.server.queue("GET", path, {json(fresh)});
        PoolHold hold;
        QVERIFY(hold.started());
        Sheet sheet(new ReportSheetModel(*app, kind));
        sheet->start();
        QVERIFY(until([&] { return names(*sheet) == 1; }));
        hold.release();
        QVERIFY(until([] { return Async::jobsInPool() == 0; }));
        Async::drain();
        QCOMPARE(names(*sheet), 1);
    }
};

PELVO_TEST_GUILESS_MAIN(TestReportSheetModel)
#include "tst_reportsheetmodel.moc"
