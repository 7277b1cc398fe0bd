#include "Desktop/App/PelvoDesktopApp.h"

#include "Core/ThreadPool.h"
#include "Core/data/BucketPut.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppStart.h"
#include "Desktop/Window/MMainWindow.h"
#include "Desktop/App/MRoot.h"
#include "Desktop/App/PelvoCommands.h"
#include "Desktop/App/StartFaces.h"
#include "Desktop/Background/Background.h"
#include "Desktop/Watch/FolderWatch.h"
#include "Desktop/Expenses/Intake/FileIntake.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Expenses/ExpCatalogSheet.h"
#include "Desktop/Expenses/MExpenseSheet.h"
#include "Desktop/Clients/ClientLogos.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Platform/DesktopPlatform.h"
#include "Desktop/Platform/DesktopStartup.h"
#include "Desktop/Platform/SoftwareUpdates.h"
#include "Desktop/Platform/HeapTrim.h"
#include "Desktop/Platform/PoolWarmUp.h"
#include "Desktop/Platform/QtTranslations.h"
#include "Desktop/Style/RubikFont.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Components/TabOrder.h"
#include "Desktop/Components/TextWarmUp.h"
#include "Desktop/Style/Theme.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QWidget>

namespace {
// The start-up must have run before the model is first touched.
AppModel &startUp()
{
    configurePelvo();
    Theme::shared().setChoice(AppStart::theme());
    Theme::shared().followDesktop();
    Kit::useInterfaceFont();
    QApplication::setLayoutDirection(Theme::direction());
    QtTranslations::use(I18n::lang());
    ClientLogos::install(); // signing out empties the logo cache, also before any load
    return AppModel::shared();
}
} // namespace

PelvoDesktopApp::Launch PelvoDesktopApp::launchOf(const QStringList &arguments, const QString &cwd)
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

PelvoDesktopApp::PelvoDesktopApp(Launch l, QObject *parent)
    : QObject(parent), app(startUp()), router(MRouter::shared()), launch(std::move(l)), program(true), incoming(app)
{
    incoming.dropFiles = [](const QList<QUrl> &files) {
        // Expense intake decides, including whether a user may add expenses now.
        Background &agent = Background::shared();
        if (agent.intakeDrop)
            agent.intakeDrop(files);
    };
    incoming.widget = [](const QUrl &link) { Background::shared().openWidgetLink(link); };
    incoming.browserReturn = [](const QUrl &link) {
        auto *platform = dynamic_cast<DesktopPlatform *>(AppStart::platform());
        return platform && platform->deliver(link);
    };
    trayShown = [] { return Background::menuBarOn() && Background::shared().status() != nullptr; };
    build();
    // A loop ended without a quit still cancels what runs, waiting for none of it:
    // never from a destructor.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (!loopEnding)
            app.shutdown(std::chrono::milliseconds(0));
    });
}

PelvoDesktopApp::PelvoDesktopApp(AppModel &model, MRouter &r, Launch l, QObject *parent)
    : QObject(parent), app(model), router(r), launch(std::move(l)), program(false), incoming(app)
{
    trayShown = [] { return false; };
    build();
}

PelvoDesktopApp::~PelvoDesktopApp()
{
    delete mainWindow;
}

bool PelvoDesktopApp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qApp && event->type() == QEvent::Quit && !loopEnding) {
        event->ignore(); // not yet: leave() quits once the work has ended
        leave();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void PelvoDesktopApp::leave()
{
    if (goingAway)
        return;
    goingAway = true;
    Q_EMIT leaving();
    // No window takes input any more, and none comes back (showWindow()).
    for (QWidget *w : QApplication::topLevelWidgets())
        w->hide();
    app.closeDown(QUIT_WAIT, [self = QPointer<PelvoDesktopApp>(this)](bool) {
        if (!self)
            return;
        self->loopEnding = true;
        if (self->ended)
            self->ended();
    });
}

void PelvoDesktopApp::build()
{
    quit = [this] { leave(); };
    ended = [] { QCoreApplication::quit(); };
    // Every quit of the application comes through leave() (eventFilter above).
    qApp->installEventFilter(this);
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
        QtTranslations::use(I18n::lang());
        QApplication::setLayoutDirection(Theme::direction());
        mainWindow->setLayoutDirection(Theme::direction());
    });
    // The program decides itself when the last window ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    mainWindow->closed = [this] { lastWindowClosed(); };
    if (program) {
        Background::shared().openWindow = [this] { showWindow(); };
        Background::shared().navigator = [this](WindowPlace place, const QString &id) { goTo(router, place, id); };
        FolderWatch::attach();
        Background::shared().intakeDrop = [this](const QList<QUrl> &files) {
            FileIntake::drop(app, files, [](const QString &text) { Background::shared().tell(text); });
        };
        // The expense editor prepares its files here.
        MExpenseSheet::Hooks &sheet = MExpenseSheet::hooks();
        if (!sheet.load)
            sheet.load = [](const QUrl &url) {
                UploadFile::Prepared ready = FileIntake::load(url.toLocalFile());
                return std::pair{ready.data, ready.converted};
            };
        if (!sheet.shrink)
            sheet.shrink = [](const QByteArray &bytes) { return UploadFile::shrink(bytes); };
    }
}

void PelvoDesktopApp::goTo(MRouter &router, WindowPlace place, const QString &id)
{
    using K = MScreen::Kind;
    switch (place) {
    case WindowPlace::home: router.go(K::home); break;
    case WindowPlace::due: router.go(K::due); break;
    case WindowPlace::docs: router.go(K::docs); break;
    case WindowPlace::doc:
        if (!id.isEmpty())
            router.go(MScreen::doc(id));
        break;
    case WindowPlace::wclient: router.go(K::wclient); break;
    case WindowPlace::expenses: router.go(K::expenses); break;
    case WindowPlace::newExpense:
        router.go(K::expenses);
        if (!router.newExpense())
            router.setNewExpense(true);
        break;
    case WindowPlace::newPhoto:
        // Set first: the expenses screen starts from a photo as it appears.
        router.setNewPhoto(true);
        router.go(K::expenses);
        break;
    case WindowPlace::received: router.go(K::received); break;
    case WindowPlace::folder: router.go(K::folder); break;
    }
}

bool PelvoDesktopApp::keepsRunning() const
{
    return trayShown && trayShown();
}

void PelvoDesktopApp::lastWindowClosed()
{
    if (!keepsRunning() && quit)
        quit();
}

void PelvoDesktopApp::finishLaunching()
{
    if (program) {
        Background::shared().start();
        SoftwareUpdates::shared();
        HeapTrim::install(this);
        // The first large list the user opens finds its letters drawn already, and
        // so does the first home.
        TextWarmUp::alsoFor(startFaces());
        TextWarmUp::afterFirstPaint(mainWindow);
        // And the pool's threads ready for its answer.
        PoolWarmUp::afterFirstPaint(mainWindow);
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

void PelvoDesktopApp::handOver(const QStringList &items)
{
    if (goingAway)
        return;
    if (items.isEmpty()) {
        showWindow();
        return;
    }
    for (const QString &item : items)
        openLink(item);
}

void PelvoDesktopApp::openLink(const QString &item)
{
    if (goingAway)
        return;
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

void PelvoDesktopApp::showWindow()
{
    if (!mainWindow || goingAway)
        return;
    if (mainWindow->isMinimized())
        mainWindow->showNormal();
    else
        mainWindow->show();
    mainWindow->raise();
    mainWindow->activateWindow();
}
