#pragma once

// Included first by the headers of the API clients, the transport and the session
// (ApiCore.h and each area's Core/data/api/<Area>Api.h, Http.h,
// SessionStore.h, what hands them to the models, what they are made of). They compile only in the targets doing the server's work: the data layer
// and the models (Core/CMakeLists.txt), and the tests, benchmarks and fuzz targets
// that drive them, each setting PELVO_DATA_LAYER for its own sources. The views
// (Desktop/, Widget/) never set it: a view including one stops the build here, so a
// screen reaches the server and the session through its model alone.
#ifndef PELVO_DATA_LAYER
#error "The API client, the transport and the session are the models' (Core/ui): a view asks its model, never the server"
#endif
