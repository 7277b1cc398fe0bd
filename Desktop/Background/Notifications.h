#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// The program's desktop notifications, through the freedesktop notification
// service (org.freedesktop.Notifications on the session bus): plain messages
// titled "Pelvo" (Background::tell), and a notice for each new file of the
// watched invoices folder with the buttons "הוספה" (add it as an expense) and
// "התעלמות" (ignore it). Each names the program's desktop entry and icon. Without a
// session bus every call does nothing.
//
// Buttons and clicks come back as the service's ActionInvoked signal and are
// handed to the owner's callbacks; a notification this process did not post is
// ignored.
class Notifications : public QObject
{
    Q_OBJECT

public:
    static inline const QString SERVICE = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString PATH = QStringLiteral("/org/freedesktop/Notifications");
    static inline const QString CATEGORY = QStringLiteral("folder_file");
    // The category as the notification service takes it: a vendor's own class
    // ("x-vendor.class"), since none of the standard categories fits a watched file.
    static inline const QString CATEGORY_HINT = QStringLiteral("x-pelvo.") + CATEGORY;
    // The program's icon in the icon theme (installed under share/icons/hicolor).
    static inline const QString ICON = QStringLiteral("pelvo");
    static inline const QString ADD = QStringLiteral("folder_add");
    static inline const QString IGNORE = QStringLiteral("folder_ignore");
    static inline const QString DEFAULT = QStringLiteral("default");

    // connection: the bus to use; empty means the session bus.
    explicit Notifications(QObject *parent = nullptr, const QString &connection = QString());

    // Listens for the service's answers. Called once by the tray agent.
    void setup();
    // The desktop asks no permission for notifications: nothing to do.
    void ask();
    // A message notification: title "Pelvo", the translated text as its body.
    void say(const QString &text);
    // The notice of a new file in the watched folder: title "קובץ חדש ב{0}" with
    // the folder's name, the file name as its body, identifier "folder:" + key.
    void folderFile(const QString &key, const QString &path, const QString &folderName);
    // Closes the shown notices of these files.
    void remove(const QStringList &keys);

    bool available() const;
    // The service's id of the notice of a file (0 when none is shown).
    uint idOf(const QString &key) const { return byKey.value(QStringLiteral("folder:") + key); }

    // What a button or a click means; key is empty for a message notification.
    std::function<void(const QString &action, const QString &key)> onAction;

private Q_SLOTS:
    void actionInvoked(uint id, const QString &action);
    void closed(uint id, uint reason);

private:
    void post(const QString &ident, const QString &key, const QString &summary, const QString &body,
              const QStringList &actions);
    QString bodyText(const QString &text);

    QString connectionName;
    bool listening = false;
    int markup = -1; // the service shows markup in bodies: -1 not asked yet
    QHash<uint, QString> keys;   // service id -> file key ("" for messages)
    QHash<QString, uint> byKey;  // identifier ("folder:" + key) -> service id
    QHash<QString, quint64> pending; // identifier -> posting number while its id is not known
    QHash<QString, bool> cancelled;  // identifiers removed before the service answered
    quint64 posts = 0;
};
