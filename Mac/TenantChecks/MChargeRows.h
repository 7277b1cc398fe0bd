#pragma once

#include "Core/data/models/Rental.h"
#include "Core/data/models/RentalCheck.h"
#include "Core/data/models/RentalMonth.h"

#include <QList>
#include <QWidget>

#include <functional>

// The extra charges of one rent month: for now one line naming them, nothing for
// a month without charges.
class MChargeRows : public QWidget
{
    Q_OBJECT

public:
    MChargeRows(const Rental &x, const QList<RentalChargeMonth> &list, std::function<void(const RentalCharge &)> onOpen,
                QWidget *parent = nullptr);
};
