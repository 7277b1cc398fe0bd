#include "WidgetView.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>

// The desktop widget program: one small window over the widget data file.
// --dev reads the development build's file.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelvo Widget"));
    // The application's typeface: Rubik draws Hebrew in every weight.
    for (int weight = 300; weight <= 900; weight += 100) {
        const QString font = QStringLiteral(":/fonts/Rubik-%1.ttf").arg(weight);
        if (QFile::exists(font))
            QFontDatabase::addApplicationFont(font);
    }
    QFont rubik(QStringLiteral("Rubik"));
    rubik.setPixelSize(13);
    QApplication::setFont(rubik);
    const bool dev = QApplication::arguments().contains(QStringLiteral("--dev"));
    WidgetView view(WidgetView::defaultFile(dev));
    view.show();
    return app.exec();
}
