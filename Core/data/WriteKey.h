#pragma once

#include "Core/Json.h"

#include <QByteArray>
#include <QHash>
#include <QString>

// The key that lets the server apply a write once however often it is sent (the
// body's "key" member): one key per content, for the life of the holder. A
// retry of the same content keeps its key, so a write whose answer was lost is
// not applied twice; a changed content takes a new key, so the server never
// answers an edited write with what it kept of an earlier attempt (the first
// values shown as recorded). A content sent before keeps the key it had then,
// whatever was sent between: 2 h saved with its answer lost, 3 h tried and
// refused, 2 h saved again is the first write once more, never a second one.
//
//   WriteKey keys;                              // one per sheet
//   const JObj body = keys.keyed(hoursBody(…)); // sent with the key of its content
//
// A value type; main thread only, as the sheets that hold one.
class WriteKey
{
public:
    // The body with its "key" member (in place, else added last) set to the key
    // of its content: every member but the key.
    JObj keyed(const JObj &body);
    // The key of a content given apart from the body, for a write whose body is
    // its key alone (what it records is the server's own figures).
    QString of(const QByteArray &content);
    // The key of the last content; empty before the first.
    const QString &current() const { return key; }

private:
    QHash<QByteArray, QString> keys; // every content sent, and its key
    QString key;
};
