#pragma once

#include "Core/data/models/Rental.h"
#include "Mac/Components/MSheet.h"

#include <QString>

#include <functional>

class AppModel;

// Turning a lease's property into a building: for now its title and a line that
// it is on its way.
class MMakeBuildingSheet : public MSheet
{
    Q_OBJECT

public:
    MMakeBuildingSheet(AppModel &app, const Rental &r, std::function<void()> onClose,
                       std::function<void(const QString &buildingId)> onDone, QWidget *layer);
};
