/*
 * Keeps the picked ids in order together with each one's place. The changing methods build a new
 * list and pass it to setOn, which updates both and signals once.
 */
#include "Core/ui/expenses/ExpPick.h"

#include <QSet>

void ExpPick::setOn(QStringList ids)
{
    if (ids == on_)
        return;
    on_ = std::move(ids);
    place_.clear();
    place_.reserve(on_.size());
    // A repeated id keeps its first place: a, b, a gives a 1 and b 2.
    for (qsizetype i = 0; i < on_.size(); ++i)
        if (!place_.contains(on_[i]))
            place_.insert(on_[i], int(i) + 1);
    Q_EMIT onChanged();
}

void ExpPick::toggle(const QString &id)
{
    QStringList next = on_;
    if (place_.contains(id))
        next.removeAll(id);
    else
        next.append(id);
    // Later ids move up: without a, the pick a, b, c numbers b 1.
    setOn(std::move(next));
}

void ExpPick::keep(const QStringList &ids)
{
    const QSet<QString> kept(ids.cbegin(), ids.cend());
    QStringList next;
    for (const QString &id : on_)
        if (kept.contains(id))
            next.append(id);
    setOn(std::move(next));
}

void ExpPick::toggleAll(const QStringList &all)
{
    // Equal counts mean everything is picked, provided the pick holds only ids of `all`.
    if (on_.size() == all.size()) {
        setOn({});
        return;
    }
    QStringList next = on_;
    QSet<QString> taken(on_.cbegin(), on_.cend());
    for (const QString &id : all)
        if (!taken.contains(id)) {
            taken.insert(id);
            next.append(id);
        }
    setOn(std::move(next));
}

int ExpPick::number(const QString &id) const
{
    return place_.value(id, 0);
}
