// What assistive technology reads of the bank page's table: the transactions as
// rows (the day lines left out), the columns with their titles, the cells' texts
// and places, the page's one pick as the selected row, and the announcements of
// new picks and new rows.

#include "Desktop/Bank/MBankTable.h"
#include "desktop/viewkit/ViewkitTest.h"
#include "tests/TestMain.h"

#include <QAccessible>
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
};

PELVO_TEST_MAIN(TestBankAccess)
#include "tst_bankaccess.moc"
