/*
 * Hands its title, onClose and layer to MSheet and adds a single comingView() as the content.
 */
#include "Mac/TenantChecks/MChargeAddSheet.h"

#include "Mac/ClientExtras/ClientsStandIns.h"

MChargeAddSheet::MChargeAddSheet(AppModel &, const Rental &, std::function<void()> onClose,
                                 std::function<void(const Rental &, const QString &)>, QWidget *layer)
    : MSheet(QStringLiteral("חיוב נוסף"), 420, std::move(onClose), layer)
{
    addContent(comingView(QString()));
}
