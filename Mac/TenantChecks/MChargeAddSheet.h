#pragma once

#include "Core/data/models/Rental.h"
#include "Mac/Components/MSheet.h"

#include <QString>

#include <functional>

class AppModel;

// Adding an extra charge to a lease: for now its title and a line that it is on
// its way.
class MChargeAddSheet : public MSheet
{
    Q_OBJECT

public:
    MChargeAddSheet(AppModel &app, const Rental &x, std::function<void()> onClose,
                    std::function<void(const Rental &, const QString &docId)> onDone, QWidget *layer);
};
