#pragma once

#include "Core/ui/Route.h"

#include <QList>
#include <QObject>

// One place in a navigation stack: a destination and its identity in the stack.
struct Entry
{
    Route route;
    qint64 id = 0;

    friend bool operator==(const Entry &, const Entry &) = default;
};
size_t qHash(const Entry &entry, size_t seed = 0) noexcept;

// A navigation stack with two layout switches. In the desktop program its one use
// is the marker the alerts panel publishes in the application model while it
// marks alerts seen. Main thread only.
class Nav : public QObject
{
    Q_OBJECT

public:
    // nextId is one above the largest id given (1 for no entries).
    explicit Nav(QList<Entry> entries = {}, QObject *parent = nullptr);

    const QList<Entry> &stack() const { return stack_; }
    void setStack(QList<Entry> stack);
    bool split() const { return split_; }
    void setSplit(bool on);
    bool drawerOn() const { return drawerOn_; }
    void setDrawerOn(bool on);

    // The id the next entry added to this stack will take.
    qint64 nextId() const { return nextId_; }

Q_SIGNALS:
    void stackChanged();
    void splitChanged();
    void drawerOnChanged();

private:
    QList<Entry> stack_;
    qint64 nextId_ = 1;
    bool split_ = false;
    bool drawerOn_ = false;
};
