#pragma once

#include "Core/LocalDate.h"
#include "Core/data/records/Rental.h"
#include "Core/ui/rentals/ChecksLogic.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>
#include <utility>

class JObj;

// The rules of a lease's extra charges: the paid chip of a charge row, the kinds
// and shares the add-charge sheet offers, the coupling of its billing choices, the
// bill reading's fill-in and the body it sends. Pure functions.

struct BillKind
{
    QStringView key;
    QStringView title; // Hebrew source text
};

// The charge kinds in the order shown.
inline constexpr std::array<BillKind, 6> MT_BILL_KINDS{{
    {u"arnona", u"ארנונה"},
    {u"water", u"מים"},
    {u"electricity", u"חשמל"},
    {u"gas", u"גז"},
    {u"vaad", u"ועד בית"},
    {u"other", u"אחר"},
}};

// The tenant's share choices in percent, in the order shown.
const QStringList &MT_SHARES();

// The paid chip of one charge of a month.
ToneText chargeChip(const RentalChargeMonth &c);

// The lease's charge that a month row bills; nothing when the lease has none of that id.
std::optional<RentalCharge> chargeOf(const Rental &x, const QString &id);

// What the add-charge sheet holds.
struct ChargeForm
{
    QString kind = QStringLiteral("water");
    QString title;
    QString amount;
    QString period;
    QString share = QStringLiteral("100");
    QString how = QStringLiteral("next"); // "next": with the rent of the billing month; "now": a document now
    bool monthly = false;

    // A monthly charge always rides with the rent; "now" ends monthly.
    void pickHow(const QString &value);
    void setMonthly(bool on);

    friend bool operator==(const ChargeForm &, const ChargeForm &) = default;
};

// Whether a charge the lease holds is the one the form sends (chargeBody): of its
// kind (and title, for another kind), amount, share, period, and how it is billed.
// An add whose answer was lost is known made by such a charge.
bool chargeIsForm(const RentalCharge &charge, const ChargeForm &form);
// The billing month: the lease's next month, else the current month of `today`.
QString chargeMonth(const Rental &x, const LocalDate &today);
// "עם שכר הדירה של <month>", translated.
QString chargeNextTitle(const QString &month);
// Fills what the bill reading answered; the rest stays.
void applyBillRead(ChargeForm &form, const JObj &answer);
// The add request; "file" only when a file is attached.
JObj chargeBody(const ChargeForm &form, const QString &month, const std::optional<std::pair<QByteArray, QString>> &file);
