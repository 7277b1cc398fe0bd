#include "Core/UserDefaults.h"
#include "Core/data/BankLockStore.h"
#include "Core/data/I18n.h"
#include "Core/data/SecretStore.h"
#include "Core/data/SessionStore.h"
#include "Core/ui/AppPlatform.h"
#include "Core/ui/BixolApp.h"
#include "tests/TestMain.h"

#include <QTest>

namespace {
class NoPlatform : public AppPlatform
{
public:
    Task<std::optional<QUrl>> webAuth(QUrl, QString) override { co_return std::nullopt; }
};
} // namespace

// The start-up's shared level runs once per process, so one test covers it.
class TestBixolApp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void configureBuildsAndPublishesEverything()
    {
        QVERIFY(!BixolApp::instance());
        auto secrets = std::make_shared<MemorySecretStore>();
        secrets->set(QStringLiteral("banklock"), QStringLiteral("{}"));
        secrets->set(QStringLiteral("session"), QStringLiteral("sid=old"));
        auto defaults = std::make_shared<MemoryUserDefaults>();
        defaults->setText(QStringLiteral("lang"), QStringLiteral("en"));

        BixolApp &app = BixolApp::configure(QStringLiteral("https://server.example"), secrets,
                                            std::make_unique<NoPlatform>(), QStringLiteral("UA"),
                                            nullptr, defaults);
        QCOMPARE(BixolApp::instance(), &app);
        QCOMPARE(app.store().serverUrl(), QStringLiteral("https://server.example"));
        // The saved choice decided the language before the transport existed.
        QCOMPARE(I18n::lang(), QStringLiteral("en"));
        // First launch: the session items and the bank-lock secret are gone, marks stored.
        QCOMPARE(secrets->get(QStringLiteral("session")), std::nullopt);
        QCOMPARE(secrets->get(QStringLiteral("banklock")), std::nullopt);
        QVERIFY(defaults->flag(QStringLiteral("installed")));
        QVERIFY(defaults->flag(QStringLiteral("banklock.installed")));
        // One secret store serves both stores.
        QCOMPARE(&app.store().secrets(), &app.bankLock().secrets());
    }
};

PELVO_TEST_GUILESS_MAIN(TestBixolApp)
#include "tst_bixolapp.moc"
