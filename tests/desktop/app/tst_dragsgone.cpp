// A page that goes while a drag from it runs. A drag runs a loop of Qt's until the
// user drops or gives up; a widget link that a later launch hands over arrives
// inside it and switches the business, or the page, which takes the page apart.
// On an X server (tst_dragsgone.sh: the offscreen platform runs no drag's loop),
// over the real hand-off: the later launch's socket, the links' check, the tray
// agent's handler of widget links. The drag ends with its page, and what it drags
// from is deleted only once the drag's loop has returned: the bank backup window's
// bookmark, which the page drags itself, and a file of the logo's open panel,
// which Qt's own file list drags. Then the user's release or Escape ends nothing
// that is gone, and the panel's choice reaches no one.

#include "Desktop/App/MRoot.h"
#include "Desktop/App/PelvoDesktopApp.h"
#include "Desktop/Background/Background.h"
#include "Desktop/Bank/BankBackupWindow.h"
#include "Desktop/Bank/MBank.h"
#include "Desktop/DocSettings/MDocSettings.h"
#include "Desktop/Platform/SingleInstance.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Window/MMainWindow.h"
#include "Desktop/WidgetFeed/WidgetFeedFile.h"
#include "desktop/AppTestSupport.h"
#include "tests/TestMain.h"
#include "tests/server/TestServer.h"
#include "Core/ui/business/BusinessStore.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImage>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <future>

using namespace AppTest;

namespace {

// The program as it runs, over the demo: its window with the root, widget links
// followed by the tray agent's handler, and the one-instance socket a later launch
// hands its links to.
struct Running
{
    Fixture f;
    AppModel *app = nullptr;
    MRouter router;
    QTemporaryDir folder;
    std::unique_ptr<PelvoDesktopApp> pelvo;
    std::unique_ptr<WidgetFeedFile> feed;
    std::unique_ptr<Background> agent;
    std::unique_ptr<SingleInstance> instance;

    bool start()
    {
        app = readyDemo(f);
        if (!app || !folder.isValid())
            return false;
        pelvo = std::make_unique<PelvoDesktopApp>(*app, router, PelvoDesktopApp::Launch{});
        feed = std::make_unique<WidgetFeedFile>(*app);
        agent = std::make_unique<Background>(*app, *feed, false);
        agent->openWindow = [this] { pelvo->showWindow(); };
        agent->navigator = [this](WindowPlace place, const QString &id) { PelvoDesktopApp::goTo(router, place, id); };
        pelvo->links().widget = [this](const QUrl &link) { agent->openWidgetLink(link); };
        instance = std::make_unique<SingleInstance>(folder.path());
        if (instance->claim({}) != SingleInstance::Role::primary)
            return false;
        QObject::connect(instance.get(), &SingleInstance::received, pelvo.get(), &PelvoDesktopApp::handOver);
        pelvo->window()->resize(1280, 800);
        pelvo->showWindow();
        return QTest::qWaitForWindowExposed(pelvo->window());
    }

    MRoot *root() const { return pelvo->root(); }

    // A later launch of the program with a widget link, on a thread of its own: it
    // waits for the instance's answer, which this thread gives.
    std::future<SingleInstance::Role> handOver(const QString &link) const
    {
        const QString at = folder.path();
        return std::async(std::launch::async, [at, link] {
            SingleInstance later(at);
            return later.claim({link});
        });
    }

    bool inSecond() const
    {
        return app->phase() == Phase::ready && BusinessStore::of(*app).business()
               && BusinessStore::of(*app).business()->id == QLatin1String(DemoService::SECOND_BUSINESS);
    }
};

// Whether a future has its value, without waiting.
bool ready(const std::future<SingleInstance::Role> &f)
{
    return f.valid() && f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Drags from `from`, pressed at `at`, as the user does: from the event loop, a
// first move that picks the item up, then one well past the drag distance. On
// each turn of the drag's own loop `inside` runs, until it answers true. `from`
// must live while the loop runs: gone there, the drag reads it still, and nothing
// after that can be trusted, so the run stops. "" once the drag returned.
QString dragFrom(QObject *context, QWidget *from, QPoint at, const std::function<bool()> &inside)
{
    const QPointer<QWidget> source = from;
    bool dragging = false;
    bool returned = false;
    bool ranInside = false;
    QTimer turn;
    turn.setInterval(1);
    QObject::connect(&turn, &QTimer::timeout, context, [&] {
        if (!dragging)
            return;
        // What was let go of is deleted here, inside the drag's loop, as the loop
        // would delete it at its next turn, whichever comes first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!source)
            qFatal("the widget a drag came from was deleted inside the drag's loop");
        ranInside = true;
        if (inside())
            turn.stop();
    });
    // Only tells of a hang: inside a drag that does not end, no wait of the test
    // comes back to say so.
    QTimer hang;
    hang.setSingleShot(true);
    QObject::connect(&hang, &QTimer::timeout, context, [&] {
        if (returned)
            return;
        Hang::report("the drag did not end", Hang::MS, HANG_HERE);
        qFatal("the drag did not end");
    });
    QTimer::singleShot(0, context, [&] {
        const int step = QApplication::startDragDistance();
        QTest::mousePress(from, Qt::LeftButton, {}, at);
        QTest::mouseMove(from, at + QPoint(step / 2 + 1, 0));
        dragging = true;
        turn.start();
        hang.start(Hang::MS);
        QTest::mouseMove(from, at + QPoint(step * 4, 0));
        dragging = false;
        returned = true;
    });
    if (!until([&] { return returned; }))
        return QStringLiteral("the drag did not start");
    return ranInside ? QString() : QStringLiteral("no drag ran");
}

// The file list the open panel shows, in either of its two views.
QAbstractItemView *fileList(QFileDialog *panel)
{
    for (const char *name : {"treeView", "listView"}) {
        auto *view = panel->findChild<QAbstractItemView *>(QLatin1String(name));
        if (view && view->isVisible())
            return view;
    }
    return nullptr;
}

QFileDialog *openPanel()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *panel = qobject_cast<QFileDialog *>(w); panel && panel->isVisible())
            return panel;
    }
    return nullptr;
}

} // namespace

class TestDragsGone : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }

    // The bookmark of the bank backup window, or a file of the logo's open panel,
    // dragged; inside the drag a widget link takes its page away, by a business
    // switch (a document of the second business) or by a page switch in the same
    // tab (the open charges). The user then ends the drag, by a release or Escape.
    void dragGoneWithItsPage_data()
    {
        QTest::addColumn<bool>("panel");
        QTest::addColumn<bool>("business");
        QTest::addColumn<bool>("escape");
        QTest::newRow("bookmark, business switch, release") << false << true << false;
        QTest::newRow("bookmark, page switch, Escape") << false << false << true;
        QTest::newRow("panel's file, business switch, release") << true << true << false;
        QTest::newRow("panel's file, page switch, Escape") << true << false << true;
    }
    void dragGoneWithItsPage()
    {
        QFETCH(bool, panel);
        QFETCH(bool, business);
        QFETCH(bool, escape);
        QTemporaryDir files;
        QVERIFY(files.isValid());
        QImage logo(64, 64, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        QVERIFY(logo.save(files.filePath(QStringLiteral("logo.png"))));

        Running r;
        QVERIFY(r.start());
        BankBackupWindow::trustHook() = [&r](const QString &server) { return server == r.f.server.baseUrl(); };
        const auto untrust = qScopeGuard([] { BankBackupWindow::trustHook() = nullptr; });

        QPointer<QWidget> page;
        QPointer<QWidget> from;
        QPointer<QFileDialog> opened;
        QPoint at;
        if (panel) {
            r.router.go(MScreen(MScreen::Kind::docsettings));
            QPointer<QWidget> opener;
            QVERIFY(until([&] {
                opener = r.root()->findChild<QWidget *>(QStringLiteral("logoBox"));
                return opener && opener->isVisible() && opener->isEnabled();
            }));
            page = r.root()->findChild<MDocSettings *>();
            QTest::mouseClick(opener, Qt::LeftButton, {}, opener->rect().center());
            QVERIFY(until([&] { return (opened = openPanel()) != nullptr; }));
            opened->setDirectory(files.path());
            auto *model = opened->findChild<QFileSystemModel *>();
            QVERIFY(model);
            QModelIndex file;
            QVERIFY(until([&] {
                auto *view = fileList(opened);
                file = model->index(files.filePath(QStringLiteral("logo.png")));
                from = view ? view->viewport() : nullptr;
                return from && file.isValid() && !view->visualRect(view->model() == model ? file : QModelIndex()).isEmpty();
            }));
            at = fileList(opened)->visualRect(file).center();
        } else {
            r.router.go(MScreen(MScreen::Kind::cash));
            QPointer<QAbstractButton> import;
            QVERIFY(until([&] {
                import = r.root()->findChild<QAbstractButton *>(QStringLiteral("cashImport"));
                return import && import->isVisible();
            }));
            page = r.root()->findChild<MBank *>();
            import->click();
            QVERIFY(until([&] {
                for (auto *b : r.root()->findChildren<QAbstractButton *>()) {
                    if (b->isVisible() && b->accessibleName() == I18n::t(QStringLiteral("⤓ גיבוי מהפועלים")))
                        from = b;
                }
                return from != nullptr;
            }));
            at = from->rect().center();
        }
        QVERIFY(page);
        QVERIFY(r.f.server.waitForIdle());

        const QString link = business ? QStringLiteral("mirul://widget/doc?d=d-1&b=")
                                            + QLatin1String(DemoService::SECOND_BUSINESS)
                                      : QStringLiteral("mirul://widget/due");
        const auto arrived = [&] {
            return business ? r.inSecond() : r.router.current().top().kind() == MScreen::Kind::due;
        };
        std::future<SingleInstance::Role> later;
        bool ended = false;
        const QString failure = dragFrom(this, from, at, [&] {
            if (!later.valid())
                later = r.handOver(link);
            if (!arrived() || (page && page->isVisible()) || (opened && opened->isVisible()))
                return false;
            // The page went, and the panel it asked with (or they are kept hidden
            // for the drag): the user lets go.
            if (!ended) {
                ended = true;
                QWindow *window = r.pelvo->window()->windowHandle();
                if (escape)
                    QTest::keyClick(window, Qt::Key_Escape);
                else
                    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(window->width() / 2, window->height() / 2));
            }
            return true;
        });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(until([&] { return ready(later); }));
        QCOMPARE(later.get(), SingleInstance::Role::handed);
        QVERIFY(until(arrived));
        // What the drag came from goes once the drag has returned.
        QVERIFY(until([&] { return !page && !from && !opened; }));
        QVERIFY(r.f.server.waitForIdle());
        QCOMPARE(r.f.count("PUT", "/api/design/logo"), 0);
    }
};

PELVO_TEST_MAIN(TestDragsGone)
#include "tst_dragsgone.moc"
