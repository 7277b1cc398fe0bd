#pragma once

#include <QString>

// Gives any record a string identity so that it can be listed in the desk table
// (whose selection is a set of those strings).
template<class V>
struct DeskRow
{
    QString id;
    V v;
};
