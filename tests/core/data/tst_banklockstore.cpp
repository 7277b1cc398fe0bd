/*
 * Checks that constructing a BankLockStore deletes the "banklock" secret when the
 * "banklock.installed" mark is absent and keeps it when the mark is there. Each row plants a
 * secret and a mark, builds one store, then a second over the same secrets and defaults.
 */
#include "Core/data/BankLockStore.h"
#include "tests/TestMain.h"

#include <QJsonValue>
#include <QTest>

class TestBankLockStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstLaunchClearsTheOldSecret_data()
    {
        QTest::addColumn<QJsonValue>("mark"); // undefined: absent
        QTest::addColumn<bool>("cleared");
        QTest::newRow("no mark") << QJsonValue(QJsonValue::Undefined) << true;
        QTest::newRow("true") << QJsonValue(true) << false;
        // The presence of the mark counts, not its value, so a stored false keeps the secret just
        // as true does.
        QTest::newRow("stored false counts") << QJsonValue(false) << false;
    }

    void firstLaunchClearsTheOldSecret()
    {
        QFETCH(QJsonValue, mark);
        QFETCH(bool, cleared);
        auto secrets = std::make_shared<MemorySecretStore>();
        secrets->set(QStringLiteral("banklock"), QStringLiteral("{\"b1\":\"old\"}"));
        MemoryUserDefaults defaults;
        defaults.setValue(QStringLiteral("banklock.installed"), mark);

        BankLockStore store(secrets, defaults);
        QCOMPARE(!secrets->get(QStringLiteral("banklock")).has_value(), cleared);
        // Must hold in every row: without the mark, the second store below would take itself for a
        // first launch and delete "new".
        QVERIFY(defaults.contains(QStringLiteral("banklock.installed")));

        // The next start deletes nothing.
        secrets->set(QStringLiteral("banklock"), QStringLiteral("new"));
        BankLockStore again(secrets, defaults);
        QCOMPARE(secrets->get(QStringLiteral("banklock")), std::optional<QString>(QStringLiteral("new")));
    }
};

PELVO_TEST_GUILESS_MAIN(TestBankLockStore)
#include "tst_banklockstore.moc"
