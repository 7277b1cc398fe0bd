// One extra charge's sheet over the loopback test server: its rows and actions by
// the user's rights, stop and delete accepted (the sheet stays open) and refused
// (the server's words in red), a second press while one runs, the document row,
// the bill saved through the save panel under a safe name, a bill the server has
// lost or fails to send, the demo landlord's charges, and pictures under
// <build>/shots/tenantchecks/.

#include "Core/Task.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/records/DocDetail.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/rentals/RentalChargeModel.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Rentals/MRentalChargeSheet.h"
#include "desktop/AppTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"
#include "tests/server/DemoRentalCharges.h"
#include "tests/server/DemoService.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace AppTest;

namespace {

// A monthly charge with no stoppedOn, which is the state in which the sheet offers a stop. The
// figures agree with each other: 50 percent of 1240 is 620. It carries a fileName, so it gets a
// bill row, and its document already has a number.
const QByteArray RC_RUNNING = R"({"id":"g1","kind":"arnona","name":"ארנונה","amount":"1240","share":"50","due":"620",
    "how":"next","monthly":true,"month":"2026-03","fileName":"arnona-2026.pdf",
    "doc":{"id":"D7","type":"tax_invoice","typeName":"חשבונית מס","number":"30412","status":"issued"}})";
// The counterpart for one month: monthly is false, so there is no stop button, and no fileName, so
// no bill row. 66.67 percent of 300 is 200.01 while due says 200, so due is a figure of its own
// here and not the exact product. Its document is a draft with an empty number.
const QByteArray RC_ONCE = R"({"id":"g2","kind":"water","name":"מים","amount":"300","share":"66.67","due":"200",
    "periodText":"יולי–אוגוסט","how":"next","monthly":false,"month":"2026-02",
    "doc":{"id":"D8","type":"tax_invoice","typeName":"חשבונית מס","number":"","status":"draft"}})";

// The parse result is dereferenced unchecked, so the argument must be the text of one valid JSON
// object.
RentalCharge chargeOfJson(const QByteArray &json)
{
    return RentalCharge::of(*JsonParser::parse(json).asObj());
}

// Pastes the charge text unparsed into a one-lease answer. An empty array gives "charges":[],
// which is how deleteAccepted says that the lease has no charges left.
QByteArray leaseAnswer(const QByteArray &charge)
{
    return R"({"rental":{"id":"r1","clientName":"נועה לוי","active":true,"rent":"5200","charges":[)" + charge + "]}}";
}

// The click is delivered before this returns, so a test may look at the busy mark or the error
// line straight after. A null widget marks the test as failed, but QVERIFY returns from this
// helper only, and the caller goes on to its next line.
void pressOn(QWidget *w)
{
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
}

// Holds all that one sheet needs and records what its two callbacks report. Members are destroyed
// in reverse order, so the sheet, declared after the fixture, router and window it is given, goes
// before them. Keep that order when adding members.
struct SheetHost
{
    Fixture f;
    MRouter router;
    // Points into the fixture and stays null until start() has run, so start() must come before
    // open().
    AppModel *app = nullptr;
    QWidget window;
    std::unique_ptr<MRentalChargeSheet> sheet;
    // Leases passed to the sheet's second callback, in order. Tests wait for its size to reach 1
    // as the sign that an action was accepted.
    QList<Rental> handed;
    int closed = 0;
    // The top of the active tab when onClose came.
    std::optional<MScreen> topAtClose;

    // Signs in a user with just the given rights, in a business with rentals on. The window must
    // be really shown, because isVisible() on anything inside it stays false while a parent is
    // hidden. The result has to be checked: on a failed fixture app is still null.
    bool start(const QStringList &perms = {"documents.draft"})
    {
        if (!f.start())
            return false;
        app = &f.make();
        Me me;
        me.userId = QStringLiteral("u1");
        for (const QString &p : perms)
            me.permissions.insert(p);
        me.rentals = true;
        AppModelTest::setMe(*app, me);
        Business b;
        b.id = QStringLiteral("b1");
        b.rentalsOn = true;
        AppModelTest::setBusiness(*app, b);
        window.resize(900, 760);
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
    // A second call builds the new sheet first and then destroys the old one. The close callback
    // only records, so the sheet object is still there to be examined after it has asked to close.
    void open(const RentalCharge &g)
    {
        sheet = std::make_unique<MRentalChargeSheet>(
            *app, router, g,
            [this] {
                ++closed;
                // Read inside the callback because a later look would already show the screen
                // opened after the close; documentRow depends on this.
                topAtClose = router.current().top();
            },
            [this](const Rental &x) { handed.append(x); }, &window);
        sheet->show();
        sheet->raise();
    }
};

} // namespace

class TestRentalChargeSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected toasts are written out in Hebrew, so the language has to be set before any test
    // compares them.
    void initTestCase()
    {
        setUp();
        useLang(QStringLiteral("he"));
    }
    // Runs after each test and each data row, also when a check has returned early. The hooks
    // outlive a test while the lambdas put in them capture its locals by reference, so one left
    // behind would refer to dead variables.
    void cleanup()
    {
        FilePanels::hooks().saveAt = nullptr;
        FilePanels::hooks().model = nullptr;
    }

    // The columns stop, remove and closeOnly say which buttons must exist. In these rows the close
    // button appears just where neither action is offered.
    void controlsByRights_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("perms");
        QTest::addColumn<bool>("stop");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<bool>("closeOnly");
        QTest::newRow("running, may edit") << RC_RUNNING << QStringList{"documents.draft"} << true << true << false;
        QTest::newRow("one month, may edit") << RC_ONCE << QStringList{"documents.draft"} << false << true << false;
        QTest::newRow("running, read only") << RC_RUNNING << QStringList{"documents.view"} << false << false << true;
    }
    void controlsByRights()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, perms);
        QFETCH(bool, stop);
        QFETCH(bool, remove);
        QFETCH(bool, closeOnly);
        SheetHost h;
        QVERIFY(h.start(perms));
        h.open(chargeOfJson(json));
        // An absent control is a null pointer, not a hidden or disabled widget, so turning the
        // pointer into a bool tests whether it was built.
        QCOMPARE(bool(h.sheet->stopButton()), stop);
        QCOMPARE(bool(h.sheet->deleteButton()), remove);
        QCOMPARE(bool(h.sheet->closeOnlyButton()), closeOnly);
        // The document row is there whatever the rights.
        QVERIFY(h.sheet->docRow());
        QCOMPARE(h.sheet->titleText()->text(), chargeOfJson(json).name);
        if (closeOnly) {
            pressOn(h.sheet->closeOnlyButton());
            QCOMPARE(h.closed, 1);
        }
    }

    // A stop hands back the lease, drops the rentals page, confirms and leaves the
    // sheet open; presses on stop or delete while it runs send nothing.
    void stopAccepted()
    {
        SheetHost h;
        QVERIFY(h.start());
        // Puts a page in the store first, so that finding none after the stop proves it was
        // dropped and had not merely been missing all along.
        AppStores::of(*h.app).rentals().setRentals(RentalsPage{});
        const QByteArray stopped = R"({"id":"g1","name":"ארנונה","monthly":true,"month":"2026-03","stoppedOn":"2026-06"})";
        // The delayed answer keeps the request running while the busy mark is checked and the
        // extra presses are made.
        h.f.server.on("POST", "/api/rentals/charges/g1/stop", ScriptedReply::json(200, leaseAnswer(stopped)).after(300));
        h.open(chargeOfJson(RC_RUNNING));
        pressOn(h.sheet->stopButton());
        QVERIFY(h.sheet->stopButton()->busy());
        pressOn(h.sheet->stopButton());
        pressOn(h.sheet->deleteButton());
        QVERIFY(until([&] { return h.handed.size() == 1; }));
        // Counted after the answer has come: one POST and no DELETE show that the two extra
        // presses were swallowed rather than queued for later.
        QCOMPARE(h.f.count("POST", "/api/rentals/charges/g1/stop"), 1);
        QCOMPARE(h.f.count("DELETE", "/api/rentals/charges/g1"), 0);
        QCOMPARE(h.handed.first().charges.first().stoppedOn, QStringLiteral("2026-06"));
        QVERIFY(!AppStores::of(*h.app).rentals().rentals());
        QVERIFY(toastIs(*h.app, QStringLiteral("החיוב הופסק")));
        QCOMPARE(h.closed, 0);
        QVERIFY(h.sheet->isVisible());
        QVERIFY(!h.sheet->stopButton()->busy());
        QVERIFY(!h.sheet->errorText()->isVisible());
    }

    void deleteAccepted()
    {
        SheetHost h;
        QVERIFY(h.start());
        // The answer has an empty charge list, so the isEmpty check below shows that the lease
        // handed back is the one from the server. The delay gives the second press a request to
        // run into.
        h.f.server.on("DELETE", "/api/rentals/charges/g2", ScriptedReply::json(200, leaseAnswer({})).after(300));
        h.open(chargeOfJson(RC_ONCE));
        pressOn(h.sheet->deleteButton());
        pressOn(h.sheet->deleteButton());
        QVERIFY(until([&] { return h.handed.size() == 1; }));
        QCOMPARE(h.f.count("DELETE", "/api/rentals/charges/g2"), 1);
        QVERIFY(h.handed.first().charges.isEmpty());
        QVERIFY(toastIs(*h.app, QStringLiteral("החיוב נמחק")));
        QCOMPARE(h.closed, 0);
    }

    // A refusal leaves the server's words in red and changes nothing else; the
    // next press tries again and clears the line.
    void refused_data()
    {
        QTest::addColumn<bool>("stopping");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("stop refused") << true << 409 << QStringLiteral("החיוב כבר הופסק.");
        QTest::newRow("delete refused") << false << 409 << QStringLiteral("החיוב כבר נכלל בחשבונית שהופקה.");
        QTest::newRow("delete forbidden") << false << 403 << QStringLiteral("אין לך הרשאה למחוק חיובים.");
    }
    void refused()
    {
        QFETCH(bool, stopping);
        QFETCH(int, status);
        QFETCH(QString, message);
        SheetHost h;
        QVERIFY(h.start());
        // The opposite use of the seeded page from stopAccepted: after a refusal it must still be
        // there.
        AppStores::of(*h.app).rentals().setRentals(RentalsPage{});
        const QByteArray method = stopping ? "POST" : "DELETE";
        const QByteArray path = stopping ? "/api/rentals/charges/g1/stop" : "/api/rentals/charges/g1";
        h.f.server.on(method, path, ScriptedReply::error(status, QStringLiteral("refused"), message));
        h.open(chargeOfJson(RC_RUNNING));
        // The cast gives both branches of the conditional one type, to which the delete button's
        // pointer then converts.
        QWidget *control = stopping ? static_cast<QWidget *>(h.sheet->stopButton()) : h.sheet->deleteButton();
        pressOn(control);
        QVERIFY(until([&] { return h.sheet->errorText()->isVisible(); }));
        QCOMPARE(h.sheet->errorText()->text(), message);
        QVERIFY(h.handed.isEmpty());
        QVERIFY(AppStores::of(*h.app).rentals().rentals());
        QVERIFY(!h.app->toast());
        // The busy mark has to be off again, or the second press below would be ignored and the
        // count would stay at 1.
        QVERIFY(!h.sheet->model().busy());
        // Scripting the same method and path again replaces the refusal. The delay leaves time to
        // see that the red line goes when the button is pressed, not when the answer arrives. The
        // request count runs on across both scripts, hence 2 at the end.
        h.f.server.on(method, path, ScriptedReply::json(200, leaseAnswer(RC_RUNNING)).after(300));
        pressOn(control);
        QVERIFY(!h.sheet->errorText()->isVisible());
        QVERIFY(until([&] { return h.handed.size() == 1; }));
        QCOMPARE(h.f.count(method, path), 2);
    }

    // The document row closes the sheet before the document opens in the tab.
    void documentRow()
    {
        SheetHost h;
        QVERIFY(h.start({}));
        h.open(chargeOfJson(RC_ONCE));
        // Taken before the press so that it can be compared with the top seen during the close.
        // Equal values mean the document had not been opened yet when the sheet closed.
        const MScreen before = h.router.current().top();
        pressOn(h.sheet->docRow());
        QCOMPARE(h.closed, 1);
        QCOMPARE(*h.topAtClose, before);
        QCOMPARE(h.router.current().top(), MScreen::doc(QStringLiteral("D8")));
    }

    // The bill goes to the place the save panel gives, offered under a name that
    // cannot leave the folder; a lost bill, a failure and a cancel are told apart.
    void bill()
    {
        // Starts with no rights at all, so it also shows that saving a bill does not depend on
        // documents.draft.
        SheetHost h;
        QVERIFY(h.start({}));
        FilePanels::hooks().model = h.app;
        QTemporaryDir dir;
        QStringList offered;
        // The hook captures this by reference, so clearing it later makes the same hook answer
        // like a cancelled panel.
        QString target = dir.filePath(QStringLiteral("saved.pdf"));
        FilePanels::hooks().saveAt = [&](const QString &name) {
            offered.append(name);
            return target;
        };
        const QByteArray pdf = QByteArrayLiteral("%PDF-1.4\n% bill\n%%EOF\n");
        // Delayed so that the second press falls within the first download; one GET and one
        // offered name must result.
        h.f.server.on("GET", "/api/rentals/charges/g1/file", ScriptedReply::bytes(200, pdf, "application/pdf").after(200));
        RentalCharge g = chargeOfJson(RC_RUNNING);
        // Tries a server name that climbs out of the folder. The name offered must be
        // "-.-.config-arnona.pdf", which has no slash, no ".." and no leading dot.
        g.fileName = QStringLiteral("../../.config/arnona.pdf");
        h.open(g);
        QVERIFY(h.sheet->billRow());
        pressOn(h.sheet->billRow());
        pressOn(h.sheet->billRow());
        QVERIFY(until([&] { return QFile::exists(target); }));
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), pdf);
        QCOMPARE(offered, QStringList{QStringLiteral("-.-.config-arnona.pdf")});
        QCOMPARE(h.f.count("GET", "/api/rentals/charges/g1/file"), 1);
        QVERIFY(!h.app->toast());

        // Cancelled: nothing written, nothing said.
        target.clear();
        pressOn(h.sheet->billRow());
        // The second offered name proves that the panel was reached. Draining the tasks and
        // waiting for the server then lets remaining work end, since a toast that comes late would
        // otherwise slip past the check that there is none.
        QVERIFY(until([&] { return offered.size() == 2; }));
        Async::drain();
        QVERIFY(h.f.server.waitForIdle());
        QVERIFY(!h.app->toast());

        // For a 404 the toast has the app's own wording, not the server's message; for the 500
        // below it repeats what the server said.
        h.f.server.on("GET", "/api/rentals/charges/g1/file", ScriptedReply::error(404, "not_found", QStringLiteral("אין")));
        pressOn(h.sheet->billRow());
        QVERIFY(until([&] { return toastIs(*h.app, QStringLiteral("הקובץ לא נמצא")); }));
        h.f.server.on("GET", "/api/rentals/charges/g1/file",
                      ScriptedReply::error(500, "storage", QStringLiteral("האחסון לא זמין כרגע.")));
        pressOn(h.sheet->billRow());
        QVERIFY(until([&] { return toastIs(*h.app, QStringLiteral("האחסון לא זמין כרגע.")); }));
        // Still 2 after both failures: the panel is asked for a place only once the bill has
        // arrived, so a failed download never bothers the user with it.
        QCOMPARE(offered.size(), 2);
        // Saving never touches the error line or the busy mark.
        QVERIFY(!h.sheet->errorText()->isVisible());
        QVERIFY(!h.sheet->model().busy());
    }

    void noBillRowWithoutFile()
    {
        SheetHost h;
        QVERIFY(h.start());
        h.open(chargeOfJson(RC_ONCE));
        QVERIFY(!h.sheet->billRow());
    }

    // The landlord as scripts/run shows it: a monthly municipal tax stopped and its
    // bill saved, the lost water bill, an invoiced charge that cannot be deleted.
    void demoLandlord()
    {
        Fixture f;
        AppModel *landlord = readyDemoIn(f, QString::fromLatin1(DemoService::LANDLORD_BUSINESS));
        QVERIFY(landlord);
        AppModel &app = *landlord;
        // Asks for a reload and searches the charges of each lease. The result is a copy, so it
        // outlives later reloads and keeps its old values. It is empty when no page arrives in
        // time or no charge has that id.
        const auto chargeOf = [&](const QString &id) -> std::optional<RentalCharge> {
            AppStores::of(app).rentals().loadRentals(true);
            if (!until([&] { return AppStores::of(app).rentals().rentals().has_value(); }))
                return std::nullopt;
            for (const Rental &r : AppStores::of(app).rentals().rentals()->rentals)
                for (const RentalCharge &g : r.charges)
                    if (g.id == id)
                        return g;
            return std::nullopt;
        };
        FilePanels::hooks().model = &app;
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("arnona.pdf"));
        FilePanels::hooks().saveAt = [&](const QString &) { return target; };
        MRouter router;
        QWidget window;
        window.resize(900, 760);
        window.show();
        QList<Rental> handed;
        std::unique_ptr<MRentalChargeSheet> sheet;
        // Each call replaces the sheet shown before. The close callback does nothing, so the sheet
        // object lasts until the next call or the reset at the end.
        const auto open = [&](const RentalCharge &g) {
            sheet = std::make_unique<MRentalChargeSheet>(app, router, g, [] {}, [&](const Rental &x) { handed.append(x); },
                                                         &window);
            sheet->show();
        };

        const auto arnona = chargeOf(QStringLiteral("rcg-arnona-1"));
        // The stop below needs a charge that is monthly and not yet stopped, so the demo data is
        // checked first.
        QVERIFY(arnona && arnona->monthly && arnona->stoppedOn.isEmpty());
        open(*arnona);
        pressOn(sheet->billRow());
        QVERIFY(until([&] { return QFile::exists(target); }));
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().startsWith("%PDF"));
        pressOn(sheet->stopButton());
        QVERIFY(until([&] { return handed.size() == 1; }));
        QVERIFY(toastIs(app, QStringLiteral("החיוב הופסק")));
        // Looks in the latest lease handed back, so it may be called only after handed has an
        // entry. An id that is not found gives a default charge.
        const auto handedCharge = [&] {
            for (const RentalCharge &g : handed.last().charges)
                if (g.id == arnona->id)
                    return g;
            return RentalCharge();
        };
        QVERIFY(!handedCharge().stoppedOn.isEmpty());
        // The page read again keeps the stop; a second stop is refused.
        const auto again = chargeOf(arnona->id);
        QVERIFY(again && again->stoppedOn == handedCharge().stoppedOn);
        // Opened on purpose with the copy read before the stop. Its stoppedOn is still empty, so
        // the stop button is there to press; a sheet for the fresh copy would have none, as the
        // lost bill's charge shows below.
        open(*arnona);
        pressOn(sheet->stopButton());
        QVERIFY(until([&] { return sheet->errorText()->isVisible(); }));
        QCOMPARE(sheet->errorText()->text(), QStringLiteral("החיוב כבר הופסק."));

        const auto lost = chargeOf(QString::fromLatin1(DemoRentalCharges::LOST_BILL));
        // It has a file name, so the bill row is offered although the download will fail, and it
        // is already stopped, so there is no stop button.
        QVERIFY(lost && !lost->fileName.isEmpty() && !lost->stoppedOn.isEmpty());
        open(*lost);
        QVERIFY(!sheet->stopButton());
        pressOn(sheet->billRow());
        QVERIFY(until([&] { return toastIs(app, QStringLiteral("הקובץ לא נמצא")); }));

        const auto issued = chargeOf(QString::fromLatin1(DemoRentalCharges::ISSUED_CHARGE));
        QVERIFY(issued && issued->doc && !issued->doc->number.isEmpty() && issued->share < Decimal(100));
        open(*issued);
        pressOn(sheet->deleteButton());
        QVERIFY(until([&] { return sheet->errorText()->isVisible(); }));
        // Read from the server again: the refused charge must still be in the list.
        QVERIFY(chargeOf(issued->id).has_value());
        // Its document row lands on a document the demo has, as does the draft's.
        pressOn(sheet->docRow());
        QCOMPARE(router.current().top(), MScreen::doc(issued->doc->id));
        QCOMPARE(outcomeOf(apiOf<DocsApi>(app).document(issued->doc->id)), QString());
        // The other kind of document: this charge has how set to "now", and its document is still
        // without a number.
        const auto separate = chargeOf(QStringLiteral("rcg-elec-5"));
        QVERIFY(separate && separate->how == u"now" && separate->doc && separate->doc->number.isEmpty());
        QCOMPARE(outcomeOf(apiOf<DocsApi>(app).document(separate->doc->id)), QString());
        // The sheet goes first, while the model, router and window it was given are still alive.
        // Then the hooks are emptied, since they refer to locals of this test.
        sheet.reset();
        FilePanels::hooks().saveAt = nullptr;
        FilePanels::hooks().model = nullptr;
    }

    void renders_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("dark");
        // Two languages by two themes make four rows, from "he light" to "en dark".
        for (const char *lang : {"he", "en"})
            for (bool dark : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(lang, dark ? "dark" : "light")))
                    << QString::fromLatin1(lang) << dark;
    }
    void renders()
    {
        QFETCH(QString, lang);
        QFETCH(bool, dark);
        useLang(lang);
        ViewkitTest::useDark(dark);
        const QDir shots = ViewkitTest::shotsDir(QStringLiteral("tenantchecks"));
        // Faults are gathered over the three pictures and judged at the end, so one bad layout
        // does not keep the later pictures from being saved.
        QStringList faults;
        // The QVERIFY calls in here return from the lambda only; after a failed one the test goes
        // on to the next picture.
        const auto shoot = [&](SheetHost &h, const QString &name) {
            QVERIFY(ViewkitTest::atRest());
            QVERIFY(h.window.grab().toImage().save(ViewkitTest::shotFile(shots, name, lang, dark)));
            // The charges and the refusal are the test's data.
            const QStringList data = AnsweredTexts::hebrewOf(RC_RUNNING) + AnsweredTexts::hebrewOf(RC_ONCE)
                                     + QStringList{QStringLiteral("החיוב כבר הופסק.")};
            for (const QString &fault : ViewkitTest::screenFaults(h.sheet->panel(), {}, data))
                faults.append(name + u": " + fault);
        };
        {
            // Each block has its own host, so the first window and sheet are gone before the next
            // ones are built.
            SheetHost h;
            QVERIFY(h.start());
            h.f.server.on("POST", "/api/rentals/charges/g1/stop",
                          ScriptedReply::error(409, "refused", QStringLiteral("החיוב כבר הופסק.")));
            h.open(chargeOfJson(RC_RUNNING));
            shoot(h, QStringLiteral("charge-sheet"));
            pressOn(h.sheet->stopButton());
            QVERIFY(until([&] { return h.sheet->errorText()->isVisible(); }));
            shoot(h, QStringLiteral("charge-sheet-refused"));
        }
        {
            SheetHost h;
            QVERIFY(h.start({}));
            h.open(chargeOfJson(RC_ONCE));
            shoot(h, QStringLiteral("charge-sheet-readonly"));
        }
        // Language and theme are shared by the whole run. They are put back before the final
        // check, which returns at once on failure and would otherwise leave the last row's
        // settings behind.
        useLang(QStringLiteral("he"));
        ViewkitTest::useDark(false);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

PELVO_TEST_MAIN(TestRentalChargeSheet)
#include "tst_rentalcharge.moc"
