#pragma once

#include <QWidget>

class AppModel;
class MRouter;

// The strip at the bottom of the main column, 24 high: the status text the active
// tab's screen published (as published, digits of equal width) and, against a
// development server unless the program was started with "-nodev", the mark "dev".
class MStatusBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int HEIGHT = 24;
    static constexpr int HINT_WIDTH = 400; // before the window gives the bar its width

    MStatusBar(AppModel &app, MRouter &router, QWidget *parent = nullptr);

    QString statusText() const;
    bool devShown() const;
    // Whether the launch arguments hold "-nodev" (tests put their own in place).
    static bool noDev();
    static void setArgumentsForTests(std::optional<QStringList> arguments);

    QSize sizeHint() const override { return {HINT_WIDTH, HEIGHT}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AppModel &app;
    MRouter &router;
};
