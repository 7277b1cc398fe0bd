/*
 * Keeps the window's tabs with their histories and, by tab id, what their screens publish. A move
 * along a tab's history changes its stack and forward list, clears its published entries through
 * moved(), then emits tabsChanged; the active id is announced separately by setActive(). Some
 * calls emit in the middle of their work, so the order of writes and signals decides what a
 * listener sees.
 */
#include "Desktop/Screens/MRouter.h"

#include "Core/Assign.h"

MRouter::MRouter(QObject *parent) : QObject(parent)
{
    MTab first = freshTab(MScreen::Kind::home);
    active_ = first.id;
    tabs_.append(std::move(first));
}

MRouter &MRouter::shared()
{
    static MRouter *router = new MRouter; // lives as long as the process
    return *router;
}

MTab MRouter::freshTab(const MScreen &screen)
{
    return MTab{QUuid::createUuid(), {screen}, {}};
}

int MRouter::indexOf(const QUuid &id) const
{
    for (int i = 0; i < tabs_.size(); ++i) {
        if (tabs_[i].id == id)
            return i;
    }
    return -1;
}

int MRouter::currentIndex() const
{
    // An id that matches no tab gives -1, raised to 0 here. Index 0 exists because the list starts
    // with one tab, closeTab() refuses to remove the last one and closeOthers() keeps one.
    return qMax(0, indexOf(active_));
}

const MTab &MRouter::current() const
{
    // The reference points into tabs_, so don't hold it across a change of the list; tab() returns
    // a copy instead.
    return tabs_[currentIndex()];
}

std::optional<MTab> MRouter::tab(const QUuid &id) const
{
    const int i = indexOf(id);
    if (i < 0)
        return std::nullopt;
    return tabs_[i];
}

void MRouter::setTabs(QList<MTab> tabs)
{
    assignChanged(*this, tabs_, std::move(tabs), &MRouter::tabsChanged);
}

void MRouter::setActive(const QUuid &id)
{
    assignChanged(*this, active_, id, &MRouter::activeChanged);
}

void MRouter::go(const MScreen &screen)
{
    const int i = currentIndex();
    MTab &tab = tabs_[i];
    if (tab.top() == screen)
        return; // the forward list stays as it was
    tab.stack.append(screen);
    // A stack of 40 grows to 41 here and loses its oldest route, which back() can then no longer
    // reach.
    if (tab.stack.size() > MAX_STACK)
        tab.stack.removeFirst();
    tab.ahead.clear();
    moved(tab.id);
    Q_EMIT tabsChanged();
}

void MRouter::replace(const MScreen &screen)
{
    MTab &tab = tabs_[currentIndex()];
    if (tab.stack.isEmpty())
        tab.stack.append(screen);
    else
        tab.stack.last() = screen;
    // An equal route still counts as a move: the screen is built afresh.
    moved(tab.id);
    Q_EMIT tabsChanged();
}

void MRouter::back()
{
    MTab &tab = tabs_[currentIndex()];
    if (tab.stack.size() <= 1)
        return;
    // From the stack home, docs, doc this leaves home, docs and puts doc at the end of ahead,
    // where forward() takes it first.
    tab.ahead.append(tab.stack.takeLast());
    moved(tab.id);
    Q_EMIT tabsChanged();
}

void MRouter::forward()
{
    MTab &tab = tabs_[currentIndex()];
    if (tab.ahead.isEmpty())
        return;
    // No limit here: back() only moved routes across, so the two lists together
    // stay within MAX_STACK.
    tab.stack.append(tab.ahead.takeLast());
    moved(tab.id);
    Q_EMIT tabsChanged();
}

void MRouter::newTab(const MScreen &screen)
{
    MTab tab = freshTab(screen);
    const QUuid id = tab.id;
    // With tab 1 current the new one lands at 2. It has to be in the list before setActive(), or
    // current() would fall back to the first tab.
    tabs_.insert(currentIndex() + 1, std::move(tab));
    Q_EMIT tabsChanged();
    setActive(id); // nothing published yet, so nothing to forget
}

void MRouter::closeTab(const QUuid &id)
{
    if (tabs_.size() < 2)
        return;
    const int i = indexOf(id);
    if (i < 0)
        return;
    tabs_.removeAt(i);
    Q_EMIT tabsChanged();
    // Forgotten after the announcement, so an entry that a listener of tabsChanged writes for this
    // id goes too.
    moved(id);
    // The tab that slid into place i takes over: of A, B, C, closing an active B (1) activates C,
    // while closing an active C (2) gives min(2, 1) = 1, which is B.
    if (active_ == id)
        setActive(tabs_[qMin(i, int(tabs_.size()) - 1)].id);
}

void MRouter::closeOthers(const QUuid &id)
{
    const int keep = indexOf(id);
    if (keep < 0)
        return; // never leave the window without a tab
    for (const MTab &tab : std::as_const(tabs_)) {
        if (tab.id != id)
            moved(tab.id);
    }
    // The kept tab is copied with its id, so the entries it published still belong to it.
    setTabs({tabs_[keep]});
    setActive(id);
}

void MRouter::select(const QUuid &id)
{
    if (indexOf(id) >= 0)
        setActive(id);
}

void MRouter::nextTab(int step)
{
    const int n = int(tabs_.size());
    if (n < 2)
        return;
    const int i = currentIndex();
    // The remainder keeps the sign of the dividend: from tab 0 of 3, step -1 gives -1, then -1 + 3
    // = 2, the last tab. The second remainder brings sums of n or more back into range.
    const int at = ((i + step) % n + n) % n;
    setActive(tabs_[at].id);
}

void MRouter::reset()
{
    MTab tab = freshTab(MScreen::Kind::home);
    const QUuid id = tab.id;
    setTabs({std::move(tab)});
    setActive(id);
    setTitles({});
    setSubs({});
    setStatus({});
    setActs({});
}

// Called before the move is announced: the next screen of the tab is built, shown
// and publishes while the tabs are announced, so what the screen that went
// published is forgotten first.
void MRouter::moved(const QUuid &id)
{
    putTitle(id, std::nullopt);
    putSub(id, std::nullopt);
    putStatus(id, std::nullopt);
    putActs(id, std::nullopt);
}

QString MRouter::title(const MTab &tab) const
{
    const auto found = titles_.constFind(tab.id);
    // A published empty text counts as found and hides the route's own title.
    if (found != titles_.cend())
        return *found;
    return tab.top().title();
}

void MRouter::setNewExpense(bool on)
{
    assignChanged(*this, newExpense_, on, &MRouter::newExpenseChanged);
}

void MRouter::setNewPhoto(bool on)
{
    assignChanged(*this, newPhoto_, on, &MRouter::newPhotoChanged);
}

void MRouter::setFocusSearch(int count)
{
    // askSearch() passes the stored count plus one, so a repeated request still differs from the
    // stored value and emits, where setting a flag to true twice would emit once.
    assignChanged(*this, focusSearch_, count, &MRouter::focusSearchChanged);
}

void MRouter::setAlertsOpen(bool open)
{
    assignChanged(*this, alertsOpen_, open, &MRouter::alertsOpenChanged);
}

void MRouter::setTitles(const QHash<QUuid, QString> &titles)
{
    assignChanged(*this, titles_, titles, &MRouter::titlesChanged);
}

void MRouter::setSubs(const QHash<QUuid, QString> &subs)
{
    assignChanged(*this, subs_, subs, &MRouter::subsChanged);
}

void MRouter::setStatus(const QHash<QUuid, QString> &status)
{
    assignChanged(*this, status_, status, &MRouter::statusChanged);
}

void MRouter::setActs(const QHash<QUuid, RowActs> &acts)
{
    acts_ = acts; // actions carry code and are never compared
    Q_EMIT actsChanged();
}

namespace {

template<typename T>
void putKey(QHash<QUuid, T> &map, const QUuid &tab, const std::optional<T> &value)
{
    // An empty text is a value and is stored; only an absent one removes the entry. Other tabs'
    // entries stay untouched.
    if (value)
        map.insert(tab, *value);
    else
        map.remove(tab);
}

} // namespace

void MRouter::putTitle(const QUuid &tab, const std::optional<QString> &title)
{
    putKey(titles_, tab, title);
    Q_EMIT titlesChanged();
}

void MRouter::putSub(const QUuid &tab, const std::optional<QString> &sub)
{
    putKey(subs_, tab, sub);
    Q_EMIT subsChanged();
}

void MRouter::putStatus(const QUuid &tab, const std::optional<QString> &status)
{
    putKey(status_, tab, status);
    Q_EMIT statusChanged();
}

void MRouter::putActs(const QUuid &tab, const std::optional<RowActs> &acts)
{
    putKey(acts_, tab, acts);
    Q_EMIT actsChanged();
}
