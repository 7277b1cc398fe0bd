#include "Core/ui/BixolApp.h"

#include "Core/UserDefaults.h"
#include "Core/data/BankLockStore.h"
#include "Core/data/ApiCore.h"
#include "Core/data/Http.h"
#include "Core/data/I18n.h"
#include "Core/data/Measure.h"
#include "Core/data/SessionStore.h"
#include "Core/ui/AppPlatform.h"

#include <QLocale>

namespace {
// Written once by configure() on the main thread, before the application model
// exists; only read afterwards.
BixolApp *theInstance = nullptr;
} // namespace

BixolApp *BixolApp::instance()
{
    return theInstance;
}

BixolApp::~BixolApp() = default;

BixolApp &BixolApp::configure(const QString &defaultServer, std::shared_ptr<SecretStore> secrets,
                              std::unique_ptr<AppPlatform> platform, const QString &userAgent,
                              std::shared_ptr<MeasureSink> measureSink,
                              std::shared_ptr<UserDefaults> defaults)
{
    Q_ASSERT(!theInstance);
    auto *app = new BixolApp; // lives until the process ends
    app->store_ = std::make_unique<SessionStore>(defaultServer, secrets, defaults);
    // The language is in force before anything that sends it exists.
    I18n::decide(app->store_->langChoice(), I18n::deviceLanguages());
    app->http_ = std::make_unique<Http>(*app->store_, userAgent);
    app->api_ = std::make_unique<ApiCore>(*app->http_);
    app->measure_ = std::make_unique<Measure>(std::move(measureSink), *app->store_);
    app->platform_ = std::move(platform);
    app->bankLock_ = std::make_unique<BankLockStore>(secrets, *defaults);
    theInstance = app;
    return *app;
}
