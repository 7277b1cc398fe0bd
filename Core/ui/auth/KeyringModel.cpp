/*
 * Turns the secret store's report of a missing keyring, which may come from another thread, into
 * one question on the main thread and passes the answer to the session.
 */
#include "Core/ui/auth/KeyringModel.h"

#include "Core/data/SessionStore.h"
#include "Core/ui/AppServices.h"

#include <QCoreApplication>
#include <QPointer>

KeyringModel::KeyringModel(AppModel &app, QObject *parent) : QObject(parent), app(app)
{
    SecretStore &secrets = sessionOf(app).secrets();
    // The store tells from its own thread; the answer to that is the main thread's.
    secrets.onAwaitingKeyring([self = QPointer<KeyringModel>(this)] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self] {
                if (self)
                    self->heard();
            },
            Qt::QueuedConnection);
    });
    // Read after the callback is set, so a wait that began earlier still counts; a report queued
    // meanwhile finds waiting true and heard() drops it.
    waiting = secrets.awaitsKeyring();
}

KeyringModel::~KeyringModel()
{
    sessionOf(app).secrets().onAwaitingKeyring({});
}

void KeyringModel::heard()
{
    if (waiting || !sessionOf(app).secrets().awaitsKeyring())
        return;
    waiting = true;
    Q_EMIT changed();
}

void KeyringModel::answer(bool make)
{
    if (!waiting)
        return;
    waiting = false;
    sessionOf(app).setMakeKeyring(make);
    Q_EMIT changed();
}
