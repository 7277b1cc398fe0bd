/*
 * Builds the menu in one pass over the source's actions: plain ones are added as they come, danger
 * ones held back and appended after a separator, each group in the order the source gave. No
 * source or no rows gives an empty menu, not null.
 */
#include "Desktop/Desk/DeskRowMenu.h"

#include "Core/data/I18n.h"
#include "Desktop/Desk/DeskSource.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace DeskRowMenu {

QMenu *make(QWidget *owner, const std::shared_ptr<DeskSource> &src, const QList<int> &rows)
{
    auto *menu = new QMenu(owner);
    if (!src || rows.isEmpty())
        return menu;
    const std::shared_ptr<DeskSource> keep = src;
    if (rows.size() == 1) {
        const int t = rows.first();
        menu->addAction(I18n::t(QStringLiteral("פתיחה")), owner, [keep, t] { keep->open(t, false); });
        menu->addAction(I18n::t(QStringLiteral("פתיחה בלשונית חדשה")), owner, [keep, t] { keep->open(t, true); });
        if (keep->hasSpace())
            menu->addAction(I18n::t(QStringLiteral("תצוגה מקדימה")), owner, [keep, t] { keep->space(t); });
        menu->addSeparator();
    }
    const auto add = [menu, owner](const DeskAct &a) {
        // The closure takes its own copy because the action list is gone once make() returns,
        // before an item is triggered. An action without a function still shows and does nothing.
        const auto run = a.run;
        return menu->addAction(I18n::t(a.label), owner, [run] {
            if (run)
                run();
        });
    };
    const QList<DeskAct> acts = keep->menu(rows);
    QList<DeskAct> danger;
    for (const DeskAct &a : acts) {
        if (a.danger)
            danger.append(a);
        else
            add(a);
    }
    if (!danger.isEmpty()) {
        menu->addSeparator();
        for (const DeskAct &a : danger)
            add(a)->setProperty("destructive", true);
    }
    return menu;
}

} // namespace DeskRowMenu
