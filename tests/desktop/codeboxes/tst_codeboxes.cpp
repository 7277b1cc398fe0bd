/*
 * Checks the entry of a six-digit code on two levels. A table feeds codeNext directly with raw
 * text, the code before it and the rejected flag; the interactive tests send key, clipboard and
 * mouse events to the field of a shown window. Each interactive test builds its own Fixture, so no
 * code, state or recorded signal passes from one test to the next. Language and appearance are set
 * once for the whole run, and the layout check at the end relies on the Hebrew direction.
 */
#include "Desktop/CodeBoxes/MCodeBoxes.h"
#include "Desktop/CodeBoxes/MCodeField.h"
#include "Desktop/Style/Palette.h"
#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace ViewkitTest;

// The six code boxes: the edit rule, and typing, pasting and deleting through the
// real field.
class TestCodeBoxes : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        QWidget window;
        // A child of window, which deletes it; the fixture must not.
        MCodeBoxes *boxes;
        QStringList codes;
        int submits = 0;

        Fixture()
        {
            auto *box = new QVBoxLayout(&window);
            boxes = new MCodeBoxes(QStringLiteral("הקוד מהדוא״ל"), &window);
            box->addWidget(boxes);
            // Records each emission, so a test can also see that ignored input emits nothing. The
            // lambda captures this, so a Fixture must stay where it was built.
            QObject::connect(boxes, &MCodeBoxes::codeChanged, [this](const QString &c) { codes.append(c); });
            window.resize(420, 100);
            window.show();
            (void)QTest::qWaitForWindowExposed(&window);
            QTRY_VERIFY(boxes->field()->hasFocus()); // focus arrives a turn after showing
        }
        void type(const QString &text) { QTest::keyClicks(boxes->field(), text); }
        void paste(const QString &text)
        {
            // Replaces the real clipboard's contents, so that the platform's paste shortcut goes
            // through the field's own handling.
            QGuiApplication::clipboard()->setText(text);
            QTest::keySequence(boxes->field(), QKeySequence::Paste);
        }
        void backspace() { QTest::keyClick(boxes->field(), Qt::Key_Backspace); }
    };

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        useLang(QStringLiteral("he"));
        // borders() compares fixed colours, so the appearance must not depend on the machine's
        // setting.
        useDark(false);
    }

    void next_data()
    {
        // raw is the text after the edit, last the code before it, and bad tells whether that code
        // was rejected.
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("last");
        QTest::addColumn<bool>("bad");
        QTest::addColumn<QString>("expected");
        QTest::newRow("typed digit") << "1234" << "123" << false << "1234";
        QTest::newRow("typed letter") << "123a" << "123" << false << "123";
        QTest::newRow("pasted with hyphen") << "123-456" << "" << false << "123456";
        QTest::newRow("pasted sentence") << "Your code is 482913, valid 10 minutes" << "" << false << "482913";
        QTest::newRow("ten digits") << "1234567890" << "" << false << "123456";
        QTest::newRow("seventh digit") << "1234567" << "123456" << false << "123456";
        // After a rejection, only what follows the old code counts: "1234567" without "123456"
        // leaves "7".
        QTest::newRow("bad: new digit restarts") << "1234567" << "123456" << true << "7";
        QTest::newRow("bad: new code pasted") << "123456654321" << "123456" << true << "654321";
        // The raw text is the old code cut short, so this is a deletion and the restart rule does
        // not apply.
        QTest::newRow("bad: delete keeps five") << "12345" << "123456" << true << "12345";
        QTest::newRow("delete") << "12" << "123" << false << "12";
        // The 3 is gone from the raw text, yet the code loses its last digit: "12345" becomes
        // "1234", not "1245".
        QTest::newRow("middle delete takes the end") << "1245" << "12345" << false << "1234";
        // The 9 typed between 2 and 4 moves to the end, since digits are only ever added there.
        QTest::newRow("middle insert appends") << "12945" << "1245" << false << "12459";
        // Only the digits 0 to 9 count. QChar::isDigit would accept the Arabic-Indic three as
        // well.
        QTest::newRow("arabic-indic digits") << "12٣4" << "12" << false << "124";
        QTest::newRow("line breaks and spaces") << "1 2\n3\r4" << "" << false << "1234";
        // Shorter than the old code but not a beginning of it, so it replaces the code instead of
        // counting as a deletion.
        QTest::newRow("replace all") << "9" << "123" << false << "9";
        QTest::newRow("emptied") << "" << "123456" << false << "";
    }

    void next()
    {
        QFETCH(QString, raw);
        QFETCH(QString, last);
        QFETCH(bool, bad);
        QTEST(codeNext(raw, last, bad), "expected");
    }

    void typingAndDeleting()
    {
        Fixture f;
        f.type(QStringLiteral("12a 3"));
        QCOMPARE(f.boxes->code(), QStringLiteral("123"));
        QCOMPARE(f.boxes->field()->text(), QStringLiteral("123"));
        // Five keys but three signals: the letter and the space leave the code as it was.
        QCOMPARE(f.codes, (QStringList{"1", "12", "123"}));
        f.type(QStringLiteral("4567"));
        QCOMPARE(f.boxes->code(), QStringLiteral("123456"));
        QCOMPARE(f.boxes->field()->text(), QStringLiteral("123456")); // the seventh is dropped in the field too
        // Two deletions from "123456" leave "1234". A seventh digit still held by the field would
        // use up the first one and leave "12345".
        f.backspace();
        f.backspace();
        QCOMPARE(f.boxes->code(), QStringLiteral("1234"));
    }

    void pasting()
    {
        Fixture f;
        f.paste(QStringLiteral("הקוד שלך הוא 305-218.\nתודה"));
        QCOMPARE(f.boxes->code(), QStringLiteral("305218"));
        // Without this the field would still hold six digits, and the next paste would be cut off
        // behind them.
        f.boxes->setCode(QString());
        f.paste(QStringLiteral("12345678901"));
        QCOMPARE(f.boxes->code(), QStringLiteral("123456"));
    }

    void afterARejectedCode()
    {
        Fixture f;
        f.type(QStringLiteral("111111"));
        f.boxes->setState(MCodeState::bad);
        f.backspace();
        QCOMPARE(f.boxes->code(), QStringLiteral("11111")); // deleting does not restart
        // Still rejected (the owner has not reset the state): a digit starts anew.
        f.type(QStringLiteral("7"));
        // The remaining "11111" is dropped although it is shorter than a full code.
        QCOMPARE(f.boxes->code(), QStringLiteral("7"));
        f.boxes->setState(MCodeState::idle);
        f.type(QStringLiteral("8"));
        QCOMPARE(f.boxes->code(), QStringLiteral("78"));
        f.boxes->setState(MCodeState::bad);
        f.paste(QStringLiteral("654321"));
        // The two digits "78" are replaced as a whole; appending would have given "786543".
        QCOMPARE(f.boxes->code(), QStringLiteral("654321"));
    }

    void caretStaysAtTheEnd()
    {
        Fixture f;
        f.type(QStringLiteral("123"));
        // Neither key may change where the next digit goes: the 4 must end up after "123", not
        // before it.
        QTest::keyClick(f.boxes->field(), Qt::Key_Home);
        QTest::keyClick(f.boxes->field(), Qt::Key_Left);
        f.type(QStringLiteral("4"));
        QCOMPARE(f.boxes->code(), QStringLiteral("1234"));
        // Select-all collapses: typing appends instead of replacing.
        QTest::keySequence(f.boxes->field(), QKeySequence::SelectAll);
        QVERIFY(!f.boxes->field()->hasSelectedText());
        f.type(QStringLiteral("5"));
        QCOMPARE(f.boxes->code(), QStringLiteral("12345"));
        // A click anywhere on the boxes lands in the field, caret at the end.
        QTest::mouseClick(f.boxes->field(), Qt::LeftButton, {}, f.boxes->boxRect(0).center().toPoint());
        // Five digits put the caret at 5, even though the click hit the first box.
        QCOMPARE(f.boxes->field()->cursorPosition(), 5);
    }

    void returnIsConsumed()
    {
        Fixture f;
        QSignalSpy spy(f.boxes, &MCodeBoxes::submitted);
        QTest::keyClick(f.boxes->field(), Qt::Key_Return); // no submit action: nothing else happens
        QCOMPARE(f.boxes->code(), QString());
        int runs = 0;
        f.boxes->setSubmit([&runs] { ++runs; });
        QTest::keyClick(f.boxes->field(), Qt::Key_Return);
        QTest::keyClick(f.boxes->field(), Qt::Key_Enter);
        QCOMPARE(runs, 2);
        // The signal is sent for all three presses, the first included, while the action runs only
        // for the two after it was set. An empty code does not hold either back.
        QCOMPARE(spy.count(), 3);
    }

    void ownerClearsTheCode()
    {
        Fixture f;
        f.type(QStringLiteral("123456"));
        // The field's text must be cleared with the boxes. If it kept "123456", the 9 typed below
        // would be a seventh digit and be dropped.
        f.boxes->setCode(QString());
        QCOMPARE(f.boxes->field()->text(), QString());
        QCOMPARE(f.boxes->currentBox(), 0);
        f.type(QStringLiteral("9"));
        QCOMPARE(f.boxes->code(), QStringLiteral("9"));
    }

    void borders()
    {
        Fixture f;
        f.type(QStringLiteral("123"));
        // Boxes count from 0, so after three digits the current one is box 3, the first empty box.
        QCOMPARE(f.boxes->currentBox(), 3);
        QCOMPARE(f.boxes->borderWidth(3), 2.0);
        QCOMPARE(f.boxes->borderColor(3), QColor(W::c().ink));
        QCOMPARE(f.boxes->borderWidth(2), 1.0);
        QCOMPARE(f.boxes->borderColor(0), QColor(W::c().stroke));
        f.type(QStringLiteral("456"));
        QCOMPARE(f.boxes->currentBox(), 5); // the sixth stays current
        f.boxes->setState(MCodeState::good);
        // A result marks all six boxes with the thick border, not just the current one.
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(f.boxes->borderWidth(i), 2.0);
            QCOMPARE(f.boxes->borderColor(i), argb(0xFF146C2E));
        }
        QCOMPARE(f.boxes->digitColor(), argb(0xFF146C2E));
        f.boxes->setState(MCodeState::bad);
        QCOMPARE(f.boxes->digitColor(), argb(0xFFB3261E));
        f.boxes->setState(MCodeState::checking);
        QCOMPARE(f.boxes->digitColor(), QColor(W::c().ink));
    }

    void firstDigitIsLeftmostInHebrew()
    {
        Fixture f;
        QCOMPARE(f.window.layoutDirection(), Qt::RightToLeft);
        // A code is read from left to right even in a right-to-left window, so the boxes must not
        // be mirrored.
        QVERIFY(f.boxes->boxRect(0).left() < f.boxes->boxRect(5).left());
        QCOMPARE(f.boxes->boxRect(0).height(), 52.0);
        QCOMPARE(f.boxes->boxRect(1).left() - f.boxes->boxRect(0).right(), 8.0);
        QCOMPARE(f.boxes->field()->accessibleName(), QStringLiteral("הקוד מהדוא״ל"));
    }
};

PELVO_TEST_MAIN(TestCodeBoxes)
#include "tst_codeboxes.moc"
