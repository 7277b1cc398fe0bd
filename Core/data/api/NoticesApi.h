#pragma once

#include "Core/data/DataLayer.h"

#include "Core/data/ApiCore.h"

#include <QList>
#include <QString>

struct MinVersion;
struct PelvoNotice;

// The service's notices to its users, and the lowest build of this program it
// still accepts.
class NoticesApi : public ApiArea, public ApiPeeks<NoticesApi>
{
public:
    using ApiArea::ApiArea;

    // ---- Notices (Core/data/api/ApiUser.cpp) ----

    Task<QList<PelvoNotice>> pelvoNotices();
    Task<void> pelvoNoticeClose(QString id);
    Task<MinVersion> minVersion(); // without the session (Core/data/api/ApiOpening.cpp)
};
