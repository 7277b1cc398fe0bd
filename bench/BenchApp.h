#pragma once

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/business/BusinessStore.h"

#include <benchmark/benchmark.h>

// The signed-in application of a screen's benchmark, over the loopback test server
// with its usual opening answers; nullptr, the benchmark skipped with the reason,
// when the server or the sign-in does not come up.
inline AppModel *benchSignedIn(ModelTest::Fixture &f, benchmark::State &state)
{
    if (!f.start()) {
        state.SkipWithError("no test server");
        return nullptr;
    }
    ModelTest::scriptOpening(f.server);
    f.signedIn();
    AppModel &app = f.make();
    if (!ModelTest::until([&] { return app.phase() == Phase::ready && BusinessStore::of(app).business(); })) {
        state.SkipWithError("no sign-in");
        return nullptr;
    }
    return &app;
}
