#include "Core/ui/rentals/RentalsStore.h"

#include "Core/ThreadPool.h"
#include "Core/data/Http.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/RentalsApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/rentals/LeaseRead.h"

#include <tuple>
#include <utility>

namespace {

constexpr qint64 RENTALS_FRESH_MS = 60000;

} // namespace

RentalsStore::RentalsStore(AppModel &app) : FeatureStore(app)
{
    // A lease, cheque or building changed, or a document that bills or pays a month
    // was issued, paid or taken back: the page held is no longer what the server
    // has, whether or not the rentals page is open. Nobody reads it as fresh again
    // (the alerts panel, the client page's rental tabs), and a page held is read
    // again once the change's own reads have started: the rentals page reads it
    // itself, and a read under way then is left to bring the page.
    followChanges(
        {ApiRoot::RENTALS.toString(), ApiRoot::DOCUMENTS.toString()}, rentalsAt, [this] { return rentals_.has_value(); },
        "rentals", [this] { loadRentals(true); });
}

void RentalsStore::setRentals(std::optional<RentalsPage> value)
{
    // The leases and drafts kept known from the last page are its whole lists,
    // the last holders of them once a write threw that page away: the ones a
    // new page replaces go with the old page, in the pool.
    std::optional<QList<Rental>> knownBefore;
    std::optional<QList<RentalDraft>> draftsBefore;
    if (value) {
        rentalsError_.reset();
        knownBefore = std::exchange(handOver_.known, value->rentals);
        draftsBefore = std::exchange(handOver_.knownDrafts, value->drafts);
    }
    std::optional<RentalsPage> old = rentals_; // freed in the pool once the views hold the new page
    assign(rentals_, std::move(value), &RentalsStore::rentalsChanged);
    if (old || knownBefore || draftsBefore)
        Async::releaseInPool(std::tuple(std::move(old), std::move(knownBefore), std::move(draftsBefore)));
}

void RentalsStore::setRentalOffer(std::optional<RentalOffer> value)
{
    assign(rentalOffer_, std::move(value), &RentalsStore::rentalOfferChanged);
}

void RentalsStore::loadRentalOffer()
{
    if (!app.me() || !app.me()->rentals || BusinessStore::of(app).rentalsOn() || !app.hasPermission(QStringLiteral("settings.business"))
        || !BusinessStore::of(app).business()) {
        setRentalOffer(std::nullopt);
        return;
    }
    if (rentalOfferBiz == BusinessStore::of(app).business()->id)
        return; // this business's offer was fetched already
    const QString id = BusinessStore::of(app).business()->id;
    tasks.start("rentalOffer", [this, id]() -> Task<void> {
        RentalSwitch answer;
        try {
            auto reading = apiOf<RentalsApi>(app).rentalSwitch();
            answer = co_await std::move(reading);
        } catch (...) {
            co_return;
        }
        if (Async::isCancelled() || !BusinessStore::of(app).business() || BusinessStore::of(app).business()->id != id)
            co_return;
        rentalOfferBiz = id;
        setRentalOffer(answer.on ? std::nullopt : answer.offer);
        if (answer.on != BusinessStore::of(app).rentalsOn()) {
            const bool on = answer.on;
            BusinessStore::of(app).changeBusiness([on](Business &b) { b.rentalsOn = on; });
        }
    });
}

void RentalsStore::closeRentalOffer()
{
    setRentalOffer(std::nullopt);
    app.detached([this] { return apiOf<RentalsApi>(app).closeRentalOffer(); });
}

Task<void> RentalsStore::setRentalsOn(bool on)
{
    auto switching = apiOf<RentalsApi>(app).setRentalSwitch(on);
    const RentalSwitch answer = co_await std::move(switching);
    const bool now = answer.on;
    BusinessStore::of(app).changeBusiness([now](Business &b) { b.rentalsOn = now; });
    setRentalOffer(std::nullopt);
    setRentals(std::nullopt);
    rentalsAt = DISTANT_PAST;
    if (now)
        loadRentals(true);
}

void RentalsStore::leaseFor(QString leaseId, QObject *field, std::function<void(std::optional<Rental>)> got)
{
    readFor<std::optional<Rental>>("lease", field, [this, leaseId] { return readLease(app, leaseId); }, std::move(got));
}

void RentalsStore::loadRentals(bool force)
{
    if (!app.hasPermission(QStringLiteral("documents.view")) || !BusinessStore::of(app).rentalsOn()) {
        setRentals(std::nullopt);
        return;
    }
    if (!force && rentals_ && app.nowMs() - rentalsAt < RENTALS_FRESH_MS)
        return;
    const std::optional<QString> biz = BusinessStore::of(app).openBusinessId();
    tasks.start("rentals", [this, biz]() -> Task<void> {
        std::optional<RentalsPage> page;
        try {
            auto reading = apiOf<RentalsApi>(app).rentals(QString());
            page = co_await std::move(reading);
        } catch (...) {
            // A failed reload leaves the page held; a failed first read is told.
            const auto text = userMessage(std::current_exception());
            if (text && !rentals_ && BusinessStore::of(app).openBusinessId() == biz) {
                rentalsError_ = *text;
                Q_EMIT rentalsChanged();
            }
            co_return;
        }
        if (Async::isCancelled() || BusinessStore::of(app).openBusinessId() != biz)
            co_return;
        setRentals(page);
        rentalsAt = app.nowMs();
    });
}

void RentalsStore::leasesShown()
{
    if (BusinessStore::of(app).rentalsOn() && (!rentals_ || rentalsAt == DISTANT_PAST))
        loadRentals(false);
}

void RentalsStore::forget()
{
    tasks.cancel("rentals");
    setRentals(std::nullopt);
    rentalsError_.reset();
    rentalsAt = DISTANT_PAST;
    tasks.cancel("rentalOffer");
    setRentalOffer(std::nullopt);
    rentalOfferBiz.reset();
    Async::releaseInPool(std::exchange(handOver_, HandOver())); // the known leases among it
}
