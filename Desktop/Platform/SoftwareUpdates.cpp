#include "Desktop/Platform/SoftwareUpdates.h"

#include <QString>

SoftwareUpdates &SoftwareUpdates::shared()
{
    static SoftwareUpdates instance;
    return instance;
}

SoftwareUpdates::SoftwareUpdates()
{
    // Without a declared feed there is nothing to start; updates are silently off.
    if (feedUrl().isEmpty())
        return;
}

QString SoftwareUpdates::feedUrl()
{
    return QString();
}

void SoftwareUpdates::checkForUpdates()
{
    if (!updater)
        return;
}
