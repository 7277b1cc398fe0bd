#pragma once

class QObject;

namespace HeapTrim {

// Gives the heap's free pages back to the system each time the network has been
// quiet for a moment: the answers read at sign-in or for a new page are parsed,
// kept in their decoded form and freed, and glibc would keep the freed pages
// mapped for the program's whole run. Lives as long as `owner`.
void install(QObject *owner);

} // namespace HeapTrim
