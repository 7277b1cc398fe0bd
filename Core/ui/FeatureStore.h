#pragma once

#include "Core/Assign.h"
#include "Core/TaskScope.h"

#include <QObject>
#include <QtGlobal>

#include <chrono>
#include <limits>
#include <utility>

class AppModel;

// The base of a feature's store: the state of one feature of the open business
// (its observed fields, loaders and bookkeeping), kept apart from AppModel, which
// makes the store, owns it and hands it out through an accessor (app.rentals()).
// The store reaches the session, the open business, the services and the toast
// through `app`.
//
// Every task of the store runs in its own scope. AppModel::shutdown() closes the
// scopes of all its stores before it waits for any of them, so that a task
// cancelled late still finds the whole model in place; their destructors never wait.
class FeatureStore : public QObject
{
    Q_OBJECT

public:
    // The check times' "never": far enough in the past for any comparison.
    static constexpr qint64 DISTANT_PAST = std::numeric_limits<qint64>::min() / 4;

    void closeTasks() { tasks.close(); }
    bool joinTasks(std::chrono::milliseconds timeout) { return tasks.join(timeout); }

protected:
    explicit FeatureStore(AppModel &app) : app(app) {}

    // Stores value and signals when it changed (always for a type without equality).
    template<class S, class T>
    void assign(T &field, std::type_identity_t<T> value, void (S::*changed)())
    {
        assignChanged(static_cast<S &>(*this), field, std::move(value), changed);
    }

    AppModel &app;
    TaskScope tasks;
};
