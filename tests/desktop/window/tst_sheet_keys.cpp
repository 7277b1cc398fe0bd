// The keyboard in the program's sheets, as a dialog's: each sheet opens over the
// demo business's window with the focus on its first control (never its close
// button), Return where nothing else uses it presses the sheet's main action once,
// Return on another button or in a multi-line text does that control's own thing,
// and Escape from inside closes the sheet. A sheet that names no main action: a
// confirmation whose action destroys opens on its safe choice (the close button
// when the destroying one is its only button), which Return presses; a picker's
// arrows move between its rows and Return picks one; a question box whose yes
// destroys opens on no. A sheet that goes gives the focus back to its opener.

#include "Desktop/Clients/MNewClientSheet.h"
#include "Desktop/Clients/MStatementSheet.h"
#include "Desktop/Components/FocusRing.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MConfirm.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MRowButton.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MTextBox.h"
#include "Desktop/Components/TabOrder.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Window/MShell.h"
#include "desktop/AppTestSupport.h"
#include "tests/TestMain.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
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

// A window of two buttons, made active, the keyboard on the second.
struct Opener
{
    QWidget window;
    MBtn *first = new MBtn(QStringLiteral("ראשון"), MBtnKind::grey, [] {});
    MBtn *second = new MBtn(QStringLiteral("שני"), MBtnKind::grey, [] {});

    bool ready()
    {
        auto *col = new QVBoxLayout(&window);
        col->addWidget(first);
        col->addWidget(second);
        col->addStretch(1);
        window.resize(900, 700);
        window.show();
        QApplication::setActiveWindow(&window);
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        second->setFocus(Qt::TabFocusReason);
        return focused() == second && FocusRing::target() == second;
    }
};

// The footer of a confirmation: its buttons side by side (in reading order).
QWidget *footer(std::initializer_list<MBtn *> buttons)
{
    auto *row = new QWidget;
    auto *box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    for (MBtn *b : buttons)
        box->addWidget(b);
    return row;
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

    // A confirmation whose action destroys: where the keyboard opens, what Return
    // there does, Escape; never the destroying press.
    void confirmations_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QString>("opensOn");
        QTest::newRow("delete, then cancel") << QStringLiteral("delete cancel") << QStringLiteral("ביטול");
        QTest::newRow("cancel, then delete") << QStringLiteral("cancel delete") << QStringLiteral("ביטול");
        QTest::newRow("delete alone") << QStringLiteral("delete") << QStringLiteral("close");
        QTest::newRow("a field above") << QStringLiteral("field delete cancel") << QStringLiteral("field");
    }

    void confirmations()
    {
        QFETCH(QString, shape);
        QFETCH(QString, opensOn);
        useLang(QStringLiteral("he"));
        SheetKeys::Opener w;
        QVERIFY(w.ready());
        int closes = 0;
        int deletes = 0;
        int cancels = 0;
        auto *sheet = new MSheet(QStringLiteral("מחיקת הרשומה"), 420, [&closes] { ++closes; }, &w.window);
        auto *body = new QWidget;
        auto *col = new QVBoxLayout(body);
        col->addWidget(new MText(QStringLiteral("הרשומה תימחק.")));
        MField *field = nullptr;
        if (shape.startsWith(u"field")) {
            field = new MField(std::nullopt, QStringLiteral("סיבה"));
            col->addWidget(field);
        }
        sheet->addContent(body);
        auto *remove = new MBtn(QStringLiteral("מחיקה"), MBtnKind::danger, [&deletes] { ++deletes; });
        auto *cancel = new MBtn(QStringLiteral("ביטול"), MBtnKind::grey, [&cancels] { ++cancels; });
        if (shape.endsWith(u"delete cancel"))
            sheet->setActions(SheetKeys::footer({remove, cancel}));
        else if (shape == u"cancel delete")
            sheet->setActions(SheetKeys::footer({cancel, remove}));
        else {
            delete cancel;
            cancel = nullptr;
            sheet->setActions(SheetKeys::footer({remove}));
        }
        sheet->show();

        QWidget *expected = opensOn == u"close" ? static_cast<QWidget *>(sheet->closeButton())
                            : opensOn == u"field" ? static_cast<QWidget *>(field->edit())
                                                  : static_cast<QWidget *>(cancel);
        QVERIFY(expected);
        QCOMPARE(SheetKeys::focused(), expected);
        if (opensOn != u"field") // a button opened on shows where Return goes
            QCOMPARE(FocusRing::target(), expected);
        QTest::keyClick(SheetKeys::focused(), Qt::Key_Return);
        QCOMPARE(deletes, 0);
        QCOMPARE(cancels + closes, opensOn == u"field" ? 0 : 1); // a field: nothing is named for Return
        QTest::keyClick(SheetKeys::focused(), Qt::Key_Escape);
        QCOMPARE(deletes, 0);
        QVERIFY(closes >= 1);
        // Tab still reaches the destroying button, and Return there presses it.
        for (int i = 0; i < 5 && SheetKeys::focused() != remove; ++i)
            QTest::keyClick(SheetKeys::focused(), Qt::Key_Tab);
        QCOMPARE(SheetKeys::focused(), remove);
        QTest::keyClick(remove, Qt::Key_Return);
        QCOMPARE(deletes, 1);
        delete sheet;
    }

    // A picker: its search field first, the arrows between its rows (not past the
    // ends, back up to the field from the first), Return picks the row it is on.
    void pickerArrows()
    {
        useLang(QStringLiteral("he"));
        SheetKeys::Opener w;
        QVERIFY(w.ready());
        auto *sheet = new MSheet(QStringLiteral("בחירת לקוח"), 420, [] {}, &w.window);
        auto *body = new QWidget;
        auto *col = new QVBoxLayout(body);
        auto *search = new MField(std::nullopt, QStringLiteral("חיפוש לקוח"));
        col->addWidget(search);
        QList<MRowButton *> rows;
        int picked = -1;
        for (int i = 0; i < 3; ++i) {
            auto *row = new MRowButton(8, W::c().hover);
            row->setLabel(new MText(QStringLiteral("לקוח %1").arg(i + 1)));
            row->setAction([&picked, i] { picked = i; });
            col->addWidget(row);
            rows.append(row);
        }
        sheet->addContent(body);
        sheet->show();
        QCOMPARE(SheetKeys::focused(), search->edit());
        QTest::keyClick(search->edit(), Qt::Key_Down);
        QCOMPARE(SheetKeys::focused(), rows[0]);
        QCOMPARE(FocusRing::target(), rows[0]);
        QTest::keyClick(rows[0], Qt::Key_Down);
        QTest::keyClick(rows[1], Qt::Key_Down);
        QTest::keyClick(rows[2], Qt::Key_Down);
        QCOMPARE(SheetKeys::focused(), rows[2]);
        QTest::keyClick(rows[2], Qt::Key_Up);
        QCOMPARE(SheetKeys::focused(), rows[1]);
        QCOMPARE(picked, -1);
        QTest::keyClick(rows[1], Qt::Key_Return);
        QCOMPARE(picked, 1);
        QTest::keyClick(rows[1], Qt::Key_Up);
        QTest::keyClick(rows[0], Qt::Key_Up);
        QCOMPARE(SheetKeys::focused(), search->edit());
        delete sheet;
    }

    // The focus goes back to the control that opened the sheet, with its ring, however
    // the sheet goes; from a sheet that made way for another, to the first's opener.
    void focusGoesBack_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("disposed") << QStringLiteral("dispose");
        QTest::newRow("hidden") << QStringLiteral("hide");
        QTest::newRow("deleted") << QStringLiteral("delete");
        QTest::newRow("after another") << QStringLiteral("replaced");
    }

    void focusGoesBack()
    {
        QFETCH(QString, how);
        useLang(QStringLiteral("he"));
        SheetKeys::Opener w;
        QVERIFY(w.ready());
        const auto make = [&w] {
            auto *sheet = new MSheet(QStringLiteral("פרטים"), 420, [] {}, &w.window);
            sheet->setActions(SheetKeys::footer({new MBtn(QStringLiteral("סגירה"), MBtnKind::grey, [] {})}));
            return sheet;
        };
        QPointer<MSheet> sheet = make();
        sheet->show();
        QVERIFY(sheet->isAncestorOf(SheetKeys::focused()));
        if (how == u"replaced") {
            MSheet *next = make();
            Kit::dispose(sheet);
            next->show();
            QVERIFY(next->isAncestorOf(SheetKeys::focused()));
            sheet = next;
            how = QStringLiteral("dispose");
        }
        if (how == u"dispose")
            Kit::dispose(sheet);
        else if (how == u"hide")
            sheet->hide();
        else
            delete sheet;
        QCOMPARE(SheetKeys::focused(), w.second);
        QVERIFY(settle()); // nothing moves it on later
        QCOMPARE(SheetKeys::focused(), w.second);
        QCOMPARE(FocusRing::target(), w.second);
        delete sheet;
    }

    // The program's question box: whose yes destroys, it opens on no, which Return
    // answers; another opens on yes.
    void questionBoxes_data()
    {
        QTest::addColumn<bool>("destructive");
        QTest::newRow("destroys") << true;
        QTest::newRow("plain") << false;
    }

    void questionBoxes()
    {
        QFETCH(bool, destructive);
        useLang(QStringLiteral("he"));
        SheetKeys::Opener w;
        QVERIFY(w.ready());
        std::optional<bool> answer;
        MConfirm::show(w.second, MConfirm::Question{QStringLiteral("למחוק?"), QString(), QStringLiteral("מחיקה"),
                                                    QStringLiteral("ביטול"), destructive},
                       [&answer](bool yes) { answer = yes; });
        QPointer<QMessageBox> box = w.window.findChild<QMessageBox *>();
        QVERIFY(box);
        QVERIFY(QTest::qWaitFor([&] { return box && box->isVisible() && QApplication::activeWindow() == box; }, Hang::MS));
        const QString opensOn = destructive ? QStringLiteral("ביטול") : QStringLiteral("מחיקה");
        QCOMPARE(box->defaultButton()->text(), opensOn);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([&] { return answer.has_value(); }, Hang::MS));
        QCOMPARE(*answer, !destructive);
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
