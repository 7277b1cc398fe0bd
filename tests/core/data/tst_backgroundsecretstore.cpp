// The keyring behind the session: its calls run off the main thread, which keeps
// answering (timers, network answers) while a call is held by a prompt; memory
// answers meanwhile; a turned-down prompt is not raised again in the run.

#include "core/data/HttpTestSupport.h"
#include "tests/TestMain.h"

#include "Core/FakeClock.h"
#include "Core/data/BackgroundSecretStore.h"

#include <QThread>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace {

// A keyring that holds every call until the test lets it go, as one showing an
// unlock prompt does, and records where it was called from.
class HeldKeyring : public SecretStore
{
public:
    std::optional<QString> get(const QString &key) override { return read(key).value; }

    Read read(const QString &key) override
    {
        enter(u"get " + key);
        std::lock_guard lock(mutex);
        if (refuse) {
            refused = true;
            return Read{std::nullopt, true};
        }
        const auto it = items.constFind(key);
        return Read{it == items.cend() ? std::nullopt : std::optional<QString>(*it), true};
    }

    void set(const QString &key, const std::optional<QString> &value) override
    {
        enter(u"set " + key);
        std::function<void()> heard;
        {
            std::lock_guard lock(mutex);
            if (refuse) {
                refused = true;
                return;
            }
            if (value)
                items.insert(key, *value);
            else
                items.remove(key);
            if (value && noKeyring && !answered && !awaiting) {
                awaiting = true;
                heard = tell;
            }
        }
        if (heard)
            heard();
    }

    // No keyring to write into: a value written waits for the answer.
    void lackKeyring()
    {
        std::lock_guard lock(mutex);
        noKeyring = true;
    }
    bool awaitsKeyring() const override
    {
        std::lock_guard lock(mutex);
        return awaiting;
    }
    void answerKeyring(bool make) override
    {
        enter(make ? QStringLiteral("answer yes") : QStringLiteral("answer no"));
        std::lock_guard lock(mutex);
        awaiting = false;
        answered = true;
    }
    void onAwaitingKeyring(std::function<void()> heard) override
    {
        std::lock_guard lock(mutex);
        tell = std::move(heard);
    }

    bool declined() const override
    {
        std::lock_guard lock(mutex);
        return refused;
    }

    // Calls wait while held; a held call that waits longer than the guard gives
    // up, so that a fault shows as a failure, not a hang.
    void hold()
    {
        std::lock_guard lock(mutex);
        held = true;
    }
    void release()
    {
        std::lock_guard lock(mutex);
        held = false;
        wake.notify_all();
    }
    void turnDown()
    {
        std::lock_guard lock(mutex);
        refuse = true;
    }
    bool waiting() const
    {
        std::lock_guard lock(mutex);
        return waiters > 0;
    }
    QStringList calls() const
    {
        std::lock_guard lock(mutex);
        return log;
    }
    int callsOnMainThread() const
    {
        std::lock_guard lock(mutex);
        return onMain;
    }
    void put(const QString &key, const QString &value)
    {
        std::lock_guard lock(mutex);
        items.insert(key, value);
    }
    std::optional<QString> item(const QString &key) const
    {
        std::lock_guard lock(mutex);
        const auto it = items.constFind(key);
        return it == items.cend() ? std::nullopt : std::optional<QString>(*it);
    }

private:
    void enter(const QString &call)
    {
        std::unique_lock lock(mutex);
        log.append(call);
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            ++onMain;
        ++waiters;
        wake.wait_for(lock, std::chrono::seconds(10), [this] { return !held; });
        --waiters;
    }

    mutable std::mutex mutex;
    std::condition_variable wake;
    bool held = false;
    bool refuse = false;
    bool refused = false;
    bool noKeyring = false;
    bool awaiting = false;
    bool answered = false;
    std::function<void()> tell;
    int waiters = 0;
    int onMain = 0;
    QStringList log;
    QHash<QString, QString> items;
};

bool settles(BackgroundSecretStore &store)
{
    return TestServer::waitUntil([&] { return store.idle(); });
}

} // namespace

class TestBackgroundSecretStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mainThreadRunsWhileTheKeyringHoldsAWrite();
    void firstReadsAreAwaitedNotBlocked();
    void waitForTheFirstReadsRunsOut();
    void setWinsOverALateRead();
    void otherThreadsWaitForTheirRead();
    void turnedDownPromptIsNotRaisedAgain();
    void keyringAnswerFollowsTheWrites();
};

// The fault: a "Set-Cookie" answer wrote the session to the keyring on the main
// thread, which froze for as long as the keyring's prompt was up.
void TestBackgroundSecretStore::mainThreadRunsWhileTheKeyringHoldsAWrite()
{
    auto keyring = std::make_shared<HeldKeyring>();
    auto secrets = std::make_shared<BackgroundSecretStore>(keyring, QStringList{});
    HttpFixture f;
    TestServer &server = f.server;
    QVERIFY(server.start());
    f.prefs->setFlag(QStringLiteral("installed"), true);
    f.prefs->setText(QStringLiteral("server"), server.baseUrl());
    SessionStore store(QStringLiteral("https://prod.example"), secrets, f.prefs);
    Http http(store, QStringLiteral("PelvoTest/1.0 (Linux)"), QString::fromLatin1(HttpFixture::SESSION));
    QVERIFY(settles(*secrets));

    server.on("POST", "/api/auth/login", ScriptedReply::json(200, "{}").setCookie("sid=abc"));
    server.on("GET", "/api/me", ScriptedReply::json(200, R"({"userId":"u1"})"));
    keyring->hold();
    Async::waitFor(http.post(TestWrite::post, "/api/auth/login", obj({})));
    QVERIFY(TestServer::waitUntil([&] { return keyring->waiting(); }));

    // While the write is held: a timer fires, and the next request carries the
    // session from memory and is answered.
    bool fired = false;
    QTimer::singleShot(0, [&fired] { fired = true; });
    QVERIFY(TestServer::waitUntil([&] { return fired; }));
    QCOMPARE(Async::waitFor(http.get("/api/me")).text("userId"), QString("u1"));
    QCOMPARE(server.lastRequest().header("Cookie"), QByteArray("sid=abc"));
    QVERIFY(keyring->waiting());
    QCOMPARE(keyring->item("session"), std::nullopt);

    keyring->release();
    QVERIFY(settles(*secrets));
    QCOMPARE(keyring->item("session"), std::optional<QString>("sid=abc"));
    QCOMPARE(keyring->callsOnMainThread(), 0);
}

// The session resolution awaits the first reads; the main thread never blocks
// for them, and memory answers nothing until they are in.
void TestBackgroundSecretStore::firstReadsAreAwaitedNotBlocked()
{
    auto keyring = std::make_shared<HeldKeyring>();
    keyring->put("session", "sid=stored");
    keyring->hold();
    BackgroundSecretStore secrets(keyring, {"session", "trust_cookie"});
    QVERIFY(TestServer::waitUntil([&] { return keyring->waiting(); }));

    const SecretStore::Read early = secrets.read("session");
    QCOMPARE(early.value, std::nullopt);
    QVERIFY(!early.settled);
    Task<void> loading = secrets.loaded(std::chrono::seconds(30));
    bool fired = false;
    QTimer::singleShot(0, [&fired] { fired = true; });
    QVERIFY(TestServer::waitUntil([&] { return fired; }));
    QVERIFY(!loading.isDone());

    keyring->release();
    Async::waitFor(std::move(loading));
    QCOMPARE(secrets.get("session"), std::optional<QString>("sid=stored"));
    QCOMPARE(secrets.read("trust_cookie").settled, true);
    QCOMPARE(keyring->calls(), (QStringList{"get session", "get trust_cookie"}));
    QCOMPARE(keyring->callsOnMainThread(), 0);
    // Known keys are not read again.
    QCOMPARE(secrets.get("session"), std::optional<QString>("sid=stored"));
    QCOMPARE(keyring->calls().size(), 2);
}

// A keyring that does not answer in time: the wait ends at its limit, later waits
// end at once, and the session store goes on from memory.
void TestBackgroundSecretStore::waitForTheFirstReadsRunsOut()
{
    auto keyring = std::make_shared<HeldKeyring>();
    keyring->put("session", "sid=stored");
    keyring->hold();
    auto secrets = std::make_shared<BackgroundSecretStore>(keyring, QStringList{"session"});
    auto prefs = std::make_shared<MemoryUserDefaults>();
    prefs->setFlag(QStringLiteral("installed"), true);
    SessionStore store(QStringLiteral("https://prod.example"), secrets, prefs);
    {
        FakeClock clock;
        Task<void> loading = secrets->loaded(std::chrono::seconds(20));
        clock.advance(std::chrono::seconds(19));
        QVERIFY(!loading.isDone());
        clock.advance(std::chrono::seconds(1));
        Async::waitFor(std::move(loading));
        Task<void> again = secrets->loaded(std::chrono::seconds(20));
        Async::waitFor(std::move(again));
        QCOMPARE(clock.pendingCalls(), 0);
    }
    QCOMPARE(store.cookie(), std::nullopt);

    // The late answer still fills memory; the store, which kept nothing of the
    // unsettled read, now sees it.
    keyring->release();
    QVERIFY(settles(*secrets));
    QCOMPARE(store.cookie(), std::optional<QString>("sid=stored"));
}

// A sign-in that stores a session while the first read is still out keeps it.
void TestBackgroundSecretStore::setWinsOverALateRead()
{
    auto keyring = std::make_shared<HeldKeyring>();
    keyring->put("session", "sid=old");
    keyring->hold();
    BackgroundSecretStore secrets(keyring, {"session"});
    QVERIFY(TestServer::waitUntil([&] { return keyring->waiting(); }));
    secrets.set("session", QString("sid=new"));
    QCOMPARE(secrets.get("session"), std::optional<QString>("sid=new"));
    keyring->release();
    QVERIFY(settles(secrets));
    QCOMPARE(secrets.get("session"), std::optional<QString>("sid=new"));
    QCOMPARE(keyring->item("session"), std::optional<QString>("sid=new"));
    QCOMPARE(keyring->calls(), (QStringList{"get session", "set session"}));
}

// Off the main thread a read may wait for the keyring (the bank-lock store reads
// there), and gets the stored value rather than nothing.
void TestBackgroundSecretStore::otherThreadsWaitForTheirRead()
{
    auto keyring = std::make_shared<HeldKeyring>();
    keyring->put("banklock", "{}");
    BackgroundSecretStore secrets(keyring, {});
    std::optional<QString> found;
    QThread *reader = QThread::create([&] { found = secrets.get("banklock"); });
    reader->start();
    // No deadline: CTest's limit ends a hang, and under the calendar check (libfaketime)
    // a timed condition wait ends at once.
    QVERIFY(reader->wait());
    delete reader;
    QCOMPARE(found, std::optional<QString>("{}"));
}

// The user dismissed the keyring's prompt: the values live in memory for the run,
// and the keyring is not asked again, at the next sign-in or ever in this run.
void TestBackgroundSecretStore::turnedDownPromptIsNotRaisedAgain()
{
    auto keyring = std::make_shared<HeldKeyring>();
    keyring->turnDown();
    BackgroundSecretStore secrets(keyring, {"session"});
    Async::waitFor(secrets.loaded(std::chrono::seconds(30)));
    QVERIFY(secrets.declined());
    QCOMPARE(keyring->calls(), QStringList{"get session"});

    for (const char *cookie : {"sid=1", "sid=2", "sid=3"}) {
        secrets.set("session", QString(cookie));
        secrets.set("trust_cookie", QString("t_trust=1"));
    }
    QCOMPARE(secrets.get("session"), std::optional<QString>("sid=3"));
    QCOMPARE(secrets.get("invite_token"), std::nullopt);
    QVERIFY(settles(secrets));
    QCOMPARE(keyring->calls(), QStringList{"get session"});
}

// A keyring to make: that the keyring awaits the answer is heard from the worker
// and told from memory, also while the keyring holds a call; the answer reaches
// the keyring after the writes before it and before the writes after it.
void TestBackgroundSecretStore::keyringAnswerFollowsTheWrites()
{
    auto keyring = std::make_shared<HeldKeyring>();
    keyring->lackKeyring();
    BackgroundSecretStore secrets(keyring, {});
    std::atomic<int> heard = 0;
    std::atomic<bool> heardOnMain = false;
    secrets.onAwaitingKeyring([&] {
        heardOnMain = heardOnMain || QThread::currentThread() == QCoreApplication::instance()->thread();
        ++heard;
    });
    QVERIFY(!secrets.awaitsKeyring());
    secrets.set("session", QString("sid=1"));
    QVERIFY(settles(secrets));
    QVERIFY(secrets.awaitsKeyring());
    QCOMPARE(heard.load(), 1);
    QVERIFY(!heardOnMain);

    keyring->hold();
    secrets.set("trust_cookie", QString("t_trust=1"));
    QVERIFY(TestServer::waitUntil([&] { return keyring->waiting(); }));
    secrets.answerKeyring(true);
    QVERIFY(!secrets.awaitsKeyring());
    secrets.set("session", QString("sid=2"));
    keyring->release();
    QVERIFY(settles(secrets));
    QCOMPARE(keyring->calls(), (QStringList{"set session", "set trust_cookie", "answer yes", "set session"}));
    QVERIFY(!secrets.awaitsKeyring());
    QCOMPARE(heard.load(), 1);
    QCOMPARE(keyring->callsOnMainThread(), 0);
}

PELVO_TEST_GUILESS_MAIN(TestBackgroundSecretStore)
#include "tst_backgroundsecretstore.moc"
