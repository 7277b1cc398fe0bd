// The keyboard in the program's sheets, as a dialog's: each sheet opens over the
// demo business's window with the focus on its first control (never its close
// button), Return where nothing else uses it presses the sheet's main action once,
// Return on another button or in a multi-line text does that control's own thing,
// and Escape from inside closes the sheet.

#include "Desktop/Clients/MNewClientSheet.h"
#include "Desktop/Clients/MStatementSheet.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MTextBox.h"
#include "Desktop/Components/TabOrder.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Window/MShell.h"
#include "desktop/AppTestSupport.h"
#include "tests/TestMain.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

using namespace AppTest;

namespace SheetKeys {

QWidget *focused()
{
    return QApplication::focusWidget();
}

// A shown button by the words it says.
MHandButton *buttonTitled(QWidget *root, const QString &title)
{
    for (MHandButton *b : root->findChildren<MHandButton *>())
        if (b->spokenName() == title && b->isVisible())
            return b;
    return nullptr;
}

// One sheet as its screen makes it: the control the focus should open on, the
// main action, another button, and a multi-line text when the sheet has one.
struct Opened
{
    MSheet *sheet = nullptr;
    std::function<QWidget *()> first;
    std::function<QWidget *()> field;
    QString primary;
    QString other;
    std::function<QPlainTextEdit *()> text = [] { return nullptr; };
    // The focus is on `first` as show() returns (else once what it reads is in).
    bool atOnce = false;
};

using Make = std::function<Opened(AppModel &, MRouter &, QWidget *layer, int &closes)>;

Opened newClient(AppModel &app, MRouter &router, QWidget *layer, int &closes)
{
    auto *sheet = new MNewClientSheet(app, router, QStringLiteral("סטודיו נגה"), false, false, [&closes] { ++closes; },
                                      [](const Client &) {}, {}, layer);
    // The sheet opens on its name field, which holds what was searched for, as it
    // shows: not on the import from a file above the form, nor a moment later.
    const auto name = [sheet] { return sheet->findChildren<QLineEdit *>().value(0); };
    Opened o{sheet, name, name, QStringLiteral("שמירת הלקוח"), QStringLiteral("ביטול")};
    o.atOnce = true;
    return o;
}

Opened statement(AppModel &app, MRouter &, QWidget *layer, int &closes)
{
    auto *sheet = new MStatementSheet(app, QStringLiteral("c-demo-1"), QStringLiteral("לקוח הדגמה"),
                                      [&closes] { ++closes; }, layer);
    // Its content is read after it opens: the address it sends to comes first.
    const auto to = [sheet] { return sheet->findChildren<QLineEdit *>().value(0); };
    Opened o{sheet, to, to, QStringLiteral("שליחה במייל"), QString()};
    o.text = [sheet] {
        auto *box = sheet->findChild<MTextBox *>();
        return box ? box->editor() : nullptr;
    };
    return o;
}

} // namespace SheetKeys


class TestSheetKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        MTabOrder::install();
    }

    void keysInSheets_data()
    {
        QTest::addColumn<SheetKeys::Make>("make");
        QTest::newRow("new client") << SheetKeys::Make(SheetKeys::newClient);
        QTest::newRow("statement") << SheetKeys::Make(SheetKeys::statement);
    }

    void keysInSheets()
    {
        QFETCH(SheetKeys::Make, make);
        useLang(QStringLiteral("he"));
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        QWidget window;
        auto *box = new QVBoxLayout(&window);
        box->setContentsMargins(0, 0, 0, 0);
        auto *shell = new MShell(*app, router, &window);
        box->addWidget(shell);
        window.resize(1280, 820);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));

        int closes = 0;
        SheetKeys::Opened o = make(*app, router, shell->screensArea(), closes);
        QPointer<MSheet> sheet = o.sheet;
        sheet->show();
        if (o.atOnce) {
            QVERIFY(o.first());
            QCOMPARE(SheetKeys::focused(), o.first());
        }
        QVERIFY(QTest::qWaitFor([&] { return sheet && sheet->isVisible(); }, Hang::MS));
        QVERIFY(settle()); // what the sheet reads is in

        // Where the focus opens: the first control, never the close button nor the layer.
        QWidget *first = o.first();
        QVERIFY(first);
        QVERIFY2(QTest::qWaitFor([&] { return SheetKeys::focused() == first; }, Hang::MS),
                 qPrintable(QStringLiteral("the focus is on %1").arg(
                     SheetKeys::focused() ? QString::fromLatin1(SheetKeys::focused()->metaObject()->className()) : QStringLiteral("nothing"))));
        // Escape from a control inside closes, once per press.
        QTest::keyClick(SheetKeys::focused(), Qt::Key_Escape);
        QCOMPARE(closes, 1);

        MHandButton *primary = SheetKeys::buttonTitled(sheet, o.primary);
        QVERIFY(primary);
        QVERIFY(primary->isEnabled());
        int presses = 0;
        connect(primary, &QAbstractButton::clicked, primary, [&presses] { ++presses; });

        // A multi-line text keeps Return: a new line, no press.
        if (QPlainTextEdit *text = o.text()) {
            text->setFocus(Qt::TabFocusReason);
            const int lines = text->blockCount();
            QTest::keyClick(text, Qt::Key_Return);
            QCOMPARE(text->blockCount(), lines + 1);
            QCOMPARE(presses, 0);
        }
        // Another button keeps Return too: it presses itself.
        if (!o.other.isEmpty()) {
            MHandButton *other = SheetKeys::buttonTitled(sheet, o.other);
            QVERIFY(other);
            other->setFocus(Qt::TabFocusReason);
            QTest::keyClick(other, Qt::Key_Return);
            QCOMPARE(closes, 2);
            QCOMPARE(presses, 0);
        }
        // From a one-line field, Return presses the main action once per key.
        QWidget *field = o.field();
        QVERIFY(field);
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(presses, 1);
        QVERIFY(settle());
        delete sheet;
    }

    // A sheet without a control keeps the focus itself, so that Escape reaches it;
    // a focus its caller gave a control before showing stays there.
    void focusWithoutControlsAndGiven()
    {
        useLang(QStringLiteral("he"));
        QWidget window;
        window.resize(900, 700);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        int closes = 0;
        auto *bare = new MSheet(QStringLiteral("פרטים"), 420, [&closes] { ++closes; }, &window);
        bare->show();
        QCOMPARE(SheetKeys::focused(), bare);
        QTest::keyClick(bare, Qt::Key_Escape);
        QCOMPARE(closes, 1);
        delete bare;

        auto *sheet = new MSheet(QStringLiteral("פרטים"), 420, [] {}, &window);
        auto *body = new QWidget;
        auto *col = new QVBoxLayout(body);
        auto *one = new MBtn(QStringLiteral("ראשון"), MBtnKind::grey, [] {});
        auto *two = new MBtn(QStringLiteral("שני"), MBtnKind::grey, [] {});
        col->addWidget(one);
        col->addWidget(two);
        sheet->addContent(body);
        two->setFocus(Qt::OtherFocusReason);
        sheet->show();
        QCOMPARE(SheetKeys::focused(), two);
        delete sheet;
    }
};

PELVO_TEST_MAIN(TestSheetKeys)
#include "tst_sheet_keys.moc"
