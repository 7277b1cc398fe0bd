#pragma once

#include "Desktop/Screens/MScreen.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class AppModel;
class MRouter;

// The one place where a route becomes a screen. The shell keeps one MScreenView
// per open tab, given the tab's top route; it shows exactly that route's screen,
// filling the view. The mapping reads nothing of the application's state and
// checks no feature switch, permission or sample mode: every screen makes its own
// checks. Each route's screen is the factory of its row in the screen table
// (Desktop/Screens/MScreenTable.h). A route with no desktop screen (alerts, recurring,
// more) shows MNotBuilt; a screen not yet delivered by its part of the program
// shows MScreenPlaceholder, which names it.
//
// A screen lives exactly as long as its route is the top of its tab: setScreen()
// with an equal route (same case, equal payload) keeps it, any other route throws
// it away with its state and builds the new one.
class MScreenView : public QWidget
{
    Q_OBJECT

public:
    MScreenView(AppModel &app, MRouter &router, MScreen screen, QWidget *parent = nullptr);

    const MScreen &screen() const { return route; }
    void setScreen(const MScreen &screen);
    // The screen built for the route now shown.
    QWidget *current() const { return shown; }

    // The screen for a route, made for the caller to own.
    static QWidget *build(AppModel &app, MRouter &router, const MScreen &screen);
    // The class of the screen the route gets ("MDocPage", "MWizClient",
    // "MNotBuilt"), whether it is delivered yet or not.
    static QString screenName(const MScreen &screen);
    // Whether the route's screen exists in the program (else a placeholder stands in).
    static bool built(const MScreen &screen);
    // The identity text that sets apart screens of one kind by payload, for the
    // routes that have one (cpafile, nameform, an online-store addon, rental,
    // rentalForm, rentalBuilding, lcase, caseForm); empty for the others.
    static QString identityKey(const MScreen &screen);

Q_SIGNALS:
    // A new screen was built (not when setScreen kept the old one).
    void rebuilt(QWidget *screen);

private:
    void rebuild();

    AppModel &app;
    MRouter &router;
    MScreen route;
    QPointer<QWidget> shown;
};
