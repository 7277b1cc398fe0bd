#pragma once

#include "Core/data/DataLayer.h"

#include "Core/Task.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/records/Client.h"

#include <QString>

#include <optional>

// One client read that tells a client the server no longer has from a failed
// read: GET "/api/clients/<id>" gives the client, or nothing when the server
// answers 404 or its answer holds no client; every other failure (transport,
// other statuses, cancellation) is thrown as it came. The first-document guide
// makes a new client only for the first kind.
Task<std::optional<Client>> clientOrGone(ClientsApi &api, QString id);
