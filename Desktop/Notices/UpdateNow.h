#pragma once

#include <QString>

// The update action of the update line and the forced-update screen: the update
// checker's own window when the build has an update feed; otherwise the product
// site's "/mac" page in the browser (https only; an address that cannot be formed
// does nothing).
void updateNow();
// The page it opens.
QString updatePage();
