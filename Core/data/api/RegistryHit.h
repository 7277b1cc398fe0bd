#pragma once

#include "Core/Json.h"

#include <QString>

// One business found in the business registry for a new client's details.
// Texts only from JSON strings (a number in "number" or "zip" reads as "").
struct RegistryHit
{
    QString number;
    QString name;
    QString kind;
    QString status;
    bool active = false;
    QString street;
    QString city;
    QString zip;
    QString address;

    static RegistryHit of(const JObj &o);

    friend bool operator==(const RegistryHit &, const RegistryHit &) = default;
};
