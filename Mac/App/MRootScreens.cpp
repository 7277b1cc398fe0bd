/*
 * Builds the window's top-level pages, each a new widget handed to the given parent, so that
 * callers work with plain QWidget pointers and need none of the concrete classes.
 */
#include "Mac/App/MRootScreens.h"

#include "Mac/CustomerScreens/MCustomerLayer.h"
#include "Mac/SignIn/MPickBusiness.h"
#include "Mac/SignIn/MSignIn.h"
#include "Mac/Window/MShell.h"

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
    return new MCustomerLayer(app, parent);
}
