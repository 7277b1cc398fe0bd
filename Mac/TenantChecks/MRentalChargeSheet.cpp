/*
 * Hands its title, onClose and layer to MSheet and adds a single comingView() as the content.
 */
#include "Mac/TenantChecks/MRentalChargeSheet.h"

#include "Mac/ClientExtras/ClientsStandIns.h"

MRentalChargeSheet::MRentalChargeSheet(AppModel &, const RentalCharge &, std::function<void()> onClose,
                                       std::function<void(const Rental &)>, QWidget *layer)
    : MSheet(QStringLiteral("חיוב"), 420, std::move(onClose), layer)
{
    addContent(comingView(QString()));
}
