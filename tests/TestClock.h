#pragma once

// Moving a FakeClock for a wait the program sets only once it has read an answer.
//
// A retry's pause, a poll's interval or a look again after a refusal begins when
// the program has read the server's answer, and the server being idle, or having
// counted the request, says nothing about that: on a busy machine the answer may
// still be on its way to the program. A clock moved before the wait exists moves
// nothing, and the wait then never ends. So a test moves the clock for such a wait
// only once the clock holds it, a call due exactly at the wait's end (another
// timer that happens to be pending, a tick or a debounce, does not count):
//
//   QVERIFY(until([&] { return f.count("POST", "/api/import/auto") == 1; }));
//   QVERIFY(TestClock::advance(clock, 2s)); // once the refusal is read and the 2 s wait set
//
// or, to show that nothing happens before the wait's end:
//
//   QVERIFY(TestClock::waiting(clock, 2s));
//   clock.advance(1999ms); // … nothing sent yet …
//   clock.advance(1ms);
//
// A wait that never comes is a hang, told as one with the caller's line.

#include "Core/FakeClock.h"
#include "tests/server/Hang.h"
#include "tests/server/TestServer.h"

namespace TestClock {

// Runs the event loop until a call on the clock falls due `in` from now. False
// after the hang deadline.
inline bool waiting(const FakeClock &clock, Clock::Duration in, Hang::Where where = HANG_HERE)
{
    if (clock.dueIn(in))
        return true;
    const bool came = TestServer::waitUntil([&] { return clock.dueIn(in); }, Hang::MS, where);
    if (!came)
        Hang::report("no wait of that length came on the test clock", Hang::MS, where);
    return came;
}

// Moves the clock by `in` once a call on it falls due at that span's end; false, the
// clock unmoved, when none comes before the hang deadline.
inline bool advance(FakeClock &clock, Clock::Duration in, Hang::Where where = HANG_HERE)
{
    if (!waiting(clock, in, where))
        return false;
    clock.advance(in);
    return true;
}

} // namespace TestClock
