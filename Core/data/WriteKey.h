#pragma once

#include "Core/Json.h"

#include <QByteArray>
#include <QString>

// The key that lets the server apply a write once however often it is sent (the
// body's "key" member): one key per content. A retry of the same content keeps
// its key, so a write whose answer was lost is not applied twice; a changed
// content takes a new key, so the server never answers an edited write with
// what it kept of an earlier attempt (the first values shown as recorded).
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
    QByteArray content;
    QString key;
};
