#pragma once

#include "Core/TaskScope.h"
#include "Core/ui/rentals/BuildingModel.h"
#include "Desktop/Components/MSheet.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class AppModel;
class MBtn;
class MPage;
class MRouter;

// A building's page: four figures of the month (rented units, expected,
// received, late), then its units in a table per floor (one table when no unit
// has a floor). A rented unit's row opens its tenant's lease; with the right to
// make drafts, a vacant unit starts a lease, a unit's pencil opens its edit
// sheet, and units and floors are added. Every change reads the page again.
class MBuildingPage : public QWidget
{
    Q_OBJECT

public:
    MBuildingPage(AppModel &app, MRouter &router, QString id, QWidget *parent = nullptr);
    ~MBuildingPage() override;

    BuildingModel &model() const { return *m; }
    MPage *framePage() const { return page; }
    MSheet *sheet() const { return shown; }
    // Controls by name: "addFloor", "addUnit" (no floors), "addUnit:<floor>",
    // "lease:<unit id>", "vacant:<unit id>", "edit:<unit id>".
    QWidget *control(const QString &name) const;
    // The floor titles of the unit tables, in order ("" for the single table).
    QStringList tables() const { return tableTitles; }

private:
    void redraw();
    QWidget *content(const RentalBuilding &b, const RentalsPage &p);
    QWidget *figures(const RentalBuilding &b, const RentalsPage &p);
    QWidget *table(const QList<RentalUnit> &units, const RentalBuilding &b, const QHash<QString, Rental> &byId,
                   bool canEdit, const std::optional<QString> &floorTitle);
    QWidget *unitRow(const RentalUnit &u, const RentalBuilding &b, const QHash<QString, Rental> &byId, bool canEdit);
    QWidget *unitCell(const RentalUnit &u, bool canEdit);
    void syncSheet();
    void openEdit(const RentalUnit &u);

    AppModel &app;
    MRouter &router;
    ModelPtr<BuildingModel> m;
    MPage *page;
    QHash<QString, QWidget *> controls;
    QStringList tableTitles;
    QPointer<MSheet> shown;
    int shownKind = 0; // 0 none, 1 the unit edit sheet, 2 the add-unit sheet
    std::optional<RentalUnit> editing;
};
