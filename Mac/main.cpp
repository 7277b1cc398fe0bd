#include "Mac/MacStartup.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelvo"));
    QApplication::setOrganizationName(QStringLiteral("Pelvo"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    configurePelvo();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Pelvo"));
    window.resize(1200, 800);
    window.show();
    return app.exec();
}
