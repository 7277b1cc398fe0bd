#include "Desktop/App/AppStyle.h"
#include "Desktop/Style/Palette.h"
#include "desktop/AppTestSupport.h"
#include "tests/TestMain.h"

#include <QImage>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>

using namespace AppTest;

namespace {

// A bar as the pages have it: the program's style, a range and a page step.
struct StyledBar
{
    AppStyle style;
    QScrollBar bar;

    StyledBar(Qt::Orientation o, QSize size, int max, int page, Qt::LayoutDirection dir = Qt::LeftToRight) : bar(o)
    {
        bar.setStyle(&style);
        bar.setLayoutDirection(dir);
        bar.setRange(0, max);
        bar.setPageStep(page);
        bar.resize(size);
    }

    QRect rectOf(QStyle::SubControl sub) const
    {
        QStyleOptionSlider opt;
        opt.initFrom(&bar);
        opt.orientation = bar.orientation();
        opt.minimum = bar.minimum();
        opt.maximum = bar.maximum();
        opt.sliderPosition = bar.sliderPosition();
        opt.sliderValue = bar.value();
        opt.pageStep = bar.pageStep();
        opt.singleStep = bar.singleStep();
        opt.upsideDown = bar.invertedAppearance();
        if (bar.orientation() == Qt::Horizontal)
            opt.state |= QStyle::State_Horizontal;
        return style.subControlRect(QStyle::CC_ScrollBar, &opt, sub, &bar);
    }
};

} // namespace

// The program's scroll bars: a thumb only, where the value puts it, and the
// presses that move a bar still doing so.
class TestAppStyle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }

    void thumbFollowsTheValue_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("value");
        QTest::addColumn<QRect>("thumb");
        // 300 long, a page of 100 in 1,100: a thumb of 27.
        QTest::newRow("top") << int(Qt::Vertical) << int(Qt::LeftToRight) << 0 << QRect(0, 0, 14, 27);
        QTest::newRow("bottom") << int(Qt::Vertical) << int(Qt::LeftToRight) << 1000 << QRect(0, 273, 14, 27);
        QTest::newRow("vertical, right to left") << int(Qt::Vertical) << int(Qt::RightToLeft) << 1000
                                                 << QRect(0, 273, 14, 27);
        QTest::newRow("start, left to right") << int(Qt::Horizontal) << int(Qt::LeftToRight) << 0
                                              << QRect(0, 0, 27, 14);
        // A right-to-left line starts at the right.
        QTest::newRow("start, right to left") << int(Qt::Horizontal) << int(Qt::RightToLeft) << 0
                                              << QRect(273, 0, 27, 14);
        QTest::newRow("end, right to left") << int(Qt::Horizontal) << int(Qt::RightToLeft) << 1000
                                            << QRect(0, 0, 27, 14);
    }

    void thumbFollowsTheValue()
    {
        QFETCH(int, orientation);
        QFETCH(int, direction);
        QFETCH(int, value);
        QFETCH(QRect, thumb);
        const auto o = Qt::Orientation(orientation);
        StyledBar s(o, o == Qt::Vertical ? QSize(14, 300) : QSize(300, 14), 1000, 100, Qt::LayoutDirection(direction));
        s.bar.setValue(value);
        QCOMPARE(s.rectOf(QStyle::SC_ScrollBarSlider), thumb);
        // No arrows; the pages before and after the thumb fill the rest.
        QVERIFY(s.rectOf(QStyle::SC_ScrollBarAddLine).isEmpty());
        QVERIFY(s.rectOf(QStyle::SC_ScrollBarSubLine).isEmpty());
        const auto length = [o](const QRect &r) { return o == Qt::Vertical ? r.height() : r.width(); };
        QCOMPARE(length(s.rectOf(QStyle::SC_ScrollBarSubPage)) + length(thumb)
                     + length(s.rectOf(QStyle::SC_ScrollBarAddPage)),
                 300);
    }

    void shortThumbKeepsItsLeast()
    {
        // 40,000 points of content in a 900-point page: a thumb of its least length.
        StyledBar s(Qt::Vertical, QSize(14, 900), 40000, 900);
        QCOMPARE(s.rectOf(QStyle::SC_ScrollBarSlider).height(), SCROLLBAR.minThumb);
        s.bar.setValue(40000);
        QCOMPARE(s.rectOf(QStyle::SC_ScrollBarSlider).bottom(), 899);
    }

    void pressesStillScroll()
    {
        StyledBar s(Qt::Vertical, QSize(14, 300), 1000, 100);
        s.bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.bar));
        // A press below the thumb turns a page.
        QTest::mouseClick(&s.bar, Qt::LeftButton, {}, QPoint(7, 200));
        QCOMPARE(s.bar.value(), 100);
        // The thumb dragged to the end reaches the last value.
        const QPoint grip = s.rectOf(QStyle::SC_ScrollBarSlider).center();
        QTest::mousePress(&s.bar, Qt::LeftButton, {}, grip);
        QMouseEvent move(QEvent::MouseMove, QPointF(7, 320), s.bar.mapToGlobal(QPointF(7, 320)), Qt::LeftButton,
                         Qt::LeftButton, {});
        QCoreApplication::sendEvent(&s.bar, &move);
        QTest::mouseRelease(&s.bar, Qt::LeftButton, {}, QPoint(7, 320));
        QCOMPARE(s.bar.value(), 1000);
    }

    void paintsOnlyTheThumb()
    {
        StyledBar s(Qt::Vertical, QSize(14, 300), 1000, 100);
        QImage img(s.bar.size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        s.bar.render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
        // The thumb's middle in the faint ink; the groove below it untouched.
        QCOMPARE(img.pixelColor(7, 13).rgb(), QColor(W::c().faint).rgb());
        QCOMPARE(img.pixelColor(7, 200).alpha(), 0);
        QCOMPARE(img.pixelColor(1, 13).alpha(), 0); // inset from the edge
    }
};

PELVO_TEST_MAIN(TestAppStyle)
#include "tst_appstyle.moc"
