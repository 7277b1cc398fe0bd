/*
 * Passes announced changes to subscribers through the changed signal. While a Hold lives, announce
 * merges changes into held; when the last Hold ends they go out as one, unless the bus is closed.
 */
#include "Core/ui/AppChanges.h"

#include <utility>

void AppChanges::announce(const ApiChange &change)
{
    if (change.isNothing())
        return;
    if (holds > 0) {
        held |= change;
        return;
    }
    Q_EMIT changed(change);
}

AppChanges::Hold::Hold(AppChanges &bus) : changes(&bus)
{
    ++bus.holds;
}

AppChanges::Hold::~Hold()
{
    // With two Holds alive, the first to end takes the count from 2 to 1 and returns.
    if (!changes || --changes->holds > 0)
        return;
    // Emptied before announcing, so a slot that opens and ends its own Hold does not send this
    // change again.
    const ApiChange kept = std::exchange(changes->held, ApiChange());
    if (!changes->closed)
        changes->announce(kept);
}

QMetaObject::Connection AppChanges::onChange(const QObject *context, QStringList roots, std::function<void()> reload)
{
    return connect(this, &AppChanges::changed, context,
                   [context, roots = std::move(roots), reload = std::move(reload)](const ApiChange &change) {
                       // A write the context made as its own is in place already.
                       if (change.writer() != context && change.touchesAny(roots))
                           reload();
                   });
}

QMetaObject::Connection AppChanges::onChange(const QObject *context, std::initializer_list<QStringView> roots,
                                             std::function<void()> reload)
{
    // The connection outlives this call and the viewed text may not, so the roots are copied.
    QStringList list;
    for (const QStringView root : roots)
        list.append(root.toString());
    return onChange(context, std::move(list), std::move(reload));
}
