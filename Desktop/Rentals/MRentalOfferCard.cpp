/*
 * Shows the rental offer as an MOfferCard; accepting it has the rentals area switched on, then
 * hands the offer over as prefill and opens the rental form, while dismissing goes straight to the
 * rentals store.
 */
#include "Desktop/Rentals/MRentalOfferCard.h"

#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"

#include <QPointer>

namespace {

const MOfferCard::Style RENTAL_OFFER{};

} // namespace

// The base class is built first, so the offer's text is read before the offer is moved into its
// member.
MRentalOfferCard::MRentalOfferCard(AppModel &model, MRouter &nav, RentalOffer offer, QWidget *parent)
    : MOfferCard(RENTAL_OFFER, QStringLiteral("מעקב שוכרים"), offer.text(I18n::lang() == u"he"), parent),
      app(model), router(nav), o(std::move(offer))
{
    setObjectName(QStringLiteral("rentalOffer"));
    setOnAdd([this] { add(); });
    setOnDismiss([this] { AppStores::of(app).rentals().closeRentalOffer(); });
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
    // The task holds guarded pointers and its own copy of the offer, so its steps don't rely on
    // the card still being there.
    const QPointer<MOfferCard> self(this);
    const QPointer<MRouter> nav(&router);
    AppModel *model = &app;
    const RentalOffer offer = o;
    tasks.start([self, model, nav, offer] {
        return accept(
            self, model, [model] { return AppStores::of(*model).rentals().setRentalsOn(true); },
            [model, nav, offer] {
                model->toast(QStringLiteral("שוכרים נוסף לתפריט"));
                // The same hand-over carries a lease to edit, so an old one is cleared before the
                // prefill is set.
                AppStores::of(*model).rentals().handOver().edit.reset();
                AppStores::of(*model).rentals().handOver().prefill = offer;
                if (nav)
                    nav->go(MScreen::rentalForm(QString()));
            });
    });
}
