#pragma once

#include <QHash>
#include <QUuid>
#include <QWidget>

class AppModel;
class MNoticeLines;
class MDeskPeekLayer;
class MRouter;
class MScreenView;
class MSideNav;
class MAlerts;
class MStatusBar;
class MSupportLayer;
class MTabBar;
class MTopBar;
class RowActsLayer;

// The whole content of the main window once a business is open: the side column
// (224 wide, on the leading side) and a hairline beside it; the main column with
// the top bar, the tab strip, the service's lines, the screens of every open tab
// and, while the active tab's screen publishes a status text, the status bar. Over
// all of it lie the alerts panel (beside the side column), the PDF peek layer and
// the support chat layer.
//
// The window also answers the import model's wish to show its page (the action of
// the toast that reports a finished plan): the active tab goes to the import page.
//
// Every open tab keeps its screen alive; only the active one is shown and takes
// input, so switching tabs keeps each screen's state. A tab's screen is built
// afresh whenever its top route changes. Each screen gets the desk environment:
// its tab, whether that tab is in front, and the width of the screens area.
//
// A page just opened takes the focus on its first control (see landFocus).
//
// The desktop's own window frame stays, with its buttons: the shell draws no
// title-bar strip and needs no drag areas of its own.
class MShell : public QWidget
{
    Q_OBJECT

public:
    MShell(AppModel &app, MRouter &router, QWidget *parent = nullptr);

    MSideNav *sideNav() const { return side; }
    MTopBar *topBar() const { return top; }
    MTabBar *tabBar() const { return tabs; }
    MStatusBar *statusBar() const { return status; }
    MNoticeLines *customerLines() const { return lines; }
    MDeskPeekLayer *peekLayer() const { return peek; }
    MSupportLayer *supportLayer() const { return support; }
    // The alerts panel while it is open; none otherwise.
    MAlerts *alertsPanel() const { return alerts; }
    RowActsLayer *rowActsLayer() const { return acts; }
    QWidget *screensArea() const { return area; }
    // The screen view of each open tab.
    MScreenView *screenOf(const QUuid &tab) const { return views.value(tab); }
    int screenCount() const { return int(views.size()); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followTabs();
    void followActive();
    void followStatus();
    void followAlerts();
    void followImportAsk();
    void placeOverlays();
    // Gives a page just opened the focus, on its first control that Tab reaches
    // past the parts a landing passes by (Kit::landingStop), once the events in
    // flight are handled: unless the page took it itself or,
    // but for the window's first page (`start`), the focus is in the side column,
    // the top bar or the tab strip.
    void queueLanding(MScreenView *view, bool start);
    void landFocus(MScreenView *view, bool start);

    AppModel &app;
    MRouter &router;
    MSideNav *side;
    MTopBar *top;
    MTabBar *tabs;
    MNoticeLines *lines;
    QWidget *area;
    MStatusBar *status;
    MAlerts *alerts = nullptr;
    RowActsLayer *acts;
    MDeskPeekLayer *peek;
    MSupportLayer *support;
    QHash<QUuid, MScreenView *> views;
    bool landedOnce = false; // the window's first page has had the focus
};
