/*
 * Checks the form controls piece by piece: text direction and padding, the column grid, cards,
 * fields, selects, switches, amounts and info buttons. The tests build small widgets and compare
 * pixel geometry, colours or emitted signals, and some read rendered pixels. The theme is set to
 * light once, because several colours are compared with fixed values. The language is put back to
 * Hebrew before each test function and data row, so an expectation without a language column
 * assumes right to left. Tests that change the language do so before building their widgets,
 * except the one on switching.
 */
#include "Desktop/Components/FieldAlign.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MAmount.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MCardHead.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MFormCols.h"
#include "Desktop/Components/MInfoButton.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MSelect.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MTh.h"
#include "Desktop/Style/Palette.h"
#include "desktop/LayoutCheck.h"
#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>

using namespace ViewkitTest;

// Cards and the form grid, fields, selects, switches, amounts and info buttons.
class TestForms : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        useDark(false);
    }

    // QTest calls this before each test function and again for each data row, so a language
    // switched in one test does not reach the next.
    void init() { useLang(QStringLiteral("he")); }

    // A message reads in the direction of its first strong letter, whatever the
    // window's: its full stop stands at its end.
    void messageReadsInItsOwnDirection_data()
    {
        // The four rows cross two languages with two messages; rtl follows the message in each,
        // never the language.
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("rtl");
        QTest::newRow("Hebrew in English") << "en" << QStringLiteral("הקוד שגוי.") << true;
        QTest::newRow("Hebrew in Hebrew") << "he" << QStringLiteral("הקוד שגוי.") << true;
        QTest::newRow("English in Hebrew") << "he" << QStringLiteral("Wrong code.") << false;
        QTest::newRow("English in English") << "en" << QStringLiteral("Wrong code.") << false;
    }

    void messageReadsInItsOwnDirection()
    {
        QFETCH(QString, lang);
        QFETCH(QString, message);
        QFETCH(bool, rtl);
        useLang(lang);
        QWidget window;
        window.setLayoutDirection(Theme::direction());
        auto *text = new MText(message, &window);
        text->setVerbatim(true);
        text->setMaxLines(0);
        text->setGeometry(0, 0, 300, 40);
        const QList<DrawnText> drawn = drawnTexts(&window);
        // Without this the loop over an empty list would pass with nothing checked.
        QVERIFY(!drawn.isEmpty());
        for (const DrawnText &t : drawn)
            QCOMPARE(t.rtl, rtl);
    }

    // A text's contents margins are its padding: the layout gives it its lines plus
    // the margins, and every line is painted inside them, one line or wrapped.
    void textKeepsInsideItsPadding_data()
    {
        QTest::addColumn<QString>("lang");
        // 0 lets the text wrap freely; 1 holds it to a single line.
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("text");
        const QString longText = QStringLiteral("עוד אין הזמנות מאז החיבור. ההזמנה הבאה ששולמה תופיע כאן עם המסמך שלה.");
        QTest::newRow("he, wrapped") << "he" << 0 << longText;
        QTest::newRow("he, one line") << "he" << 1 << QStringLiteral("הזמנות אחרונות");
        QTest::newRow("en, wrapped") << "en" << 0 << QStringLiteral("No orders since connecting. The next paid order shows here with its document.");
    }
    void textKeepsInsideItsPadding()
    {
        QFETCH(QString, lang);
        QFETCH(int, lines);
        QFETCH(QString, text);
        useLang(lang);
        // The four sides in Qt's order: left, top, right, bottom. The inner width is 260 - 16 - 16
        // = 228, and the padded text must be 4 + 16 = 20 higher than the plain one is at that
        // width. As top and bottom differ, lines painted with the two swapped would leave the
        // expected area.
        const QMargins pad(16, 4, 16, 16);
        QWidget host;
        host.setFixedWidth(260);
        auto *col = new QVBoxLayout(&host);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(0);
        auto *bare = new MText(text);
        auto *padded = new MText(text);
        for (MText *t : {bare, padded}) {
            t->setVerbatim(true);
            t->setMaxLines(lines);
            col->addWidget(t);
        }
        padded->setContentsMargins(pad);
        col->addStretch(1);
        host.resize(260, 400);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // The padded text wraps at its inner width.
        const int inner = lines == 0 ? bare->heightForWidth(260 - pad.left() - pad.right()) : bare->height();
        QCOMPARE(padded->height(), inner + pad.top() + pad.bottom());
        const QList<DrawnText> drawn = drawnTexts(padded);
        QVERIFY(!drawn.isEmpty());
        // Half a pixel of slack on each side allows for fractional text boxes.
        const QRectF inside = QRectF(padded->contentsRect()).adjusted(-0.5, -0.5, 0.5, 0.5);
        for (const DrawnText &t : drawn)
            QVERIFY2(inside.contains(t.box), qPrintable(t.text));
    }

    void formColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // Columns are at least 400 wide with gaps of 16: two need 2 * 400 + 16 = 816 and three
        // need 3 * 400 + 2 * 16 = 1232. Both limits are tested from either side; 1647 is one short
        // of the 1648 that four columns of that width would need.
        QTest::newRow("815") << 815 << 1;
        QTest::newRow("816") << 816 << 2;
        QTest::newRow("1231") << 1231 << 2;
        QTest::newRow("1232") << 1232 << 3;
        QTest::newRow("1647") << 1647 << 3;
        QTest::newRow("narrow") << 200 << 1;
    }

    void formColumns()
    {
        QFETCH(int, width);
        QTEST(MFormCols::columnsFor(width), "columns");
    }

    void formCellsFillInReadingOrder()
    {
        QWidget host;
        auto *box = new QVBoxLayout(&host);
        box->setContentsMargins(0, 0, 0, 0);
        auto *cols = new MFormCols(&host);
        box->addWidget(cols);
        QList<MField *> fields;
        for (int i = 0; i < 3; ++i) {
            fields.append(new MField(QStringLiteral("שדה"), QString()));
            cols->addWidget(fields.last());
        }
        // 816 is the narrowest width with two columns, so each field gets (816 - 16) / 2 = 400.
        host.resize(816, 300);
        host.show();
        QCOMPARE(fields[0]->width(), 400);
        // Right to left: the first cell at the right, the third starts the next row.
        QCOMPARE(fields[0]->geometry().right(), 815);
        // QRect counts its last pixel in right() and bottom(): a right edge at 816 reads as 815,
        // and a bottom needs + 1 before the gap of 16 is added.
        QCOMPARE(fields[1]->geometry().left(), 0);
        QCOMPARE(fields[2]->geometry().top(), fields[0]->geometry().bottom() + 1 + 16);
        // A single field in a wide grid takes one column, not the row.
        host.resize(1300, 300);
        // 1300 is past 1232, so there are three columns: (1300 - 32) / 3 = 422.67, rounded to 423.
        QCOMPARE(fields[0]->width(), qRound((1300 - 2 * 16) / 3.0));
    }

    void cardAndHead()
    {
        MCard card(0);
        auto *head = new MCardHead(QStringLiteral("פרטי העסק"), QStringLiteral("ממלאים פעם אחת"));
        auto *after = new QLabel(QStringLiteral("x"));
        card.addWidget(head);
        card.addWidget(after);
        card.resize(400, 200);
        card.show();
        QCOMPARE(head->geometry().topLeft(), QPoint(0, 0)); // padding 0: against the edge
        QCOMPARE(head->hintText()->geometry().top() - head->titleText()->geometry().bottom() - 1, 3);
        // Here the hint's lower edge is mapped into the card from the hint's height, which already
        // points one past its last row, so unlike the check above it needs no - 1.
        QCOMPARE(after->geometry().top() - head->hintText()->mapTo(&card, QPoint(0, head->hintText()->height())).y(),
                 11);
        // Without a hint there is no hint label at all, and no gap is left for one.
        MCardHead bare(QStringLiteral("כותרת"));
        QVERIFY(!bare.hintText());
        QCOMPARE(bare.sizeHint().height(), bare.titleText()->sizeHint().height());
    }

    void headerCellAndSeparator()
    {
        MTh list(QStringLiteral("לקוח"), true);
        MTh plain(QStringLiteral("לקוח"), false);
        QCOMPARE(list.textFont().pixelSize(), 11);
        QCOMPARE(plain.textFont().pixelSize(), 12);
        QCOMPARE(list.color(), W::c().muted);
        MRowLine line;
        line.resize(500, 40);
        QCOMPARE(line.height(), 1);
        QImage img(500, 1, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        // Passing only DrawChildren leaves out the window background that render() draws by
        // default; it would cover the transparent image and hide the divider's own alpha.
        line.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
        const QColor got = img.pixelColor(10, 0);
        const QColor want = W::c().divider;
        QCOMPARE(got.alpha(), want.alpha());
        QVERIFY(qAbs(got.red() - want.red()) <= 12 && qAbs(got.blue() - want.blue()) <= 12); // premultiplied rounding
    }

    void fieldAlignment_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("ltr");
        QTest::addColumn<bool>("center");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("visual"); // where the text sits
        // In a plain field the expected layout direction is the opposite of the language's, left
        // to right for Hebrew, while the text still sits on the reading side. The visual column is
        // therefore the one a user sees, and a direction of -1 means it is not checked.
        QTest::newRow("he plain") << "he" << false << false << int(Qt::LeftToRight) << int(Qt::AlignRight);
        QTest::newRow("he ltr") << "he" << true << false << int(Qt::RightToLeft) << int(Qt::AlignLeft);
        QTest::newRow("ar plain") << "ar" << false << false << int(Qt::LeftToRight) << int(Qt::AlignRight);
        QTest::newRow("en plain") << "en" << false << false << int(Qt::RightToLeft) << int(Qt::AlignLeft);
        QTest::newRow("ru plain") << "ru" << false << false << int(Qt::RightToLeft) << int(Qt::AlignLeft);
        QTest::newRow("en centre") << "en" << true << true << -1 << int(Qt::AlignHCenter);
    }

    void fieldAlignment()
    {
        QFETCH(QString, lang);
        QFETCH(bool, ltr);
        QFETCH(bool, center);
        QFETCH(int, direction);
        QFETCH(int, visual);
        useLang(lang);
        QLineEdit field;
        fieldAlign(&field, ltr, center);
        if (ltr && !center && Kit::rtlLang()) {
            // Empty, it shows its placeholder on the reading side, the caret beside it.
            const Qt::Alignment empty = QStyle::visualAlignment(field.layoutDirection(), field.alignment());
            // An ltr field in a right-to-left language changes sides: its placeholder stands at
            // the right, and typed text at the left, as the "he ltr" row expects.
            QCOMPARE(int(empty & (Qt::AlignLeft | Qt::AlignRight)), int(Qt::AlignRight));
        }
        // Typed text takes the field's own side.
        field.setText(QStringLiteral("x"));
        field.grab();
        if (direction >= 0)
            QCOMPARE(int(field.layoutDirection()), direction);
        // Left and right in alignment() swap under a right-to-left layout, so the flags alone do
        // not tell the side. visualAlignment() resolves them: a plain AlignLeft in a right-to-left
        // field means the right.
        const Qt::Alignment shown = QStyle::visualAlignment(field.layoutDirection(), field.alignment());
        QCOMPARE(int(shown & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter)), visual);
        // Where the text really sits, typed Hebrew and figures alike.
        field.resize(300, 30);
        field.show();
        for (const QString &text : {QStringLiteral("שלום"), QStringLiteral("12345")}) {
            field.setText(text);
            const QImage img = field.grab().toImage();
            int left = img.width();
            int right = -1;
            for (int y = 0; y < img.height(); ++y) {
                for (int x = 0; x < img.width(); ++x) {
                    if (img.pixelColor(x, y).lightness() < 100) {
                        left = qMin(left, x);
                        right = qMax(right, x);
                    }
                }
            }
            // In the 300 pixel field, text at the right must lie wholly past 200 and text at the
            // left wholly before 100, so text in the middle fits neither. The centred row takes
            // neither branch.
            if (visual == int(Qt::AlignRight))
                QVERIFY2(left > 200, qPrintable(text));
            else if (visual == int(Qt::AlignLeft))
                QVERIFY2(right < 100, qPrintable(text));
        }
    }

    // fieldAlign() is called once; the field has to turn over by itself when the language changes.
    // The directions are again opposite to the language's, as in fieldAlignment().
    void fieldFollowsALanguageSwitch()
    {
        QLineEdit field;
        fieldAlign(&field, false, false);
        field.show();
        QCOMPARE(field.layoutDirection(), Qt::LeftToRight);
        useLang(QStringLiteral("en"));
        QCOMPARE(field.layoutDirection(), Qt::RightToLeft);
    }

    void amountField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // A comma followed by three digits groups thousands, by one or two it is a decimal point,
        // and at the end it is dropped: 12,5 becomes 12.5 but 1,234 becomes 1234.
        QTest::newRow("grouped") << "1,234.50" << "1234.50";
        QTest::newRow("decimal comma") << "12,5" << "12.5";
        QTest::newRow("decimal comma 2") << "12,50" << "12.50";
        QTest::newRow("thousands") << "1,234" << "1234";
        QTest::newRow("spaces") << " 7 " << "7";
        QTest::newRow("trailing comma") << "12," << "12";
    }

    void amountField()
    {
        QFETCH(QString, typed);
        MField field(QStringLiteral("סכום"), QString());
        field.setAmount(true);
        QStringList seen;
        connect(&field, &MField::textChanged, [&seen](const QString &t) { seen.append(t); });
        field.show();
        // Keys arrive one at a time, so the value is normalised at each step. For 12,5 the stored
        // value runs 1, 12, 12, 12.5: the comma changes nothing and must not be signalled.
        QTest::keyClicks(field.edit(), typed);
        QTEST(field.text(), "stored");
        QCOMPARE(field.edit()->text(), typed); // the box keeps what was typed
        QCOMPARE(seen.last(), field.text());
        for (qsizetype i = 1; i < seen.size(); ++i)
            QVERIFY(seen.at(i) != seen.at(i - 1)); // only real changes are signalled
    }

    // Secure wins over amount: a password may contain a comma, so it is stored as typed even with
    // both flags on.
    void secureAmountIsNotNormalised()
    {
        MField field(std::nullopt, QString());
        field.setSecure(true);
        field.setAmount(true);
        field.show();
        QTest::keyClicks(field.edit(), QStringLiteral("1,234"));
        QCOMPARE(field.text(), QStringLiteral("1,234"));
        QCOMPARE(field.edit()->echoMode(), QLineEdit::Password);
    }

    void fieldWithoutCaptionStartsAtTheBox()
    {
        // nullopt means no caption and the box starts at 0; with a caption it moves down by the
        // caption's height and a gap of 5.
        MField bare(std::nullopt, QString());
        MField captioned(QStringLiteral("שם"), QString());
        bare.show();
        captioned.show();
        QVERIFY(!bare.caption());
        QCOMPARE(bare.box()->geometry().top(), 0);
        QCOMPARE(bare.box()->height(), 42);
        QCOMPARE(captioned.box()->geometry().top(), captioned.caption()->height() + 5);
        // Braces rather than parentheses: MField empty(QString(), QString()) would declare a
        // function. An empty string is still a caption, unlike nullopt.
        MField empty{QString(), QString()}; // an empty caption still makes a row
        QVERIFY(empty.caption());
    }

    void focusOutlineAndReturn()
    {
        QWidget host;
        auto *box = new QVBoxLayout(&host);
        auto *field = new MField(QStringLiteral("שם"), QStringLiteral("שם העסק"));
        auto *other = new QLineEdit;
        box->addWidget(field);
        box->addWidget(other);
        host.show();
        host.activateWindow();
        (void)QTest::qWaitForWindowActive(&host);
        // The focus may have gone to the first widget on activation, so it is moved away to get
        // the unfocused state first.
        other->setFocus();
        QCOMPARE(field->outlineWidth(), 1.0);
        QCOMPARE(field->outlineColor(), QColor(W::c().stroke));
        // A click in the padding of the box focuses the field.
        QTest::mouseClick(field->box(), Qt::LeftButton, {}, QPoint(3, 21));
        QVERIFY(field->focused());
        QCOMPARE(field->outlineWidth(), 2.0);
        QCOMPARE(field->outlineColor(), argb(0xFF246DC8));
        QTest::keyClick(field->edit(), Qt::Key_Return); // no submit: nothing
        int runs = 0;
        // From here on each Return calls the function once, so two presses give two runs; the
        // press before it was set is not made up for.
        field->setSubmit([&runs] { ++runs; });
        QTest::keyClick(field->edit(), Qt::Key_Return);
        QTest::keyClick(field->edit(), Qt::Key_Return);
        QCOMPARE(runs, 2);
        other->setFocus();
        QVERIFY(!field->focused());
        QCOMPARE(field->edit()->placeholderText(), QStringLiteral("שם העסק"));
    }

    void ownerWrites()
    {
        MField field(QStringLiteral("סכום"), QString());
        field.setAmount(true);
        QSignalSpy spy(&field, &MField::textChanged);
        field.setText(QStringLiteral("12.5"));
        QCOMPARE(field.edit()->text(), QStringLiteral("12.5"));
        // Writing the value it already has is not a change, so the count stays at 1.
        field.setText(QStringLiteral("12.5"));
        QCOMPARE(spy.count(), 1);
    }

    void select()
    {
        QWidget host;
        auto *box = new QVBoxLayout(&host);
        auto *s = new MSelect(QStringLiteral("סוג העסק"),
                              {{"osek", "עוסק מורשה"}, {"ltd", "חברה בע״מ"}, {"pat", "עוסק פטור"}});
        box->addWidget(s);
        host.show();
        QCOMPARE(s->currentTitle(), QString()); // no matching key: empty, still openable
        QSignalSpy spy(s, &MSelect::valueChanged);
        QTest::mouseClick(s->box(), Qt::LeftButton);
        QMenu *menu = s->menu();
        QVERIFY(menu);
        QStringList titles;
        for (QAction *a : menu->actions()) {
            titles.append(a->text());
            QVERIFY(!a->isCheckable());
        }
        QCOMPARE(titles, (QStringList{"עוסק מורשה", "חברה בע״מ", "עוסק פטור"}));
        // Triggering the action stands for picking it: the value becomes the key, the title is
        // what the box shows, and one signal is sent.
        menu->actions().at(1)->trigger();
        QCOMPARE(s->value(), QStringLiteral("ltd"));
        QCOMPARE(s->currentTitle(), QStringLiteral("חברה בע״מ"));
        QCOMPARE(spy.count(), 1);
        menu->close();
        QCOMPARE(s->box()->cursor().shape(), Qt::PointingHandCursor);
        s->setOptions({});
        QMenu *empty = s->openMenu();
        QVERIFY(empty->actions().isEmpty());
        empty->close();
    }

    // The menu opens right under its box and starts at the box's leading edge: right
    // to left its right edge is the box's, also when the titles make it wider than
    // the box (it then grows toward the trailing side, not over what lies beyond).
    void selectMenuUnderItsBox_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("boxWidth");
        QTest::newRow("he, as wide as the box") << "he" << 260;
        QTest::newRow("he, wider than the box") << "he" << 60;
        QTest::newRow("en, as wide as the box") << "en" << 260;
        QTest::newRow("en, wider than the box") << "en" << 60;
    }
    void selectMenuUnderItsBox()
    {
        QFETCH(QString, lang);
        QFETCH(int, boxWidth);
        useLang(lang);
        QWidget host;
        // Keeps the box well away from the screen's edges, where a menu would be shifted to fit
        // and the compared edges would no longer meet.
        host.setGeometry(150, 120, 500, 200);
        auto *row = new QHBoxLayout(&host);
        auto *s = new MSelect(QStringLiteral("הרשאה"), {{"acc", "הרשאת מייצג"}, {"book", "הרשאת תפעול שוטף"}});
        s->setFixedWidth(boxWidth);
        row->addStretch(1);
        row->addWidget(s);
        row->addStretch(1);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QMenu *menu = s->openMenu();
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        // A menu is a window, so its geometry is in screen coordinates; the box is mapped there to
        // be compared.
        const QRect box(s->box()->mapToGlobal(QPoint(0, 0)), s->box()->size());
        const QRect shown = menu->geometry();
        QCOMPARE(shown.top(), box.bottom() + 1);
        QVERIFY(shown.width() >= box.width());
        if (lang == u"he")
            QCOMPARE(shown.right(), box.right());
        else
            QCOMPARE(shown.left(), box.left());
        menu->close();
    }

    // A choice among many (every client as a tenant) is a menu of the usual size
    // that scrolls in one column, not one that fills the screen in columns side by
    // side; its last option is still reached from the keyboard.
    void longSelectScrollsInOneColumn()
    {
        QWidget host;
        host.setGeometry(150, 120, 500, 200);
        auto *row = new QHBoxLayout(&host);
        QList<MSelect::Option> many;
        for (int i = 0; i < 80; ++i)
            many.append({QString::number(i), QStringLiteral("לקוח %1").arg(i)});
        auto *s = new MSelect(QStringLiteral("שוכר"), many);
        s->setFixedWidth(260);
        row->addWidget(s);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QMenu *menu = s->openMenu();
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        const QRect screen = host.screen()->availableGeometry();
        QVERIFY2(menu->height() < screen.height() * 2 / 3, qPrintable(QString::number(menu->height())));
        // Twice the box's width leaves room for longer titles and a margin but not for a second
        // column of the same width.
        QVERIFY2(menu->width() < 2 * 260, qPrintable(QString::number(menu->width())));
        const QList<QAction *> actions = menu->actions();
        for (QAction *a : actions)
            QCOMPARE(menu->actionGeometry(a).left(), menu->actionGeometry(actions.first()).left());
        // End must both make the last item active and scroll it into view; the QTRY checks repeat,
        // since that may take a few events.
        QTest::keyClick(menu, Qt::Key_End);
        QTRY_COMPARE(menu->activeAction(), actions.last());
        QTRY_VERIFY(menu->rect().contains(menu->actionGeometry(actions.last())));
        menu->close();
    }

    void switchKnob_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("knobLeft");
        // On means the knob at the trailing end: left in Hebrew and Arabic, right in English; off
        // is the leading end.
        QTest::newRow("he on") << "he" << true << true;
        QTest::newRow("he off") << "he" << false << false;
        QTest::newRow("en on") << "en" << true << false;
        QTest::newRow("en off") << "en" << false << true;
        QTest::newRow("ar on") << "ar" << true << true;
    }

    void switchKnob()
    {
        QFETCH(QString, lang);
        QFETCH(bool, on);
        useLang(lang);
        MSwitch s(on);
        QCOMPARE(s.size(), QSize(44, 24));
        const QRectF knob = s.knobRect();
        QCOMPARE(knob.size(), QSizeF(20, 20));
        QFETCH(bool, knobLeft);
        // The track is 44 wide and the knob 20. The left place is 2 pixels in; any other position
        // counts as not left, so the exact place at the right is not pinned down here.
        QCOMPARE(knob.left() == 2, knobLeft);
        QCOMPARE(s.trackColor(), on ? argb(0xFF12A37F) : argb(0xFFB0B4BA));
    }

    void switchClicks()
    {
        MSwitch s(false);
        s.show();
        QSignalSpy spy(&s, &MSwitch::onChanged);
        QTest::mouseClick(&s, Qt::LeftButton);
        QVERIFY(s.isOn());
        QTest::mouseClick(&s, Qt::LeftButton);
        QVERIFY(!s.isOn());
        QCOMPARE(spy.count(), 2);
        // The switch is already off after two clicks, so setting it off again sends no signal and
        // the count stays at 2.
        s.setOn(false);
        QCOMPARE(spy.count(), 2);
    }

    void amount()
    {
        MAmount a(QStringLiteral("₪1,234,567.89"), 20, 600, W::c().ink);
        // The size passed in is 20, yet the text is set at 17: textSize() is the size in use, not
        // the one asked for.
        QCOMPARE(a.textSize(), 17.0);
        QCOMPARE(a.minimumSizeHint(), a.sizeHint()); // never cut
        // 1 is often narrower than 8 in proportional figures; equal hints show that the two share
        // one width, so amounts in a column can line up.
        MAmount one(QStringLiteral("1"), 14.9, 400, W::c().ink);
        MAmount eight(QStringLiteral("8"), 14.9, 400, W::c().ink);
        QCOMPARE(one.sizeHint().width(), eight.sizeHint().width()); // equal digit widths
    }

    // A new text in a laid-out amount: it takes the width its text needs (a
    // text of the same width keeps its place) and shows the new text.
    void amountTakesItsNewText_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("same width") << QStringLiteral("₪100.00") << QStringLiteral("₪999.00");
        QTest::newRow("wider") << QStringLiteral("₪100.00") << QStringLiteral("₪1,000.00");
        QTest::newRow("narrower") << QStringLiteral("₪1,000.00") << QStringLiteral("₪9.00");
        QTest::newRow("to nothing") << QStringLiteral("₪9.00") << QString();
        QTest::newRow("from nothing") << QString() << QStringLiteral("₪9.00");
    }

    void amountTakesItsNewText()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QWidget host;
        auto *line = new QHBoxLayout(&host);
        auto *a = new MAmount(before, 15.4, 400, W::c().ink);
        auto *b = new MAmount(QStringLiteral("₪5.00"), 15.4, 400, W::c().ink);
        line->addWidget(a);
        line->addWidget(b);
        line->addStretch(1);
        host.resize(400, 40);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // Layouts run from posted events, so the width is awaited rather than read at once.
        QTRY_COMPARE(a->width(), a->sizeHint().width());
        const QImage was = host.grab().toImage();
        a->setText(after);
        QTRY_COMPARE(a->width(), a->sizeHint().width());
        // An amount built with the new text from the start gives the expected size, so nothing of
        // the old text may linger in the changed one.
        MAmount fresh(after, 15.4, 400, W::c().ink);
        QCOMPARE(a->size(), fresh.sizeHint());
        // the next one moved along
        QTRY_COMPARE(a->geometry().united(b->geometry()).width(), a->width() + line->spacing() + b->width());
        // In the "same width" row no geometry changes, so only this comparison shows that the new
        // text was painted.
        QVERIFY(host.grab().toImage() != was);
    }

    void infoButton()
    {
        QWidget host;
        auto *box = new QVBoxLayout(&host);
        auto *info = new MInfoButton(QStringLiteral("מה זה?"));
        info->setContent(new QLabel(QStringLiteral("הסבר")));
        auto *quiet = new MInfoButton(QString());
        box->addWidget(info);
        box->addWidget(quiet);
        host.show();
        QCOMPARE(info->size(), QSize(28, 28));
        QCOMPARE(info->toolTip(), QStringLiteral("מה זה?"));
        QCOMPARE(quiet->toolTip(), QString());
        QCOMPARE(info->iconColor(), QColor(W::c().muted));
        hover(quiet, true);
        QCOMPARE(quiet->iconColor(), argb(0xFF12A37F)); // green on hover even without a label
        QTest::mouseClick(info, Qt::LeftButton);
        QVERIFY(info->isOpen());
        QVERIFY(info->popover()->isVisible());
        QCOMPARE(info->popover()->width(), 300);
        QCOMPARE(info->iconColor(), argb(0xFF12A37F));
        // No direction is set in this test; right to left comes from the Hebrew that init() chose.
        QCOMPARE(info->popover()->layoutDirection(), Qt::RightToLeft);
        // Dismissed by the platform: the flag follows.
        info->popover()->close();
        QVERIFY(!info->isOpen());
        info->setOpen(true);
        info->setOpen(false);
        QVERIFY(!info->popover()->isVisible());
    }
};

PELVO_TEST_MAIN(TestForms)
#include "tst_forms.moc"
