#pragma once

#include "Core/data/DataLayer.h"

#include "Core/data/ApiCore.h"

class AppModel;
class BixolApi;

// The API client of the application model. For the models and stores under
// Core/ui, and for their tests: a view cannot include this header (the clients
// compile only in the targets that hold the server work), so a screen reaches
// the server through its model alone.
//
// A model includes its area's client beside this header and asks for it:
//   #include "Core/data/api/CasesApi.h"
//   auto reading = apiOf<CasesApi>(app).legalCase(id);
// The few operations left on BixolApi itself (the client list and its peek) take
// apiOf(app) with Core/data/BixolApi.h.
BixolApi &apiOf(const AppModel &app);

// The core every area's client stands on (the transport, forget(), the peeks'
// hooks).
ApiCore &apiCoreOf(const AppModel &app);

template<class Client>
Client &apiOf(const AppModel &app)
{
    return apiCoreOf(app).template client<Client>();
}
