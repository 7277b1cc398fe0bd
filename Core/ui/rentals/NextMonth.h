#pragma once

#include "Core/data/records/Rental.h"

#include <QString>

// The lease's next rent month to be paid, as the rent document card names it:
// "<month> <year> · DD/MM" of the unpaid month nearest the end of the lease's
// months that lies after `period` (every month when `period` is empty; the
// opening-debt month never counts); without one, the month after `period`
// without a due date, or "—" when there is no period. Translated.
QString mtNextMonth(const Rental &lease, const QString &period);
