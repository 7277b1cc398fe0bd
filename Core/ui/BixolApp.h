#pragma once

#include "Core/data/DataLayer.h"

#include <QString>

#include <memory>

class ApiCore;
class AppPlatform;
class BankLockStore;
class Http;
class Measure;
class MeasureSink;
class SecretStore;
class SessionStore;
class UserDefaults;

// The process-wide holder of the services built at start-up. Made once, before
// the application model, and kept until the process ends.
class BixolApp
{
public:
    // The one holder; nothing until configure() has run.
    static BixolApp *instance();

    // The shared level of the start-up: builds the session store, chooses the
    // language, builds the transport, the API client, the usage events and the
    // bank-lock store, and publishes the holder. defaults is the user-defaults
    // store (the standard one in the program). Runs once per process.
    static BixolApp &configure(const QString &defaultServer, std::shared_ptr<SecretStore> secrets,
                               std::unique_ptr<AppPlatform> platform, const QString &userAgent,
                               std::shared_ptr<MeasureSink> measureSink,
                               std::shared_ptr<UserDefaults> defaults);

    SessionStore &store() const { return *store_; }
    Http &http() const { return *http_; }
    ApiCore &api() const { return *api_; }
    Measure &measure() const { return *measure_; }
    AppPlatform &platform() const { return *platform_; }
    BankLockStore &bankLock() const { return *bankLock_; }

    ~BixolApp();

private:
    BixolApp() = default;
    BixolApp(const BixolApp &) = delete;
    BixolApp &operator=(const BixolApp &) = delete;

    std::unique_ptr<SessionStore> store_;
    std::unique_ptr<Http> http_;
    std::unique_ptr<ApiCore> api_;
    std::unique_ptr<Measure> measure_;
    std::unique_ptr<AppPlatform> platform_;
    std::unique_ptr<BankLockStore> bankLock_;
};
