// The rentals page over the loopback test server: the grouped form with its
// building row, the sort heads (the rent head's two directions), the line of a
// filter that leaves nothing and its reset, a lease row opening the lease in its
// tenant's client page; and pictures under <build>/shots/tenants/.

#include "Core/ui/rentals/RentalsStore.h"
#include "Mac/Clients/MClientPage.h"
#include "Mac/Components/MBtn.h"
#include "Mac/Components/MRowButton.h"
#include "Mac/Shell/MRouter.h"
#include "Mac/Tenants/MRentals.h"
#include "mac/app/AppTestSupport.h"
#include "mac/viewkit/LayoutCheck.h"
#include "tests/TestMain.h"
#include "tests/server/DemoService.h"

#include <QAbstractButton>
#include <QTest>

using namespace AppTest;

namespace {

// Under the default sort r1 and r2, which carry buildingId b1, fold into the building's row, while
// r3 and r4 have no building and are listed themselves. The rents 7600, 5500, 4200 and 3500 all
// differ, so each sort by rent has one right order. The draft d1 appears in none of the id lists
// the tests expect. Changing a rent, name or building here can change those lists.
const char *RENTALS_PAGE = R"({"month":{"period":"2025-03","expected":"20800","received":"13900","open":"6900","late":"4200"},
 "buildings":[{"id":"b1","name":"הגפן 12","address":"הגפן 12, חיפה","units":[{"id":"u1"},{"id":"u2"},{"id":"u3"}],
   "rented":2,"expected":"9700","received":"5500","open":"4200","lateCount":1}],
 "drafts":[{"id":"d1","clientId":"c7","clientName":"אורי ברק","missing":["rent","startsOn"],
   "data":{"address":"הנרקיס 4"}}],
 "rentals":[
  {"id":"r1","clientId":"c1","clientName":"נועה לוי","address":"הגפן 12","unitName":"דירה 3","buildingId":"b1",
   "rent":"5500","monthAmount":"5500","active":true,"open":"0","payDay":5,
   "month":{"period":"2025-03","amount":"5500","paid":"5500","status":"ok","paidOn":"2025-03-04"},
   "year":[{"period":"2025-01","status":"ok"},{"period":"2025-02","status":"ok"},{"period":"2025-03","status":"ok"}]},
  {"id":"r2","clientId":"c2","clientName":"דני כהן","address":"הגפן 12","unitName":"חנות 1","buildingId":"b1",
   "rent":"4200","monthAmount":"4200","active":true,"open":"4200","payDay":1,
   "month":{"period":"2025-03","amount":"4200","paid":"0","status":"late","lateDays":9},
   "year":[{"period":"2025-01","status":"ok"},{"period":"2025-02","status":"slow"},{"period":"2025-03","status":"late"}]},
  {"id":"r3","clientId":"c3","clientName":"אבי מזרחי","address":"הרצל 40, חיפה","rent":"7600","monthAmount":"7600",
   "active":true,"open":"4700","payDay":10,"payEvery":2,
   "month":{"period":"2025-03","amount":"7600","paid":"2900","status":"wait","due":"2025-03-10"},
   "year":[{"period":"2025-01","status":"ok","pay":"2025-01"},{"period":"2025-02","status":"ok","pay":"2025-01"},
           {"period":"2025-03","status":"wait","pay":"2025-03"}]},
  {"id":"r4","clientId":"c4","clientName":"גלית פרץ","address":"מוריה 8, חיפה","rent":"3500","monthAmount":"3500",
   "active":false,"open":"0","payDay":1,"year":[{"period":"2025-01","status":"ok"}]}]})";

// Puts the user and the business straight into the model, in place of the login demoLandlord()
// goes through. The rentals switch is set on both.
void signIn(AppModel &app)
{
    Me me;
    me.userId = QStringLiteral("u1");
    me.permissions = {QStringLiteral("documents.draft"), QStringLiteral("documents.view")};
    me.rentals = true;
    app.setMe(me);
    Business b;
    b.id = QStringLiteral("b1");
    b.rentalsOn = true;
    app.setBusiness(b);
}

// The phase says nothing of which business is open, so it cannot tell alone that a switch is done;
// the id is compared too, after the check that there is a business.
bool openOn(const AppModel &m, const QString &businessId)
{
    return m.phase() == Phase::ready && m.business() && m.business()->id == businessId;
}

// Members are destroyed in reverse order, so the page goes first, before the router and the
// fixture's model it was built on. Keep page last.
struct Host
{
    Fixture f;
    MRouter router;
    AppModel *app = nullptr;
    std::unique_ptr<MRentals> page;

    bool open()
    {
        f.server.on("GET", "/api/rentals", ModelTest::json(RENTALS_PAGE));
        if (!f.start())
            return false;
        app = &f.make();
        signIn(*app);
        page = std::make_unique<MRentals>(*app, router);
        page->resize(1100, 760);
        page->show();
        // The rows come only once the answer has gone through the event loop, so a test starts
        // from a loaded page or fails at open().
        return until([&] { return !page->rowIds().isEmpty(); });
    }
    void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2)); }
};

} // namespace

class TestRentals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        useLang(QStringLiteral("he"));
    }
    // openTab is static and a click on a lease sets it, so it is cleared after each test, passed
    // or failed, to keep the tab out of the next one.
    void cleanup() { MClientPage::openTab.reset(); }

    void groupedAndSorted()
    {
        Host h;
        QVERIFY(h.open());
        // The server's order, leases in a building reached through its row.
        QCOMPARE(h.page->rowIds(), (QStringList{"r3", "r4"}));
        QCOMPARE(h.f.count("GET", "/api/rentals"), 1);

        // Sorting by name lists all four leases, those of the building included. The head is
        // looked up again for each click, so nothing here relies on the same widget living through
        // a re-sort.
        h.click(h.page->sortHead(QStringLiteral("name")));
        QCOMPARE(h.page->filter().sort, QStringLiteral("name"));
        QCOMPARE(h.page->rowIds(), (QStringList{"r3", "r4", "r2", "r1"})); // אבי, גלית, דני, נועה

        // Coming from another sort, the first click puts the highest rent first: 7600, 5500, 4200,
        // 3500. Clicks on the head already in use then swap the two directions, so a third click
        // is back at rent_desc.
        h.click(h.page->sortHead(QStringLiteral("rent")));
        QCOMPARE(h.page->filter().sort, QStringLiteral("rent_desc"));
        QCOMPARE(h.page->rowIds(), (QStringList{"r3", "r1", "r2", "r4"}));
        h.click(h.page->sortHead(QStringLiteral("rent")));
        QCOMPARE(h.page->filter().sort, QStringLiteral("rent_asc"));
        QCOMPARE(h.page->rowIds(), (QStringList{"r4", "r2", "r1", "r3"}));
        QVERIFY(h.page->sortHead(QStringLiteral("rent"))->accessibleName().endsWith(u"↑"));
        h.click(h.page->sortHead(QStringLiteral("rent")));
        QCOMPARE(h.page->filter().sort, QStringLiteral("rent_desc"));
    }

    void filterLeavesNothingThenReset()
    {
        Host h;
        QVERIFY(h.open());
        RentalFilter f;
        // No lease in RENTALS_PAGE names a kind, so this leaves none. The sort is changed as well,
        // so the reset has two things to undo.
        f.kinds = {QStringLiteral("parking")};
        f.sort = QStringLiteral("name");
        h.page->setFilter(f);
        QVERIFY(h.page->rowIds().isEmpty());
        QVERIFY(h.page->resetButton());
        h.click(h.page->resetButton());
        QCOMPARE(h.page->filter().activeCount(), 0);
        QCOMPARE(h.page->filter().sort, QStringLiteral("urgency")); // the reset brings the sort back too
        QCOMPARE(h.page->rowIds(), (QStringList{"r3", "r4"}));
    }

    void rowOpensTheLeaseInItsClientPage()
    {
        Host h;
        QVERIFY(h.open());
        // r3 stands outside any building, so its row is on the page under the default sort; its
        // clientId c3 is the client the router must land on.
        h.click(h.page->rowButton(QStringLiteral("r3")));
        QCOMPARE(h.router.current().top(), MScreen::client(QStringLiteral("c3")));
        QCOMPARE(MClientPage::openTab, std::optional<QString>(QStringLiteral("rent")));
        AppModel &app = *h.app;
        QCOMPARE(app.rentals().handOver().opened, QStringLiteral("r3"));
        QVERIFY(app.rentals().handOver().one);
        QCOMPARE(app.rentals().handOver().one->id, QStringLiteral("r3"));
    }

    // A failed first read shows its words with a retry, which reads again.
    void failedFirstReadOffersARetry()
    {
        // Host is not used because its open() waits for rows, and the first read here brings none.
        // The queued 500 is spent on that read, and the standing reply serves the ones after it.
        Fixture f;
        f.server.queue("GET", "/api/rentals",
                       {ScriptedReply::error(500, QStringLiteral("down"), QStringLiteral("השרת לא זמין כרגע"))});
        f.server.on("GET", "/api/rentals", ModelTest::json(RENTALS_PAGE));
        QVERIFY(f.start());
        AppModel &app = f.make();
        signIn(app);
        MRouter router;
        MRentals page(app, router);
        page.resize(1100, 760);
        page.show();
        QVERIFY(until([&] { return page.findChild<QWidget *>(QStringLiteral("rentalsError")); }));
        auto *retry = page.findChild<QWidget *>(QStringLiteral("rentalsError"))->findChild<MBtn *>();
        QVERIFY(retry);
        QTest::mouseClick(retry, Qt::LeftButton, {}, QPoint(retry->width() / 2, retry->height() / 2));
        QVERIFY(until([&] { return !page.rowIds().isEmpty(); }));
        // A lower bound: the failed read and the retry make two, and a further read by the page
        // does no harm.
        QVERIFY(f.count("GET", "/api/rentals") >= 2);
    }

    // The demo landlord: its leases in two buildings, the rest listed, the figures
    // of the month; pictures of the page as a person sees it with scripts/run.
    void demoLandlord()
    {
        Fixture f;
        QVERIFY(f.startDemo());
        AppModel &app = f.make();
        QCOMPARE(outcomeOf(app.demoLogin()), QString());
        // The login lands in the first business. Waiting for it lets the switch start from a
        // settled model, and the page is built only when the landlord's business is open.
        QVERIFY(until([&] { return openOn(app, QString::fromLatin1(DemoService::FIRST_BUSINESS)); }));
        app.switchBusiness(QString::fromLatin1(DemoService::LANDLORD_BUSINESS));
        QVERIFY(until([&] { return openOn(app, QString::fromLatin1(DemoService::LANDLORD_BUSINESS)); }));
        MRouter router;
        MRentals page(app, router);
        page.resize(1100, 1400);
        page.show();
        QVERIFY(until([&] { return !page.rowIds().isEmpty(); }));
        QCOMPARE(app.rentals().rentals()->rentals.size(), 40);
        QCOMPARE(app.rentals().rentals()->buildings.size(), 2);
        // With 40 in all, 30 leases sit behind the two building rows. Sorted by name below, all 40
        // are listed.
        QCOMPARE(page.rowIds().size(), 10); // the leases outside the two buildings
        RentalFilter byName;
        byName.sort = QStringLiteral("name");
        page.setFilter(byName);
        QCOMPARE(page.rowIds().size(), 40);
        // Back to the default filter, so the picture shows the grouped form; the short wait runs
        // the event loop for pending layout and painting before the grab.
        page.setFilter(RentalFilter());
        QTest::qWait(50);
        QVERIFY(page.grab().toImage().save(
            ViewkitTest::shotFile(ViewkitTest::shotsDir(QStringLiteral("tenants")), QStringLiteral("rentals-demo"),
                                  QStringLiteral("he"), false)));
        const QStringList faults = ViewkitTest::layoutFaults(&page);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    void renders_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("grouped");
        // Two languages, two appearances and two forms make 2 × 2 × 2 = 8 rows, with tags such as
        // "he dark by name".
        for (const char *lang : {"he", "en"})
            for (bool dark : {false, true})
                for (bool grouped : {true, false})
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(lang, dark ? "dark" : "light",
                                                                           grouped ? "grouped" : "by name")))
                        << QString::fromLatin1(lang) << dark << grouped;
    }
    void renders()
    {
        QFETCH(QString, lang);
        QFETCH(bool, dark);
        QFETCH(bool, grouped);
        useLang(lang);
        ViewkitTest::useDark(dark);
        Host h;
        QVERIFY(h.open());
        if (!grouped) {
            RentalFilter f;
            f.sort = QStringLiteral("name");
            h.page->setFilter(f);
        }
        QTest::qWait(50);
        const QImage img = h.page->grab().toImage();
        const QString name = grouped ? QStringLiteral("rentals") : QStringLiteral("rentals-byname");
        QVERIFY(img.save(ViewkitTest::shotFile(ViewkitTest::shotsDir(QStringLiteral("tenants")), name, lang, dark)));
        const QStringList faults = ViewkitTest::layoutFaults(h.page.get());
        // The faults are already gathered, so language and appearance go back to Hebrew and light
        // before the last check, which leaves the function when it fails.
        useLang(QStringLiteral("he"));
        ViewkitTest::useDark(false);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

PELVO_TEST_MAIN(TestRentals)
#include "tst_rentals.moc"
