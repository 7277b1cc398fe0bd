/*
 * Puts one comingView() in the layout when there are charges, and hides itself for an empty list
 * so the parent's layout gives it no room.
 */
#include "Mac/TenantChecks/MChargeRows.h"

#include "Mac/ClientExtras/ClientsStandIns.h"

#include <QVBoxLayout>

MChargeRows::MChargeRows(const Rental &, const QList<RentalChargeMonth> &list,
                         std::function<void(const RentalCharge &)>, QWidget *parent)
    : QWidget(parent)
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    if (list.isEmpty())
        hide();
    else
        box->addWidget(comingView(QStringLiteral("חיובים נוספים")));
}
