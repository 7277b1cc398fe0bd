#pragma once

#include "Core/Json.h"

#include <QMap>
#include <QString>

#include <optional>

// Which alerts the user has already opened, as the server keeps it. Moments are
// milliseconds since 1970-01-01 UTC.
struct AlertsOpened
{
    std::optional<qint64> all; // when every alert was marked opened
    QMap<QString, qint64> marks; // alert key to the moment it was opened

    static AlertsOpened of(const JObj &o);

    bool operator==(const AlertsOpened &) const = default;
};
