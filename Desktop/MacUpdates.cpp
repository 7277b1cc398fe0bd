#include "Desktop/MacUpdates.h"

#include <QString>

MacUpdates &MacUpdates::shared()
{
    static MacUpdates instance;
    return instance;
}

MacUpdates::MacUpdates()
{
    // Without a declared feed there is nothing to start; updates are silently off.
    if (feedUrl().isEmpty())
        return;
}

QString MacUpdates::feedUrl()
{
    return QString();
}

void MacUpdates::checkForUpdates()
{
    if (!updater)
        return;
}
