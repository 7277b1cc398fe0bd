// The demo landlord "נכסי גפן"'s costs walked as a new user meets them: the expenses
// page opens on the month's own expenses, and a supplier found there, its expenses
// gathered month by month back over the two years the page holds, has on the
// suppliers page the same count, the same sum before VAT and the class its expenses
// are filed under.

#include "Core/data/Money.h"
#include "Core/ui/expenses/ExpensesModel.h"
#include "Desktop/Desk/MDeskKV.h"
#include "Desktop/Desk/MDeskPanel.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Desk/MDeskList.h"
#include "Desktop/Expenses/MExpenses.h"
#include "Desktop/Expenses/MSuppliers.h"
#include "Desktop/Screens/MRouter.h"
#include "desktop/AppTestSupport.h"
#include "desktop/ListsTest.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"
#include "tests/server/DemoService.h"

#include <QSet>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace AppTest;

class TestDemoWalkLandlordCosts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }
    void cleanup() { DemoCalendar::clear(); }

    void supplierOnItsPage_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::newRow("mid-December") << QDate(2026, 12, 15);
        QTest::newRow("mid-July a year on") << QDate(2027, 7, 14);
    }
    void supplierOnItsPage()
    {
        QFETCH(QDate, day);
        DemoCalendar::set(QDateTime(day, QTime(10, 0), Qt::UTC));
        Fixture f;
        AppModel *app = readyDemoIn(f, QString::fromLatin1(DemoService::LANDLORD_BUSINESS));
        QVERIFY(app);
        MRouter router;
        auto expenses = std::make_unique<MExpenses>(*app, router);
        expenses->resize(1200, 700);
        expenses->show();
        // The page's month read, its answer in: every expense it shows of that month.
        const auto monthShown = [&] {
            const QString key = expenses->month().toString();
            if (!until([&] { return expenses->model().expenses() && expenses->model().key() == key; }) || !settle())
                return false;
            const QList<Expense> shown = expenses->shown();
            return std::all_of(shown.cbegin(), shown.cend(), [&](const Expense &e) { return e.date.startsWith(key); });
        };
        QCOMPARE(expenses->month(), YearMonth(day.year(), day.month()));
        QVERIFY(monthShown());
        QVERIFY(!expenses->shown().isEmpty());
        const Expense seen = expenses->shown().first();
        // Month by month back, the supplier's expenses as the page lists them.
        Decimal net;
        qint64 count = 0;
        QSet<QString> classes;
        for (int back = 0; back <= 25; ++back) {
            const QDate month = QDate(day.year(), day.month(), 1).addMonths(-back);
            expenses->setMonth(YearMonth(month.year(), month.month()));
            QVERIFY(monthShown());
            for (const Expense &e : expenses->shown()) {
                if (e.supplierName != seen.supplierName)
                    continue;
                net = net + e.net;
                ++count;
                classes.insert(e.categoryName);
            }
        }
        QVERIFY(count > 1);
        QCOMPARE(classes.size(), 1);
        expenses.reset();

        MSuppliers page(*app, router);
        page.resize(1100, 600);
        page.show();
        QVERIFY(until([&] { return qobject_cast<MDeskTable *>(page.content()) != nullptr && page.suppliers(); }));
        const QList<Supplier> &rows = *page.suppliers();
        const auto found = std::find_if(rows.cbegin(), rows.cend(), [&](const Supplier &s) { return s.name == seen.supplierName; });
        QVERIFY2(found != rows.cend(), qPrintable(seen.supplierName));
        QCOMPARE(found->count, count);
        QCOMPARE(plainAmount(found->net), plainAmount(net));
        // Picked, its panel shows those figures.
        page.setSel({QString::number(found - rows.cbegin())});
        const QStringList panel = ListsTest::kvs(page);
        QVERIFY2(panel.contains(u"לפני מע״מ=" + money(net, u"ILS")), qPrintable(panel.join(u'\n')));
        QVERIFY2(panel.contains(u"מסמכים=" + QString::number(count)), qPrintable(panel.join(u'\n')));
        QVERIFY2(panel.contains(u"סיווג עיקרי=" + *classes.cbegin()), qPrintable(panel.join(u'\n')));
    }
};

PELVO_TEST_MAIN(TestDemoWalkLandlordCosts)
#include "tst_demowalk_landlordcosts.moc"
