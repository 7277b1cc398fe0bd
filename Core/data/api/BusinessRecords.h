#pragma once

#include <QString>

// The exchange rate of a currency as the server writes it.
struct ExchangeRate
{
    QString rate; // the rate's text, unparsed
    QString date; // the day it holds for

    friend bool operator==(const ExchangeRate &, const ExchangeRate &) = default;
};
