/*
 * Keeps one document's rent card in step with the server through two kinds of task, a named read
 * and an unnamed move. Both put the server's answer in card_ and emit changed(), the cue to read
 * card() again.
 */
#include "Core/ui/rentals/RentDocCard.h"

#include "Core/data/UserMessage.h"
#include "Core/data/api/RentalsApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/rentals/RentalsStore.h"

RentDocCardModel::RentDocCardModel(AppModel &app, QString docId) : app(app), docId(std::move(docId)) {}

void RentDocCardModel::load(const QString &status)
{
    if (!BusinessStore::of(app).rentalsOn() || status != u"issued") {
        tasks.cancel("load");
        if (card_) {
            card_.reset();
            Q_EMIT changed();
        }
        return;
    }
    tasks.start("load", [this]() -> Task<void> {
        std::optional<RentalDocCard> got;
        try {
            auto reading = apiOf<RentalsApi>(app).rentalDoc(docId);
            got = co_await std::move(reading);
        } catch (...) {
            // A cancelled read leaves the card as it stands; after any other failure got is still
            // empty, so the card is cleared below.
            if (Async::isCancelled())
                co_return;
        }
        card_ = got;
        Q_EMIT changed();
    });
}

void RentDocCardModel::move(const QString &period)
{
    tasks.start([this, period]() -> Task<void> {
        try {
            auto moving = apiOf<RentalsApi>(app).setRentalDocMonth(docId, period);
            const RentalDocCard back = co_await std::move(moving);
            card_ = back;
            // The stored rentals predate the move, so they are emptied here instead of being
            // patched.
            AppStores::of(app).rentals().setRentals(std::nullopt);
            app.toast(QStringLiteral("החודש עודכן"));
            Q_EMIT changed();
        } catch (...) {
            if (const auto text = userMessage(std::current_exception()))
                app.toast(*text);
        }
    });
}
