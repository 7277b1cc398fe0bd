/*
 * Builds one clickable row per monthly charge, showing its name, amount and state chip. The rows
 * are made once, in the constructor. A click looks the charge up by id in the lease and passes it
 * to the callback.
 */
#include "Mac/Rentals/MChargeRows.h"

#include "Core/ui/rentals/ChargesLogic.h"
#include "Mac/Components/Kit.h"
#include "Mac/Components/MAmount.h"
#include "Mac/Components/MHandButton.h"
#include "Mac/Components/MText.h"
#include "Mac/Palette.h"
#include "Mac/Rentals/ChecksStyle.h"
#include "Mac/Rentals/MPlainButton.h"
#include "Mac/Rentals/MToneChip.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

MChargeRows::MChargeRows(const Rental &x, const QList<RentalChargeMonth> &list,
                         std::function<void(const RentalCharge &)> onOpen, QWidget *parent)
    : QWidget(parent)
{
    const ChecksStyle &st = checksStyle();
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // With no charges the widget hides, so a surrounding layout gives it no room.
    setVisible(!list.isEmpty());
    for (const RentalChargeMonth &c : list) {
        auto *row = new MPlainButton;
        row->setObjectName(u"charge-" + c.id);
        row->setMinimumHeight(st.chargeMinH);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(st.chargePadH, 0, st.chargePadH, 0);
        line->setSpacing(st.rowGap);
        // Only the name has a stretch factor, so it takes the spare width and leaves the amount
        // and chip at the end of the row.
        line->addWidget(ChecksKit::passThrough(Kit::text(u"+ " + c.name, st.chargeName, W::c().sub, {.verbatim = true})), 1);
        line->addWidget(ChecksKit::cell(new MAmount(mtMoney(c.amount), st.rowAmount, Type::REGULAR, W::c().ink), st.amountCol));
        const ToneText chip = chargeChip(c);
        line->addWidget(ChecksKit::cell(new MToneChip(chip.text, chip.tone), st.chargeChipCol));
        // The row's words sit in child widgets, so the button needs a spoken name of its own.
        row->setAccessibleName(c.name + u" " + chip.text);
        const QString id = c.id;
        // The lease, id and callback are captured by value, because the constructor's arguments
        // may be gone by the time of a click. The lookup therefore uses the lease as it was when
        // the rows were built, and an id not found there does nothing.
        row->setAction([x, id, onOpen] {
            if (const auto g = chargeOf(x, id); g && onOpen)
                onOpen(*g);
        });
        stack->addWidget(row);
        buttons.append(row);
    }
}
