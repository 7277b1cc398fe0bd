#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

// One request exactly as the test server received it.
struct RecordedRequest
{
    int index = -1;      // order of arrival on this server, from 0
    int connection = -1; // which connection carried it, by order of acceptance, from 0
    QByteArray method;   // "GET", "POST", …, as sent
    QByteArray target;   // the request line's target: path with query, as sent, not decoded
    QByteArray version;  // "HTTP/1.1"
    // Header lines in the order sent, names spelt as sent, duplicates kept;
    // values without the spaces around them.
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body; // the body, with any chunked framing removed
    QByteArray raw;  // the whole request as it came off the wire (head and body)
    // A keyed write answered by its key alone, no handler reached: the kept answer
    // of its first time again, or the refusal of a key reused (KeyedWrites.h).
    bool byKey = false;
    // The status a handler's answer had (0: no handler answered it, or the answer
    // was a fault, or it is not answered yet). In the server's records once answered.
    int answered = 0;

    QByteArray path() const;  // target before the first "?"
    QByteArray query() const; // target after the first "?" (empty when none)
    QString queryItem(const QString &key) const; // a query parameter, percent-decoded

    // Header lookup by name in any case: the first value (empty when absent),
    // all values in order, presence.
    QByteArray header(const QByteArray &name) const;
    QList<QByteArray> headerValues(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    QList<QByteArray> headerNames() const;

    // The body read as a JSON object; empty when it is not one.
    QJsonObject json() const;
};
