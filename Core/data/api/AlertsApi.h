#pragma once

#include "Core/data/DataLayer.h"

#include "Core/data/ApiCore.h"

#include <QList>
#include <QString>
#include <QStringList>

struct AlertsOpened;
struct OpenedAlert;
struct ShipMark;

// What the user did with the alerts: which lists were opened, which alerts and
// delivery marks were seen.
class AlertsApi : public ApiArea, public ApiPeeks<AlertsApi>
{
public:
    using ApiArea::ApiArea;

    // ---- Alerts (Core/data/api/ApiAlerts.cpp) ----

    Task<AlertsOpened> alertsOpened(); // (Core/data/api/ApiFeatureStates.cpp)
    // Sent in pieces of 1000: the ids first, then the shipping marks.
    Task<void> alertsSeen(QStringList ids, QList<ShipMark> delivery);
    Task<void> openAlerts(QList<OpenedAlert> items, bool all);
    Task<void> mailAlertSeen(QString mail);
};
