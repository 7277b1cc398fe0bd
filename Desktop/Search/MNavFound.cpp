/*
 * Turns the search text into a list of hits and opens the chosen one. setQuery hands the text to
 * found and calls rebuild, which also runs when found reports changed lists. rebuild fills the
 * sections and, in the same order, runs and keepsOf, so one flat index finds a row, its action and
 * its record. A click and move(0) both lead to open, followed by closeRequested.
 */
#include "Desktop/Search/MNavFound.h"

#include "Core/ui/market/FoundAddon.h"
#include "Core/ui/search/FoundModel.h"
#include "Core/ui/search/SearchLogic.h"
#include "Desktop/Search/MSearch.h"
#include "Desktop/Screens/MRouter.h"

MNavFound::MNavFound(AppModel &model, MRouter &r, QWidget *parent)
    : MFoundList(parent), app(model), router(r), found(new FoundModel(model, false))
{
    connect(found.get(), &FoundModel::listsChanged, this, [this] {
        found->find(query);
        rebuild();
    });
    connect(this, &MFoundList::picked, this, [this](int index) {
        open(index);
        Q_EMIT closeRequested();
    });
    // Called after the connections, so a listsChanged emitted during it is already heard.
    found->open(true);
}

MNavFound::~MNavFound()
{
    // QObject drops its connections only after the members are destroyed; until then a late
    // listsChanged could run rebuild on them.
    found->disconnect(this);
}

void MNavFound::setQuery(const QString &text)
{
    if (text == query)
        return;
    query = text;
    found->find(query);
    rebuild();
}

void MNavFound::rebuild()
{
    const QString q = query.trimmed();
    QList<FoundSection> sections;
    QStringList madeIds;
    runs.clear();
    QList<std::optional<RecentOpen>> keeps;
    FoundSection pages{QStringLiteral("עמודים"), false, {}};
    for (const MSearch::Screen &s : MSearch::pageHits(q)) {
        pages.rows.append({.id = QStringLiteral("p:") + s.title, .title = s.title});
        const MScreen to = s.screen;
        runs.append([this, to] { router.go(to); });
        keeps.append(RecentOpen{QStringLiteral("p"), s.title, s.title, QString()});
    }
    for (const MSearch::Extra &e : MSearch::extraHits(app, router, q)) {
        pages.rows.append({.id = QStringLiteral("a:") + e.title, .title = e.title});
        runs.append(e.run);
        keeps.append(RecentOpen{QStringLiteral("p"), e.title, e.title, QString()});
    }
    FoundSection clients{QStringLiteral("לקוחות"), false, {}};
    for (const Client &c : found->shownClients(q, SearchLogic::DROP_LIMIT)) {
        clients.rows.append({.id = QStringLiteral("c:") + c.id, .title = c.name, .translate = false});
        const QString id = c.id;
        runs.append([this, id] { router.go(MScreen::client(id)); });
        keeps.append(RecentOpen{QStringLiteral("c"), c.id, c.name, c.taxId});
    }
    FoundSection docs{QStringLiteral("מסמכים"), false, {}};
    for (const Doc &d : found->shownDocs(q, SearchLogic::DROP_LIMIT)) {
        docs.rows.append({.id = QStringLiteral("d:") + d.id, .title = SearchLogic::docTitle(d), .translate = false});
        const QString id = d.id;
        const QString kind = SearchLogic::docKind(d);
        runs.append([this, id, kind] { router.go(kind == u"e" ? MScreen::editor(id) : MScreen::doc(id)); });
        keeps.append(RecentOpen{kind, d.id, SearchLogic::docHeading(d), d.clientName});
    }
    FoundSection addons{QStringLiteral("תוספים"), false, {}};
    for (const FoundAddon &a : FoundAddon::matching(app, q).mid(0, SearchLogic::DROP_LIMIT)) {
        addons.rows.append({.id = QStringLiteral("x:") + a.id, .title = a.name});
        runs.append([this, a] { MSearch::openAddon(app, router, a); });
        // An add-on has no record, but its place is still filled, because open reads keepsOf at
        // the same index as runs.
        keeps.append(std::nullopt);
    }
    // Must follow the order in which runs and keeps were filled: with 2 pages and 3 clients, row 3
    // is the second client.
    sections = {pages, clients, docs, addons};
    for (const FoundSection &s : sections) {
        for (const FoundRow &r : s.rows)
            madeIds.append(r.id);
    }
    // Other hits take the highlight away.
    if (madeIds != ids)
        setAt(std::nullopt);
    ids = madeIds;
    keepsOf = keeps;
    setSections(sections, QStringLiteral("לא נמצא דבר"));
}

void MNavFound::move(int step)
{
    if (step == 0) {
        if (at() && *at() >= 0 && *at() < count()) {
            open(*at());
            Q_EMIT closeRequested();
        }
        return;
    }
    setAt(SearchLogic::moved(at(), step, count()));
}

// Does not ask to close; the click handler and move do that after it.
void MNavFound::open(int index)
{
    if (index < 0 || index >= runs.size())
        return;
    // Copied because the action may lead back to rebuild, which clears runs while the function is
    // still executing. The record is kept first for the same reason: it reads keepsOf and query.
    const std::function<void()> run = runs[index];
    MSearch::keep(app, keepsOf[index], query);
    run();
}
