#include "Desktop/Window/Desk.h"

#include "Core/data/I18n.h"

#include <QGuiApplication>
#include <QLocale>

namespace Desk {

bool lightsOnSide()
{
    // The system's own direction is its locale's; without an application, left to right.
    const bool systemRtl = qApp && QLocale::system().textDirection() == Qt::RightToLeft;
    const QString lang = I18n::lang();
    const bool appRtl = lang == u"he" || lang == u"ar";
    return systemRtl == appRtl;
}

bool buttonsInContent()
{
    return false;
}

int topBarTrailing()
{
    return (!buttonsInContent() || lightsOnSide()) ? 12 : 92;
}

} // namespace Desk
