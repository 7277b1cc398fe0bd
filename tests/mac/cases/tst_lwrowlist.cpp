// The lawyers' painted row list: a row drawn into a box looks pixel for pixel as
// the row widget it stands for, in both directions; a long list makes only the
// rows it paints; and rows as buttons answer the pointer and the keyboard with
// the right index, never a row the press did not start on.

#include "mac/viewkit/ViewkitTest.h"
#include "tests/TestMain.h"

#include "Mac/Components/Kit.h"
#include "Mac/LawyersPage/MLw.h"
#include "Mac/LawyersPage/MLwRowList.h"
#include "Mac/Palette.h"

#include <QApplication>
#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Sample rows whose heights and texts differ: "case" has no note, while the other two kinds carry
// every text. A kind not listed here would give a title alone.
MLwRowSpec rowSpec(const QString &kind)
{
    MLwRowSpec spec;
    spec.title = QStringLiteral("משה כהן · הפקדה");
    spec.amountColor = W::c().ok;
    if (kind == u"movement") {
        spec.sub = QStringLiteral("כהן נ׳ עיריית חולון · בית המשפט · 09/12/2026");
        // The left-to-right mark before the shekel sign keeps the sign and its digits in order
        // inside right-to-left text.
        spec.amount = QStringLiteral("+\u200E₪3,000");
        spec.note = QStringLiteral("יתרה בתיק \u200E₪12,000");
    } else if (kind == u"case") {
        spec.sub = QStringLiteral("נאמנות לעסקה");
        spec.amount = QStringLiteral("\u200E₪185,000");
        spec.amountColor = W::c().ink;
    } else if (kind == u"latin") {
        spec.title = QStringLiteral("Acme Ltd · deposit");
        spec.sub = QStringLiteral("Acme v. City · 01/02/2026");
        spec.amount = QStringLiteral("-\u200E₪640");
        spec.note = QStringLiteral("Balance \u200E₪449,360");
        spec.amountColor = W::c().ink;
    }
    return spec;
}

// A QImage made from a size holds whatever was in memory, so it is cleared before use; otherwise
// pixels neither side painted could differ between two images compared whole, alpha included.
QImage blank(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

class TestLwRowList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void paintedAsTheRowWidget_data();
    void paintedAsTheRowWidget();
    void makesOnlyTheRowsItPaints();
    void pointerRunsTheRowPressed();
    void keyboardMovesAndOpens();
};

void TestLwRowList::initTestCase()
{
    ViewkitTest::setUp();
    ViewkitTest::useLang(QStringLiteral("he"));
}

void TestLwRowList::paintedAsTheRowWidget_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("rtl");
    // Three kinds in two directions give six cases, named like "case rtl". Latin text runs
    // right-to-left too, and Hebrew text left-to-right.
    for (const char *kind : {"movement", "case", "latin"}) {
        QTest::addRow("%s rtl", kind) << QString::fromLatin1(kind) << true;
        QTest::addRow("%s ltr", kind) << QString::fromLatin1(kind) << false;
    }
}

void TestLwRowList::paintedAsTheRowWidget()
{
    QFETCH(QString, kind);
    QFETCH(bool, rtl);
    const MLwRowSpec spec = rowSpec(kind);
    // The height comes from the function under test, so both images have the size the painted list
    // would give the row.
    const QSize size(640, mlwRowHeight(spec));

    QWidget holder;
    holder.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    auto *col = new QVBoxLayout(&holder);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(mlwRow(spec));
    holder.resize(size);
    // The holder is never shown, so its layout is run by hand; the height check that follows reads
    // the geometry this sets.
    col->activate();
    QCOMPARE(holder.layout()->itemAt(0)->widget()->height(), size.height());
    QImage widget = blank(size);
    // DrawChildren alone leaves out the holder's own background. The picture stays transparent
    // wherever the row paints nothing, as the painted one does.
    holder.render(&widget, QPoint(), QRegion(), QWidget::DrawChildren);

    QImage painted = blank(size);
    {
        // The inner block ends the painter before the image is compared or saved. The quality
        // helper is declared after the painter, so it goes first, while the painter still exists.
        QPainter p(&painted);
        p.setLayoutDirection(holder.layoutDirection());
        Kit::HighQuality hq(p);
        mlwPaintRow(p, QRectF(QPointF(0, 0), QSizeF(size)), spec, rtl);
    }
    // Both pictures are saved before the check, because a failed QVERIFY leaves the function at
    // once.
    if (widget != painted) {
        const QDir dir = ViewkitTest::shotsDir(QStringLiteral("lwrowlist"));
        widget.save(dir.filePath(kind + (rtl ? u"-rtl" : u"-ltr") + u"-widget.png"));
        painted.save(dir.filePath(kind + (rtl ? u"-rtl" : u"-ltr") + u"-painted.png"));
    }
    QVERIFY(widget == painted);
}

void TestLwRowList::makesOnlyTheRowsItPaints()
{
    QScrollArea area;
    area.setWidgetResizable(true);
    auto *list = new MLwRowList;
    int made = 0;
    // The list asks this function for a row when it needs one, so the counter tells how many rows
    // were really made.
    list->setRows(10000, [&made](qsizetype) {
        ++made;
        return rowSpec(QStringLiteral("movement"));
    });
    area.setWidget(list);
    area.resize(600, 400);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    // Rows are parted by lines one pixel high, with none after the last: 10000 rows have 9999
    // lines.
    QCOMPARE(list->height(), 10000 * mlwRowHeight(rowSpec(QStringLiteral("movement"))) + 9999);
    // Showing the area may already have made rows; only those of the render below are to count.
    made = 0;
    QImage frame = blank(area.size());
    area.render(&frame);
    // The top of row 1 is one row plus its line. The division rounds down, and 2 allows for rows
    // cut at the top and bottom: a 400 pixel view with a step of 60 gives 6 + 2 = 8.
    const int seen = area.viewport()->height() / list->rowRect(1).top() + 2;
    QVERIFY2(made > 0 && made <= seen, qPrintable(QString::number(made)));
    // Scrolled to the end: the last rows, and only those.
    area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
    made = 0;
    area.render(&frame);
    QVERIFY2(made > 0 && made <= seen, qPrintable(QString::number(made)));
}

void TestLwRowList::pointerRunsTheRowPressed()
{
    MLwRowList list;
    QList<qsizetype> ran;
    list.setRows(5, [](qsizetype) { return rowSpec(QStringLiteral("case")); });
    list.setAction([&ran](qsizetype i) { ran.append(i); });
    list.resize(500, list.height());
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // Row 2's middle, the line under row 0, and below the last row.
    QCOMPARE(list.rowAt(list.rowRect(2).center()), 2);
    // QRect's bottom() is the last pixel inside the row, so one more is the parting line, which
    // belongs to no row.
    QCOMPARE(list.rowAt(QPoint(10, list.rowRect(0).bottom() + 1)), -1);
    QCOMPARE(list.rowAt(QPoint(10, list.height() + 3)), -1);
    QTest::mouseClick(&list, Qt::LeftButton, {}, list.rowRect(2).center());
    QCOMPARE(ran, QList<qsizetype>{2});
    // Pressed on one row and let go over another: nothing runs.
    QTest::mousePress(&list, Qt::LeftButton, {}, list.rowRect(1).center());
    QTest::mouseRelease(&list, Qt::LeftButton, {}, list.rowRect(3).center());
    // Still only the earlier click: neither row 1, where the press began, nor row 3, where it
    // ended, has run.
    QCOMPARE(ran, QList<qsizetype>{2});
    // The pointer over a row highlights it.
    QTest::mouseMove(&list, list.rowRect(4).center());
    QCOMPARE(list.current(), 4);
}

void TestLwRowList::keyboardMovesAndOpens()
{
    QScrollArea area;
    area.setWidgetResizable(true);
    auto *list = new MLwRowList;
    QList<qsizetype> ran;
    list->setRows(200, [](qsizetype) { return rowSpec(QStringLiteral("case")); });
    list->setAction([&ran](qsizetype i) { ran.append(i); });
    area.setWidget(list);
    area.resize(500, 300);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    // The list takes focus because it was given an action; the plain list at the end has none and
    // refuses it.
    QCOMPARE(list->focusPolicy(), Qt::TabFocus);
    list->setFocus(Qt::TabFocusReason);
    QCOMPARE(list->current(), 0);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
    // From row 0 the keys go to 1, 2 and back to 1, and Return runs that row once.
    QCOMPARE(ran, QList<qsizetype>{1});
    // The end of the list scrolls into sight.
    QTest::keyClick(list, Qt::Key_End);
    QCOMPARE(list->current(), 199);
    QCOMPARE(area.verticalScrollBar()->value(), area.verticalScrollBar()->maximum());
    QTest::keyClick(list, Qt::Key_Space);
    QCOMPARE(ran, (QList<qsizetype>{1, 199}));
    // A list whose rows only show takes no focus.
    MLwRowList plain;
    plain.setRows(3, [](qsizetype) { return rowSpec(QStringLiteral("case")); });
    QCOMPARE(plain.focusPolicy(), Qt::NoFocus);
}

PELVO_TEST_MAIN(TestLwRowList)
#include "tst_lwrowlist.moc"
