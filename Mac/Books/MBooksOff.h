#pragma once

#include <QWidget>

#include <functional>

class AppModel;
class MBtn;

// Shown in place of the books home while the business has not started its books:
// what the books give, and the button that starts them on the server from the
// current year, after which onStarted runs.
class MBooksOff : public QWidget
{
    Q_OBJECT

public:
    MBooksOff(AppModel &app, std::function<void()> onStarted, QWidget *parent = nullptr);
    MBtn *startButton() const { return start; }
    void begin();

private:
    AppModel &app;
    std::function<void()> onStarted;
    MBtn *start;
};
