#pragma once

#include "Core/TaskScope.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class AppModel;
class Color;
struct IconDef;
class MAddonCard;
class MRouter;
class MSheet;

// The catalogue card of an optional area (rentals, lawyers): its name, the "new"
// badge while the area is off, its description, "פעיל" or "לא פעיל", and for a
// user who may change the business's settings "הוספה" (switches the area on,
// then opens it) or "הסרה" (asks first, in a sheet). While the area is on a click
// on the card opens it. It lights up for the focus key "addon." and the area.
// Each area gives its texts and its switch.
class MAreaAddonCard : public QWidget
{
    Q_OBJECT

public:
    struct Area
    {
        QString key;        // "rentals", "lawyers"
        QString name;
        QString desc;
        QString removeTitle;
        QString removeText;
        QString addedToast;
        QString removedToast;
        std::function<bool(const AppModel &)> isOn;
        std::function<Task<void>(AppModel &, bool)> setOn;
        std::function<void(MRouter &)> open; // opens the area's list
        std::function<QWidget *()> tile;     // the head's icon tile, made for each drawing
    };

    MAreaAddonCard(AppModel &app, MRouter &router, Area area, QWidget *parent = nullptr);
    // The head's tile of an area's card: the icon in white on the two colours.
    static QWidget *tile(const IconDef &icon, const Color &bottom, const Color &top);
    ~MAreaAddonCard() override;

    MAddonCard *card() const { return face; }
    MSheet *sheet() const;
    bool busy() const { return running; }

private:
    void redraw();
    void set(bool on);
    void ask(bool open);
    static Task<void> switchArea(QPointer<MAreaAddonCard> self, AppModel *model, Area a, bool on);

    AppModel &app;
    MRouter &router;
    Area area;
    MAddonCard *face = nullptr;
    QPointer<MSheet> asking;
    bool running = false;
    TaskScope tasks;
};
