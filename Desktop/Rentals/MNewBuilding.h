#pragma once

#include "Core/TaskScope.h"
#include "Core/ui/rentals/BuildingModel.h"

#include <QWidget>

class AppModel;
class MBtn;
class MField;
class MPage;
class MRouter;
class MText;
class QLineEdit;
class QVBoxLayout;

// "בניין חדש": the building's name and address and its floors, each with its
// units (a name, a kind, a typed kind for "other"); floors and units are added
// with proposed names and removed while more than one is left. Saving creates
// the building with every unit at once and lands on its page, in this form's
// place; it needs an address and a name for every unit.
class MNewBuilding : public QWidget
{
    Q_OBJECT

public:
    MNewBuilding(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MNewBuilding() override;

    NewBuildingModel &model() const { return *m; }
    MField *nameField() const { return name; }
    MField *addressField() const { return address; }
    MBtn *saveButton() const { return save; }
    MBtn *addFloorButton() const { return addFloor; }
    // The widgets of floor f (its name field, its add-unit button) and of unit u on it.
    QLineEdit *floorName(int f) const;
    MBtn *addUnitButton(int f) const;
    MField *unitName(int f, int u) const;

private:
    void rebuildFloors();
    QWidget *floorCard(int f);
    void sync();

    MRouter &router;
    ModelPtr<NewBuildingModel> m;
    MPage *page;
    MField *name;
    MField *address;
    QWidget *floorsBox;
    QVBoxLayout *floorsCol;
    MBtn *addFloor;
    MText *error;
    MBtn *save;
};
