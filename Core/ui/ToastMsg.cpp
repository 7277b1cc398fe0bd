/*
 * Gives toast ids from one process-wide counter, incremented under a mutex.
 */
#include "Core/ui/ToastMsg.h"

#include <QMutexLocker>

ToastIds &ToastIds::shared()
{
    static ToastIds ids;
    return ids;
}

qint64 ToastIds::next()
{
    const QMutexLocker locked(&lock);
    return ++last;
}
