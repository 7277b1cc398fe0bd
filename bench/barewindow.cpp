// The start-up benchmark's anchor: the least Qt Widgets program, one label in a
// window of the application's own window size, with the same first-paint mark as
// the application (Core/StartMark.h). scripts/startup runs it interleaved with the
// application and compares; a smaller window would paint and hold less, and flatter
// nothing but the anchor.

#include "Core/StartMark.h"
#include "Desktop/Window/MMainWindow.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    StartMark::install();
    QLabel label(QStringLiteral("Pelvo"));
    label.setAlignment(Qt::AlignCenter);
    label.resize(MMainWindow::WIDTH, MMainWindow::HEIGHT);
    label.show();
    return app.exec();
}
