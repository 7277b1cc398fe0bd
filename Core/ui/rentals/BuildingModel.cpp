#include "Core/ui/rentals/BuildingModel.h"

#include "Core/data/UserMessage.h"
#include "Core/data/api/RentalBuildings.h"
#include "Core/data/api/RentalsApi.h"
#include "Core/data/records/RentalWords.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/rentals/RentalsStore.h"

#include <QPointer>

namespace {

const QString BLD_NOT_SAVED = QStringLiteral("לא נשמר. אפשר לנסות שוב.");
const QString BLD_NOT_DELETED = QStringLiteral("לא נמחק. אפשר לנסות שוב.");

QString bldFailure(const QString &fallback)
{
    return userMessage(std::current_exception(), fallback).value_or(fallback);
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
            if (page_)
                co_return;
            const auto text = userMessage(std::current_exception());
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
    const std::optional<RentalBuilding> &b = building();
    if (const std::optional<QString> taken = b ? bdNameTaken(bdNames(b->units), add_.fields.name) : std::nullopt) {
        addError_ = taken;
        Q_EMIT addChanged();
        return;
    }
    addBusy_ = true;
    addError_.reset();
    Q_EMIT addChanged();
    const UnitFields sent = bdSent(add_.fields);
    tasks.start([this, sent]() -> Task<void> {
        try {
            auto adding = RentalBuildings::addUnit(apiOf<RentalsApi>(app), id_, sent.name, sent.kind, sent.sizeM2, sent.floor);
            co_await std::move(adding);
        } catch (...) {
            addError_ = bldFailure(BLD_NOT_SAVED);
            addBusy_ = false;
            Q_EMIT addChanged();
            co_return;
        }
        adding_ = false;
        addBusy_ = false;
        Q_EMIT addChanged();
        reload();
    });
}

UnitEditModel::UnitEditModel(AppModel &model, RentalUnit unit, QStringList others)
    : app(model), u(std::move(unit)), others(std::move(others)), fields_(bdEditFields(u))
{
}

void UnitEditModel::save()
{
    if (busy_)
        return;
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
        try {
            auto saving = RentalBuildings::updateUnit(apiOf<RentalsApi>(app), u.id, sent.name, sent.kind, sent.sizeM2, sent.floor);
            co_await std::move(saving);
        } catch (...) {
            error_ = bldFailure(BLD_NOT_SAVED);
            busy_ = false;
            Q_EMIT changed();
            co_return;
        }
        AppStores::of(app).rentals().setRentals(std::nullopt);
        app.toast(QStringLiteral("היחידה נשמרה"));
        busy_ = false;
        Q_EMIT changed();
        Q_EMIT done();
    });
}

void UnitEditModel::remove()
{
    tasks.start([this]() -> Task<void> {
        try {
            auto deleting = apiOf<RentalsApi>(app).deleteRentalUnit(u.id);
            co_await std::move(deleting);
        } catch (...) {
            error_ = bldFailure(BLD_NOT_DELETED);
            Q_EMIT changed();
            co_return;
        }
        AppStores::of(app).rentals().setRentals(std::nullopt);
        app.toast(QStringLiteral("היחידה נמחקה"));
        Q_EMIT done();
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
    tasks.start([this, n = RentalWords::trimBlanks(name), a = RentalWords::trimBlanks(address),
                 list = form_.units()]() -> Task<void> {
        QString id;
        try {
            auto creating = apiOf<RentalsApi>(app).newRentalBuilding(n, a, list);
            id = co_await std::move(creating);
        } catch (...) {
            error_ = bldFailure(BLD_NOT_SAVED);
            busy_ = false;
            Q_EMIT changed();
            co_return;
        }
        AppStores::of(app).rentals().setRentals(std::nullopt);
        app.toast(QStringLiteral("הבניין נוסף"));
        busy_ = false;
        Q_EMIT changed();
        Q_EMIT saved(id);
    });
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
    // request runs on the app's own scope, so the toast still says it was added.
    AppModel *a = &app;
    const QPointer<MakeBuildingModel> self(this);
    a->detached([a, self, lease = r.id, n = RentalWords::trimBlanks(name), count = bdCount(units),
                 mine = RentalWords::trimBlanks(unit)]() -> Task<void> {
        QString id;
        try {
            auto making = RentalBuildings::make(apiOf<RentalsApi>(*a), lease, n, count, mine);
            id = co_await std::move(making);
        } catch (...) {
            if (self) {
                self->error_ = bldFailure(BLD_NOT_SAVED);
                self->busy_ = false;
                Q_EMIT self->changed();
            }
            co_return;
        }
        a->toast(QStringLiteral("הבניין נוסף"));
        if (self) {
            self->busy_ = false;
            Q_EMIT self->changed();
            Q_EMIT self->done(id);
        }
    });
}
