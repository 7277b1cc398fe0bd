// The multi-line text box: keeping in step with its owner's string, keys and
// undo, plain-text paste, wrapping, font and colour, and the reading direction;
// also writes pictures of it under <build>/shots/viewkit.

#include "Desktop/Components/MTextBox.h"
#include "desktop/lookshots.h"
#include "tests/TestMain.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

namespace {

// The share of inked pixels in the left and the right third of the box's text area.
std::pair<qreal, qreal> inkSides(MTextBox &box)
{
    // Both results are raw pixel counts, so callers compare them with zero rather than with a
    // fraction.
    const QImage image = LookShots::grab(&box);
    // The comparison is exact: a pixel that differs at all from the current background counts as
    // ink, soft glyph edges included.
    const QColor bg = W::c().bg.now();
    int left = 0;
    int right = 0;
    // Integer division: for an image 320 wide a third is 106, so columns 0 to 105 count as left,
    // 214 to 319 as right, and ink in the middle is ignored.
    const int third = image.width() / 3;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == bg)
                continue;
            if (x < third)
                ++left;
            else if (x >= image.width() - third)
                ++right;
        }
    }
    return {qreal(left), qreal(right)};
}

} // namespace

// Qt Test runs the private slots in the order declared here, with initTestCase once at the start
// and init before every test. Language and appearance are shared by the whole process, so a test
// may change them freely and leave the reset to init.
class TestTextBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void typingReportsOnce();
    void sameValueKeepsCaretAndUndo();
    void newValueReplacesAndRestyles();
    void keysAndUndo();
    void pasteIsPlainText();
    void quotesAndDashesStay();
    void fontAndColour();
    void wrapsWithoutHorizontalScroll();
    void directionFollowsLanguage();
    void shots();
};

void TestTextBox::initTestCase()
{
    // The font must be known before a box is built, since fontAndColour checks the family that is
    // really resolved.
    RubikFont::registerFont();
}

void TestTextBox::init()
{
    // Puts back what an earlier test left behind: directionFollowsLanguage ends in Arabic and
    // fontAndColour ends in dark.
    LookShots::useLang(QStringLiteral("he"));
    Theme::shared().setChoice(QStringLiteral("light"));
}

void TestTextBox::typingReportsOnce()
{
    MTextBox box(QStringLiteral("שלום"), 15.4);
    box.resize(300, 120);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.editor()->setFocus();
    // Without this move the typed letter could land before the Hebrew word, and the expected
    // string has it at the end.
    box.editor()->moveCursor(QTextCursor::End);
    // The spy starts after the set-up, so the count of 1 below belongs to the single key press.
    QSignalSpy changed(&box, &MTextBox::textChanged);
    QTest::keyClick(box.editor(), Qt::Key_A);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("שלוםa"));
    QCOMPARE(box.text(), QStringLiteral("שלוםa"));

    // The owner writes the value back: nothing is reset, nothing echoes.
    const int caret = box.editor()->textCursor().position();
    // This is the round trip of an owner that stores each reported value and hands it back. If it
    // reset the document, the caret would jump while the user types; if it emitted, owner and box
    // could call each other again.
    box.setText(box.text());
    QCOMPARE(changed.size(), 1);
    QCOMPARE(box.editor()->textCursor().position(), caret);
}

void TestTextBox::sameValueKeepsCaretAndUndo()
{
    MTextBox box(QString(), 15.4);
    box.resize(300, 120);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.editor()->setFocus();
    QTest::keyClicks(box.editor(), QStringLiteral("abc def"));
    QTextCursor sel = box.editor()->textCursor();
    // Anchor at 1 and caret at 3 select "bc" of "abc def", a state that a reset of the document
    // would lose.
    sel.setPosition(1);
    sel.setPosition(3, QTextCursor::KeepAnchor);
    box.editor()->setTextCursor(sel);
    // A precondition: the same check after setText proves something only if there was a step to
    // undo before it.
    QVERIFY(box.editor()->document()->isUndoAvailable());

    // Replacing the text of a QPlainTextEdit clears its undo history and its selection, so an
    // equal value has to leave the document alone.
    box.setText(QStringLiteral("abc def"));
    QCOMPARE(box.editor()->textCursor().selectionStart(), 1);
    QCOMPARE(box.editor()->textCursor().selectionEnd(), 3);
    QVERIFY(box.editor()->document()->isUndoAvailable());
}

void TestTextBox::newValueReplacesAndRestyles()
{
    MTextBox box(QStringLiteral("old notes"), 15.4);
    QSignalSpy changed(&box, &MTextBox::textChanged);
    box.setText(QStringLiteral("הערות הלקוח\nשורה שנייה"));
    QCOMPARE(box.editor()->toPlainText(), QStringLiteral("הערות הלקוח\nשורה שנייה"));
    QCOMPARE(box.text(), box.editor()->toPlainText());
    QCOMPARE(changed.size(), 0); // a value from outside is no edit
    QCOMPARE(box.editor()->font().pixelSize(), 13);
    // The direction comes from the Hebrew set in init, not from the letters:
    // directionFollowsLanguage shows Hebrew text laid out left to right under English.
    QVERIFY(box.rtl());
}

void TestTextBox::keysAndUndo()
{
    MTextBox box(QString(), 15.4);
    box.resize(300, 120);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.editor()->setFocus();
    QTest::keyClicks(box.editor(), QStringLiteral("one"));
    // Return starts a new block in the document, which the plain text gives back as "\n".
    QTest::keyClick(box.editor(), Qt::Key_Return);
    QTest::keyClicks(box.editor(), QStringLiteral("two"));
    QCOMPARE(box.text(), QStringLiteral("one\ntwo"));
    QTest::keyClick(box.editor(), Qt::Key_Backspace);
    QCOMPARE(box.text(), QStringLiteral("one\ntw"));
    // The deletion is an undo step apart from the typing before it, so one undo brings back only
    // the "o".
    QTest::keyClick(box.editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box.text(), QStringLiteral("one\ntwo"));
    QVERIFY(box.text() == box.editor()->toPlainText());
}

void TestTextBox::pasteIsPlainText()
{
    MTextBox box(QString(), 15.4);
    box.resize(300, 120);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    auto *styled = new QMimeData;
    // The clipboard offers the same words as HTML and as plain text, so the box has a styled form
    // it could wrongly take.
    styled->setHtml(QStringLiteral("<b style='color:red;font-size:40px'>מודגש</b> <i>text</i>"));
    styled->setText(QStringLiteral("מודגש text"));
    // The clipboard takes ownership of the mime data, so the test must not delete it.
    QGuiApplication::clipboard()->setMimeData(styled);
    box.editor()->paste();
    QCOMPARE(box.text(), QStringLiteral("מודגש text"));
    // One plain run: no bold, no colour, no size of its own.
    const QTextBlock block = box.editor()->document()->firstBlock();
    // Fragments are runs of equal format. hasProperty asks whether a run sets the property itself,
    // so values inherited from the box's font don't count.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        QVERIFY(!f.hasProperty(QTextFormat::FontWeight));
        QVERIFY(!f.hasProperty(QTextFormat::ForegroundBrush));
        QVERIFY(!f.hasProperty(QTextFormat::FontPixelSize));
    }
    // A picture is not pasted.
    auto *picture = new QMimeData;
    picture->setImageData(QImage(4, 4, QImage::Format_RGB32));
    QGuiApplication::clipboard()->setMimeData(picture);
    box.editor()->paste();
    QCOMPARE(box.text(), QStringLiteral("מודגש text"));
}

void TestTextBox::quotesAndDashesStay()
{
    MTextBox box(QString(), 15.4);
    box.resize(300, 120);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.editor()->setFocus();
    // Straight quotes and a double hyphen are what automatic typographic substitution would
    // change, so they must come back character for character.
    QTest::keyClicks(box.editor(), QStringLiteral("\"a\" -- 'b'"));
    QCOMPARE(box.text(), QStringLiteral("\"a\" -- 'b'"));
}

void TestTextBox::fontAndColour()
{
    MTextBox box(QString(), 15.4);
    const QFont font = box.editor()->font();
    QCOMPARE(font.family(), RubikFont::FAMILY);
    QCOMPARE(font.pixelSize(), 13); // 15.4 × 0.85
    QCOMPARE(font.weight(), QFont::Normal);
    QCOMPARE(box.editor()->palette().color(QPalette::Text), W::c().ink.light());
    // A fully transparent base lets the background of the surrounding widget show through the
    // editor.
    QCOMPARE(box.editor()->palette().color(QPalette::Base).alpha(), 0);

    // The first typed character takes the box's font and colour.
    box.resize(300, 120);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.editor()->setFocus();
    QTest::keyClick(box.editor(), Qt::Key_X);
    // QFontInfo reports the font actually used, not the one asked for, so a silent fallback to
    // another family would fail here.
    QCOMPARE(QFontInfo(box.editor()->document()->defaultFont()).family(), RubikFont::FAMILY);

    // A switch of appearance recolours the text.
    Theme::shared().setChoice(QStringLiteral("dark"));
    // Nothing is set on the box between the switch and this check, so the box must follow the
    // theme by itself.
    QCOMPARE(box.editor()->palette().color(QPalette::Text), W::c().ink.dark());
    box.setTextSize(20);
    // 20 × 0.85 = 17.
    QCOMPARE(box.editor()->font().pixelSize(), 17);
}

void TestTextBox::wrapsWithoutHorizontalScroll()
{
    MTextBox box(QString(), 15.4);
    box.resize(160, 200);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setText(QStringLiteral("המחיר כולל התקנה ואחריות לשנה אחת, בתנאי שהתשלום יתקבל עד סוף החודש"));
    const QTextBlock block = box.editor()->document()->firstBlock();
    // Lines are counted in the block's layout, which may be filled in later, hence the retry.
    QTRY_VERIFY(block.layout()->lineCount() > 2);
    // Wrapping makes visual lines only. Still one block means no line break got into the text the
    // owner receives.
    QCOMPARE(box.editor()->document()->blockCount(), 1);
    QVERIFY(!box.editor()->horizontalScrollBar()->isVisible());
    // A word longer than the line breaks inside it rather than running out.
    box.setText(QString(60, QChar(u'א')));
    // The block is fetched again because setText has replaced the document's content. Sixty
    // letters without a space leave no word boundary to wrap at.
    QTRY_VERIFY(box.editor()->document()->firstBlock().layout()->lineCount() > 1);
}

void TestTextBox::directionFollowsLanguage()
{
    MTextBox box(QStringLiteral("שורה"), 15.4);
    box.resize(320, 60);
    QVERIFY(box.rtl());
    QCOMPARE(box.editor()->document()->defaultTextOption().textDirection(), Qt::RightToLeft);
    const auto [heLeft, heRight] = inkSides(box);
    // The word is far shorter than the 320 wide box, so aligned right it leaves the left third
    // empty; under English the two sides swap.
    QVERIFY2(heRight > 0 && heLeft == 0, qPrintable(QStringLiteral("%1 %2").arg(heLeft).arg(heRight)));

    // English: realigned left at the next refresh, the text unchanged.
    LookShots::useLang(QStringLiteral("en"));
    box.setText(QStringLiteral("שורה")); // the same value: only the direction is checked
    QVERIFY(!box.rtl());
    QCOMPARE(box.text(), QStringLiteral("שורה"));
    QCOMPARE(box.editor()->document()->defaultTextOption().textDirection(), Qt::LeftToRight);
    const auto [enLeft, enRight] = inkSides(box);
    QVERIFY2(enLeft > 0 && enRight == 0, qPrintable(QStringLiteral("%1 %2").arg(enLeft).arg(enRight)));

    // Arabic reads right to left too; a language-change event is enough.
    LookShots::useLang(QStringLiteral("ar"));
    QEvent change(QEvent::LanguageChange);
    // sendEvent delivers before it returns and takes no ownership, so the event can live on the
    // stack and the direction can be checked straight away.
    QCoreApplication::sendEvent(&box, &change);
    QVERIFY(box.rtl());
}

void TestTextBox::shots()
{
    for (const LookShots::Look &look : LookShots::looks()) {
        // The look is applied before the page is built, because the colours below are written into
        // the style sheet as fixed strings and would not follow a later switch.
        LookShots::apply(look);
        QWidget page;
        page.setLayoutDirection(Theme::direction());
        page.resize(420, 300);
        // The screen gives the box its padding, border and background.
        page.setStyleSheet(QStringLiteral("#frame { background: %1; border: 1px solid %2; border-radius: 10px; }")
                               .arg(W::c().card.now().name(QColor::HexArgb), W::c().stroke.now().name(QColor::HexArgb)));
        auto *frame = new QWidget(&page);
        frame->setObjectName(QStringLiteral("frame"));
        frame->setAttribute(Qt::WA_StyledBackground);
        // The margins are even: 16 + 388 + 16 = 420 across and 16 + 268 + 16 = 300 down. The box
        // inside keeps 12 on each side in the same way.
        frame->setGeometry(16, 16, 388, 268);
        // Each text ends with a line in the other script, so the pictures show mixed reading
        // directions as well as wrapping.
        const QString text = look.lang == QLatin1String("he")
            ? QStringLiteral("הערות ללקוח:\nהמחיר כולל התקנה ואחריות לשנה אחת, בתנאי שהתשלום יתקבל עד סוף החודש.\n"
                             "Order #1234 — 5 items, ₪ 1,250.00")
            : QStringLiteral("Notes for the client:\nThe price includes installation and a one-year warranty, "
                             "provided payment arrives by the end of the month.\nהזמנה 1234 — 5 פריטים");
        auto *box = new MTextBox(text, 15.4, frame);
        box->setGeometry(12, 12, 364, 244);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTRY_VERIFY(!box->editor()->verticalScrollBar()->isVisible()); // the text fits
        const QImage image = LookShots::grab(&page);
        QVERIFY(LookShots::save(image, QStringLiteral("textbox-") + look.tag()));
    }
}

PELVO_TEST_MAIN(TestTextBox)
#include "tst_textbox.moc"
