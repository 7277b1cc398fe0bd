/*
 * Keeps a process-wide count of replies, raised as an owner is made and lowered by taken() or,
 * failing that, the destructor.
 */
#include "Core/data/ReplyOwner.h"

#include "Core/data/Http.h"

#include <QNetworkReply>

#include <atomic>
#include <utility>

namespace {

std::atomic<qsizetype> replies{0};

} // namespace

ReplyOwner::ReplyOwner()
{
    replies.fetch_add(1, std::memory_order_relaxed);
}

ReplyOwner::~ReplyOwner()
{
    taken();
    // Deletion is left to the event loop, so the reply outlives its current signal handlers.
    if (reply)
        reply->deleteLater();
}

void ReplyOwner::taken()
{
    if (std::exchange(counted, false))
        replies.fetch_sub(1, std::memory_order_relaxed);
}

void ReplyOwner::cut(QNetworkReply *reply)
{
    if (reply && reply->isRunning() && reply->error() == QNetworkReply::NoError)
        reply->abort();
}

qsizetype Http::repliesInFlight()
{
    return replies.load(std::memory_order_relaxed);
}
