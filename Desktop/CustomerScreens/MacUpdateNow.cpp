#include "Desktop/CustomerScreens/MacUpdateNow.h"

#include "Desktop/MacUpdates.h"
#include "Desktop/Support/WebOpen.h"

// The product web site; a setting of the build.
#ifndef PELVO_SITE
#define PELVO_SITE "https://pelvo.co.il"
#endif

QString macUpdatePage()
{
    return QStringLiteral(PELVO_SITE) + QStringLiteral("/mac");
}

void macUpdateNow()
{
    if (MacUpdates::shared().controller()) {
        MacUpdates::shared().checkForUpdates();
        return;
    }
    WebOpen::https(macUpdatePage());
}
