#pragma once

class QObject;

namespace HeapTrim {

// Gives the heap's free pages back to the system each time the network has been
// quiet for a moment: the answers read at sign-in or for a new page are parsed,
// kept in their decoded form and freed, and glibc would keep the freed pages
// mapped for the program's whole run. glibc's own thresholds are left to move:
// fixed low, every large block would be mapped and given back at its free, and
// each list read again would fault all its pages afresh (a third to a half
// slower from the answer to the first frame). Lives as long as `owner`.
void install(QObject *owner);

} // namespace HeapTrim
