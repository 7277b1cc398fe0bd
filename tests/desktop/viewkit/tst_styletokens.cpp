/*
 * Checks named text faces and palette shadows by building the real fonts and painting real pixels.
 * Each `_data` slot fills a table, and Qt Test runs the slot of the same name once per row. The
 * page faces are compared with a nominal size times `TEXT_SCALE`, the desk faces with whole pixel
 * sizes and the weight that is really drawn. The shadow test switches the shared light or dark
 * appearance, so `cleanup()` has to put it back between rows.
 */
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/TypeScale.h"
#include "Desktop/Palette.h"
#include "Desktop/RubikFont.h"
#include "Desktop/Theme.h"
#include "desktop/viewkit/ViewkitTest.h"
#include "tests/TestMain.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QTest>

// Lets a `Face` travel through the test table as a `QVariant`; `addColumn` and `QFETCH` need it,
// and it must stand at global scope.
Q_DECLARE_METATYPE(Type::Face)

using namespace ViewkitTest;

// The named text sizes and the palette's shadows: what the views read by name
// must be what they drew with numbers before.
class TestStyleTokens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }
    // Runs after each data row, even one that failed and returned early, so a dark row can't
    // colour the next.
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
        // `px` keeps its fraction, so the tolerance covers floating-point error and nothing more.
        // The pixel sizes compared below are whole numbers and would hide a small slip in the
        // scale.
        QVERIFY2(qAbs(face.px - nominal * RubikFont::TEXT_SCALE) < 1e-9, qPrintable(QString::number(face.px)));
        QCOMPARE(face.weight, weight);
        // The same font as the page view's own scaling gives.
        const QFont byName = Kit::font(face);
        const QFont byNominal = Kit::pageFont(nominal, weight);
        QCOMPARE(byName.pixelSize(), byNominal.pixelSize());
        // `QFontInfo` reports the font that was matched, not the one asked for, so a missing Rubik
        // face shows up here as a fallback.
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
        // `body` is a page face of nominal 15.4, yet its font comes out at 13 whole pixels once
        // scaled. `at()` swaps the weight and leaves that size alone.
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
            // A new `QImage` holds undefined pixels, and the alpha test below needs a clear start.
            img.fill(Qt::transparent);
            {
                QPainter p(&img);
                Kit::paintShadow(p, QRectF(10, 10, 20, 20), 6, Kit::Shadow{shadow, 3, QPointF(0, 2)});
            }
            // The box ends at y = 30, so y = 31 lies just under it. Moved down by 2, the shadow
            // reaches 32 and covers that pixel.
            QCOMPARE(img.pixelColor(20, 31).alpha() > 0, drawn);
        }
        // The shadows of floating things are the same in both.
        QCOMPARE(W::c().shadowFloat.light(), W::c().shadowFloat.dark());
        // Two clear colours would also be equal, so the shadow must be visible too.
        QVERIFY(W::c().shadowFloat.now().alpha() > 0);
    }
};

PELVO_TEST_MAIN(TestStyleTokens)
#include "tst_styletokens.moc"
