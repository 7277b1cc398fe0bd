/*
 * Works out whether light or dark is in force from the stored choice and the desktop's scheme,
 * then pushes the result to the application. Both setters, the portal's first answer and its later
 * signals end in apply(), the one place that writes darkNow. It stores the new value before it
 * builds the palette, asks windows to repaint and emits changed(), so whoever reacts already reads
 * the new state. Only darkNow is atomic; the choice and the desktop's flag are plain members and
 * belong to the theme's own thread.
 */
#include "Desktop/Style/Theme.h"

#include "Core/data/I18n.h"
#include "Desktop/Style/Palette.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QPalette>
#include <QWidget>

namespace {

const QString PORTAL_SERVICE = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PORTAL_PATH = QStringLiteral("/org/freedesktop/portal/desktop");
const QString PORTAL_SETTINGS = QStringLiteral("org.freedesktop.portal.Settings");
const QString APPEARANCE = QStringLiteral("org.freedesktop.appearance");
const QString COLOR_SCHEME = QStringLiteral("color-scheme");
// How long start-up waits for the portal's first answer before it paints light.
constexpr int PORTAL_TIMEOUT_MS = 400;
// Older portals wrap the value in two variants; nothing sane needs more.
constexpr int MAX_VARIANT_DEPTH = 4;

} // namespace

Theme &Theme::shared()
{
    // The initialiser runs once even when several threads arrive together; the others wait for it.
    static Theme *theme = [] {
        auto *made = new Theme; // never destroyed: colours may resolve during exit
        // A colour first resolved on a worker thread must not leave the theme there.
        if (QCoreApplication *app = QCoreApplication::instance(); app && made->thread() != app->thread())
            made->moveToThread(app->thread());
        return made;
    }();
    return *theme;
}

Theme::Theme() = default;

void Theme::setChoice(const QString &choice)
{
    // Unknown text becomes "system", so the member holds one of three values and apply() need only
    // compare with two.
    chosen = choice == QLatin1String("light") || choice == QLatin1String("dark") ? choice
                                                                               : QStringLiteral("system");
    apply(false);
}

void Theme::setSystemDark(bool isDark)
{
    desktopDark = isDark;
    apply(false);
}

std::optional<bool> Theme::schemeIsDark(const QVariant &value)
{
    QVariant v = value;
    // Takes off one wrapper per pass: a 1 inside two variants is bare after two. The bound stops
    // endless nesting, and a value still wrapped after four passes counts as unreadable below.
    for (int depth = 0; depth < MAX_VARIANT_DEPTH && v.metaType() == QMetaType::fromType<QDBusVariant>();
         ++depth)
        v = v.value<QDBusVariant>().variant();
    bool ok = false;
    const uint scheme = v.toUInt(&ok);
    if (!ok || v.metaType() == QMetaType::fromType<QDBusVariant>())
        return std::nullopt;
    return scheme == 1;
}

void Theme::followDesktop()
{
    if (following)
        return;
    // Set before the bus is tried, so a later call does nothing even if this one found no bus.
    following = true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        QDBusMessage read =
            QDBusMessage::createMethodCall(PORTAL_SERVICE, PORTAL_PATH, PORTAL_SETTINGS, QStringLiteral("Read"));
        read << APPEARANCE << COLOR_SCHEME;
        // Blocks the calling thread, for 400 ms at most. An error other than NoReply leaves the
        // desktop's flag as it was and is not asked again.
        const QDBusMessage reply = bus.call(read, QDBus::Block, PORTAL_TIMEOUT_MS);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            desktopDark = schemeIsDark(reply.arguments().constFirst()).value_or(false);
        } else if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply")) {
            // A portal still starting up: paint light now, take its answer when it comes.
            auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(read), this);
            connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
                const QDBusMessage late = w->reply();
                if (late.type() == QDBusMessage::ReplyMessage && !late.arguments().isEmpty())
                    setSystemDark(schemeIsDark(late.arguments().constFirst()).value_or(false));
                w->deleteLater();
            });
        }
        // Subscribed even when the read failed, so a portal that appears later is still heard. The
        // slot is matched by its text at run time: renaming it or changing its parameters compiles
        // but breaks the connection.
        bus.connect(PORTAL_SERVICE, PORTAL_PATH, PORTAL_SETTINGS, QStringLiteral("SettingChanged"), this,
                    SLOT(portalSettingChanged(QString, QString, QDBusVariant)));
    }
    // Forced because darkNow starts as false: a light result is no change, yet the palette still
    // has to be set once.
    apply(true);
}

void Theme::portalSettingChanged(const QString &group, const QString &key, const QDBusVariant &value)
{
    // The signal carries other settings too; only the colour scheme matters here.
    if (group != APPEARANCE || key != COLOR_SCHEME)
        return;
    setSystemDark(schemeIsDark(value.variant()).value_or(false));
}

void Theme::apply(bool force)
{
    // The desktop counts only under "system": with a dark desktop, "light" gives false and
    // "system" gives true.
    const bool next = chosen == QLatin1String("dark") || (chosen != QLatin1String("light") && desktopDark);
    // exchange() hands back the old value in the same step. Relaxed order is enough, as no other
    // data is published through this flag.
    const bool was = darkNow.exchange(next, std::memory_order_relaxed);
    if (was == next && !force)
        return;
    // Without a QApplication there are no widgets or palette to touch, but the signal below still
    // goes out.
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        applyApplicationPalette();
        for (QWidget *w : QApplication::topLevelWidgets())
            w->update();
    }
    // A forced call that switches nothing stays silent.
    if (was != next)
        Q_EMIT changed(next);
}

// Reads dark(), so it must run after apply() has stored the new value. Each pair is fixed to one
// colour here, which is why every switch builds the palette again.
void Theme::applyApplicationPalette()
{
    const Palette &c = W::c();
    const bool d = dark();
    QPalette pal;
    const auto set = [&pal, d](QPalette::ColorRole role, const Color &color) {
        pal.setColor(QPalette::All, role, color.resolve(d));
    };
    set(QPalette::Window, c.bg);
    set(QPalette::WindowText, c.rootInk);
    set(QPalette::Base, c.card);
    set(QPalette::AlternateBase, c.deskBgAlt);
    set(QPalette::Text, c.ink);
    set(QPalette::PlaceholderText, c.muted);
    set(QPalette::Button, c.soft);
    set(QPalette::ButtonText, c.ink);
    set(QPalette::BrightText, c.white);
    set(QPalette::Highlight, c.deskBlue);
    set(QPalette::HighlightedText, c.white);
    set(QPalette::ToolTipBase, c.raised);
    set(QPalette::ToolTipText, c.ink);
    set(QPalette::Link, c.link);
    set(QPalette::LinkVisited, c.link);
    set(QPalette::Light, c.card);
    set(QPalette::Midlight, c.deskBar);
    set(QPalette::Mid, c.deskLine);
    set(QPalette::Dark, c.icon);
    set(QPalette::Shadow, c.scrim);
    // These follow the calls above because QPalette::All also writes the disabled group and would
    // overwrite them.
    pal.setColor(QPalette::Disabled, QPalette::Text, c.muted.resolve(d));
    pal.setColor(QPalette::Disabled, QPalette::WindowText, c.muted.resolve(d));
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, c.muted.resolve(d));
    QApplication::setPalette(pal);
}

bool Theme::rtl()
{
    const QString lang = I18n::lang();
    return lang == QLatin1String("he") || lang == QLatin1String("ar");
}

Qt::LayoutDirection Theme::direction()
{
    return rtl() ? Qt::RightToLeft : Qt::LeftToRight;
}
