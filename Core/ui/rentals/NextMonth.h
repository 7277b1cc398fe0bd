#pragma once

#include "Core/data/models/Rental.h"

#include <QString>

// The next rent month a rent document's card names after the given period: for
// now always "—".
QString mtNextMonth(const Rental &lease, const QString &period);
