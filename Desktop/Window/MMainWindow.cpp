/*
 * Sizes and centres the window once, when it is made, and turns each close into a delayed call to
 * the owner's callback.
 */
#include "Desktop/Window/MMainWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

MMainWindow::MMainWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("Pelvo"));
    setMinimumSize(MIN_WIDTH, MIN_HEIGHT);
    resize(WIDTH, HEIGHT);
    // Centred on the screen it opens on, never larger than what that screen offers.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect free = screen->availableGeometry();
        // The minimum is applied last and wins: with 1000 × 700 free, 1280 × 860 is cut to 1000 ×
        // 700, then widened to 1100 × 700.
        QRect frame(QPoint(0, 0), size().boundedTo(free.size()).expandedTo(minimumSize()));
        frame.moveCenter(free.center());
        setGeometry(frame);
    }
}

void MMainWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (closed)
        QTimer::singleShot(0, this, [this] {
            // Runs from the event loop after the close, so both conditions are tested again: the
            // window may have been shown anew.
            if (closed && !isVisible())
                closed();
        });
}
