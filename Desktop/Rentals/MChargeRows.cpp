/*
 * Turns each charge of a month into a clickable row and ties the row to the lease by the charge's
 * id alone. The month's entry supplies the words, the amount and the chip; the full record is
 * looked up in the lease only on a click.
 */
#include "Desktop/Rentals/MChargeRows.h"

#include "Core/ui/rentals/ChargesLogic.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/MAmount.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Rentals/ChecksStyle.h"
#include "Desktop/Rentals/MPlainButton.h"
#include "Desktop/Rentals/MToneChip.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

MChargeRows::MChargeRows(const Rental &x, const QList<RentalChargeMonth> &list, const QString &month,
                         std::function<void(const RentalCharge &)> onOpen, QWidget *parent)
    : QWidget(parent)
{
    const ChecksStyle &st = checksStyle();
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    setVisible(!list.isEmpty());
    for (const RentalChargeMonth &c : list) {
        auto *row = new MPlainButton;
        row->setObjectName(u"charge-" + c.id);
        row->setMinimumHeight(st.chargeMinH);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(st.chargePadH, 0, st.chargePadH, 0);
        line->setSpacing(st.rowGap);
        line->addWidget(ChecksKit::passThrough(Kit::text(u"+ " + c.name, st.chargeName, W::c().sub, {.verbatim = true})), 1);
        line->addWidget(ChecksKit::cell(new MAmount(mtMoney(c.amount), st.rowAmount, Type::REGULAR, W::c().ink), st.amountCol));
        const ToneText chip = chargeChip(c);
        line->addWidget(ChecksKit::cell(new MToneChip(chip.text, chip.tone), st.chargeChipCol));
        row->setAccessibleName(c.name + u" " + chip.text);
        // shownWords() reads the row's own texts, so this has to come after the name, amount and
        // chip were added.
        row->setAccessibleDescription(month + QStringLiteral(" · ") + KitAccess::shownWords(row));
        const QString id = c.id;
        // The lease is captured by value, so the lookup still works after the constructor's
        // arguments are gone. It is the lease as it was when the rows were built; a changed lease
        // needs new rows.
        row->setAction([x, id, onOpen] {
            if (const auto g = chargeOf(x, id); g && onOpen)
                onOpen(*g);
        });
        stack->addWidget(row);
        buttons.append(row);
    }
}
