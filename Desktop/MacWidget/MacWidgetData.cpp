/*
 * Points a WidgetFeed at the JSON file it uses, named by the kind of build, in the Pelvo/Widget
 * folder under the user's data directory.
 */
#include "Desktop/MacWidget/MacWidgetData.h"

#include "Core/ui/AppModel.h"
#include "Desktop/Platform/MacAppId.h"

#include <QDir>

MacWidgetData::MacWidgetData(AppModel &app) : WidgetFeed(app, [] { return url(); }) {}

MacWidgetData &MacWidgetData::shared()
{
    static MacWidgetData feed(AppModel::shared());
    return feed;
}

QString MacWidgetData::folder()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative value counts as unset: "data" leads to .local/share in the home folder, as an
    // empty one does.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/Pelvo/Widget");
}

QString MacWidgetData::fileName(bool dev)
{
    return dev ? QStringLiteral("widget-dev.json") : QStringLiteral("widget.json");
}

QString MacWidgetData::url()
{
    return folder() + u'/' + fileName(isDevBuild());
}
