#pragma once

#include "Core/TaskScope.h"
#include "Core/ui/search/RecentSearch.h"
#include "Desktop/Screens/MScreen.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AppModel;
class FoundAddonModel;
class FoundModel;
class MPage;
class MRouter;
class QVBoxLayout;
struct FoundAddon;

// The search page (the route MScreen::search with the query): the application's
// pages and the extra destinations whose titles answer the query, then the
// business's clients (8), documents that are not drafts (10), catalogue items (6)
// and add-ons, each kind that has hits in a card of its own. A click opens the hit
// and records the search in the business's recent searches. The lists are read
// afresh for each query; while the server holds documents older than the first
// page, its document search is asked too. A failed read with nothing found shows
// its message and a retry in place of "לא נמצא דבר".
//
// The page table, the extras and the recording are shared with the top bar's
// drop-downs (MNavFound, MRecentFound).
class MSearch : public QWidget
{
    Q_OBJECT

public:
    // One searchable page: its Hebrew title and where it leads.
    struct Screen
    {
        QString title;
        MScreen screen;
    };
    // One extra destination offered while its condition holds.
    struct Extra
    {
        QString title;
        QString sub;
        std::function<void()> run;
    };

    MSearch(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent = nullptr);
    ~MSearch() override;

    static const QList<Screen> &screens();
    static QList<Extra> extras(AppModel &app, MRouter &router);
    // The pages and the extras whose titles (for an extra, failing that its sub-line)
    // answer the query, in table order.
    static QList<Screen> pageHits(const QString &query);
    static QList<Extra> extraHits(AppModel &app, MRouter &router, const QString &query);
    // Records the search (and what was opened) for the open business.
    static void keep(AppModel &app, const std::optional<RecentOpen> &opened, const QString &query);
    // Opens an add-on hit.
    static void openAddon(AppModel &app, MRouter &router, const FoundAddon &hit);

    QString query() const { return q; }
    FoundModel &model() const { return *found; }
    // The rows' titles as shown, section by section (for tests).
    QStringList shownTitles() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void redraw();
    QWidget *section(const QString &title, const QList<QWidget *> &rows);
    QWidget *hit(const QString &title, const QString &sub, bool translate, std::function<void()> action);
    QWidget *addonRow(const FoundAddon &a);
    void add(const FoundAddon &a);
    void added(const QString &id);

    AppModel &app;
    MRouter &router;
    const QString raw; // the query as the route brought it
    const QString q;   // trimmed
    MPage *page;
    QWidget *body = nullptr;
    QVBoxLayout *bodyBox = nullptr;
    ModelPtr<FoundModel> found;
    ModelPtr<FoundAddonModel> addons;
    bool loaded = false;
    QStringList titles;
};
