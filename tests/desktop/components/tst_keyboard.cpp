#include "Desktop/Components/FocusRing.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MLink.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Security/MLangList.h"
#include "Desktop/Security/MThemeOpt.h"
#include "Desktop/Security/MThemeOpts.h"
#include "Desktop/Components/TabOrder.h"
#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>

using namespace ViewkitTest;

// Keyboard reach: Tab and Shift-Tab visit every control in reading order, the
// kit's focus ring stands around the one reached, and Space and Return act on it.
class TestKeyboard : public QObject
{
    Q_OBJECT

    // A form the way the settings and sign-in screens lay theirs out: a field, a
    // row of a button and a link, a switch, the theme's segments and the language list.
    struct Form
    {
        QWidget window;
        MField *field;
        MBtn *button;
        MLink *link;
        MSwitch *toggle;
        MThemeOpts *theme;
        MLangList *langs;
        int pressed = 0;
        int followed = 0;
        QString picked;

        Form()
        {
            auto *column = new QVBoxLayout(&window);
            field = new MField(std::nullopt, QStringLiteral("דוא״ל"));
            column->addWidget(field);
            auto *row = new QHBoxLayout;
            button = new MBtn(QStringLiteral("שמירה"), MBtnKind::blue, [this] { ++pressed; });
            link = new MLink(QStringLiteral("שכחתי סיסמה"));
            link->setAction([this] { ++followed; });
            row->addWidget(button);
            row->addWidget(link);
            row->addStretch(1);
            column->addLayout(row);
            toggle = new MSwitch(false);
            column->addWidget(toggle, 0, Qt::AlignLeading);
            theme = new MThemeOpts(QStringLiteral("light"), [this](const QString &v) { picked = v; });
            column->addWidget(theme);
            langs = new MLangList(QStringLiteral("he"), [](const QString &) {});
            column->addWidget(langs);
            window.setLayoutDirection(Theme::direction());
            window.resize(520, 560);
        }
    };

    static QWidget *focused() { return QApplication::focusWidget(); }

    static void tab(bool back = false)
    {
        QTest::keyClick(focused(), back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    }

    static void langRows()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("he") << "he";
        QTest::newRow("en") << "en";
    }

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        useDark(false);
        MTabOrder::install();
    }

    void everyControlInReadingOrder_data() { langRows(); }

    void everyControlInReadingOrder()
    {
        QFETCH(QString, lang);
        useLang(lang);
        Form f;
        QVERIFY(showActive(f.window));
        f.field->setFocus(Qt::OtherFocusReason);
        QVERIFY(QTest::qWaitFor([] { return qobject_cast<QLineEdit *>(focused()) != nullptr; }, Hang::MS));

        // Row by row, each row from the reading side: button before link in
        // English, and in Hebrew as well (the button stands on the right there).
        const bool rtl = lang == QLatin1String("he");
        QList<QWidget *> options;
        for (int i = 0; i < MThemeOpts::KEYS().size(); ++i)
            options.append(f.theme->option(i));
        std::sort(options.begin(), options.end(), [rtl](QWidget *a, QWidget *b) {
            const int ax = a->mapTo(a->window(), QPoint(a->width() / 2, 0)).x();
            const int bx = b->mapTo(b->window(), QPoint(b->width() / 2, 0)).x();
            return rtl ? ax > bx : ax < bx;
        });
        QList<QWidget *> expected{f.button, f.link, f.toggle};
        expected.append(options);
        for (QWidget *row : f.langs->rows())
            expected.append(row);

        for (QWidget *want : std::as_const(expected)) {
            tab();
            QCOMPARE(focused(), want);
            // The ring stands around the control reached, clear of its edges.
            QCOMPARE(FocusRing::target(), want);
            QVERIFY(FocusRing::ring() && FocusRing::ring()->isVisible());
            QVERIFY(FocusRing::ring()->geometry().contains(want->geometry()));
        }
        tab(); // wraps to the field, which draws its own focus
        QVERIFY(qobject_cast<QLineEdit *>(focused()));
        QVERIFY(!FocusRing::ring());
        tab(true);
        QCOMPARE(focused(), expected.last());
    }

    void ringWholeAtTheEdge_data() { langRows(); }

    // A button at its container's leading edge, the container well inside the
    // window: the ring is drawn whole, its leading side too, inside the container.
    void ringWholeAtTheEdge()
    {
        QFETCH(QString, lang);
        useLang(lang);
        const auto hebrew = qScopeGuard([] { useLang(QStringLiteral("he")); });
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(40, 40, 40, 40);
        auto *field = new MField(std::nullopt, QStringLiteral("דוא״ל"));
        column->addWidget(field);
        auto *box = new QWidget;
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        auto *button = new MBtn(QStringLiteral("הורדת הקובץ לרואה החשבון"), MBtnKind::ghost, [] {});
        row->addWidget(button);
        row->addStretch(1);
        column->addWidget(box);
        window.setLayoutDirection(Theme::direction());
        window.resize(520, 200);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus(Qt::OtherFocusReason);
        QVERIFY(QTest::qWaitFor([] { return qobject_cast<QLineEdit *>(focused()) != nullptr; }, Hang::MS));
        tab();
        QCOMPARE(focused(), button);
        QWidget *ring = FocusRing::ring();
        QVERIFY(ring && ring->parentWidget() == box);
        QVERIFY2(box->rect().contains(ring->geometry()), "the ring reaches past its container");

        // The ring's colour on the leading side, within the button's middle rows.
        QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(W::c().bg.now());
        window.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        const QColor blue = W::c().blue.now();
        const QRect b(button->mapTo(&window, QPoint(0, 0)), button->size());
        const bool rtl = lang == QLatin1String("he");
        const int edge = rtl ? b.right() : b.left();
        int ink = 0;
        for (int y = b.top() + b.height() / 3; y <= b.bottom() - b.height() / 3; ++y) {
            for (int dx = -3; dx <= 2; ++dx) {
                const QColor c = image.pixelColor(edge + (rtl ? -dx : dx), y);
                if (std::abs(c.red() - blue.red()) + std::abs(c.green() - blue.green()) + std::abs(c.blue() - blue.blue()) < 90)
                    ++ink;
            }
        }
        QVERIFY2(ink >= b.height() / 3, qPrintable(QStringLiteral("leading side of the ring: %1 pixels").arg(ink)));
    }

    // A step of a page replaced while its control has the focus (a wizard's row
    // picked with Return): the focus stays in the page and lands on the new step's
    // first control, not on the window's next control at its other end.
    void focusStaysWhereItsViewIsReplaced_data()
    {
        QTest::addColumn<bool>("discarded");
        QTest::newRow("disposed") << false;
        QTest::newRow("discarded") << true;
    }
    void focusStaysWhereItsViewIsReplaced()
    {
        QFETCH(bool, discarded);
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        auto *outside = new MBtn(QStringLiteral("מחוץ לעמוד"), MBtnKind::grey, [] {});
        row->addWidget(outside);
        auto *page = new QWidget;
        auto *pageBox = new QVBoxLayout(page);
        row->addWidget(page);
        auto *step = new QWidget;
        auto *stepBox = new QVBoxLayout(step);
        auto *picked = new MBtn(QStringLiteral("הלקוח"), MBtnKind::blue, [] {});
        stepBox->addWidget(picked);
        pageBox->addWidget(step);
        window.resize(400, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        picked->setFocus(Qt::TabFocusReason);
        QCOMPARE(focused(), picked);

        pageBox->removeWidget(step);
        if (discarded)
            Kit::discard(step);
        else
            Kit::dispose(step);
        auto *next = new QWidget;
        auto *nextBox = new QVBoxLayout(next);
        auto *field = new MField(std::nullopt, QStringLiteral("כותרת"));
        nextBox->addWidget(field);
        pageBox->addWidget(next);
        next->show();
        QVERIFY(QTest::qWaitFor([&] { return focused() != page; }, Hang::MS));
        QVERIFY(focused() != outside);
        QVERIFY(field->isAncestorOf(focused()) || focused() == field);
    }

    void spaceAndReturnAct()
    {
        useLang(QStringLiteral("he"));
        Form f;
        f.window.show();
        QApplication::setActiveWindow(&f.window);
        QVERIFY(QTest::qWaitForWindowActive(&f.window));

        f.button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f.button, Qt::Key_Space);
        QTest::keyClick(f.button, Qt::Key_Return);
        QCOMPARE(f.pressed, 2);
        f.link->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f.link, Qt::Key_Enter);
        QCOMPARE(f.followed, 1);
        f.toggle->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f.toggle, Qt::Key_Space);
        QVERIFY(f.toggle->isOn());
        f.theme->option(2)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f.theme->option(2), Qt::Key_Return);
        QCOMPARE(f.picked, MThemeOpts::KEYS().at(2));
        // A click does not take the focus from a field.
        f.field->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(f.button, Qt::LeftButton);
        QVERIFY(qobject_cast<QLineEdit *>(focused()));
        QVERIFY(!FocusRing::ring());
    }
};

PELVO_TEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
#include "tests/server/Hang.h"
