#pragma once

class AppModel;
class MRouter;
class QWidget;

// The screens the root view shows for the session phases that other parts of the
// window draw, and the support layer it stacks over them. Each is made afresh
// when its phase begins (the shell also when the business changes).
namespace MRootScreens {
QWidget *signIn(AppModel &app, QWidget *parent);
QWidget *pickBusiness(AppModel &app, QWidget *parent);
QWidget *shell(AppModel &app, MRouter &router, QWidget *parent);
// The support and forced-update layer; null when the program has none.
QWidget *customerLayer(AppModel &app, QWidget *parent);
} // namespace MRootScreens
