#pragma once

#include "Core/data/records/Rental.h"

#include <QList>
#include <QWidget>

#include <functional>

class MHandButton;

// The extra charges of one rent month, one row each in the order given: "+ name",
// the amount and a chip telling whether the tenant paid it. A click hands the
// lease's record of that charge to onOpen (nothing when the lease has none of its
// id). No rows for an empty list: the widget then takes no room. Every month's
// row of one charge says the same words: each tells a reader its month (`month`,
// as the month's row names it).
class MChargeRows : public QWidget
{
    Q_OBJECT

public:
    MChargeRows(const Rental &x, const QList<RentalChargeMonth> &list, const QString &month,
                std::function<void(const RentalCharge &)> onOpen, QWidget *parent = nullptr);

    QList<MHandButton *> rows() const { return buttons; }

private:
    QList<MHandButton *> buttons;
};
