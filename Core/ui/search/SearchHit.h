#pragma once

#include <QString>
#include <QStringList>

// Whether a search query answers an entry described by a few texts (an add-on's
// name and description, say): some form of the query (searchQs: the query without
// quote marks, and its re-typing in the other keyboard layout) is contained,
// ignoring case and quote marks, in one of the texts as written or in its
// translation into the current language. A form is matched whole, so a query of
// several words must appear as written in one text. A blank query, or no texts,
// answers nothing.
bool searchHit(const QString &query, const QStringList &texts);
