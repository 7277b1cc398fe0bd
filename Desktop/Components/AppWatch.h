#pragma once

#include <QCoreApplication>

// An event filter over the whole application, made and installed the first time
// it is asked for (main thread), once per process; none before the application
// exists, when a later call installs it.
template<class Watch>
Watch *appWatch()
{
    static Watch *watch = nullptr;
    if (!watch && qApp) {
        watch = new Watch;
        qApp->installEventFilter(watch);
    }
    return watch;
}
