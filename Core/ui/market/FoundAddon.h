#pragma once

#include "Core/Task.h"

#include <QList>
#include <QString>

class AppModel;

// One add-on the global search finds: the two optional areas (rentals, lawyers)
// that the user may see, with whether each is on and whether the user may switch
// it on from the search, then the catalogue's add-ons (never on, never addable
// here: they open their own pages). Names and descriptions are Hebrew source texts.
struct FoundAddon
{
    QString id;
    QString name;
    QString desc;
    bool on = false;
    bool addable = false;

    friend bool operator==(const FoundAddon &, const FoundAddon &) = default;

    // Where opening a hit leads.
    enum class Goes { addon, rentals, cases, market };

    // Every hit the user can get, in catalogue order.
    static QList<FoundAddon> all(const AppModel &app);
    // The hits that answer the query: none for a blank query; all of them when a
    // form of three characters or more is part of the word "תוספים"; otherwise
    // those whose name or description (or its translation, or a search word of
    // the name) holds a form of the query.
    static QList<FoundAddon> matching(const AppModel &app, const QString &query);
    // An area that is on opens itself; one that is off opens the catalogue with
    // its card lit (the application model's setting focus is set here); any other
    // add-on its own page.
    Goes open(AppModel &app) const;
    // Switches the area on. On success a toast says so and the answer is true; on
    // failure a toast gives the reason and the answer is false.
    Task<bool> add(AppModel &app) const;
};
