#pragma once

#include <QObject>

// The marker the alerts panel publishes in the application model (alertsNav)
// while it marks the alerts seen: as long as one is alive there, a recount marks
// the alerts seen instead of counting them. The model holds it weakly, so the mark
// ends with its owner. The desktop window navigates by its own router (MRouter and
// MScreen); this carries no destinations. Main thread only.
class Nav : public QObject
{
    Q_OBJECT

public:
    explicit Nav(QObject *parent = nullptr) : QObject(parent) {}
};
