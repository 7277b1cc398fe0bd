#include "WidgetView.h"

#include <QApplication>

// The desktop widget program: one small window over the widget data file.
// --dev reads the development build's file.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelvo Widget"));
    WidgetView::useTypeface();
    const bool dev = QApplication::arguments().contains(QStringLiteral("--dev"));
    WidgetView view(WidgetView::defaultFile(dev));
    view.show();
    return app.exec();
}
