// The start-up benchmark's anchor: the least Qt Widgets program, one label in a
// window, with the same first-paint mark as the application (Core/StartMark.h).
// scripts/startup runs it interleaved with the application and compares.

#include "Core/StartMark.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    StartMark::install();
    QLabel label(QStringLiteral("Pelvo"));
    label.setAlignment(Qt::AlignCenter);
    label.show();
    return app.exec();
}
