// Renders the main window and its chrome (side column, tab strip, status bar, PDF
// peek) in Hebrew and English, light and dark, at a pixel ratio of 1 with the
// bundled font, into <build>/shots/shell/, for a person to look at. The checks
// only make sure that something was drawn.

#include "Core/ui/alerts/AlertsStore.h"
#include "Core/ui/AppStores.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Style/Palette.h"
#include "Core/ui/docs/DeskPeek.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Window/MDeskPeekLayer.h"
#include "Desktop/Window/MShell.h"
#include "Desktop/Window/MSideNav.h"
#include "Desktop/Window/MSideRow.h"
#include "Desktop/Window/MStatusBar.h"
#include "Desktop/Window/MTabBar.h"
#include "Shared/Icons.h"
#include "desktop/ShellTest.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "tests/TestMain.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

using namespace ShellTest;
using namespace ModelTest;

// What the session below publishes in Hebrew as data: a screen's own subtitle
// (a screen speaks its own words), a document type's name from the server.
const QStringList PUBLISHED{QStringLiteral("12 לקוחות פעילים"), QStringLiteral("חשבונית מס")};

class TestShellShots : public QObject
{
    Q_OBJECT

    std::unique_ptr<Fixture> f;
    AppModel *app = nullptr;
    QDir out;

    static QByteArray samplePdf()
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        QPainter p(&writer);
        QFont font = p.font();
        font.setPointSize(28);
        p.setFont(font);
        p.drawText(QPointF(800, 1200), QStringLiteral("INVOICE 1001"));
        p.drawRect(QRectF(800, 1600, 7000, 3000));
        p.end();
        return bytes;
    }

    // One router with a few tabs and published texts, the way a session looks.
    static void furnish(MRouter &router)
    {
        router.go(MScreen::Kind::clients);
        router.putTitle(router.active(), QStringLiteral("לקוחות"));
        router.putSub(router.active(), QStringLiteral("12 לקוחות פעילים"));
        router.putStatus(router.active(), QStringLiteral("12 / 40"));
        router.putActs(router.active(),
                       RowActs{RowAct{QStringLiteral("csv"), QStringLiteral("ייצוא"), Icons::Download(), false, [] {}},
                               RowAct{QStringLiteral("new"), QStringLiteral("לקוח חדש"), Icons::Plus(), false, [] {}}});
        const QUuid first = router.active();
        router.newTab(MScreen::Kind::docs);
        router.newTab(MScreen::reports(QStringLiteral("vat")));
        router.select(first);
    }

    void shoot(const QString &name, const std::function<QWidget *()> &make, QSize size)
    {
        for (const QString &lang : QStringList{QStringLiteral("he"), QStringLiteral("en")} + ViewkitTest::MORE_LANGS) {
            for (const bool dark : {false, true}) {
                if (dark && ViewkitTest::MORE_LANGS.contains(lang))
                    continue;
                useLang(lang);
                Theme::shared().setChoice(dark ? QStringLiteral("dark") : QStringLiteral("light"));
                std::unique_ptr<QWidget> board(make());
                board->setLayoutDirection(Theme::direction());
                board->resize(size);
                board->show();
                QVERIFY(QTest::qWaitForWindowExposed(board.get()));
                QCoreApplication::processEvents();
                QVERIFY(ViewkitTest::atRest());
                const QImage img = board->grab().toImage();
                const QString file = ViewkitTest::shotFile(out, name, lang, dark);
                QVERIFY(img.save(file));
                QVERIFY2(ViewkitTest::sampledColours(img) > 20, qPrintable(file));
                // The status bar's marks stand at its trailing end by design.
                ViewkitTest::LayoutAllow allow;
                allow.trailing = [](const QWidget *w) {
                    return qobject_cast<const MStatusBar *>(w) || qobject_cast<const MSideRow *>(w);
                };
                // A desk table's cell shortens a text longer than its column (the
                // clients list's last document); a side row's title fits the column
                // whole, at the program's default window width too.
                allow.mayCut = [](const QString &, const QWidget *w) {
                    return w && qobject_cast<const MDeskTable *>(w->parentWidget());
                };
                const QString faults = ViewkitTest::layoutReport(board.get(), file, allow);
                QVERIFY2(faults.isEmpty(), qPrintable(faults));
                const QString hebrew = ViewkitTest::hebrewReport(board.get(), lang, file, ViewkitTest::DEMO_DATA + PUBLISHED);
                QVERIFY2(hebrew.isEmpty(), qPrintable(hebrew));
            }
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        f = std::make_unique<Fixture>();
        QCOMPARE(signInToDemo(*f, app), QString());
        AppStores::of(*app).alerts().setAlerts(4);
        out = ViewkitTest::shotsDir(QStringLiteral("shell"));
        QVERIFY(out.exists());
    }
    void cleanupTestCase()
    {
        Theme::shared().setChoice(QStringLiteral("light"));
        f.reset();
    }

    void mainWindow()
    {
        MRouter router;
        furnish(router);
        shoot(QStringLiteral("main-window"), [&] { return new MShell(*app, router); }, QSize(1280, 820));
    }

    void sideNavigation()
    {
        MRouter router;
        furnish(router);
        shoot(QStringLiteral("side-nav"), [&] { return new MSideNav(*app, router); }, QSize(MSideNav::WIDTH, 900));
        // Tall enough for every row, the last section's too: each title fits whole.
        shoot(QStringLiteral("side-nav-all"), [&] { return new MSideNav(*app, router); }, QSize(MSideNav::WIDTH, 1500));
    }

    void tabBar()
    {
        MRouter router;
        furnish(router);
        shoot(QStringLiteral("tab-bar"), [&] { return new MTabBar(router); }, QSize(900, MTabBar::HEIGHT));
    }

    void statusBar()
    {
        MRouter router;
        furnish(router);
        shoot(QStringLiteral("status-bar"), [&] { return new MStatusBar(*app, router); },
              QSize(700, MStatusBar::HEIGHT));
    }

    void pdfPeek()
    {
        AppStores::of(*app).feature<DeskPeek>().setData(samplePdf());
        AppStores::of(*app).feature<DeskPeek>().setTitle(QStringLiteral("חשבונית מס | 1001 · דנה לוי"));
        shoot(QStringLiteral("pdf-peek"),
              [&] {
                  auto *board = new QWidget;
                  board->setAutoFillBackground(true);
                  new MDeskPeekLayer(*app, board);
                  return board;
              },
              QSize(900, 900));
        AppStores::of(*app).feature<DeskPeek>().setData(std::nullopt);
    }
};

PELVO_TEST_MAIN(TestShellShots)
#include "tst_shell_shots.moc"
