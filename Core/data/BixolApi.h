#pragma once

#include "Core/data/DataLayer.h"

#include "Core/data/ApiCore.h"

#include <QList>
#include <QString>

#include <optional>

class Http;
struct Client;

// The server API client: one asynchronous operation per server endpoint, each
// returning its record or failing with ApiException. Built once at start-up
// right after the transport and kept for the life of the process; sends nothing
// at construction.
//
// Every operation follows one of five shapes, all through Http:
//   read      Http::get: shared with an identical read in flight, remembered for
//             peeks; inside a peek it answers from the remembered answer alone.
//   write     Http::post/put/del with a JSON body (or none); counted as busy; the
//             remembered answers the path makes stale are forgotten afterwards,
//             whether it succeeded or not.
//   upload    Http::putBytes: a write with raw bytes.
//   download  Http::getFile: not remembered, forgets nothing; a 404 is "nothing".
//   file      Http::postFile: a POST answered by a file; counted, forgets nothing.
// Errors pass through unchanged (ApiException, NotRecalled inside a peek,
// CancelledError); MissingInResponse where an operation needs a member its answer
// lacks. Nothing is retried.
//
// Every id or other outside value placed in a path goes through enc(), so it stays
// one path segment (or one query value) whatever it holds.
//
// What every area shares (the transport, the hooks, the peeks) is ApiCore
// (Core/data/ApiCore.h). Each area declares its operations in
// Core/data/api/<Area>Api.h, so that a change to one of them recompiles that area
// alone; what stays here is the client list that every area's screens peek at.
// A new operation goes to its area's client, not here.
//
// Nothing here logs: sign-in, account-security and key bodies carry secrets.
class BixolApi : public ApiCore, public ApiPeeks<BixolApi>
{
public:
    explicit BixolApi(Http &http);
    ~BixolApi() override;

    // All clients, and one of them from a peek (Core/data/api/ApiClients.cpp).
    Task<QList<Client>> clients();
    // The client of a peek of clients(); nothing when the list
    // is not remembered or lacks the id.
    std::optional<Client> cachedClient(const QString &id);
};
