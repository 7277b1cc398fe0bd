#include "Mac/App/MRootScreens.h"

#include "Core/ui/AppModel.h"
#include "Mac/App/MAppPlaceholder.h"
#include "Mac/Components/MBtn.h"
#include "Mac/Shell/MRouter.h"

// Until the sign-in screens and the window shell are part of the program, each
// phase shows a plain page that still lets the session move on: the demo entry
// when signed out, the businesses to pick from, the business with a way out.

QWidget *MRootScreens::signIn(AppModel &app, QWidget *parent)
{
    auto *page = new MAppPlaceholder(app.phase() == Phase::mfa ? QStringLiteral("אימות") : QStringLiteral("כניסה"), parent);
    auto *demo = new MBtn(QStringLiteral("כניסה לדמו"), MBtnKind::blue, page);
    demo->setAction([&app] { app.detached([&app] { return app.demoLogin(); }); });
    page->addWidget(demo);
    return page;
}

QWidget *MRootScreens::pickBusiness(AppModel &app, QWidget *parent)
{
    auto *page = new MAppPlaceholder(QStringLiteral("בחירת עסק"), parent);
    for (const BusinessRef &b : app.businesses()) {
        auto *pick = new MBtn(AppModel::displayName(b), MBtnKind::grey, page);
        const QString id = b.id;
        pick->setAction([&app, id] { app.switchBusiness(id); });
        page->addWidget(pick);
    }
    page->addWidget(new MBtn(QStringLiteral("יציאה"), MBtnKind::link, [&app] { app.logout(); }, page));
    return page;
}

QWidget *MRootScreens::shell(AppModel &app, MRouter &router, QWidget *parent)
{
    Q_UNUSED(router);
    const QString name = app.business() ? AppModel::displayName(*app.business()) : QString();
    auto *page = new MAppPlaceholder(name, parent);
    page->addWidget(new MBtn(QStringLiteral("יציאה"), MBtnKind::link, [&app] { app.logout(); }, page));
    return page;
}

QWidget *MRootScreens::customerLayer(AppModel &app, QWidget *parent)
{
    Q_UNUSED(app);
    Q_UNUSED(parent);
    return nullptr;
}
