#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>

// The received papers the user has picked, their ids in the order of picking
// (each at most once). The received-documents page owns one; its pick views show
// it and its actions empty it. A paper's number is its 1-based place in on().
// Storing an equal list changes nothing and tells nobody. Each id's place is
// kept beside the list, so a page of thousands of rows asks it for every row
// without a search. Main thread only.
//
//   ExpPick pick;
//   pick.toggle("a"); pick.toggle("b");   // a is 1, b is 2
//   pick.toggle("a");                     // b is 1
class ExpPick : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    const QStringList &on() const { return on_; }
    void setOn(QStringList ids);

    // Picks an id not picked; drops one that is.
    void toggle(const QString &id);
    // Drops every picked id that is not in ids; the order stays.
    void keep(const QStringList &ids);
    // Empties the selection when as many ids are picked as `all` holds (the page
    // keeps the selection within `all`); otherwise appends the rest of `all` in its
    // order, the earlier picks keeping their numbers.
    void toggleAll(const QStringList &all);
    // 1-based place of the id, 0 when not picked.
    int number(const QString &id) const;

Q_SIGNALS:
    void onChanged();

private:
    QStringList on_;
    QHash<QString, int> place_; // id -> 1-based place in on_
};
