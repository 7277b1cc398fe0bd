#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Rental.h"
#include "Core/ui/rentals/BuildingModel.h"
#include "Desktop/Components/MSheet.h"

#include <QString>

#include <functional>

class AppModel;
class MBtn;
class MField;
class MText;

// "בניין עם כמה שוכרים": turns a lease's address into a building. The name starts
// as the lease's address, the unit count as 2 (numerals only, at most three),
// the tenant's unit as the lease's unit or "דירה 1". Saving is always offered;
// the new building's id goes to onDone, a failure shows under the fields.
class MMakeBuildingSheet : public MSheet
{
    Q_OBJECT

public:
    MMakeBuildingSheet(AppModel &app, const Rental &r, std::function<void()> onClose,
                       std::function<void(const QString &buildingId)> onDone, QWidget *layer);
    ~MMakeBuildingSheet() override;

    MField *nameField() const { return name; }
    MField *unitsField() const { return units; }
    MField *unitField() const { return unit; }
    MBtn *saveButton() const { return save; }
    MText *errorText() const { return error; }

private:
    void sync();

    ModelPtr<MakeBuildingModel> m;
    MField *name;
    MField *units;
    MField *unit;
    MBtn *save;
    MText *error;
};
