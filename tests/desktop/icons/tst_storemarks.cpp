// The store marks fitted into their boxes.

#include "Desktop/Icons/StoreMarks.h"
#include "desktop/AppTestSupport.h"
#include "tests/TestMain.h"

#include <QTest>
#include <QTransform>

// Both marks are fitted the same way: scaled evenly by the tighter side, then centred in the space
// left on the other. The data rows hold results worked out by hand, and the tests follow one known
// point through the fit to check scale and offset together.
class TestStoreMarks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTest::setUp(); }

    // Where the reference box lands for a rect, and with which scale.
    void appleFit_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<QRectF>("box"); // the fitted 19.4 × 23.4 reference box
        QTest::newRow("its own size") << QRectF(0, 0, 19.4, 23.4) << QRectF(0, 0, 19.4, 23.4);
        // The width decides: 38.8 / 19.4 = 2, so the mark is 46.8 high and starts at 20 + (100 −
        // 46.8) / 2 = 46.6.
        QTest::newRow("twice, taller rect") << QRectF(10, 20, 38.8, 100) << QRectF(10, 46.6, 38.8, 46.8);
        // Here the height decides, since 24 / 23.4 is smaller than 20 / 19.4; about 0.05 is left
        // free on each side.
        QTest::newRow("badge frame") << QRectF(0, 0, 20, 24) << QRectF((20 - 19.4 * 24 / 23.4) / 2, 0, 19.4 * 24 / 23.4, 24);
        // A zero side gives scale 0, and the whole path must collapse to the rect's centre, (5,
        // 25), without dividing by zero.
        QTest::newRow("zero width") << QRectF(5, 5, 0, 40) << QRectF(5, 25, 0, 0);
    }
    void appleFit()
    {
        QFETCH(QRectF, rect);
        QFETCH(QRectF, box);
        // The mark's starting point (108.259, 21.301) in the reference box (91.6, 9.6).
        const QPainterPath fitted = AppleLogo::path(rect);
        const QPointF start = fitted.elementAt(0);
        const qreal s = box.width() / 19.4;
        // For the doubled row this gives x = 10 + 16.659 × 2 = 43.318 and y = 46.6 + 11.701 × 2 =
        // 70.002.
        const QPointF expected = box.width() == 0 ? box.center()
                                                  : QPointF(box.x() + (108.259 - 91.6) * s, box.y() + (21.301 - 9.6) * s);
        QVERIFY2(qAbs(start.x() - expected.x()) < 1e-3 && qAbs(start.y() - expected.y()) < 1e-3,
                 qPrintable(QStringLiteral("%1,%2").arg(start.x()).arg(start.y())));
        // Body and leaf: two closed outlines.
        int moves = 0;
        for (int i = 0; i < AppleLogo::mark().elementCount(); ++i)
            moves += AppleLogo::mark().elementAt(i).isMoveTo();
        QCOMPARE(moves, 2);
    }

    void playFit_data()
    {
        QTest::addColumn<QSizeF>("canvas");
        QTest::addColumn<QPointF>("origin");
        QTest::addColumn<qreal>("scale");
        // The canvas is 100 − 28.99 = 71.01 too wide, and half of that is 35.505.
        QTest::newRow("wide: moved right") << QSizeF(100, 31.99) << QPointF(35.505, 0) << 1.0;
        QTest::newRow("tall: moved down") << QSizeF(57.98, 100) << QPointF(0, 18.01) << 2.0;
        QTest::newRow("exact") << QSizeF(28.99, 31.99) << QPointF(0, 0) << 1.0;
    }
    void playFit()
    {
        QFETCH(QSizeF, canvas);
        QFETCH(QPointF, origin);
        QFETCH(qreal, scale);
        const QTransform t = PlayMark::fit(canvas);
        const QPointF o = t.map(QPointF(0, 0));
        QVERIFY(qAbs(o.x() - origin.x()) < 1e-3 && qAbs(o.y() - origin.y()) < 1e-3);
        // Equal horizontal and vertical scales show that the mark is not stretched.
        QVERIFY(qAbs(t.m11() - scale) < 1e-9 && qAbs(t.m22() - scale) < 1e-9);
        QCOMPARE(PlayMark::parts().size(), 4);
        QCOMPARE(PlayMark::parts().at(0).second, QColor(234, 67, 53));
    }
};

PELVO_TEST_MAIN(TestStoreMarks)
#include "tst_storemarks.moc"
