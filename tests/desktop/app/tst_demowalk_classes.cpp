// A walk through the program in the demo's first business over its expense
// classes, from the side column as a user goes: the classes page counts a class's
// expenses as the expenses list holds them; the class renamed in its sheet is the
// name the page lists, the profit and loss counts them under (the books keeping
// them in their account), the suppliers page gives as a supplier's main class and
// the expenses page shows on its expenses; a class added by name on the page holds
// no expense and goes again when deleted in its sheet.

#include "desktop/AppTestSupport.h"
#include "desktop/ListsTest.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/Json.h"
#include "Core/LocalDate.h"
#include "Core/data/api/BooksApi.h"
#include "Core/data/api/ExpensesApi.h"
#include "Core/data/api/ReportsApi.h"
#include "Core/data/records/RecordSupport.h"
#include "Core/data/records/Expense.h"
#include "Core/data/records/Reports.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/expenses/ExpensesModel.h"
#include "Desktop/App/MRoot.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Desk/MDeskPanelBtn.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Expenses/ExpCategorySheet.h"
#include "Desktop/Expenses/MClasses.h"
#include "Desktop/Expenses/MExpenses.h"
#include "Desktop/Expenses/MSuppliers.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Window/MScreenView.h"
#include "Desktop/Window/MShell.h"
#include "Desktop/Window/MSideNav.h"
#include "Desktop/Window/MSideRow.h"

#include <QDateTime>
#include <QHash>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>

using namespace AppTest;

namespace {

// 17 November 2026, ten in the morning in Israel.
const QDateTime CLASS_WALK_DAY(QDate(2026, 11, 17), QTime(8, 0), Qt::UTC);

// The screen the active tab of the window shows.
QWidget *classWalkShown(MRoot &root, MRouter &router)
{
    auto *shell = root.findChild<MShell *>();
    MScreenView *view = shell ? shell->screenOf(router.active()) : nullptr;
    return view ? view->current() : nullptr;
}

// Clicks the side column's row of the screen and gives that screen once the
// active tab shows it; none when the column has no such row.
template<class Page>
Page *classWalkGo(MRoot &root, MRouter &router, MScreen::Kind kind)
{
    auto *shell = root.findChild<MShell *>();
    if (!shell)
        return nullptr;
    const QList<MSideRow *> rows = shell->sideNav()->rows();
    const auto row = std::find_if(rows.cbegin(), rows.cend(), [&](MSideRow *r) { return r->item().screen.kind() == kind; });
    if (row == rows.cend())
        return nullptr;
    (*row)->click();
    Page *page = nullptr;
    ModelTest::until([&] { return (page = qobject_cast<Page *>(classWalkShown(root, router))) != nullptr; });
    return page;
}

// The display row of the table whose cell in the column reads the text, -1 when none.
int classWalkRow(const MDeskTable *table, const QString &col, const QString &text)
{
    if (!table)
        return -1;
    const int c = table->columnIndex(col);
    for (int i = 0; i < table->rowCount(); ++i)
        if (table->cellText(i, c) == text)
            return i;
    return -1;
}

// The classes page's table once the page has read its classes.
MDeskTable *classWalkTable(MClasses &page)
{
    MDeskTable *table = nullptr;
    ModelTest::until([&] {
        table = qobject_cast<MDeskTable *>(page.content());
        return page.classes().has_value() && table && table->rowCount() == page.classes()->size();
    });
    return table;
}

// Opens the class's sheet from its row as the user does: a double click.
ExpCategorySheet *classWalkOpen(MClasses &page, MDeskTable *table, int row)
{
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, table->rowRect(row).center());
    ExpCategorySheet *sheet = nullptr;
    ModelTest::until([&] { return (sheet = page.sheet()) != nullptr; });
    return sheet;
}

// The profit and loss of the year to the pinned day, each class's line by its label.
PnlReport classWalkPnl(AppModel &app)
{
    const QDate today = CLASS_WALK_DAY.date();
    auto reading = apiOf<ReportsApi>(app).pnlReport(QDate(today.year(), 1, 1).toString(Qt::ISODate), today.toString(Qt::ISODate),
                                        QStringLiteral("full"), QString());
    return Async::waitFor(std::move(reading));
}

std::optional<Decimal> classWalkLine(const PnlReport &pnl, const QString &label)
{
    const auto at = std::find_if(pnl.lines.cbegin(), pnl.lines.cend(), [&](const PnlLine &l) { return l.label == label; });
    return at == pnl.lines.cend() ? std::nullopt : std::optional<Decimal>(at->amount);
}

// What the books' profit and loss of the pinned year has each of its cost accounts
// spend, by account id.
QHash<QString, Decimal> classWalkBooksCosts(AppModel &app)
{
    auto reading = apiOf<BooksApi>(app).bookReport(BooksApi::BookReport::Pnl, CLASS_WALK_DAY.date().year());
    const JObj pnl = Async::waitFor(std::move(reading));
    QHash<QString, Decimal> costs;
    for (const JObj &group : pnl.objs("groups"))
        for (const JObj &row : group.objs("rows"))
            costs.insert(row.text("id"), Records::decimal(row, "amount"));
    return costs;
}

} // namespace

class TestClassesWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        useLang(QStringLiteral("he"));
        DemoCalendar::set(CLASS_WALK_DAY);
    }
    void cleanupTestCase() { DemoCalendar::clear(); }

    void renamedClassIsTheNameEverywhere();
};

void TestClassesWalk::renamedClassIsTheNameEverywhere()
{
    const QString office = QStringLiteral("ציוד משרדי");
    const QString renamed = QStringLiteral("ציוד משרדי והדפסה");
    const QString added = QStringLiteral("פרסום");
    Fixture f;
    AppModel *app = readyDemo(f);
    QVERIFY(app);
    QCOMPARE(BusinessStore::of(*app).business()->id, QString::fromLatin1(DemoService::FIRST_BUSINESS));
    MRouter router;
    auto root = std::make_unique<MRoot>(*app, router);
    root->resize(1280, 800);
    root->show();
    QVERIFY(QTest::qWaitForWindowExposed(root.get()));
    QVERIFY(until([&] { return root->findChild<MShell *>() != nullptr; }));

    // The page counts the class's expenses as the list of every expense holds them.
    auto reading = apiOf<ExpensesApi>(*app).expenses(std::nullopt, std::nullopt, std::nullopt);
    const QList<Expense> all = Async::waitFor(std::move(reading)).first;
    QList<Expense> held;
    std::copy_if(all.cbegin(), all.cend(), std::back_inserter(held), [&](const Expense &e) { return e.categoryName == office; });
    QVERIFY(!held.isEmpty());
    MClasses *classes = classWalkGo<MClasses>(*root, router, MScreen::Kind::classes);
    QVERIFY(classes);
    MDeskTable *table = classWalkTable(*classes);
    QVERIFY(table);
    int row = classWalkRow(table, QStringLiteral("name"), office);
    QVERIFY(row >= 0);
    const QString classId = table->rowId(row);
    QCOMPARE(table->cellText(row, table->columnIndex(QStringLiteral("count"))), QString::number(held.size()));
    QVERIFY(std::all_of(held.cbegin(), held.cend(), [&](const Expense &e) { return e.categoryId == classId; }));

    const PnlReport pnlBefore = classWalkPnl(*app);
    const std::optional<Decimal> officeSpent = classWalkLine(pnlBefore, office);
    QVERIFY(officeSpent);
    const QHash<QString, Decimal> booksBefore = classWalkBooksCosts(*app);
    QVERIFY(booksBefore.value(QStringLiteral("x-office")) > Decimal());

    // Renamed in its sheet, the page lists it under the new name with its expenses.
    ExpCategorySheet *sheet = classWalkOpen(*classes, table, row);
    QVERIFY(sheet);
    QCOMPARE(sheet->sheet()->titleText()->text(), QStringLiteral("עריכת סיווג הוצאה"));
    QCOMPARE(sheet->nameField()->text(), office);
    sheet->nameField()->edit()->selectAll();
    sheet->nameField()->edit()->insert(renamed); // typed over the selection
    QCOMPARE(sheet->nameField()->text(), renamed);
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    QVERIFY(until([&] { return toastIs(*app, QStringLiteral("הסיווג נשמר")); }));
    QVERIFY(until([&] { return !classes->sheet() && classWalkRow(table, QStringLiteral("name"), renamed) >= 0; }));
    QVERIFY(settle());
    table = classWalkTable(*classes);
    QCOMPARE(classWalkRow(table, QStringLiteral("name"), office), -1);
    row = classWalkRow(table, QStringLiteral("name"), renamed);
    QCOMPARE(table->rowId(row), classId);
    QCOMPARE(table->cellText(row, table->columnIndex(QStringLiteral("count"))), QString::number(held.size()));

    // The profit and loss counts the same expenses under the new name.
    const PnlReport pnlAfter = classWalkPnl(*app);
    QCOMPARE(classWalkLine(pnlAfter, renamed), officeSpent);
    QCOMPARE(classWalkLine(pnlAfter, office), std::nullopt);
    QCOMPARE(pnlAfter.lines.size(), pnlBefore.lines.size());
    QCOMPARE(pnlAfter.profit, pnlBefore.profit);
    // The books keep its expenses in the account they were in: a name is no account.
    QCOMPARE(classWalkBooksCosts(*app), booksBefore);

    // The supplier whose expenses all fall under it gives it as its main class.
    MSuppliers *suppliers = classWalkGo<MSuppliers>(*root, router, MScreen::Kind::suppliers);
    QVERIFY(suppliers);
    MDeskTable *supplierTable = nullptr;
    QVERIFY(until([&] {
        supplierTable = qobject_cast<MDeskTable *>(suppliers->content());
        return suppliers->suppliers().has_value() && supplierTable
               && classWalkRow(supplierTable, QStringLiteral("name"), QStringLiteral("אופיס דיפו")) >= 0;
    }));
    const int supplier = classWalkRow(supplierTable, QStringLiteral("name"), QStringLiteral("אופיס דיפו"));
    QCOMPARE(supplierTable->cellText(supplier, supplierTable->columnIndex(QStringLiteral("cat"))), renamed);

    // The expenses page shows the newest of its expenses under the new name.
    const Expense newest = held.first();
    const std::optional<LocalDate> day = LocalDate::parseOrNull(newest.date);
    QVERIFY(day);
    MExpenses *expenses = classWalkGo<MExpenses>(*root, router, MScreen::Kind::expenses);
    QVERIFY(expenses);
    expenses->setMonth(YearMonth(day->year(), day->monthValue()));
    QVERIFY(until([&] {
        return expenses->table() && expenses->table()->rowNumber(newest.id) >= 0 && f.server.waitForIdle();
    }));
    QVERIFY(settle());
    const int listed = expenses->table()->rowNumber(newest.id);
    QVERIFY(listed >= 0);
    QCOMPARE(expenses->table()->cellText(listed, expenses->table()->columnIndex(QStringLiteral("cat"))), renamed);

    // A class added by name holds no expense; deleted in its sheet, it goes.
    classes = classWalkGo<MClasses>(*root, router, MScreen::Kind::classes);
    QVERIFY(classes);
    table = classWalkTable(*classes);
    QVERIFY(table);
    const qsizetype before = classes->classes()->size();
    QVERIFY(classes->nameField());
    classes->nameField()->edit()->insert(added);
    QVERIFY(classes->addButton()->isEnabled());
    QTest::mouseClick(classes->addButton(), Qt::LeftButton, {}, classes->addButton()->rect().center());
    QVERIFY(until([&] { return classWalkRow(table, QStringLiteral("name"), added) >= 0; }));
    QCOMPARE(classes->classes()->size(), before + 1);
    row = classWalkRow(table, QStringLiteral("name"), added);
    QCOMPARE(table->cellText(row, table->columnIndex(QStringLiteral("count"))), QStringLiteral("0"));
    sheet = classWalkOpen(*classes, table, row);
    QVERIFY(sheet);
    QCOMPARE(sheet->nameField()->text(), added);
    QVERIFY(sheet->deleteButton());
    QTest::mouseClick(sheet->deleteButton(), Qt::LeftButton);
    QVERIFY(until([&] { return toastIs(*app, QStringLiteral("הסיווג נמחק")); }));
    QVERIFY(until([&] { return !classes->sheet() && classes->classes()->size() == before; }));
    QVERIFY(settle());
    table = classWalkTable(*classes);
    QCOMPARE(classWalkRow(table, QStringLiteral("name"), added), -1);
    QVERIFY(classWalkRow(table, QStringLiteral("name"), renamed) >= 0);
    QVERIFY(f.server.waitForIdle());
    root.reset();
    QVERIFY(settle());
}

PELVO_TEST_MAIN(TestClassesWalk)
#include "tst_demowalk_classes.moc"
