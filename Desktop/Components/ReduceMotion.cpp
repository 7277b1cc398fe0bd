/*
 * Answers whether motion should be reduced: a forced value wins, else the desktop's setting is
 * read over D-Bus and kept.
 */
#include "Desktop/Components/ReduceMotion.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariant>

namespace {

std::optional<bool> &forcedReduce()
{
    static std::optional<bool> value;
    return value;
}

// A portal value arrives wrapped in one or more D-Bus variants.
QVariant unwrap(QVariant value)
{
    // Stops after four layers, so a deeper nesting stays wrapped and fails the type check in
    // readReduceMotion.
    for (int i = 0; i < 4 && value.canConvert<QDBusVariant>(); ++i)
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

bool readReduceMotion()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    call << QStringLiteral("org.gnome.desktop.interface") << QStringLiteral("enable-animations");
    // Blocks the caller for at most 300 ms; an error or timeout counts as no reduction.
    const QDBusMessage answer = bus.call(call, QDBus::Block, 300);
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
        return false;
    const QVariant value = unwrap(answer.arguments().first());
    // The setting says animations are enabled, hence the negation: false there gives true here.
    return value.typeId() == QMetaType::Bool && !value.toBool();
}

} // namespace

namespace ReduceMotion {

bool on()
{
    // Checked before the static below, so a forced value spares the D-Bus call.
    if (forcedReduce())
        return *forcedReduce();
    static const bool desktop = readReduceMotion();
    return desktop;
}

void force(std::optional<bool> forced)
{
    // An empty optional hands the answer back to the desktop's setting.
    forcedReduce() = forced;
}

} // namespace ReduceMotion
