/*
 * Turns a reply's finished signal into an awaitable task.
 */
#include "Core/AwaitSignal.h"

#include <QNetworkReply>

namespace Async {

Task<void> awaitFinished(QNetworkReply *reply)
{
    if (!reply)
        throw std::invalid_argument("awaitFinished on no reply");
    // finished is emitted once, so waiting for it now would never end.
    if (reply->isFinished())
        co_return;
    co_await awaitSignal(reply, &QNetworkReply::finished, OnCancel::KeepWaiting);
}

} // namespace Async
