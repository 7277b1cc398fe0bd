#pragma once

#include "Core/data/BixolApi.h"

class AppModel;

// The API client of the application model. For the models and stores under
// Core/ui, and for their tests: a view cannot include this header (BixolApi.h
// compiles only in the targets that hold the server work), so a screen reaches
// the server through its model alone.
BixolApi &apiOf(const AppModel &app);

// An area's own client over the same core, with its header beside this one:
//   #include "Core/data/api/CasesApi.h"
//   auto reading = apiOf<CasesApi>(app).legalCase(id);
template<class Client>
Client &apiOf(const AppModel &app)
{
    return apiOf(app).template client<Client>();
}
