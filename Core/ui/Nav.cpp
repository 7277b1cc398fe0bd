#include "Core/ui/Nav.h"

#include <algorithm>

size_t qHash(const Entry &entry, size_t seed) noexcept
{
    return qHashMulti(seed, entry.route, entry.id);
}

Nav::Nav(QList<Entry> entries, QObject *parent) : QObject(parent), stack_(std::move(entries))
{
    if (stack_.isEmpty())
        return;
    qint64 largest = stack_.first().id;
    for (const Entry &e : stack_)
        largest = std::max(largest, e.id);
    nextId_ = largest + 1;
}

void Nav::setStack(QList<Entry> stack)
{
    if (stack == stack_)
        return;
    stack_ = std::move(stack);
    Q_EMIT stackChanged();
}

void Nav::setSplit(bool on)
{
    if (on == split_)
        return;
    split_ = on;
    Q_EMIT splitChanged();
}

void Nav::setDrawerOn(bool on)
{
    if (on == drawerOn_)
        return;
    drawerOn_ = on;
    Q_EMIT drawerOnChanged();
}
