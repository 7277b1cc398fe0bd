// The lease pane over the loopback test server: the tenant's lease chips and
// switching, the rent block's month actions (a double-pressed deposit deposits
// once), the reminder on the clipboard, the year box and a month's row opening
// the mark sheet, the renew, rent-change, mark and end sheets refused and
// accepted, files through hooked panels (one it cannot take refused in words),
// the rental route page, a rent change and a cheque deposit
// whose answer is lost on the way back (sent once, said to be unknown, the lease
// read again), an open charge's sheet following the lease (stopped, deleted), and
// pictures of each mode under <build>/shots/tenants/.

#include "Core/Task.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/clients/ClientModel.h"
#include "Core/data/I18n.h"
#include "Core/ui/rentals/LeasePane.h"
#include "Core/ui/rentals/RentLogic.h"
#include "Core/data/Money.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Clients/MClientPage.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MDateField.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Window/MScreenView.h"
#include "Desktop/Window/MShell.h"
#include "Desktop/Rentals/MLeaseSheets.h"
#include "Desktop/Rentals/MRental.h"
#include "Desktop/Rentals/MRentalDocCard.h"
#include "Desktop/Rentals/MCheckSheet.h"
#include "Desktop/Rentals/MChecksPane.h"
#include "Desktop/Rentals/MRentalChargeSheet.h"
#include "Desktop/Rentals/MRentalPane.h"
#include "Core/ui/rentals/RentDocCard.h"
#include "desktop/AppTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "desktop/SpokenMarks.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"
#include "tests/server/CutRelay.h"
#include "tests/server/DemoService.h"
#include "Core/ui/business/BusinessStore.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QScopeGuard>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

#include <sys/stat.h>

using namespace AppTest;

namespace {

// The lease r1 as the server tells it, with a month for each case: January paid by invoice d1,
// February before tracking and so without a row under months, March 9 days late with cheque k1
// waiting. Tests make later states by replacing pieces of this text, so its spelling and spacing
// matter: a fragment written otherwise would leave the replace with no match and the lease
// unchanged.
const char *PANE_LEASE = R"({"rental":{"id":"r1","clientId":"c1","clientName":"נועה לוי","address":"הגפן 12","unitName":"דירה 3",
 "rent":"5500","monthAmount":"5500","active":true,"open":"5500","payDay":5,"type":"tax_invoice","typeName":"חשבונית מס",
 "payMethod":"transfer","startsOn":"2024-04-01","endsOn":"2025-03-31","pastEnd":true,"autoDraft":true,"remind":false,
 "countFrom":"2024-04-01",
 "year":[{"period":"2025-01","status":"ok"},{"period":"2025-02","status":"none","before":true},{"period":"2025-03","status":"late"}],
 "months":[{"period":"2025-01","due":"2025-01-05","amount":"5500","paid":"5500","status":"ok","paidOn":"2025-01-04",
   "docs":[{"id":"d1","type":"tax_invoice","typeName":"חשבונית מס","number":"1021","status":"issued"}]},
  {"period":"2025-03","due":"2025-03-05","amount":"5500","paid":"0","status":"late","lateDays":9,
   "check":{"id":"k1","number":"000123","status":"wait","amount":"5500"}}],
 "checks":[{"id":"k1","number":"000123","status":"wait","amount":"5500","period":"2025-03"}],
 "files":[{"id":"f1","name":"../חוזה חתום.pdf","contentType":"application/pdf","size":1200}]}})";

// A second lease of the same tenant c1, for the chips. Nothing is owed on it and its months are
// empty, which is the case where the pane names a first month instead of listing rows.
const char *PANE_OTHER = R"({"rental":{"id":"r2","clientId":"c1","clientName":"נועה לוי","address":"הגפן 12","unitName":"מחסן",
 "rent":"400","monthAmount":"400","active":true,"open":"0","payDay":5,"type":"receipt","typeName":"קבלה","months":[]}})";

// Reads a lease out of a server answer the way the answers wrap it, under "rental". The text must
// parse to an object holding that key, as both steps are dereferenced without a check.
Rental leaseOf(const char *json)
{
    return Rental::of(*JsonParser::parse(QByteArray(json)).asObj()->obj("rental"));
}

// Puts the model into a signed-in state directly, with no login request to the server. Rentals are
// turned on both for the user and for the business. The rights given replace the whole set, so
// calling it again with a shorter list takes rights away from a pane already open, as
// monthRowMarksItsMonth does.
void signInLandlord(AppModel &app, QStringList perms = {QStringLiteral("documents.draft"), QStringLiteral("documents.view"),
                                                 QStringLiteral("documents.send"), QStringLiteral("clients.edit")})
{
    Me me;
    me.userId = QStringLiteral("u1");
    me.permissions = QSet<QString>(perms.begin(), perms.end());
    me.rentals = true;
    AppModelTest::setMe(app, me);
    Business b;
    b.id = QStringLiteral("b1");
    b.rentalsOn = true;
    AppModelTest::setBusiness(app, b);
}

// One pane over its own server, router and model. Members are destroyed in reverse order, so the
// layer and the widgets in it go before the router and the fixture they were built on; keep the
// layer declared after both.
struct PaneHost
{
    Fixture f;
    MRouter router;
    AppModel *app = nullptr;
    std::unique_ptr<QWidget> layer;
    MRentalPane *pane = nullptr;

    // Starts the server, signs in and shows the pane. With both flags false the pane is in its
    // rent mode; lease and checks choose the other two. The replies set here for r1 and r2 can be
    // replaced by the test afterwards, and a test that does so must expect that the first read was
    // answered with PANE_LEASE.
    bool open(bool lease = false, bool checks = false, QList<Rental> rents = {leaseOf(PANE_LEASE)})
    {
        f.server.on("GET", "/api/rentals/r1", ModelTest::json(PANE_LEASE));
        f.server.on("GET", "/api/rentals/r2", ModelTest::json(PANE_OTHER));
        if (!f.start())
            return false;
        app = &f.make();
        signInLandlord(*app);
        layer = std::make_unique<QWidget>();
        layer->resize(1100, 1200);
        pane = new MRentalPane(*app, router, rents, lease, checks, {}, layer.get(), layer.get());
        pane->resize(1100, 1200);
        layer->show();
        // Waits for a lease in the model and for a read of r1 counted by the server, so a test
        // that compares read counts later starts after the first request. The wait names r1
        // whatever list was passed, so the list has to lead the pane to r1.
        return until([&] { return pane->model().lease().has_value() && f.count("GET", "/api/rentals/r1") >= 1; });
    }
    // Looks through the whole layer by object name, so it reaches the sheets over the pane as well
    // as the pane. The type counts too: the default finds buttons, and a plain widget needs
    // find<QWidget>. Gives null when nothing matches. A redraw can delete what it returned, so
    // look the widget up again after a change.
    template<typename T = QAbstractButton>
    T *find(const QString &name) const
    {
        return layer->findChild<T *>(name);
    }
    // Presses the middle of the widget, which must not be null as its size is read first.
    void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2)); }
    // Empty when no toast is up, so a comparison fails with a readable message instead of
    // dereferencing nothing.
    QString toast() const { return app->toast() ? app->toast()->text : QString(); }
    // The body of the latest matching request, which is what a refused-then-accepted test needs:
    // the first body belongs to the refused try. Empty when no such request came.
    QByteArray lastBody(const QByteArray &method, const QByteArray &path) const
    {
        const auto list = f.server.requestsTo(method, path);
        return list.isEmpty() ? QByteArray() : list.last().body;
    }
};

} // namespace

// What the user reads when a write went out and its answer never came. It is compared whole with a
// toast or a sheet's error line, so it has to equal the program's Hebrew text to the letter.
const QString OUTCOME_UNKNOWN_WORDS = QStringLiteral("ייתכן שהפעולה נרשמה: בודקים…");

// Each test builds its own server, model and pane, so requests and leases do not pass from one to
// the next. What does outlive a test is process-wide: the language, the dark setting, the client
// page's opening tab and the file panel hooks. A test that touches the first two sets them back
// itself; cleanup handles the others.
class TestLeasePaneView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the tests. Hebrew is chosen because most expected titles and toasts below
    // are written in Hebrew.
    void initTestCase()
    {
        setUp();
        useLang(QStringLiteral("he"));
    }
    // Qt Test runs this after each test and each data row, failed ones too. A tab left as "rent"
    // would make the next client page open there, and the hooks capture locals of the test by
    // reference, so they must not stay set once it has returned.
    void cleanup()
    {
        MClientPage::openTab.reset();
        FilePanels::hooks() = FilePanels::Hooks();
    }

    // The open lease is told by its chip's kind: blue for the one shown, ghost for the rest.
    // Pressing the other chip must change the lease in the model, the id kept in the store and the
    // chips.
    void chipsSwitchLeases()
    {
        PaneHost h;
        Rental other = leaseOf(PANE_OTHER);
        QVERIFY(h.open(false, false, {leaseOf(PANE_LEASE), other}));
        QCOMPARE(h.find<MBtn>(QStringLiteral("lease:r1"))->kind(), MBtnKind::blue);
        QCOMPARE(h.find<MBtn>(QStringLiteral("lease:r2"))->kind(), MBtnKind::ghost);
        h.click(h.find(QStringLiteral("lease:r2")));
        QVERIFY(until([&] { return h.pane->model().lease() && h.pane->model().lease()->id == u"r2"; }));
        // The choice also goes into the store's hand-over, the same field the rental route fills
        // in before it goes to the tenant's page.
        QCOMPARE(AppStores::of(*h.app).rentals().handOver().opened, QStringLiteral("r2"));
        QVERIFY(h.find<QWidget>(QStringLiteral("firstMonth"))); // a lease without months names its first
        // Looked up anew on each turn of the wait, with a null check, because the chips may be
        // drawn again after the switch and the button pressed above may no longer exist.
        QVERIFY(until([&] { return h.find<MBtn>(QStringLiteral("lease:r2")) && h.find<MBtn>(QStringLiteral("lease:r2"))->kind() == MBtnKind::blue; }));
    }

    // A month's document link, reached by Tab, tells a reader the month it pays,
    // its rent and its state: its own words are the document's alone, and every
    // month's row holds one.
    void monthDocumentSaysItsMonth()
    {
        PaneHost h;
        QVERIFY(h.open());
        // Takes January by its place in the list; the check on the next line stops the test if the
        // fixture's order changes, before the link d1 is compared with the wrong month.
        const RentalMonth month = h.pane->model().lease()->months.first();
        QCOMPARE(month.period, QStringLiteral("2025-01"));
        auto *link = h.find<QWidget>(QStringLiteral("doc:d1"));
        QVERIFY(link);
        const QString told = QAccessible::queryAccessibleInterface(link)->text(QAccessible::Description);
        // The amount and the state are built with the program's own helpers, so this checks that
        // they are told, not how they are worded. The emptiness check matters because contains()
        // is true for an empty string, and a helper returning nothing would pass.
        for (const QString &part : {QStringLiteral("ינואר 2025"), rtMoney(month.amount), rentChip(month).text})
            QVERIFY2(!part.isEmpty() && told.contains(part), qPrintable(part + u" | " + told));
    }

    // With one lease there is nothing to switch, so the chips are absent while the rest of the
    // rent mode stands. The past-end notice comes from the fixture's pastEnd.
    void singleLeaseHasNoChips()
    {
        PaneHost h;
        QVERIFY(h.open());
        QVERIFY(!h.find<QWidget>(QStringLiteral("leaseChips")));
        QVERIFY(h.find<QWidget>(QStringLiteral("rentBlock")));
        QVERIFY(h.find<QWidget>(QStringLiteral("pastEnd")));
        QVERIFY(h.find<QWidget>(QStringLiteral("month:2025-03")));
    }

    // A refused first read shows the server's words and a way to read again, in the
    // lease's pane and on the lease's own route.
    void failedFirstReadShowsItsWordsAndReadsAgain()
    {
        Fixture f;
        const ScriptedReply refused = ScriptedReply::error(500, QStringLiteral("boom"), QStringLiteral("השרת לא זמין"));
        f.server.on("GET", "/api/rentals/r1", ModelTest::json(PANE_LEASE));
        // A queued reply is used up by one request, after which the standing reply set above
        // answers. The first read is therefore refused and the one after the retry succeeds.
        f.server.queue("GET", "/api/rentals/r1", {refused});
        QVERIFY(f.start());
        AppModel &app = f.make();
        signInLandlord(app);
        MRouter router;
        // Presses the retry button of the error found inside the given widget. It answers false
        // when there is no error or no such button, so the pane and the route page can each fail
        // with their own message.
        const auto readAgain = [](QWidget &in) {
            MError *said = in.findChild<MError *>();
            if (!said || !said->retryButton())
                return false;
            QTest::mouseClick(said->retryButton(), Qt::LeftButton);
            return true;
        };
        {
            // The inner scope ends the first pane before the second half begins, which leaves the
            // route page as the reader that meets the next queued refusal.
            QWidget layer;
            auto *pane = new MRentalPane(app, router, {leaseOf(PANE_LEASE)}, false, false, {}, &layer, &layer);
            layer.show();
            QVERIFY(until([&] { return pane->model().error().has_value(); }));
            QCOMPARE(*pane->model().error(), QStringLiteral("השרת לא זמין"));
            QVERIFY2(readAgain(layer), "the pane offers no way to read again");
            QVERIFY(until([&] { return pane->model().lease().has_value(); }));
        }
        // Cleared so that nothing from the first half is carried into the route page, which works
        // with the same hand-over.
        AppStores::of(app).rentals().handOver() = {};
        f.server.queue("GET", "/api/rentals/r1", {refused});
        router.go(MScreen(MScreen::Kind::rentals));
        router.go(MScreen::rental(QStringLiteral("r1")));
        // The page is built here by hand, since a bare router only keeps the stack and no shell is
        // present to make screens from it.
        MRental page(app, router, MScreen::rental(QStringLiteral("r1")));
        page.show();
        QVERIFY(until([&] { return page.findChild<MError *>() != nullptr; }));
        QVERIFY2(readAgain(page), "the lease's route offers no way to read again");
        // The route carries the lease's id alone. The tenant c1 is named in the lease's answer, so
        // reaching that client's page shows that the second read was taken and used.
        QVERIFY(until([&] { return router.current().top() == MScreen::client(QStringLiteral("c1")); }));
    }

    // Holds the deposit's answer back, tries to deposit again meanwhile, then lets the answer
    // through and follows it to the new document.
    void doublePressedDepositDepositsOnce()
    {
        PaneHost h;
        QVERIFY(h.open());
        auto *act = h.find<MBtn>(QStringLiteral("monthAct"));
        QVERIFY(act);
        QCOMPARE(act->title(), QStringLiteral("הצ׳ק של מרץ הופקד"));
        // This request is left unanswered until respond() below. With a prompt answer the deposit
        // could be over before the second try, and the test would prove nothing about presses made
        // while it runs.
        h.f.server.queue("POST", "/api/rentals/checks/k1/deposit", {ScriptedReply::never()});
        h.click(act);
        QVERIFY(until([&] { return h.f.count("POST", "/api/rentals/checks/k1/deposit") == 1; }));
        // The button shows the deposit running, and presses meanwhile send nothing.
        act = h.find<MBtn>(QStringLiteral("monthAct"));
        QVERIFY(act->busy());
        // Goes to the model directly, past the button, so the refusal of a second deposit has to
        // come from the model and not just from a button that takes no presses.
        h.pane->model().deposit(QStringLiteral("k1"));
        // Runs the waiting tasks and lets the server settle before counting; otherwise a second
        // request still on its way would be missed and the count of 1 would mean little.
        Async::drain();
        QVERIFY(h.f.server.waitForIdle());
        QCOMPARE(h.f.count("POST", "/api/rentals/checks/k1/deposit"), 1);
        // The recorded index names the held request, so that the answer goes to that one.
        const int held = h.f.server.requestsTo("POST", "/api/rentals/checks/k1/deposit").first().index;
        QByteArray answer(PANE_LEASE);
        // The last brace closes the outer object, so the new key lands beside "rental" and not
        // inside it: {"rental":{...},"documentId":"doc-9"}. That id is what sends the router to
        // the document.
        answer.insert(answer.lastIndexOf('}'), R"(,"documentId":"doc-9")");
        QVERIFY(h.f.server.respond(held, ScriptedReply::json(200, answer)));
        QVERIFY(until([&] { return h.router.current().top() == MScreen::doc(QStringLiteral("doc-9")); }));
        QCOMPARE(h.toast(), QStringLiteral("המסמך מוכן. בודקים ומפיקים."));
        QVERIFY(!AppStores::of(*h.app).rentals().rentals());
    }

    // March is the month owed, so the text names it and its 5,500. The invisible U+200E before the
    // amount keeps the currency sign and digits running left to right inside the Hebrew line; it
    // is part of the copied text, and is written as a code here so that it can be seen.
    void reminderGoesToTheClipboard()
    {
        PaneHost h;
        QVERIFY(h.open());
        h.click(h.find(QStringLiteral("remind")));
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 u"שלום נועה לוי, תזכורת: שכר הדירה למרץ (" + QString(QChar(0x200E)) + u"₪5,500) עוד לא התקבל. תודה!");
        QCOMPARE(h.toast(), QStringLiteral("נוסח התזכורת הועתק. מדביקים בוואטסאפ או במייל לשוכר."));
    }

    // The rent block's figures are each heard as one amount, as the program's
    // other amounts are (currency, shekels and agorot in one left-to-right text),
    // though drawn in three sizes; and the block's row words say each whole.
    void figuresAreHeardWhole_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("he") << QStringLiteral("he");
        QTest::newRow("en") << QStringLiteral("en");
    }
    void figuresAreHeardWhole()
    {
        QFETCH(QString, lang);
        useLang(lang);
        // A failed QVERIFY returns from the function at once, so the language is put back by a
        // guard rather than by a last line that might not be reached.
        const auto back = qScopeGuard([] { useLang(QStringLiteral("he")); });
        PaneHost h;
        QVERIFY(h.open());
        const QString whole = money(Decimal(5500), u"ILS");
        QVERIFY(whole.startsWith(QChar(0x200E))); // its own direction, whatever the page's
        // The figures shown once the pane has drawn the lease it read (a block drawn
        // before may still stand, or wait hidden to be deleted, on a busy machine).
        QWidget *figs = nullptr;
        QVERIFY(until([&] {
            // Reset on each turn: a block found on an earlier turn may have been deleted since,
            // and a stale pointer must not leave the loop.
            figs = nullptr;
            // Several blocks of this name can exist for a moment, so the one taken is visible and
            // already tells the amount twice. Rent and open balance are both 5500 in the fixture,
            // hence two equal texts.
            for (QWidget *w : h.layer->findChildren<QWidget *>(QStringLiteral("rentFigs")))
                if (w->isVisible() && SpokenMarks::heardNames(w).count(whole) == 2)
                    figs = w;
            return figs != nullptr;
        }));
        const QStringList heard = SpokenMarks::heardNames(figs);
        const QString said = heard.join(u" | ");
        QCOMPARE(heard.count(whole), 2); // the month's rent and the open balance
        // A name with the currency sign in it has to be the complete amount, so a sign told by
        // itself or with half of the figure fails here.
        for (const QString &name : heard)
            QVERIFY2(!name.contains(u"₪") || name == whole, qPrintable(said));
        // The list is searched for whole entries, not for pieces of text: the complete amount,
        // which has these digits in it, does not trip the check, while a size drawn and told
        // separately as "5,500" or ".00" does.
        QVERIFY2(!heard.contains(QStringLiteral("5,500")) && !heard.contains(QStringLiteral(".00")), qPrintable(said));
        QCOMPARE(KitAccess::shownWords(figs).count(whole), 2);
    }

    // Each block of the year's box says its months' states in words after its
    // month, where the colour it is drawn in told a reader nothing.
    void yearBoxSaysItsMonthsStates()
    {
        PaneHost h;
        QVERIFY(h.open());
        QVERIFY(h.pane->model().lease());
        // The expected blocks come from the same function of the lease that yields the keys and
        // states, and the list must not be empty, or the loop below would pass without looking at
        // anything.
        const QList<YearBoxItem> items = rentYearItems(*h.pane->model().lease(), true);
        QVERIFY(!items.isEmpty());
        for (const YearBoxItem &item : items) {
            auto *block = h.find<QAbstractButton>(u"year:" + item.key);
            QVERIFY2(block, qPrintable(item.key));
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(block);
            // Name and description are joined because the rule is that a reader hears the month
            // and its states, whichever of the two texts holds them.
            const QString heard = face->text(QAccessible::Name) + u' ' + face->text(QAccessible::Description);
            QVERIFY2(heard.contains(rentYearHelp(item.key)), qPrintable(heard));
            for (const QString &state : item.states)
                QVERIFY2(heard.contains(I18n::t(rentYearStateName(state))), qPrintable(item.key + u": " + heard));
        }
    }

    // February stands in the year's box as a month before tracking and has no row in the table, so
    // its block is the way to mark it. March has a row, and its block stays enabled for going
    // there.
    void yearBoxMarksAMonthBeforeTracking()
    {
        PaneHost h;
        QVERIFY(h.open());
        h.click(h.find(QStringLiteral("year:2025-02")));
        QVERIFY(until([&] { return h.pane->sheetShown(QStringLiteral("mark")); }));
        auto *sheet = qobject_cast<MMarkSheet *>(h.pane->sheetShown(QStringLiteral("mark")));
        QVERIFY(sheet);
        h.f.server.on("PUT", "/api/rentals/r1/months/2025-02/mark", ModelTest::json(PANE_LEASE));
        h.click(sheet->button(QStringLiteral("paid")));
        QVERIFY(until([&] { return !h.pane->sheetShown(QStringLiteral("mark")); }));
        // The month is named in the path, so the body carries the state and nothing else.
        QCOMPARE(h.lastBody("PUT", "/api/rentals/r1/months/2025-02/mark"), QByteArray(R"({"state":"paid"})"));
        QCOMPARE(h.toast(), QStringLiteral("החודש עודכן"));
        // A month in the table is scrolled to, not marked.
        QVERIFY(h.find<QAbstractButton>(QStringLiteral("year:2025-03"))->isEnabled());
    }

    // A month still owed is marked from its own row, by mouse or keyboard, its link
    // named for a screen reader; a month its documents paid offers no mark.
    void monthRowMarksItsMonth()
    {
        PaneHost h;
        QVERIFY(h.open());
        QVERIFY(!h.find<QWidget>(QStringLiteral("mark:2025-01"))); // paid by its invoice
        auto *mark = h.find<MHandButton>(QStringLiteral("mark:2025-03"));
        QVERIFY(mark);
        QCOMPARE(mark->accessibleName(), QStringLiteral("סימון מרץ 2025"));
        QCOMPARE(mark->spokenName(), QStringLiteral("סימון מרץ 2025"));
        // Focus is given as the Tab key would give it and Space does the pressing, so the link is
        // proved usable without a mouse.
        mark->setFocus(Qt::TabFocusReason);
        QTest::keyClick(mark, Qt::Key_Space);
        QVERIFY(until([&] { return h.pane->sheetShown(QStringLiteral("mark")); }));
        auto *sheet = qobject_cast<MMarkSheet *>(h.pane->sheetShown(QStringLiteral("mark")));
        QVERIFY(sheet);
        // The sheet must be for the row that was pressed. February's sheet, opened from the year's
        // box, has the same name, so finding a mark sheet is not enough.
        QCOMPARE(sheet->property("period").toString(), QStringLiteral("2025-03"));
        h.f.server.on("PUT", "/api/rentals/r1/months/2025-03/mark", ModelTest::json(PANE_LEASE));
        h.click(sheet->button(QStringLiteral("paid")));
        QVERIFY(until([&] { return !h.pane->sheetShown(QStringLiteral("mark")); }));
        QCOMPARE(h.lastBody("PUT", "/api/rentals/r1/months/2025-03/mark"), QByteArray(R"({"state":"paid"})"));
        // Without the right to make documents, no row offers a mark.
        signInLandlord(*h.app, {QStringLiteral("documents.view")});
        // The pane is already open when the rights change, so it has to follow the signed-in user
        // and drop the link; the wait leaves time for that redraw.
        QVERIFY(until([&] { return !h.find<QWidget>(QStringLiteral("mark:2025-03")); }));
    }

    // Two ways a mark sheet closes without a month changed: the state chosen is the one the month
    // already has, or the server refuses the write.
    void markFailureClosesWithTheServersWords()
    {
        PaneHost h;
        QVERIFY(h.open());
        // Opens the sheet through the model's state instead of a press. The sheet is there when
        // the call returns, so the next line needs no wait.
        h.pane->model().sheet([](LeasePaneModel &m) { m.marking = QStringLiteral("2025-03"); });
        auto *sheet = qobject_cast<MMarkSheet *>(h.pane->sheetShown(QStringLiteral("mark")));
        QVERIFY(sheet);
        // An unmarked month in the ledger counts as not paid: choosing that only closes.
        QCOMPARE(sheet->button(QStringLiteral("open"))->kind(), MBtnKind::blue);
        // The choice drawn blue as the month's state now is told so in words too.
        const auto told = [&](const char *state) {
            return QAccessible::queryAccessibleInterface(sheet->button(QLatin1String(state)))->text(QAccessible::Description);
        };
        QCOMPARE(told("open"), QStringLiteral("המצב הנוכחי"));
        QCOMPARE(told("paid"), QString());
        h.click(sheet->button(QStringLiteral("open")));
        QVERIFY(until([&] { return !h.pane->sheetShown(QStringLiteral("mark")); }));
        // The star takes in all months of the lease, so a mark sent for a wrong month would be
        // counted too.
        QCOMPARE(h.f.count("PUT", "/api/rentals/r1/months/*"), 0);
        h.pane->model().sheet([](LeasePaneModel &m) { m.marking = QStringLiteral("2025-03"); });
        // The first sheet has closed, so the pointer is taken again from the pane before it is
        // used.
        sheet = qobject_cast<MMarkSheet *>(h.pane->sheetShown(QStringLiteral("mark")));
        h.f.server.on("PUT", "/api/rentals/r1/months/2025-03/mark",
                      ScriptedReply::error(422, QStringLiteral("locked"), QStringLiteral("החודש נעול")));
        h.click(sheet->button(QStringLiteral("paid")));
        // A refused mark closes its sheet and leaves the server's words in the toast. The end
        // sheet differs: it stays open for another try.
        QVERIFY(until([&] { return !h.pane->sheetShown(QStringLiteral("mark")); }));
        QCOMPARE(h.toast(), QStringLiteral("החודש נעול"));
    }

    // Goes through three tries on one sheet: refused by the sheet itself, refused by the server,
    // then accepted. The sheet stays open and keeps what was typed until the server accepts.
    void renewRefusedThenAccepted()
    {
        PaneHost h;
        QVERIFY(h.open());
        h.click(h.find(QStringLiteral("renew")));
        auto *sheet = qobject_cast<MRenewSheet *>(h.pane->sheetShown(QStringLiteral("renew")));
        QVERIFY(sheet);
        // The proposed term follows the old one without a gap: the lease ends on 2025-03-31, so
        // the next starts on 2025-04-01 and, a full year long, ends on 2026-03-31.
        QCOMPARE(sheet->fromField()->date()->toString(), QStringLiteral("2025-04-01"));
        QCOMPARE(sheet->toField()->date()->toString(), QStringLiteral("2026-03-31"));
        sheet->rentField()->setText(QStringLiteral("0"));
        h.click(sheet->saveButton());
        QCOMPARE(sheet->errorText()->text(), QStringLiteral("יש לכתוב את שכר הדירה בחודש"));
        // A rent of 0 is stopped in the sheet, so the server hears nothing of it.
        QCOMPARE(h.f.count("POST", "/api/rentals/r1/renew"), 0);
        // A reader is told a refusal as it shows: a notification of its words.
        QCOMPARE(QAccessible::queryAccessibleInterface(sheet->errorText())->role(), QAccessible::Notification);
        QCOMPARE(QAccessible::queryAccessibleInterface(sheet->errorText())->text(QAccessible::Name),
                 sheet->errorText()->text());
        h.f.server.queue("POST", "/api/rentals/r1/renew",
                         {ScriptedReply::error(409, QStringLiteral("overlap"), QStringLiteral("התקופה חופפת"))});
        sheet->rentField()->setText(QStringLiteral("5,800"));
        h.click(sheet->saveButton());
        QVERIFY(until([&] { return sheet->errorText()->text() == u"התקופה חופפת"; }));
        h.f.server.on("POST", "/api/rentals/r1/renew", ModelTest::json(PANE_LEASE));
        // Pressed again with the fields untouched: the refusal must have left the button working
        // and the values in place.
        h.click(sheet->saveButton());
        QVERIFY(until([&] { return !h.pane->sheetShown(QStringLiteral("renew")); }));
        // The typed "5,800" is sent without its grouping comma, and the new rent counts from the
        // first day of the new term.
        QCOMPARE(h.lastBody("POST", "/api/rentals/r1/renew"),
                 QByteArray(R"({"startsOn":"2025-04-01","endsOn":"2026-03-31","rent":"5800","rentFrom":"2025-04-01"})"));
        QCOMPARE(h.toast(), QStringLiteral("החוזה חודש"));
    }

    // The rent change is reached from the lease mode, hence open(true). Text that is no number is
    // refused in the sheet with the same words as a rent of 0 in the renew sheet.
    void rentStepAccepted()
    {
        PaneHost h;
        QVERIFY(h.open(true));
        h.click(h.find(QStringLiteral("rentStep")));
        auto *sheet = qobject_cast<MRentStepSheet *>(h.pane->sheetShown(QStringLiteral("step")));
        QVERIFY(sheet);
        // The proposed date is checked by its day alone: a new rent starts on the first of a
        // month, and which month is not fixed by the fixture.
        QCOMPARE(sheet->fromField()->date()->dayOfMonth(), 1);
        sheet->rentField()->setText(QStringLiteral("abc"));
        h.click(sheet->saveButton());
        QCOMPARE(sheet->errorText()->text(), QStringLiteral("יש לכתוב את שכר הדירה בחודש"));
        h.f.server.on("POST", "/api/rentals/r1/rent", ModelTest::json(PANE_LEASE));
        sheet->rentField()->setText(QStringLiteral("6,000.50"));
        h.click(sheet->saveButton());
        QVERIFY(until([&] { return !h.pane->sheetShown(QStringLiteral("step")); }));
        const QByteArray body = h.lastBody("POST", "/api/rentals/r1/rent");
        // "6,000.50" goes out as 6000.5, with the comma and the closing zero dropped. The
        // comparison stops where the date begins, since the test does not pin the month the sheet
        // proposes.
        QVERIFY2(body.startsWith("{\"rent\":\"6000.5\",\"from\":\""), body.constData());
        QCOMPARE(h.toast(), QStringLiteral("שכר הדירה עודכן"));
    }

    // The server takes the write, and the line breaks before its answer comes
    // back (the relay closes the connection). The write reaches the server once
    // (the server would answer a second one with "already deposited", or store
    // the rent twice); the user reads that it may have been recorded, where the
    // answer would have shown, and the pane reads the lease again and shows what
    // the server has. Nothing is sent again until the user asks.
    void writeWhoseAnswerIsLost_data()
    {
        // Both cheque rows write to the same path but start from different places, the rent block
        // and the cheque's own sheet, so each is shown to send once and to report the lost answer.
        QTest::addColumn<QString>("flow");
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("rent change") << "rent" << QByteArray("/api/rentals/r1/rent");
        QTest::newRow("month's cheque deposited") << "month" << QByteArray("/api/rentals/checks/k1/deposit");
        QTest::newRow("cheque sheet's deposit") << "cheque" << QByteArray("/api/rentals/checks/k1/deposit");
    }
    void writeWhoseAnswerIsLost()
    {
        QFETCH(QString, flow);
        QFETCH(QByteArray, path);
        PaneHost h;
        // Each flow needs the mode that holds its button: the lease mode for the rent change, the
        // checks mode for the cheque sheet, the rent mode for the month's action.
        QVERIFY(h.open(flow == u"rent", flow == u"cheque"));
        CutRelay relay;
        QVERIFY(relay.start(h.f.server.port()));
        // From here requests pass through the relay, while the first read went straight to the
        // server. The server still sees what the relay passes on, so its request counts stay
        // valid.
        h.f.prefs->setText(QStringLiteral("server"), relay.baseUrl());

        // The server as it stands after the first write: the rent changed, or the
        // cheque deposited; a second deposit is refused.
        QByteArray after(PANE_LEASE);
        if (flow == u"rent")
            after.replace(R"("rent":"5500")", R"("rent":"6000")");
        else
            after.replace(R"("status":"wait")", R"("status":"deposited")");
        // Shared by the two replies below and held by each of them, so that reads can tell whether
        // a write has arrived.
        auto writes = std::make_shared<std::atomic<int>>(0);
        h.f.server.on("POST", path, [writes, after](const RecordedRequest &) {
            if (++*writes == 1)
                return ModelTest::json(after);
            return ScriptedReply::error(409, QStringLiteral("not_waiting"), QStringLiteral("הצ׳ק כבר הופקד."));
        });
        // Reads answer with the old lease until a write has arrived and with the new one after it.
        // The pane can therefore learn the outcome by reading, even though the write's own answer
        // is lost.
        h.f.server.on("GET", "/api/rentals/r1", [writes, after](const RecordedRequest &) {
            return ModelTest::json(*writes > 0 ? after : QByteArray(PANE_LEASE));
        });
        // Taken before the action, so that a larger count later proves a new read and not the one
        // made by open().
        const int reads = h.f.count("GET", "/api/rentals/r1");
        // Armed as late as this, just before the action, so that the write under test is the one
        // whose answer is cut off.
        relay.cutNextWrite();

        // Where the words appear depends on the flow: the rent sheet stays open and shows them in
        // its error line, the two deposits use the toast.
        std::function<QString()> shown;
        if (flow == u"rent") {
            h.click(h.find(QStringLiteral("rentStep")));
            auto *sheet = qobject_cast<MRentStepSheet *>(h.pane->sheetShown(QStringLiteral("step")));
            QVERIFY(sheet);
            sheet->rentField()->setText(QStringLiteral("6,000"));
            h.click(sheet->saveButton());
            shown = [sheet] { return sheet->errorText()->text(); };
        } else if (flow == u"month") {
            h.click(h.find<MBtn>(QStringLiteral("monthAct")));
            shown = [&h] { return h.toast(); };
        } else {
            // Held by a guarded pointer, because the pane draws its parts anew when the lease is
            // read again.
            const QPointer<MChecksPane> checks = h.layer->findChild<MChecksPane *>();
            QVERIFY(checks);
            checks->openCheck(checks->rental().checks.at(0));
            const QStringList titles = checks->checkSheet()->actionTitles();
            // Picked by the start of its title, so whatever follows the first word does not matter
            // to the test.
            const auto deposit = std::find_if(titles.cbegin(), titles.cend(),
                                              [](const QString &t) { return t.startsWith(u"הופקד"); });
            QVERIFY(deposit != titles.cend());
            h.click(checks->checkSheet()->action(*deposit));
            // The sheet goes as the lease is read again and its cheques drawn anew:
            // its words stay in the toast.
            shown = [&h] { return h.toast(); };
        }
        QVERIFY(until([&] { return shown() == OUTCOME_UNKNOWN_WORDS; }));
        // Shows that the answer was really cut once; without it an ordinary refusal might be taken
        // for the case under test.
        QCOMPARE(relay.cuts(), 1);
        // The lease is read again and shows what the server has.
        QVERIFY(until([&] {
            const std::optional<Rental> &x = h.pane->model().lease();
            // Fresh means the server's new state is in the model: a rent of 6000 instead of 5500,
            // or the first cheque deposited. The read count is asked for as well, so a value
            // merely assumed by the program does not pass.
            const bool fresh = x && (flow == u"rent" ? x->rent == *Decimal::strict(u"6000")
                                                     : x->checks.first().status == u"deposited");
            return fresh && h.f.count("GET", "/api/rentals/r1") > reads;
        }));
        // Gives a repeated write time to arrive before the count is taken.
        Async::drain();
        QVERIFY(h.f.server.waitForIdle());
        QCOMPARE(h.f.count("POST", path), 1);
        // The first text would mean that a second deposit was sent and refused, the second that a
        // change with no known outcome was reported as done.
        QVERIFY(h.toast() != u"הצ׳ק כבר הופקד." && h.toast() != u"שכר הדירה עודכן");
        if (flow == u"rent")
            QVERIFY(h.pane->sheetShown(QStringLiteral("step"))); // open, for the user to decide
    }

    // The open charge's sheet shows the charge as the lease holds it: stopped, it is
    // drawn anew with its end and no second stop; deleted, it goes.
    void chargeSheetFollowsTheLease()
    {
        // The charge is put in front of "files", and the stopped form is made from the running one
        // by adding its end month. The three states of the lease thus differ in the charge and
        // nothing else.
        QByteArray running(PANE_LEASE);
        running.replace(R"("files":[)", R"("charges":[{"id":"g1","name":"ארנונה","amount":"400","share":"100","due":"400",)"
                                        R"("monthly":true,"month":"2025-01","how":"next"}],"files":[)");
        QByteArray stopped = running;
        stopped.replace(R"("how":"next"})", R"("how":"next","stoppedOn":"2025-03"})");
        PaneHost h;
        QVERIFY(h.open(false, false, {leaseOf(running.constData())}));
        // open() set the reply without charges, so the read is given its new answer here and the
        // lease loaded again before the sheet is opened.
        h.f.server.on("GET", "/api/rentals/r1", ModelTest::json(running));
        h.pane->model().load();
        QVERIFY(until([&] { return !h.pane->model().lease()->charges.isEmpty(); }));
        // A copy, because the lease in the model is replaced on each read and a reference into it
        // would not last.
        const RentalCharge g = h.pane->model().lease()->charges.first();
        h.pane->model().sheet([&g](LeasePaneModel &m) { m.chargeOpen = g; });
        // The guarded pointer turns null when the sheet is deleted. That is how the wait below
        // tells a sheet drawn anew from the old one with its button hidden.
        const QPointer<MRentalChargeSheet> first = qobject_cast<MRentalChargeSheet *>(h.pane->sheetShown(QStringLiteral("chargeOpen")));
        QVERIFY(first && first->stopButton());
        h.f.server.on("POST", "/api/rentals/charges/g1/stop", ModelTest::json(stopped));
        // The read must agree with the write's answer. If it still told the running charge, the
        // lease read after the stop would bring the stop button back.
        h.f.server.on("GET", "/api/rentals/r1", ModelTest::json(stopped));
        h.click(first->stopButton());
        const auto shown = [&h] { return qobject_cast<MRentalChargeSheet *>(h.pane->sheetShown(QStringLiteral("chargeOpen"))); };
        QVERIFY(until([&] { return !first && shown() && !shown()->stopButton(); }));
        QVERIFY(shown()->deleteButton());
        h.f.server.on("DELETE", "/api/rentals/charges/g1", ModelTest::json(PANE_LEASE));
        h.f.server.on("GET", "/api/rentals/r1", ModelTest::json(PANE_LEASE));
        h.click(shown()->deleteButton());
        // Both sides must let go: the sheet is gone from the pane, and the model no longer names
        // an open charge that the lease does not have.
        QVERIFY(until([&] { return !shown() && !h.pane->model().chargeOpen; }));
        QCOMPARE(h.f.count("POST", "/api/rentals/charges/g1/stop"), 1);
    }

    void endRefusedThenAccepted()
    {
        PaneHost h;
        QVERIFY(h.open(true));
        h.click(h.find(QStringLiteral("endLease")));
        auto *sheet = qobject_cast<MEndLeaseSheet *>(h.pane->sheetShown(QStringLiteral("end")));
        QVERIFY(sheet);
        h.f.server.queue("POST", "/api/rentals/r1/end",
                         {ScriptedReply::error(422, QStringLiteral("open_docs"), QStringLiteral("יש טיוטות פתוחות"))});
        h.click(sheet->endButton());
        QVERIFY(until([&] { return h.toast() == u"יש טיוטות פתוחות"; }));
        QVERIFY(h.pane->sheetShown(QStringLiteral("end"))); // stays open to try again
        // The refusal may be shown a moment before the button is free again, and a press while it
        // is busy would be lost.
        QVERIFY(until([&] { return !sheet->endButton()->busy(); }));
        QByteArray ended(PANE_LEASE);
        // Both keys change together: an ended lease is inactive and has its end date, and this is
        // what brings up the reopen button.
        ended.replace(R"("active":true)", R"("active":false,"endedOn":"2025-03-20")");
        h.f.server.on("POST", "/api/rentals/r1/end", ModelTest::json(ended));
        // The pane reads its lease again after the end, as after any change of the
        // rentals: the server then holds it ended, as a real one does.
        h.f.server.on("GET", "/api/rentals/r1", ModelTest::json(ended));
        h.click(sheet->endButton());
        QVERIFY(until([&] { return !h.pane->sheetShown(QStringLiteral("end")); }));
        // Ending and reopening share one path and differ by the body: empty to end the lease,
        // {"undo":true} to bring it back.
        QCOMPARE(h.lastBody("POST", "/api/rentals/r1/end"), QByteArray("{}"));
        QCOMPARE(h.toast(), QStringLiteral("השכירות הסתיימה"));
        // Ended: the contract offers reopening, sent at once.
        QVERIFY(until([&] { return h.find(QStringLiteral("reopen")) && h.f.server.waitForIdle(); }));
        QVERIFY(h.find(QStringLiteral("reopen")));
        h.f.server.on("POST", "/api/rentals/r1/end", ModelTest::json(PANE_LEASE));
        // Set before the press, like the write's answer above, so that a lease read again after
        // reopening does not come back ended.
        h.f.server.on("GET", "/api/rentals/r1", ModelTest::json(PANE_LEASE));
        h.click(h.find(QStringLiteral("reopen")));
        QVERIFY(until([&] { return h.toast() == u"השכירות הוחזרה"; }));
        QCOMPARE(h.lastBody("POST", "/api/rentals/r1/end"), QByteArray(R"({"undo":true})"));
    }

    // Follows one lease through attaching, downloading and removing a file. Hooks take the place
    // of the system's file dialogs, which a test cannot answer.
    void filesThroughHookedPanels()
    {
        PaneHost h;
        QVERIFY(h.open(true));
        QTemporaryDir dir;
        // The name is chosen for its difficulties: Hebrew letters, a space and an ending in
        // capitals, which must still be known as a PNG.
        const QString path = dir.filePath(QStringLiteral("סריקה 1.PNG"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // These bytes are no real image, so the image/png sent below can only have come from the
        // name.
        file.write("png-bytes");
        file.close();
        QStringList asked;
        FilePanels::hooks().openFiles = [&](const QStringList &types, bool) {
            asked = types;
            return QStringList{path};
        };
        h.f.server.on("POST", "/api/rentals/r1/files",
                      ModelTest::json(R"({"file":{"id":"f2","name":"סריקה 1.PNG","contentType":"image/png"}})"));
        // The upload changes the rentals, so the pane reads its lease again,
        // maybe before the answer is looked at: the server then has the file.
        QByteArray withFile(PANE_LEASE);
        withFile.replace(R"("size":1200}])",
                         R"("size":1200},{"id":"f2","name":"סריקה 1.PNG","contentType":"image/png"}])");
        // Makes sure the replace found its place; a change to the fixture's file entry would
        // otherwise leave the lease without f2 and fail further down for no clear reason.
        QVERIFY(withFile != QByteArray(PANE_LEASE));
        h.f.server.on("GET", "/api/rentals/r1", ModelTest::json(withFile));
        h.click(h.find(QStringLiteral("attach")));
        QVERIFY(until([&] { return h.toast() == u"הקובץ צורף"; }));
        const RecordedRequest up = h.f.server.requestsTo("POST", "/api/rentals/r1/files").last();
        // The name travels in the query as percent-encoded UTF-8: two bytes for each Hebrew letter
        // and %20 for the space.
        QCOMPARE(up.target, QByteArray("/api/rentals/r1/files?name=%D7%A1%D7%A8%D7%99%D7%A7%D7%94%201.PNG"));
        QCOMPARE(up.header("Content-Type"), QByteArray("image/png"));
        QCOMPARE(up.body, QByteArray("png-bytes"));
        QCOMPARE(asked.first(), QStringLiteral("application/pdf"));
        QCOMPARE(h.pane->model().lease()->files.last().id, QStringLiteral("f2"));
        QVERIFY(h.f.server.waitForIdle());
        // The upload's answer and the lease read again both bring f2. Two files, f1 and f2, means
        // it was not added twice.
        QCOMPARE(h.pane->model().lease()->files.size(), 2);
        QCOMPARE(h.pane->model().lease()->files.last().id, QStringLiteral("f2"));

        // The download is offered under the name made safe: never another folder.
        QStringList offered;
        FilePanels::hooks().model = h.app;
        FilePanels::hooks().saveAt = [&](const QString &name) {
            offered.append(name);
            // An empty path is what a cancelled dialog gives, so the test sees the offered name
            // and no file is written.
            return QString();
        };
        h.f.server.on("GET", "/api/rentals/files/f1", ScriptedReply::bytes(200, "pdf", "application/pdf"));
        QVERIFY(until([&] { return h.layer->findChild<QWidget *>(QStringLiteral("file:f1")); }));
        // The search is done in two steps because the rows of a lease's files use the same button
        // names; the row is found first, then the button inside it.
        h.click(h.layer->findChild<QWidget *>(QStringLiteral("file:f1"))->findChild<QAbstractButton *>(QStringLiteral("fileName")));
        QVERIFY(until([&] { return !offered.isEmpty(); }));
        // The lease holds the name "../חוזה חתום.pdf", which as a path would lead to the folder
        // above. The slash must be gone while the ending stays.
        QVERIFY2(!offered.first().contains(u'/'), qPrintable(offered.first()));
        QVERIFY(offered.first().endsWith(u".pdf"));

        h.f.server.on("DELETE", "/api/rentals/files/f1", ModelTest::json("{}"));
        // The lease read again after the write no longer has the file, as the server would say.
        h.f.server.on("GET", "/api/rentals/r1",
                      ModelTest::json(QByteArray(PANE_LEASE).replace(
                          R"([{"id":"f1","name":"../חוזה חתום.pdf","contentType":"application/pdf","size":1200}])", "[]")));
        h.click(h.layer->findChild<QWidget *>(QStringLiteral("file:f1"))->findChild<QAbstractButton *>(QStringLiteral("fileRemove")));
        QVERIFY(until([&] { return !h.layer->findChild<QWidget *>(QStringLiteral("file:f1")); }));
    }

    // A lease's file the program cannot take is refused in words before anything
    // is sent: a FIFO nobody writes (the window goes on), a folder, a file past
    // the lease's 20 MiB.
    void refusedFileSaysWhy_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("toast");
        QTest::newRow("fifo") << "fifo" << "לא הצלחנו לפתוח את הקובץ";
        QTest::newRow("folder") << "folder" << "לא הצלחנו לפתוח את הקובץ";
        QTest::newRow("over 20 MiB") << "large" << "הקובץ גדול מ-20MB";
    }
    void refusedFileSaysWhy()
    {
        QFETCH(QString, kind);
        QFETCH(QString, toast);
        PaneHost h;
        QVERIFY(h.open(true));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("חוזה.pdf"));
        if (kind == u"fifo") {
            // Opening a FIFO to read normally waits until someone opens it to write, and nobody
            // does here. A plain open would hang the window, and the wait for the toast with it.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == u"folder") {
            // A folder with a document's ending, so the name alone cannot give it away.
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("חוזה.pdf")));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // 20 * 1024 * 1024 + 1 is 20,971,521 bytes, one more than the limit, so the test
            // stands right at the border.
            QVERIFY(file.resize(20 * 1024 * 1024 + 1)); // sparse: nothing written out
        }
        FilePanels::hooks().openFiles = [&](const QStringList &, bool) { return QStringList{path}; };
        h.click(h.find(QStringLiteral("attach")));
        QVERIFY(until([&] { return h.toast() == toast; }));
        QVERIFY(h.f.server.waitForIdle());
        // Counted after the server is idle: the refusal must come before the upload, not after a
        // try at it. The lease keeps its one file.
        QCOMPARE(h.f.server.requestsTo("POST", "/api/rentals/r1/files").size(), 0);
        QCOMPARE(h.pane->model().lease()->files.size(), 1);
    }

    // The route is a way station: it reads the lease, leaves word in the hand-over and the opening
    // tab, and gives its place to the tenant's page. A lease that does not exist takes the user
    // back to the screen before.
    void routePageOpensTheTenant()
    {
        Fixture f;
        f.server.on("GET", "/api/rentals/r1", ModelTest::json(PANE_LEASE));
        f.server.on("GET", "/api/rentals/gone", ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("לא נמצא")));
        QVERIFY(f.start());
        AppModel &app = f.make();
        signInLandlord(app);
        MRouter router;
        router.go(MScreen(MScreen::Kind::rentals));
        router.go(MScreen::rental(QStringLiteral("r1")));
        MRental page(app, router, MScreen::rental(QStringLiteral("r1")));
        page.show();
        QVERIFY(until([&] { return router.current().top() == MScreen::client(QStringLiteral("c1")); }));
        // No client page exists in this test to take the tab up, so the request can still be read
        // here; cleanup clears it afterwards.
        QCOMPARE(MClientPage::openTab, std::optional<QString>(QStringLiteral("rent")));
        QCOMPARE(AppStores::of(app).rentals().handOver().opened, QStringLiteral("r1"));
        QVERIFY(AppStores::of(app).rentals().handOver().one);
        router.go(MScreen::rental(QStringLiteral("gone")));
        MRental gone(app, router, MScreen::rental(QStringLiteral("gone")));
        gone.show();
        // Right after go() the top is the missing lease's route, so finding the client there again
        // shows that the page went back after the 404.
        QVERIFY(until([&] { return router.current().top() == MScreen::client(QStringLiteral("c1")); }));
    }

    void rentCardMovesTheDocument()
    {
        Fixture f;
        QByteArray card(PANE_LEASE);
        // Placed beside "rental" in the answer, as the card needs both: the lease for its months,
        // and this part for the month the document counts towards and whether it was moved there.
        card.insert(card.lastIndexOf('}'), R"(,"doc":{"period":"2025-03","counted":true,"moved":true})");
        f.server.on("GET", "/api/rentals/doc/d7", ModelTest::json(card));
        QVERIFY(f.start());
        AppModel &app = f.make();
        signInLandlord(app);
        MRouter router;
        QWidget layer;
        layer.resize(900, 900);
        // A draft asks nothing and takes no room.
        auto *doc = new MRentalDocCard(app, router, QStringLiteral("d7"), QStringLiteral("draft"), &layer, &layer);
        layer.show();
        Async::drain();
        QVERIFY(f.server.waitForIdle());
        // Checked once the tasks have run and the server is idle, so a request by the draft would
        // have been seen.
        QCOMPARE(f.count("GET", "/api/rentals/doc/d7"), 0);
        QVERIFY(!doc->isVisible());
        // The same card object follows its document from draft to issued; the change of status is
        // what makes it ask the server and appear.
        doc->setStatus(QStringLiteral("issued"));
        QVERIFY(until([&] { return doc->isVisible(); }));
        QCOMPARE(doc->findChild<MText *>(QStringLiteral("docCardTitle"))->text(), QStringLiteral("שכר דירה · מרץ 2025"));
        f.server.on("PUT", "/api/rentals/doc/d7/month", ModelTest::json(card));
        doc->openMove();
        QVERIFY(doc->moveSheet());
        // Back to the document's own month is offered only for a moved document.
        QVERIFY(doc->moveSheet()->findChild<QWidget *>(QStringLiteral("move:")));
        auto *january = doc->moveSheet()->findChild<QAbstractButton *>(QStringLiteral("move:2025-01"));
        QVERIFY(january);
        QTest::mouseClick(january, Qt::LeftButton, {}, QPoint(january->width() / 2, january->height() / 2));
        QVERIFY(until([&] { return f.count("PUT", "/api/rentals/doc/d7/month") == 1; }));
        QVERIFY(until([&] { return app.toast() && app.toast()->text == u"החודש עודכן"; }));
        // The month chosen is sent as the period, here January, while the document counted towards
        // March before.
        QCOMPARE(f.server.requestsTo("PUT", "/api/rentals/doc/d7/month").first().body, QByteArray(R"({"period":"2025-01"})"));
        QVERIFY(!doc->moveSheet());
    }

    // The demo landlord's lease as a person meets it with scripts/run: its months
    // and file, a month marked, the lease ended and reopened, a file attached.
    void demoLease()
    {
        Fixture f;
        QVERIFY(f.startDemo());
        AppModel &app = f.make();
        QCOMPARE(outcomeOf(app.demoLogin()), QString());
        // Both are asked for, the phase and the id of the business, because after a switch the
        // model may be ready while still holding the former business.
        const auto openOn = [&](const char *id) {
            return app.phase() == Phase::ready && BusinessStore::of(app).business() && BusinessStore::of(app).business()->id == QLatin1String(id);
        };
        // The login opens the demo's first business, so the switch waits for that to finish before
        // it asks for the landlord's.
        QVERIFY(until([&] { return openOn(DemoService::FIRST_BUSINESS); }));
        BusinessStore::of(app).switchBusiness(QString::fromLatin1(DemoService::LANDLORD_BUSINESS));
        QVERIFY(until([&] { return openOn(DemoService::LANDLORD_BUSINESS); }));
        AppStores::of(app).rentals().loadRentals(true);
        QVERIFY(until([&] { return AppStores::of(app).rentals().rentals().has_value(); }));
        QList<Rental> mine;
        // The pane is given this one lease, picked by its id from the list. The size check below
        // stops the test here if the demo data no longer has it.
        for (const Rental &r : AppStores::of(app).rentals().rentals()->rentals)
            if (r.id == u"rg-2")
                mine.append(r);
        QCOMPARE(mine.size(), 1);
        MRouter router;
        QWidget layer;
        layer.resize(1100, 1400);
        auto *pane = new MRentalPane(app, router, mine, true, false, {}, &layer, &layer);
        layer.show();
        QVERIFY(until([&] { return pane->model().lease() && !pane->model().lease()->files.isEmpty(); }));
        QVERIFY(pane->model().lease()->months.size() >= 10);
        pane->model().sheet([](LeasePaneModel &m) { m.ending = true; });
        // The model is driven directly from here on. The argument says whether to undo: false ends
        // the lease, true brings it back, and each step waits for the lease to show it before the
        // next begins.
        pane->model().end(false);
        QVERIFY(until([&] { return !pane->model().lease()->active; }));
        pane->model().end(true);
        QVERIFY(until([&] { return pane->model().lease()->active; }));
        // Turns off the automatic drafts; the empty second argument leaves the other flag as it
        // is.
        pane->model().setFlag(false, std::nullopt);
        QVERIFY(until([&] { return !pane->model().lease()->autoDraft; }));
        pane->model().removeFile(pane->model().lease()->files.first().id);
        QVERIFY(until([&] { return pane->model().lease()->files.isEmpty(); }));
    }

    // A document opened from a tenant's lease, and the way back: the tenant's page
    // opens on the tab it was left on, the rent; the same page opened afresh from
    // elsewhere opens on the documents, as any client page does.
    void backFromADocumentReturnsToTheLeaseTab()
    {
        Fixture f;
        QVERIFY(f.startDemo());
        AppModel &app = f.make();
        QCOMPARE(outcomeOf(app.demoLogin(QStringLiteral("landlord"))), QString());
        QVERIFY(until([&] { return app.phase() == Phase::ready && BusinessStore::of(app).business()
                                   && BusinessStore::of(app).business()->id == QLatin1String(DemoService::LANDLORD_BUSINESS); }));
        AppStores::of(app).rentals().loadRentals(true);
        QVERIFY(until([&] { return AppStores::of(app).rentals().rentals().has_value(); }));
        QString tenant;
        for (const Rental &r : AppStores::of(app).rentals().rentals()->rentals)
            if (r.id == u"rg-2")
                tenant = r.clientId;
        QVERIFY(!tenant.isEmpty());
        MRouter router;
        // A whole shell is needed here, as it keeps the pages behind the router and so decides
        // whether going back finds the old page or a new one.
        MShell shell(app, router);
        shell.resize(1200, 900);
        shell.show();
        // The page on screen in the active section, or null when that is not a client's page.
        // Asked again after each move, since the page may be another object by then.
        const auto shownPage = [&] {
            MScreenView *view = shell.screenOf(router.active());
            return view ? qobject_cast<MClientPage *>(view->current()) : nullptr;
        };
        // A request for the next client page that opens. It is used up by it: the same tenant
        // opened afresh at the end, with nothing set, starts on the documents.
        MClientPage::openTab = QStringLiteral("rent");
        router.go(MScreen::client(tenant));
        MClientPage *page = shownPage();
        QVERIFY(page);
        QCOMPARE(page->tab(), QStringLiteral("rent"));
        MRentalPane *pane = nullptr;
        QVERIFY(until([&] {
            pane = page->findChild<MRentalPane *>();
            return pane && pane->model().lease() && page->model().docs() && !page->model().docs()->isEmpty();
        }));
        const QString doc = page->model().docs()->first().id;
        // Sends the pane's own signal, as a press on a document link would, so the test does not
        // depend on which links the demo lease shows.
        Q_EMIT pane->model().openDoc(doc);
        QCOMPARE(router.current().top(), MScreen::doc(doc));
        router.back();
        page = shownPage();
        QVERIFY(page);
        QCOMPARE(page->tab(), QStringLiteral("rent"));
        // Home, then the tenant afresh: its documents.
        router.back();
        router.go(MScreen::client(tenant));
        page = shownPage();
        QVERIFY(page);
        QCOMPARE(page->tab(), QStringLiteral("docs"));
        QVERIFY(f.server.waitForIdle());
    }

    // Two languages, two themes and three modes give 12 rows, and the row's name tells which
    // picture failed.
    void renders_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("mode");
        for (const char *lang : {"he", "en"})
            for (bool dark : {false, true})
                for (const char *mode : {"rent", "lease", "checks"})
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(lang, dark ? "dark" : "light", mode)))
                        << QString::fromLatin1(lang) << dark << QString::fromLatin1(mode);
    }
    void renders()
    {
        QFETCH(QString, lang);
        QFETCH(bool, dark);
        QFETCH(QString, mode);
        useLang(lang);
        ViewkitTest::useDark(dark);
        PaneHost h;
        QVERIFY(h.open(mode == u"lease", mode == u"checks", {leaseOf(PANE_LEASE), leaseOf(PANE_OTHER)}));
        QVERIFY(ViewkitTest::atRest());
        const QDir dirName = ViewkitTest::shotsDir(QStringLiteral("tenants"));
        QVERIFY(h.pane->grab().toImage().save(ViewkitTest::shotFile(dirName, u"leasepane-" + mode, lang, dark)));
        // Faults are gathered and judged at the very end, so one bad layout does not keep the
        // remaining pictures from being saved.
        QStringList faults = ViewkitTest::layoutFaults(h.pane);
        // The pane's own texts in the language in force; the leases are the test's data.
        const QStringList data = AnsweredTexts::hebrewOf(PANE_LEASE) + AnsweredTexts::hebrewOf(PANE_OTHER);
        if (const QString hebrew = ViewkitTest::hebrewReport(h.pane, lang, u"leasepane-" + mode, data); !hebrew.isEmpty())
            faults.append(hebrew);
        if (mode == u"rent") {
            // The sheets over the pane, each drawn on its own.
            h.pane->model().sheet([](LeasePaneModel &m) { m.renewing = true; });
            QVERIFY(h.pane->sheetShown(QStringLiteral("renew")));
            QVERIFY(h.layer->grab().toImage().save(ViewkitTest::shotFile(dirName, QStringLiteral("leasepane-renew"), lang, dark)));
            faults += ViewkitTest::layoutFaults(h.pane->sheetShown(QStringLiteral("renew"))->panel());
            // The old sheet is put away and the next one asked for in a single change, so the two
            // are not drawn over each other in the pictures.
            h.pane->model().sheet([](LeasePaneModel &m) {
                m.renewing = false;
                m.stepping = true;
            });
            faults += ViewkitTest::layoutFaults(h.pane->sheetShown(QStringLiteral("step"))->panel());
            h.pane->model().sheet([](LeasePaneModel &m) {
                m.stepping = false;
                m.marking = QStringLiteral("2025-02");
            });
            QVERIFY(h.layer->grab().toImage().save(ViewkitTest::shotFile(dirName, QStringLiteral("leasepane-mark"), lang, dark)));
            faults += ViewkitTest::layoutFaults(h.pane->sheetShown(QStringLiteral("mark"))->panel());
            h.pane->model().sheet([](LeasePaneModel &m) {
                m.marking.reset();
                m.ending = true;
            });
            QVERIFY(h.layer->grab().toImage().save(ViewkitTest::shotFile(dirName, QStringLiteral("leasepane-end"), lang, dark)));
            faults += ViewkitTest::layoutFaults(h.pane->sheetShown(QStringLiteral("end"))->panel());
        }
        // Set back before the final check, because a failing QVERIFY2 leaves the function and the
        // next row would start in the wrong language or theme.
        useLang(QStringLiteral("he"));
        ViewkitTest::useDark(false);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so the moc output
// has to be included after it for its slots to be known.
PELVO_TEST_MAIN(TestLeasePaneView)
#include "tst_leaseview.moc"
