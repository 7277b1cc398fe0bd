#pragma once

#include "Core/Task.h"
#include "Core/TaskScope.h"
#include "Core/data/records/Doc.h"

#include <QList>
#include <QObject>

#include <functional>

class AppModel;

// The documents the tray panel's shipping alerts come from, read when the panel
// shows. A failed read gives nothing: the panel keeps what it had and shows no
// error. Main thread only.
class TrayDocs : public QObject
{
    Q_OBJECT

public:
    explicit TrayDocs(AppModel &app, QObject *parent = nullptr);
    ~TrayDocs() override;
    // Its tasks use it after their awaits: held through ModelPtr (Core/TaskScope.h).
    TaskScope &taskScope() { return tasks; }

    // Reads the documents; got() receives them (a newer read replaces an older one).
    void load(std::function<void(QList<Doc>)> got);
    // Drops the read on its way: got() is not called for it.
    void drop();

private:
    Task<void> loadTask(std::function<void(QList<Doc>)> got);

    AppModel &app;
    TaskScope tasks;
};
