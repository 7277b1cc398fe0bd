/*
 * Builds the desk widgets one at a time, drives them with synthetic mouse and key events, and
 * compares their sizes, colours, texts and signals with literal values. QtTest calls initTestCase
 * once and init before each test function and data row, so a test starts in Hebrew with the dark
 * palette off, which the literal colours rely on. A function with a _data twin runs once for each
 * row of that twin. Looks are mostly read through accessors such as fillColor(); the panel's
 * hairline and the descenders are checked on rendered pixels, because there the painting itself is
 * the subject.
 */
#include "Core/data/I18n.h"
#include "Desktop/Components/MSpinner.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Desk/DeskRow.h"
#include "Desktop/Desk/MDeskBar.h"
#include "Desktop/Desk/MDeskEmpty.h"
#include "Desktop/Desk/MDeskHint.h"
#include "Desktop/Desk/MDeskKVBox.h"
#include "Desktop/Desk/MDeskList.h"
#include "Desktop/Desk/MDeskPanelHead.h"
#include "Desktop/Desk/MDeskRoller.h"
#include "Desktop/Desk/MDeskSearch.h"
#include "Desktop/Desk/MDeskSmallBtn.h"
#include "Desktop/Desk/MDeskToggle.h"
#include "Desktop/Desk/MDeskChip.h"
#include "Desktop/Desk/MDeskFilter.h"
#include "Desktop/Desk/MDeskKV.h"
#include "Desktop/Desk/MDeskPanel.h"
#include "Desktop/Desk/MDeskPanelBtn.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Components/MFieldHint.h"
#include "Desktop/Style/Palette.h"
#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QtMath>

using namespace ViewkitTest;

// The desk page frame, its bar controls, side-panel pieces, filters and chips,
// and the preview model.
class TestDeskKit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the first test. Nothing later in this class turns the dark palette on, so
    // the colour literals hold for the whole run.
    void initTestCase()
    {
        setUp();
        useDark(false);
    }

    // Runs again before every test and data row. A failed check returns from its test at once and
    // skips the language reset at the end, so the reset here keeps English from leaking into the
    // next test.
    void init() { useLang(QStringLiteral("he")); }

    void deskRowsListInTheTable()
    {
        // The value has no id of its own; DeskRow puts one beside it, and that is what the table
        // lists.
        struct Receipt
        {
            int number;
        };
        MDeskTable table(QStringLiteral("receipts"));
        const auto cell = [](const DeskRow<Receipt> &r, bool) { return DeskCell{QString::number(r.v.number)}; };
        table.setCols<DeskRow<Receipt>>({{"num", "מספר", 80, false, {}, std::nullopt, cell}});
        // In each pair the id comes first and the value second, so {"r-1", {1}} is listed as "r-1"
        // by flatIds().
        table.setRows(QList<DeskRow<Receipt>>{{"r-1", {1}}, {"r-2", {2}}});
        QCOMPARE(table.flatIds(), (QStringList{"r-1", "r-2"}));
    }

    void searchField()
    {
        // The host owns the bar, so widgets made with new below need no delete; they go when the
        // host leaves scope.
        QWidget host;
        auto *bar = new MDeskBar(&host);
        auto *search = new MDeskSearch(QStringLiteral("שם, מספר עוסק, טלפון או אימייל"));
        bar->addWidget(search);
        bar->addStretch();
        host.resize(800, 40);
        bar->resize(800, 40);
        host.show();
        // 210 is the width where there is room to spare; the crowded bar in the next test presses
        // the same kind of field to 120.
        QCOMPARE(search->width(), 210);
        QCOMPARE(search->height(), 24);
        QVERIFY(search->hintView()->shown());
        QVERIFY(!search->clearButton()->isVisible());
        QStringList seen;
        connect(search, &MDeskSearch::textChanged, [&seen](const QString &t) { seen.append(t); });
        search->edit()->setFocus();
        typeText(search->edit(), QStringLiteral("אב"));
        QCOMPARE(seen, (QStringList{"א", "אב"})); // every keystroke, no delay
        QVERIFY(!search->hintView()->shown());
        QVERIFY(search->clearButton()->isVisible());
        // The button empties the text, and the hint comes back because it depends on the field
        // being empty, not on the focus.
        QTest::mouseClick(search->clearButton(), Qt::LeftButton);
        QCOMPARE(search->text(), QString());
        QVERIFY(search->hintView()->shown());
        QTest::keyClicks(search->edit(), QStringLiteral("x"));
        QTest::keyClick(search->edit(), Qt::Key_Escape);
        QCOMPARE(search->text(), QString());
        // Escape clears as the button does, and the clearing is signalled like typing: the last
        // text heard is the empty one, after "x".
        QCOMPARE(seen.last(), QString());
    }

    void searchShrinksInACrowdedBar()
    {
        QWidget host;
        auto *bar = new MDeskBar(&host);
        auto *search = new MDeskSearch(QStringLiteral("חיפוש"));
        bar->addWidget(search);
        // Small buttons do not shrink (their minimum equals their size hint), so four long ones in
        // 500 pixels leave the whole shortage to the search field.
        for (int i = 0; i < 4; ++i)
            bar->addWidget(new MDeskSmallBtn(QStringLiteral("כפתור ארוך למדי"), std::nullopt, false, false, {}));
        bar->resize(500, 40);
        host.show();
        QCOMPARE(search->width(), 120);
    }

    void smallButton()
    {
        int runs = 0;
        // The first flag picks the look: false gives a grey fill and weight 500, true a blue fill,
        // white ink and weight 600.
        MDeskSmallBtn grey(QStringLiteral("ייצוא ל-CSV"), Icons::Download(), false, false, [&runs] { ++runs; });
        MDeskSmallBtn blue(QStringLiteral("לקוח חדש"), Icons::Plus(), true, false, {});
        grey.show();
        QCOMPARE(grey.height(), 24);
        QCOMPARE(grey.titleWeight(), 500.0);
        QCOMPARE(blue.titleWeight(), 600.0);
        QCOMPARE(blue.inkColor(), QColor(Qt::white));
        QCOMPARE(blue.fillColor(), argb(0xFF1F6FD1));
        QCOMPARE(grey.fillColor(), argb(0xFFE6E6EB));
        QCOMPARE(grey.minimumSizeHint(), grey.sizeHint()); // never shrinks
        QTest::mouseClick(&grey, Qt::LeftButton);
        QCOMPARE(runs, 1);
        // Taken before the button is busy, to show below that swapping the icon for the spinner
        // barely moves the width and so does not push its neighbours.
        const int width = grey.sizeHint().width();
        grey.setBusy(true);
        QVERIFY(grey.spinner()->isVisible());
        // A busy button swallows the click: runs stays at 1 here and reaches 2 once setBusy(false)
        // has made the button live again.
        QTest::mouseClick(&grey, Qt::LeftButton);
        QCOMPARE(runs, 1);
        QVERIFY(qAbs(grey.sizeHint().width() - width) <= 2); // the title stays, the spinner takes the icon's place
        grey.setBusy(false);
        QVERIFY(!grey.spinner()->isVisible());
        QTest::mouseClick(&grey, Qt::LeftButton);
        QCOMPARE(runs, 2);
        MDeskSmallBtn iconOnly(QString(), Icons::Refresh(), false, false, {});
        // With no title there is no gap to add: 9 of padding, 12 of icon and 9 of padding make 30.
        QCOMPARE(iconOnly.sizeHint(), QSize(9 + 12 + 9, 24));
    }

    void toggle()
    {
        MDeskToggle t(QStringLiteral("גם לקוחות לא פעילים"), false);
        t.show();
        QSignalSpy spy(&t, &MDeskToggle::onChanged);
        QCOMPARE(t.fillColor(), argb(0xFFE6E6EB));
        QTest::mouseClick(&t, Qt::LeftButton);
        QVERIFY(t.isOn());
        QCOMPARE(t.fillColor(), argb(0xFFDCE6F5));
        QCOMPARE(t.tickColor(), argb(0xFF1F6FD1));
        QTest::mouseClick(&t, Qt::LeftButton);
        QVERIFY(!t.isOn());
        // One signal per click, for switching on as well as off.
        QCOMPARE(spy.count(), 2);
        QCOMPARE(t.height(), 24);
    }

    void roller()
    {
        int prev = 0;
        int next = 0;
        // The false after the label closes the way forward, so the first click on that arrow
        // counts nothing until setCanNext(true).
        MDeskRoller r(QStringLiteral("מרץ"), false, QStringLiteral("החודש הקודם"), QStringLiteral("החודש הבא"),
                      [&prev] { ++prev; }, [&next] { ++next; });
        r.show();
        QCOMPARE(r.height(), 24);
        // The label has a floor of 96, which is what lets the month change without moving the
        // arrows.
        QVERIFY(r.labelText()->width() >= 96);
        const QRect forwardAt = r.forwardButton()->geometry();
        QTest::mouseClick(r.forwardButton(), Qt::LeftButton);
        QTest::mouseClick(r.backButton(), Qt::LeftButton);
        QCOMPARE(next, 0);
        QCOMPARE(prev, 1);
        r.setLabel(QStringLiteral("מאי"));
        QCOMPARE(r.forwardButton()->geometry(), forwardAt); // short labels: the arrows stay put
        r.setCanNext(true);
        QTest::mouseClick(r.forwardButton(), Qt::LeftButton);
        QCOMPARE(next, 1);
        // Hebrew: the back arrow is at the right.
        QVERIFY(r.backButton()->geometry().left() > r.forwardButton()->geometry().left());
        // Tab reaches each arrow, Space steps, and a reader hears what each step is.
        for (QAbstractButton *arrow : {r.backButton(), r.forwardButton()})
            QVERIFY(arrow->focusPolicy() & Qt::TabFocus);
        // The key event goes straight to the button, so this step needs neither an active window
        // nor a real Tab walk; the focus policy is checked apart, above.
        QTest::keyClick(r.backButton(), Qt::Key_Space);
        QCOMPARE(prev, 2);
        // The expected name goes through I18n::t like the shown one, so the check follows the
        // catalogue's text and not the key.
        QCOMPARE(QAccessible::queryAccessibleInterface(r.backButton())->text(QAccessible::Name),
                 I18n::t(QStringLiteral("החודש הקודם")));
        QCOMPARE(QAccessible::queryAccessibleInterface(r.forwardButton())->text(QAccessible::Name),
                 I18n::t(QStringLiteral("החודש הבא")));
    }

    // The rows fit page width less 560, held between 230 and 290: 800 gives 240, 850 gives 290,
    // 700 would give 140 and stops at 230. A width of 0 is a case of its own, since the same sum
    // would end at 230 and not at 290.
    void panelWidth_data()
    {
        QTest::addColumn<qreal>("page");
        QTest::addColumn<qreal>("width");
        QTest::newRow("unknown") << 0.0 << 290.0;
        QTest::newRow("700") << 700.0 << 230.0;
        QTest::newRow("790") << 790.0 << 230.0;
        QTest::newRow("800") << 800.0 << 240.0;
        QTest::newRow("850") << 850.0 << 290.0;
        QTest::newRow("2000") << 2000.0 << 290.0;
    }

    void panelWidth()
    {
        QFETCH(qreal, page);
        MDeskPanel panel;
        panel.setPageWidth(page);
        // QTEST wants the exact type of the data column, hence the cast of the int width to qreal.
        QTEST(qreal(panel.width()), "width");
    }

    void listFrameInHebrew()
    {
        MDeskList list;
        // The table's place takes another widget as well, here the line for an empty list, and
        // table() then returns that widget.
        list.setTable(new MDeskEmpty(QStringLiteral("עוד אין לקוחות")));
        list.panel()->addWidget(new MDeskHint(QStringLiteral("בחרו לקוח כדי לראות את פרטיו")));
        for (int i = 0; i < 30; ++i)
            list.panel()->addWidget(new MDeskPanelBtn(QStringLiteral("פעולה"), false, false, std::nullopt, {}));
        list.resize(1000, 500);
        list.show();
        QCOMPARE(list.bar()->height(), 40);
        // The panel stands at the left, the table takes what is left at the right.
        QCOMPARE(list.panel()->geometry().left(), 0);
        QCOMPARE(list.table()->geometry().left(), list.panel()->width());
        // QRect::right() is the last pixel inside, so 999 means the table reaches the edge of the
        // 1000 wide list.
        QCOMPARE(list.table()->geometry().right(), 999);
        // Taller than the window: it scrolls, with no bar showing.
        QVERIFY(list.panel()->scroll()->verticalScrollBar()->maximum() > 0);
        QVERIFY(!list.panel()->scroll()->verticalScrollBar()->isVisible());
        // Its hairline runs along its right edge, facing the table.
        const QImage img = list.panel()->grab().toImage();
        // The last pixel column carries the line, and two columns further in the panel's own fill
        // shows again. Widget coordinates serve as image coordinates here, which agree at a device
        // pixel ratio of 1.
        QCOMPARE(img.pixelColor(list.panel()->width() - 1, 250), QColor(W::c().deskLine));
        QCOMPARE(img.pixelColor(list.panel()->width() - 3, 5), QColor(W::c().deskBar));
    }

    void panelButtonLooks()
    {
        // The first flag asks for the blue look and the second for the danger look; with both set,
        // blue wins and the ink is white, not red.
        MDeskPanelBtn both(QStringLiteral("ביטול מסמך"), true, true, Icons::Trash(), {});
        QCOMPARE(both.inkColor(), QColor(Qt::white));
        QCOMPARE(both.fillColor(), argb(0xFF1F6FD1));
        // Danger alone recolours the title and the icon; the fill stays the grey of an ordinary
        // button.
        MDeskPanelBtn danger(QStringLiteral("מחיקה"), false, true, Icons::Trash(), {});
        QCOMPARE(danger.inkColor(), argb(0xFFB3261E));
        QCOMPARE(danger.iconColor(), argb(0xFFB3261E));
        QCOMPARE(danger.fillColor(), argb(0xFFE6E6EB));
        int runs = 0;
        MDeskPanelBtn plain(QStringLiteral("עריכה"), false, false, std::nullopt, [&runs] { ++runs; });
        plain.resize(250, 30);
        plain.show();
        QCOMPARE(plain.height(), 30);
        // Pressed 3 pixels from the corner, away from the title, to show that the whole face takes
        // the click.
        QTest::mouseClick(&plain, Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(runs, 1);
    }

    void keyValueLine()
    {
        MDeskKV kv(QStringLiteral("יתרה"), QStringLiteral("₪1,234.00"));
        QCOMPARE(kv.valueLines(260), 1);
        // A value that fits on one line asks for no more than the size hint; the address below
        // wraps at 230 and must ask for more.
        QCOMPARE(kv.heightForWidth(260), kv.sizeHint().height());
        MDeskKV longOne(QStringLiteral("כתובת"), QStringLiteral("רחוב הרצל 12, קומה 3, דירה 7, תל אביב-יפו 6100000"));
        QVERIFY(longOne.valueLines(230) > 1);
        QVERIFY(longOne.heightForWidth(230) > kv.heightForWidth(230));
    }

    // Every letter of a line fits the height the line asks for: descenders and
    // the commas of amounts are not cut at the bottom.
    void keyValueLineHoldsItsDescenders_data()
    {
        // The columns are QString, and the plain literals for the language still fit, because
        // QtTest turns a streamed const char pointer into a QString.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("lang");
        QTest::newRow("amount he") << QStringLiteral("יתרה") << QStringLiteral("₪1,234,567.00") << "he";
        QTest::newRow("amount en") << QStringLiteral("יתרה") << QStringLiteral("₪1,234,567.00") << "en";
        QTest::newRow("letters") << QStringLiteral("שם") << QStringLiteral("Gypsy jazz; quay") << "en";
        QTest::newRow("two lines") << QStringLiteral("כתובת")
                                   << QStringLiteral("רחוב הרצל 12, קומה 3, דירה 7, תל אביב-יפו 6100000, ישראל") << "he";
    }

    void keyValueLineHoldsItsDescenders()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, lang);
        // Set before the widgets are made, so that texts, fonts and the direction read two lines
        // below belong to the row's language.
        useLang(lang);
        QWidget host;
        host.setLayoutDirection(Theme::direction());
        MDeskKV kv(key, value, &host);
        const int width = 240;
        const int asked = kv.heightForWidth(width);
        // Drawn into room to spare below: nothing may fall below the asked height.
        kv.setGeometry(0, 0, width, asked + 12);
        // Starts fully transparent so that a pixel with alpha above 0 can only be something the
        // line has drawn.
        QImage image(kv.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // DrawChildren without the window background flag leaves the backdrop out; with it the
        // rows below would be filled and counted as ink.
        kv.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        int below = 0;
        // Scans just the 12 spare rows from the asked height down; a comma or the tail of a "y"
        // reaching there would be cut in a real layout.
        for (int y = asked; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 0)
                    ++below;
        QCOMPARE(below, 0);
        useLang(QStringLiteral("he"));
    }

    void filter()
    {
        // These locals are declared before the host, so they outlive the filter that captures them
        // by reference.
        int built = 0;
        QStringList picked;
        QWidget host;
        auto *f = new MDeskFilter(QStringLiteral("סטטוס"), false, [&](QMenu *menu) {
            ++built;
            menu->addAction(QStringLiteral("הכול"), [&picked] { picked.append("all"); });
            menu->addAction(QStringLiteral("שולם"), [&picked] { picked.append("paid"); });
        }, &host);
        host.show();
        QCOMPARE(f->fillColor(), argb(0xFFE6E6EB));
        QCOMPARE(f->weight(), 400.0);
        QTest::mouseClick(f, Qt::LeftButton);
        // The click has returned while the menu is still up, so opening does not block and the
        // test can go on with the menu.
        QVERIFY(f->menu());
        QCOMPARE(f->menu()->actions().size(), 2);
        // trigger() runs the action without closing the menu, hence the explicit close() below.
        f->menu()->actions().at(1)->trigger();
        QCOMPARE(picked, QStringList{"paid"});
        QVERIFY(!f->on()); // until the page says otherwise
        f->menu()->close();
        // The page confirms a pick by handing back a text and true, and this call is what turns
        // the fill, ink and weight to the picked look.
        f->setText(QStringLiteral("שולם"), true);
        QCOMPARE(f->fillColor(), argb(0xFFDCE6F5));
        QCOMPARE(f->inkColor(), argb(0xFF246DC8));
        QCOMPARE(f->weight(), 600.0);
        f->openMenu()->close();
        QCOMPARE(built, 2); // afresh on each opening
        QCOMPARE(f->height(), 24);
    }

    // The tone travels as an int and is cast back to Tone in chip().
    void chip_data()
    {
        QTest::addColumn<int>("tone");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("fill");
        QTest::newRow("good") << int(Tone::good) << argb(0xFF17723C) << argb(0xFFE2F4E8);
        QTest::newRow("warn") << int(Tone::warn) << argb(0xFFB4410F) << argb(0xFFFDEBDD);
        QTest::newRow("crit") << int(Tone::crit) << argb(0xFFB3261E) << argb(0xFFFCE4E2);
        QTest::newRow("plain") << int(Tone::plain) << argb(0xFF55555C) << argb(0xFFEBEBEF);
        QTest::newRow("info") << int(Tone::info) << argb(0xFF1F5FB0) << argb(0xFFE1ECFA);
    }

    void chip()
    {
        QFETCH(int, tone);
        // The colours are static functions of the tone alone, so they can be checked before a chip
        // exists.
        QTEST(MDeskChip::textColor(Tone(tone)), "text");
        QTEST(MDeskChip::fillColor(Tone(tone)), "fill");
        MDeskChip shortChip(QStringLiteral("פתוח"), Tone(tone));
        MDeskChip longChip(QStringLiteral("נשלח ללקוח וממתין לתשובה"), Tone(tone));
        QCOMPARE(shortChip.sizeHint().height(), 18);
        QVERIFY(longChip.sizeHint().width() > shortChip.sizeHint().width());
        // The minimum equals the wish, so a layout cannot squeeze a long chip and cut its text.
        QCOMPARE(longChip.minimumSizeHint(), longChip.sizeHint());
    }

    void panelHeadAndBoxes()
    {
        MDeskPanelHead head(QStringLiteral("כהן ובניו בע״מ"), QString(), Icons::Client());
        // Without a second text there is no label for it at all, so callers must expect null here.
        QVERIFY(!head.subText());
        MDeskPanelHead withSub(QStringLiteral("כהן"), QStringLiteral("עוסק 123"), Icons::Client());
        QVERIFY(withSub.subText());
        QCOMPARE(withSub.titleText()->textFont().pixelSize(), 14);
        // A long title stops after two lines.
        MDeskPanelHead longTitle(QStringLiteral("שם ארוך מאוד מאוד של לקוח שלא נגמר ועוד ועוד ועוד ועוד מילים"),
                                 QString(), Icons::Client());
        const QFontMetricsF fm(longTitle.titleText()->textFont());
        // At 80 pixels this title would need many lines, so the limit of two is really tested. The
        // line spacing is fractional, so its double is rounded up to compare with a whole height.
        QVERIFY(longTitle.titleText()->heightForWidth(80) <= qCeil(2 * fm.lineSpacing()));
        MDeskKVBox box;
        box.addWidget(new MDeskKV(QStringLiteral("טלפון"), QStringLiteral("050-1234567")));
        QCOMPARE(box.lines()->contentsMargins(), QMargins(12, 12, 12, 12));
        QCOMPARE(box.lines()->spacing(), 8);
    }
};

// The class with Q_OBJECT is declared in a source file, so its moc output has to be included after
// it, on the next line.
PELVO_TEST_MAIN(TestDeskKit)
#include "tst_deskkit.moc"
