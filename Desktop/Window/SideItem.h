#pragma once

#include "Desktop/Style/Color.h"
#include "Desktop/Screens/MScreen.h"
#include "Shared/IconDef.h"

#include <QList>
#include <QString>

// One row of a side-column section: its Hebrew source title (translated when
// drawn), the screen it opens, its icon and the icon's colour while not selected.
// Its id is the title immediately followed by the screen's navigation key.
struct SideItem
{
    QString t;
    MScreen screen;
    const IconDef *icon = nullptr;
    Color tint;

    QString id() const { return t + screen.navKey(); }
};

// One collapsible group of rows; its id, and the key under which its collapsed
// state is kept, is its Hebrew source title.
struct SideSection
{
    QString t;
    QList<SideItem> items;

    QString id() const { return t; }
};
