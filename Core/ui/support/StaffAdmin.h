#pragma once

#include "Core/Task.h"
#include "Core/TaskScope.h"

#include <QObject>
#include <QString>

class AppModel;

// Whether the signed-in user belongs to the service's own staff (the "admin"
// flag of the user record, SupportApi::isStaff), one per process, main thread only. While it holds for the
// current user the window offers "ניהול המערכת", which opens the server's
// "/admin" page in the browser.
class StaffAdmin : public QObject
{
    Q_OBJECT

public:
    static StaffAdmin &shared();

    bool admin() const { return flag; }
    const QString &owner() const { return who_; }

    // Reads the flag again for the signed-in user: from the transport's remembered
    // user record when it has one, else from the server; a failure gives false. A new
    // user resets the flag first; an answer that arrives after another user's boot
    // took over is dropped. Never fails.
    Task<void> boot(AppModel &app);
    // boot() in the flag's own scope: a newer start replaces one under way.
    void start(AppModel &app);
    // Whether to show the shortcut now.
    bool on(const AppModel &app) const;
    // Clears the flag and its owner (signals only when the flag was set).
    void reset();
    // The shortcut's address: the server's "/admin" page, which the window opens in
    // the browser (https only).
    static QString adminUrl(const AppModel &app);

Q_SIGNALS:
    void adminChanged();

private:
    StaffAdmin() = default;
    void setAdmin(bool value);

    bool flag = false;
    QString who_;
    TaskScope tasks; // last: closed first
};
