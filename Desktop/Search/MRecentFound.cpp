/*
 * Lists what was opened lately and the latest searches, and reopens, repeats or removes them. The
 * stored data is loaded into recent; rebuild turns it into rows_, opened items first, and passes
 * their looks to setSections, so a flat index is also an index into rows_. remove and clearAll
 * change the stored data, load it again and rebuild. found supplies the current clients and
 * documents, and each listsChanged rebuilds the rows against them.
 */
#include "Desktop/Search/MRecentFound.h"

#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/search/FoundModel.h"
#include "Core/ui/search/SearchLogic.h"
#include "Desktop/Search/MSearch.h"
#include "Desktop/Screens/MRouter.h"
#include "Shared/Icons.h"

#include <algorithm>

MRecentFound::MRecentFound(AppModel &model, MRouter &r, QWidget *parent)
    : MFoundList(parent), app(model), router(r), found(new FoundModel(model, false))
{
    recent = RecentSearch::load(app.prefs(), biz());
    connect(found.get(), &FoundModel::listsChanged, this, &MRecentFound::rebuild);
    connect(this, &MFoundList::picked, this, &MRecentFound::pick);
    connect(this, &MFoundList::removed, this, &MRecentFound::remove);
    connect(this, &MFoundList::cleared, this, &MRecentFound::clearAll);
    found->open(false);
    // Shows the stored entries without waiting for a signal from found. A countChanged emitted
    // here comes before a caller can connect, so the first number has to be read from count().
    rebuild();
}

MRecentFound::~MRecentFound()
{
    // Stops rebuild from being called once recent and rows_ are destroyed, which happens before
    // QObject drops its own connections.
    found->disconnect(this);
}

QString MRecentFound::biz() const
{
    return BusinessStore::of(app).business() ? BusinessStore::of(app).business()->id : QString();
}

// Builds rows for opened items, checking each against the lists where these are present. Until a
// list has arrived, the entry's own texts are used; afterwards the current ones replace them, and
// an item no longer found gives no row.
QList<MRecentFound::Row> MRecentFound::openedRows() const
{
    const auto &clients = found->clients();
    const auto docs = found->docs();
    QList<Row> made;
    for (const RecentOpen &o : recent.opened) {
        // Counts the rows made, not the entries read, so an entry that is skipped leaves its place
        // to the next one.
        if (made.size() >= SHOWN)
            break;
        if (o.k == u"c") {
            QString title = o.t;
            QString sub = o.d;
            if (clients) {
                const auto c = std::find_if(clients->begin(), clients->end(), [&o](const Client &x) { return x.id == o.id; });
                // An archived client is still in the list but is left out like a missing one. Only
                // the row goes; the stored entry stays.
                if (c == clients->end() || c->status == u"archived")
                    continue;
                title = c->name;
                sub = c->taxId;
            }
            const QString id = o.id;
            made.append({{QStringLiteral("c:") + o.id, &Icons::Client(), title, false, sub, true}, o,
                         [this, id] { router.go(MScreen::client(id)); }});
        } else if (o.k == u"d" || o.k == u"e") {
            QString title = o.t;
            QString sub = o.d;
            bool draft = o.k == u"e";
            if (docs) {
                const auto d = std::find_if(docs->begin(), docs->end(), [&o](const Doc &x) { return x.id == o.id; });
                if (d == docs->end())
                    continue;
                // The current status outweighs the stored kind: an entry kept as a draft whose
                // document has since left that status gets the document icon and opens as a
                // document, not in the editor.
                draft = d->status == u"draft";
                title = draft ? I18n::t(d->typeName) : SearchLogic::docHeading(*d);
                sub = d->clientName;
            }
            const QString id = o.id;
            made.append({{QStringLiteral("d:") + o.id, draft ? &Icons::Edit() : &Icons::DocFile(), title, false, sub, true},
                         o, [this, id, draft] { router.go(draft ? MScreen::editor(id) : MScreen::doc(id)); }});
        } else if (o.k == u"p") {
            // Pages and extras are stored under one kind, so the title is looked up among the
            // screens first and then the extras. A title found in neither gives no row.
            const QList<MSearch::Screen> &pages = MSearch::screens();
            const auto page = std::find_if(pages.begin(), pages.end(), [&o](const MSearch::Screen &s) { return s.title == o.id; });
            if (page != pages.end()) {
                const MScreen to = page->screen;
                made.append({{QStringLiteral("p:") + o.id, &Icons::AddOns(), o.id, true, QString(), true}, o,
                             [this, to] { router.go(to); }});
                continue;
            }
            const QList<MSearch::Extra> extras = MSearch::extras(app, router);
            const auto extra = std::find_if(extras.begin(), extras.end(), [&o](const MSearch::Extra &e) { return e.title == o.id; });
            if (extra != extras.end())
                made.append({{QStringLiteral("p:") + o.id, &Icons::AddOns(), o.id, true, extra->sub, true}, o, extra->run});
        }
    }
    return made;
}

void MRecentFound::rebuild()
{
    rows_ = openedRows();
    const qsizetype opened = rows_.size();
    for (const QString &q : recent.qs.mid(0, SHOWN)) {
        rows_.append({{QStringLiteral("q:") + q, &Icons::Clock(), q, false, QString(), true}, std::nullopt,
                      [this, q] { Q_EMIT searchRequested(q); }});
    }
    const bool searches = rows_.size() > opened;
    QList<FoundSection> sections;
    // One clearing button is shown at most. With 3 opened items and 2 searches it sits on the
    // searches; with no searches that section is not drawn, so the first heading carries it.
    // Either way clearAll empties both.
    FoundSection first{QStringLiteral("נפתחו לאחרונה"), !searches, {}};
    FoundSection second{QStringLiteral("חיפושים אחרונים"), true, {}};
    for (qsizetype i = 0; i < rows_.size(); ++i)
        (i < opened ? first : second).rows.append(rows_[i].look);
    sections = {first, second};
    const int before = count();
    setSections(sections);
    // The highlight stays on its row, or moves onto the new last one.
    if (at() && *at() >= count())
        setAt(count() > 0 ? std::optional<int>(count() - 1) : std::nullopt);
    if (before != count())
        Q_EMIT countChanged(count());
}

void MRecentFound::move(int step)
{
    // Whether the list closes is left to pick, since a search row keeps it open.
    if (step == 0) {
        if (at() && *at() >= 0 && *at() < count())
            pick(*at());
        return;
    }
    setAt(SearchLogic::moved(at(), step, count()));
}

void MRecentFound::pick(int index)
{
    if (index < 0 || index >= rows_.size())
        return;
    // A copy, because keeping the entry or running the action may lead to rebuild, which replaces
    // rows_.
    const Row row = rows_[index];
    if (row.opened) {
        RecentSearch::keep(app.prefs(), biz(), row.opened, QString());
        row.run();
        Q_EMIT closeRequested();
        return;
    }
    // A search row only emits searchRequested: no entry is kept here and no closing is asked for.
    setAt(std::nullopt);
    row.run();
}

void MRecentFound::remove(int index)
{
    if (index < 0 || index >= rows_.size())
        return;
    // A reference is enough here, as its last use comes before rebuild replaces rows_.
    const Row &row = rows_[index];
    if (row.opened)
        RecentSearch::removeOpened(app.prefs(), biz(), *row.opened);
    else
        RecentSearch::removeQuery(app.prefs(), biz(), row.look.title);
    recent = RecentSearch::load(app.prefs(), biz());
    rebuild();
}

void MRecentFound::clearAll()
{
    RecentSearch::save(app.prefs(), biz(), RecentSearchData{});
    recent = RecentSearch::load(app.prefs(), biz());
    rebuild();
    setAt(std::nullopt);
}
