#pragma once

#include "Core/data/DataLayer.h"

#include <QPointer>

QT_BEGIN_NAMESPACE
class QNetworkReply;
QT_END_NAMESPACE

// Holds one reply of the transport for the request that sent it: deletes it later
// unless the network layer has deleted it already, and counts it in
// Http::repliesInFlight from before it is sent until the main thread has taken its
// end (taken()), or the request's frame goes first. The count is one for the
// process: an atomic add each way.
class ReplyOwner
{
public:
    ReplyOwner();
    ~ReplyOwner();
    ReplyOwner(const ReplyOwner &) = delete;
    ReplyOwner &operator=(const ReplyOwner &) = delete;

    // The reply's end has reached the main thread; once.
    void taken();

    // Ends a reply still on its way, once. One that has failed already (the server
    // refused or dropped the connection) tells its end at a later turn of the event
    // loop; ended again in between, it would tell its failure twice, which the
    // network layer refuses with a warning. A failure still on its way from the
    // network thread (the server down: one read's refusal told while the others'
    // are queued) cannot be seen from here, and Qt 6.4 then warns once; later Qt
    // takes that second failure after a cancel as expected and says nothing.
    // Deleting the reply instead would be silent, but leaves its connection's
    // channel waiting, so that the next request to the server may never end.
    static void cut(QNetworkReply *reply);

    QPointer<QNetworkReply> reply;

private:
    bool counted = true;
};
