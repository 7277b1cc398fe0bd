#pragma once

#include "Core/ui/AppModel.h"
#include "Desktop/App/PelvoLinks.h"
#include "Desktop/Background/WindowPlace.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

class MMainWindow;
class MRoot;
class MRouter;
class PelvoCommands;
class QMenuBar;

// The application object: runs the start-up, owns the model and the router for
// the life of the process, makes the main window (the root view under the
// desktop's own frame, with the menu bar), starts the background services, and
// routes every item that reaches the program from outside: its own command line
// and what later launches hand over.
//
// A launch by the desktop's autostart (the LOGIN_ARG argument) opens no window
// when the tray agent keeps the program reachable; without a tray it opens the
// window as usual. Closing the last window ends the program unless the tray
// agent is on and shown.
//
// The program ends through leave(), whoever asks: its menu, its last window, or
// the desktop (a log-out quits the application, and the program holds that quit
// until leave() is done). Its windows go at once and it takes no link, item or
// input any more; what waits to be sent (an edit waiting for the typing to pause)
// is sent, then the work still on its way (a write's answer, what screens let go)
// is given QUIT_WAIT to end while the event loop runs on, in no loop of its own
// (AppModel::closeDown); then the event loop ends.
class PelvoDesktopApp : public QObject
{
    Q_OBJECT

public:
    static inline const QString LOGIN_ARG = QStringLiteral("--background");

    struct Launch
    {
        QStringList items; // links and files (files made absolute)
        bool atLogin = false;
    };
    // Reads a command line (without the program's name): LOGIN_ARG marks a login
    // launch, other options are dropped, a file given by a relative path is made
    // absolute against cwd.
    static Launch launchOf(const QStringList &arguments, const QString &cwd);

    // The program's: configurePelvo(), then AppModel::shared() and MRouter::shared(),
    // wired to the tray agent, the widget feed, expense intake and the browser
    // sessions of the platform.
    explicit PelvoDesktopApp(Launch launch, QObject *parent = nullptr);
    // Over a model of the caller's, with none of the process-wide services (tests).
    PelvoDesktopApp(AppModel &app, MRouter &router, Launch launch, QObject *parent = nullptr);
    ~PelvoDesktopApp() override;

    // After the window exists: the tray agent, the update checker, then, for a
    // login launch with a reachable tray, the window closed again. Then the
    // launch's own items are opened.
    void finishLaunching();

    // Carries out a place of the tray panel, a notification or a widget link in
    // the router (the tray agent's navigator).
    static void goTo(MRouter &router, WindowPlace place, const QString &id);

    // Ends the program, once (see above); `ended` is its last step.
    void leave();

    // Items from a later launch: none asks for the window.
    void handOver(const QStringList &items);
    void openLink(const QString &item);
    // Brings the main window back, raised and active.
    void showWindow();
    // Whether closing the last window leaves the program running.
    bool keepsRunning() const;

    AppModel &model() const { return app; }
    MRouter &navigation() const { return router; }
    MMainWindow *window() const { return mainWindow; }
    MRoot *root() const { return rootView; }
    PelvoCommands *commands() const { return menus; }
    PelvoLinks &links() { return incoming; }

    // The tray agent is on and shown; tests replace it.
    std::function<bool()> trayShown;
    // Ends the program (the program's: leave()); tests replace it.
    std::function<void()> quit;
    // Ends the event loop, once leave() has let the work end; tests replace it.
    std::function<void()> ended;

Q_SIGNALS:
    // The program is ending: from now on no later launch is to hand items over.
    void leaving();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void lastWindowClosed();

    // How long the work still running at quit may take to end.
    static constexpr std::chrono::milliseconds QUIT_WAIT{3000};

    AppModel &app;
    MRouter &router;
    Launch launch;
    bool program;
    PelvoLinks incoming;
    bool goingAway = false;  // leave() has begun
    bool loopEnding = false; // leave() is done: the application's quit goes through
    MMainWindow *mainWindow = nullptr;
    MRoot *rootView = nullptr;
    PelvoCommands *menus = nullptr;
};
