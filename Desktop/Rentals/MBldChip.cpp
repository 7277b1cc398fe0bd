/*
 * Picks one chip text and colour from a building's late count and sums, once, in the constructor;
 * a changed building needs a new chip.
 */
#include "Desktop/Rentals/MBldChip.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Rentals/RentStyle.h"

#include <QVBoxLayout>

MBldChip::MBldChip(const RentalBuilding &b, QWidget *parent) : QWidget(parent)
{
    QString chip;
    // Late leases win even when all the money is in. An expected sum of zero gives no word, since
    // 0 >= 0 would otherwise read as paid.
    if (b.lateCount >= 1)
        chip = I18n::t(QStringLiteral("{0} באיחור"), {QString::number(b.lateCount)});
    else if (b.expected > Decimal() && b.received >= b.expected)
        chip = I18n::t(QStringLiteral("שולם"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    label = Kit::text(chip, rentStyle().chip, b.lateCount >= 1 ? W::c().rentRedInk : W::c().rentGreenInk,
                      {.verbatim = true});
    box->addWidget(label);
    setObjectName(QStringLiteral("bldChip"));
}

QString MBldChip::text() const
{
    return label->text();
}
