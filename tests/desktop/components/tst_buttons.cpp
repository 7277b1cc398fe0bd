/*
 * Checks the clickable and hoverable components through the sizes, colours and rectangles they
 * report, and through simulated pointer events. Counters raised by the actions show whether a
 * click got through, and signal spies show how often a state changed. The language is set once,
 * while the light appearance is restored before each test, so expected colours are the light ones
 * unless a test turns the dark on. Widgets created with a host belong to it and go with it at the
 * end of the test.
 */
#include "Desktop/Components/HoverRow.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MHover.h"
#include "Desktop/Components/MLink.h"
#include "Desktop/Components/MPill.h"
#include "Desktop/Components/MRowButton.h"
#include "Desktop/Components/MSpinner.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QtMath>

using namespace ViewkitTest;

// Buttons, links, hover trackers and pills: sizes, looks, states and clicks.
class TestButtons : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        useLang(QStringLiteral("he"));
    }

    // Qt Test runs this before each test function and each data row, so a test that fails while
    // the dark appearance is on does not pass it to the next.
    void init() { useDark(false); }

    void sizes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("small");
        QTest::addColumn<bool>("tall");
        QTest::addColumn<int>("height");   // -1: as high as the row
        QTest::addColumn<qreal>("title");
        // 0 stands for no minimum; the test then also checks that the button stays narrower than
        // 140.
        QTest::addColumn<int>("minWidth");
        QTest::newRow("grey") << int(MBtnKind::grey) << false << false << 36 << 11.9 << 0;
        QTest::newRow("small") << int(MBtnKind::blue) << true << false << 30 << 11.05 << 0;
        QTest::newRow("tall") << int(MBtnKind::blue) << false << true << 42 << 12.665 << 140;
        // Small decides the height and the text size, while tall still brings its minimum width of
        // 140.
        QTest::newRow("small and tall") << int(MBtnKind::grey) << true << true << 30 << 11.05 << 140;
        QTest::newRow("tall link") << int(MBtnKind::link) << false << true << -1 << 12.665 << 140;
    }

    void sizes()
    {
        QFETCH(int, kind);
        QFETCH(bool, small);
        QFETCH(bool, tall);
        MBtn b(QStringLiteral("שמירה"), MBtnKind(kind));
        b.setSmall(small);
        b.setTall(tall);
        const QSize hint = b.sizeHint();
        QFETCH(int, height);
        if (height > 0)
            QCOMPARE(hint.height(), height);
        else
            QVERIFY(hint.height() < 30); // a link is as high as its text
        QTEST(b.titleSize(), "title");
        QFETCH(int, minWidth);
        QVERIFY(hint.width() >= minWidth);
        // Shows that the caption alone needs less than 140, so in the tall rows the width must
        // come from the minimum.
        if (minWidth == 0)
            QVERIFY(hint.width() < 140);
    }

    void paddingAroundTheCaption()
    {
        MBtn normal(QStringLiteral("שמירה"), MBtnKind::grey);
        // Serves as the measure without padding: grey minus link leaves the 16 on each side, 32 in
        // all.
        MBtn link(QStringLiteral("שמירה"), MBtnKind::link);
        MBtn small(QStringLiteral("שמירה"), MBtnKind::grey);
        small.setSmall(true);
        // Same caption: the widths differ by the padding on both sides.
        QCOMPARE(normal.sizeHint().width() - link.sizeHint().width(), 2 * 16);
        // The small button has a smaller font, so its width cannot be compared with the others. It
        // is rebuilt from the measured caption plus 13 on each side, rounded up to a whole pixel.
        const qreal smallText = Kit::textWidth(QStringLiteral("שמירה"), Kit::font(11.05, 600));
        QCOMPARE(small.sizeHint().width(), qCeil(smallText + 2 * 13));
    }

    void looksOfTheKinds()
    {
        MBtn blue(QStringLiteral("אישור"), MBtnKind::blue);
        QCOMPARE(blue.fillColor(), QColor(W::c().blue));
        QCOMPARE(blue.captionColor(), QColor(Qt::white));
        useDark(true);
        QCOMPARE(blue.fillColor(), argb(0xFF246DC8)); // the same in the dark
        QCOMPARE(blue.captionColor(), QColor(Qt::white));
        useDark(false);

        MBtn danger(QStringLiteral("מחיקה"), MBtnKind::danger);
        // A danger button has no fill at rest; only its caption carries the colour.
        QCOMPARE(danger.fillColor().alpha(), 0);
        QCOMPARE(danger.captionColor(), argb(0xFFB3261E));
        MBtn ghost(QStringLiteral("ביטול"), MBtnKind::ghost);
        // The alpha comes first: 0x99 is 153 of 255, black at 60%. The plain caption below has
        // 0xE6, 230 of 255, about 90%.
        QCOMPARE(ghost.captionColor(), argb(0x99000000));
        MBtn link(QStringLiteral("הורדה"), MBtnKind::link);
        QCOMPARE(link.captionColor(), argb(0xFF246DC8));
        MBtn plain(QStringLiteral("x"), MBtnKind::plain);
        QCOMPARE(plain.captionColor(), argb(0xE6000000));
    }

    void raisedGreyFollowsTheAppearance()
    {
        MBtn b(QStringLiteral("עריכה"), MBtnKind::grey);
        b.setTall(true);
        QVERIFY(b.raised());
        QCOMPARE(b.fillColor(), QColor(Qt::white));
        QVERIFY(b.graphicsEffect()); // the two shadows
        // The same button lives through the switch, so it must update itself: the white fill turns
        // dark and the shadow effect is taken off, not just left unpainted.
        useDark(true);
        QVERIFY(!b.raised());
        QCOMPARE(b.fillColor(), argb(0xFF2F3032));
        QVERIFY(!b.graphicsEffect());
        useDark(false);
        b.setSmall(true); // small and tall: still raised
        QVERIFY(b.raised());
    }

    void hoverBrightensBlueAndGreyOnly()
    {
        QWidget host;
        auto *blue = new MBtn(QStringLiteral("אישור"), MBtnKind::blue, &host);
        auto *grey = new MBtn(QStringLiteral("עריכה"), MBtnKind::grey, &host);
        auto *danger = new MBtn(QStringLiteral("מחיקה"), MBtnKind::danger, &host);
        host.show();
        // Taken before the pointer arrives, since the checks below measure the change from these
        // colours.
        const QColor blueBefore = blue->fillColor();
        const QColor greyBefore = grey->fillColor();
        const QColor dangerInk = danger->captionColor();
        hover(blue, true);
        hover(grey, true);
        hover(danger, true);
        QVERIFY(blue->hovered());
        // Brightening adds a share of the full 255 to a channel, capped at 255. For blue, 0.03 *
        // 255 = 7.65 rounds to 8, so a red of 36 becomes 44; for grey, 0.05 * 255 = 12.75 rounds
        // to 13.
        QCOMPARE(blue->fillColor().red(), qMin(255, blueBefore.red() + qRound(0.03 * 255)));
        QCOMPARE(grey->fillColor().blue(), qMin(255, greyBefore.blue() + qRound(0.05 * 255)));
        QCOMPARE(danger->captionColor(), dangerInk);
        hover(blue, false);
        // Leaving gives back the exact colour, so repeated hovering cannot make the button drift
        // lighter.
        QCOMPARE(blue->fillColor(), blueBefore);
    }

    void clickRunsTheAction()
    {
        int runs = 0;
        MBtn b(QStringLiteral("שמירה"), MBtnKind::blue, [&runs] { ++runs; });
        // No layout manages this button, so it needs its size before the clicks near its corners
        // can land inside.
        b.resize(b.sizeHint());
        b.show();
        // The whole rectangle, padding included, takes clicks.
        QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(b.width() - 2, b.height() - 2));
        QCOMPARE(runs, 2);
        QCOMPARE(b.cursor().shape(), Qt::PointingHandCursor);
    }

    void busyBlocksClicksAtFullOpacity()
    {
        int runs = 0;
        QWidget host;
        auto *b = new MBtn(QStringLiteral("שמירה"), MBtnKind::blue, [&runs] { ++runs; }, &host);
        b->setIcon(Icons::Check());
        b->setBusy(true);
        host.show();
        b->resize(b->sizeHint());
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(runs, 0);
        QCOMPARE(b->opacity(), 1.0);
        QVERIFY(b->cursor().shape() != Qt::PointingHandCursor);
        // The spinner joins the icon and does not take its place, so both need room.
        QVERIFY(!b->spinnerRect().isEmpty());
        QVERIFY(!b->iconRect().isEmpty());
        // A busy blue button still brightens under the pointer.
        const QColor before = b->fillColor();
        hover(b, true);
        QVERIFY(b->fillColor() != before);
        b->setBusy(false);
        QTest::mouseClick(b, Qt::LeftButton);
        // Exactly one run: the click made while busy was dropped, not kept for later.
        QCOMPARE(runs, 1);
    }

    void disabledDimsAndNeverBrightens()
    {
        int runs = 0;
        QWidget host;
        auto *b = new MBtn(QStringLiteral("שמירה"), MBtnKind::grey, [&runs] { ++runs; }, &host);
        b->setDisabled(true);
        host.show();
        b->resize(b->sizeHint());
        QCOMPARE(b->opacity(), 0.45);
        const QColor before = b->fillColor();
        hover(b, true);
        QCOMPARE(b->fillColor(), before);
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(runs, 0);
        QVERIFY(b->cursor().shape() != Qt::PointingHandCursor);
        b->setBusy(true); // busy and disabled: looks disabled, shows the spinner
        // Disabled wins over busy, which alone would keep the opacity at 1.0.
        QCOMPARE(b->opacity(), 0.45);
        QVERIFY(!b->spinnerRect().isEmpty());
    }

    void disabledContainerBlocksTheButton()
    {
        int runs = 0;
        QWidget host;
        auto *b = new MBtn(QStringLiteral("שמירה"), MBtnKind::grey, [&runs] { ++runs; }, &host);
        host.show();
        b->resize(b->sizeHint());
        // Qt passes the disabled state on to children, so the button has to react to it without
        // its own setter being called, and get its hand cursor back when the host is enabled
        // again.
        host.setEnabled(false);
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(runs, 0);
        QVERIFY(b->cursor().shape() != Qt::PointingHandCursor);
        host.setEnabled(true);
        QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
    }

    void readingOrderFollowsTheDirection()
    {
        MBtn b(QStringLiteral("שמירה"), MBtnKind::blue);
        b.setIcon(Icons::Check());
        // Busy with an icon, so that all three parts are present and their order can be compared.
        b.setBusy(true);
        b.resize(200, 36);
        b.setLayoutDirection(Qt::RightToLeft);
        // Spinner, icon and caption follow the reading order: the spinner stands rightmost here
        // and leftmost after the switch below. The rectangles must therefore follow a change of
        // direction on a living button.
        QVERIFY(b.spinnerRect().left() > b.iconRect().left());
        QVERIFY(b.iconRect().left() > b.titleRect().left());
        b.setLayoutDirection(Qt::LeftToRight);
        QVERIFY(b.spinnerRect().left() < b.iconRect().left());
        QVERIFY(b.iconRect().left() < b.titleRect().left());
    }

    void wideStretchesAndLongTitlesStayOnOneLine()
    {
        QWidget host;
        auto *row = new QHBoxLayout(&host);
        auto *wide = new MBtn(QStringLiteral("המשך"), MBtnKind::blue, &host);
        wide->setWide(true);
        row->addWidget(wide);
        host.resize(500, 60);
        host.show();
        // The host is 500 wide; the limit of 400 leaves room for the layout's margins, whose size
        // depends on the style.
        QVERIFY(wide->width() > 400);
        // Caption centred in the wide button.
        QVERIFY(qAbs(wide->titleRect().center().x() - wide->width() / 2.0) < 2);

        MBtn longOne(QStringLiteral("כותרת ארוכה מאוד שלא נכנסת בכפתור הצר הזה בכלל"), MBtnKind::grey);
        longOne.resize(80, 36);
        // In a button 80 wide with 16 of padding the caption must end by 64; the extra 1 allows
        // for rounding.
        QVERIFY(longOne.titleRect().right() <= 80 - 16 + 1);
        // The long caption keeps the height of a single line, so it does not wrap.
        QCOMPARE(longOne.sizeHint().height(), 36);
    }

    void link()
    {
        int runs = 0;
        QWidget host;
        auto *l = new MLink(QStringLiteral("יציאה"), 13.8, &host);
        l->setAction([&runs] { ++runs; });
        host.show();
        l->resize(l->sizeHint());
        // The reported size is 0.85 of the one given: 13.8 * 0.85 = 11.73.
        QCOMPARE(l->textSize(), 11.73);
        QVERIFY(!l->underlined());
        hover(l, true);
        QVERIFY(l->underlined());
        hover(l, false);
        QVERIFY(!l->underlined());
        QTest::mouseClick(l, Qt::LeftButton);
        QCOMPARE(runs, 1);
        QCOMPARE(l->cursor().shape(), Qt::PointingHandCursor);
    }

    void hoverTracker()
    {
        MHover h(0);
        auto *label = new QLabel(QStringLiteral("x"));
        h.setContent(label);
        QList<bool> seen;
        h.onHover([&seen](bool on) { seen.append(on); });
        QSignalSpy spy(&h, &MHover::hoverChanged);
        h.show();
        hover(&h, true);
        QVERIFY(h.on());
        QCOMPARE(h.value(), 1.0); // no animation: at once
        hover(&h, false);
        // The first false comes from registering: onHover reports the current state at once. The
        // signal reports changes only, hence three entries here but two emissions.
        QCOMPARE(seen, (QList<bool>{false, true, false}));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(h.cursor().shape(), Qt::ArrowCursor);

        MHover slow(0.2);
        slow.show();
        hover(&slow, true);
        // With a duration, on() switches at once while value() still travels to 1.0. The check
        // below 1.0 has to follow the hover directly, before the animation ends.
        QVERIFY(slow.on());
        QVERIFY(slow.value() < 1.0);
        QTRY_COMPARE(slow.value(), 1.0);
    }

    void rowButton()
    {
        int runs = 0;
        QWidget host;
        auto *row = new MRowButton(8, W::c().hover, &host);
        auto *label = new QLabel(QStringLiteral("שורה"));
        row->setLabel(label);
        row->setAction([&runs] { ++runs; });
        row->resize(300, 40);
        host.resize(300, 40);
        host.show();
        QSignalSpy spy(row, &MRowButton::highlightChanged);
        hover(row, true);
        QVERIFY(row->highlight());
        hover(row, false);
        QVERIFY(!row->highlight());
        row->setPicked(true);
        QVERIFY(row->highlight());
        hover(row, true);
        hover(row, false);
        QVERIFY(row->highlight()); // picked stays highlighted after the pointer leaves
        // Hover on, hover off and picking make three changes. Hovering a picked row adds none,
        // because its highlight is already on and stays on.
        QCOMPARE(spy.count(), 3);
        QTRY_COMPARE(row->highlightValue(), 1.0);
        // The label does not swallow clicks: the whole row is the button.
        QTest::mouseClick(row, Qt::LeftButton, {}, label->geometry().center());
        QCOMPARE(runs, 1);
    }

    // A button that says the words drawn in it leaves out a mark drawn beside them
    // (a chevron, an arrow, a dot), which a reader would say as a symbol.
    void spokenWordsLeaveOutDrawnMarks_data()
    {
        QTest::addColumn<QString>("mark");
        QTest::newRow("chevron") << QStringLiteral("‹");
        QTest::newRow("the other chevron") << QStringLiteral("›");
        QTest::newRow("arrow") << QStringLiteral("←");
        QTest::newRow("dot") << QStringLiteral("•");
    }

    void spokenWordsLeaveOutDrawnMarks()
    {
        QFETCH(QString, mark);
        // Painting nothing is enough here, as the spoken name comes from the texts inside the
        // button and not from what is drawn.
        struct Row : MHandButton
        {
            void paintEvent(QPaintEvent *) override {}
        } button;
        // The layout hands the texts added to it over to the button, which deletes them.
        auto *row = new QHBoxLayout(&button);
        row->addWidget(new MText(QStringLiteral("7 חשבוניות שהתקבלו")));
        row->addWidget(new MText(QStringLiteral("7 מחכות להשלמה")));
        row->addWidget(new MText(mark));
        button.show();
        // No name is set on the button, so it has to be put together from the two texts, joined by
        // a space and without the mark.
        QCOMPARE(QAccessible::queryAccessibleInterface(&button)->text(QAccessible::Name),
                 QStringLiteral("7 חשבוניות שהתקבלו 7 מחכות להשלמה"));
    }

    void hoverRowPaintsBehind()
    {
        QWidget view;
        view.resize(100, 30);
        HoverRow *hr = hoverRow(&view, 6, Color(QColor(Qt::red)));
        view.show();
        QVERIFY(!hr->on());
        hover(&view, true);
        QVERIFY(hr->on());
        // The colour fades in, so the picture must wait for the full value; an earlier grab would
        // show a mix with the background.
        QTRY_COMPARE(hr->value(), 1.0);
        const QImage img = view.grab().toImage();
        // The middle of the 100 by 30 view, away from the edges and corners.
        QCOMPARE(img.pixelColor(50, 15), QColor(Qt::red));
        hover(&view, false);
        QTRY_COMPARE(hr->value(), 0.0);
        QCOMPARE(view.cursor().shape(), Qt::ArrowCursor);
    }

    void pill_data()
    {
        QTest::addColumn<int>("tone");
        QTest::addColumn<QColor>("light");
        QTest::newRow("good") << int(Tone::good) << argb(0xFF146C2E);
        QTest::newRow("warn") << int(Tone::warn) << argb(0xFFBF360C);
        QTest::newRow("crit") << int(Tone::crit) << argb(0xFFB3261E);
        QTest::newRow("plain") << int(Tone::plain) << argb(0x99000000);
        QTest::newRow("info") << int(Tone::info) << argb(0xFF246DC8);
    }

    void pill()
    {
        QFETCH(int, tone);
        MPill p(QStringLiteral("שולם"), Tone(tone));
        QTEST(p.textColor(), "light");
        QCOMPARE(p.sizeHint().height(), 28);
        MPill longer(QStringLiteral("שולם חלקית אחרי תזכורת שנייה"), Tone(tone));
        const qreal text = Kit::textWidth(QStringLiteral("שולם חלקית אחרי תזכורת שנייה"), Kit::font(11.22, 400));
        // The padding is 20 for both sides together. The measured text may be a fraction while the
        // hint is in whole pixels, hence the tolerance of 1.
        QVERIFY(qAbs(longer.sizeHint().width() - (text + 20)) <= 1);
        QCOMPARE(longer.minimumSizeHint(), longer.sizeHint()); // never squeezed
    }
};

PELVO_TEST_MAIN(TestButtons)
#include "tst_buttons.moc"
