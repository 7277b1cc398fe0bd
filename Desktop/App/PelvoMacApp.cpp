#include "Desktop/App/PelvoMacApp.h"

#include "Core/ThreadPool.h"
#include "Core/data/BucketPut.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppStart.h"
#include "Desktop/Window/MMainWindow.h"
#include "Desktop/App/MRoot.h"
#include "Desktop/App/PelvoCommands.h"
#include "Desktop/Background/MacBackground.h"
#include "Desktop/Watch/FolderWatch.h"
#include "Desktop/Expenses/Intake/MacIntake.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Expenses/ExpCatalogSheet.h"
#include "Desktop/Expenses/MExpenseSheet.h"
#include "Desktop/Clients/MacClientLogos.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/MacPlatform.h"
#include "Desktop/MacStartup.h"
#include "Desktop/MacUpdates.h"
#include "Desktop/Platform/HeapTrim.h"
#include "Desktop/Platform/MacQtTranslations.h"
#include "Desktop/RubikFont.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/TabOrder.h"
#include "Desktop/Theme.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>

namespace {
// The start-up must have run before the model is first touched.
AppModel &startUp()
{
    configurePelvo();
    Theme::shared().setChoice(AppStart::theme());
    Theme::shared().followDesktop();
    QApplication::setFont(Kit::font(Type::deskBody));
    QApplication::setLayoutDirection(Theme::direction());
    MacQtTranslations::use(I18n::lang());
    MacClientLogos::install(); // signing out empties the logo cache, also before any load
    return AppModel::shared();
}
} // namespace

PelvoMacApp::Launch PelvoMacApp::launchOf(const QStringList &arguments, const QString &cwd)
{
    Launch launch;
    for (const QString &arg : arguments) {
        if (arg == LOGIN_ARG) {
            launch.atLogin = true;
            continue;
        }
        if (arg.isEmpty() || arg.startsWith(u'-'))
            continue;
        // A link keeps its text; anything without a scheme is a file path.
        const bool link = arg.contains(QLatin1String(":/")) || arg.startsWith(QLatin1String("mirul:"), Qt::CaseInsensitive);
        if (!link && !QFileInfo(arg).isAbsolute())
            launch.items.append(QDir::cleanPath(QDir(cwd).absoluteFilePath(arg)));
        else
            launch.items.append(arg);
    }
    return launch;
}

PelvoMacApp::PelvoMacApp(Launch l, QObject *parent)
    : QObject(parent), app(startUp()), router(MRouter::shared()), launch(std::move(l)), program(true), incoming(app)
{
    incoming.dropFiles = [](const QList<QUrl> &files) {
        // Expense intake decides, including whether a user may add expenses now.
        MacBackground &agent = MacBackground::shared();
        if (agent.intakeDrop)
            agent.intakeDrop(files);
    };
    incoming.widget = [](const QUrl &link) { MacBackground::shared().openWidgetLink(link); };
    incoming.browserReturn = [](const QUrl &link) {
        auto *platform = dynamic_cast<MacPlatform *>(AppStart::platform());
        return platform && platform->deliver(link);
    };
    trayShown = [] { return MacBackground::menuBarOn() && MacBackground::shared().status() != nullptr; };
    build();
    // At quit the store's work, and what screens let go, ends while the event
    // loop still runs, for a short while at most: never from a destructor.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        app.shutdown(QUIT_WAIT);
    });
}

PelvoMacApp::PelvoMacApp(AppModel &model, MRouter &r, Launch l, QObject *parent)
    : QObject(parent), app(model), router(r), launch(std::move(l)), program(false), incoming(app)
{
    trayShown = [] { return false; };
    build();
}

PelvoMacApp::~PelvoMacApp()
{
    delete mainWindow;
}

void PelvoMacApp::build()
{
    quit = [] { QCoreApplication::quit(); };
    mainWindow = new MMainWindow;
    rootView = new MRoot(app, router, mainWindow);
    mainWindow->setCentralWidget(rootView);
    menus = new PelvoCommands(
        app, router, [this] { return app.serverUrl(); }, this);
    menus->quit = [this] {
        if (quit)
            quit();
    };
    menus->install(mainWindow->menuBar(), mainWindow);
    mainWindow->setLayoutDirection(Theme::direction());
    connect(&app, &AppModel::langChanged, this, [this] {
        MacQtTranslations::use(I18n::lang());
        QApplication::setLayoutDirection(Theme::direction());
        mainWindow->setLayoutDirection(Theme::direction());
    });
    // The program decides itself when the last window ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    mainWindow->closed = [this] { lastWindowClosed(); };
    if (program) {
        MacBackground::shared().openWindow = [this] { showWindow(); };
        MacBackground::shared().navigator = [this](MacPlace place, const QString &id) { goTo(router, place, id); };
        FolderWatch::attach();
        MacBackground::shared().intakeDrop = [this](const QList<QUrl> &files) {
            MacIntake::drop(app, files, [](const QString &text) { MacBackground::shared().tell(text); });
        };
        // The expense editor prepares its files here.
        MExpenseSheet::Hooks &sheet = MExpenseSheet::hooks();
        if (!sheet.load)
            sheet.load = [](const QUrl &url) {
                MacFile::Prepared ready = MacIntake::load(url.toLocalFile());
                return std::pair{ready.data, ready.converted};
            };
        if (!sheet.shrink)
            sheet.shrink = [](const QByteArray &bytes) { return MacFile::shrink(bytes); };
    }
}

void PelvoMacApp::goTo(MRouter &router, MacPlace place, const QString &id)
{
    using K = MScreen::Kind;
    switch (place) {
    case MacPlace::lobby: router.go(K::lobby); break;
    case MacPlace::due: router.go(K::due); break;
    case MacPlace::docs: router.go(K::docs); break;
    case MacPlace::doc:
        if (!id.isEmpty())
            router.go(MScreen::doc(id));
        break;
    case MacPlace::wclient: router.go(K::wclient); break;
    case MacPlace::expenses: router.go(K::expenses); break;
    case MacPlace::newExpense:
        router.go(K::expenses);
        if (!router.newExpense())
            router.setNewExpense(true);
        break;
    case MacPlace::newPhoto:
        // Set first: the expenses screen starts from a photo as it appears.
        router.setNewPhoto(true);
        router.go(K::expenses);
        break;
    case MacPlace::received: router.go(K::received); break;
    case MacPlace::folder: router.go(K::folder); break;
    }
}

bool PelvoMacApp::keepsRunning() const
{
    return trayShown && trayShown();
}

void PelvoMacApp::lastWindowClosed()
{
    if (!keepsRunning() && quit)
        quit();
}

void PelvoMacApp::finishLaunching()
{
    if (program) {
        MacBackground::shared().start();
        MacUpdates::shared();
        HeapTrim::install(this);
        // The tail copies of archive uploads a killed run left behind, in the pool:
        // the temporary folder may be large.
        Async::spawn([] {
            const QString folder = QDir::tempPath();
            return Async::runInPool([folder] { BucketPut::removeLeftovers(folder); }, Async::OnCancel::KeepWaiting);
        });
    }
    MTabOrder::install();
    // A login launch stays in the tray, but only when the tray is there to bring
    // the window back.
    if (!(launch.atLogin && keepsRunning()))
        showWindow();
    const QStringList items = launch.items;
    launch.items.clear();
    for (const QString &item : items)
        openLink(item);
}

void PelvoMacApp::handOver(const QStringList &items)
{
    if (items.isEmpty()) {
        showWindow();
        return;
    }
    for (const QString &item : items)
        openLink(item);
}

void PelvoMacApp::openLink(const QString &item)
{
    const auto link = IncomingLink::parse(item);
    if (!link)
        return;
    // The browser coming back from a sign-in brings the window to the front.
    if (link->kind == IncomingLink::Kind::auth)
        showWindow();
    incoming.open(*link);
    if (link->kind == IncomingLink::Kind::widget && !incoming.widget)
        showWindow();
}

void PelvoMacApp::showWindow()
{
    if (!mainWindow)
        return;
    if (mainWindow->isMinimized())
        mainWindow->showNormal();
    else
        mainWindow->show();
    mainWindow->raise();
    mainWindow->activateWindow();
}
