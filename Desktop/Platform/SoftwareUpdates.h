#pragma once

#include <QObject>

// The software-update service. Updates come with the system's packages here, so
// the program declares no update feed: there is never a controller, the menu
// shows no update item and nothing checks in the background.
class SoftwareUpdates
{
public:
    // The one instance, made on first use.
    static SoftwareUpdates &shared();

    // The updater, when the program has an update feed; never here.
    QObject *controller() const { return updater; }

    // The menu's "check for updates": does nothing without a controller.
    void checkForUpdates();

    // The address of the update feed the program declares; empty here.
    static QString feedUrl();

private:
    SoftwareUpdates();
    QObject *updater = nullptr;
};
