#pragma once

#include "Core/TaskScope.h"
#include "Core/ui/search/RecentSearch.h"
#include "Desktop/Search/MFoundList.h"

#include <functional>

class AppModel;
class FoundModel;
class MRouter;

// What hangs under the top bar's search field while it has the focus and no text:
// up to three records recently opened from a search and up to three recent
// searches of the open business, each with a remove mark, and "ניקוי" to forget
// them all. Until the business's clients and documents are read (the remembered
// answers first) the stored titles show; from then on the live names, and the
// entries whose client or document is gone, or whose client is archived, drop out.
// Picking an opened row records it again, runs it and asks the top bar to close;
// picking a search asks the top bar to put it in the field.
class MRecentFound : public MFoundList
{
    Q_OBJECT

public:
    static constexpr qsizetype SHOWN = 3; // rows of each kind

    MRecentFound(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MRecentFound() override;

    FoundModel &model() const { return *found; }
    // +1 next row, -1 previous row, 0 pick the lit row.
    void move(int step);
    void pick(int index);
    void remove(int index);
    void clearAll();

Q_SIGNALS:
    void closeRequested();
    void searchRequested(const QString &query);
    void countChanged(int count);

private:
    struct Row
    {
        FoundRow look;
        std::optional<RecentOpen> opened;
        std::function<void()> run;
    };
    QList<Row> openedRows() const;
    void rebuild();
    QString biz() const;

    AppModel &app;
    MRouter &router;
    RecentSearchData recent;
    QList<Row> rows_;
    ModelPtr<FoundModel> found;
};
