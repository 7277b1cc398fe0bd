/*
 * Builds pick boxes, a pick bar and its buttons directly, with no app model behind them, and
 * checks them through synthetic clicks, their getters and rendered pixels. The light theme is set
 * once before the first test, while the language goes back to Hebrew before each one. A test may
 * therefore leave another language set, but one that turns the dark theme on has to turn it off
 * again itself.
 */
#include "Desktop/ClientPick/MPickBarButton.h"
#include "Desktop/ClientPick/MPickBar.h"
#include "Desktop/ClientPick/MPickBox.h"
#include "Desktop/Components/MText.h"
#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"

#include <QTest>

using namespace ViewkitTest;

// Pick boxes, the pick bar and its buttons.
class TestPick : public QObject
{
    Q_OBJECT

    static QImage drawn(QWidget &w)
    {
        // A new QImage holds undefined pixels, so it is cleared first. Rendering with DrawChildren
        // alone leaves out the window background, so a pixel's alpha comes only from what the
        // widget paints.
        QImage img(w.size(), QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        w.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
        return img;
    }

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        useDark(false);
    }

    void init() { useLang(QStringLiteral("he")); }

    void boxTakesClicksInItsWholeFrame()
    {
        int runs = 0;
        MPickBox box(MPickState::off);
        box.setAction([&runs] { ++runs; });
        box.show();
        QCOMPARE(box.size(), QSize(44, 40));
        // The 17-wide square is centred in the 44 by 40 frame: (44 - 17) / 2 = 13.5 and (40 - 17)
        // / 2 = 11.5.
        QCOMPARE(box.squareRect(), QRectF(13.5, 11.5, 17, 17));
        // Both points lie well outside the square; (43, 39) is the very last pixel of the frame.
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(1, 1));
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(43, 39));
        QCOMPARE(runs, 2);
        QCOMPARE(box.cursor().shape(), Qt::PointingHandCursor);
    }

    void disabledBoxStillTellsItsState()
    {
        int runs = 0;
        MPickBox box(MPickState::off);
        box.setAction([&runs] { ++runs; });
        box.setDisabled(true);
        box.show();
        QTest::mouseClick(&box, Qt::LeftButton);
        QCOMPARE(runs, 0);
        QCOMPARE(box.accessibleName(), QStringLiteral("בחירה"));
        QCOMPARE(box.accessibleDescription(), QStringLiteral("לא נבחר"));
        // Disabling blocks the click but not setState, and the description has to follow the new
        // state.
        box.setState(MPickState::some);
        QCOMPARE(box.accessibleDescription(), QStringLiteral("חלק נבחרו"));
        box.setState(MPickState::on);
        QCOMPARE(box.accessibleDescription(), QStringLiteral("נבחר"));
        // 45 %: the blue square is drawn at that opacity.
        const QImage img = drawn(box);
        // Pixel (16, 14) is inside the square and clear of its edges, so no smoothing alters it:
        // 0.45 * 255 = 114.75, rounded to 115.
        QCOMPARE(img.pixelColor(16, 14).alpha(), qRound(0.45 * 255));
    }

    void marksAreNeverMirrored()
    {
        for (MPickState s : {MPickState::some, MPickState::on}) {
            MPickBox ltr(s);
            MPickBox rtl(s);
            rtl.setLayoutDirection(Qt::RightToLeft);
            QCOMPARE(drawn(rtl), drawn(ltr));
        }
        MPickBox on(MPickState::on);
        const QImage img = drawn(on);
        // The tick's corner (7.2, 12) is white; the square's middle top is blue.
        QCOMPARE(img.pixelColor(13 + 7, 11 + 12), QColor(Qt::white));
        QCOMPARE(img.pixelColor(13 + 9, 11 + 2), argb(0xFF246DC8));
    }

    void barButtons()
    {
        MPickBarButton go(QStringLiteral("הורדה"), MPickBarButton::Kind::go);
        MPickBarButton plain(QStringLiteral("העתקה"), MPickBarButton::Kind::plain);
        MPickBarButton quiet(QStringLiteral("ביטול הבחירה"), MPickBarButton::Kind::quiet);
        QCOMPARE(go.fillColor(), argb(0xFF246DC8));
        QCOMPARE(go.textColor(), QColor(Qt::white));
        QCOMPARE(plain.fillColor(), argb(0xFF3A3A3A));
        QCOMPARE(quiet.fillColor().alpha(), 0);
        QCOMPARE(quiet.opacity(), 0.8);
        quiet.setDisabled(true);
        // The two factors multiply, 0.8 * 0.45 = 0.36; being disabled does not replace the quiet
        // kind's own opacity.
        QCOMPARE(quiet.opacity(), 0.8 * 0.45);
        // The buttons already exist here, so their colours must follow a theme change and not stay
        // as they were at construction.
        useDark(true);
        QCOMPARE(plain.fillColor(), argb(0xFFD0D0D0));
        QCOMPARE(plain.textColor(), argb(0xFF212121));
        useDark(false);
        QCOMPARE(go.minimumSizeHint(), go.sizeHint()); // never cut
        int runs = 0;
        go.setAction([&runs] { ++runs; });
        go.show();
        QTest::mouseClick(&go, Qt::LeftButton);
        QCOMPARE(runs, 1);
        // The title is translated; the bar's text is not.
        useLang(QStringLiteral("en"));
        MPickBarButton clear(QStringLiteral("ביטול הבחירה"), MPickBarButton::Kind::quiet);
        QCOMPARE(clear.accessibleName(), QStringLiteral("Clear selection"));
        MPickBar bar(QStringLiteral("נבחרו 3 מסמכים"));
        QCOMPARE(bar.label()->shown(), QStringLiteral("נבחרו 3 מסמכים"));
    }

    void barPaddingSitsOnTheLeadingSide()
    {
        MPickBar bar(QStringLiteral("נבחרו 3 מסמכים"));
        auto *b = new MPickBarButton(QStringLiteral("ביטול הבחירה"), MPickBarButton::Kind::quiet);
        bar.addButton(b);
        bar.setLayoutDirection(Qt::RightToLeft);
        bar.adjustSize();
        // QRect::right() is the last column inside the rectangle, not the edge after it, so the
        // gaps below subtract one more.
        bar.show();
        // Hebrew: the text first from the right, 22 in; the buttons after it.
        QCOMPARE(bar.width() - 1 - bar.label()->geometry().right(), 22);
        // 12 after the text, then the usual 10 before the first button.
        QCOMPARE(bar.label()->geometry().left() - 1 - b->geometry().right(), 22);
        QCOMPARE(b->geometry().left(), 8);
        // Only the direction changes, and the wide 22 padding must move to the left with the text.
        bar.setLayoutDirection(Qt::LeftToRight);
        bar.adjustSize();
        QCOMPARE(bar.label()->geometry().left(), 22);
    }
};

PELVO_TEST_MAIN(TestPick)
#include "tst_pick.moc"
