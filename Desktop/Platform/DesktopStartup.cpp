#include "Desktop/Platform/DesktopStartup.h"

#include "Core/UserDefaults.h"
#include "Core/Text.h"
#include "Core/data/BackgroundSecretStore.h"
#include "Core/data/BankLockStore.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/auth/BrowserSignIn.h"
#include "Core/ui/AppStart.h"
#include "Desktop/Platform/DesktopPlatform.h"
#include "Desktop/Style/RubikFont.h"
#include "Shared/KeychainSecretStore.h"

#include <QSysInfo>
#include <QVersionNumber>

#ifndef PELVO_BUILD_NUMBER
#define PELVO_BUILD_NUMBER ""
#endif
#ifndef PELVO_DEFAULT_SERVER
#define PELVO_DEFAULT_SERVER "https://app.pelvo.co.il"
#endif

namespace {

QString shortVersion()
{
    const QString v = QStringLiteral(PELVO_VERSION);
    return v.isEmpty() ? QStringLiteral("1.0") : v;
}

// The server the program talks to when none is chosen. PELVO_SERVER lets a
// developer (and the demo script) point a run at another one.
QString defaultServer()
{
    const QString fromEnv = qEnvironmentVariable("PELVO_SERVER");
    return fromEnv.isEmpty() ? QStringLiteral(PELVO_DEFAULT_SERVER) : fromEnv;
}

} // namespace

QString appBuildOf(const QString &buildNumber)
{
    const auto n = toIntOrNull(buildNumber);
    return n && *n > 1 ? buildNumber : QString();
}

QString appBuild()
{
    return appBuildOf(QStringLiteral(PELVO_BUILD_NUMBER));
}

QString userAgentOf(const QString &build, const QString &shortVersion, const QString &systemName,
                    int major, int minor)
{
    return QStringLiteral("Bixol-macOS/") + (build.isEmpty() ? shortVersion : build) + QStringLiteral(" (")
        + systemName + QLatin1Char(' ') + QString::number(major) + QLatin1Char('.')
        + QString::number(minor) + QStringLiteral("; Linux)");
}

QString userAgent()
{
    // The running system and its version, never the patch number.
    QString name = QSysInfo::productType();
    QVersionNumber version = QVersionNumber::fromString(QSysInfo::productVersion());
    if (name.isEmpty() || name == QLatin1String("unknown") || version.isNull()) {
        name = QSysInfo::kernelType();
        version = QVersionNumber::fromString(QSysInfo::kernelVersion());
    }
    return userAgentOf(appBuild(), shortVersion(), name, version.majorVersion(), version.minorVersion());
}

void configurePelvo()
{
    RubikFont::registerFont();
    // The keyring may block for as long as its unlock prompt is up: it is asked on
    // a thread of its own, and the items the start needs are read ahead (the two
    // pending sign-in items are the application model's).
    auto keyring = std::make_shared<KeychainSecretStore>(QStringLiteral("com.tolen.bixol.session"));
    QStringList items = AppStart::secretItems();
    items << QString::fromLatin1(BankLockStore::ITEM) << QString::fromLatin1(BrowserSignIn::PENDING_ITEM)
          << QString::fromLatin1(BrowserSignIn::APPLE_VERIFIER_ITEM);
    auto secrets = std::make_shared<BackgroundSecretStore>(keyring, items);
    AppStart::configure(defaultServer(), secrets, std::make_unique<DesktopPlatform>(), userAgent(), nullptr,
                        UserDefaults::standard());
}
