/*
 * Builds the concrete screens and returns them as plain QWidget pointers, so callers need none of
 * the screens' headers; every call makes a new widget under the given parent, which owns it.
 */
#include "Desktop/App/MRootScreens.h"

#include "Desktop/Notices/MNoticeLayer.h"
#include "Desktop/Auth/MPickBusiness.h"
#include "Desktop/Auth/MSignIn.h"
#include "Desktop/Window/MShell.h"

QWidget *MRootScreens::signIn(AppModel &app, QWidget *parent)
{
    return new MSignIn(app, parent);
}

QWidget *MRootScreens::pickBusiness(AppModel &app, QWidget *parent)
{
    return new MPickBusiness(app, parent);
}

QWidget *MRootScreens::shell(AppModel &app, MRouter &router, QWidget *parent)
{
    return new MShell(app, router, parent);
}

QWidget *MRootScreens::customerLayer(AppModel &app, QWidget *parent)
{
    return new MNoticeLayer(app, parent);
}
