#pragma once

#include "Core/data/models/CasesPage.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class AppModel;
class MSheet;

// The bar of the running work clock: the case and client it runs for, and the
// stop button, on the live colours. While it shows it looks, every minute and at
// once, whether the clock has run long enough to ask whether the user is still on
// the case (once per check, through the lawyers' store).
class MLwTimerBar : public QWidget
{
    Q_OBJECT

public:
    MLwTimerBar(AppModel &app, const CaseTimer &t, std::function<void()> onStop, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Lays the question whether the user still works on the case over its parent
// while the lawyers' store asks it: going on closes the question, stopping stops
// the clock through stop.
class MLwStillHost : public QObject
{
    Q_OBJECT

public:
    MLwStillHost(AppModel &app, QWidget *over, std::function<void()> stop);

private:
    void sync();

    AppModel &app;
    QPointer<QWidget> over;
    std::function<void()> stop;
    QPointer<MSheet> shown;
};
