/*
 * Checks how MChipsFlow wraps chips into rows, first as plain arithmetic and then with live
 * widgets. The table test hands sizes to the static flow() and compares positions and total size,
 * with no widget involved. The placement test runs the same numbers through real child widgets in
 * both reading directions, so the two sets of expectations have to agree. The last test saves
 * pictures of real pills and checks only the window width and that enough colours were drawn.
 */
#include "Desktop/Components/MChipsFlow.h"
#include "Desktop/Components/MPill.h"
#include "Desktop/Style/Palette.h"
#include "tests/desktop/ViewkitTest.h"
#include "tests/TestMain.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QWidget>

// QTest stores table cells as QVariant, so the list types used as columns have to be known to Qt's
// meta-type system.
Q_DECLARE_METATYPE(QList<QSize>)
Q_DECLARE_METATYPE(QList<QPoint>)

namespace {

// A widget of a fixed ideal size.
class Box : public QWidget
{
public:
    Box(QSize ideal, QWidget *parent) : QWidget(parent), ideal(ideal) {}
    QSize sizeHint() const override { return ideal; }

private:
    QSize ideal;
};

} // namespace

// The wrapping chips layout: the walk as a table, then real widgets placed left to
// right and mirrored under a right-to-left parent, and a picture to look at.
class TestChipsFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ViewkitTest::setUp(); }
    void walk_data();
    void walk();
    void placesWidgets_data();
    void placesWidgets();
    void shots();
};

void TestChipsFlow::walk_data()
{
    QTest::addColumn<QList<QSize>>("sizes");
    QTest::addColumn<int>("width"); // -1: left open
    QTest::addColumn<QList<QPoint>>("positions");
    QTest::addColumn<QSize>("size");
    const QList<QSize> three = {QSize(40, 20), QSize(40, 30), QSize(40, 20)};
    QTest::newRow("no chips") << QList<QSize>() << 100 << QList<QPoint>() << QSize(0, 0);
    // With a gap of 8, the second chip starts at 40 + 8 = 48 and ends at 88; a third would end at
    // 136, past 100. The first row is as high as its tallest chip, 30, so the next one starts at
    // 38 and the total height is 38 + 20 = 58.
    QTest::newRow("two share a row, the third wraps")
        << three << 100 << QList<QPoint>{{0, 0}, {48, 0}, {0, 38}} << QSize(88, 58);
    // The reported width is capped at the row's 100 although the chip asks for 150.
    QTest::newRow("a chip wider than the row stays first")
        << QList<QSize>{QSize(150, 10), QSize(20, 10)} << 100 << QList<QPoint>{{0, 0}, {0, 18}} << QSize(100, 28);
    QTest::newRow("width 0: a row each") << three << 0 << QList<QPoint>{{0, 0}, {0, 28}, {0, 66}} << QSize(0, 86);
    QTest::newRow("unbounded: one row") << three << std::numeric_limits<int>::max()
                                        << QList<QPoint>{{0, 0}, {48, 0}, {96, 0}} << QSize(136, 30);
    // 300 + 8 + 300 is 608, more than the assumed 400, so the second chip wraps; the size reports
    // the 300 in use, not 400.
    QTest::newRow("open width: 400") << QList<QSize>{QSize(300, 10), QSize(300, 10)} << -1
                                     << QList<QPoint>{{0, 0}, {0, 18}} << QSize(300, 28);
}

void TestChipsFlow::walk()
{
    QFETCH(QList<QSize>, sizes);
    QFETCH(int, width);
    QFETCH(QList<QPoint>, positions);
    QFETCH(QSize, size);
    // Only a negative width means open; 0 is a real width and passes through as one.
    const MChipsFlow::Flow flow =
        MChipsFlow::flow(sizes, 8, width < 0 ? std::nullopt : std::optional<int>(width));
    QCOMPARE(flow.positions, positions);
    QCOMPARE(flow.size, size);
}

void TestChipsFlow::placesWidgets_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("left to right") << Qt::LeftToRight;
    QTest::newRow("right to left") << Qt::RightToLeft;
}

void TestChipsFlow::placesWidgets()
{
    QFETCH(Qt::LayoutDirection, direction);
    QWidget host;
    host.setLayoutDirection(direction);
    auto *flow = new MChipsFlow(8, &host);
    auto *a = new Box(QSize(40, 20), &host);
    auto *b = new Box(QSize(40, 30), &host);
    auto *c = new Box(QSize(40, 20), &host);
    for (QWidget *w : {a, b, c})
        flow->addWidget(w);
    QCOMPARE(flow->sizeHint(), QSize(136, 30)); // measured at 400
    QCOMPARE(flow->heightForWidth(100), 58);
    // The minimum takes the largest width and the largest height among the chips, so each fits in
    // a row of its own.
    QCOMPARE(flow->minimumSize(), QSize(40, 30));
    host.resize(100, 80);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    flow->setGeometry(QRect(0, 0, 100, 80)); // placed by the granted width, not the measured one
    const bool rtl = direction == Qt::RightToLeft;
    // Mirrored, a chip's left edge is 100 - x - 40: the first goes from 0 to 60, the second from
    // 48 to 12.
    QCOMPARE(a->geometry(), QRect(rtl ? 60 : 0, 0, 40, 20));
    QCOMPARE(b->geometry(), QRect(rtl ? 12 : 48, 0, 40, 30)); // shorter chips hang from the row's top
    QCOMPARE(c->geometry(), QRect(rtl ? 60 : 0, 38, 40, 20));
}

void TestChipsFlow::shots()
{
    const QDir dir = ViewkitTest::shotsDir(QStringLiteral("clientextras"));
    QVERIFY(dir.exists());
    const QStringList labels = {"הכול", "חשבוניות", "קבלות", "הצעות מחיר", "פתוחים", "באיחור", "טיוטות"};
    const QStringList english = {"All", "Invoices", "Receipts", "Quotes", "Open", "Overdue", "Drafts"};
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
        for (bool dark : {false, true}) {
            // Both switches come before the widgets are built, since the layout direction and the
            // card colour are read right after.
            ViewkitTest::useLang(lang);
            ViewkitTest::useDark(dark);
            QWidget host;
            host.setLayoutDirection(QApplication::layoutDirection());
            host.setAutoFillBackground(true);
            QPalette pal = host.palette();
            pal.setColor(QPalette::Window, W::c().card);
            host.setPalette(pal);
            auto *flow = new MChipsFlow(8, &host);
            flow->setContentsMargins(12, 12, 12, 12);
            const QStringList &words = lang == u"he" ? labels : english;
            for (qsizetype i = 0; i < words.size(); ++i)
                flow->addWidget(new MPill(words[i], i % 2 ? Tone::info : Tone::plain, &host));
            host.resize(260, 120);
            host.show();
            QVERIFY(QTest::qWaitForWindowExposed(&host));
            QCOMPARE(host.width(), 260); // narrower than the measurement: the rows wrap
            const QImage image = host.grab().toImage();
            QVERIFY(image.save(ViewkitTest::shotFile(dir, QStringLiteral("chipsflow"), lang, dark)));
            QVERIFY(ViewkitTest::sampledColours(image) > 4);
        }
    }
}

PELVO_TEST_MAIN(TestChipsFlow)
#include "tst_chipsflow.moc"
