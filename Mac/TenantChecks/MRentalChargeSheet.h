#pragma once

#include "Core/data/models/Rental.h"
#include "Core/data/models/RentalCheck.h"
#include "Mac/Components/MSheet.h"

#include <functional>

class AppModel;

// One extra charge of a lease: for now its title and a line that it is on its way.
class MRentalChargeSheet : public MSheet
{
    Q_OBJECT

public:
    MRentalChargeSheet(AppModel &app, const RentalCharge &g, std::function<void()> onClose,
                       std::function<void(const Rental &)> onRental, QWidget *layer);
};
