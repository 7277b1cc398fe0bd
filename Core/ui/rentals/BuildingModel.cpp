/*
 * Loads one building and runs the writes of its sheets: adding, editing and deleting a unit,
 * creating a building, and making one from a lease. Each save takes its values when pressed, sets
 * a busy flag that ignores further presses, and sends them in a coroutine. When a request fails
 * without a known outcome, the models that add, edit, delete or create read the buildings again to
 * learn whether the write was made, and so avoid making it twice. An add or create whose outcome
 * stays unknown is remembered and sent again first at the next press. The page held in AppStores'
 * rentals store is shared: reads replace it, and finished edits, deletes and creates clear it.
 */
#include "Core/ui/rentals/BuildingModel.h"

#include "Core/data/I18n.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/RentalBuildings.h"
#include "Core/data/api/RentalsApi.h"
#include "Core/data/records/RentalWords.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/rentals/RentalsStore.h"

#include <QPointer>

#include <algorithm>
#include <functional>

namespace {

const QString BLD_NOT_SAVED = QStringLiteral("לא נשמר. אפשר לנסות שוב.");
const QString BLD_NOT_DELETED = QStringLiteral("לא נמחק. אפשר לנסות שוב.");
// After a lost answer, the read that should tell failed as well.
const QString BLD_LOST_UNSURE = QStringLiteral("ייתכן שהפעולה נרשמה. לחיצה נוספת בודקת קודם, ולא תירשם פעמיים.");
// After a lost answer, the building read again does not hold the write.
const QString BLD_LOST_NOT_MADE = QStringLiteral("הפעולה לא נרשמה. אפשר לנסות שוב.");
// A new building corrected after a lost create was made as that create sent it.
const QString BLD_MADE_AS_FIRST = QStringLiteral("הבניין נוסף כפי שנשלח בפעם הראשונה, בשם \"{0}\": בניין לא משתנה אחרי שנוצר.");

QString bldFailure(const QString &fallback)
{
    // Reads the exception being handled, so it works only inside a catch block. userMessage may
    // give no text, and the fallback covers that.
    return userMessage(std::current_exception(), fallback).value_or(fallback);
}

// The buildings read again after a write whose answer was lost: no page when that
// read failed too, and whether it was cancelled (the sheet went meanwhile).
struct ReadAgain
{
    std::optional<RentalsPage> page;
    bool cancelled = false;
};

// Lets no failure of the read out: the caller finds an empty page instead, and cancelled tells a
// sheet that went from a read that failed.
Task<ReadAgain> rentalsAgain(AppModel &app)
{
    ReadAgain out;
    try {
        auto reading = apiOf<RentalsApi>(app).rentals(QString());
        out.page = co_await std::move(reading);
    } catch (...) {
        out.cancelled = failureOf(std::current_exception()).kind == Failure::Kind::cancelled;
    }
    co_return out;
}

} // namespace

BuildingModel::BuildingModel(AppModel &model, QString id) : app(model), id_(std::move(id)) {}

const std::optional<RentalBuilding> &BuildingModel::building() const
{
    return building_;
}

void BuildingModel::setPage(std::optional<RentalsPage> page)
{
    page_ = std::move(page);
    // Cleared before the search, so a page that no longer lists the id leaves no building rather
    // than the previous one.
    building_.reset();
    if (!page_)
        return;
    for (const RentalBuilding &b : page_->buildings) {
        if (b.id == id_) {
            building_ = b;
            return;
        }
    }
}

bool BuildingModel::canEdit() const
{
    return app.me() && app.hasPermission(QStringLiteral("documents.draft"));
}

void BuildingModel::load()
{
    // A page the store already holds is shown at once; the request below still goes out and
    // replaces it.
    if (!page_ && AppStores::of(app).rentals().rentals()) {
        setPage(AppStores::of(app).rentals().rentals());
        Q_EMIT changed();
    }
    tasks.start("load", [this]() -> Task<void> {
        try {
            auto reading = apiOf<RentalsApi>(app).rentals(QString());
            RentalsPage answer = co_await std::move(reading);
            setPage(answer);
            error_.reset();
            AppStores::of(app).rentals().setRentals(std::move(answer));
        } catch (...) {
            // A failed refresh keeps the page shown and stays silent; an error appears only when
            // there is nothing to show.
            if (page_)
                co_return;
            const auto text = userMessage(std::current_exception());
            // Some failures have no text for the user, and those change nothing on the screen.
            if (!text)
                co_return;
            error_ = text;
        }
        Q_EMIT changed();
    });
}

void BuildingModel::reload()
{
    ++reload_;
    load();
}

void BuildingModel::openAdd(const QString &floor, bool newFloor)
{
    const auto b = building();
    if (!b)
        return;
    add_ = bdOpenAdd(*b, floor, newFloor);
    addError_.reset();
    // A sheet opened afresh owes nothing: an add lost in an earlier opening is neither sent again
    // nor updated from here.
    lostAdd_ = {};
    adding_ = true;
    Q_EMIT addChanged();
}

void BuildingModel::closeAdd()
{
    adding_ = false;
    Q_EMIT addChanged();
}

void BuildingModel::setAddFields(const UnitFields &fields)
{
    // The proposed name is left as it was, so pickKind can still tell a typed name from a proposed
    // one.
    add_.fields = fields;
}

void BuildingModel::pickAddKind(const QString &kind)
{
    if (const auto b = building())
        add_.pickKind(*b, kind);
    Q_EMIT addChanged();
}

void BuildingModel::addUnit()
{
    if (addBusy_)
        return;
    // The unit that a lost add turned out to have made is left out of the comparison, since this
    // press updates that very unit and may keep its name.
    const std::optional<RentalBuilding> &b = building();
    if (const std::optional<QString> taken = b ? bdNameTaken(bdNames(b->units, lostAdd_.made().value_or(QString())),
                                                             add_.fields.name)
                                               : std::nullopt) {
        addError_ = taken;
        Q_EMIT addChanged();
        return;
    }
    addBusy_ = true;
    addError_.reset();
    Q_EMIT addChanged();
    // The values are fixed here and captured by copy, so typing during the request changes neither
    // what is sent nor what a lost answer is checked against.
    const UnitFields sent = bdSent(add_.fields);
    const std::optional<UnitFields> owed = lostAdd_.owedBefore(sent);
    const std::optional<QString> made = lostAdd_.made();
    tasks.start([this, sent, owed, made]() -> Task<void> {
        std::exception_ptr failure;
        // The unit these values go onto: known from an earlier press, found below after the owed
        // add, or none, which means a new unit.
        std::optional<QString> onto = made;
        bool unsure = false;
        bool owing = owed.has_value(); // until the lost add sent again is known made
        try {
            RentalsApi &api = apiOf<RentalsApi>(app);
            if (owed) {
                // The lost add again: its key has the server keep the one unit it
                // made (or make it now), which the building then names.
                auto again = RentalBuildings::addUnit(api, id_, owed->name, owed->kind, owed->sizeM2, owed->floor);
                co_await std::move(again);
                auto reading = api.rentals(QString());
                RentalsPage answer = co_await std::move(reading);
                setPage(answer);
                AppStores::of(app).rentals().setRentals(std::move(answer));
                // Looked up by name alone, which is enough because names do not repeat within a
                // building. For example, an add of "A" was lost and the user then typed "B": "A"
                // is sent again, its unit is found here, and the update below renames it to "B",
                // leaving one unit instead of two.
                onto = building_ ? bdUnitHolding(*building_, *owed) : std::nullopt;
                if (onto)
                    lostAdd_.madeAs(*onto);
                else
                    unsure = true;
                // From here a failure belongs to the write of the new values, not to the add sent
                // again.
                owing = false;
            }
            if (onto) {
                auto saving = RentalBuildings::updateUnit(api, *onto, sent.name, sent.kind, sent.sizeM2, sent.floor);
                co_await std::move(saving);
            } else if (!unsure) {
                // Reached only when no add was owed and no unit is known, because an owed add ends
                // either with a unit in onto or with unsure set.
                auto adding = RentalBuildings::addUnit(api, id_, sent.name, sent.kind, sent.sizeM2, sent.floor);
                co_await std::move(adding);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        // The lost add sent again was lost or not found once more: the next press
        // sends it again first, and these values go onto what it made.
        if ((failure && owing && outcomeUnknown(failure)) || (!failure && unsure)) {
            addError_ = I18n::t(BLD_LOST_UNSURE);
            addBusy_ = false;
            Q_EMIT addChanged();
            co_return;
        }
        if (failure) {
            const bool unknown = outcomeUnknown(failure);
            // Only a failed add is recorded as owed. A failed update concerns a unit that exists
            // and must not lead to another add.
            if (!onto)
                lostAdd_.failed(sent, unknown);
            addError_ = userMessage(failure, BLD_NOT_SAVED).value_or(BLD_NOT_SAVED);
            if (!unknown) {
                addBusy_ = false;
                Q_EMIT addChanged();
                co_return;
            }
            // The failure text shows while the check runs. addBusy_ stays set, so no second press
            // can send anything until checkLostAdd has settled the outcome.
            Q_EMIT addChanged();
            auto checking = checkLostAdd(sent, onto);
            co_await std::move(checking);
            co_return;
        }
        adding_ = false;
        addBusy_ = false;
        Q_EMIT addChanged();
        // The sheet is closed first; then the building is read again, as the answer to the write
        // is not used to update the page held here.
        reload();
    });
}

// Settles an add or update whose answer was lost. With onto empty it looks for a unit of the sent
// name; with an id it asks whether that unit holds all the sent values.
Task<void> BuildingModel::checkLostAdd(UnitFields sent, std::optional<QString> onto)
{
    auto again = rentalsAgain(app);
    ReadAgain reread = co_await std::move(again);
    // Nothing of the model is touched after a cancelled read, since the sheet has gone.
    if (reread.cancelled)
        co_return;
    std::optional<RentalsPage> read = std::move(reread.page);
    if (read) {
        setPage(read);
        error_.reset();
        AppStores::of(app).rentals().setRentals(*read);
        Q_EMIT changed();
    }
    // No page read and no such unit both give no holder; the text chosen below tells them apart,
    // because only a successful read can say the write was not made.
    const std::optional<QString> holding =
        read && building_ ? bdUnitHolding(*building_, sent, onto.value_or(QString())) : std::nullopt;
    addBusy_ = false;
    if (holding) {
        // It was made: the sheet ends as its answer would have ended it.
        lostAdd_.madeAs(*holding);
        // No reload is needed here: the page just read already holds the unit.
        adding_ = false;
        addError_.reset();
    } else {
        addError_ = I18n::t(read ? BLD_LOST_NOT_MADE : BLD_LOST_UNSURE);
    }
    Q_EMIT addChanged();
}

// Members are built in the order they are declared, and unit has been moved from by then, so
// fields_ reads the member u, which must be declared ahead of it.
UnitEditModel::UnitEditModel(AppModel &model, RentalUnit unit, QStringList others)
    : app(model), u(std::move(unit)), others(std::move(others)), fields_(bdEditFields(u))
{
}

void UnitEditModel::save()
{
    if (busy_)
        return;
    // others is the list of names given at construction, so a unit added elsewhere since then is
    // not noticed here.
    if (const std::optional<QString> taken = bdNameTaken(others, fields_.name)) {
        error_ = taken;
        Q_EMIT changed();
        return;
    }
    busy_ = true;
    error_.reset();
    Q_EMIT changed();
    const UnitFields sent = bdSent(fields_);
    tasks.start([this, sent]() -> Task<void> {
        std::exception_ptr failure;
        try {
            auto saving = RentalBuildings::updateUnit(apiOf<RentalsApi>(app), u.id, sent.name, sent.kind, sent.sizeM2, sent.floor);
            co_await std::move(saving);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure && outcomeUnknown(failure)) {
            // The answer was lost: the unit read again tells whether it holds what was sent.
            error_ = userMessage(failure, BLD_NOT_SAVED);
            Q_EMIT changed();
            auto checking = checkLost([sent, id = u.id](const RentalsPage &page) {
                // The model knows the unit's id but not its building, so all buildings are
                // searched. Passing the id makes bdUnitHolding compare each sent value, not just
                // the name.
                return std::any_of(page.buildings.cbegin(), page.buildings.cend(),
                                   [&](const RentalBuilding &b) { return bdUnitHolding(b, sent, id).has_value(); });
            });
            const std::optional<bool> holds = co_await std::move(checking);
            // In the second case checkLost has already set the error and cleared busy_, so there
            // is nothing left to do.
            if (!holds || !*holds)
                co_return; // the sheet went, or it says what the read told
            // The unit holds what was sent, so the save ends as if its answer had come.
            failure = nullptr;
        }
        if (failure) {
            error_ = userMessage(failure, BLD_NOT_SAVED).value_or(BLD_NOT_SAVED);
            busy_ = false;
            Q_EMIT changed();
            co_return;
        }
        // The page in the store still shows the unit as it was before the save; clearing it keeps
        // BuildingModel::load from showing those values first.
        AppStores::of(app).rentals().setRentals(std::nullopt);
        app.toast(QStringLiteral("היחידה נשמרה"));
        busy_ = false;
        Q_EMIT changed();
        Q_EMIT done();
    });
}

void UnitEditModel::remove()
{
    if (busy_)
        return;
    busy_ = true;
    error_.reset();
    Q_EMIT changed();
    tasks.start([this]() -> Task<void> {
        // The unit gone from the buildings read again was deleted.
        const auto gone = [id = u.id](const RentalsPage &page) {
            return std::none_of(page.buildings.cbegin(), page.buildings.cend(), [&](const RentalBuilding &b) {
                return std::any_of(b.units.cbegin(), b.units.cend(), [&](const RentalUnit &x) { return x.id == id; });
            });
        };
        std::exception_ptr failure;
        bool deleted = false;
        if (deleteLost_) {
            // A delete before this one lost its answer and the read after it too:
            // the buildings are read first, as the sheet said.
            auto checking = checkLost(gone, true);
            const std::optional<bool> found = co_await std::move(checking);
            if (!found)
                co_return;
            // False covers both a unit still listed and a read that failed; either way the delete
            // is sent. True skips it and ends as a finished delete.
            deleted = *found;
        }
        try {
            if (!deleted) {
                auto deleting = apiOf<RentalsApi>(app).deleteRentalUnit(u.id);
                co_await std::move(deleting);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure && outcomeUnknown(failure)) {
            // The answer was lost: the buildings read again tell.
            error_ = userMessage(failure, BLD_NOT_DELETED);
            Q_EMIT changed();
            auto checking = checkLost(gone);
            const std::optional<bool> found = co_await std::move(checking);
            if (!found || !*found) {
                // Set only when the read after the lost delete failed as well. A read that still
                // lists the unit settles the matter, and the next press deletes directly.
                deleteLost_ = found.has_value() && readLost_;
                co_return;
            }
            failure = nullptr;
        }
        // The outcome is known here, whether deleted or refused, so the next press needs no check
        // first.
        deleteLost_ = false;
        if (failure) {
            error_ = userMessage(failure, BLD_NOT_DELETED).value_or(BLD_NOT_DELETED);
            busy_ = false;
            Q_EMIT changed();
            co_return;
        }
        AppStores::of(app).rentals().setRentals(std::nullopt);
        app.toast(QStringLiteral("היחידה נמחקה"));
        busy_ = false;
        Q_EMIT changed();
        Q_EMIT done();
    });
}

// Reads the buildings again and puts holds to them. No value means the read was cancelled, true
// that the write was made, false that it was not or that the read failed; readLost_ tells those
// last two apart. Unless quiet, false also shows the matching error and frees the sheet.
Task<std::optional<bool>> UnitEditModel::checkLost(std::function<bool(const RentalsPage &)> holds, bool quiet)
{
    auto again = rentalsAgain(app);
    ReadAgain reread = co_await std::move(again);
    if (reread.cancelled)
        co_return std::nullopt;
    std::optional<RentalsPage> read = std::move(reread.page);
    readLost_ = !read;
    if (read && holds(*read))
        co_return true;
    // Only a page that does not confirm the write is stored; after a confirmed one the callers
    // clear the store themselves.
    if (read)
        AppStores::of(app).rentals().setRentals(std::move(*read));
    if (quiet)
        co_return false;
    error_ = I18n::t(read ? BLD_LOST_NOT_MADE : BLD_LOST_UNSURE);
    busy_ = false;
    Q_EMIT changed();
    co_return false;
}

bool operator==(const NewBuildingSent &a, const NewBuildingSent &b)
{
    // Units are compared in order and the two lists must be of equal length. The same units in
    // another order therefore count as a different form.
    return a.name == b.name && a.address == b.address
        && std::equal(a.units.cbegin(), a.units.cend(), b.units.cbegin(), b.units.cend(),
                      [](const NewUnit &x, const NewUnit &y) {
                          return x.name == y.name && x.kind == y.kind && x.floor == y.floor;
                      });
}

NewBuildingModel::NewBuildingModel(AppModel &model) : app(model) {}

void NewBuildingModel::save()
{
    if (busy_)
        return;
    if (const std::optional<QString> twice = form_.nameTwice()) {
        error_ = twice;
        Q_EMIT changed();
        return;
    }
    busy_ = true;
    error_.reset();
    Q_EMIT changed();
    const NewBuildingSent now{RentalWords::trimBlanks(name), RentalWords::trimBlanks(address), form_.units()};
    // No request changes a building: after a create that may have been made, the
    // one owed goes as it was first sent, and the building it made is the form's.
    const NewBuildingSent sent = lost_.owedBefore(now).value_or(now);
    // The ids known before the first attempt are kept while a create is owed. Taken again later,
    // they could include the building that create made, and findLost would then pass over it. With
    // no page in the store the list is empty, and only the content decides.
    if (!lost_.owing()) {
        heldIds_.clear();
        if (const auto &held = AppStores::of(app).rentals().rentals()) {
            for (const RentalBuilding &b : held->buildings)
                heldIds_.append(b.id);
        }
    }
    // asFirst marks a press that sends older values than the form shows. If "A" was lost and the
    // name is now "B", "A" goes out again and the toast names "A".
    tasks.start([this, sent, asFirst = !(sent == now)]() -> Task<void> {
        QString id;
        std::exception_ptr failure;
        try {
            auto creating = apiOf<RentalsApi>(app).newRentalBuilding(sent.name, sent.address, sent.units);
            id = co_await std::move(creating);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) {
            lost_.madeAs(id);
            made(id, asFirst ? I18n::t(BLD_MADE_AS_FIRST, {sent.name}) : QStringLiteral("הבניין נוסף"));
            co_return;
        }
        if (!outcomeUnknown(failure)) {
            error_ = userMessage(failure, BLD_NOT_SAVED).value_or(BLD_NOT_SAVED);
            busy_ = false;
            Q_EMIT changed();
            co_return;
        }
        // The answer was lost: the buildings read again tell whether it was made.
        lost_.failed(sent, true);
        error_ = userMessage(failure, BLD_NOT_SAVED);
        Q_EMIT changed();
        bool readLost = false;
        bool cancelled = false;
        auto finding = findLost(sent, &readLost, &cancelled);
        const std::optional<QString> found = co_await std::move(finding);
        // Only locals are read up to this point, so a model whose sheet has gone is left alone.
        if (cancelled)
            co_return;
        if (found) {
            lost_.madeAs(*found);
            made(*found, asFirst ? I18n::t(BLD_MADE_AS_FIRST, {sent.name}) : QStringLiteral("הבניין נוסף"));
            co_return;
        }
        // Known not made, nothing is owed: the next press sends what is typed then.
        if (!readLost)
            lost_ = {};
        error_ = I18n::t(readLost ? BLD_LOST_UNSURE : BLD_LOST_NOT_MADE);
        busy_ = false;
        Q_EMIT changed();
    });
}

// Both pointers refer to locals of the coroutine awaiting this one, which stay valid while it
// waits. They are written before the first return that follows the read, so the caller can rely on
// them whatever the result.
Task<std::optional<QString>> NewBuildingModel::findLost(NewBuildingSent sent, bool *readLost, bool *cancelled)
{
    auto again = rentalsAgain(app);
    ReadAgain reread = co_await std::move(again);
    *cancelled = reread.cancelled;
    *readLost = !reread.page;
    if (!reread.page)
        co_return std::nullopt;
    std::optional<QString> found;
    for (const RentalBuilding &b : reread.page->buildings) {
        // A building held before the first attempt cannot be the one made, even when its name,
        // address and units are the same.
        if (heldIds_.contains(b.id) || b.name != sent.name || b.address != sent.address
            || b.units.size() != sent.units.size())
            continue;
        // The order of the units does not matter here, unlike in operator==. With equal counts and
        // no repeated names among those sent, finding each sent unit means the two sets are the
        // same.
        const bool same = std::all_of(sent.units.cbegin(), sent.units.cend(), [&](const NewUnit &u) {
            return std::any_of(b.units.cbegin(), b.units.cend(), [&](const RentalUnit &x) {
                return x.name == u.name && x.kind == u.kind && x.floor == u.floor;
            });
        });
        if (same)
            found = b.id;
    }
    // The page is moved away only after the search, which reads it in place; found is a copy of
    // the id and stays valid.
    AppStores::of(app).rentals().setRentals(std::move(*reread.page));
    co_return found;
}

// The shared end of a create that was answered and one found by reading again. The busy state and
// error are cleared before saved() goes out, so its receivers see a settled form.
void NewBuildingModel::made(const QString &id, const QString &toast)
{
    AppStores::of(app).rentals().setRentals(std::nullopt);
    app.toast(toast);
    error_.reset();
    busy_ = false;
    Q_EMIT changed();
    Q_EMIT saved(id);
}

MakeBuildingModel::MakeBuildingModel(AppModel &model, Rental lease)
    : name(lease.address), unit(bdTenantUnit(lease)), app(model), r(std::move(lease))
{
}

void MakeBuildingModel::save()
{
    if (busy_)
        return;
    busy_ = true;
    error_.reset();
    Q_EMIT changed();
    // The building is made even when the sheet is closed while it is sent: the
    // request runs on the app's own scope, so the toast still says it was added,
    // unless another business has opened meanwhile (the sheet gone with the
    // landlord's page): nothing is told there.
    AppModel *a = &app;
    // QPointer turns null once the model is destroyed, so the run checks it after the request
    // before touching the sheet. The values to send are copied into the run for the same reason.
    const QPointer<MakeBuildingModel> self(this);
    // Noted at the press and compared when the answer comes, since another business may be open by
    // then.
    const std::optional<QString> business = BusinessStore::of(app).openBusinessId();
    a->detached([a, self, business, lease = r.id, n = RentalWords::trimBlanks(name), count = bdCount(units),
                 mine = RentalWords::trimBlanks(unit)]() -> Task<void> {
        QString id;
        try {
            auto making = RentalBuildings::make(apiOf<RentalsApi>(*a), lease, n, count, mine);
            id = co_await std::move(making);
        } catch (...) {
            // With the sheet gone there is no place for the error, so a failure is then dropped
            // without a toast.
            if (self && BusinessStore::of(*a).openBusinessId() == business) {
                self->error_ = bldFailure(BLD_NOT_SAVED);
                self->busy_ = false;
                Q_EMIT self->changed();
            }
            co_return;
        }
        if (BusinessStore::of(*a).openBusinessId() != business)
            co_return;
        a->toast(QStringLiteral("הבניין נוסף"));
        // The toast above needs only the app; closing the sheet's work needs the model, which may
        // have been destroyed during the request.
        if (self) {
            self->busy_ = false;
            Q_EMIT self->changed();
            Q_EMIT self->done(id);
        }
    });
}
