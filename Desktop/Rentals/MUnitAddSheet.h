#pragma once

#include "Desktop/Components/MSheet.h"

class BuildingModel;
class MBtn;
class MField;
class MKindChips;
class MText;

// "יחידה חדשה" / "קומה חדשה": one unit added to a building on a floor (or as the
// first unit of a new floor), its floor, kind and name proposed by the building
// page's model; the floor field comes first for a new floor. "הוספה" sends it,
// a failure shows under the size.
class MUnitAddSheet : public MSheet
{
    Q_OBJECT

public:
    MUnitAddSheet(BuildingModel &model, QWidget *layer);
    ~MUnitAddSheet() override;

    MField *field(const QString &name) const; // "name", "floor", "size"
    MKindChips *kindChips() const { return kinds; }
    MBtn *addButton() const { return add; }
    MText *errorText() const { return error; }

private:
    void sync();
    void read();

    BuildingModel &m;
    MField *name;
    MField *floor;
    MField *size;
    MKindChips *kinds;
    MBtn *add;
    MText *error;
};
