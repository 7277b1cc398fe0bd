// pelvo-web: the tax authority's consent pages in a window of their own, started
// by the application when the consent window opens (see Web/WebRelay.h). The web
// engine, its GL context and the pages' content live in this process alone.

#include "Web/WebRelay.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    // The pipe's two ends move off the standard descriptors before anything
    // starts: the web engine's helper processes inherit those, and whatever they
    // print must never pass for a message. Standard output becomes the error
    // stream, standard input nothing.
    const int in = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
    const int out = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (in < 0 || out < 0)
        return 2;
    const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (nothing >= 0) {
        ::dup2(nothing, STDIN_FILENO);
        ::close(nothing);
    }
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    // A write to an application that went fails instead of ending the program
    // unannounced; the relay ends it in order.
    std::signal(SIGPIPE, SIG_IGN);

    // The web engine shares GL contexts with Qt's: set before the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelvo"));
    QApplication::setOrganizationName(QStringLiteral("Pelvo"));
    // The window belongs to the application's desktop entry (its icon, its group).
    QGuiApplication::setDesktopFileName(QStringLiteral("pelvo"));
    QApplication::setQuitOnLastWindowClosed(false);

    WebRelay relay(in, out);
    QObject::connect(&relay, &WebRelay::finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    return app.exec();
}
