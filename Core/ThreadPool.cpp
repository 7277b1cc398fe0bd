#include "Core/ThreadPool.h"

#include <QThreadPool>

void AsyncInternal::startInPool(std::function<void()> job)
{
    QThreadPool::globalInstance()->start(std::move(job));
}
