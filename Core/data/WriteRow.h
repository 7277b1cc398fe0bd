#pragma once

#include <QByteArrayView>
#include <QStringView>

// One write of the program: a request that changes something on the server (a
// POST, PUT or DELETE, file uploads and posts answered by a file included), as a
// row of the table of writes (Core/data/api/Writes.h). Every write entry point of
// the transport takes its row (Core/data/Http.h), so a write without one does not
// build; the row says how the transport makes the write safe to send again and
// how it tells a lost answer.
//
//   Retry     how a write sent again after its answer was lost is kept from being
//             made twice:
//     keyed     it carries a key ("Idempotency-Key") bound to its method, path and
//               content: a content sent again keeps its key until an attempt of
//               it was made (Core/data/WriteKeys.h), so the server makes it once
//               and answers the repeat with what it made; another content or path
//               has a key of its own.
//     harmless  no key: the server makes a repeat harmless (a whole state put
//               again, a delete, a state set, a reading or a preview). A key would
//               do harm here: a state A lost, B saved, A again would be answered
//               with A's first answer while the server keeps B.
//   Told      how a write whose answer was lost, or that a gateway answered 502 or
//             504 after the server may have acted, is told:
//     unknown   it fails with "outcome_unknown" ("ייתכן שהפעולה נרשמה: בודקים…")
//               and its change is announced as nobody's, so every screen that
//               shows what it touches reads it again.
//     failure   as the failure it is (no connection, the server's error): nothing
//               it makes lasts where a screen could read it back (a preview, a file
//               made to be downloaded, a sign-in whose cookie never came).
//
// A constant type: the rows are the table's, made nowhere else (scripts/lint,
// write-row); the transport's own tests make rows of their own.
struct WriteRow
{
    enum class Retry { keyed, harmless };
    enum class Told { unknown, failure };

    const char *name;        // as the table names it: "createExpense"
    const char *method;      // "POST", "PUT" or "DELETE"
    const char16_t *pattern; // the path, its query left out; "*" is one segment, a last "**" any rest
    Retry retry;
    Told told;

    // Whether a request of the method to the path (its query left aside) is this row's.
    bool matches(QByteArrayView requestMethod, QStringView path) const;
    bool keyed() const { return retry == Retry::keyed; }
};
