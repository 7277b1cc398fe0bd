#pragma once

#include <QtGlobal>

#include <functional>

// Work of one pool job spread over the thread pool's other threads: a large
// answer's parse and the decoding of its long record lists run as a few parts
// at once, joined in order by the caller.
//
//   Spread::Allowed here; // in a pool job only: the main thread never waits on parts
//   const int parts = Spread::parts(rows, 500);
//   Spread::run(parts, [&](int part) { ... rows [part * n / parts, (part + 1) * n / parts) ... });
//
// The caller runs parts itself while it waits, so a pool busy with other jobs
// only makes the spread slower, never stuck. Nothing here is cancellable: the
// parts are short and own nothing of the caller's task.
namespace Spread {

// Whether this thread may spread its work now: only inside an Allowed scope
// (a pool job that decodes an answer), never inside a part.
bool allowed();

class Allowed
{
public:
    Allowed();
    ~Allowed();
    Allowed(const Allowed &) = delete;
    Allowed &operator=(const Allowed &) = delete;

private:
    bool was_;
};

// The threads a spread may use: the pool's, the caller's among them.
int threads();

// How many parts `units` of work make, each at least `minPerPart` units: a few
// per thread of the pool, so that a thread busy elsewhere holds up at most one,
// and 1 (run as it is) where spreading is not allowed, the pool has one thread,
// or the work is too small.
int parts(qsizetype units, qsizetype minPerPart);

// Runs part(0) .. part(count - 1), each once, on the caller and the pool's
// threads, and returns when all have ended. A part must not throw; spreading is
// not allowed inside one.
void run(int count, const std::function<void(int)> &part);

// The first unit of part `part` of `count` over [0, units); part `count` is
// one past the end, so part k is [partBegin(k), partBegin(k + 1)).
inline qsizetype partBegin(qsizetype units, int count, int part)
{
    return units * part / count;
}

} // namespace Spread
