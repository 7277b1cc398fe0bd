#pragma once

#include "Core/Json.h"

#include <QString>

#include <optional>

// The trust state of this device for the signed-in user (the "device" object of
// the user record): whether the second factor is skipped now, until when, whether
// the device may be trusted, and for how many days a trust lasts.
struct DeviceTrust
{
    bool trusted = false;
    std::optional<QString> until; // a time stamp text
    bool trustable = false;
    qint64 days = 30;

    // No object gives the defaults: not trusted, not trustable, 30 days.
    static DeviceTrust of(const std::optional<JObj> &o);

    friend bool operator==(const DeviceTrust &, const DeviceTrust &) = default;
};
size_t qHash(const DeviceTrust &t, size_t seed = 0) noexcept;
