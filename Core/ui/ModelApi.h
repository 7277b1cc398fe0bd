#pragma once

#include "Core/data/DataLayer.h"

#include "Core/data/ApiCore.h"

class AppModel;

// The API client of the application model. For the models and stores under
// Core/ui, and for their tests: a view cannot include this header (the clients
// compile only in the targets that hold the server work), so a screen reaches
// the server through its model alone.
//
// A model includes its area's client beside this header and asks for it:
//   #include "Core/data/api/CasesApi.h"
//   auto reading = apiOf<CasesApi>(app).legalCase(id);
// The client list every area picks from is the clients area's:
//   #include "Core/data/api/ClientsApi.h"
//   auto reading = apiOf<ClientsApi>(app).clients();

// The core every area's client stands on (the transport, forget(), the peeks'
// hooks, the peeks of reads that span areas).
ApiCore &apiCoreOf(const AppModel &app);

template<class Client>
Client &apiOf(const AppModel &app)
{
    return apiCoreOf(app).template client<Client>();
}
