#pragma once

#include "Core/TaskScope.h"
#include "Core/data/api/RentalRecords.h"
#include "Core/data/records/Rental.h"
#include "Core/data/records/RentalsPage.h"
#include "Core/ui/LostCreate.h"
#include "Core/ui/rentals/BuildingLogic.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class AppModel;

// The page of one building: drawn at once from the rentals page the area holds,
// then read again (the current month) on load() and after every unit written
// here; each answer replaces the held rentals page too. A failed read shows its
// words only while nothing is shown. It also keeps the add-unit sheet's state
// and sends its unit. An add whose answer was lost reads the building again: the
// unit found there ends the sheet as added; otherwise the sheet keeps what was
// typed, the same values pressed again are that add again (its key makes it
// once), and values corrected send that add again first and are saved onto the
// unit it made, so the sheet never makes a second unit.
class BuildingModel : public QObject
{
    Q_OBJECT

public:
    BuildingModel(AppModel &app, QString id);

    TaskScope &taskScope() { return tasks; }

    const QString &id() const { return id_; }
    const std::optional<RentalsPage> &page() const { return page_; }
    const std::optional<QString> &error() const { return error_; }
    // The building of the page; none while the page is missing or lacks it.
    const std::optional<RentalBuilding> &building() const;
    // The user may change the building's units ("documents.draft").
    bool canEdit() const;
    int reloads() const { return reload_; }

    void load();

    // ---- The add-unit sheet ----
    bool adding() const { return adding_; }
    const UnitAdd &add() const { return add_; }
    bool addBusy() const { return addBusy_; }
    const std::optional<QString> &addError() const { return addError_; }
    void openAdd(const QString &floor, bool newFloor);
    void closeAdd();
    void setAddFields(const UnitFields &fields);
    void pickAddKind(const QString &kind);
    void addUnit();
    // A unit was changed or removed elsewhere (its edit sheet): read again.
    void reload();

Q_SIGNALS:
    void changed();
    void addChanged();

private:
    AppModel &app;
    QString id_;
    // The page, and its building kept beside it, so that building() is a reference.
    void setPage(std::optional<RentalsPage> page);
    std::optional<RentalsPage> page_;
    std::optional<RentalBuilding> building_;
    std::optional<QString> error_;
    int reload_ = 0;
    bool adding_ = false;
    UnitAdd add_;
    bool addBusy_ = false;
    std::optional<QString> addError_;
    LostCreate<UnitFields> lostAdd_;
    // The building read again after an add's answer was lost: the sheet ends when
    // it holds `sent` (onto the unit `onto` when the add was made before).
    Task<void> checkLostAdd(UnitFields sent, std::optional<QString> onto);
    TaskScope tasks;
};

// The edit sheet of one unit: saves its name, floor, kind and size, or deletes a
// vacant unit at once; either drops the rentals page and tells done(). A save or
// delete whose answer was lost reads the buildings again: the unit holding what
// was sent (gone, for a delete) ends the sheet as done; otherwise it stays, saying
// so, for another press.
class UnitEditModel : public QObject
{
    Q_OBJECT

public:
    // others: the names of the building's other units; a name among them is
    // refused with its words, and nothing is sent.
    UnitEditModel(AppModel &app, RentalUnit unit, QStringList others = {});

    TaskScope &taskScope() { return tasks; }

    const RentalUnit &unit() const { return u; }
    const UnitFields &fields() const { return fields_; }
    void setFields(const UnitFields &value) { fields_ = value; }
    bool busy() const { return busy_; }
    const std::optional<QString> &error() const { return error_; }

    void save();
    void remove();

Q_SIGNALS:
    void changed();
    void done();

private:
    AppModel &app;
    RentalUnit u;
    QStringList others;
    UnitFields fields_;
    bool busy_ = false;
    std::optional<QString> error_;
    // The buildings read again after a lost answer: true when `holds` them, false
    // (the sheet saying so unless `quiet`) when not or when the read failed too,
    // none when cancelled.
    Task<std::optional<bool>> checkLost(std::function<bool(const RentalsPage &)> holds, bool quiet = false);
    // A delete's answer was lost and so was the read after it: the next press reads first.
    bool deleteLost_ = false;
    bool readLost_ = false; // the last checkLost() got no answer either
    TaskScope tasks;
};

// What a new building's create sends: its name, address and units.
struct NewBuildingSent
{
    QString name;
    QString address;
    QList<NewUnit> units;
    friend bool operator==(const NewBuildingSent &, const NewBuildingSent &);
};

// The new-building form: the building's name and address and its floors of
// units, created in one request; saved() gives the new building's id. A create
// whose answer was lost reads the buildings again: the building found ends the
// form as made; otherwise the form keeps what was typed, saying whether it is
// known not made. When it may have been made, the same values pressed again are
// that create again (its key makes it once), and values corrected send that
// create first and end the form with the building it made, as first sent: a
// building is not changed once made, so the form never makes a second one.
class NewBuildingModel : public QObject
{
    Q_OBJECT

public:
    explicit NewBuildingModel(AppModel &app);

    TaskScope &taskScope() { return tasks; }

    NewBuildingForm &form() { return form_; }
    const NewBuildingForm &form() const { return form_; }
    QString name;
    QString address;
    bool busy() const { return busy_; }
    const std::optional<QString> &error() const { return error_; }
    bool canSave() const { return form_.canSave(address); }

    void save();

Q_SIGNALS:
    void changed();
    void saved(const QString &buildingId);

private:
    AppModel &app;
    NewBuildingForm form_;
    bool busy_ = false;
    std::optional<QString> error_;
    LostCreate<NewBuildingSent> lost_;
    // The buildings held when the lost create went: the one it made is none of them.
    QStringList heldIds_;
    // The buildings read again after a create's answer was lost: the id of the one
    // holding `sent`, none when not found (or the read failed too, `readLost`).
    Task<std::optional<QString>> findLost(NewBuildingSent sent, bool *readLost, bool *cancelled);
    void made(const QString &id, const QString &toast);
    TaskScope tasks;
};

// Turning a lease into a building of several tenants: its name (the lease's
// address), how many units it has and the tenant's unit; done() gives the new
// building's id.
class MakeBuildingModel : public QObject
{
    Q_OBJECT

public:
    MakeBuildingModel(AppModel &app, Rental lease);

    TaskScope &taskScope() { return tasks; }

    QString name;
    QString units = QStringLiteral("2");
    QString unit;
    bool busy() const { return busy_; }
    const std::optional<QString> &error() const { return error_; }

    void save();

Q_SIGNALS:
    void changed();
    void done(const QString &buildingId);

private:
    AppModel &app;
    Rental r;
    bool busy_ = false;
    std::optional<QString> error_;
    TaskScope tasks;
};
