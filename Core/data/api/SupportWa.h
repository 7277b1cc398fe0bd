#pragma once

#include "Core/Json.h"

#include <QString>

// The WhatsApp support contact of a signed-in user.
struct SupportWa
{
    bool available = false;
    QString link;
    QString web;
    QString numberShown;

    static SupportWa of(const JObj &o);

    friend bool operator==(const SupportWa &, const SupportWa &) = default;
};
