#pragma once

class QObject;

namespace HeapTrim {

// Gives the heap's free pages back to the system each time the network has been
// quiet for a moment: the answers read at sign-in or for a new page are parsed,
// kept in their decoded form and freed, and glibc would keep the freed pages
// mapped for the program's whole run. Lives as long as `owner`.
void install(QObject *owner);

// Fixes the heap's thresholds before any thread allocates. glibc otherwise
// raises them after each large block is freed (up to tens of megabytes): a
// page's record list or an answer's bytes would then come from a thread's heap
// instead of a mapping of its own, and the free space at that heap's end, which
// malloc_trim() never gives back for a thread's heap, would stay resident after
// every large read. Called first in main().
void configure();

} // namespace HeapTrim
