#pragma once

#include "Core/TaskScope.h"
#include "Core/ui/search/RecentSearch.h"
#include "Desktop/Search/MFoundList.h"

#include <functional>

class AppModel;
class FoundModel;
class MRouter;

// The hits that hang under the top bar's search field while its trimmed text has
// two characters or more: the pages and extras whose titles answer it, then up to
// five clients, five documents that are not drafts and five add-ons, matched over
// the lists read once when the list opens (from the remembered answers first).
// Typing asks the server nothing, except the server's document search while it
// holds documents older than the first page. The top bar hands it the text and
// the arrow and Return keys; opening a hit (a click, or Return on the lit row)
// records the search and the hit, runs it and asks the top bar to close.
class MNavFound : public MFoundList
{
    Q_OBJECT

public:
    MNavFound(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MNavFound() override;

    FoundModel &model() const { return *found; }
    void setQuery(const QString &query);
    // +1 next row, -1 previous row, 0 open the lit row.
    void move(int step);
    void open(int index);

Q_SIGNALS:
    void closeRequested();

private:
    void rebuild();

    AppModel &app;
    MRouter &router;
    QString query;
    QStringList ids;
    QList<std::function<void()>> runs;
    QList<std::optional<RecentOpen>> keepsOf;
    ModelPtr<FoundModel> found;
};
