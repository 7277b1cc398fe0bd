/*
 * Checks MDeskTable's order, groups, column widths, selection, keys and menus, mostly through
 * mouse and key events sent to its header, viewport and the table itself. clients() and payees()
 * make the rows, with matching column lists beside them, and TableFixture shows a client table in
 * a window and records the rows it opens. init gives each test an empty in-memory UserDefaults, so
 * widths stored under "desk.cols." plus the table's name pass only between tables of one test. In
 * expected line lists, "h:" plus a key stands for a group's head and the rest are row ids.
 */
#include "Core/UserDefaults.h"
#include "Desktop/Desk/DeskSort.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Style/Palette.h"
#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"

#include <QAction>
#include <QApplication>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace ViewkitTest;

namespace {

// A row as a page would define it; the table learns its fields through the functions handed to it
// and knows the row by its id.
struct ClientRow
{
    // What flatIds(), sel() and anchor() report, so the ids within one list must differ.
    QString id;
    QString name;
    // Read as the group key, and only in tests that call setGroup.
    QString group;
    int bal = 0;
    int groupNumber = 0; // tells the group apart, as a page numbers its rows' groups where it makes them
};

// The page's own type for a menu action, passed to setMenu as its second template argument. The
// order in which a page returns such actions does not decide their place: dangerous ones end up
// last, after a separator.
struct Act
{
    QString label;
    bool danger = false;
    std::function<void()> run;
};

// Ids run from c0 to c(n-1). The balance is the index modulo 7, so c0, c7 and c14 tie at 0, which
// the tests on ties at scale rely on.
QList<ClientRow> clients(int n)
{
    QList<ClientRow> out;
    for (int i = 0; i < n; ++i)
        out.append(ClientRow{QStringLiteral("c%1").arg(i), QStringLiteral("לקוח %1").arg(i), QString(), i % 7});
    return out;
}

// The cells all draw the name, because the tests using these columns look at ids, widths and order
// rather than at cell texts.
QList<DeskCol<ClientRow>> clientCols()
{
    // Compares with the plain operator of QString, by code unit and not by language; the tests on
    // language order use deskByName instead.
    const auto byName = [](const ClientRow &a, const ClientRow &b) { return a.name < b.name; };
    const auto byBal = [](const ClientRow &a, const ClientRow &b) { return a.bal < b.bal; };
    const auto text = [](const ClientRow &c, bool) { return DeskCell{c.name}; };
    // The fields go by position: id, title, width (none for the flexible column), whether it is an
    // end column, the comparison (empty for a column that cannot be sorted), a minimum of its own,
    // and the cell.
    return {
        {QStringLiteral("name"), QStringLiteral("לקוח"), std::nullopt, false, byName, std::nullopt, text},
        {QStringLiteral("taxid"), QStringLiteral("מספר עוסק"), 110, false, byName, std::nullopt, text},
        {QStringLiteral("type"), QStringLiteral("סוג"), 130, false, {}, std::nullopt, text},
        {QStringLiteral("joined"), QStringLiteral("תאריך הצטרפות"), 116, false, byName, 98, text},
        {QStringLiteral("bal"), QStringLiteral("יתרה"), 116, true, byBal, std::nullopt, text},
    };
}

// Rows for the sort orders: a name in either script, an amount and an ISO date.
struct Payee
{
    QString id;
    QString name;
    int amount = 0;
    // Written year first with fixed digits, so comparing the texts is comparing the dates.
    QString date;
};

// Chosen for its ties: a and e share a name, b and d differ only in case, b, d and h share the
// amount 10, and a, c and g share a date. Change a value and the expected orders in
// sortOrders_data change too.
QList<Payee> payees()
{
    return {
        {QStringLiteral("a"), QStringLiteral("שופרסל"), 30, QStringLiteral("2025-03-01")},
        {QStringLiteral("b"), QStringLiteral("Apple"), 10, QStringLiteral("2025-01-15")},
        {QStringLiteral("c"), QStringLiteral("אופיס דיפו"), 20, QStringLiteral("2025-03-01")},
        {QStringLiteral("d"), QStringLiteral("apple"), 10, QStringLiteral("2024-12-31")},
        {QStringLiteral("e"), QStringLiteral("שופרסל"), 5, QStringLiteral("2025-02-10")},
        {QStringLiteral("f"), QStringLiteral("בזק"), 20, QStringLiteral("2025-01-15")},
        {QStringLiteral("g"), QString(), 40, QStringLiteral("2025-03-01")},
        {QStringLiteral("h"), QStringLiteral("KSP מחשבים"), 10, QStringLiteral("2024-11-30")},
        {QStringLiteral("i"), QStringLiteral("7-Eleven"), 25, QStringLiteral("2025-02-10")},
    };
}

// The name column passes a reader of the name to deskByName, which lets the table rank names by
// the shown language; the other two give an ordinary less-than.
QList<DeskCol<Payee>> payeeCols()
{
    const auto text = [](const Payee &p, bool) { return DeskCell{p.name}; };
    return {
        {QStringLiteral("name"), QStringLiteral("לקוח"), std::nullopt, false,
         deskByName<Payee>([](const Payee &p) { return p.name; }), std::nullopt, text},
        {QStringLiteral("amount"), QStringLiteral("יתרה"), 116, true,
         [](const Payee &a, const Payee &b) { return a.amount < b.amount; }, std::nullopt, text},
        {QStringLiteral("date"), QStringLiteral("תאריך"), 116, false,
         [](const Payee &a, const Payee &b) { return a.date < b.date; }, std::nullopt, text},
    };
}

// A table in a window of its own, shown, with the client columns.
struct TableFixture
{
    QWidget window;
    // Owned by the window, so it is valid as long as the fixture is.
    MDeskTable *table;
    // One entry for each opening: the row's id, and true where a new tab was asked for.
    QList<std::pair<QString, bool>> opened;
    QStringList previewed;

    // The name also picks the stored widths, so two fixtures with the same name in one test share
    // them. Columns and rows are set before the window is shown, because showing is when stored
    // widths are read.
    explicit TableFixture(const QList<ClientRow> &rows, const QString &name = QStringLiteral("clients"))
    {
        auto *box = new QVBoxLayout(&window);
        box->setContentsMargins(0, 0, 0, 0);
        table = new MDeskTable(name, &window);
        box->addWidget(table);
        table->setCols(clientCols());
        table->setRows(rows);
        // The callback keeps a pointer to the fixture, so the fixture has to stay where it was
        // made; its QWidget member already rules out a copy.
        table->setOpen<ClientRow>([this](const ClientRow &c, bool tab) { opened.append({c.id, tab}); });
        window.resize(900, 400);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
    }

    // Counts rows in the order shown, leaving group heads out, and gives a point in viewport
    // coordinates.
    QPoint row(int i) const { return table->rowRect(i).center(); }
    void click(int i, Qt::KeyboardModifiers mods = {})
    {
        // Mouse events of a scroll area arrive at its viewport, while key() below sends to the
        // table, which holds the focus.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, mods, row(i));
    }
    void key(int k, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(table, Qt::Key(k), mods); }
    // Turns shown row numbers into ids for comparing with sel(). It reads the present order, so a
    // call after a sort names other rows; a number past the end fails in at().
    QSet<QString> ids(std::initializer_list<int> rows) const
    {
        QSet<QString> out;
        const QStringList flat = table->flatIds();
        for (int r : rows)
            out.insert(flat.at(r));
        return out;
    }
    void clickHeader(const QString &col)
    {
        // The middle of the cell keeps clear of the resize handles, which lie over the borders and
        // would take the press as a drag.
        const QRect cell = table->headerCellRect(table->columnIndex(col));
        QTest::mouseClick(table->header(), Qt::LeftButton, {}, cell.center());
    }
};

} // namespace

// QtTest runs the private slots as tests, and a slot ending in _data supplies rows to the one it
// is named after.
class TestDeskTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        useDark(false);
    }

    // Fresh defaults for each test and data row, so a width saved by a drag in one test cannot
    // change the layout in another.
    void init()
    {
        useLang(QStringLiteral("he"));
        UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
    }

    // The order of each kind of column, both ways, in the order of the language
    // shown: an empty name first, then figures, then the language's own script;
    // equal keys keep the page's order in either direction.
    void sortOrders_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("col");
        QTest::addColumn<bool>("asc");
        QTest::addColumn<QString>("order");
        // Traced: g has no name, i starts with a figure, then the Hebrew names c, f and the equal
        // pair a, e, then the Latin ones, with "apple" (d) before "Apple" (b).
        QTest::newRow("names, Hebrew, up") << "he" << "name" << true << "g i c f a e d b h";
        // Not the mirror of the row above: a still stands before e, because equal names keep the
        // page's order going down as well.
        QTest::newRow("names, Hebrew, down") << "he" << "name" << false << "h b d a e f c i g";
        // The same names with English shown: the Latin ones move ahead of the Hebrew ones, while
        // the blank and the figure stay in front.
        QTest::newRow("names, English, up") << "en" << "name" << true << "g i d b h c f a e";
        QTest::newRow("names, English, down") << "en" << "name" << false << "a e f c h b d i g";
        // 5, then 10 three times (b, d, h), 20 twice (c, f), 25, 30 and 40; going down, the three
        // tens still read b, d, h.
        QTest::newRow("amounts, up") << "he" << "amount" << true << "e b d h c f i a g";
        QTest::newRow("amounts, down") << "he" << "amount" << false << "g a i c f b d h e";
        QTest::newRow("dates, up") << "he" << "date" << true << "h d b f e i a c g";
        QTest::newRow("dates, down") << "he" << "date" << false << "a c g e i b f d h";
    }

    void sortOrders()
    {
        QFETCH(QString, lang);
        QFETCH(QString, col);
        QFETCH(bool, asc);
        QFETCH(QString, order);
        // Has to come before the sort, since the order of names depends on the language shown at
        // that time.
        useLang(lang);
        MDeskTable table(QStringLiteral("payees"));
        table.setCols(payeeCols());
        table.setRows(payees());
        table.sortBy(col);
        // The first call sorts upwards and a second on the same column turns it down. A third
        // would drop the sort, so the number of calls matters.
        if (!asc)
            table.sortBy(col);
        QCOMPARE(table.asc(), asc);
        QCOMPARE(table.flatIds().join(u' '), order);
    }

    // A long list with many repeats, in both scripts, in both cases, with marks,
    // figures, blanks and characters the collator ignores (names that differ but
    // collate equal keep the page's order): ranking each name once gives the very order that
    // collating at every comparison gives, both ways.
    void namesRankAsTheyCollate()
    {
        // Pairs that strain a collator: with and without a mark, in either case, "9" against "10",
        // a space against nothing, and "ab" with a hyphen, a soft hyphen or a control character
        // inside.
        const QStringList stems = {QStringLiteral("שופרסל"), QStringLiteral("שׁופרסל"), QStringLiteral("סונול"),
                                   QStringLiteral("Sonol"),  QStringLiteral("sonol"),    QStringLiteral("Ārik"),
                                   QStringLiteral("arik"),   QStringLiteral("בזק"),      QStringLiteral("10 בזק"),
                                   QStringLiteral("9 בזק"),  QStringLiteral(" "),        QString(),
                                   QStringLiteral("Élan"),   QStringLiteral("elan"),     QStringLiteral("ال"),
                                   QStringLiteral("Ёлка"),   QStringLiteral("елка"),     QStringLiteral("a-b"),
                                   QStringLiteral("ab"),     QStringLiteral("a\u00ADb"), QStringLiteral("a\u0001b")};
        QList<Payee> rows;
        for (int i = 0; i < 3000; ++i) {
            const QString &stem = stems.at(i % stems.size());
            // Rows go in blocks of 21, one per stem. Every third block keeps the bare stem, so
            // each of these recurs 48 times; the others get a number, as row 21 becomes the first
            // stem with 41, from 21 * 7919 modulo 97.
            const bool bare = (i / stems.size()) % 3 == 0;
            const QString name = bare ? stem : stem + QStringLiteral(" %1").arg((i * 7919) % 97);
            rows.append(Payee{QStringLiteral("p%1").arg(i), name, 0, QString()});
        }
        for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en"), QStringLiteral("ar"), QStringLiteral("ru")}) {
            useLang(lang);
            // A new table for each language starts unsorted, which the two calls of sortBy below
            // count on.
            MDeskTable table(QStringLiteral("payees"));
            table.setCols(payeeCols());
            table.setRows(rows);
            // The order of the two values matters: one sortBy in each turn goes up first and then
            // down.
            for (const bool asc : {true, false}) {
                QList<Payee> expected = rows;
                // Going down swaps the arguments instead of reversing the result, so equal names
                // stay in page order here just as the table must keep them.
                std::stable_sort(expected.begin(), expected.end(), [asc](const Payee &a, const Payee &b) {
                    return asc ? deskNameBefore(a.name, b.name) : deskNameBefore(b.name, a.name);
                });
                QStringList ids;
                for (const Payee &p : expected)
                    ids.append(p.id);
                table.sortBy(QStringLiteral("name"));
                QCOMPARE(table.asc(), asc);
                QCOMPARE(table.flatIds(), ids);
            }
        }
    }

    // A column of names keeps its ranks from one click to the next, and its
    // order still follows what changed since: the rows handed over again (a name
    // changed, a row more), the language shown, and a column of names that now
    // reads another field. Each check is the order collating at every
    // comparison gives.
    void namesOrderFollowsTheRowsColumnsAndLanguage()
    {
        // The reference order: a stable sort that collates at every comparison, over a copy of the
        // rows, with the name read by the function given.
        const auto collated = [](QList<Payee> rows, bool asc, const std::function<QString(const Payee &)> &name) {
            std::stable_sort(rows.begin(), rows.end(), [&](const Payee &a, const Payee &b) {
                return asc ? deskNameBefore(name(a), name(b)) : deskNameBefore(name(b), name(a));
            });
            QStringList ids;
            for (const Payee &p : rows)
                ids.append(p.id);
            return ids;
        };
        const auto byName = [](const Payee &p) { return p.name; };
        useLang(QStringLiteral("he"));
        MDeskTable table(QStringLiteral("payees"));
        table.setCols(payeeCols());
        QList<Payee> rows = payees();
        table.setRows(rows);
        table.sortBy(QStringLiteral("name"));
        QCOMPARE(table.flatIds(), collated(rows, true, byName));
        table.sortBy(QStringLiteral("name"));
        QCOMPARE(table.flatIds(), collated(rows, false, byName));

        rows[1].name = QStringLiteral("תבור"); // was Apple: from the end to the front going down
        // No click follows: handing over rows must by itself sort them again, downwards as before,
        // with a new rank for the changed name.
        table.setRows(rows);
        QCOMPARE(table.flatIds(), collated(rows, false, byName));
        // A name not seen before has to be given its place among names already ranked.
        rows.append(Payee{QStringLiteral("j"), QStringLiteral("אאא"), 0, QString()});
        table.setRows(rows);
        QCOMPARE(table.flatIds(), collated(rows, false, byName));

        // The third call drops the sort, so the language changes while no order is held and the
        // next click has to rank the names by the new one.
        table.sortBy(QStringLiteral("name")); // page order
        useLang(QStringLiteral("en")); // Latin names before Hebrew ones now
        table.sortBy(QStringLiteral("name"));
        QCOMPARE(table.flatIds(), collated(rows, true, byName));
        table.sortBy(QStringLiteral("name"));
        QCOMPARE(table.flatIds(), collated(rows, false, byName));

        QList<DeskCol<Payee>> byDate = payeeCols();
        const auto date = [](const Payee &p) { return p.date; };
        // The column keeps its id "name" but reads the date now, so ranks kept under the id alone
        // would give the old order.
        byDate[0].sort = deskByName<Payee>(date);
        table.setCols(byDate);
        // setCols keeps the sort by column id, with its direction, and applies the new comparison
        // at once.
        QCOMPARE(table.sortId(), std::optional<QString>(QStringLiteral("name")));
        QCOMPARE(table.flatIds(), collated(rows, false, date));
    }

    void sortCycleBringsTheGroupsBack()
    {
        QList<ClientRow> rows{{"a", "גימל", "A", 3}, {"b", "אלף", "B", 1}, {"c", "בית", "A", 2}};
        TableFixture f(rows);
        // The rows are already in the table; setting the grouping rearranges them without another
        // setRows.
        f.table->setGroup<ClientRow>([](const ClientRow &c) { return c.group; });
        // Row c joins a under A although b stands between them in the page's list.
        QCOMPARE(f.table->lineIds(), (QStringList{"h:A", "a", "c", "h:B", "b"}));
        f.clickHeader(QStringLiteral("name"));
        QCOMPARE(f.table->sortId(), std::optional<QString>(QStringLiteral("name")));
        QVERIFY(f.table->asc());
        QCOMPARE(f.table->lineIds(), (QStringList{"b", "c", "a"})); // no group lines while sorted
        f.clickHeader(QStringLiteral("name"));
        QVERIFY(!f.table->asc());
        QCOMPARE(f.table->lineIds(), (QStringList{"a", "c", "b"}));
        // The third click on one header ends the sort, and the grouping, merely held back until
        // now, shows again.
        f.clickHeader(QStringLiteral("name"));
        QCOMPARE(f.table->sortId(), std::nullopt);
        QVERIFY(f.table->asc());
        QCOMPARE(f.table->lineIds(), (QStringList{"h:A", "a", "c", "h:B", "b"}));
        // Another header always starts ascending.
        f.clickHeader(QStringLiteral("name"));
        // The name column was left ascending, so a click that simply flipped the direction would
        // make bal start descending.
        f.clickHeader(QStringLiteral("bal"));
        QCOMPARE(f.table->sortId(), std::optional<QString>(QStringLiteral("bal")));
        QVERIFY(f.table->asc());
    }

    void tiesKeepThePageOrderBothWays()
    {
        QList<ClientRow> rows{{"x1", "a", "", 1}, {"y", "b", "", 0}, {"x2", "c", "", 1}, {"x3", "d", "", 1}};
        TableFixture f(rows);
        f.table->sortBy(QStringLiteral("bal"));
        QCOMPARE(f.table->flatIds(), (QStringList{"y", "x1", "x2", "x3"}));
        // A reversed list would read x3, x2, x1, y; the direction turns the comparison and not the
        // list.
        f.table->sortBy(QStringLiteral("bal"));
        QCOMPARE(f.table->flatIds(), (QStringList{"x1", "x2", "x3", "y"})); // not reversed
    }

    void unsortableHeaderChangesNothing()
    {
        TableFixture f(clients(3));
        // This column has an empty comparison, so its header takes the click and leaves the page
        // order alone.
        f.clickHeader(QStringLiteral("type"));
        QCOMPARE(f.table->sortId(), std::nullopt);
        // A sort column that no column has any more: page order, no groups.
        f.table->sortBy(QStringLiteral("name"));
        QList<DeskCol<ClientRow>> fewer = clientCols();
        // Drops the name column while it is the one sorted by.
        fewer.removeFirst();
        // Grouping by id would put a head before every row, so the missing "h:" below shows that
        // the sort by a vanished column still holds the groups back.
        f.table->setGroup<ClientRow>([](const ClientRow &c) { return c.id; });
        f.table->setCols(fewer);
        QCOMPARE(f.table->flatIds(), (QStringList{"c0", "c1", "c2"}));
        QVERIFY(!f.table->lineIds().first().startsWith(QLatin1String("h:")));
    }

    // Rows mostly come in runs of one key (a list in name or date order); a key
    // met again after another's run joins its first group, its run too.
    void runsOfOneKeyJoinTheirGroup()
    {
        QList<ClientRow> rows{{"1", "a", "A", 0}, {"2", "b", "A", 0}, {"3", "c", "B", 0}, {"4", "d", "A", 0},
                              {"5", "e", "A", 0}, {"6", "f", "C", 0}, {"7", "g", "C", 0}};
        TableFixture f(rows);
        f.table->setGroup<ClientRow>([](const ClientRow &c) { return c.group; });
        // Rows 4 and 5 come after B's run and still land under A, behind 1 and 2, while B keeps
        // its place as second group.
        QCOMPARE(f.table->lineIds(), (QStringList{"h:A", "1", "2", "4", "5", "h:B", "3", "h:C", "6", "7"}));
        // Asked by the bare key, without the "h:" that lineIds() puts in front of a head.
        QCOMPARE(f.table->groupCount(QStringLiteral("A")), 4);
        QCOMPARE(f.table->groupCount(QStringLiteral("B")), 1);
        QCOMPARE(f.table->groupCount(QStringLiteral("C")), 2);
    }

    void groupsAreOrderedByFirstAppearance()
    {
        QList<ClientRow> rows{{"1", "x", "A", 0}, {"2", "y", "B", 0}, {"3", "z", "A", 0}};
        TableFixture f(rows);
        f.table->setGroup<ClientRow>([](const ClientRow &c) { return c.group; });
        // Changes the title drawn for a group; lineIds() and groupCount() go on using the key
        // itself.
        f.table->setGroupName([](const QString &key) -> QString { return QStringLiteral("קבוצה ") + key; });
        QCOMPARE(f.table->lineIds(), (QStringList{"h:A", "1", "3", "h:B", "2"}));
        QCOMPARE(f.table->groupCount(QStringLiteral("A")), 2);
        QCOMPARE(f.table->groupCount(QStringLiteral("B")), 1);
        // Row numbers run on across groups, so the stripes do too.
        QCOMPARE(f.table->rowNumber(QStringLiteral("1")), 0);
        QCOMPARE(f.table->rowNumber(QStringLiteral("3")), 1);
        // The row under B's head is number 2 and not 0: numbers do not start again in a new group.
        QCOMPARE(f.table->rowNumber(QStringLiteral("2")), 2);
        const QImage img = f.table->viewport()->grab().toImage();
        // Sampled halfway across and 2 pixels below each row's top, so the pixel shows the stripe
        // and not the text or an edge.
        const int x = f.table->viewport()->width() / 2;
        QCOMPARE(img.pixelColor(x, f.table->rowRect(0).top() + 2), QColor(W::c().deskBg));
        QCOMPARE(img.pixelColor(x, f.table->rowRect(1).top() + 2), QColor(W::c().deskBgAlt));
        QCOMPARE(img.pixelColor(x, f.table->rowRect(2).top() + 2), QColor(W::c().deskBg));
    }

    // Groups told apart by a number of each row are the groups of their keys,
    // in the order of their first rows, however the numbers run (in runs, out
    // of their order, spread wide or below 0), and they stay so through a sort
    // and back, a filter's fewer rows and a row changed; only each group's
    // first row has its key read.
    void numberedGroupsAreTheKeysGroups_data()
    {
        // Keys and numbers are parallel lists, one entry per row, and must split the rows the same
        // way; the lines name the rows by their index.
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("runs") << QStringList{"A", "A", "B", "A", "A", "C", "C"} << QList<int>{0, 0, 1, 0, 0, 2, 2}
                              << QStringList{"h:A", "0", "1", "3", "4", "h:B", "2", "h:C", "5", "6"};
        QTest::newRow("numbers out of the groups' order")
            << QStringList{"B", "A", "B", "C"} << QList<int>{5, 1, 5, 0}
            << QStringList{"h:B", "0", "2", "h:A", "1", "h:C", "3"};
        // From -(2^30) to 2^30 is a distance of 2^31, one more than an int can hold, so numbers
        // may be neither used as indexes nor have their range worked out in int.
        QTest::newRow("spread wide and below 0")
            << QStringList{"X", "Y", "X", "Z"} << QList<int>{-7, 1 << 30, -7, -(1 << 30)}
            << QStringList{"h:X", "0", "2", "h:Y", "1", "h:Z", "3"};
        QTest::newRow("one group") << QStringList{"", "", ""} << QList<int>{3, 3, 3}
                                   << QStringList{"h:", "0", "1", "2"};
    }

    void numberedGroupsAreTheKeysGroups()
    {
        QFETCH(QStringList, keys);
        QFETCH(QList<int>, numbers);
        QFETCH(QStringList, lines);
        QList<ClientRow> rows;
        // The index serves as id and as balance, so sorting upwards by balance gives the page
        // order without heads, and downwards its exact reverse.
        for (int i = 0; i < keys.size(); ++i)
            rows.append(ClientRow{QString::number(i), QStringLiteral("לקוח %1").arg(char16_t(u'א' + i)), keys.at(i),
                                  i, numbers.at(i)});
        // One table groups by key alone and serves as the reference for the one that also gets
        // numbers.
        TableFixture byKey(rows);
        byKey.table->setGroup<ClientRow>([](const ClientRow &c) { return c.group; });
        TableFixture byNumber(rows);
        int keysRead = 0;
        // The first function gives the key and the second the number. Counting calls of the first
        // shows how often the costly text is read.
        byNumber.table->setGroup<ClientRow>(
            [&keysRead](const ClientRow &c) {
                ++keysRead;
                return c.group;
            },
            [](const ClientRow &c) { return c.groupNumber; });
        QCOMPARE(byNumber.table->lineIds(), lines);
        QCOMPARE(byKey.table->lineIds(), lines);
        const QStringList groups = lines.filter(QRegularExpression(QStringLiteral("^h:")));
        // In the first data row that is 3 keys for 7 rows. It has to be checked here, before the
        // sorts and new rows below can read keys again.
        QCOMPARE(keysRead, groups.size());
        for (const QString &head : groups)
            QCOMPARE(byNumber.table->groupCount(head.mid(2)), byKey.table->groupCount(head.mid(2)));

        // From here on the expected lines are those of the table grouped by key, since sorting and
        // filtering change them for each data row.
        const auto same = [&] { return byNumber.table->lineIds() == byKey.table->lineIds(); };
        for (int click = 0; click < 3; ++click) { // ascending, descending, back to the groups
            byKey.clickHeader(QStringLiteral("bal"));
            byNumber.clickHeader(QStringLiteral("bal"));
            QVERIFY(same());
        }
        QCOMPARE(byNumber.table->lineIds(), lines);

        // The first row may have led its group. For B, A, B, C the rest starts with A, so the
        // heads change from B, A, C to A, B, C.
        QList<ClientRow> fewer = rows; // a filter hands over the rows from the second on
        fewer.removeFirst();
        byKey.table->setRows(fewer);
        byNumber.table->setRows(fewer);
        QVERIFY(same());
        fewer.last().group = QStringLiteral("new"); // a row changed into a group of its own
        // The number has to change with the key, because it alone tells groups apart: in the first
        // data row, keeping 2 would leave this row under C whatever its key says.
        fewer.last().groupNumber = 99;
        byKey.table->setRows(fewer);
        byNumber.table->setRows(fewer);
        QVERIFY(same());
        QCOMPARE(byNumber.table->groupCount(QStringLiteral("new")), 1);
    }

    void minimumWidths_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<bool>("end");
        QTest::addColumn<qreal>("min");     // 0: none given
        QTest::addColumn<qreal>("stored");  // 0: none stored
        QTest::addColumn<qreal>("expected");
        // Three quarters of the width, but not under 60: 200 gives 150, and 70 would give 52.5 and
        // stops at 60. A column narrower than 60 keeps its own width, as 50 does below.
        QTest::newRow("200") << 200.0 << false << 0.0 << 0.0 << 150.0;
        QTest::newRow("70") << 70.0 << false << 0.0 << 0.0 << 60.0;
        QTest::newRow("50") << 50.0 << false << 0.0 << 0.0 << 50.0;
        // An end column does not shrink, so its minimum is its full width and not 90.
        QTest::newRow("end 120") << 120.0 << true << 0.0 << 0.0 << 120.0;
        // The stored 60 replaces the 116, and the minimum follows it below the 98 asked for, since
        // it cannot exceed the column's width.
        QTest::newRow("min 98, stored 60") << 116.0 << false << 98.0 << 60.0 << 60.0;
        QTest::newRow("min 98") << 116.0 << false << 98.0 << 0.0 << 98.0;
    }

    void minimumWidths()
    {
        QFETCH(qreal, width);
        QFETCH(bool, end);
        QFETCH(qreal, min);
        QFETCH(qreal, stored);
        // Written before load() below, under the key made from the table's name "t". Rows with 0
        // leave the defaults empty.
        if (stored > 0)
            UserDefaults::standard()->setValue(QStringLiteral("desk.cols.t"), QJsonObject{{"c", stored}});
        MDeskTable table(QStringLiteral("t"));
        const auto text = [](const ClientRow &c, bool) { return DeskCell{c.name}; };
        table.setCols<ClientRow>({{"c", "x", width, end, {}, min > 0 ? std::optional<qreal>(min) : std::nullopt, text},
                               {"flex", "y", std::nullopt, false, {}, std::nullopt, text}});
        // Called by hand because this table is never shown, and showing is what reads the widths
        // otherwise.
        table.load();
        QTEST(table.minWidth(QStringLiteral("c")), "expected");
    }

    void flexibleColumnIgnoresAStoredWidth()
    {
        // Stored before the fixture is built, since its table reads the record as it is shown.
        UserDefaults::standard()->setValue(QStringLiteral("desk.cols.clients"),
                                           QJsonObject{{"name", 300.0}, {"taxid", 150.0}, {"gone", 80.0}});
        TableFixture f(clients(2));
        // The name column has no width of its own to replace: it takes what the others leave,
        // whatever the record says.
        QCOMPARE(f.table->width(QStringLiteral("name")), std::nullopt);
        QCOMPARE(f.table->width(QStringLiteral("taxid")), std::optional<qreal>(150));
        QCOMPARE(f.table->widths().value(QStringLiteral("gone")), 80.0); // carried along
    }

    void storedRecordWithATextIsIgnored()
    {
        UserDefaults::standard()->setValue(QStringLiteral("desk.cols.clients"),
                                           QJsonObject{{"taxid", 150.0}, {"bal", QStringLiteral("90")}});
        TableFixture f(clients(2));
        // One value that is not a number discards the whole record, so the good 150 beside it is
        // not used either and the column keeps its 110.
        QCOMPARE(f.table->width(QStringLiteral("taxid")), std::optional<qreal>(110));
        QVERIFY(f.table->widths().isEmpty());
    }

    void columnsShareTheWidth()
    {
        TableFixture f(clients(2));
        const qreal vw = f.table->viewport()->width();
        const QRectF name = f.table->columnRect(0);
        QCOMPARE(f.table->columnRect(1).width(), 110.0);
        // The flexible column takes what the fixed 472 leave: 428 in a viewport of 900.
        QCOMPARE(name.width(), vw - (110 + 130 + 116 + 116));
        // Right to left in Hebrew: the first column at the right edge.
        QCOMPARE(name.right(), vw);
        // Narrow: the flexible column gets nothing and fixed ones stop at their minimum.
        f.window.resize(300, 400);
        // The others cannot go below 82.5 + 97.5 + 98 + 116 = 394, already more than the window,
        // so nothing is left for this one.
        QCOMPARE(f.table->columnRect(0).width(), 0.0);
        QCOMPARE(f.table->columnRect(4).width(), 116.0); // an end column does not shrink
        // This column gives its own minimum, 98, which holds instead of three quarters of 116, or
        // 87.
        QCOMPARE(f.table->columnRect(3).width(), 98.0);
        QCOMPARE(f.table->columnRect(1).width(), 110 * 0.75);
    }

    // A table too narrow for its columns takes the width from what their titles do
    // not need first: a long title ("Дата присоединения") stays whole while a wide
    // column can give, and only past that is it cut down to its minimum.
    void titlesStayWholeWhileOthersCanGive()
    {
        useLang(QStringLiteral("ru"));
        QWidget window;
        window.setLayoutDirection(Qt::LeftToRight);
        auto *box = new QVBoxLayout(&window);
        box->setContentsMargins(0, 0, 0, 0);
        auto *table = new MDeskTable(QStringLiteral("narrow"), &window);
        box->addWidget(table);
        const auto byName = [](const ClientRow &a, const ClientRow &b) { return a.name < b.name; };
        const auto text = [](const ClientRow &c, bool) { return DeskCell{c.name}; };
        table->setCols<ClientRow>({{"name", "לקוח", std::nullopt, false, byName, std::nullopt, text},
                                   {"last", "מסמך אחרון", 300, false, {}, std::nullopt, text},
                                   {"joined", "תאריך הצטרפות", 116, false, byName, std::nullopt, text}});
        table->setRows(clients(2));
        window.resize(900, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The column has a fixed width, so the optional holds a value and can be read directly.
        const qreal title = *table->width(QStringLiteral("joined"));
        QVERIFY2(title > 116, "the Russian title widens its column");
        // 40 short of the columns and the flexible one's floor.
        const int frame = window.width() - table->viewport()->width();
        window.resize(int(300 + title + 140 - 40) + frame, 300);
        // The new size may reach the viewport a few events later, so the check is tried again
        // until it holds.
        QTRY_COMPARE(table->viewport()->width(), int(300 + title + 140 - 40));
        QCOMPARE(table->columnRect(2).width(), title);
        // The missing 40 come entirely from this column: it can go from 300 down to 225 before the
        // title beside it has to give.
        QCOMPARE(table->columnRect(1).width(), 260.0);
        // Far too narrow: every fixed column at its minimum, the title cut.
        window.resize(200, 300);
        QTRY_COMPARE(table->columnRect(1).width(), 225.0);
        // Three quarters of the widened title, not of the declared 116: the title's width has
        // become the column's width.
        QCOMPARE(table->columnRect(2).width(), qMax(0.75 * title, 60.0));
    }

    // A table open when the language changes widens its columns for the titles
    // in the new one, as a table made in that language has them.
    void columnsFollowTheLanguage()
    {
        TableFixture f(clients(2));
        const std::optional<qreal> hebrew = f.table->width(QStringLiteral("joined"));
        useLang(QStringLiteral("ru"));
        // Sent to the window by hand; QWidget passes a language change on to its children, and so
        // it reaches the table.
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&f.window, &change);
        // Built after the switch, it shows what the open table should have arrived at.
        TableFixture made(clients(2));
        // Makes sure the Russian title really needs more room; with equal widths the comparison
        // below would prove nothing.
        QVERIFY(*made.table->width(QStringLiteral("joined")) > *hebrew);
        QCOMPARE(f.table->width(QStringLiteral("joined")), made.table->width(QStringLiteral("joined")));
        QCOMPARE(f.table->columnRect(3).width(), made.table->columnRect(3).width());
    }

    void handlesStraddleTheBorders()
    {
        TableFixture f(clients(2));
        QVERIFY(f.table->handleRect(4).isNull()); // the last column has none
        // Hebrew: columns from the right; the trailing edge is a cell's left, and
        // the handle is moved 3 further left.
        const QRect cell = f.table->headerCellRect(1);
        const QRect handle = f.table->handleRect(1);
        QCOMPARE(handle.width(), 7);
        QCOMPARE(handle.height(), 26);
        // The handle covers the border pixel and 3 on either side, 7 in all, so it can be caught
        // from both neighbouring columns.
        QCOMPARE(handle.left(), cell.left() - 3);
        useLang(QStringLiteral("en"));
        f.window.setLayoutDirection(Qt::LeftToRight);
        const QRect cellEn = f.table->headerCellRect(1);
        const QRect handleEn = f.table->handleRect(1);
        // QRect::right() is the last pixel inside, so adding 1 on both sides compares true edges:
        // the handle ends 3 past the cell.
        QCOMPARE(handleEn.right() + 1, cellEn.right() + 1 + 3);
    }

    void dragResizesWithinLimitsAndSavesAtTheEnd()
    {
        TableFixture f(clients(2));
        QWidget *header = f.table->header();
        // One whole drag of a column's handle by dx, halfway first, so the state in the middle of
        // a drag can be checked before the release.
        const auto drag = [&](int col, int dx) {
            const QPoint from = f.table->handleRect(col).center();
            QTest::mousePress(header, Qt::LeftButton, {}, from);
            QTest::mouseMove(header, from + QPoint(dx / 2, 0));
            QVERIFY(f.table->dragFrom().has_value());
            // Looks for a leftover record too, so the saved widths have to be removed between
            // drags.
            QVERIFY(!UserDefaults::standard()->contains(QStringLiteral("desk.cols.clients"))); // not during
            QTest::mouseMove(header, from + QPoint(dx, 0));
            QTest::mouseRelease(header, Qt::LeftButton, {}, from + QPoint(dx, 0));
            QVERIFY(!f.table->dragFrom().has_value());
        };
        // Hebrew: moving left (toward the trailing side) widens.
        drag(1, -600);
        // 110 + 600 would be 710; the column stops at its upper limit of 520.
        QCOMPARE(f.table->width(QStringLiteral("taxid")), std::optional<qreal>(520));
        UserDefaults::standard()->remove(QStringLiteral("desk.cols.clients"));
        drag(1, 900);
        // 520 - 900 is below zero; the column stops at its lower limit of 44.
        QCOMPARE(f.table->width(QStringLiteral("taxid")), std::optional<qreal>(44));
        UserDefaults::standard()->remove(QStringLiteral("desk.cols.clients"));
        drag(3, -20);
        QCOMPARE(f.table->width(QStringLiteral("joined")), std::optional<qreal>(136));
        const QJsonObject saved = UserDefaults::standard()->value(QStringLiteral("desk.cols.clients"))->toObject();
        // The 44 is saved again with the 136: removing the stored record did not touch the widths
        // the table itself holds.
        QCOMPARE(saved, (QJsonObject{{"taxid", 44.0}, {"joined", 136.0}}));

        // A table made anew reads them back when it comes on screen.
        TableFixture again(clients(2));
        QCOMPARE(again.table->width(QStringLiteral("joined")), std::optional<qreal>(136));
        QCOMPARE(again.table->columnRect(3).width(), 136.0);
    }

    void flexibleHandleShowsTheCursorButIgnoresDrags()
    {
        TableFixture f(clients(2));
        QWidget *header = f.table->header();
        const QPoint at = f.table->handleRect(0).center();
        QTest::mouseMove(header, at);
        QCOMPARE(header->cursor().shape(), Qt::SizeHorCursor);
        // Taken before the press, because the drag must leave the width exactly as it was.
        const qreal before = f.table->columnRect(0).width();
        QTest::mousePress(header, Qt::LeftButton, {}, at);
        QTest::mouseMove(header, at + QPoint(-50, 0));
        QTest::mouseRelease(header, Qt::LeftButton, {}, at + QPoint(-50, 0));
        QCOMPARE(f.table->columnRect(0).width(), before);
        // The release saves nothing either, so a try at the flexible column leaves no record
        // behind.
        QVERIFY(!UserDefaults::standard()->contains(QStringLiteral("desk.cols.clients")));
        QTest::mouseMove(header, f.table->headerCellRect(2).center());
        QCOMPARE(header->cursor().shape(), Qt::ArrowCursor);
    }

    void clicksSelect()
    {
        TableFixture f(clients(10));
        QSignalSpy spy(f.table, &MDeskTable::selChanged);
        f.click(2);
        QCOMPARE(f.table->sel(), f.ids({2}));
        QVERIFY(f.table->focused());
        f.click(6, Qt::ShiftModifier);
        QCOMPARE(f.table->sel(), f.ids({2, 3, 4, 5, 6}));
        f.click(4, Qt::ShiftModifier);
        // A Shift-click sets the range anew from the anchor at row 2, so rows 5 and 6 drop out
        // instead of staying added.
        QCOMPARE(f.table->sel(), f.ids({2, 3, 4}));
        QCOMPARE(f.table->anchor(), std::optional<QString>(QStringLiteral("c2")));
        // Ctrl toggles and moves the anchor; the next Shift-click ranges from it.
        f.click(3, Qt::ControlModifier);
        QCOMPARE(f.table->sel(), f.ids({2, 4}));
        // Row 3 has just been taken out of the selection and is the anchor all the same.
        QCOMPARE(f.table->anchor(), std::optional<QString>(QStringLiteral("c3")));
        f.click(5, Qt::ShiftModifier);
        // The range from 3 to 5 replaces what was there: row 2 goes, and the anchor itself is
        // selected again.
        QCOMPARE(f.table->sel(), f.ids({3, 4, 5}));
        // Five clicks and five changes: one signal per click, also where several rows change at
        // once.
        QCOMPARE(spy.count(), 5);
        f.click(5, Qt::ShiftModifier); // the same range again: no change, no signal
        QCOMPARE(spy.count(), 5);
    }

    void shiftClickWithoutAnchorActsAsAPlainClick()
    {
        TableFixture f(clients(5));
        f.click(3, Qt::ShiftModifier);
        // With nothing to range from, the clicked row alone is selected and becomes the anchor for
        // the next Shift-click.
        QCOMPARE(f.table->sel(), f.ids({3}));
        QCOMPARE(f.table->anchor(), std::optional<QString>(QStringLiteral("c3")));
        // An anchor whose row left the list counts as none.
        f.table->setRows(clients(3));
        f.click(1, Qt::ShiftModifier);
        QCOMPARE(f.table->sel(), f.ids({1}));
    }

    void doubleClickOpens()
    {
        TableFixture f(clients(5));
        f.click(1);
        f.click(3, Qt::ControlModifier);
        QTest::mouseDClick(f.table->viewport(), Qt::LeftButton, {}, f.row(2));
        // The double click first selects like a plain click, so the two rows picked before give
        // way to this one.
        QCOMPARE(f.table->sel(), f.ids({2}));
        // A single entry: the presses that make up a double click do not open the row a second
        // time.
        QCOMPARE(f.opened, (QList<std::pair<QString, bool>>{{"c2", false}}));
        // Alt asks for a new tab, recorded as true in the second field.
        QTest::mouseDClick(f.table->viewport(), Qt::LeftButton, Qt::AltModifier, f.row(4));
        QCOMPARE(f.opened.last(), (std::pair<QString, bool>{"c4", true}));
    }

    // A list of links: a plain click opens its row (and selects it); Ctrl and
    // Shift still only pick. A cell that draws a button takes a plain press on
    // it, without selecting or opening; a press elsewhere in that row opens it.
    void clickOpensAndCellPresses()
    {
        TableFixture f(clients(5));
        QStringList pressed;
        QList<DeskCol<ClientRow>> cols = clientCols();
        cols[2].cell = [&pressed](const ClientRow &c, bool) {
            DeskCell cell(c.name);
            // Row c3 gets no press function, so the same column holds cells with a button and one
            // without.
            if (c.id != u"c3")
                cell.press = [&pressed, id = c.id] { pressed.append(id); };
            return cell;
        };
        f.table->setCols(cols);
        f.table->setClickOpens(true);
        f.table->setRowHeight(54);
        QCOMPARE(f.table->rowRect(1).top() - f.table->rowRect(0).top(), 54);
        // 26 for the header and 5 rows of 54 make 296.
        QCOMPARE(f.table->contentHeight(), 26 + 5 * 54);
        f.click(1);
        QCOMPARE(f.table->sel(), f.ids({1}));
        QCOMPARE(f.opened, (QList<std::pair<QString, bool>>{{"c1", false}}));
        // Ctrl picks without opening, which is why the count of openings is still 1 below.
        f.click(3, Qt::ControlModifier);
        QCOMPARE(f.table->sel(), f.ids({1, 3}));
        QCOMPARE(f.opened.size(), 1);
        const int x = int(f.table->columnRect(2).center().x());
        QCOMPARE(f.table->columnAt(x), 2);
        QTest::mouseClick(f.table->viewport(), Qt::LeftButton, {}, QPoint(x, f.row(4).y()));
        QCOMPARE(pressed, QStringList{"c4"});
        // The press on the cell's button was taken there: row 4 is neither selected nor opened.
        QCOMPARE(f.table->sel(), f.ids({1, 3}));
        QCOMPARE(f.opened.size(), 1);
        QTest::mouseClick(f.table->viewport(), Qt::LeftButton, {}, QPoint(x, f.row(3).y())); // no button there
        QCOMPARE(f.opened.last(), (std::pair<QString, bool>{"c3", false}));
        QCOMPARE(pressed.size(), 1);
    }

    void arrowsMoveAndGrow()
    {
        TableFixture f(clients(8));
        f.key(Qt::Key_Down);
        // With no anchor, Down starts at the first row; Up, below, starts at the last.
        QCOMPARE(f.table->sel(), f.ids({0}));
        f.key(Qt::Key_Escape);
        QVERIFY(f.table->sel().isEmpty());
        f.table->setSel({});
        // A second table, because Escape clears the selection but leaves the anchor, and Up has to
        // start here without one.
        TableFixture g(clients(8));
        g.key(Qt::Key_Up);
        QCOMPARE(g.table->sel(), g.ids({7}));
        g.key(Qt::Key_Down); // at the last row it stays
        QCOMPARE(g.table->sel(), g.ids({7}));
        g.click(0);
        g.key(Qt::Key_Up);
        QCOMPARE(g.table->sel(), g.ids({0}));

        g.click(3);
        g.key(Qt::Key_Down, Qt::ShiftModifier);
        g.key(Qt::Key_Down, Qt::ShiftModifier);
        // Shift with an arrow adds the next row and takes the anchor along, unlike a Shift-click,
        // which leaves the anchor where it was.
        QCOMPARE(g.table->sel(), g.ids({3, 4, 5}));
        g.key(Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(g.table->anchor(), std::optional<QString>(QStringLiteral("c4")));
        // Going back up moves the anchor from c5 to c4, but rows already added stay: the selection
        // grows and does not shrink this way.
        QCOMPARE(g.table->sel(), g.ids({3, 4, 5}));
        // Escape clears; Down goes on from the old anchor.
        g.key(Qt::Key_Escape);
        QVERIFY(g.table->sel().isEmpty());
        g.key(Qt::Key_Down);
        // The anchor was c4 when Escape cleared the rows, so Down lands on row 5 and not on the
        // first row.
        QCOMPARE(g.table->sel(), g.ids({5}));
    }

    void returnSpaceAndSelectAll()
    {
        QList<ClientRow> rows{{"1", "x", "A", 0}, {"2", "y", "B", 0}, {"3", "z", "A", 0}};
        TableFixture f(rows);
        f.table->setGroup<ClientRow>([](const ClientRow &c) { return c.group; });
        // No anchor: consumed, nothing happens.
        f.key(Qt::Key_Return);
        f.key(Qt::Key_Space);
        QVERIFY(f.opened.isEmpty());
        f.key(Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(f.table->sel(), (QSet<QString>{"1", "2", "3"}));
        // Select-all has set no anchor, so Down goes to the first row, "1", and the keys below act
        // on that row.
        f.key(Qt::Key_Down);
        f.key(Qt::Key_Return, Qt::AltModifier);
        QCOMPARE(f.opened, (QList<std::pair<QString, bool>>{{"1", true}}));
        f.key(Qt::Key_Space); // no preview on this page: consumed
        QStringList previewed;
        f.table->setSpace<ClientRow>([&previewed](const ClientRow &c) { previewed.append(c.id); });
        f.key(Qt::Key_Space);
        QCOMPARE(previewed, QStringList{"1"});
    }

    void keysGoOnWhenInactiveEmptyOrRepeated()
    {
        // The window sees what the table lets through.
        struct Catcher : QWidget
        {
            // Qt hands a key event that a widget ignores to its parent, so this list holds just
            // what the table let through.
            QList<int> keys;
            void keyPressEvent(QKeyEvent *e) override { keys.append(e->key()); }
        };
        Catcher window;
        auto *table = new MDeskTable(QStringLiteral("t"), &window);
        table->setCols(clientCols());
        window.resize(600, 300);
        table->resize(600, 300);
        window.show();
        QTest::keyClick(table, Qt::Key_Down); // no rows
        table->setRows(clients(3));
        QTest::keyClick(table, Qt::Key_X); // not the table's
        QTest::keyClick(table, Qt::Key_A); // "a" without Ctrl
        // An inactive table passes on even the keys it would otherwise take, so its selection
        // stays as it is.
        table->setActive(false);
        QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, Qt::Key_Escape);
        QCOMPARE(window.keys, (QList<int>{Qt::Key_Down, Qt::Key_X, Qt::Key_A, Qt::Key_Down, Qt::Key_Escape}));
        QVERIFY(table->sel().isEmpty());
        table->setActive(true);
        // The last argument marks the event as auto-repeat. It is built by hand because keyClick
        // sends fresh presses, and the table is active again so that only the repeat can explain
        // the empty selection.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(table, &repeat);
        QVERIFY(table->sel().isEmpty());
    }

    void contextMenu()
    {
        TableFixture f(clients(5));
        QList<QStringList> asked;
        QStringList ran;
        // Gets the rows the menu is for and returns the page's actions. asked keeps the ids of
        // each request, so the tests can tell which rows were meant.
        f.table->setMenu<ClientRow, Act>([&](const QList<ClientRow> &rows) {
            QStringList ids;
            for (const ClientRow &c : rows)
                ids.append(c.id);
            asked.append(ids);
            // Delete is returned first on purpose: the menu has to move it behind the copy action.
            return QList<Act>{{"מחיקה", true, [&ran] { ran.append("delete"); }},
                              {"העתקה", false, [&ran] { ran.append("copy"); }}};
        });
        f.click(1);
        f.click(3, Qt::ControlModifier);
        f.click(4, Qt::ControlModifier);
        const QSet<QString> before = f.table->sel();
        const auto before_anchor = f.table->anchor();

        // An unselected row: that row alone, open items first; the selection stays.
        std::unique_ptr<QMenu> one(f.table->contextItems(2));
        QStringList texts;
        // Separators are written as "|" so that one list compares both the items and their
        // grouping.
        for (QAction *a : one->actions())
            texts.append(a->isSeparator() ? QStringLiteral("|") : a->text());
        QCOMPARE(texts, (QStringList{"פתיחה", "פתיחה בלשונית חדשה", "|", "העתקה", "|", "מחיקה"}));
        QVERIFY(one->actions().last()->property("destructive").toBool());
        QCOMPARE(asked.last(), QStringList{"c2"});
        // The second item opens the menu's row in a new tab, although that row is not part of the
        // selection.
        one->actions().at(1)->trigger();
        QCOMPARE(f.opened.last(), (std::pair<QString, bool>{"c2", true}));
        QCOMPARE(f.table->sel(), before);
        QCOMPARE(f.table->anchor(), before_anchor);

        // One of three selected rows: only the page's actions, for all three in order.
        std::unique_ptr<QMenu> three(f.table->contextItems(3));
        // For several rows the items that open one are left out, so the page's first harmless
        // action leads.
        QCOMPARE(three->actions().first()->text(), QStringLiteral("העתקה"));
        QCOMPARE(asked.last(), (QStringList{"c1", "c3", "c4"}));
        three->actions().last()->trigger();
        QCOMPARE(ran, QStringList{"delete"});

        // With a preview, the single-row menu offers it.
        f.table->setSpace<ClientRow>([](const ClientRow &) {});
        std::unique_ptr<QMenu> withPreview(f.table->contextItems(0));
        // The preview item comes third, right after the two items that open the row.
        QCOMPARE(withPreview->actions().at(2)->text(), QStringLiteral("תצוגה מקדימה"));

        // A secondary click on a row pops the menu up without touching the selection.
        QContextMenuEvent ev(QContextMenuEvent::Mouse, f.row(0), f.table->viewport()->mapToGlobal(f.row(0)));
        QApplication::sendEvent(f.table->viewport(), &ev);
        // The popup may appear only after the event loop has turned, so the check waits for it.
        QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
        QApplication::activePopupWidget()->close();
        QCOMPARE(f.table->sel(), before);
    }

    void selectionColourFollowsTheFocus()
    {
        TableFixture f(clients(3));
        // A child of the window kept on the stack: declared after the fixture, it is destroyed
        // first and leaves the window's children before the window would delete it.
        QLineEdit other(&f.window);
        other.show();
        f.click(1);
        const QPoint at(f.table->viewport()->width() / 2, f.table->rowRect(1).top() + 3);
        QImage img = f.table->viewport()->grab().toImage();
        QCOMPARE(img.pixelColor(at), QColor(W::c().deskBlue));
        other.setFocus();
        QVERIFY(!f.table->focused());
        img = f.table->viewport()->grab().toImage();
        // The same pixel as before: the row is still selected, and only the focus has moved to the
        // line edit.
        QCOMPARE(img.pixelColor(at), QColor(W::c().deskBlueDim));
    }

    void anchorIsScrolledIntoView()
    {
        TableFixture f(clients(200));
        QScrollBar *bar = f.table->verticalScrollBar();
        QCOMPARE(bar->value(), 0);
        // No row has been picked yet, so Up goes to the last of the 200, far below the visible
        // part.
        f.key(Qt::Key_Up); // the last row
        const QRect last = f.table->rowRect(199);
        QVERIFY(last.top() >= 0);
        // The list scrolls no further than needed: the last pixel of the row is the last pixel of
        // the viewport.
        QCOMPARE(last.bottom(), f.table->viewport()->height() - 1);
        f.key(Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(f.table->sel().size(), 200);
    }

    void footerAndNoRows()
    {
        TableFixture f({});
        QCOMPARE(f.table->lineCount(), 0);
        auto *more = new QLabel(QStringLiteral("עוד"));
        f.table->setFooter(more);
        // setFooter puts the label into the viewport, which then owns it, so the test does not
        // delete it.
        QCOMPARE(more->parentWidget(), f.table->viewport());
        // The footer keeps 14 below the last row, and below the top when there is none; three rows
        // of 28 move it to 98.
        QCOMPARE(more->geometry().top(), 14);
        f.table->setRows(clients(3));
        QCOMPARE(more->geometry().top(), 3 * 28 + 14);
    }

    void largeListsStayWhole()
    {
        // Not timed (speed lives in the benchmark): the order is right at scale.
        TableFixture f(clients(100000));
        f.table->sortBy(QStringLiteral("bal"));
        const QStringList flat = f.table->flatIds();
        QCOMPARE(flat.size(), 100000);
        QCOMPARE(flat.first(), QStringLiteral("c0"));
        QCOMPARE(flat.at(1), QStringLiteral("c7")); // ties in page order
        f.table->sortBy(QStringLiteral("bal"));
        // 6 is the highest balance and c6 the first row that has it, so descending order starts
        // there and not at the last such row.
        QCOMPARE(f.table->flatIds().first(), QStringLiteral("c6"));
        f.key(Qt::Key_Up);
        // The last row in descending order is c99995, the last multiple of 7 and so the last of
        // the ties at 0.
        QCOMPARE(f.table->anchor(), std::optional<QString>(flat.size() ? f.table->flatIds().last() : QString()));
    }
};

// The moc output included on the next line defines the meta-object code of the class above, which
// lives in this source file and not in a header.
PELVO_TEST_MAIN(TestDeskTable)
#include "tst_desktable.moc"
