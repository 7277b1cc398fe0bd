#pragma once

#include "Desktop/Components/MHandButton.h"
#include "Desktop/Window/SideItem.h"

#include <functional>
#include <optional>

class MRouter;

// One row of the side column, 26 high: the icon in an 18-point frame, the title,
// and for the alerts row a count badge. Drawn white on the desk blue while
// selected, with the hover fill otherwise. A click runs the row's action; a row
// that stands for a screen offers "פתיחה בלשונית חדשה" in its context menu.
class MSideRow : public MHandButton
{
    Q_OBJECT

public:
    MSideRow(SideItem item, std::function<bool()> selected, std::function<void()> action,
             QWidget *parent = nullptr);

    const SideItem &item() const { return entry; }
    bool selected() const { return isSelected ? isSelected() : false; }

    // The alerts row: a badge with this count (none at 0), weight 400 when selected.
    void setBadge(std::function<qint64()> count);
    qint64 badge() const { return count ? count() : 0; }
    // The companion row: the application icon, a verbatim title and a muted note.
    void setCompanion(const QString &note);
    // The screen the context menu opens in a new tab.
    void setNewTab(MRouter *router);
    class QMenu *makeMenu(QWidget *parent);

    QSize sizeHint() const override;

    // A reader hears a list item, selected for the page shown, named by its
    // title (and the alerts' count).
    Speaks speaks() const override { return Speaks::listItem; }
    QString spokenName() const override;
    bool spokenOn() const override { return selected(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    SideItem entry;
    std::function<bool()> isSelected;
    std::function<qint64()> count;
    QString note;
    bool companion = false;
    MRouter *tabs = nullptr;
};
