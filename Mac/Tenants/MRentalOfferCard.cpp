/*
 * Switches tenant tracking on when the user accepts the offer, then opens a new lease form with
 * the offer as its prefill. The switch is awaited in a coroutine, which reports a failure with a
 * toast and clears the busy state for another try.
 */
#include "Mac/Tenants/MRentalOfferCard.h"

#include "Core/data/I18n.h"
#include "Core/data/UserMessage.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Mac/Rentals/MRentalStore.h"
#include "Mac/Shell/MRouter.h"
#include "Mac/Shell/MScreen.h"

#include <QPointer>

namespace {

const MOfferCard::Style RENTAL_OFFER{};

// Runs apart from the card: a successful switch drops the offer, and with it the
// card, before the toast and the route change that follow it.
Task<void> acceptRentals(QPointer<MRentalOfferCard> card, AppModel *app, QPointer<MRouter> router,
                         RentalOffer offer)
{
    try {
        auto switching = app->rentals().setRentalsOn(true);
        co_await std::move(switching);
    } catch (...) {
        if (const auto text = userMessage(std::current_exception(), QStringLiteral("לא נשמר. אפשר לנסות שוב.")))
            app->toast(*text);
        if (card)
            card->setBusy(false);
        co_return;
    }
    app->toast(QStringLiteral("שוכרים נוסף לתפריט"));
    // Both fields are set before the route changes, so that they are in place when the form opens.
    MRentalStore::shared().edit.reset();
    MRentalStore::shared().prefill = offer;
    if (router)
        router->go(MScreen::rentalForm(QString()));
    if (card)
        card->setBusy(false);
}

} // namespace

// The base is initialised before `o`, so offer.text() runs before the offer is moved from.
MRentalOfferCard::MRentalOfferCard(AppModel &model, MRouter &nav, RentalOffer offer, QWidget *parent)
    : MOfferCard(RENTAL_OFFER, QStringLiteral("מעקב שוכרים"), offer.text(I18n::lang() == u"he"), parent),
      app(model), router(nav), o(std::move(offer))
{
    setObjectName(QStringLiteral("rentalOffer"));
    setOnAdd([this] { add(); });
    setOnDismiss([this] { app.rentals().closeRentalOffer(); });
}

MRentalOfferCard::~MRentalOfferCard()
{
    tasks.release();
}

void MRentalOfferCard::add()
{
    if (busy())
        return;
    setBusy(true);
    // The coroutine gets copies and guarded pointers instead of `this`, as the card may be
    // destroyed during the await.
    const QPointer<MRentalOfferCard> self(this);
    const QPointer<MRouter> nav(&router);
    AppModel *model = &app;
    const RentalOffer offer = o;
    tasks.start([self, model, nav, offer] { return acceptRentals(self, model, nav, offer); });
}
