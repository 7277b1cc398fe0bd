/*
 * Turns rental units into editable text and back into the values to send, and keeps the names of a
 * building's units apart. Text stays as typed while it is edited. Blanks are trimmed when names
 * are compared and when values are sent, so " A " and "A" count as one name. Proposed names come
 * from RentalWords::nextUnitName, which is given the names already in the building, so these are
 * gathered before a new unit is appended. NewBuildingForm addresses its floors and units by
 * position, nameTwice() finds a repeated name, and units() flattens the form into the list to
 * send.
 */
#include "Core/ui/rentals/BuildingLogic.h"

#include "Core/data/I18n.h"
#include "Core/data/records/RentalWords.h"

using RentalWords::trimBlanks;

namespace {

QString bdNoCommas(QStringView text)
{
    QString out = text.toString();
    // Commas go first, so a blank that stood beside one at an edge is trimmed as well: "1,200 ,"
    // becomes "1200".
    out.remove(u',');
    return trimBlanks(out);
}

const QString &bdApartment()
{
    static const QString key = QStringLiteral("apartment");
    return key;
}

} // namespace

UnitFields bdEditFields(const RentalUnit &u)
{
    return {u.name, u.kind.isEmpty() ? bdApartment() : u.kind,
            u.sizeM2 ? u.sizeM2->normalized().toString() : QString(), u.floor};
}

UnitFields bdSent(const UnitFields &typed)
{
    return {trimBlanks(typed.name), trimBlanks(typed.kind), bdNoCommas(typed.sizeM2), trimBlanks(typed.floor)};
}

QStringList bdNames(const QList<RentalUnit> &units, QStringView skip)
{
    QStringList names;
    for (const RentalUnit &u : units) {
        // An empty skip leaves no unit out, so a caller without an id gets every name.
        if (skip.isEmpty() || u.id != skip)
            names.append(u.name);
    }
    return names;
}

std::optional<QString> bdNameTaken(const QStringList &others, QStringView name)
{
    const QString wanted = trimBlanks(name);
    // An empty name counts as free here, so several unnamed units are not reported as repeats of
    // each other.
    if (wanted.isEmpty())
        return std::nullopt;
    for (const QString &other : others) {
        if (trimBlanks(other) == wanted)
            return I18n::t(QStringLiteral("כבר יש בבניין יחידה בשם {0}"), {wanted});
    }
    return std::nullopt;
}

std::optional<QString> bdUnitHolding(const RentalBuilding &b, const UnitFields &sent, QStringView onto)
{
    for (const RentalUnit &u : b.units) {
        // Without onto the name alone decides; with onto both the id and the name must match, and
        // the remaining fields are compared below.
        if ((!onto.isEmpty() && u.id != onto) || trimBlanks(u.name) != sent.name)
            continue;
        if (onto.isEmpty())
            return u.id;
        const UnitFields held = bdEditFields(u);
        const std::optional<Decimal> size = Decimal::strict(sent.sizeM2);
        // The size is compared as a number, not as text. An empty size sent matches only a unit
        // without one, and a size that strict() cannot read matches no unit.
        const bool sameSize = sent.sizeM2.isEmpty() ? !u.sizeM2 : size && u.sizeM2 && *size == *u.sizeM2;
        // An empty kind on either side stands for "apartment", as in the edit sheet, so a unit
        // stored without a kind still matches.
        if (held.kind == (sent.kind.isEmpty() ? bdApartment() : sent.kind) && trimBlanks(held.floor) == sent.floor && sameSize)
            return u.id;
    }
    return std::nullopt;
}

UnitAdd bdOpenAdd(const RentalBuilding &b, const QString &floor, bool newFloor)
{
    const QString at = trimBlanks(floor);
    QList<RentalUnit> onFloor;
    for (const RentalUnit &u : b.units) {
        if (trimBlanks(u.floor) == at)
            onFloor.append(u);
    }
    // The kind follows the last unit of this floor, or the last of the whole building when the
    // floor has none. The name below still counts over the whole building.
    const QList<RentalUnit> &source = onFloor.isEmpty() ? b.units : onFloor;
    UnitAdd add;
    add.newFloor = newFloor;
    add.fields.floor = at;
    add.fields.kind = !source.isEmpty() && !source.last().kind.isEmpty() ? source.last().kind : bdApartment();
    add.fields.name = RentalWords::nextUnitName(add.fields.kind, bdNames(b.units));
    add.proposed = add.fields.name;
    return add;
}

void UnitAdd::pickKind(const RentalBuilding &b, const QString &kind)
{
    fields.kind = kind;
    // A name that differs from the last proposal was typed by the user and stays. If the user
    // types the proposal again, it follows the kind again.
    if (fields.name != proposed)
        return;
    fields.name = RentalWords::nextUnitName(kind, bdNames(b.units));
    proposed = fields.name;
}

QString bdNextFloor(const RentalBuilding &b)
{
    QStringList floors;
    for (const RentalUnit &u : b.units)
        floors.append(u.floor);
    return RentalWords::nextFloorName(floors);
}

QString bdCountFilter(QStringView typed)
{
    QString kept;
    for (const QChar c : typed) {
        // isNumber() lets numerals other than 0 to 9 through as well: "1a2b34" keeps "123".
        if (c.isNumber() && kept.size() < 3)
            kept.append(c);
    }
    return kept;
}

qint64 bdCount(QStringView kept)
{
    if (kept.isEmpty())
        return 0;
    qint64 n = 0;
    for (const QChar c : kept) {
        // One character outside 0 to 9 makes the whole count 0, not just that digit. "12" runs 0,
        // 1, 12, and the three characters bdCountFilter keeps give at most 999.
        if (c < u'0' || c > u'9')
            return 0;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

QString bdTenantUnit(const Rental &lease)
{
    return lease.description.isEmpty() ? I18n::t(QStringLiteral("דירה 1")) : lease.description;
}

NewBuildingForm::NewBuildingForm()
{
    NbUnit first;
    first.name = RentalWords::nextUnitName(bdApartment(), {});
    floors_.append({I18n::t(QStringLiteral("קומת קרקע")), {first}});
}

QStringList NewBuildingForm::otherNames(int f, int skip) const
{
    QStringList names;
    for (int i = 0; i < floors_.size(); ++i) {
        for (int u = 0; u < floors_[i].units.size(); ++u) {
            // Only the exact pair is skipped, so (-1, -1) matches no position and yields all
            // names.
            if (!(i == f && u == skip))
                names.append(floors_[i].units[u].name);
        }
    }
    return names;
}

void NewBuildingForm::addUnit(int f)
{
    if (!has(f))
        return;
    NbUnit unit;
    // The new unit repeats the kind of the floor's last unit. The text typed for "other" is not
    // copied, so custom starts empty.
    unit.kind = floors_[f].units.isEmpty() ? bdApartment() : floors_[f].units.last().kind;
    unit.name = RentalWords::nextUnitName(unit.kind, otherNames(-1, -1));
    floors_[f].units.append(unit);
}

void NewBuildingForm::addFloor()
{
    NbUnit unit;
    // With no earlier unit to follow, the kind stays at NbUnit's default, "apartment".
    if (!floors_.isEmpty() && !floors_.last().units.isEmpty())
        unit.kind = floors_.last().units.last().kind;
    unit.name = RentalWords::nextUnitName(unit.kind, otherNames(-1, -1));
    QStringList names;
    for (const NbFloor &fl : floors_)
        names.append(fl.name);
    floors_.append({RentalWords::nextFloorName(names), {unit}});
}

void NewBuildingForm::removeFloor(int f)
{
    // The last floor cannot be removed, and removeUnit keeps one unit on each floor, so the form
    // always has a unit to send.
    if (has(f) && floors_.size() > 1)
        floors_.removeAt(f);
}

void NewBuildingForm::removeUnit(int f, int u)
{
    if (has(f, u) && floors_[f].units.size() > 1)
        floors_[f].units.removeAt(u);
}

void NewBuildingForm::setFloorName(int f, const QString &text)
{
    if (has(f))
        floors_[f].name = text.left(NAME_LIMIT);
}

void NewBuildingForm::setUnitName(int f, int u, const QString &text)
{
    if (has(f, u))
        floors_[f].units[u].name = text;
}

void NewBuildingForm::setCustom(int f, int u, const QString &text)
{
    if (has(f, u))
        floors_[f].units[u].custom = text.left(NAME_LIMIT);
}

void NewBuildingForm::setKind(int f, int u, const QString &kind)
{
    if (!has(f, u))
        return;
    // The unit's own name is left out. Otherwise its current name would count as taken, and the
    // comparison with the next free name below could not match it.
    const QStringList others = otherNames(f, u);
    NbUnit &unit = floors_[f].units[u];
    QStringList prefixes;
    for (const RentalWords::Entry &e : RentalWords::KINDS)
        prefixes.append(I18n::t(e.label.toString()) + u' ');
    prefixes.append(I18n::t(QStringLiteral("יחידה")) + u' ');
    // This needs the old kind, so it runs before unit.kind changes. A name counts as derived from
    // a kind when it equals the next free one or starts with the translated label of some kind and
    // a blank. A typed name that starts that way is replaced too.
    bool named = unit.name == RentalWords::nextUnitName(unit.kind, others);
    for (const QString &p : prefixes)
        named = named || unit.name.startsWith(p);
    if (named)
        unit.name = RentalWords::nextUnitName(kind, others);
    unit.kind = kind;
    // The typed kind belongs to "other" alone; leaving "other" drops it, and coming back starts
    // empty.
    if (kind != u"other")
        unit.custom.clear();
}

QList<QPair<QString, QString>> NewBuildingForm::kindOptions(int f, int u) const
{
    const QString custom = has(f, u) ? trimBlanks(floors_[f].units[u].custom) : QString();
    QList<QPair<QString, QString>> options;
    for (const RentalWords::Entry &e : RentalWords::KINDS) {
        const QString key = e.key.toString();
        options.append({key, key == u"other" && !custom.isEmpty() ? custom : I18n::t(e.label.toString())});
    }
    return options;
}

bool NewBuildingForm::canSave(const QString &address) const
{
    if (trimBlanks(address).isEmpty())
        return false;
    for (const NbFloor &fl : floors_) {
        for (const NbUnit &u : fl.units) {
            // Only missing names are checked here; repeated ones are left to nameTwice().
            if (trimBlanks(u.name).isEmpty())
                return false;
        }
    }
    return true;
}

std::optional<QString> NewBuildingForm::nameTwice() const
{
    QStringList seen;
    for (const NbFloor &fl : floors_) {
        for (const NbUnit &u : fl.units) {
            // Each name is checked against those before it, so the second holder of a name
            // triggers the refusal and a unit never meets itself.
            if (const std::optional<QString> taken = bdNameTaken(seen, u.name))
                return taken;
            seen.append(u.name);
        }
    }
    return std::nullopt;
}

QList<NewUnit> NewBuildingForm::units() const
{
    QList<NewUnit> out;
    for (const NbFloor &fl : floors_) {
        for (const NbUnit &u : fl.units) {
            const QString custom = trimBlanks(u.custom);
            // "other" with nothing typed is sent as the key "other" itself; with text, the text
            // takes its place.
            const QString kind = u.kind == u"other" ? (custom.isEmpty() ? u.kind : custom) : u.kind;
            out.append({trimBlanks(u.name), kind, trimBlanks(fl.name)});
        }
    }
    return out;
}
