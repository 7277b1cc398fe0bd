// The small settings table: the empty line without a card, separators only
// between rows, rows with and without an action, and columns that line up with
// their titles in both reading directions.

#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MTh.h"
#include "Desktop/Components/SimpleTable.h"
#include "desktop/AppTestSupport.h"
#include "tests/TestMain.h"

#include <QTest>

#include <memory>

using namespace AppTest;

class TestSimpleTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }

    void emptyTable()
    {
        std::unique_ptr<QWidget> t(simpleTable({QStringLiteral("שם"), QStringLiteral("מצב")}, {std::nullopt, 120}, 0,
                                               [](int) { return SimpleRow(); }));
        QCOMPARE(t->findChildren<MTh *>().size(), 2);
        QVERIFY(t->findChild<MText *>(QStringLiteral("simpleEmpty")));
        QVERIFY(t->findChildren<QWidget *>(QStringLiteral("simpleRow")).isEmpty());
    }

    void rowsActionsAndColumns_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::newRow("hebrew") << true;
        QTest::newRow("english") << false;
    }
    void rowsActionsAndColumns()
    {
        QFETCH(bool, rtl);
        int clicked = -1;
        std::unique_ptr<QWidget> t(simpleTable(
            {QStringLiteral("שם"), QStringLiteral("הבא")}, {std::nullopt, 160}, 3, [&clicked](int i) {
                SimpleRow r{{new MText(QStringLiteral("שורה %1").arg(i)), new MText(QStringLiteral("x"))}, {}};
                if (i != 1)
                    r.action = [&clicked, i] { clicked = i; };
                return r;
            }));
        t->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        t->resize(700, 400);
        t->show();
        QVERIFY(QTest::qWaitForWindowExposed(t.get()));
        // Separators only between rows; the row without an action is no button.
        QCOMPARE(t->findChildren<MRowLine *>().size(), 2);
        const auto rows = t->findChildren<QWidget *>(QStringLiteral("simpleRow"));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(t->findChildren<MHandButton *>(QStringLiteral("simpleRow")).size(), 2);
        QCOMPARE(rows[0]->height(), 58);
        QTest::mouseClick(rows[2], Qt::LeftButton, {}, rows[2]->rect().center());
        QCOMPARE(clicked, 2);
        // The fixed column's title and cells line up.
        const auto heads = t->findChildren<MTh *>();
        const auto cellsOfRow = rows[0]->findChildren<MText *>();
        QCOMPARE(cellsOfRow.size(), 2);
        const int headX = heads[1]->mapTo(t.get(), QPoint(0, 0)).x();
        const int cellX = cellsOfRow[1]->mapTo(t.get(), QPoint(0, 0)).x();
        QVERIFY2(qAbs(headX - cellX) <= 12, qPrintable(QStringLiteral("%1 vs %2").arg(headX).arg(cellX)));
        // The first column starts 20 in from the leading edge.
        const int nameLeft = cellsOfRow[0]->mapTo(t.get(), QPoint(0, 0)).x();
        const int nameRight = nameLeft + cellsOfRow[0]->width();
        if (rtl)
            QCOMPARE(t->width() - nameRight, 20);
        else
            QCOMPARE(nameLeft, 20);
    }
};

PELVO_TEST_MAIN(TestSimpleTable)
#include "tst_simpletable.moc"
