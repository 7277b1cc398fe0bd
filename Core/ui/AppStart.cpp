/*
 * Passes the start-up's requests on to BixolApp, the one holder of the services. What reads from
 * the holder asks configured() first and gives null or an empty string without it; secretItems()
 * needs no holder, so it can be asked before configure().
 */
#include "Core/ui/AppStart.h"

#include "Core/data/SessionStore.h"
#include "Core/ui/AppPlatform.h"
#include "Core/ui/BixolApp.h"

namespace AppStart {

QStringList secretItems()
{
    return SessionStore::SECRET_ITEMS;
}

void configure(const QString &defaultServer, std::shared_ptr<SecretStore> secrets,
               std::unique_ptr<AppPlatform> platform, const QString &userAgent,
               std::shared_ptr<MeasureSink> measureSink, std::shared_ptr<UserDefaults> defaults)
{
    // defaults must not be null: BixolApp dereferences it to build the bank-lock store.
    BixolApp::configure(defaultServer, std::move(secrets), std::move(platform), userAgent, std::move(measureSink),
                        std::move(defaults));
}

bool configured()
{
    return BixolApp::instance() != nullptr;
}

AppPlatform *platform()
{
    return configured() ? &BixolApp::instance()->platform() : nullptr;
}

BankLockStore *bankLock()
{
    return configured() ? &BixolApp::instance()->bankLock() : nullptr;
}

QString theme()
{
    return configured() ? BixolApp::instance()->store().theme() : QString();
}

} // namespace AppStart
