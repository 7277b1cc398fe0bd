/*
 * Works out the path of the widget's JSON file and hands it to the WidgetFeed base as a callback,
 * so the path is computed whenever the base calls it.
 */
#include "Desktop/WidgetFeed/WidgetFeedFile.h"

#include "Core/ui/AppModel.h"
#include "Desktop/Platform/AppId.h"

#include <QDir>

WidgetFeedFile::WidgetFeedFile(AppModel &app) : WidgetFeed(app, [] { return url(); }) {}

WidgetFeedFile &WidgetFeedFile::shared()
{
    static WidgetFeedFile feed(AppModel::shared());
    return feed;
}

QString WidgetFeedFile::folder()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative value counts as unset: "data" falls back to .local/share under the home folder.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/Pelvo/Widget");
}

QString WidgetFeedFile::fileName(bool dev)
{
    return dev ? QStringLiteral("widget-dev.json") : QStringLiteral("widget.json");
}

QString WidgetFeedFile::url()
{
    return folder() + u'/' + fileName(isDevBuild());
}
