#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class AppPlatform;
class BankLockStore;
class MeasureSink;
class SecretStore;
class UserDefaults;

// What the program's start (Desktop/Platform/DesktopStartup.cpp, Desktop/App) asks of the
// process-wide services, which are the data layer's (Core/ui/BixolApp.h): it builds
// them and reads what the first window needs before the application model exists,
// and reaches neither the session nor the API client.
namespace AppStart {

// The secret items the session keeps, which the start reads ahead
// (BackgroundSecretStore).
QStringList secretItems();

// Builds the services once per process (BixolApp::configure).
void configure(const QString &defaultServer, std::shared_ptr<SecretStore> secrets,
               std::unique_ptr<AppPlatform> platform, const QString &userAgent,
               std::shared_ptr<MeasureSink> measureSink, std::shared_ptr<UserDefaults> defaults);

// Whether configure() has run: tests run screens over models of their own without.
bool configured();
// The configured platform services and bank lock; nothing before configure().
AppPlatform *platform();
BankLockStore *bankLock();
// The theme the user chose last, as this device keeps it ("" before configure()).
QString theme();

} // namespace AppStart
