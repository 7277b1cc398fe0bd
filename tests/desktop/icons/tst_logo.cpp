// The wordmark, the application icon and Google's G: their design spaces, the
// fill level and the marker dot, the appearance, and the reading direction; also
// writes pictures of them under <build>/shots/viewkit.

#include "Desktop/Icons/BixolAppIcon.h"
#include "Desktop/Icons/GoogleG.h"
#include "Desktop/Icons/MirulLogo.h"
#include "Shared/Logo.h"
#include "desktop/lookshots.h"
#include "tests/TestMain.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainterPathStroker>
#include <QTest>
#include <QVBoxLayout>

namespace {

// The wordmark drawn at one unit per pixel (height 83.2 → 84 rows) on white.
QImage wordmark(const QColor &ink, bool devDot, std::optional<qreal> fill, bool dark)
{
    // 332.5 × 83.2 units at scale 1 need 333 × 84 whole pixels, so the last column and row are
    // only partly covered. Sample points stay clear of both.
    QImage image(333, 84, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    Logo::drawMirulLogo(p, QSizeF(332.5, 83.2), ink, devDot, fill, dark);
    return image;
}

// The pixel at a design point of the wordmark drawn by wordmark().
QColor at(const QImage &image, qreal x, qreal y)
{
    // The image starts at the top of the design space, not at y = 0: with a top of 18, design
    // point (8, 30) is read from row 12.
    return image.pixelColor(int(x), int(y - Logo::MIRUL_TOP));
}

// Compares red, green and blue separately, the tolerance included, and ignores alpha. That suits
// images drawn over opaque white; tests on transparent images look at qAlpha instead.
bool near(const QColor &a, const QColor &b, int tolerance = 6)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

// Ink at 16 % over white.
QColor pale(const QColor &ink)
{
    // The ink's alpha goes into the blend amount and is dropped from the colour, so that it counts
    // once. Opaque ink (20, 20, 20) gives about 255 − 0.16 × 235 = 217 in each channel.
    return blend(Qt::white, QColor(ink.red(), ink.green(), ink.blue()), 0.16 * ink.alphaF());
}

} // namespace

// Tests the drawing functions through pixels and path bounds, and the widgets through their size,
// rendering and accessible name. Positions are given in each drawing's own design units;
// wordmark() draws at one unit per pixel and at() shifts y, so a design point can be read straight
// from the image. Several tests change the process-wide language, theme or direction, and
// cleanup() puts those back after each test function. The last test writes pictures and checks
// only that they were saved.
class TestLogo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void designSpaces();
    void fillLevel_data();
    void fillLevel();
    void firstLetterFill();
    void devDot();
    void sizes();
    void sameInBothDirections();
    void greenFollowsTheAppearance();
    void googleColours();
    void accessibility();
    void shots();
};

void TestLogo::initTestCase()
{
    RubikFont::registerFont();
}

// QTest runs this after every test function and every data row, even a failed one, so a test may
// return early with the language or theme changed and the next still starts from Hebrew, light and
// left to right.
void TestLogo::cleanup()
{
    LookShots::useLang(QStringLiteral("he"));
    Theme::shared().setChoice(QStringLiteral("light"));
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

void TestLogo::designSpaces()
{
    // Hides the colour near() inside this function. It compares the four edges rather than the
    // sizes, so a shape of the right size in the wrong place fails too.
    const auto near = [](const QRectF &got, const QRectF &want) {
        return qAbs(got.left() - want.left()) < 0.05 && qAbs(got.top() - want.top()) < 0.05
            && qAbs(got.right() - want.right()) < 0.05 && qAbs(got.bottom() - want.bottom()) < 0.05;
    };
    QVERIFY(near(Logo::MIRUL_MARK().boundingRect(), QRectF(QPointF(0, 18), QPointF(68.7, 100))));
    // This rectangle is given as x, y, width and height, while its neighbours are given as two
    // corners; its right edge is 264.4 and its bottom 94.6.
    QVERIFY(near(Logo::WORD_O().boundingRect(), QRectF(217.2, 47.4, 47.2, 47.2)));
    // The letter's box is 57 × 68 and centred on (60, 60), the middle of the 120-unit icon.
    QVERIFY(near(Logo::BIXOL_LETTER().boundingRect(), QRectF(QPointF(31.5, 26), QPointF(88.5, 94))));
    const QRectF words = Logo::WORD_LINES().boundingRect();
    QVERIFY(words.left() >= 87.2 - 0.05 && words.right() <= 325.8 + 0.05);
    QVERIFY(words.top() >= 18 - 0.05 && words.bottom() <= 100 + 0.05);

    // Stroked, the letters stay inside the design space: 332.5 wide, y 18 to 101.2.
    QPainterPathStroker stroker(Logo::WORD_STROKE(Qt::black));
    // The bounds of a bare path leave out the pen width. Turning the strokes into outlines first
    // measures the ink that is really painted, caps and joins included.
    const QRectF inked = stroker.createStroke(Logo::WORD_LINES()).boundingRect()
                             .united(stroker.createStroke(Logo::WORD_O()).boundingRect());
    QVERIFY2(inked.top() >= 18 - 0.5 && inked.bottom() <= 101.2 + 0.05,
             qPrintable(QStringLiteral("%1 %2").arg(inked.top()).arg(inked.bottom())));
    // 68.7 is the right edge of the first letter's mark, so this also proves that the stroked
    // letters never run into it.
    QVERIFY(inked.left() > 68.7 && inked.right() <= 332.5);

    QCOMPARE(Logo::GOOGLE_G().size(), qsizetype(4));
    // Each bounding box is shrunk by 0.01 a side before the test, so rounding in the curve data
    // may pass the 48-unit box by that much.
    for (const auto &[path, colour] : Logo::GOOGLE_G())
        QVERIFY(QRectF(0, 0, 48, 48).contains(path.boundingRect().adjusted(0.01, 0.01, -0.01, -0.01)));
    QCOMPARE(Logo::MIRUL_ASPECT, 332.5 / 83.2);
}

// The level is the y above which the letter is pale, 110 − 92 × f: 0.5 gives 64 and 1 gives 18,
// the mark's top. Zero sits at 110 rather than at the mark's bottom of 100, which keeps the
// 10-unit fade below the letter. Out-of-range values are clamped, and not-a-number counts as
// empty.
void TestLogo::fillLevel_data()
{
    QTest::addColumn<qreal>("f");
    QTest::addColumn<qreal>("level");
    QTest::newRow("none") << 0.0 << 110.0;
    QTest::newRow("below none") << -3.0 << 110.0;
    QTest::newRow("half") << 0.5 << 64.0;
    QTest::newRow("full") << 1.0 << 18.0;
    QTest::newRow("beyond full") << 4.0 << 18.0;
    QTest::newRow("not a number") << qQNaN() << 110.0;
}

void TestLogo::fillLevel()
{
    QFETCH(qreal, f);
    QFETCH(qreal, level);
    QCOMPARE(Logo::fillLevel(f), level);
}

// A fill of 0.0 and no fill at all are opposites: 0.0 leaves the letter pale, while std::nullopt
// draws it in full colour, the same as 1.0.
void TestLogo::firstLetterFill()
{
    const QColor ink(20, 20, 20);
    // In the stem of the first letter, high and low.
    const QPointF high(8, 30);
    const QPointF low(8, 92);

    const QImage none = wordmark(ink, false, 0.0, false);
    QVERIFY(near(at(none, high.x(), high.y()), pale(ink)));
    QVERIFY(near(at(none, low.x(), low.y()), pale(ink)));

    const QImage full = wordmark(ink, false, 1.0, false);
    const QImage plain = wordmark(ink, false, std::nullopt, false);
    for (const QPointF &pt : {high, low}) {
        // The wide tolerance of 30 makes this strict: the colour must be clearly different from
        // the pale ink, not just a few steps away.
        QVERIFY(!near(at(full, pt.x(), pt.y()), pale(ink), 30));
        QVERIFY(near(at(full, pt.x(), pt.y()), at(plain, pt.x(), pt.y()), 2));
    }
    // Blue at the top, green at the bottom.
    QVERIFY(near(at(plain, high.x(), 20), Logo::MIRUL_BLUE));
    QVERIFY(near(at(plain, low.x(), 99), Logo::MIRUL_GREEN.light));

    // Half: coloured below the level (64), pale above it less the 10-unit fade.
    const QImage half = wordmark(ink, false, 0.5, false);
    QVERIFY(near(at(half, low.x(), low.y()), at(plain, low.x(), low.y()), 2));
    QVERIFY(near(at(half, high.x(), 40), pale(ink)));
    // With the level at 64 the fade covers y 54 to 64, so 59 is its middle and must match neither
    // the pale nor the full colour. The point at y 40 above lies clear of it.
    const QColor fading = at(half, high.x(), 59);
    QVERIFY(!near(fading, pale(ink), 3) && !near(fading, at(plain, high.x(), 59), 3));

    // The stroked letters are in ink whatever the fill.
    QVERIFY(near(at(half, 153, 30), ink));
    QVERIFY(near(at(plain, 153, 30), ink));
}

void TestLogo::devDot()
{
    const QImage with = wordmark(Qt::black, true, std::nullopt, false);
    const QImage without = wordmark(Qt::black, false, std::nullopt, false);
    // (316, 27) is the centre of the dot, whose circle spans x 307 to 325 and y 18 to 36.
    QVERIFY(near(at(with, 316, 27), Logo::DEV_DOT_YELLOW));
    QCOMPARE(at(without, 316, 27), QColor(Qt::white));
    // Its top is level with the first letter's top, and no letter stroke touches it.
    QCOMPARE(Logo::MIRUL_MARK().boundingRect().top(), 18.0);
    QPainterPath dot;
    dot.addEllipse(QRectF(307, 18, 18, 18));
    QPainterPathStroker stroker(Logo::WORD_STROKE(Qt::black));
    // The stroked outline is tested, not the centre line, because half the pen width could reach
    // the dot when the line itself does not.
    QVERIFY(!stroker.createStroke(Logo::WORD_LINES()).intersects(dot));
    QVERIFY(!stroker.createStroke(Logo::WORD_O()).intersects(dot));
}

void TestLogo::sizes()
{
    const MirulLogo unit(83.2, W::c().ink);
    // Fractions round up: 83.2 becomes 84, where rounding to nearest would give 83 and cut off the
    // last row.
    QCOMPARE(unit.size(), QSize(333, 84));
    const MirulLogo page(34, W::c().ink);
    QCOMPARE(page.sizeHint(), QSize(136, 34)); // 34 × 3.996… = 135.9
    QCOMPARE(BixolAppIcon(16).size(), QSize(16, 16));
    QCOMPARE(GoogleG(20).size(), QSize(20, 20));

    // Without a height the wordmark takes the height it is given and starts at
    // the left edge; the rest of a wider widget stays empty.
    MirulLogo free(std::nullopt, Color(Qt::black));
    free.resize(600, 42);
    const QImage image = LookShots::grab(&free);
    // At height 42 the wordmark is about 42 × 3.996 = 168 wide, so x = 590 is far beyond it and
    // must show the bare background.
    QCOMPARE(image.pixelColor(590, 20), W::c().bg.now());
    QVERIFY(image.pixelColor(4, 21) != W::c().bg.now()); // the first letter's stem
}

void TestLogo::sameInBothDirections()
{
    // Builds the same three widgets under a host with the given direction and paints them one by
    // one into a single strip.
    const auto render = [](Qt::LayoutDirection dir) {
        QWidget host;
        host.setLayoutDirection(dir);
        auto *layout = new QHBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(new MirulLogo(34, W::c().ink, true, 0.5));
        layout->addWidget(new BixolAppIcon(32));
        layout->addWidget(new GoogleG(32));
        host.resize(host.sizeHint());
        // The same order of children whatever the direction, to compare the drawings alone.
        QImage image(host.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        int x = 0;
        // Rendering the host itself would let the layout reverse the widgets in right-to-left, and
        // the images would differ for that reason alone. Direct children come in the order they
        // were added.
        for (QWidget *w : host.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            w->render(&image, QPoint(x, 0));
            x += w->width();
        }
        return image;
    };
    LookShots::useLang(QStringLiteral("he"));
    // The language changes along with the direction, so a drawing that looked at either one would
    // make the images differ.
    const QImage rtl = render(Qt::RightToLeft);
    LookShots::useLang(QStringLiteral("en"));
    const QImage ltr = render(Qt::LeftToRight);
    QCOMPARE(rtl, ltr);
}

void TestLogo::greenFollowsTheAppearance()
{
    QVERIFY(Logo::MIRUL_GREEN.dark.lightness() > Logo::MIRUL_GREEN.light.lightness());
    const QImage light = wordmark(Qt::black, false, std::nullopt, false);
    const QImage dark = wordmark(Qt::black, false, std::nullopt, true);
    QVERIFY(near(at(dark, 8, 99), Logo::MIRUL_GREEN.dark));
    QVERIFY(at(dark, 8, 99).lightness() > at(light, 8, 99).lightness());
    QCOMPARE(at(dark, 8, 20), at(light, 8, 20)); // the blue does not change

    // The application icon: navy square and white badge in both, the letter's
    // lower part lighter in the dark.
    const auto icon = [](bool isDark) {
        QImage image(120, 120, QImage::Format_ARGB32_Premultiplied);
        // Transparent rather than white, so that the corner's alpha can show that nothing was
        // painted there.
        image.fill(Qt::transparent);
        QPainter p(&image);
        Logo::drawBixolAppIcon(p, QSizeF(120, 120), isDark);
        return image;
    };
    const QImage iconLight = icon(false);
    const QImage iconDark = icon(true);
    QCOMPARE(iconLight.pixelColor(10, 60), Logo::MIRUL_NAVY);
    QCOMPARE(iconDark.pixelColor(10, 60), Logo::MIRUL_NAVY);
    QCOMPARE(iconLight.pixelColor(85, 80), QColor(Qt::white)); // the badge's face
    // (35, 90) is near the bottom left of the letter's box, where the green end of its gradient
    // lies.
    QVERIFY(iconDark.pixelColor(35, 90).lightness() > iconLight.pixelColor(35, 90).lightness());
    QCOMPARE(qAlpha(iconLight.pixel(0, 0)), 0); // rounded corner
}

void TestLogo::googleColours()
{
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        Logo::drawGoogleG(p, QSizeF(48, 48));
    }
    // One point on each side of the G, top, right, left and bottom, so swapped colours or a
    // mirrored drawing would fail.
    QCOMPARE(image.pixelColor(24, 3), QColor(234, 67, 53));
    QCOMPARE(image.pixelColor(44, 24), QColor(66, 133, 244));
    QCOMPARE(image.pixelColor(2, 24), QColor(251, 188, 5));
    QCOMPARE(image.pixelColor(24, 45), QColor(52, 168, 83));
    QCOMPARE(qAlpha(image.pixel(24, 24)), 255); // the crossbar
    QCOMPARE(qAlpha(image.pixel(30, 16)), 0);   // the opening
}

void TestLogo::accessibility()
{
    QCOMPARE(MirulLogo(34, W::c().ink).accessibleName(), QStringLiteral("Pelvo"));
    QVERIFY(BixolAppIcon(16).accessibleName().isEmpty());
    QVERIFY(GoogleG(20).accessibleName().isEmpty());
}

void TestLogo::shots()
{
    for (const LookShots::Look &look : LookShots::looks()) {
        // The look must be applied before the page is built: the caption's colour is resolved into
        // a style sheet string once and would not follow a later change.
        LookShots::apply(look);
        QWidget page;
        page.setLayoutDirection(Theme::direction());
        auto *column = new QVBoxLayout(&page);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(16);

        // The document page's loading state: the wordmark at 34 with its caption.
        column->addWidget(new MirulLogo(34, W::c().ink), 0, Qt::AlignHCenter);
        auto *caption = new QLabel(I18n::t(QStringLiteral("המסמך נטען…")));
        caption->setFont(RubikFont::pageFont(14.3, 400));
        // HexArgb keeps the alpha of a translucent colour, which the default name format would
        // drop.
        caption->setStyleSheet(QStringLiteral("color: %1").arg(W::c().sub.now().name(QColor::HexArgb)));
        column->addWidget(caption, 0, Qt::AlignHCenter);

        auto *levels = new QHBoxLayout;
        for (const std::optional<qreal> &f : {std::optional<qreal>(0.0), std::optional<qreal>(0.25),
                                              std::optional<qreal>(0.5), std::optional<qreal>(0.75),
                                              std::optional<qreal>(1.0)})
            levels->addWidget(new MirulLogo(28, W::c().ink, false, f));
        column->addLayout(levels);
        column->addWidget(new MirulLogo(83.2, W::c().navy, true), 0, Qt::AlignHCenter);

        auto *icons = new QHBoxLayout;
        for (qreal s : {16.0, 32.0, 64.0, 120.0})
            icons->addWidget(new BixolAppIcon(s), 0, Qt::AlignBottom);
        auto *side = new QLabel(QStringLiteral("Bixol · ניהול עובדים"));
        side->setFont(RubikFont::ctFont(13, 500));
        icons->addWidget(side, 0, Qt::AlignBottom);
        icons->addStretch();
        column->addLayout(icons);

        auto *google = new QHBoxLayout;
        for (qreal s : {20.0, 22.0, 48.0})
            google->addWidget(new GoogleG(s), 0, Qt::AlignVCenter);
        auto *button = new QLabel(I18n::t(QStringLiteral("המשך עם Google")));
        button->setFont(RubikFont::pageFont(15.4, 500));
        google->addWidget(button);
        google->addStretch();
        column->addLayout(google);

        // At least 520 wide; the 0 leaves the height to the layout's own hint.
        page.resize(page.sizeHint().expandedTo(QSize(520, 0)));
        const QImage image = LookShots::grab(&page);
        // The tag gives each look its own file name. A failed save ends the test, so the looks
        // after it are not written.
        QVERIFY(LookShots::save(image, QStringLiteral("logos-") + look.tag()));
    }
}

PELVO_TEST_MAIN(TestLogo)
#include "tst_logo.moc"
