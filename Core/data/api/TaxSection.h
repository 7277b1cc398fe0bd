#pragma once

#include "Core/Json.h"

#include <QString>

// A section of the yearly tax form 6111 that an expense category can point to.
struct TaxSection
{
    qint64 code = 0;
    QString name;
    qint64 group = 0;

    static TaxSection of(const JObj &o);

    friend bool operator==(const TaxSection &, const TaxSection &) = default;
};
