#pragma once

#include "Desktop/Screens/MScreen.h"
#include "Desktop/Screens/MTab.h"
#include "Desktop/Screens/RowAct.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

// The navigation state of the main window: the tabs in display order, each with
// its back stack and forward list, and the active one; beside them what each
// tab's screen publishes for the bars (title, subtitle, status text, actions) and
// four requests that distant parts of the program make of the window.
//
// Lives in memory only: a new router, and one after reset(), has one tab on home.
// Main thread only. A write that stores a value equal to the current one emits
// nothing; one key of a map written or removed always emits (the actions are never
// compared, so a whole write of acts always emits too).
class MRouter : public QObject
{
    Q_OBJECT

public:
    // A stack never holds more than this after go().
    static constexpr int MAX_STACK = 40;

    explicit MRouter(QObject *parent = nullptr);

    // The one router of the process, made on first use; services outside the
    // window's views (menu-bar panel, widget links, notification actions) use it.
    static MRouter &shared();

    // Navigation, all on the current tab (the first tab whose id is active(), the
    // first tab when none matches). None of them fails; the quiet cases change nothing.
    void go(const MScreen &screen);      // push, unless it is already the top
    void replace(const MScreen &screen); // in place of the top; forward list kept
    void back();                         // top onto the forward list; never empties
    void forward();                      // last of the forward list back on top
    void newTab(const MScreen &screen);  // right after the active tab, activated
    void closeTab(const QUuid &id);      // never the last tab
    void closeOthers(const QUuid &id);   // keep that one, activated
    void select(const QUuid &id);        // activate, if it exists
    void nextTab(int step);              // step places away, wrapping around
    void reset();                        // one tab on home, nothing published
    // Forgets what the tab's screen published (title, subtitle, status, actions).
    void moved(const QUuid &id);

    // The published title of the tab, or its top route's own title.
    QString title(const MTab &tab) const;

    const QList<MTab> &tabs() const { return tabs_; }
    QUuid active() const { return active_; }
    // The current tab, found afresh.
    const MTab &current() const;
    // The tab with this id, if open.
    std::optional<MTab> tab(const QUuid &id) const;

    // Requests.
    bool newExpense() const { return newExpense_; }
    void setNewExpense(bool on);
    bool newPhoto() const { return newPhoto_; }
    void setNewPhoto(bool on);
    int focusSearch() const { return focusSearch_; }
    void setFocusSearch(int count);
    // Adds one to focusSearch: asks the top bar to focus its search field.
    void askSearch() { setFocusSearch(focusSearch_ + 1); }
    bool alertsOpen() const { return alertsOpen_; }
    void setAlertsOpen(bool open);

    // What the screens publish, by tab id; an absent key publishes nothing.
    const QHash<QUuid, QString> &titles() const { return titles_; }
    const QHash<QUuid, QString> &subs() const { return subs_; }
    const QHash<QUuid, QString> &status() const { return status_; }
    const QHash<QUuid, RowActs> &acts() const { return acts_; }
    // Whole writes: equal maps emit nothing (acts always emits).
    void setTitles(const QHash<QUuid, QString> &titles);
    void setSubs(const QHash<QUuid, QString> &subs);
    void setStatus(const QHash<QUuid, QString> &status);
    void setActs(const QHash<QUuid, RowActs> &acts);
    // One key written in place (none removes it); always emits.
    void putTitle(const QUuid &tab, const std::optional<QString> &title);
    void putSub(const QUuid &tab, const std::optional<QString> &sub);
    void putStatus(const QUuid &tab, const std::optional<QString> &status);
    void putActs(const QUuid &tab, const std::optional<RowActs> &acts);

Q_SIGNALS:
    void tabsChanged();
    void activeChanged();
    void titlesChanged();
    void subsChanged();
    void statusChanged();
    void actsChanged();
    void focusSearchChanged();
    void alertsOpenChanged();
    void newExpenseChanged();
    void newPhotoChanged();

private:
    int currentIndex() const;
    int indexOf(const QUuid &id) const;
    void setTabs(QList<MTab> tabs);
    void setActive(const QUuid &id);
    static MTab freshTab(const MScreen &screen);

    bool newExpense_ = false;
    bool newPhoto_ = false;
    QList<MTab> tabs_;
    QUuid active_;
    int focusSearch_ = 0;
    bool alertsOpen_ = false;
    QHash<QUuid, QString> titles_;
    QHash<QUuid, QString> subs_;
    QHash<QUuid, QString> status_;
    QHash<QUuid, RowActs> acts_;
};
