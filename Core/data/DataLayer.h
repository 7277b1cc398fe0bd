#pragma once

// Included first by the headers of the API client and the transport (BixolApi.h,
// Http.h and what they are made of). They compile only in the targets that do the
// server's work: the data layer and the models (Core/CMakeLists.txt), and the
// tests, benchmarks and fuzz targets that drive them, each setting PELVO_DATA_LAYER
// for its own sources. The application's views (Desktop/) never set it: a view that
// includes one of these headers stops the build here, so a screen reaches the
// server through its model alone.
#ifndef PELVO_DATA_LAYER
#error "The API client and the transport are the models' (Core/ui): a view asks its model, never the server"
#endif
