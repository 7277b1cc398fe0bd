#pragma once

#include "tests/server/ScriptedReply.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

struct RecordedRequest;

// The keyed writes a test server has made, as a payment service keeps them: a
// request with an "Idempotency-Key" that a handler answered with a success has
// its key bound to its method, target and body, and its answer kept. A request
// of that key and the same three is answered with the kept answer again, and no
// handler sees it: the write is made once however often it is sent. A request of
// the key with another method, target or body is refused (422 "key_reused"),
// rather than answered with what the first one did: a client that kept a key for
// an edited content, or sent it to another resource, would otherwise be told its
// write was recorded. A key whose request was refused or failed is not bound, nor
// one whose answer a test broke (cut, trickled, not JSON): such an answer stands
// for what a line did to it on its way, not for what the server made.
//
// The keys outlive a stop and a start of the server (a restart between a lost
// answer and the user's next try); the oldest go past KEPT keys. Not thread-safe:
// the server guards it.
class KeyedWrites
{
public:
    static constexpr qsizetype KEPT = 4096;

    // The answer a keyed request is given without a handler (its key known);
    // nothing for a request without a key, or of a key not known.
    std::optional<ScriptedReply> known(const RecordedRequest &request) const;
    // A handler answered the request: its key is bound when it made something.
    void answered(const RecordedRequest &request, const ScriptedReply &reply);

private:
    struct Made
    {
        QByteArray method;
        QByteArray target;
        QByteArray body;
        ScriptedReply reply;
    };
    QHash<QByteArray, Made> byKey;
    QList<QByteArray> order; // oldest first
};
