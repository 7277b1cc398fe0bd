// Runs against a real gnome-keyring on a private session bus (see the .sh beside it),
// started here with gcr's mock prompter standing for the desktop's prompts.
#include "Shared/KeychainSecretStore.h"

#include "Core/Task.h"
#include "Core/UserDefaults.h"
#include "Core/data/BackgroundSecretStore.h"
#include "Core/data/SessionStore.h"
#include "tests/LibraryLoaded.h"
#include "tests/server/Hang.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QFile>
#include <QLibrary>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

static const QString secretsName = QStringLiteral("org.freedesktop.secrets");
static QString prompterName; // the mock prompter's name on the bus
static bool startKeyringDaemon(const QStringList &args, const QByteArray &input);
static bool lockKeyring();
static bool dropDefaultKeyring();
static QDBusObjectPath defaultCollection();
static bool noKeyringAndAPasswordToType();
static bool keyringLocked();

// gnome-keyring now and then cannot read the password its prompter sent back (about
// one prompt in two hundred here; run in the foreground, the daemon logs "couldn't
// create new collection: Cannot import an invalid key") and closes the prompt as if
// the user had turned it down, which the store rightly takes as a "no" for the run.
// A step that types a password is made again, from the start, when the prompt was
// answered and the daemon shows nothing of it (no keyring made, the keyring still
// locked), up to this many times; any other outcome is checked as it is.
static constexpr int PASSWORD_TRIES = 3;
static bool newKeyringPasswordLost(int attempt, const KeychainSecretStore &store);

// gcr's mock prompter (in libgcr-base, which gnome-keyring itself links): the
// keyring's prompts go to it, in this process, and it answers each as the test
// queued, as a user at the desktop would. A prompt nobody queued an answer for is
// dismissed (with a warning on the error stream); an answer still queued after a
// step shows that the step raised no prompt.
struct MockPrompter
{
    const char *(*start)() = nullptr;
    void (*stop)() = nullptr;
    // The new keyring's password or an unlock password, typed and accepted.
    void (*passwordOk)(const char *password, const char *firstProperty, ...) = nullptr;
    void (*passwordCancel)() = nullptr;
    int (*expecting)() = nullptr;

    bool load()
    {
        QLibrary lib(QStringLiteral("gcr-base-3"), 1);
        if (!lib.load())
            return false;
        const auto take = [&lib](auto &fn, const char *name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(lib.resolve(name));
            return fn != nullptr;
        };
        return take(start, "gcr_mock_prompter_start") && take(stop, "gcr_mock_prompter_stop")
            && take(passwordOk, "gcr_mock_prompter_expect_password_ok")
            && take(passwordCancel, "gcr_mock_prompter_expect_password_cancel")
            && take(expecting, "gcr_mock_prompter_is_expecting");
    }
    void typesPassword(const char *password) { passwordOk(password, nullptr); }
    bool answerWaits() { return expecting() != 0; }
};
static MockPrompter prompter;

// A secret store that keeps what the user answered about a keyring, as the
// program's does: the session store over it remembers the answer in `prefs`.
struct AnsweringStore
{
    std::shared_ptr<KeychainSecretStore> keyring;
    SessionStore session;
    int heard = 0; // how often it said it awaits the answer

    AnsweringStore(const QString &service, const std::shared_ptr<UserDefaults> &prefs)
        : keyring(std::make_shared<KeychainSecretStore>(service)),
          session(QStringLiteral("https://prod.example"), keyring, prefs)
    {
        keyring->onAwaitingKeyring([this] { ++heard; });
        keyring->setCallLimit(std::chrono::seconds(20));
    }
};

class TestKeychainSecretStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The keyring daemon, with its prompts sent to the mock prompter: its "login"
    // keyring made with the password given, unlocked and the default collection.
    void initTestCase()
    {
        QVERIFY2(prompter.load(), "gcr's mock prompter (libgcr-base-3) could not be loaded");
        const char *name = prompter.start();
        QVERIFY(name);
        prompterName = QString::fromUtf8(name);
        QVERIFY(startKeyringDaemon({QStringLiteral("--unlock"), QStringLiteral("--components=secrets")},
                                   "test-password"));
        // Its name looked for without a call, which would have the bus start a
        // daemon of its own (one that knows nothing of the mock prompter).
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        QTRY_VERIFY_WITH_TIMEOUT(bus->isServiceRegistered(secretsName).value(), Hang::MS);
        QVERIFY(defaultCollection().path() != QStringLiteral("/"));
    }
    void cleanupTestCase() { prompter.stop(); }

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
        prompter.passwordCancel(); // the unlock prompt of the read
        QCOMPARE(store.get(QStringLiteral("session")), std::nullopt);
        QVERIFY(!prompter.answerWaits());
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
        prompter.passwordCancel(); // the unlock prompt of the write
        store.set(QStringLiteral("session"), QStringLiteral("sid=1"));
        QVERIFY(!prompter.answerWaits());
        QVERIFY(store.declined());
        const int calls = store.keyringCalls();
        store.set(QStringLiteral("session"), std::nullopt); // signing out
        store.set(QStringLiteral("session"), QStringLiteral("sid=2")); // signing in again
        QCOMPARE(store.keyringCalls(), calls);
        QCOMPARE(store.get(QStringLiteral("session")), std::optional<QString>(QStringLiteral("sid=2")));
    }

    // After "yes", a new keyring's prompt the user turned down is not raised again
    // in this run (the next run asks the desktop again, as the answer was yes).
    void declinedNewKeyringIsNotAskedAgain()
    {
        QVERIFY(defaultCollection().path() == QStringLiteral("/") || dropDefaultKeyring());
        QVERIFY(!prompter.answerWaits()); // the cancel below answers the prompt
        auto prefs = std::make_shared<MemoryUserDefaults>();
        prefs->setFlag(QStringLiteral("make_keyring"), true);
        AnsweringStore store(QStringLiteral("test.nokeyring"), prefs);
        QCOMPARE(store.keyring->get(QStringLiteral("session")), std::nullopt);
        prompter.passwordCancel();
        store.keyring->set(QStringLiteral("session"), QStringLiteral("sid=1"));
        QVERIFY(!prompter.answerWaits());
        QVERIFY(store.keyring->declined());
        QCOMPARE(store.heard, 0);
        const int calls = store.keyring->keyringCalls();
        store.keyring->set(QStringLiteral("session"), std::nullopt);
        store.keyring->set(QStringLiteral("session"), QStringLiteral("sid=2"));
        QCOMPARE(store.keyring->keyringCalls(), calls);
        QCOMPARE(store.keyring->get(QStringLiteral("session")), std::optional<QString>(QStringLiteral("sid=2")));
    }

    // No keyring at all to write into (a new user's desktop): a write would make
    // the desktop ask for a new keyring's password. Until the user answered, the
    // values are held in memory and nothing is asked of the desktop; the store
    // says once that it awaits the answer.
    void newKeyringWaitsForTheAnswer()
    {
        QVERIFY(noKeyringAndAPasswordToType());
        AnsweringStore store(QStringLiteral("test.unanswered"), std::make_shared<MemoryUserDefaults>());
        QCOMPARE(store.keyring->get(QStringLiteral("session")), std::nullopt);
        const int calls = store.keyring->keyringCalls();
        QVERIFY(!store.keyring->awaitsKeyring());
        store.keyring->set(QStringLiteral("session"), QStringLiteral("sid=1"));
        store.keyring->set(QStringLiteral("trust_cookie"), QStringLiteral("t_trust=1"));
        QVERIFY(store.keyring->awaitsKeyring());
        QCOMPARE(store.heard, 1);
        QCOMPARE(store.keyring->keyringCalls(), calls);
        QVERIFY(prompter.answerWaits());
        QCOMPARE(defaultCollection().path(), QStringLiteral("/"));
        QCOMPARE(store.keyring->get(QStringLiteral("session")), std::optional<QString>(QStringLiteral("sid=1")));
        QVERIFY(!store.keyring->declined());
    }

    // "No" is kept across starts: a store of the next run, over the same
    // preferences, raises no prompt either and says it awaits nothing.
    void noKeyringIsRemembered()
    {
        QVERIFY(noKeyringAndAPasswordToType());
        auto prefs = std::make_shared<MemoryUserDefaults>();
        {
            AnsweringStore run(QStringLiteral("test.no"), prefs);
            run.keyring->set(QStringLiteral("session"), QStringLiteral("sid=1"));
            QVERIFY(run.keyring->awaitsKeyring());
            const int calls = run.keyring->keyringCalls();
            run.session.setMakeKeyring(false);
            QVERIFY(!run.keyring->awaitsKeyring());
            run.keyring->set(QStringLiteral("session"), QStringLiteral("sid=2"));
            QCOMPARE(run.keyring->keyringCalls(), calls);
            QCOMPARE(run.keyring->get(QStringLiteral("session")), std::optional<QString>(QStringLiteral("sid=2")));
        }
        QCOMPARE(prefs->value(QStringLiteral("make_keyring")), std::optional<QJsonValue>(false));
        AnsweringStore next(QStringLiteral("test.no"), prefs);
        const int calls = next.keyring->keyringCalls();
        next.keyring->set(QStringLiteral("session"), QStringLiteral("sid=3"));
        QCOMPARE(next.keyring->keyringCalls(), calls);
        QVERIFY(!next.keyring->awaitsKeyring());
        QCOMPARE(next.heard, 0);
        QVERIFY(prompter.answerWaits());
        QCOMPARE(defaultCollection().path(), QStringLiteral("/"));
        QCOMPARE(next.keyring->get(QStringLiteral("session")), std::optional<QString>(QStringLiteral("sid=3")));
    }

    // "Yes" writes what was held: the desktop asks for the new keyring's password
    // (the one the mock prompter types), the keyring is made, and the next run reads the
    // sign-in from it. It is not asked again.
    void yesMakesTheKeyring()
    {
        std::shared_ptr<MemoryUserDefaults> prefs;
        for (int attempt = 1;; ++attempt) {
            QVERIFY(noKeyringAndAPasswordToType());
            prefs = std::make_shared<MemoryUserDefaults>();
            AnsweringStore run(QStringLiteral("test.yes"), prefs);
            run.keyring->set(QStringLiteral("session"), QStringLiteral("sid=kept"));
            run.keyring->set(QStringLiteral("trust_cookie"), QStringLiteral("t_trust=kept"));
            run.keyring->set(QStringLiteral("trust_cookie"), std::nullopt); // no longer held
            QVERIFY(run.keyring->awaitsKeyring());
            const int calls = run.keyring->keyringCalls();
            run.session.setMakeKeyring(true);
            QVERIFY(!prompter.answerWaits());
            if (newKeyringPasswordLost(attempt, *run.keyring))
                continue;
            QVERIFY(defaultCollection().path() != QStringLiteral("/"));
            QVERIFY(!run.keyring->declined());
            QVERIFY(!run.keyring->awaitsKeyring());
            QCOMPARE(run.keyring->keyringCalls(), calls + 1);
            break;
        }
        QCOMPARE(prefs->value(QStringLiteral("make_keyring")), std::optional<QJsonValue>(true));
        AnsweringStore next(QStringLiteral("test.yes"), prefs);
        QCOMPARE(next.keyring->get(QStringLiteral("session")), std::optional<QString>(QStringLiteral("sid=kept")));
        QCOMPARE(next.keyring->get(QStringLiteral("trust_cookie")), std::nullopt);
        next.keyring->set(QStringLiteral("session"), QStringLiteral("sid=next"));
        QCOMPARE(next.heard, 0);
        QVERIFY(!next.keyring->declined());
    }

    // The keyring made, the next desktop session finds it locked on the disk (its
    // daemon started anew, as at the next log-in): the sign-in is read from it,
    // the desktop asking for its password to unlock it, in a child process, which
    // stands for the program's next start.
    void keptAcrossDesktopSessions()
    {
        const QByteArray password = "kept-keyring";
        for (int attempt = 1;; ++attempt) {
            QVERIFY(defaultCollection().path() == QStringLiteral("/") || dropDefaultKeyring());
            QVERIFY(!prompter.answerWaits());
            prompter.typesPassword(password.constData()); // the new keyring's
            auto prefs = std::make_shared<MemoryUserDefaults>();
            prefs->setFlag(QStringLiteral("make_keyring"), true);
            AnsweringStore run(QStringLiteral("test.kept"), prefs);
            run.keyring->set(QStringLiteral("session"), QStringLiteral("sid=kept"));
            QVERIFY(!prompter.answerWaits());
            if (newKeyringPasswordLost(attempt, *run.keyring))
                continue;
            QVERIFY(!run.keyring->declined());
            break;
        }

        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        const uint before = bus->servicePid(secretsName).value();
        QVERIFY(startKeyringDaemon({QStringLiteral("--replace"), QStringLiteral("--components=secrets")}, {}));
        QTRY_VERIFY_WITH_TIMEOUT(bus->isServiceRegistered(secretsName).value() && bus->servicePid(secretsName).value() != before,
                                 Hang::MS);

        for (int attempt = 1;; ++attempt) {
            prompter.typesPassword(password.constData()); // the unlock prompt's
            QProcess child;
            child.setStandardInputFile(QProcess::nullDevice());
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--read-child"), QStringLiteral("test.kept"), QStringLiteral("session")});
            QVERIFY2(child.waitForFinished(Hang::MS),
                     qPrintable(QStringLiteral("no answer from the child after %1 s: a hang").arg(Hang::MS / 1000)));
            QCOMPARE(child.exitCode(), 0);
            const QByteArray read = child.readAllStandardOutput().trimmed();
            QVERIFY(!prompter.answerWaits());
            if (attempt < PASSWORD_TRIES && read == "<none>" && keyringLocked()) {
                qWarning("the keyring daemon lost the unlock password: read again");
                continue;
            }
            QCOMPARE(read, QByteArray("sid=kept"));
            break;
        }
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
            // The bus answers its clients (a policy that lets no message be received
            // would refuse even the answer to a client's hello, and the child would
            // find no bus at all, the case above).
            QFile config(dir.filePath(QStringLiteral("bus.conf")));
            QVERIFY(config.open(QIODevice::WriteOnly));
            config.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                                        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                        "<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                                        "<policy context=\"default\"><allow send_destination=\"*\"/>"
                                        "<allow receive_sender=\"*\"/><allow own=\"*\"/></policy></busconfig>\n")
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

// Whether the daemon lost the password typed for a new keyring and the attempt may
// be made again (PASSWORD_TRIES): the store took the closed prompt as a "no" and no
// keyring was made.
static bool newKeyringPasswordLost(int attempt, const KeychainSecretStore &store)
{
    if (attempt >= PASSWORD_TRIES || !store.declined() || defaultCollection().path() != QStringLiteral("/"))
        return false;
    qWarning("the keyring daemon lost the new keyring's password: made again");
    return true;
}

// Whether the keyring's default collection is there and locked.
static bool keyringLocked()
{
    const QDBusObjectPath collection = defaultCollection();
    if (collection.path() == QStringLiteral("/"))
        return false;
    QDBusInterface keyring(secretsName, collection.path(), QStringLiteral("org.freedesktop.Secret.Collection"));
    return keyring.property("Locked").toBool();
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

// Starts gnome-keyring's daemon with its prompts sent to the mock prompter and
// `input` on its standard input; true once the starting process has ended.
static bool startKeyringDaemon(const QStringList &args, const QByteArray &input)
{
    QProcess daemon;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("GNOME_KEYRING_TEST_PROMPTER"), prompterName);
    daemon.setProcessEnvironment(env);
    daemon.setStandardOutputFile(QProcess::nullDevice());
    daemon.setStandardErrorFile(QProcess::nullDevice());
    daemon.start(QStringLiteral("gnome-keyring-daemon"), args);
    if (!daemon.waitForStarted(Hang::MS))
        return false;
    daemon.write(input);
    daemon.closeWriteChannel();
    return daemon.waitForFinished(Hang::MS) && daemon.exitCode() == 0;
}

// No default collection, and the mock prompter holding one new password to type
// for the next prompt that asks.
static bool noKeyringAndAPasswordToType()
{
    if (defaultCollection().path() != QStringLiteral("/") && !dropDefaultKeyring())
        return false;
    if (!prompter.answerWaits())
        prompter.typesPassword("new-keyring");
    return defaultCollection().path() == QStringLiteral("/");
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

// Prints the value the store reads under the key of the service.
static int readChild(const char *service, const char *key)
{
    KeychainSecretStore store(QString::fromUtf8(service));
    store.setCallLimit(std::chrono::seconds(20));
    const std::optional<QString> value = store.get(QString::fromUtf8(key));
    printf("%s\n", value ? qPrintable(*value) : "<none>");
    return 0;
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--unreachable-child") == 0)
        return unreachableChild();
    if (argc > 3 && std::strcmp(argv[1], "--read-child") == 0)
        return readChild(argv[2], argv[3]);
    TestKeychainSecretStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keychainsecretstore.moc"
