/*
 * Starts the application and runs its event loop, unless another instance takes over the launch
 * items.
 */
#include "Mac/App/PelvoMacApp.h"
#include "Mac/Platform/SingleInstance.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelvo"));
    QApplication::setOrganizationName(QStringLiteral("Pelvo"));
    QGuiApplication::setDesktopFileName(QStringLiteral("pelvo"));

    // mid(1) leaves out the program's own name.
    const PelvoMacApp::Launch launch = PelvoMacApp::launchOf(qapp.arguments().mid(1), QDir::currentPath());
    // One program per user: a later launch hands its links and files over and ends.
    SingleInstance instance;
    if (instance.claim(launch.items) == SingleInstance::Role::handed)
        return 0;

    PelvoMacApp pelvo(launch);
    // Connected before launching finishes, so that later launches reach handOver() once the event
    // loop runs.
    QObject::connect(&instance, &SingleInstance::received, &pelvo, &PelvoMacApp::handOver);
    pelvo.finishLaunching();
    return qapp.exec();
}
