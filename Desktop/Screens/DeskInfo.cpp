/*
 * Holds a view's subtitle, status and actions in one child object and writes them to the router.
 * apply() creates the object or hands new values to set(), which compares them with the stored
 * ones. Both, like the Show event, lead to put(), which looks up the view's tab afresh; changes
 * made before the first showing are only stored.
 */
#include "Desktop/Screens/DeskInfo.h"

#include "Desktop/Screens/DeskEnv.h"
#include "Desktop/Screens/MRouter.h"

#include <QEvent>
#include <QStringList>
#include <QWidget>

DeskInfo::DeskInfo(QWidget *view, MRouter &router) : QObject(view), view(view), router(&router)
{
    view->installEventFilter(this);
}

DeskInfo *DeskInfo::apply(QWidget *view, MRouter &router, std::optional<QString> sub,
                          std::optional<QString> status, std::optional<RowActs> acts,
                          const QString &key)
{
    auto *info = view->findChild<DeskInfo *>(QString(), Qt::FindDirectChildrenOnly);
    if (!info) {
        info = new DeskInfo(view, router);
        info->sub = std::move(sub);
        info->status = std::move(status);
        info->acts = std::move(acts);
        info->key = key;
        // A view already visible sends no Show event for the filter to catch, so it publishes now.
        if (view->isVisible())
            info->put();
        return info;
    }
    info->set(std::move(sub), std::move(status), std::move(acts), key);
    return info;
}

QString DeskInfo::actionKey(const QString &key, const std::optional<RowActs> &acts)
{
    QStringList ids;
    if (acts) {
        for (const RowAct &act : *acts)
            ids.append(act.id);
    }
    return key + QLatin1Char('|') + ids.join(QLatin1Char(','));
}

void DeskInfo::set(std::optional<QString> newSub, std::optional<QString> newStatus,
                   std::optional<RowActs> newActs, const QString &newKey)
{
    // Compared before the moves below overwrite the old values. With equal ids and key the new
    // acts are stored, but the router keeps the earlier ones until the next put().
    const bool changed = newSub != sub || newStatus != status
        || actionKey(newKey, newActs) != actionKey(key, acts);
    sub = std::move(newSub);
    status = std::move(newStatus);
    acts = std::move(newActs);
    key = newKey;
    if (changed && appeared)
        put();
}

bool DeskInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view && event->type() == QEvent::Show)
        put();
    return false;
}

void DeskInfo::put()
{
    // Set before the tab lookup, so a view shown outside a tab tries again at the next change.
    appeared = true;
    const auto tab = DeskEnv::deskTab(view);
    if (!tab || !router)
        return;
    router->putSub(*tab, sub);
    router->putStatus(*tab, status);
    router->putActs(*tab, acts);
}
