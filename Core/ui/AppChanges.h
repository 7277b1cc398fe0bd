#pragma once

#include "Core/data/ApiChange.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <initializer_list>

class AppModel;

// What changed on the server, by resource: the application model's announcements.
// Every write that succeeds tells what it changed, as the transport works it out
// from the write's path (Core/data/ApiChange.h), and the model passes it on here.
// A screen's model listens to the roots of the paths it reads and reloads once per
// change that touches them; other changes leave it alone:
//
//   AppChanges::of(app).onChange(this, {ApiRoot::EXPENSES}, [this] { reload(); });
//
// A write announces itself: nothing to do after a write of the API client. A change
// that no write of this program made (the server's change mark moved, a business
// switch, the rest of an upload read on the server, the user's "refresh") is
// announced with announce(): ApiChange::everything() or ApiChange::on({roots}).
// Writes to who is signed in or which business is open are not passed on: the
// business lifecycle announces everything once the new business is in place.
// Main thread only. A screen that only follows the changes includes this header
// alone, not the model's.
class AppChanges : public QObject
{
    Q_OBJECT

public:
    AppChanges() = default;

    // The application model's announcements.
    static AppChanges &of(const AppModel &app);

    // Tells every listener that the change happened; nothing for a change of
    // nothing.
    void announce(const ApiChange &change);
    // Calls reload for every change that touches one of the roots (everything
    // does), for as long as context lives: one call per change, however many of
    // the roots it touches; none for a write the context made as its own
    // (ApiChange::writtenBy), whose answer it applied in place.
    QMetaObject::Connection onChange(const QObject *context, QStringList roots, std::function<void()> reload);
    QMetaObject::Connection onChange(const QObject *context, std::initializer_list<QStringView> roots,
                                     std::function<void()> reload);
    // From the model's end on, what holds released still have is not announced.
    void close() { closed = true; }

    // Holds the announcements back while it lives, then makes them one: a run of
    // writes (a batch of saves) has its listeners read once, at its end. Harmless
    // when the announcements go first.
    class Hold
    {
    public:
        explicit Hold(AppChanges &changes);
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;
        ~Hold();

    private:
        QPointer<AppChanges> changes;
    };

Q_SIGNALS:
    // What a write or the server changed (see announce()).
    void changed(const ApiChange &change);

private:
    // Announcements held back and the holds that live.
    ApiChange held;
    int holds = 0;
    bool closed = false;
};
