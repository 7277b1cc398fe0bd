/*
 * Works out a navigation stack's first free id and sends each later change of a field through
 * assignChanged(), which signals only a real change.
 */
#include "Core/ui/Nav.h"

#include "Core/Assign.h"

#include <algorithm>

size_t qHash(const Entry &entry, size_t seed) noexcept
{
    return qHashMulti(seed, entry.route, entry.id);
}

Nav::Nav(QList<Entry> entries, QObject *parent) : QObject(parent), stack_(std::move(entries))
{
    if (stack_.isEmpty())
        return;
    // Starts from an id in the list, not from 0, so negative ids count too: 4, 9, 2 give a nextId_
    // of 10.
    qint64 largest = stack_.first().id;
    for (const Entry &e : stack_)
        largest = std::max(largest, e.id);
    nextId_ = largest + 1;
}

void Nav::setStack(QList<Entry> stack)
{
    assignChanged(*this, stack_, std::move(stack), &Nav::stackChanged);
}

void Nav::setSplit(bool on)
{
    assignChanged(*this, split_, on, &Nav::splitChanged);
}

void Nav::setDrawerOn(bool on)
{
    assignChanged(*this, drawerOn_, on, &Nav::drawerOnChanged);
}
