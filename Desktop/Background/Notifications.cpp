/*
 * Sends desktop notices over D-Bus and passes the chosen actions on to onAction. post() calls the
 * service without waiting; the reply brings the id, stored both by id, for incoming signals, and
 * by ident, for replacing or removing the notice. While a reply is on its way, pending and
 * cancelled record which post counts and whether it was withdrawn. setup() has to succeed before
 * actions or closings are heard.
 */
#include "Desktop/Background/Notifications.h"

#include "Core/Text.h"
#include "Core/data/I18n.h"
#include "Desktop/Platform/AppId.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QUuid>
#include <QVariantMap>

Notifications::Notifications(QObject *parent, const QString &connection)
    : QObject(parent), connectionName(connection)
{
}

namespace {
// An empty name means the session bus. Any other name must belong to a connection already opened
// under it, or the result is not connected.
QDBusConnection busOf(const QString &name)
{
    return name.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(name);
}
} // namespace

bool Notifications::available() const
{
    return busOf(connectionName).isConnected();
}

void Notifications::setup()
{
    // Subscribes once, so a signal is not handled twice. With no bus, listening stays false and a
    // later call can try again.
    if (listening || !available())
        return;
    QDBusConnection bus = busOf(connectionName);
    bus.connect(SERVICE, PATH, SERVICE, QStringLiteral("ActionInvoked"), this,
                SLOT(actionInvoked(uint, QString)));
    bus.connect(SERVICE, PATH, SERVICE, QStringLiteral("NotificationClosed"), this,
                SLOT(closed(uint, uint)));
    listening = true;
}

void Notifications::ask() {}

QString Notifications::bodyText(const QString &text)
{
    if (markup < 0) {
        // Asked once: a service that reads markup would take "<" or "&" in a file
        // name as markup.
        markup = 0;
        QDBusMessage call = QDBusMessage::createMethodCall(SERVICE, PATH, SERVICE,
                                                           QStringLiteral("GetCapabilities"));
        const QDBusMessage reply = busOf(connectionName).call(call, QDBus::Block, 2000);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            markup = reply.arguments().first().toStringList().contains(QStringLiteral("body-markup")) ? 1 : 0;
    }
    return markup == 1 ? text.toHtmlEscaped() : text;
}

void Notifications::say(const QString &text)
{
    if (!available())
        return;
    // A fresh ident keeps this notice from replacing another. The empty key marks it as belonging
    // to no file, and onAction receives that empty key. Actions go out in pairs of id and label.
    post(QUuid::createUuid().toString(QUuid::WithoutBraces), QString(), QStringLiteral("Pelvo"),
         I18n::t(text), {DEFAULT, QStringLiteral("Pelvo")});
}

void Notifications::folderFile(const QString &key, const QString &path, const QString &folderName)
{
    if (!available())
        return;
    // The folder's name is set apart from the sentence (first-strong isolate … pop
    // directional isolate): a Latin name would otherwise run into the Hebrew
    // letter before it and take the punctuation around it along.
    QString title = I18n::t(QStringLiteral("קובץ חדש ב{0}"));
    title.replace(QStringLiteral("{0}"), bidiIsolated(folderName));
    post(QStringLiteral("folder:") + key, key, title, QFileInfo(path).fileName(),
         {DEFAULT, QString(), ADD, I18n::t(QStringLiteral("הוספה")), IGNORE,
          I18n::t(QStringLiteral("התעלמות"))});
}

void Notifications::post(const QString &ident, const QString &key, const QString &summary,
                     const QString &body, const QStringList &actions)
{
    QDBusConnection bus = busOf(connectionName);
    // A newer notice of the same file takes the place of the one shown.
    const uint replaces = byKey.value(ident);
    // The service finds the program's name and icon through its desktop entry, and
    // shows the icon named in the call where it reads no entry.
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), appId());
    hints.insert(QStringLiteral("image-path"), ICON);
    if (!key.isEmpty())
        hints.insert(QStringLiteral("category"), CATEGORY_HINT);
    QDBusMessage call = QDBusMessage::createMethodCall(SERVICE, PATH, SERVICE, QStringLiteral("Notify"));
    // The closing -1 leaves the display time to the service.
    call << QStringLiteral("Pelvo") << replaces << ICON << summary << bodyText(body) << actions << hints
         << qint32(-1);
    // Numbers tell apart two posts of one ident: if 7 and 8 are both on their way, the reply to 7
    // finds 8 in pending and is ignored. A new post also cancels an earlier request to remove the
    // notice.
    const quint64 number = ++posts;
    pending.insert(ident, number);
    cancelled.remove(ident);
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, ident, key, number](QDBusPendingCallWatcher *w) {
                w->deleteLater();
                QDBusPendingReply<uint> reply = *w;
                if (pending.value(ident) != number)
                    return; // a later post of the same notice answers for it
                // Cleared before the error check, so a failed call does not leave the ident
                // pending.
                pending.remove(ident);
                if (reply.isError())
                    return;
                const uint id = reply.value();
                // remove() came before the id was known, so the notice is closed now and not
                // recorded.
                if (cancelled.take(ident)) {
                    QDBusMessage close = QDBusMessage::createMethodCall(
                        SERVICE, PATH, SERVICE, QStringLiteral("CloseNotification"));
                    close << id;
                    busOf(connectionName).asyncCall(close);
                    return;
                }
                keys.insert(id, key);
                byKey.insert(ident, id);
            });
}

void Notifications::remove(const QStringList &keys_)
{
    if (keys_.isEmpty() || !available())
        return;
    for (const QString &key : keys_) {
        const QString ident = QStringLiteral("folder:") + key;
        // A notice can be shown and have a replacement on its way, so both are dealt with: the
        // reply is marked for closing, and the id already known is closed below.
        if (pending.contains(ident))
            cancelled.insert(ident, true);
        const uint id = byKey.take(ident);
        if (!id)
            continue;
        // Forgotten before the close call, so the NotificationClosed signal that follows finds no
        // entry.
        keys.remove(id);
        QDBusMessage close = QDBusMessage::createMethodCall(SERVICE, PATH, SERVICE,
                                                            QStringLiteral("CloseNotification"));
        close << id;
        busOf(connectionName).asyncCall(close);
    }
}

void Notifications::actionInvoked(uint id, const QString &action)
{
    // The service's signals can also concern other programs' notices, so unknown ids are passed
    // over.
    const auto it = keys.constFind(id);
    if (it == keys.constEnd())
        return; // not one of ours
    // A copy, because the handler may call remove(), which erases the entry it points to.
    const QString key = *it;
    if (onAction)
        onAction(action, key);
}

void Notifications::closed(uint id, uint)
{
    const auto it = keys.constFind(id);
    if (it == keys.constEnd())
        return;
    // The key is read before the entry is erased. Dropping the ident makes the next notice of that
    // file a new one instead of a replacement for a closed id.
    if (!it->isEmpty())
        byKey.remove(QStringLiteral("folder:") + *it);
    keys.erase(it);
}
