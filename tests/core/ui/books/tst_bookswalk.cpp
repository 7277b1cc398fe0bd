// The books and the documents tell one figure of what clients owe, over the demo's
// first business: the books' clients account closes at what the tax invoices still
// wait for, the documents list, home and the widget at the open charges, which are
// those and the open payment demands (not tax documents, so not in the books). Held
// on days of both halves of the year, so the books' two years are both walked.

#include "core/ui/AppModelTestSupport.h"
#include "core/ui/BooksOwed.h"

#include "Core/data/api/HomeApi.h"
#include "Core/ui/docs/DocsModel.h"
#include "Core/ui/home/DocMoney.h"
#include "Core/ui/home/HomeFigures.h"
#include "Core/ui/home/HomeModel.h"
#include "Core/ui/ModelApi.h"
#include "tests/TestMain.h"

#include <QDateTime>

using namespace ModelTest;

class TestBooksWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    void clientsOweOneFigure_data();
    void clientsOweOneFigure();
};

void TestBooksWalk::clientsOweOneFigure_data()
{
    QTest::addColumn<QDateTime>("day");
    QTest::newRow("a December") << QDateTime(QDate(2026, 12, 15), QTime(10, 0), Qt::UTC);
    QTest::newRow("a March") << QDateTime(QDate(2027, 3, 10), QTime(9, 0), Qt::UTC);
}

void TestBooksWalk::clientsOweOneFigure()
{
    QFETCH(QDateTime, day);
    std::unique_ptr<Fixture> f;
    beginDemoCase(f, day);
    AppModel *app = readyDemo(*f);
    QVERIFY(app);
    const LocalDate today = israelToday();

    ModelPtr<DocsModel> list(new DocsModel(*app));
    list->load();
    QVERIFY(until([&] { return list->docs().has_value(); }));
    const Decimal listed = openCharges(*list->docs()).sum;
    Decimal invoices;
    Decimal demands;
    for (const Doc &d : *list->docs()) {
        if (const std::optional<Decimal> open = openShekels(d))
            (d.type == u"proforma" ? demands : invoices) += *open;
    }
    QVERIFY(invoices > Decimal());
    QVERIFY(demands > Decimal()); // the two figures differ, each by what it says it counts

    ModelPtr<HomeModel> home(new HomeModel(*app));
    home->load();
    QVERIFY(until([&] { return home->docs().has_value(); }));
    QCOMPARE(HomeFigures::of(*home->docs(), std::nullopt, 12, true, {}, today, false, false).openSum, listed);
    QCOMPARE(Async::waitFor(apiOf<HomeApi>(*app).widgetSummary()).dec("open").value_or(Decimal()), listed);
    QCOMPARE(listed, invoices + demands);

    const std::optional<Decimal> owed = booksClientsClosing(*app);
    QVERIFY(owed);
    QCOMPARE(*owed, invoices);
    QVERIFY(endDemoCase(f, app));
}

PELVO_TEST_GUILESS_MAIN(TestBooksWalk)
#include "tst_bookswalk.moc"
