/*
 * Lays out one chip for each entry of RentalWords::EVERY and keeps the current number of months. A
 * click goes out through pick and leaves current as it is, until setCur() stores the owner's value
 * and relights the chips. A chip is found again by its object name, which carries its months.
 */
#include "Desktop/Rentals/MEveryChips.h"

#include "Core/data/records/RentalWords.h"
#include "Desktop/Components/MChipsFlow.h"
#include "Desktop/Components/MChoiceChip.h"

namespace {

constexpr int EVERY_CHIP_GAP = 6;

} // namespace

MEveryChips::MEveryChips(qint64 cur, std::function<void(qint64)> onPick, QWidget *parent)
    : QWidget(parent), current(cur), pick(std::move(onPick))
{
    setObjectName(QStringLiteral("everyChips"));
    auto *flow = new MChipsFlow(EVERY_CHIP_GAP, this);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const RentalWords::Every &e : RentalWords::EVERY) {
        const qint64 months = e.months;
        auto *c = new MChoiceChip(e.name.toString(), months == current, [this, months] {
            if (pick)
                pick(months);
        });
        c->setObjectName(u"every:" + QString::number(months));
        flow->addWidget(c);
        chips.append(c);
    }
}

void MEveryChips::setCur(qint64 months)
{
    current = months;
    // The months are compared through the name, so 3 matches "every:3". A value outside the list
    // turns all the chips off, while cur() still returns it.
    for (MChoiceChip *c : chips)
        c->setOn(c->objectName() == u"every:" + QString::number(months));
}

MChoiceChip *MEveryChips::chip(qint64 months) const
{
    for (MChoiceChip *c : chips) {
        if (c->objectName() == u"every:" + QString::number(months))
            return c;
    }
    return nullptr;
}
