// The rentals page over the loopback test server: the grouped form with its
// building row, the sort heads (the rent head's two directions), the filter
// pills chosen from their menus, the sort menu and the reset pill, a stale choice
// dropped by the next change, the line of a filter that leaves nothing and its
// reset, a lease line opening the lease in its tenant's client page, the month's
// figures naming what they count and the page read again when a document
// changes; and pictures under <build>/shots/tenants/.

#include "Core/data/ApiChange.h"
#include "Core/data/I18n.h"
#include "Core/data/records/RentalWords.h"
#include "Desktop/Rentals/RentStyle.h"
#include "Desktop/Rentals/MRentChip.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/AppStores.h"
#include "Desktop/Clients/MClientPage.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Rentals/MRentals.h"
#include "Desktop/Rentals/MRentalsBar.h"
#include "Desktop/Rentals/MRentalsTable.h"
#include "desktop/AppTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "tests/AppModelTest.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"
#include "tests/server/DemoService.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

using namespace AppTest;

namespace {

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

void signIn(AppModel &app)
{
    Me me;
    me.userId = QStringLiteral("u1");
    me.permissions = {QStringLiteral("documents.draft"), QStringLiteral("documents.view")};
    me.rentals = true;
    AppModelTest::setMe(app, me);
    Business b;
    b.id = QStringLiteral("b1");
    b.rentalsOn = true;
    AppModelTest::setBusiness(app, b);
}

// A part of a page on show (a redraw leaves the old parts hidden until deleted).
bool showing(const QWidget *root, const QString &name)
{
    const QList<QWidget *> all = root->findChildren<QWidget *>(name);
    return std::any_of(all.cbegin(), all.cend(), [root](const QWidget *w) { return w->isVisibleTo(root); });
}

struct RentalsHost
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
        return until([&] { return !page->rowIds().isEmpty(); });
    }
    // Lays out what a change rebuilt, as the event loop would before a person
    // can click it.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    void click(QWidget *w)
    {
        settle();
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
    }
    // A click on a line of the table, as a person makes it.
    void clickLine(const QString &id)
    {
        settle();
        MRentalsTable *t = page->rentalsTable();
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->rowRect(t->rowNumber(id)).center());
    }
    // Opens a pill's menu with a click and chooses the entry with a text.
    // The entry of the pill's menu, the menu opened as a click opens it (none
    // when it is not there).
    QAction *entry(const QString &pillName, const QString &text)
    {
        MRentalsPill *pill = page->filterBar() ? page->filterBar()->pill(pillName) : nullptr;
        if (!pill)
            return nullptr;
        settle();
        click(pill);
        QMenu *menu = pill->menu();
        if (!menu || !menu->isVisible())
            return nullptr;
        for (QAction *a : menu->actions()) {
            if (a->text() == text)
                return a;
        }
        return nullptr;
    }
    bool choose(const QString &pillName, const QString &text)
    {
        QAction *a = entry(pillName, text);
        if (a)
            a->trigger();
        return a != nullptr;
    }
    QString pillText(const QString &pillName) const
    {
        MRentalsPill *pill = page->filterBar() ? page->filterBar()->pill(pillName) : nullptr;
        return pill ? pill->pillText() : QString();
    }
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
    void cleanup() { MClientPage::openTab.reset(); }
    void monthChipsFitTheirColumn();

    void groupedAndSorted()
    {
        RentalsHost h;
        QVERIFY(h.open());
        // The server's order, leases in a building reached through its row.
        QCOMPARE(h.page->rowIds(), (QStringList{"r3", "r4"}));
        QCOMPARE(h.f.count("GET", "/api/rentals"), 1);

        h.click(h.page->sortHead(QStringLiteral("name")));
        QCOMPARE(h.page->filter().sort, QStringLiteral("name"));
        QCOMPARE(h.page->rowIds(), (QStringList{"r3", "r4", "r2", "r1"})); // אבי, גלית, דני, נועה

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

    // The month's figures say what they count, beside the table's "פתוח" per lease
    // (what each owes late); a document written anywhere has the page read again,
    // as it may pay or bill a month.
    void figuresSayWhatTheyCount()
    {
        RentalsHost h;
        QVERIFY(h.open());
        // The figures may show a turn of the event loop after the rows.
        QStringList shown;
        const auto figuresShown = [&] {
            shown.clear();
            for (const MText *t : h.page->findChildren<MText *>())
                if (t->isVisibleTo(h.page.get()))
                    shown.append(t->text());
            for (const char16_t *label : {u"צפוי במרץ", u"התקבל עבור מרץ", u"עוד לא התקבל", u"באיחור"})
                if (!shown.contains(QString::fromUtf16(label)))
                    return false;
            return true;
        };
        QVERIFY2(until(figuresShown), qPrintable(shown.join(u" | ")));
        QVERIFY(!shown.contains(QStringLiteral("פתוח")));
        const int reads = h.f.count("GET", "/api/rentals");
        AppChanges::of(*h.app).announce(ApiChange::on({ApiRoot::DOCUMENTS}));
        QVERIFY(until([&] { return h.f.count("GET", "/api/rentals") == reads + 1; }));
    }

    void filterLeavesNothingThenReset()
    {
        RentalsHost h;
        QVERIFY(h.open());
        RentalFilter f;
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
        RentalsHost h;
        QVERIFY(h.open());
        // A secondary click offers no menu: the lines have none.
        RentalsHost::settle();
        MRentalsTable *t = h.page->rentalsTable();
        const QPoint at = t->rowRect(t->rowNumber(QStringLiteral("r3"))).center();
        QContextMenuEvent menuAsk(QContextMenuEvent::Mouse, at, t->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(t->viewport(), &menuAsk);
        QVERIFY(!QApplication::activePopupWidget());
        h.clickLine(QStringLiteral("r3"));
        QCOMPARE(h.router.current().top(), MScreen::client(QStringLiteral("c3")));
        QCOMPARE(MClientPage::openTab, std::optional<QString>(QStringLiteral("rent")));
        AppModel &app = *h.app;
        QCOMPARE(AppStores::of(app).rentals().handOver().opened, QStringLiteral("r3"));
        QVERIFY(AppStores::of(app).rentals().handOver().one);
        QCOMPARE(AppStores::of(app).rentals().handOver().one->id, QStringLiteral("r3"));
    }

    // A facet's menu: choosing an entry narrows the page to it, choosing the
    // checked entry clears it again; the building facet shows the building line.
    void pillsChooseFromTheirMenus()
    {
        RentalsHost h;
        QVERIFY(h.open());
        QCOMPARE(h.page->filterBar()->pillNames(), (QStringList{"buildings", "statuses", "contracts", "everies", "sort"}));
        QCOMPARE(h.pillText(QStringLiteral("statuses")), QStringLiteral("כל המצבים"));
        QVERIFY(!h.page->filterBar()->resetPill());

        QVERIFY(h.choose(QStringLiteral("statuses"), QStringLiteral("באיחור")));
        QCOMPARE(h.page->filter().statuses, QSet<QString>{QStringLiteral("late")});
        QCOMPARE(h.page->rowIds(), QStringList{QStringLiteral("r2")});
        QCOMPARE(h.pillText(QStringLiteral("statuses")), QStringLiteral("באיחור"));
        QVERIFY(h.page->filterBar()->pill(QStringLiteral("statuses"))->isOn());
        QVERIFY(h.page->filterBar()->resetPill());

        // The chosen entry is the menu's checked item, named by its words alone: a
        // reader hears its state, where a tick written into it was said as a symbol.
        {
            QAction *chosen = h.entry(QStringLiteral("statuses"), QStringLiteral("באיחור"));
            QVERIFY(chosen);
            QVERIFY(chosen->isCheckable() && chosen->isChecked());
            auto *menu = h.page->filterBar()->pill(QStringLiteral("statuses"))->menu();
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(menu);
            QStringList checked;
            for (int i = 0; i < face->childCount(); ++i) {
                QAccessibleInterface *item = face->child(i);
                QVERIFY(!item->text(QAccessible::Name).contains(u'✓'));
                if (item->state().checked)
                    checked.append(item->text(QAccessible::Name));
            }
            QCOMPARE(checked, QStringList{QStringLiteral("באיחור")});
            menu->close();
        }
        QVERIFY(h.choose(QStringLiteral("statuses"), QStringLiteral("באיחור")));
        QVERIFY(h.page->filter().statuses.isEmpty());
        QCOMPARE(h.page->rowIds(), (QStringList{"r3", "r4"}));

        QVERIFY(h.choose(QStringLiteral("buildings"), QStringLiteral("הגפן 12")));
        QCOMPARE(h.page->rowIds(), (QStringList{"r1", "r2"}));
        QTRY_VERIFY(showing(h.page.get(), QStringLiteral("rentalsBuildingLine")));
        // The page narrowed to one building, with its line, as a person sees it.
        RentalsHost::settle();
        QVERIFY(h.page->grab().toImage().save(ViewkitTest::shotFile(
            ViewkitTest::shotsDir(QStringLiteral("tenants")), QStringLiteral("rentals-onebuilding"), QStringLiteral("he"),
            false)));
        const QStringList faults = ViewkitTest::screenFaults(h.page.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QVERIFY(h.choose(QStringLiteral("buildings"), QStringLiteral("ללא בניין")));
        QCOMPARE(h.page->rowIds(), (QStringList{"r3", "r4"}));
        QVERIFY(!showing(h.page.get(), QStringLiteral("rentalsBuildingLine")));
        QVERIFY(h.choose(QStringLiteral("buildings"), QStringLiteral("כל הבניינים")));
        QCOMPARE(h.page->filter(), RentalFilter());
    }

    // The sort menu stores its entry's sort and shows it on the pill; the reset
    // pill brings the whole filter back and goes.
    void sortMenuAndReset()
    {
        RentalsHost h;
        QVERIFY(h.open());
        QCOMPARE(h.pillText(QStringLiteral("sort")), QStringLiteral("מיון: דחיפות (ברירת מחדל)"));
        QVERIFY(h.choose(QStringLiteral("sort"), QStringLiteral("יום תשלום בחודש")));
        QCOMPARE(h.page->filter().sort, QStringLiteral("payday"));
        QCOMPARE(h.page->rowIds(), (QStringList{"r4", "r2", "r1", "r3"})); // 1 גלית, 1 דני, 5, 10
        QCOMPARE(h.pillText(QStringLiteral("sort")), QStringLiteral("מיון: יום תשלום בחודש"));
        QVERIFY(h.page->filterBar()->pill(QStringLiteral("sort"))->isOn());
        QVERIFY(h.choose(QStringLiteral("contracts"), QStringLiteral("פעילים")));
        QCOMPARE(h.page->filter().sort, QStringLiteral("payday")); // a facet keeps the sort
        QCOMPARE(h.page->rowIds(), (QStringList{"r2", "r1", "r3"}));
        QVERIFY(h.page->filterBar()->resetPill());
        h.click(h.page->filterBar()->resetPill());
        QCOMPARE(h.page->filter(), RentalFilter());
        QCOMPARE(h.page->rowIds(), (QStringList{"r3", "r4"}));
        QVERIFY(!h.page->filterBar()->resetPill());
    }

    // Leaving the page and coming back finds the filter and the sort as they were
    // left, for the rest of the run; another business starts from none.
    void filterKeptForTheRun()
    {
        RentalsHost h;
        QVERIFY(h.open());
        QVERIFY(h.choose(QStringLiteral("sort"), QStringLiteral("יום תשלום בחודש")));
        QVERIFY(h.choose(QStringLiteral("contracts"), QStringLiteral("פעילים")));
        const RentalFilter chosen = h.page->filter();
        const QStringList rows = h.page->rowIds();
        h.page.reset(); // another screen
        h.page = std::make_unique<MRentals>(*h.app, h.router);
        h.page->resize(1100, 760);
        h.page->show();
        QVERIFY(until([&] { return !h.page->rowIds().isEmpty(); }));
        QCOMPARE(h.page->filter(), chosen);
        QCOMPARE(h.page->rowIds(), rows);
        QCOMPARE(h.pillText(QStringLiteral("sort")), QStringLiteral("מיון: יום תשלום בחודש"));
        h.page.reset();
        AppStores::of(*h.app).rentals().forget(); // what a change of business does
        h.page = std::make_unique<MRentals>(*h.app, h.router);
        QCOMPARE(h.page->filter(), RentalFilter());
    }

    // A building that is gone from the page no longer narrows it, and the user's
    // next choice stores the filter without it for good.
    void staleChoiceDroppedByTheNextChange()
    {
        RentalsHost h;
        QVERIFY(h.open());
        RentalFilter f;
        f.buildings = {QStringLiteral("b1"), QStringLiteral("gone")};
        h.page->setFilter(f);
        QCOMPARE(h.page->rowIds(), (QStringList{"r1", "r2"}));
        QVERIFY(h.choose(QStringLiteral("statuses"), QStringLiteral("שולם")));
        QCOMPARE(h.page->filter().buildings, QSet<QString>{QStringLiteral("b1")});
        QCOMPARE(h.page->rowIds(), QStringList{QStringLiteral("r1")});
    }

    // A failed first read shows its words with a retry, which reads again.
    void failedFirstReadOffersARetry()
    {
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
        QVERIFY(f.count("GET", "/api/rentals") >= 2);
    }

    // The demo landlord: its leases in two buildings, the rest listed, the figures
    // of the month; pictures of the page as a person sees it with scripts/run.
    void demoLandlord()
    {
        // Mid-month, when the demo's late rent is late (on the 1st nothing is yet).
        const DemoCalendar day(QDateTime(QDate(2026, 12, 15), QTime(10, 0), Qt::UTC));
        Fixture f;
        AppModel *landlord = readyDemoIn(f, QString::fromLatin1(DemoService::LANDLORD_BUSINESS));
        QVERIFY(landlord);
        AppModel &app = *landlord;
        MRouter router;
        MRentals page(app, router);
        page.resize(1100, 1400);
        page.show();
        QVERIFY(until([&] { return !page.rowIds().isEmpty(); }));
        QCOMPARE(AppStores::of(app).rentals().rentals()->rentals.size(), 40);
        QCOMPARE(AppStores::of(app).rentals().rentals()->buildings.size(), 2);
        QCOMPARE(page.rowIds().size(), 10); // the leases outside the two buildings
        RentalFilter byName;
        byName.sort = QStringLiteral("name");
        page.setFilter(byName);
        QCOMPARE(page.rowIds().size(), 40);
        // The late ones, as a landlord looks for them, open in the tenant's page.
        RentalFilter late;
        late.statuses = {QStringLiteral("late")};
        page.setFilter(late);
        QVERIFY(!page.rowIds().isEmpty());
        QVERIFY(page.rowIds().size() < 40);
        QVERIFY(page.filterBar()->pill(QStringLiteral("kinds")));
        QVERIFY(page.filterBar()->pill(QStringLiteral("methods")));
        page.setFilter(RentalFilter());
        QVERIFY(ViewkitTest::atRest());
        QVERIFY(page.grab().toImage().save(
            ViewkitTest::shotFile(ViewkitTest::shotsDir(QStringLiteral("tenants")), QStringLiteral("rentals-demo"),
                                  QStringLiteral("he"), false)));
        const QStringList faults = ViewkitTest::screenFaults(&page);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // The page scrolls its lines under a pointer that stays put: the line lit is the
    // one now under the pointer, not the one the pointer lit before the scroll.
    void litLineFollowsTheScroll()
    {
        const DemoCalendar day(QDateTime(QDate(2026, 12, 15), QTime(10, 0), Qt::UTC));
        Fixture f;
        AppModel *landlord = readyDemoIn(f, QString::fromLatin1(DemoService::LANDLORD_BUSINESS));
        QVERIFY(landlord);
        AppModel &app = *landlord;
        MRouter router;
        MRentals page(app, router);
        page.resize(1100, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(until([&] { return !page.rowIds().isEmpty(); }));
        RentalsHost::settle();
        MRentalsTable *t = page.rentalsTable();
        QScrollBar *bar = page.findChild<MPage *>()->scrollArea()->verticalScrollBar();
        QVERIFY(until([&] { return bar->maximum() > 0; }));
        const QPoint at = t->rowRect(3).center();
        QVERIFY(t->viewport()->visibleRegion().contains(at));
        QCursor::setPos(t->viewport()->mapToGlobal(at));
        QTest::mouseMove(t->viewport(), at);
        QVERIFY(until([&] { return t->litLine() == t->rowId(3); }));
        const QRect row = t->rowRect(3);
        bar->setValue(bar->value() + 2 * row.height());
        const int now = t->rowAt(t->viewport()->mapFromGlobal(QCursor::pos()).y());
        QVERIFY(now > 3);
        QCOMPARE(t->litLine(), t->rowId(now));
        // Scrolled out from under the pointer (over the window's own bar), no line is lit.
        QCursor::setPos(page.mapToGlobal(QPoint(page.width() / 2, 2)));
        bar->setValue(bar->value() - row.height());
        QCOMPARE(t->litLine(), QString());
    }

    // The lease lines' year strips are painted into a cached picture; painting
    // them leaves no painter warning in the program's log.
    void yearStripsPaintQuietly()
    {
        RentalsHost h;
        QVERIFY(h.open());
        RentalsHost::settle();
        QPixmapCache::clear();
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Painter must be active")));
        const QImage img = h.page->grab().toImage();
        QVERIFY(!img.isNull());
    }

    void renders_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("grouped");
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
        RentalsHost h;
        QVERIFY(h.open());
        if (!grouped) {
            RentalFilter f;
            f.sort = QStringLiteral("name");
            h.page->setFilter(f);
        }
        QVERIFY(ViewkitTest::atRest());
        const QImage img = h.page->grab().toImage();
        const QString name = grouped ? QStringLiteral("rentals") : QStringLiteral("rentals-byname");
        QVERIFY(img.save(ViewkitTest::shotFile(ViewkitTest::shotsDir(QStringLiteral("tenants")), name, lang, dark)));
        const QStringList faults = ViewkitTest::screenFaults(h.page.get());
        useLang(QStringLiteral("he"));
        ViewkitTest::useDark(false);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

// Every state of a lease's month reads whole in its pill within the month column,
// in each language, at its longest: a day of two digits, the longest month.
void TestRentals::monthChipsFitTheirColumn()
{
    QStringList wide;
    for (const QString lang : {"he", "en", "ar", "ru"}) {
        useLang(lang);
        QStringList texts;
        for (const char *fixed : {"שולם", "שולם באיחור", "הצ׳ק חזר", "קבלת הצ׳קים בטיוטה", "הופקד · המסמך בטיוטה",
                                  "באיחור יום אחד"})
            texts << I18n::t(QString::fromUtf8(fixed));
        for (const char *dated : {"שולם ב-{0}", "צ׳ק להפקדה {0}", "ממתין מ-{0}", "עד {0}"})
            texts << I18n::t(QString::fromUtf8(dated), {QStringLiteral("28/12")});
        for (int month = 1; month <= 12; ++month)
            texts << I18n::t(QStringLiteral("שולם עד {0}"),
                             {I18n::t(RentalWords::monthOnly(QStringLiteral("2026-%1").arg(month, 2, 10, QChar(u'0'))))});
        texts << I18n::plural(120, QStringLiteral("באיחור יום אחד"), QStringLiteral("באיחור {0} ימים"));
        for (const QString &text : texts) {
            const qreal w = MRentChip::chipSize(RentChip{text, RentTone::Neutral}).width();
            if (w > rentStyle().colMonth)
                wide << QStringLiteral("%1: %2 (%3)").arg(lang, text).arg(w);
        }
    }
    useLang(QStringLiteral("he"));
    QVERIFY2(wide.isEmpty(), qPrintable(wide.join(u'\n')));
}

PELVO_TEST_MAIN(TestRentals)
#include "tst_rentals.moc"
