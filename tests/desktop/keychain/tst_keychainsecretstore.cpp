// Runs against a real gnome-keyring on a private session bus (see the .sh beside it).
#include "Shared/KeychainSecretStore.h"

#include "Core/Task.h"
#include "Core/data/BackgroundSecretStore.h"
#include "tests/LibraryLoaded.h"
#include "tests/server/Hang.h"

#include <QCoreApplication>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

static bool lockKeyring();
static bool dropDefaultKeyring();

class TestKeychainSecretStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTripThroughTheKeyring()
    {
        const QString service = QStringLiteral("test.roundtrip");
        {
            KeychainSecretStore writer(service);
            writer.set(QStringLiteral("session"), QStringLiteral("sid=abc123"));
            writer.set(QStringLiteral("hebrew"), QStringLiteral("סוד ₪"));
            writer.set(QStringLiteral("empty"), QString());
        }
        KeychainSecretStore reader(service);
        QCOMPARE(reader.get(QStringLiteral("session")), std::optional<QString>(QStringLiteral("sid=abc123")));
        QCOMPARE(reader.get(QStringLiteral("hebrew")), std::optional<QString>(QStringLiteral("סוד ₪")));
        // An empty text is a stored value, not an absent one.
        QCOMPARE(reader.get(QStringLiteral("empty")), std::optional<QString>(QString()));

        // Another service does not see these items.
        KeychainSecretStore other(QStringLiteral("test.other"));
        QCOMPARE(other.get(QStringLiteral("session")), std::nullopt);
    }

    void readsEachKeyOnce()
    {
        KeychainSecretStore store(QStringLiteral("test.once"));
        QCOMPARE(store.get(QStringLiteral("never")), std::nullopt);
        const int afterFirst = store.keyringCalls();
        QCOMPARE(afterFirst, 1);
        QCOMPARE(store.get(QStringLiteral("never")), std::nullopt);
        QCOMPARE(store.keyringCalls(), afterFirst);

        store.set(QStringLiteral("k"), QStringLiteral("v"));
        const int afterSet = store.keyringCalls();
        QCOMPARE(store.get(QStringLiteral("k")), std::optional<QString>(QStringLiteral("v")));
        QCOMPARE(store.keyringCalls(), afterSet);
    }

    void storingNothingDeletes()
    {
        const QString service = QStringLiteral("test.delete");
        {
            KeychainSecretStore store(service);
            store.set(QStringLiteral("trust_cookie"), QStringLiteral("t=1"));
            store.set(QStringLiteral("trust_cookie"), std::nullopt);
            const int calls = store.keyringCalls();
            QCOMPARE(store.get(QStringLiteral("trust_cookie")), std::nullopt);
            QCOMPARE(store.keyringCalls(), calls);
        }
        KeychainSecretStore fresh(service);
        QCOMPARE(fresh.get(QStringLiteral("trust_cookie")), std::nullopt);
    }

    // As the program uses it: behind the background store, which writes on its own
    // thread and reads the start's items ahead.
    void behindTheBackgroundStore()
    {
        const QString service = QStringLiteral("test.background");
        {
            auto keyring = std::make_shared<KeychainSecretStore>(service);
            BackgroundSecretStore secrets(keyring, {QStringLiteral("session")});
            Async::waitFor(secrets.loaded(std::chrono::seconds(30)));
            QCOMPARE(secrets.get(QStringLiteral("session")), std::nullopt);
            secrets.set(QStringLiteral("session"), QStringLiteral("sid=bg"));
            secrets.set(QStringLiteral("trust_cookie"), QStringLiteral("t_trust=1"));
            secrets.set(QStringLiteral("trust_cookie"), std::nullopt);
            QCOMPARE(secrets.get(QStringLiteral("session")), std::optional<QString>(QStringLiteral("sid=bg")));
            QVERIFY(!secrets.declined());
        } // the destructor lets the queued writes finish
        auto keyring = std::make_shared<KeychainSecretStore>(service);
        BackgroundSecretStore secrets(keyring, {QStringLiteral("session"), QStringLiteral("trust_cookie")});
        Async::waitFor(secrets.loaded(std::chrono::seconds(30)));
        QCOMPARE(secrets.get(QStringLiteral("session")), std::optional<QString>(QStringLiteral("sid=bg")));
        QCOMPARE(secrets.get(QStringLiteral("trust_cookie")), std::nullopt);
        QCOMPARE(keyring->keyringCalls(), 2);
    }

    // Last, as it leaves the keyring locked: a locked keyring whose unlock prompt
    // is turned down (no prompter can show it here) is not asked again in this run,
    // so a later sign-in raises no second prompt; the values live in memory.
    void dismissedPromptIsNotRaisedAgain()
    {
        const QString service = QStringLiteral("test.dismissed");
        {
            KeychainSecretStore writer(service);
            writer.set(QStringLiteral("session"), QStringLiteral("sid=old"));
        }
        QVERIFY(lockKeyring());
        KeychainSecretStore store(service);
        store.setCallLimit(std::chrono::seconds(20));
        QCOMPARE(store.get(QStringLiteral("session")), std::nullopt);
        const int calls = store.keyringCalls();
        store.set(QStringLiteral("session"), QStringLiteral("sid=new"));
        store.set(QStringLiteral("trust_cookie"), QStringLiteral("t_trust=1"));
        QCOMPARE(store.keyringCalls(), calls);
        QCOMPARE(store.get(QStringLiteral("session")), std::optional<QString>(QStringLiteral("sid=new")));
    }

    // The keyring still locked (see above) and nothing of this service in it: the
    // read raises no prompt, the first write does, and once that one is turned down
    // neither the next sign-in's write nor a sign-out's delete raises another.
    void dismissedWritePromptIsNotRaisedAgain()
    {
        KeychainSecretStore store(QStringLiteral("test.fresh"));
        store.setCallLimit(std::chrono::seconds(20));
        QCOMPARE(store.get(QStringLiteral("session")), std::nullopt);
        QVERIFY(!store.declined());
        store.set(QStringLiteral("session"), QStringLiteral("sid=1"));
        QVERIFY(store.declined());
        const int calls = store.keyringCalls();
        store.set(QStringLiteral("session"), std::nullopt); // signing out
        store.set(QStringLiteral("session"), QStringLiteral("sid=2")); // signing in again
        QCOMPARE(store.keyringCalls(), calls);
        QCOMPARE(store.get(QStringLiteral("session")), std::optional<QString>(QStringLiteral("sid=2")));
    }

    // No keyring at all to write into (a new user's desktop): the write asks to
    // make one, and once that is turned down nothing raises it again in this run.
    void declinedNewKeyringIsNotAskedAgain()
    {
        QVERIFY(dropDefaultKeyring());
        KeychainSecretStore store(QStringLiteral("test.nokeyring"));
        store.setCallLimit(std::chrono::seconds(20));
        QCOMPARE(store.get(QStringLiteral("session")), std::nullopt);
        store.set(QStringLiteral("session"), QStringLiteral("sid=1"));
        QVERIFY(store.declined());
        const int calls = store.keyringCalls();
        store.set(QStringLiteral("session"), std::nullopt);
        store.set(QStringLiteral("session"), QStringLiteral("sid=2"));
        QCOMPARE(store.keyringCalls(), calls);
        QCOMPARE(store.get(QStringLiteral("session")), std::optional<QString>(QStringLiteral("sid=2")));
    }

    // In a child process: the values live in memory, and the keyring's library is
    // never loaded, whether there is no bus at all or a bus without a Secret Service
    // (one that runs none and starts none, as on a desktop without a keyring).
    void noSecretServiceKeepsSecretsInMemory_data()
    {
        QTest::addColumn<bool>("privateBus");
        QTest::newRow("no session bus") << false;
        QTest::newRow("a bus without a secret service") << true;
    }
    void noSecretServiceKeepsSecretsInMemory()
    {
        QFETCH(bool, privateBus);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString program = QCoreApplication::applicationFilePath();
        QStringList args{QStringLiteral("--unreachable-child")};
        if (privateBus) {
            const QString runner = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
            QVERIFY(!runner.isEmpty());
            QFile config(dir.filePath(QStringLiteral("bus.conf")));
            QVERIFY(config.open(QIODevice::WriteOnly));
            config.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                                        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                        "<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                                        "<policy context=\"default\"><allow send_destination=\"*\"/>"
                                        "<allow own=\"*\"/></policy></busconfig>\n")
                             .arg(dir.path())
                             .toUtf8());
            config.close();
            args.prepend(program);
            args = QStringList{QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--")} + args;
            program = runner;
        } else {
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
        }
        child.setProcessEnvironment(env);
        // Nothing for the child to read: a step that asks on the terminal ends at once.
        child.setStandardInputFile(QProcess::nullDevice());
        child.start(program, args);
        // A hang says what the child wrote so far, where it stopped.
        QVERIFY2(child.waitForFinished(Hang::MS),
                 qPrintable(QStringLiteral("no answer from the child after %1 s: a hang\n%2")
                                .arg(Hang::MS / 1000)
                                .arg(QString::fromLocal8Bit(child.readAllStandardError()))));
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("memory-only"));
    }
};

// The keyring's own interface on the bus (the Secret Service API), driven here
// as the desktop would, apart from the store under test.
const QString secretsName = QStringLiteral("org.freedesktop.secrets");

static QDBusObjectPath defaultCollection()
{
    QDBusInterface service(secretsName, QStringLiteral("/org/freedesktop/secrets"),
                           QStringLiteral("org.freedesktop.Secret.Service"));
    const QDBusReply<QDBusObjectPath> alias = service.call(QStringLiteral("ReadAlias"), QStringLiteral("default"));
    return alias.isValid() ? alias.value() : QDBusObjectPath(QStringLiteral("/"));
}

// Locks the keyring's default collection, as the desktop does at a screen lock.
static bool lockKeyring()
{
    const QDBusObjectPath collection = defaultCollection();
    if (collection.path() == QStringLiteral("/"))
        return false;
    QDBusInterface service(secretsName, QStringLiteral("/org/freedesktop/secrets"),
                           QStringLiteral("org.freedesktop.Secret.Service"));
    const QDBusReply<QList<QDBusObjectPath>> locked =
        service.call(QStringLiteral("Lock"), QVariant::fromValue(QList<QDBusObjectPath>{collection}));
    return locked.isValid() && locked.value().contains(collection);
}

// Deletes the keyring's default collection, so that a write has none to go to.
static bool dropDefaultKeyring()
{
    const QDBusObjectPath collection = defaultCollection();
    if (collection.path() == QStringLiteral("/"))
        return false;
    QDBusInterface keyring(secretsName, collection.path(), QStringLiteral("org.freedesktop.Secret.Collection"));
    const QDBusReply<QDBusObjectPath> prompt = keyring.call(QStringLiteral("Delete"));
    if (!prompt.isValid())
        qWarning("%s", qPrintable(prompt.error().message()));
    // No prompt to answer ("/"): the collection is gone.
    return prompt.isValid() && prompt.value().path() == QStringLiteral("/");
}

static int unreachableChild()
{
    KeychainSecretStore store(QStringLiteral("test.unreachable"));
    if (store.get(QStringLiteral("session")))
        return 1;
    store.set(QStringLiteral("session"), QStringLiteral("sid=1"));
    if (store.get(QStringLiteral("session")) != std::optional<QString>(QStringLiteral("sid=1")))
        return 2;
    const int calls = store.keyringCalls();
    store.set(QStringLiteral("other"), QStringLiteral("x"));
    store.get(QStringLiteral("third"));
    if (store.keyringCalls() != calls) // nothing asks a service that is not there
        return 3;
    // Nor is the keyring's library (and gio, which it brings) loaded for it.
    if (libraryLoaded("libsecret") || libraryLoaded("libgio"))
        return 4;
    printf("memory-only\n");
    return 0;
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--unreachable-child") == 0)
        return unreachableChild();
    TestKeychainSecretStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keychainsecretstore.moc"
