#include "Appearance.h"
#include "PelvoProvider.h"
#include "PelvoWindow.h"
#include "WidgetSource.h"

#include <QApplication>

// The desktop widget: a small window beside the application with the open
// charges, this month's income and who has not paid yet, read from the file the
// application writes. --dev reads the development build's file; --preview shows
// the sample figures in the file's language and follows nothing.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pelvo-widget"));
    QGuiApplication::setDesktopFileName(QStringLiteral("pelvo-widget"));
    const QStringList args = QApplication::arguments();
    WidgetSource::useDev(args.contains(QStringLiteral("--dev")));
    Appearance::shared().follow();
    PelvoWindow window;
    PelvoProvider provider;
    if (args.contains(QStringLiteral("--preview"))) {
        window.showEntry(PelvoProvider::preview());
    } else {
        QObject::connect(&provider, &PelvoProvider::entryChanged, &window,
                         [&window](const PelvoEntry &entry) { window.showEntry(entry); });
        provider.start();
    }
    window.show();
    return app.exec();
}
