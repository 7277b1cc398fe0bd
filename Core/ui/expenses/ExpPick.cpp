#include "Core/ui/expenses/ExpPick.h"

void ExpPick::setOn(QStringList ids)
{
    if (ids == on_)
        return;
    on_ = std::move(ids);
    Q_EMIT onChanged();
}

void ExpPick::toggle(const QString &id)
{
    QStringList next = on_;
    if (next.contains(id))
        next.removeAll(id);
    else
        next.append(id);
    setOn(std::move(next));
}

void ExpPick::keep(const QStringList &ids)
{
    QStringList next;
    for (const QString &id : on_)
        if (ids.contains(id))
            next.append(id);
    setOn(std::move(next));
}

void ExpPick::toggleAll(const QStringList &all)
{
    if (on_.size() == all.size()) {
        setOn({});
        return;
    }
    QStringList next = on_;
    for (const QString &id : all)
        if (!next.contains(id))
            next.append(id);
    setOn(std::move(next));
}

int ExpPick::number(const QString &id) const
{
    return int(on_.indexOf(id)) + 1;
}
