/*
 * Puts one extra charge into words for its sheet and decides which actions the sheet offers.
 * chargeDetails() assembles the rows from the smaller text functions, and its labels stay
 * untranslated while the collection line arrives translated.
 */
#include "Core/ui/rentals/RentalChargeLogic.h"

#include "Core/data/I18n.h"
#include "Core/data/api/SafeFileName.h"
#include "Core/data/records/RentalWords.h"
#include "Core/ui/rentals/ChecksLogic.h"

QString chargeMonthText(QStringView period)
{
    if (period.size() < 7)
        return QString();
    // The month name follows the language like every other month on screen.
    return I18n::t(RentalWords::monthOnly(period)) + u' ' + period.left(4);
}

QString chargeCollection(const RentalCharge &g)
{
    // Tested first, so such a charge reads as a separate document even if monthly is set.
    if (g.how == u"now")
        return I18n::t(QStringLiteral("מסמך נפרד"));
    // Has to precede the plain monthly case, or a stopped charge would show its starting month as
    // if it still ran.
    if (g.monthly && !g.stoppedOn.isEmpty())
        return I18n::t(QStringLiteral("כל חודש, עד {0}"), {chargeMonthText(g.stoppedOn)});
    if (g.monthly)
        return I18n::t(QStringLiteral("כל חודש, מ{0}"), {chargeMonthText(g.month)});
    return I18n::t(QStringLiteral("עם שכר הדירה של {0}"), {chargeMonthText(g.month)});
}

QString chargeShareLine(const RentalCharge &g)
{
    return g.share.normalized().toString() + u"% · " + mtMoney(g.due);
}

QList<ChargeDetail> chargeDetails(const RentalCharge &g)
{
    QList<ChargeDetail> rows{{QStringLiteral("סכום החשבון"), mtMoney(g.amount)}};
    // A share of exactly 100 adds no row.
    if (g.share < Decimal(100))
        rows.append({QStringLiteral("חלק השוכר"), chargeShareLine(g)});
    if (!g.periodText.isEmpty())
        rows.append({QStringLiteral("תקופה"), g.periodText});
    rows.append({QStringLiteral("נגבה"), chargeCollection(g)});
    return rows;
}

ChargeActions chargeActions(const RentalCharge &g, bool canEdit)
{
    if (!canEdit)
        return ChargeActions{.closeOnly = true};
    // A stopped monthly charge loses only the stop action and can still be removed.
    return ChargeActions{.stop = g.monthly && g.stoppedOn.isEmpty(), .remove = true};
}

QString chargeBillName(const RentalCharge &g)
{
    return safeFileName(g.fileName, u"bill.pdf");
}
