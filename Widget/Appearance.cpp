/*
 * Turns the desktop portal's colour scheme into one atomic flag that painting code reads. follow()
 * first makes a blocking read, then subscribes to the portal's change signal. Both paths decode
 * the value with schemeIsDark() and hand it to setDark(), which stores it, asks for repaints and
 * emits changed().
 */
#include "Appearance.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QWidget>

namespace {

const QString PORTAL_SERVICE = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PORTAL_PATH = QStringLiteral("/org/freedesktop/portal/desktop");
const QString PORTAL_SETTINGS = QStringLiteral("org.freedesktop.portal.Settings");
const QString APPEARANCE = QStringLiteral("org.freedesktop.appearance");
const QString COLOR_SCHEME = QStringLiteral("color-scheme");
// How long start-up waits for the portal before it paints light.
constexpr int PORTAL_TIMEOUT_MS = 400;
// Older portals wrap the value in two variants; nothing sane needs more.
constexpr int MAX_VARIANT_DEPTH = 4;

} // namespace

Appearance &Appearance::shared()
{
    static Appearance *made = new Appearance; // never destroyed: colours may resolve during exit
    return *made;
}

void Appearance::setDark(bool dark)
{
    // exchange() returns the former value, so setting the same scheme twice neither repaints nor
    // emits.
    if (isDark.exchange(dark, std::memory_order_relaxed) == dark)
        return;
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        for (QWidget *w : QApplication::topLevelWidgets())
            w->update();
    Q_EMIT changed(dark);
}

std::optional<bool> Appearance::schemeIsDark(const QVariant &value)
{
    QVariant v = value;
    // Each pass peels one wrapper: a 1 inside two variants takes two passes. A value still wrapped
    // after four is rejected below.
    for (int depth = 0; depth < MAX_VARIANT_DEPTH && v.metaType() == QMetaType::fromType<QDBusVariant>(); ++depth)
        v = v.value<QDBusVariant>().variant();
    bool ok = false;
    const uint scheme = v.toUInt(&ok);
    if (!ok || v.metaType() == QMetaType::fromType<QDBusVariant>())
        return std::nullopt;
    return scheme == 1;
}

void Appearance::follow()
{
    if (following)
        return;
    // Set before the bus is tried, so a later call does not retry a failed connection.
    following = true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage read = QDBusMessage::createMethodCall(PORTAL_SERVICE, PORTAL_PATH, PORTAL_SETTINGS, QStringLiteral("Read"));
    read << APPEARANCE << COLOR_SCHEME;
    const QDBusMessage reply = bus.call(read, QDBus::Block, PORTAL_TIMEOUT_MS);
    // An error or a timeout leaves the flag as it was; an answer that cannot be decoded sets
    // light.
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        setDark(schemeIsDark(reply.arguments().constFirst()).value_or(false));
    bus.connect(PORTAL_SERVICE, PORTAL_PATH, PORTAL_SETTINGS, QStringLiteral("SettingChanged"), this,
                SLOT(settingChanged(QString, QString, QDBusVariant)));
}

void Appearance::settingChanged(const QString &group, const QString &key, const QDBusVariant &value)
{
    // The signal also reports other settings, which must not touch the flag.
    if (group != APPEARANCE || key != COLOR_SCHEME)
        return;
    setDark(schemeIsDark(value.variant()).value_or(false));
}
