/*
 * Keeps a view's title in a child object and writes it to the router under the view's tab. The
 * constructor and the event filter publish on showing, while setText() publishes a changed text
 * only once the view has appeared.
 */
#include "Desktop/Screens/DeskTitle.h"

#include "Desktop/Screens/DeskEnv.h"
#include "Desktop/Screens/MRouter.h"

#include <QEvent>
#include <QWidget>

DeskTitle::DeskTitle(QWidget *view, MRouter &router, QString t)
    : QObject(view), view(view), router(&router), t(std::move(t))
{
    view->installEventFilter(this);
    // An already visible view sends no Show event for the filter to catch.
    if (view->isVisible())
        publish();
}

DeskTitle *DeskTitle::apply(QWidget *view, MRouter &router, const QString &t)
{
    if (auto *existing = view->findChild<DeskTitle *>(QString(), Qt::FindDirectChildrenOnly)) {
        existing->setText(t);
        return existing;
    }
    return new DeskTitle(view, router, t);
}

void DeskTitle::setText(const QString &text)
{
    if (text == t)
        return;
    t = text;
    // A screen of a tab in the background keeps its tab's label current too.
    if (appeared)
        publish();
}

bool DeskTitle::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view && event->type() == QEvent::Show)
        publish();
    return false;
}

void DeskTitle::publish()
{
    appeared = true;
    const auto tab = DeskEnv::deskTab(view);
    if (tab && router)
        router->putTitle(*tab, t);
}
