// The keyboard in the window while a sheet or a dialog is open over it: Tab and
// Shift-Tab go round the open layer's own fields and controls, every one of them,
// from wherever the focus was, and never reach the side navigation behind it. Each
// kind of layer the program draws is opened over the demo business's window: the
// kit's sheet (every sheet is one), the new-client sheet, the statement sheet, the
// bank's document window, the account's e-mail dialog, the VAT report's sheet
// and the switch to licensed dealer.

#include "Core/data/records/Line.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Window/MScreenView.h"
#include "Desktop/Window/MShell.h"
#include "Desktop/Window/MSideNav.h"
#include "Desktop/Window/MTopBar.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Components/TabOrder.h"
#include "desktop/AppTestSupport.h"
#include "desktop/window/WindowLayers.h"
#include "tests/TestMain.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>

using namespace AppTest;

namespace {

QWidget *focused()
{
    return QApplication::focusWidget();
}

void tab(bool back)
{
    QTest::keyClick(focused(), back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
}

// The first control of the side navigation, where the focus stood before a layer opened.
QWidget *sideControl(MShell &shell)
{
    for (QAbstractButton *b : shell.sideNav()->findChildren<QAbstractButton *>())
        if (b->isVisible() && (b->focusPolicy() & Qt::TabFocus))
            return b;
    return nullptr;
}

// A plain sheet of the kit with two fields and a button.
QWidget *kitSheet(QWidget *layer)
{
    auto *sheet = new MSheet(QStringLiteral("פרטים"), 420, [] {}, layer);
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->addWidget(new MField(std::nullopt, QStringLiteral("שם")));
    col->addWidget(new MField(std::nullopt, QStringLiteral("טלפון")));
    sheet->addContent(body);
    sheet->show();
    return sheet;
}

} // namespace

class TestShellKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        MTabOrder::install();
    }

    void tabStaysInEveryLayer_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("he") << QStringLiteral("he");
        QTest::newRow("en") << QStringLiteral("en");
    }

    void tabStaysInEveryLayer();

    // Tab goes through the page, then the side column, then the top bar, each
    // stop once in a round (the side column's rows are one), however far the page
    // was scrolled; inside a sheet each of its controls comes once in a round too.
    void tabGoesRegionByRegion_data() { tabStaysInEveryLayer_data(); }
    void tabGoesRegionByRegion();

    // A round of Tab reaches every button and table a page shows: the pages whose
    // controls were once the mouse's alone (the bank page's filters, its refresh
    // and its table, the expenses' month roller, home's figure tiles, the year
    // summary's years, the new document's client rows and steps).
    void tabReachesEveryControl_data();
    void tabReachesEveryControl();
};

void TestShellKeys::tabStaysInEveryLayer()
{
    QFETCH(QString, lang);
    useLang(lang);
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

    const QList<std::pair<const char *, std::function<QWidget *(QWidget *)>>> layers{
        {"kit sheet", kitSheet},
        {"new client", [&](QWidget *layer) { return WindowLayers::newClient(*app, router, layer); }},
        {"statement", [&](QWidget *layer) { return WindowLayers::statement(*app, router, layer); }},
        {"bank document", [&](QWidget *layer) { return WindowLayers::bankDocument(*app, router, layer); }},
        {"e-mail dialog", [&](QWidget *layer) { return WindowLayers::emailDialog(*app, router, layer); }},
        {"VAT report sheet", [&](QWidget *layer) { return WindowLayers::vatSheet(*app, router, layer); }},
        {"licensed dealer", [&](QWidget *layer) { return WindowLayers::licensedDialog(*app, router, layer); }},
    };
    for (const auto &[name, make] : layers) {
        QWidget *side = sideControl(*shell);
        QVERIFY2(side, name);
        side->setFocus(Qt::MouseFocusReason);
        QPointer<QWidget> layer = make(shell->screensArea());
        layer->show();
        QVERIFY2(QTest::qWaitFor([&] { return layer && layer->isVisible(); }, Hang::MS), name);
        QVERIFY(settle()); // what the layer reads is in (the report's figures and their buttons)
        // Forward and back, many times over: never out of the layer, and every
        // button it shows comes on the way.
        QSet<QWidget *> reached;
        const qsizetype presses = std::max<qsizetype>(24, MTabOrder::fields(layer).size() + 1);
        for (const bool back : {false, true}) {
            if (!layer->isAncestorOf(focused()))
                side->setFocus(Qt::MouseFocusReason); // the press finds its way in from behind
            for (qsizetype i = 0; i < presses; ++i) {
                tab(back);
                reached.insert(focused());
                QVERIFY2(layer->isAncestorOf(focused()),
                         qPrintable(QStringLiteral("%1: press %2 %3 left for %4")
                                        .arg(QString::fromLatin1(name))
                                        .arg(i + 1)
                                        .arg(back ? u"back" : u"forward")
                                        .arg(QString::fromLatin1(focused() ? focused()->metaObject()->className()
                                                                           : "nothing"))));
            }
        }
        for (QAbstractButton *b : layer->findChildren<QAbstractButton *>())
            if (b->isVisible() && b->isEnabled())
                QVERIFY2(reached.contains(b), qPrintable(QStringLiteral("%1: Tab never reaches \"%2\" (%3)")
                                                             .arg(QString::fromLatin1(name), b->accessibleName(),
                                                                  QString::fromLatin1(b->metaObject()->className()))));
        delete layer;
    }
}

namespace {

// One round of Tab from `start`: the focused widget after each press, until the
// focus is back at the start (or twice as many presses as controls went by).
QList<QWidget *> round(QWidget *start, qsizetype most)
{
    QList<QWidget *> seen{start};
    start->setFocus(Qt::TabFocusReason);
    for (qsizetype i = 0; i < most; ++i) {
        tab(false);
        if (focused() == start)
            break;
        seen.append(focused());
    }
    return seen;
}

// The demo business's window on one screen, in front, with the screen's data in.
struct ShownScreen
{
    Fixture f;
    AppModel *app = nullptr;
    MRouter router;
    std::unique_ptr<MShell> shell; // last: goes first

    bool show(const MScreen &screen)
    {
        app = readyDemo(f);
        if (!app)
            return false;
        shell = std::make_unique<MShell>(*app, router);
        shell->resize(1280, 820);
        shell->show();
        QApplication::setActiveWindow(shell.get());
        if (!QTest::qWaitForWindowActive(shell.get()))
            return false;
        router.go(screen);
        return until([&] { return shell->screenOf(router.active()) && shell->screenOf(router.active())->current(); })
               && settle();
    }
};

} // namespace

void TestShellKeys::tabGoesRegionByRegion()
{
    QFETCH(QString, lang);
    useLang(lang);
    ShownScreen shown;
    QVERIFY(shown.show(MScreen(MScreen::Kind::home)));
    AppModel *app = shown.app;
    MRouter &router = shown.router;
    MShell &shell = *shown.shell;
    // The page scrolled part of the way down, so that its controls stand level
    // with the side column's rows.
    for (QScrollArea *scroll : shell.screensArea()->findChildren<QScrollArea *>())
        if (scroll->isVisible())
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum() / 2);
    QCoreApplication::processEvents();

    // Every stop of Tab's order: each control, the side column's rows one of them.
    const QList<QWidget *> all = MTabOrder::order(&shell);
    QVERIFY(all.size() > 10);
    QVERIFY(MTabOrder::fields(&shell).size() > all.size());
    const auto regionOf = [&](QWidget *w) {
        if (shell.screensArea()->isAncestorOf(w))
            return 0;
        if (shell.sideNav()->isAncestorOf(w))
            return 1;
        if (shell.topBar()->isAncestorOf(w))
            return 2;
        return 3;
    };
    QWidget *first = nullptr;
    for (QWidget *w : MTabOrder::order(&shell))
        if (regionOf(w) == 0 && (first = w))
            break;
    QVERIFY(first);
    const QList<QWidget *> seen = round(first, 2 * all.size());
    QStringList faults;
    int region = 0;
    QSet<QWidget *> once;
    for (QWidget *w : seen) {
        const int r = regionOf(w);
        if (r < region)
            faults.append(QStringLiteral("back to region %1 after region %2: %3").arg(r).arg(region).arg(QString::fromLatin1(w->metaObject()->className())));
        region = std::max(region, r);
        if (once.contains(w))
            faults.append(QStringLiteral("twice in a round: ") + QString::fromLatin1(w->metaObject()->className()));
        once.insert(w);
    }
    QVERIFY2(seen.size() == all.size(), qPrintable(QStringLiteral("%1 of %2 stops in a round").arg(seen.size()).arg(all.size())));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));

    // The new-client sheet, taller than the window leaves it: each of its controls once a round.
    QWidget *sheet = WindowLayers::newClient(*app, router, shell.screensArea());
    sheet->show();
    QVERIFY(settle());
    const QList<QWidget *> inSheet = MTabOrder::fields(sheet);
    QVERIFY(inSheet.size() > 4);
    const QList<QWidget *> sheetRound = round(MTabOrder::order(sheet).first(), 2 * inSheet.size());
    QStringList twice;
    QSet<QWidget *> met;
    for (QWidget *w : sheetRound) {
        if (met.contains(w))
            twice.append(QString::fromLatin1(w->metaObject()->className()));
        met.insert(w);
    }
    QVERIFY2(twice.isEmpty(), qPrintable(QStringLiteral("twice in the sheet's round: ") + twice.join(u' ')));
    QCOMPARE(sheetRound.size(), inSheet.size());
    delete sheet;
}

void TestShellKeys::tabReachesEveryControl_data()
{
    QTest::addColumn<MScreen>("screen");
    QTest::newRow("home") << MScreen(MScreen::Kind::home);
    QTest::newRow("bank") << MScreen(MScreen::Kind::cash);
    QTest::newRow("expenses") << MScreen(MScreen::Kind::expenses);
    QTest::newRow("year summary") << MScreen(MScreen::Kind::yearend);
    QTest::newRow("new document, client step") << MScreen(MScreen::Kind::wclient);
}

void TestShellKeys::tabReachesEveryControl()
{
    QFETCH(MScreen, screen);
    ShownScreen shown;
    QVERIFY(shown.show(screen));
    MShell &shell = *shown.shell;

    QList<QWidget *> controls;
    for (QWidget *w : shell.screensArea()->findChildren<QWidget *>()) {
        const bool table = qobject_cast<QAbstractScrollArea *>(w)
                           && QAccessible::queryAccessibleInterface(w)->role() == QAccessible::Table;
        if ((qobject_cast<QAbstractButton *>(w) || table) && w->isVisible() && w->isEnabled())
            controls.append(w);
    }
    QVERIFY(controls.size() > 3);
    QWidget *first = nullptr;
    for (QWidget *w : MTabOrder::order(&shell))
        if (shell.screensArea()->isAncestorOf(w) && (first = w))
            break;
    QVERIFY(first);
    const QList<QWidget *> seen = round(first, 2 * MTabOrder::fields(&shell).size());
    QStringList missed;
    for (QWidget *w : std::as_const(controls))
        if (!seen.contains(w))
            missed.append(QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()),
                                                        QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name)));
    QVERIFY2(missed.isEmpty(), qPrintable(QStringLiteral("Tab never reaches: ") + missed.join(QStringLiteral(", "))));
}

PELVO_TEST_MAIN(TestShellKeys)
#include "tst_shell_keys.moc"
#include "tests/server/Hang.h"
