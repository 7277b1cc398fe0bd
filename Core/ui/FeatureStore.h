#pragma once

#include "Core/Assign.h"
#include "Core/TaskScope.h"

#include <QObject>
#include <QStringList>
#include <QtGlobal>

#include <chrono>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

class AppModel;

// The base of a feature's store: the state of one feature of the open business
// (its observed fields, loaders and bookkeeping), or what the screens of a
// feature hand to each other, kept apart from AppModel. A store is one line of
// AppModel's store list, which makes it and owns it; Core/ui/AppStores.h hands it
// out (AppStores::of(app).feature<PayrollStore>(), or a named accessor such as
// AppStores::of(app).rentals()). The store reaches the session, the open business, the services and the toast
// through `app`.
//
//   class PayrollStore : public FeatureStore
//   {
//   public:
//       explicit PayrollStore(AppModel &app) : FeatureStore(app) {}
//       void forget() override; // what it holds of the business, gone
//   };
//
// forget() runs on every change of business and on sign-out: the store cancels
// the loads of the business that was open and empties what it holds of it (and
// of the user), so that nothing of one business shows in another.
//
// Every task of the store runs in its own scope. AppModel::shutdown() and
// closeDown() close the scopes of all its stores before they wait for any of them,
// so that a task cancelled late still finds the whole model in place; their
// destructors never wait.
class FeatureStore : public QObject
{
    Q_OBJECT

public:
    // The check times' "never": far enough in the past for any comparison.
    static constexpr qint64 DISTANT_PAST = std::numeric_limits<qint64>::min() / 4;

    void closeTasks() { tasks.close(); }
    bool joinTasks(std::chrono::milliseconds timeout) { return tasks.join(timeout); }
    int runningTasks() const { return tasks.running(); }
    // Calls fn from the event loop once no task of the store runs.
    void whenTasksEnd(std::function<void()> fn) { tasks.whenIdle(std::move(fn)); }

    // Forgets what the store holds of the open business and the user.
    virtual void forget() = 0;

protected:
    explicit FeatureStore(AppModel &app) : app(app) {}

    // Stores value and signals when it changed (always for a type without equality).
    template<class S, class T>
    void assign(T &field, std::type_identity_t<T> value, void (S::*changed)())
    {
        assignChanged(static_cast<S &>(*this), field, std::move(value), changed);
    }

    // Runs `read` in the store's scope for `context`, the sheet or view that waits
    // on it (TaskScope::startFor): a newer read of the same kind for the same object
    // replaces the older, the object's going cancels it (as does a store's forget()
    // that cancels its tasks), and `answered` gets the outcome only while the object
    // lives.
    //
    //   readFor<Notes>("notes", sheet, [this, id] { return openNotes(id); }, shown);
    template<class T>
    void readFor(std::string_view kind, QObject *context, std::function<Task<T>()> read,
                 std::function<void(T)> answered)
    {
        tasks.startFor(kind, context, [read = std::move(read), answered = std::move(answered)]() -> Task<void> {
            auto reading = read();
            T got = co_await std::move(reading);
            if (!Async::isCancelled())
                answered(std::move(got));
        });
    }

    // Follows the changes to `roots` written by others than the store: what it holds
    // is no longer taken as fresh (`freshAt` goes to DISTANT_PAST), whether or not its
    // screen is open, and while it holds a page (`held`) `reread` runs once the
    // change's own reads have started, unless the store's read in the slot `loading`
    // is under way then (it brings the page) or one has ended meanwhile.
    void followChanges(QStringList roots, qint64 &freshAt, std::function<bool()> held, std::string loading,
                       std::function<void()> reread);

    AppModel &app;
    TaskScope tasks;
};
