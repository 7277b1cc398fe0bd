#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/CasesPage.h"
#include "Core/ui/cases/CaseSheets.h"
#include "Desktop/Components/MSheet.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class AppModel;
class MBtn;
class MField;
class MText;

// The bar of the running work clock: the running time, the client, the case
// and its billing unit, the stop button, and once three hours have passed since
// the start or the last confirmation, the link that asks whether work goes on.
// It redraws every second on the task layer's clock while it shows, and raises
// the question itself once per confirmation stamp.
class MCaseTimerBar : public QWidget
{
    Q_OBJECT

public:
    MCaseTimerBar(AppModel &app, const CaseTimer &t, std::function<void()> onStop, QWidget *parent = nullptr);
    ~MCaseTimerBar() override;

    QString elapsedText() const;
    bool due() const { return isDue; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void tick();
    void schedule();

    AppModel &app;
    CaseTimer t;
    MText *elapsed;
    QWidget *ask;
    bool isDue = false;
    bool looked = false;
    quint64 pending = 0;
};

// The question whether work on the case still goes on: the running time, when
// it started, and the time work really ended, to stop the clock at.
class MCaseStillSheet : public MSheet
{
    Q_OBJECT

public:
    MCaseStillSheet(AppModel &app, const CaseTimer &t, std::function<void()> onClose, std::function<void()> onKeep,
                  std::function<void(const CaseReply &)> onStopped, QWidget *layer);
    ~MCaseStillSheet() override;

    StillSheetModel &model() const { return *m; }
    MField *atField() const { return at; }

private:
    void sync();
    void tick();

    ModelPtr<StillSheetModel> m;
    MField *at;
    MText *running;
    MText *error;
    MBtn *stop;
    quint64 pending = 0;
};

// Lays the question over the cases list while the lawyers' store asks it and a
// clock runs; folds its answers into the store.
class MCaseStillHost : public QObject
{
    Q_OBJECT

public:
    MCaseStillHost(AppModel &app, QWidget *over);

    MCaseStillSheet *shown() const { return sheet; }

private:
    void sync();

    AppModel &app;
    QPointer<QWidget> over;
    QPointer<MCaseStillSheet> sheet;
};
