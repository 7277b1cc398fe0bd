#pragma once

#include "Core/data/api/RentalRecords.h"
#include "Core/data/records/Rental.h"
#include "Core/data/records/RentalsPage.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The rules of the buildings screens, free of widgets: the names and kinds the
// add-unit sheet and the new-building form propose, what a unit's sheets send,
// and the unit count of turning a lease into a building.

// ---- A unit's fields, as its sheets edit and send them ----
struct UnitFields
{
    QString name;
    QString kind;
    QString sizeM2;
    QString floor;
    friend bool operator==(const UnitFields &, const UnitFields &) = default;
};

// The edit sheet's start: the unit's values, "apartment" for no kind, the size
// as a plain number (empty for none).
UnitFields bdEditFields(const RentalUnit &u);

// What is sent: the texts trimmed, the size without "," as well.
UnitFields bdSent(const UnitFields &typed);

// ---- Unit names ----
// A building's units have names of their own: a unit is never named as another
// unit of its building is (blanks around a name aside), so the names proposed
// count on over the whole building, a new floor's first unit too, and a name
// taken is refused before it is sent.

// The names of the building's units, in building order; `skip` leaves one unit
// (its id) out.
QStringList bdNames(const QList<RentalUnit> &units, QStringView skip = {});
// The refusal of a name another unit of the building has ("כבר יש בבניין יחידה
// בשם {0}", translated), none for a free name; an empty name is the server's to
// refuse.
std::optional<QString> bdNameTaken(const QStringList &others, QStringView name);

// The unit of the building that holds a unit's write whose answer was lost, by
// its id: for an add, the unit of the name sent (its own in the building, so the
// one that add made); with `onto`, that unit once it holds every value sent. None
// while the building does not hold the write.
std::optional<QString> bdUnitHolding(const RentalBuilding &b, const UnitFields &sent, QStringView onto = {});

// ---- The add-unit sheet ----
// The values the add-unit sheet opens with: the floor trimmed; the kind of the
// last unit on that floor (of the building when the floor has none; "apartment"
// for an empty kind or no unit); the kind's next free name in the building, which
// counts as proposed (`proposed`) until the user types another.
struct UnitAdd
{
    UnitFields fields;
    QString proposed;
    bool newFloor = false;

    // The user picked a kind: a name still as proposed follows it.
    void pickKind(const RentalBuilding &b, const QString &kind);
    friend bool operator==(const UnitAdd &, const UnitAdd &) = default;
};
UnitAdd bdOpenAdd(const RentalBuilding &b, const QString &floor, bool newFloor);

// The floor the add-floor button proposes for the building.
QString bdNextFloor(const RentalBuilding &b);

// ---- Turning a lease into a building ----
// What the unit-count field keeps of an entry: its numerals, the first three.
QString bdCountFilter(QStringView typed);
// The count sent: the ASCII digits read as a number, 0 for anything else.
qint64 bdCount(QStringView kept);
// The tenant's unit the sheet proposes: the lease's unit description, else "דירה 1".
QString bdTenantUnit(const Rental &lease);

// ---- The new-building form ----
struct NbUnit
{
    QString name;
    QString kind = QStringLiteral("apartment");
    QString custom; // the kind typed for "other"
    friend bool operator==(const NbUnit &, const NbUnit &) = default;
};

struct NbFloor
{
    QString name;
    QList<NbUnit> units;
    friend bool operator==(const NbFloor &, const NbFloor &) = default;
};

// The floors and units of a building being created. Positions that do not exist
// (a row removed while its field still reports) are ignored everywhere.
class NewBuildingForm
{
public:
    static constexpr int NAME_LIMIT = 40;

    // One ground floor with one flat.
    NewBuildingForm();

    const QList<NbFloor> &floors() const { return floors_; }

    // The unit names of the whole building but unit `skip` of floor f (none
    // skipped for a position that does not exist).
    QStringList otherNames(int f, int skip) const;

    void addUnit(int f);
    void addFloor();
    void removeFloor(int f); // only while two or more floors remain
    void removeUnit(int f, int u); // only while the floor keeps one
    void setFloorName(int f, const QString &text);
    void setUnitName(int f, int u, const QString &text);
    void setCustom(int f, int u, const QString &text);
    // A unit still named after its kind takes the new kind's next name.
    void setKind(int f, int u, const QString &kind);

    // The kind menu of a unit: the six kinds, "other" titled by the typed kind.
    QList<QPair<QString, QString>> kindOptions(int f, int u) const;

    // Saving needs an address and a name for every unit.
    bool canSave(const QString &address) const;
    // The refusal of a name two units have (bdNameTaken), none when every name is
    // the building's once.
    std::optional<QString> nameTwice() const;
    // Every unit, floor by floor: its trimmed name, its kind (the typed kind for
    // "other" when there is one) and its trimmed floor.
    QList<NewUnit> units() const;

private:
    bool has(int f) const { return f >= 0 && f < floors_.size(); }
    bool has(int f, int u) const { return has(f) && u >= 0 && u < floors_[f].units.size(); }

    QList<NbFloor> floors_;
};
