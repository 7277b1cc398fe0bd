/*
 * Finds the next rent month by walking the ledger from its end, falling back to plain month
 * arithmetic when none qualifies.
 */
#include "Core/ui/rentals/NextMonth.h"

#include "Core/data/I18n.h"
#include "Core/data/records/RentalWords.h"
#include "Core/ui/rentals/RentLogic.h"

QString mtNextMonth(const Rental &lease, const QString &period)
{
    for (auto it = lease.months.crbegin(); it != lease.months.crend(); ++it) {
        const RentalMonth &m = *it;
        // Periods compare as text in time order: with period 2025-03, March is skipped and 2025-04
        // may match.
        if (m.kind == u"debt" || (!period.isEmpty() && m.period <= period) || m.paid >= m.amount)
            continue;
        return I18n::t(RentalWords::monthOnly(m.period)) + u' ' + m.period.left(4) + u" · " + RentalWords::dm(m.due);
    }
    if (period.isEmpty())
        return QStringLiteral("—");
    const QString next = mtAddMonth(period, 1);
    return I18n::t(RentalWords::monthOnly(next)) + u' ' + next.left(4);
}
