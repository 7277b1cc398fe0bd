#include "Desktop/Components/Kit.h"
#include "Desktop/Components/TypeScale.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/RubikFont.h"
#include "Desktop/Style/Theme.h"
#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QTest>

Q_DECLARE_METATYPE(Type::Face)

using namespace ViewkitTest;

// The named text sizes and the palette's shadows: what the views read by name
// must be what they drew with numbers before.
class TestStyleTokens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }
    void cleanup() { useDark(false); }

    void pageFacesAreNominalSizesScaled_data()
    {
        QTest::addColumn<Type::Face>("face");
        QTest::addColumn<qreal>("nominal");
        QTest::addColumn<qreal>("weight");
        QTest::newRow("tiny") << Type::tiny << 12.6 << 400.0;
        QTest::newRow("fine") << Type::fine << 12.7 << 400.0;
        QTest::newRow("compact") << Type::compact << 13.0 << 400.0;
        QTest::newRow("footnote") << Type::footnote << 13.2 << 400.0;
        QTest::newRow("caption") << Type::caption << 13.8 << 400.0;
        QTest::newRow("small") << Type::small << 14.0 << 600.0;
        QTest::newRow("callout") << Type::callout << 14.3 << 400.0;
        QTest::newRow("choice") << Type::choice << 14.5 << 500.0;
        QTest::newRow("control") << Type::control << 14.9 << 600.0;
        QTest::newRow("label") << Type::label << 15.0 << 400.0;
        QTest::newRow("body") << Type::body << 15.4 << 400.0;
        QTest::newRow("headline") << Type::headline << 16.5 << 640.0;
        QTest::newRow("title") << Type::title << 17.6 << 650.0;
        QTest::newRow("largeTitle") << Type::largeTitle << 19.0 << 650.0;
    }

    void pageFacesAreNominalSizesScaled()
    {
        QFETCH(Type::Face, face);
        QFETCH(qreal, nominal);
        QFETCH(qreal, weight);
        QVERIFY2(qAbs(face.px - nominal * RubikFont::TEXT_SCALE) < 1e-9, qPrintable(QString::number(face.px)));
        QCOMPARE(face.weight, weight);
        // The same font as the page view's own scaling gives.
        const QFont byName = Kit::font(face);
        const QFont byNominal = Kit::pageFont(nominal, weight);
        QCOMPARE(byName.pixelSize(), byNominal.pixelSize());
        QCOMPARE(QFontInfo(byName).weight(), QFontInfo(byNominal).weight());
        QCOMPARE(QFontInfo(byName).family(), RubikFont::FAMILY);
    }

    void deskFacesAreWholePixels_data()
    {
        QTest::addColumn<Type::Face>("face");
        QTest::addColumn<int>("px");
        QTest::addColumn<int>("file");
        QTest::newRow("deskMini") << Type::deskMini << 10 << 400;
        QTest::newRow("deskSmall") << Type::deskSmall << 11 << 400;
        QTest::newRow("deskControl") << Type::deskControl << 12 << 400;
        QTest::newRow("deskBody") << Type::deskBody << 13 << 400;
        QTest::newRow("deskTitle (650 draws 700)") << Type::deskTitle << 14 << 700;
        QTest::newRow("deskHead") << Type::deskHead << 15 << 700;
        QTest::newRow("at: the size stays") << Type::deskSmall.at(Type::SEMIBOLD) << 11 << 600;
        QTest::newRow("at: 640 draws 600") << Type::body.at(Type::STRONG) << 13 << 600;
    }

    void deskFacesAreWholePixels()
    {
        QFETCH(Type::Face, face);
        QFETCH(int, px);
        QFETCH(int, file);
        const QFont font = Kit::font(face);
        QCOMPARE(font.pixelSize(), px);
        QCOMPARE(QFontInfo(font).weight(), file);
    }

    // Raised controls cast their shadows in the light appearance only; the
    // palette says so with a clear dark value, and a clear shadow draws nothing.
    void raisedShadowsOnlyInTheLight_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("light") << false << true;
        QTest::newRow("dark") << true << false;
    }

    void raisedShadowsOnlyInTheLight()
    {
        QFETCH(bool, dark);
        QFETCH(bool, drawn);
        useDark(dark);
        for (const Color &shadow : {W::c().shadowNear, W::c().shadowFar}) {
            QImage img(40, 40, QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::transparent);
            {
                QPainter p(&img);
                Kit::paintShadow(p, QRectF(10, 10, 20, 20), 6, Kit::Shadow{shadow, 3, QPointF(0, 2)});
            }
            QCOMPARE(img.pixelColor(20, 31).alpha() > 0, drawn);
        }
        // The shadows of floating things are the same in both.
        QCOMPARE(W::c().shadowFloat.light(), W::c().shadowFloat.dark());
        QVERIFY(W::c().shadowFloat.now().alpha() > 0);
    }

    // A shadow is drawn from an image made for its blur and corners, the long
    // sides stretched from one row: it must draw what the whole shape's blurred
    // image draws, pixel for pixel, and keep no more for a large shape than for a
    // small one.
    void shadowsDrawAsTheWholeShapeBlurred_data()
    {
        QTest::addColumn<QRectF>("shape");
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<qreal>("blur");
        QTest::newRow("small: made whole") << QRectF(12, 12, 20, 14) << 6.0 << 3.0;
        QTest::newRow("drop-down") << QRectF(30, 20, 560, 430) << 12.0 << 24.0;
        QTest::newRow("a wide bar") << QRectF(8, 10, 900, 18) << 9.0 << 4.0;
        QTest::newRow("a tall column") << QRectF(10, 8, 30, 700) << 10.0 << 6.0;
        QTest::newRow("fractional size") << QRectF(16, 16, 401.5, 300.25) << 8.0 << 10.0;
        QTest::newRow("no blur, square corners") << QRectF(4, 4, 300, 200) << 0.0 << 0.0;
    }

    void shadowsDrawAsTheWholeShapeBlurred()
    {
        QFETCH(QRectF, shape);
        QFETCH(qreal, radius);
        QFETCH(qreal, blur);
        const Kit::Shadow shadow{W::c().shadowFloat, blur, QPointF(0, 2)};
        const QSize canvas(qCeil(shape.right()) + 80, qCeil(shape.bottom()) + 80);
        QImage drawn(canvas, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        const qsizetype heldBefore = Kit::shadowsHeld();
        {
            QPainter p(&drawn);
            Kit::paintShadow(p, shape, radius, shadow);
        }
        const qsizetype held = Kit::shadowsHeld() - heldBefore;

        // The whole shape's mask, blurred in one piece.
        const int br = Kit::shadowBoxRadius(blur);
        const int pad = 3 * br + 2;
        QImage mask(qCeil(shape.width()) + 2 * pad, qCeil(shape.height()) + 2 * pad, QImage::Format_Alpha8);
        mask.fill(0);
        {
            QPainter mp(&mask);
            mp.setRenderHint(QPainter::Antialiasing);
            mp.fillPath(Kit::rounded(QRectF(pad, pad, shape.width(), shape.height()), radius), W::c().shade.now());
        }
        QImage whole(canvas, QImage::Format_ARGB32_Premultiplied);
        whole.fill(Qt::transparent);
        {
            QPainter p(&whole);
            p.drawImage(QPoint(qRound(shape.x() - pad), qRound(shape.y() - pad + 2)),
                        Kit::shadowImage(mask, shadow.color.now(), br));
        }
        QCOMPARE(drawn, whole);
        // What a small shape's shadow keeps, whatever the size of this one.
        const int side = 2 * (qCeil(radius) + 3 * br + 2) + 2 + 2 * pad;
        QVERIFY2(held <= qsizetype(side) * side * 4, qPrintable(QString::number(held)));
    }
};

PELVO_TEST_MAIN(TestStyleTokens)
#include "tst_styletokens.moc"
