#pragma once

#include "Core/Json.h"
#include "Core/data/DeviceTrust.h"

// The signed-in user's second-factor status.
struct MfaStatus
{
    bool fresh = false; // a code was entered within the fresh window
    qint64 freshWindowHours = 0;
    bool email = false;
    SmsStatus sms = SmsStatus::of(std::nullopt);

    static MfaStatus of(const JObj &o);

    friend bool operator==(const MfaStatus &, const MfaStatus &) = default;
};
