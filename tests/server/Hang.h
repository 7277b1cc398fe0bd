#pragma once

#include <cstdio>

// How long a test waits for what should happen before it calls the wait a hang.
//
// A wait of the tests is for the event itself (an answer, a signal, the server at
// rest): on a machine whose every core is busy, or under the sanitizers, an answer
// may take many times what it takes on a quiet one, and that is not a fault. So
// the deadline is far beyond any slow answer, yet short enough that a real hang
// is told as one before CTest's limit for the whole program (300 s) ends it.
namespace Hang {

inline constexpr int MS = 120000;

// Where a test waited. A wait takes it as a default argument, Where::here(), whose
// own default arguments (the compiler's builtins) are the caller's file and line in
// g++ and clang alike; clang 14, which builds the sanitizer build, has no
// std::source_location over this standard library.
//   bool waitForIdle(int ms = Hang::MS, Hang::Where where = HANG_HERE);
struct Where
{
    const char *file;
    unsigned line;

    static Where here(const char *file = __builtin_FILE(), unsigned line = __builtin_LINE())
    {
        return {file, line};
    }
};
#define HANG_HERE (Hang::Where::here())

// Says on the error stream that a wait reached its deadline: "no answer …
// after N s", with where the test waited. A wait that gave up answers false (or
// throws), and the test stops there: what a time-out left empty is never read as
// the program's answer.
inline void report(const char *what, int timeoutMs, Where where)
{
    std::fprintf(stderr, "%s:%u: %s after %g s: a hang\n", where.file, where.line, what, timeoutMs / 1000.0);
    std::fflush(stderr);
}

} // namespace Hang
