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

// Where a test waited: the caller's file and line, as a default argument takes
// them. std::source_location would do, but the clang of the sanitizer build has
// none over the standard library it builds with; these builtins both compilers have.
struct Where
{
    static constexpr Where current(const char *file = __builtin_FILE(), unsigned line = __builtin_LINE())
    {
        return Where{file, line};
    }
    constexpr const char *file_name() const { return file; }
    constexpr unsigned line() const { return at; }

    const char *file = "";
    unsigned at = 0;
};

// Says on the error stream that a wait reached its deadline: "no answer …
// after N s", with where the test waited. A wait that gave up answers false (or
// throws), and the test stops there: what a time-out left empty is never read as
// the program's answer.
inline void report(const char *what, int timeoutMs, Where where)
{
    std::fprintf(stderr, "%s:%u: %s after %g s: a hang\n", where.file_name(), where.line(), what,
                 timeoutMs / 1000.0);
    std::fflush(stderr);
}

} // namespace Hang
