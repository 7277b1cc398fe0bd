// Part of every test program: hands the test server's waits the transport's count
// of replies whose end the main thread has not yet taken (TestServer::countClientReplies),
// so that a wait for rest counts an answer on its way to the program as work still
// going. The server itself stays free of the program's code.

#include "Core/data/Http.h"
#include "tests/server/TestServer.h"

namespace {

[[maybe_unused]] const bool clientRepliesCounted = [] {
    TestServer::countClientReplies(&Http::repliesInFlight);
    return true;
}();

} // namespace
