#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class AppModel;
class MRouter;
class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// The menus of the main window and their shortcuts (Ctrl where other desktops
// use Command): new document, new tab, close tab, business settings, quit; the
// view menu with the global search, the nine main screens, back and forward,
// next and previous tab, refresh; and the help pages on the service's site.
// Commands that open screens act only while a user works in a business; the
// others act on the router or the model whatever the phase. None of them calls
// the server. Titles follow the interface language.
class PelvoCommands : public QObject
{
    Q_OBJECT

public:
    // serverUrl gives the service's address at the moment a help page opens.
    PelvoCommands(AppModel &app, MRouter &router, std::function<QString()> serverUrl,
                  QObject *parent = nullptr);

    // Fills the window's menu bar; the window is the one Ctrl+W closes.
    void install(QMenuBar *bar, QWidget *window);

    // The first action with that Hebrew source title, or null.
    QAction *action(const QString &title) const;
    QList<QMenu *> menus() const { return menuList; }
    // The view menu's nine screen commands, in the order of their digits.
    QList<QAction *> screenActions() const { return screens; }

    // How a help address reaches the browser; tests replace it.
    std::function<void(const QUrl &)> openBrowser;
    // Ends the program (the quit item).
    std::function<void()> quit;

    // Opens the server address followed by path; nothing when it is no address.
    void open(const QString &path);

    // The view menu's screens, in the order of their digits.
    static const QStringList SCREEN_TITLES;

private:
    static QString shownTitle(const QAction *act, const QString &title);
    QAction *add(QMenu *menu, const QString &title, const QKeySequence &key, std::function<void()> run);
    QMenu *addMenu(QMenuBar *bar, const QString &title);
    void retitle();
    bool ready() const;

    AppModel &app;
    MRouter &router;
    std::function<QString()> serverUrl;
    QWidget *window = nullptr;
    QList<QMenu *> menuList;
    QList<QAction *> screens;
    QList<std::pair<QAction *, QString>> titled; // actions and menus by source title
    QList<std::pair<QMenu *, QString>> menuTitles;
};
