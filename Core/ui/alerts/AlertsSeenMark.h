#pragma once

#include <QObject>

// The marker the alerts panel publishes in the application model (seenMark)
// while it marks the alerts seen: as long as one is alive there, a recount marks
// the alerts seen instead of counting them. The model holds it weakly, so the mark
// ends with its owner. Main thread only.
class AlertsSeenMark : public QObject
{
    Q_OBJECT

public:
    explicit AlertsSeenMark(QObject *parent = nullptr) : QObject(parent) {}
};
