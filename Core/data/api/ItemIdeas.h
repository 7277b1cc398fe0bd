#pragma once

#include <QString>
#include <QStringList>

// Item names the server suggests for the business's field of activity.
struct ItemIdeas
{
    QString activity; // the activity they were made for
    QStringList names;

    friend bool operator==(const ItemIdeas &, const ItemIdeas &) = default;
};
