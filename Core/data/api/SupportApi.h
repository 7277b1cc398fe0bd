#pragma once

#include "Core/data/DataLayer.h"

#include "Core/data/ApiCore.h"

#include <QString>

struct SupportViews;

// The service's support: its agents' requests to view the account, and whether
// the signed-in user is one of the service's own staff.
class SupportApi : public ApiArea, public ApiPeeks<SupportApi>
{
public:
    using ApiArea::ApiArea;

    // ---- Support view (Core/data/api/ApiUser.cpp) ----

    Task<SupportViews> supportView();
    Task<void> supportViewAnswer(QString id, bool yes);
    Task<void> supportViewStop(QString id);
    // (Core/data/api/ApiDesk.cpp)
    Task<bool> isStaff(); // the service's own staff: the "admin" flag of the user
};
