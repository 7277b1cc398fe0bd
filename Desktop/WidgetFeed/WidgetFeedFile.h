#pragma once

#include "Core/ui/home/WidgetFeed.h"

#include <QString>

class AppModel;

// The desktop widget's feed (Core/ui/home/WidgetFeed.h) at its place on this
// desktop: $XDG_DATA_HOME/Pelvo/Widget/widget.json (widget-dev.json for a
// development build). The tray agent ticks it.
class WidgetFeedFile : public WidgetFeed
{
public:
    explicit WidgetFeedFile(AppModel &app);

    // The program's feed, over AppModel::shared().
    static WidgetFeedFile &shared();

    // The file's place and name (dev: a development build).
    static QString folder();
    static QString fileName(bool dev);
    static QString url();
};
