#pragma once

#include "Core/data/records/Doc.h"

#include <QList>
#include <QString>

// An event on a sent document that wants the user's attention: the client
// decided on an issued quote ("decided"), or a delivery failed ("bounced").
struct ShipAlert
{
    Doc doc;
    QString kind;   // "decided" or "bounced"
    QString at;     // the event's time stamp
    QString seenAt; // when the user last saw this kind of event on the document; "" never
    QString reason; // "bounced": the delivery's reason
    QString decision; // "decided": the client's decision
    QString name;     // "decided": who decided

    friend bool operator==(const ShipAlert &, const ShipAlert &) = default;
};
size_t qHash(const ShipAlert &alert, size_t seed = 0) noexcept;

// The alerts of the documents within the 30 days up to now (milliseconds since
// 1970; later stamps count too), newest first; equal times keep document order,
// a document's decision before its bounce.
QList<ShipAlert> shipAlerts(const QList<Doc> &docs, qint64 now);
// Whether shipAlerts() finds an alert of the document at some time: the
// documents it reads of a list, whatever the time.
bool shipAlertable(const Doc &doc);
