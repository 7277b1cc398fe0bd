#pragma once

#include <QMainWindow>

#include <functional>

// The main window: the desktop's own frame around the root view and the menu
// bar. Closing it hides it (the program may live on in the tray); closed runs
// after each close so that the owner can decide whether the program ends.
class MMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int MIN_WIDTH = 1100;
    static constexpr int MIN_HEIGHT = 640;
    static constexpr int WIDTH = 1280;
    static constexpr int HEIGHT = 860;

    explicit MMainWindow(QWidget *parent = nullptr);

    std::function<void()> closed;

protected:
    void closeEvent(QCloseEvent *event) override;
};
