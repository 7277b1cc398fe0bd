// What assistive technology reads of the bank page's table: the transactions as
// rows (the day lines left out), the columns with their titles, the cells' texts
// and places, the page's one pick as the selected row, the announcements of new
// picks and new rows, and the keyboard's way through it, cell by cell.

#include "Desktop/Bank/MBankTable.h"
#include "Core/data/I18n.h"
#include "Core/ui/bank/BankModel.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Desk/DeskTableAccess.h"
#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"
#include "tests/server/Hang.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>

using namespace ViewkitTest;

namespace {

BankTx accessTx(const QString &id, const QString &date, bool credit)
{
    BankTx t;
    t.id = id;
    t.date = date;
    t.credit = credit;
    t.name = QStringLiteral("לקוח ") + id;
    t.description = QStringLiteral("העברה ") + id;
    t.amount = *Decimal::strict(QStringLiteral("120"));
    return t;
}

// Two days: a, b on the 2nd of March, c on the 1st (three rows, five lines).
QList<BankTx> accessRows()
{
    return {accessTx("a", "2026-03-02", true), accessTx("b", "2026-03-02", false), accessTx("c", "2026-03-01", true)};
}

struct Heard
{
    QAccessible::Event type;
    QObject *object;
    int child;
};
QList<Heard> heard;

void listen(QAccessibleEvent *event)
{
    heard.append(Heard{event->type(), event->object(), event->child()});
}

struct BankDesk
{
    QWidget window;
    MBankTable *table;

    BankDesk()
    {
        auto *box = new QVBoxLayout(&window);
        box->setContentsMargins(0, 0, 0, 0);
        table = new MBankTable(&window);
        box->addWidget(table);
        table->setRows(accessRows());
        // The page owns the pick: it hands back what the table reports.
        QObject::connect(table, &MBankTable::selChanged, table, &MBankTable::setSel);
        window.resize(1000, 300);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
    }

    QAccessibleInterface *iface() const { return QAccessible::queryAccessibleInterface(table); }
    QAccessibleTableInterface *grid() const { return iface()->tableInterface(); }
};

} // namespace

class TestBankAccess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        useDark(false);
        useLang(QStringLiteral("he"));
        QAccessible::installUpdateHandler(listen);
        QAccessible::setActive(true);
    }

    void init() { heard.clear(); }

    void shape_data()
    {
        QTest::addColumn<bool>("wide");
        QTest::addColumn<bool>("allBiz");
        QTest::newRow("wide, mixed accounts") << true << false;
        QTest::newRow("narrow, business accounts only") << false << true;
    }

    // A table of the transactions: one row each, a column per drawn column with its
    // title as header, each cell reading what the table draws.
    void shape()
    {
        QFETCH(bool, wide);
        QFETCH(bool, allBiz);
        BankDesk d;
        d.table->setWide(wide);
        d.table->setAllBiz(allBiz);
        QCOMPARE(d.iface()->role(), QAccessible::Table);
        QAccessibleTableInterface *grid = d.grid();
        QVERIFY(grid);
        const QList<MBankTable::Col> cols = MBankTable::columnsFor(wide, allBiz);
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(grid->columnCount(), int(cols.size()));
        QCOMPARE(d.iface()->childCount(), 4 * int(cols.size()));
        for (int c = 0; c < cols.size(); ++c) {
            QAccessibleInterface *head = d.iface()->child(c);
            QCOMPARE(head->role(), QAccessible::ColumnHeader);
            QCOMPARE(head->text(QAccessible::Name), I18n::t(cols.at(c).title)); // as drawn: a context key reads as its text
            for (int r = 0; r < 3; ++r)
                QCOMPARE(grid->cellAt(r, c)->text(QAccessible::Value), d.table->cellText(r, cols.at(c).id));
        }
        QCOMPARE(grid->cellAt(1, 0)->tableCellInterface()->columnHeaderCells().first(), d.iface()->child(0));
        QVERIFY(!d.iface()->state().multiSelectable);
    }

    // The day line is drawn only: every cell of a row says the row's day, as
    // the line above it shows it, for the columns hold no date of their own.
    void cellsSayTheirDay_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("he") << QStringLiteral("he");
        QTest::newRow("en") << QStringLiteral("en");
    }
    void cellsSayTheirDay()
    {
        QFETCH(QString, lang);
        useLang(lang);
        const auto back = qScopeGuard([] { useLang(QStringLiteral("he")); });
        BankDesk d;
        const QList<BankTx> rows = accessRows();
        const QLocale locale = I18n::locale(lang);
        QAccessibleTableInterface *grid = d.grid();
        for (int r = 0; r < rows.size(); ++r) {
            const QString day = cashDayTitle(rows.at(r).date, locale);
            for (int c = 0; c < grid->columnCount(); ++c) {
                const QString said = grid->cellAt(r, c)->text(QAccessible::Description);
                QVERIFY2(said.contains(day), qPrintable(QStringLiteral("%1,%2: %3 (%4)").arg(r).arg(c).arg(said, day)));
            }
        }
        QVERIFY(cashDayTitle(rows.at(0).date, locale) != cashDayTitle(rows.at(2).date, locale));
    }

    // Each cell lies where the row is drawn, and the point at its middle finds it
    // again; a point on a day line finds no cell.
    void cellsLieWhereTheyAreDrawn()
    {
        BankDesk d;
        const int descCol = int(std::find_if(d.table->columns().cbegin(), d.table->columns().cend(),
                                             [](const MBankTable::Col &c) { return c.id == u"desc"; }) -
                                d.table->columns().cbegin());
        for (int r = 0; r < 3; ++r) {
            QAccessibleInterface *cell = d.grid()->cellAt(r, descCol);
            const QRect row = d.table->rowRect(r);
            const QRect shown(d.table->viewport()->mapToGlobal(row.topLeft()), row.size());
            QCOMPARE(cell->rect().top(), shown.top());
            QCOMPARE(cell->rect().height(), shown.height());
            QVERIFY(shown.contains(cell->rect()));
            QCOMPARE(d.iface()->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
        }
        const QPoint dayLine = d.table->viewport()->mapToGlobal(QPoint(50, 5)); // the first line is a day
        QVERIFY(!d.iface()->childAt(dayLine.x(), dayLine.y()));
        QAccessibleInterface *head = d.iface()->child(descCol);
        QCOMPARE(d.iface()->childAt(head->rect().center().x(), head->rect().center().y()), head);
    }

    // The page's one pick is the selected row; picking a row through the table
    // replaces it and tells the page, taking it away clears it.
    void onePick()
    {
        BankDesk d;
        QAccessibleTableInterface *grid = d.grid();
        QSignalSpy picks(d.table, &MBankTable::selChanged);
        QVERIFY(grid->selectedRows().isEmpty());

        d.table->setSel(QStringLiteral("b"));
        QCOMPARE(grid->selectedRows(), QList<int>{1});
        QVERIFY(grid->isRowSelected(1));
        QVERIFY(!grid->isRowSelected(0));
        QVERIFY(grid->cellAt(1, 2)->state().selected);
        QCOMPARE(grid->selectedCellCount(), grid->columnCount());

        QVERIFY(grid->selectRow(2));
        QCOMPARE(d.table->sel(), std::optional<QString>("c"));
        QCOMPARE(grid->selectedRows(), QList<int>{2});
        QCOMPARE(picks.size(), 1);

        QVERIFY(grid->unselectRow(0)); // not the picked one: nothing changes
        QCOMPARE(d.table->sel(), std::optional<QString>("c"));
        QVERIFY(grid->unselectRow(2));
        QCOMPARE(d.table->sel(), std::nullopt);
        QCOMPARE(picks.size(), 2);
        QVERIFY(!grid->selectRow(3));
        QVERIFY(!grid->selectRow(-1));

        // Fewer rows: the cells past the new end go; new cells read the new rows.
        const QAccessible::Id lastId = QAccessible::uniqueId(grid->cellAt(2, 0));
        d.table->setRows(accessRows().mid(1, 2));
        QAccessibleInterface *again = QAccessible::accessibleInterface(lastId);
        QVERIFY(!again || !again->isValid());
        QCOMPARE(grid->rowCount(), 2);
        QVERIFY(!grid->cellAt(2, 0));
        QCOMPARE(grid->cellAt(0, 0)->text(QAccessible::Value), d.table->cellText(0, d.table->columns().first().id));
    }

    // Each new pick is announced with the picked row's first cell, and new rows or
    // columns as a reset of the table.
    void changesAnnounced()
    {
        // Qt hands events to the update handler only while its platform
        // accessibility is active, which needs an assistive-technology bridge.
        if (!QAccessible::isActive())
            QSKIP("no active accessibility bridge on this platform");
        BankDesk d;
        const int cols = d.grid()->columnCount();
        const auto count = [&](QAccessible::Event type, int child) {
            return std::count_if(heard.cbegin(), heard.cend(), [&](const Heard &h) {
                return h.type == type && h.object == d.table && (child < -1 || h.child == child);
            });
        };
        heard.clear();
        d.table->setSel(QStringLiteral("b"));
        QCOMPARE(count(QAccessible::SelectionWithin, -2), 1);
        QCOMPARE(count(QAccessible::Selection, (1 + 1) * cols), 1);
        d.grid()->selectRow(2);
        QCOMPARE(count(QAccessible::Selection, (2 + 1) * cols), 1);
        d.table->setSel(QStringLiteral("c")); // the same pick: nothing to say
        QCOMPARE(count(QAccessible::SelectionWithin, -2), 2);
        d.table->setRows(accessRows().mid(0, 2));
        QCOMPARE(count(QAccessible::TableModelChanged, -2), 1);
        d.table->setWide(false);
        QCOMPARE(count(QAccessible::TableModelChanged, -2), 2);
    }

    void keysGoCellByCell();
};

namespace {

// The cells the keyboard's focus came to, as "row,column".
QStringList focusedCells;
void listenForCells(QAccessibleEvent *event)
{
    if (event->type() != QAccessible::Focus)
        return;
    if (QAccessibleInterface *face = event->accessibleInterface(); face && face->isValid())
        if (QAccessibleTableCellInterface *cell = face->tableCellInterface())
            focusedCells.append(QStringLiteral("%1,%2").arg(cell->rowIndex()).arg(cell->columnIndex()));
}

} // namespace

// The keyboard reaches the table by Tab as by a click and works it cell by cell:
// Down picks a row, Left goes to the next cell (right to left) and Right back,
// never past the row's ends, each cell told to a reader; Return and Space press
// the cell's own link or chip, or else open the row; the menu key opens the row
// menu. In Hebrew: the next column lies to the left.
void TestBankAccess::keysGoCellByCell()
{
    BankDesk d;
    d.window.setLayoutDirection(Qt::RightToLeft);
    QList<BankTx> rows = accessRows();
    rows[0].document = BankTxDoc{QStringLiteral("d-7"), QStringLiteral("invoice"), QStringLiteral("חשבונית מס"),
                                 QStringLiteral("7"), QString()};
    d.table->setRows(rows);
    d.table->setEditable(true);
    QStringList did;
    d.table->actions.open = [&did](const BankTx &t) { did.append(u"open " + t.id); };
    d.table->actions.openDoc = [&did](const QString &id) { did.append(u"doc " + id); };
    d.table->actions.toggleClass = [&did](const BankTx &t) { did.append(u"class " + t.id); };
    QVERIFY(d.table->focusPolicy() & Qt::TabFocus);
    QApplication::setActiveWindow(&d.window);
    QVERIFY(QTest::qWaitForWindowActive(&d.window));
    d.table->setFocus(Qt::TabFocusReason);
    QVERIFY(QTest::qWaitFor([&] { return d.table->hasFocus(); }, Hang::MS));
    QCoreApplication::processEvents(); // the focus's own announcement goes first
    const QList<MBankTable::Col> cols = d.table->columns();
    const auto column = [&](const char *id) {
        return int(std::find_if(cols.cbegin(), cols.cend(), [&](const MBankTable::Col &c) { return c.id == QLatin1String(id); })
                   - cols.cbegin());
    };
    const int last = int(cols.size()) - 1;
    QCOMPARE(cols.at(last).id, QStringLiteral("doc"));

    focusedCells.clear();
    KitAccess::listener() = listenForCells; // no bridge runs here: the test hears in its place
    QTest::keyClick(d.table, Qt::Key_Down);
    QTest::keyClick(d.table, Qt::Key_Right); // before the first column: stays
    for (int c = 0; c < last; ++c)
        QTest::keyClick(d.table, Qt::Key_Left);
    QTest::keyClick(d.table, Qt::Key_Left); // past the last: stays
    KitAccess::listener() = nullptr;
    QStringList expected{QStringLiteral("0,0"), QStringLiteral("0,0")};
    for (int c = 1; c <= last; ++c)
        expected.append(QStringLiteral("0,%1").arg(c));
    expected.append(QStringLiteral("0,%1").arg(last));
    QCOMPARE(focusedCells, expected);
    QCOMPARE(d.table->sel(), std::optional<QString>("a"));
    QAccessibleInterface *focus = d.iface()->focusChild();
    QVERIFY(focus && focus->tableCellInterface());
    QCOMPARE(focus->tableCellInterface()->columnIndex(), last);

    QTest::keyClick(d.table, Qt::Key_Return); // the document's link
    for (int c = last; c > column("class"); --c)
        QTest::keyClick(d.table, Qt::Key_Right);
    QTest::keyClick(d.table, Qt::Key_Space); // the classification chip
    for (int c = column("class"); c > column("desc"); --c)
        QTest::keyClick(d.table, Qt::Key_Right);
    QTest::keyClick(d.table, Qt::Key_Return); // a plain cell: the row opens
    QCOMPARE(did, (QStringList{QStringLiteral("doc d-7"), QStringLiteral("class a"), QStringLiteral("open a")}));
    QVERIFY(d.grid()->cellAt(0, last)->actionInterface()
            && !d.grid()->cellAt(0, last)->actionInterface()->actionNames().isEmpty());

    QTest::keyClick(d.table, Qt::Key_Menu);
    QMenu *menu = nullptr;
    for (QMenu *m : d.table->findChildren<QMenu *>())
        if (m->isVisible())
            menu = m;
    QVERIFY(menu);
    QCOMPARE(menu->actions().first()->text(), I18n::t(QStringLiteral("פתיחת התנועה")));
    // Opened from the keys, it starts on its first item, which a reader hears.
    QCOMPARE(menu->activeAction(), menu->actions().first());
    menu->close();
}

PELVO_TEST_MAIN(TestBankAccess)
#include "tst_bankaccess.moc"
