#include "Core/data/SessionStore.h"
#include "Core/ui/BixolApp.h"
#include "Mac/MacStartup.h"
#include "Mac/RubikFont.h"
#include "Mac/Theme.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelvo"));
    QApplication::setOrganizationName(QStringLiteral("Pelvo"));
    configurePelvo();

    // The appearance follows the user's choice and, for "system", the desktop.
    Theme::shared().setChoice(BixolApp::instance()->store().theme());
    Theme::shared().followDesktop();
    QApplication::setFont(RubikFont::ctFont(13, 400));
    QApplication::setLayoutDirection(Theme::shared().direction());

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Pelvo"));
    window.resize(1200, 800);
    window.show();
    return app.exec();
}
