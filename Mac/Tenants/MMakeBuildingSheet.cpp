/*
 * Hands its title, onClose and layer to MSheet and adds a single comingView() as the content.
 */
#include "Mac/Tenants/MMakeBuildingSheet.h"

#include "Mac/ClientExtras/ClientsStandIns.h"

MMakeBuildingSheet::MMakeBuildingSheet(AppModel &, const Rental &, std::function<void()> onClose,
                                       std::function<void(const QString &)>, QWidget *layer)
    : MSheet(QStringLiteral("הגדרה כבניין"), 420, std::move(onClose), layer)
{
    addContent(comingView(QString()));
}
