#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/RentalsPage.h"
#include "Core/ui/rentals/BuildingModel.h"
#include "Desktop/Components/MSheet.h"

#include <functional>

class AppModel;
class MBtn;
class MField;
class MHandButton;
class MKindChips;
class MText;

// "עריכת יחידה": a unit's name, floor, kind and size, saved as typed (trimmed);
// a vacant unit also offers "מחיקת היחידה", which deletes it at once. Either
// success calls onDone; failures show under the fields.
class MUnitEditSheet : public MSheet
{
    Q_OBJECT

public:
    // others: the names of the building's other units, which the unit may not take.
    MUnitEditSheet(AppModel &app, const RentalUnit &u, QStringList others, bool rented, std::function<void()> onClose,
                   std::function<void()> onDone, QWidget *layer);
    ~MUnitEditSheet() override;

    MField *field(const QString &name) const; // "name", "floor", "size"
    MKindChips *kindChips() const { return kinds; }
    MBtn *saveButton() const { return save; }
    MHandButton *deleteButton() const { return del; } // null for a rented unit
    MText *errorText() const { return error; }

private:
    void sync();
    void read();

    ModelPtr<UnitEditModel> m;
    MField *name;
    MField *floor;
    MField *size;
    MKindChips *kinds;
    MBtn *save;
    MHandButton *del = nullptr;
    MText *error;
};
