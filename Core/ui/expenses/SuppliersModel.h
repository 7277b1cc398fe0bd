#pragma once

#include "Core/Task.h"
#include "Core/TaskScope.h"
#include "Core/data/records/Expense.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class AppModel;

// The suppliers page's model: the suppliers the recorded expenses name, the
// largest sum before VAT first. Each load() reads the list again (a newer load
// replaces one still running); a failure keeps a list already read and gives
// its message in `error`. Main thread only.
class SuppliersModel : public QObject
{
    Q_OBJECT

public:
    explicit SuppliersModel(AppModel &app, QObject *parent = nullptr);
    ~SuppliersModel() override;
    // Its tasks use it after their awaits: held through ModelPtr (Core/TaskScope.h).
    TaskScope &taskScope() { return tasks; }

    const std::optional<QList<Supplier>> &suppliers() const { return list; }
    const std::optional<QString> &error() const { return failure; }

    // Starts a read and returns at once.
    void load();
    // Drops the read under way (the page went out of sight).
    void stop();

Q_SIGNALS:
    // The list or the error changed.
    void changed();

private:
    Task<void> loadTask();

    AppModel &app;
    std::optional<QList<Supplier>> list;
    std::optional<QString> failure;
    TaskScope tasks;
};
