/*
 * Starts an update in one of two ways: through the update checker if it has a controller,
 * otherwise by opening the product's web page.
 */
#include "Desktop/Notices/UpdateNow.h"

#include "Desktop/Platform/SoftwareUpdates.h"
#include "Desktop/Components/WebOpen.h"

// The product web site; a setting of the build.
#ifndef PELVO_SITE
#define PELVO_SITE "https://pelvo.co.il"
#endif

QString updatePage()
{
    return QStringLiteral(PELVO_SITE) + QStringLiteral("/mac");
}

void updateNow()
{
    if (SoftwareUpdates::shared().controller()) {
        SoftwareUpdates::shared().checkForUpdates();
        return;
    }
    WebOpen::https(updatePage());
}
