/*
 * Checks how SessionStore keeps cookies, the server address, recent clients, seen lists and
 * settings in two places: a secret store and the preferences. Each test takes a SessionFixture
 * with both held in memory, writes to them directly to stage what an earlier run left, and
 * compares the store's answers with what the two then hold. Making a SessionStore already has
 * effects: on a first run it clears secrets and sets a flag. It therefore matters whether a test
 * stages its data before or after make().
 */
#include "Core/data/SessionStore.h"
#include "tests/TestMain.h"

#include <QJsonArray>
#include <QTest>
#include <QUrl>

namespace {

// Counts the calls that reach the secret store, and keeps what was stored.
class CountingSecrets : public SecretStore
{
public:
    // The key is noted before the call is passed on, so a read that finds nothing counts as well.
    std::optional<QString> get(const QString &key) override
    {
        gets.append(key);
        return inner.get(key);
    }
    void set(const QString &key, const std::optional<QString> &value) override
    {
        sets.append(key);
        inner.set(key, value);
    }
    // Tests stage and inspect secrets here directly, which leaves gets and sets with the calls of
    // SessionStore alone.
    MemorySecretStore inner;
    QStringList gets, sets;
};

const QString PROD = QStringLiteral("https://prod.example");

struct SessionFixture
{
    // Shared with each store made, so the test can look at the contents while a store is in use
    // and after it is gone.
    std::shared_ptr<CountingSecrets> secrets = std::make_shared<CountingSecrets>();
    std::shared_ptr<MemoryUserDefaults> prefs = std::make_shared<MemoryUserDefaults>();
    // Calling it twice on one fixture acts as a second start of the program over the same saved
    // data.
    std::unique_ptr<SessionStore> make(const QString &server = PROD)
    {
        return std::make_unique<SessionStore>(server, secrets, prefs);
    }
};

} // namespace

class TestSessionStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstRunClearsLeftSecretsOnce()
    {
        SessionFixture f;
        // Five secrets are staged but only four are to be cleared: banklock must outlive a first
        // run.
        for (const char *k : {"session", "trust_cookie", "google_verifier", "invite_token", "banklock"})
            f.secrets->inner.set(QString::fromLatin1(k), QStringLiteral("old"));
        // The returned store is dropped at once, as the work checked here is done by its
        // constructor.
        f.make();
        QCOMPARE(f.secrets->sets, (QStringList{"session", "trust_cookie", "google_verifier", "invite_token"}));
        QVERIFY(f.prefs->flag(QStringLiteral("installed")));
        QCOMPARE(f.secrets->inner.get(QStringLiteral("banklock")), std::optional<QString>(QStringLiteral("old")));

        // Emptied so that the next check sees only what the second start writes.
        f.secrets->sets.clear();
        f.make();
        QVERIFY(f.secrets->sets.isEmpty());
    }

    void storedFalseCountsAsInstalled()
    {
        SessionFixture f;
        // What counts is that the key exists, not its value. Were false read as "not installed",
        // the session staged below would be cleared.
        f.prefs->setFlag(QStringLiteral("installed"), false);
        f.secrets->inner.set(QStringLiteral("session"), QStringLiteral("sid=1"));
        auto store = f.make();
        QVERIFY(f.secrets->sets.isEmpty());
        QCOMPARE(store->cookie(), std::optional<QString>(QStringLiteral("sid=1")));
    }

    void serverUrl_data()
    {
        QTest::addColumn<QString>("defaultServer");
        QTest::addColumn<QVariant>("stored"); // invalid: absent
        QTest::addColumn<QString>("expected");
        // Whether the key "server" is still in the preferences after the address was read.
        QTest::addColumn<bool>("keptStored");

        QTest::newRow("absent") << PROD << QVariant() << PROD << false;
        QTest::newRow("stored") << PROD << QVariant(QStringLiteral("https://other")) << "https://other" << true;
        // A blank address is passed over in favour of the default but is not removed.
        QTest::newRow("blank") << PROD << QVariant(QStringLiteral(" \t")) << PROD << true;
        // The value is tested for blankness only and comes back untrimmed.
        QTest::newRow("leading space kept") << PROD << QVariant(QStringLiteral(" https://x")) << " https://x" << true;
        // A retired address is likewise ignored and left in place, unlike the development host in
        // the next row, which is deleted.
        QTest::newRow("retired") << PROD << QVariant(SessionStore::RETIRED_SERVERS.first()) << PROD << true;
        QTest::newRow("dev host dropped") << PROD << QVariant(QStringLiteral("http://box.") + SessionStore::DEV_HOST + QStringLiteral(":8080"))
                                          << PROD << false;
        const QString devDefault = QStringLiteral("http://127.0.0.1:1");
        const QString dev = QStringLiteral("http://box.") + SessionStore::DEV_HOST;
        // The default decides: with a local default address the same kind of host is accepted and
        // kept.
        QTest::newRow("dev host kept for dev build") << devDefault << QVariant(dev) << dev << true;
    }

    void serverUrl()
    {
        QFETCH(QString, defaultServer);
        QFETCH(QVariant, stored);
        QFETCH(QString, expected);
        QFETCH(bool, keptStored);
        SessionFixture f;
        // An invalid QVariant turns into an empty string, so storing it would test a blank address
        // and not an absent one.
        if (stored.isValid())
            f.prefs->setText(QStringLiteral("server"), stored.toString());
        auto store = f.make(defaultServer);
        QCOMPARE(store->serverUrl(), expected);
        QCOMPARE(f.prefs->contains(QStringLiteral("server")), keptStored);
    }

    void cookiesAreReadOnceAndWrittenThrough()
    {
        SessionFixture f;
        // Without this flag make() would take the start for a first run and clear the cookie
        // staged next.
        f.prefs->setFlag(QStringLiteral("installed"), true);
        f.secrets->inner.set(QStringLiteral("session"), QStringLiteral("sid=abc"));
        auto store = f.make();
        QCOMPARE(store->cookie(), std::optional<QString>(QStringLiteral("sid=abc")));
        QCOMPARE(store->cookie(), std::optional<QString>(QStringLiteral("sid=abc")));
        // Two calls to cookie() but one read of the secret store: the value is held in memory
        // after that.
        QCOMPARE(f.secrets->gets.count(QStringLiteral("session")), 1);

        store->setCookie(std::nullopt);
        QCOMPARE(f.secrets->inner.get(QStringLiteral("session")), std::nullopt);
        QCOMPARE(store->cookie(), std::nullopt);
        // Still one read: "no cookie" is a remembered answer too. If nullopt also meant "not read
        // yet", this call would go to the store again.
        QCOMPARE(f.secrets->gets.count(QStringLiteral("session")), 1);

        store->setTrustCookie(QStringLiteral("trust=t"));
        QCOMPARE(store->trustCookie(), std::optional<QString>(QStringLiteral("trust=t")));
        // A value set before the first read is remembered as well, so the secret store is written
        // but never asked for it.
        QCOMPARE(f.secrets->gets.count(QStringLiteral("trust_cookie")), 0);
        QCOMPARE(f.secrets->inner.get(QStringLiteral("trust_cookie")), std::optional<QString>(QStringLiteral("trust=t")));
    }

    void recentClients()
    {
        SessionFixture f;
        auto store = f.make();
        // Splitting at the commas gives a, an empty piece, a blank one and b. The empty and blank
        // pieces are dropped.
        f.prefs->setText(QStringLiteral("recent_clients"), QStringLiteral("a,, ,b"));
        QCOMPARE(store->recentClients(), (QStringList{"a", "b"}));

        store->setRecentClients({"1", "2", "3", "4", "5", "6"});
        // A client already in the list moves to the front and is not added twice, so there are
        // still six.
        store->rememberClient(QStringLiteral("3"));
        QCOMPARE(store->recentClients(), (QStringList{"3", "1", "2", "4", "5", "6"}));
        // A new client makes seven, one over the limit of six, and the last one, 6, falls out.
        store->rememberClient(QStringLiteral("7"));
        QCOMPARE(store->recentClients(), (QStringList{"7", "3", "1", "2", "4", "5"}));
    }

    void seenListsKeepTheLast300()
    {
        SessionFixture f;
        auto store = f.make();
        QStringList ids;
        // The ids run from 0 to 300, one more than is kept, so 0 is cut from the front and 1 comes
        // first.
        for (int i = 0; i < 301; ++i)
            ids.append(QString::number(i));
        store->setShopifySeen(QStringLiteral("b1"), ids);
        const QStringList kept = store->shopifySeen(QStringLiteral("b1"));
        QCOMPARE(kept.size(), 300);
        QCOMPARE(kept.first(), QStringLiteral("1"));
        // The two lists have separate keys: filling one for b1 leaves the other empty for the same
        // id.
        QVERIFY(store->wixSeen(QStringLiteral("b1")).isEmpty());
    }

    void catalogSettings_data()
    {
        QTest::addColumn<QJsonValue>("round");
        QTest::addColumn<QJsonValue>("pct");
        QTest::addColumn<QString>("expectedRound");
        QTest::addColumn<int>("expectedPct");
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << QJsonValue(QJsonValue::Undefined) << "90" << 30;
        QTest::newRow("none, 12") << QJsonValue(QStringLiteral("none")) << QJsonValue(12) << "none" << 12;
        // "5" is not an accepted rounding and falls back to 90, while the percentage is not
        // replaced but clamped: 250 becomes 100, and -3 in the next row becomes 0.
        QTest::newRow("5, 250") << QJsonValue(QStringLiteral("5")) << QJsonValue(250) << "90" << 100;
        QTest::newRow("1, -3") << QJsonValue(QStringLiteral("1")) << QJsonValue(-3) << "1" << 0;
    }

    void catalogSettings()
    {
        QFETCH(QJsonValue, round);
        QFETCH(QJsonValue, pct);
        SessionFixture f;
        auto store = f.make();
        // Written past the setters and after make(), so the getters must cope with unexpected
        // values and read the preferences when called.
        f.prefs->setValue(QStringLiteral("catalog_round"), round);
        f.prefs->setValue(QStringLiteral("catalog_pct"), pct);
        // QTEST fetches the expected value from the named column itself, so the two columns have
        // no QFETCH.
        QTEST(store->catalogRound(), "expectedRound");
        QTEST(store->catalogPct(), "expectedPct");
    }

    void keysByPrefix()
    {
        SessionFixture f;
        auto store = f.make();
        // A draft's copy is of one server, business and account; any character of
        // theirs or the draft's keeps the four apart.
        f.prefs->setText(store->scratchKey(QStringLiteral("b1"), QStringLiteral("u1"), QStringLiteral("d1")), QStringLiteral("{}"));
        // The draft's id holds a slash and a colon and must come back from scratchIds() unchanged.
        f.prefs->setText(store->scratchKey(QStringLiteral("b1"), QStringLiteral("u1"), QStringLiteral("a/b:c")), QStringLiteral("{}"));
        // Joined without escaping, business b1/u1 with no account would look like business b1 with
        // account u1, and d2 would turn up among that account's drafts.
        f.prefs->setText(store->scratchKey(QStringLiteral("b1/u1"), QStringLiteral(""), QStringLiteral("d2")), QStringLiteral("{}"));
        f.prefs->setText(store->scratchKey(QStringLiteral("b1"), QStringLiteral("u2"), QStringLiteral("d3")), QStringLiteral("{}"));
        // These two keys name a draft but no owner. The slash in a/b must not make the second pass
        // for one with an owner.
        f.prefs->setText(QStringLiteral("scratch:d4"), QStringLiteral("{}"));
        f.prefs->setText(QStringLiteral("scratch:a/b"), QStringLiteral("{}"));
        f.prefs->setText(QStringLiteral("nav:home"), QStringLiteral("x"));
        // Shares its first letters with the nav: keys but lacks the colon, so it must survive
        // clearNavStates().
        f.prefs->setText(QStringLiteral("navigation"), QStringLiteral("kept"));
        QStringList ids = store->scratchIds(QStringLiteral("b1"), QStringLiteral("u1"));
        // Sorted because the order in which the preferences list their keys is not part of the
        // check.
        ids.sort();
        QCOMPARE(ids, (QStringList{"a/b:c", "d1"}));
        QVERIFY(store->scratchKey(QStringLiteral("b1"), QStringLiteral("u1"), QStringLiteral("d1"))
                    .startsWith(QStringLiteral("scratch:") + QUrl::toPercentEncoding(store->serverUrl())));
        // The copies of no known owner go; the others stay.
        store->dropUnownedScratch();
        QStringList kept = f.prefs->keysWithPrefix(QStringLiteral("scratch:"));
        // Two drafts of b1 and u1, one of b1/u1 and one of u2.
        QCOMPARE(kept.size(), 4);
        QVERIFY(!f.prefs->contains(QStringLiteral("scratch:d4")) && !f.prefs->contains(QStringLiteral("scratch:a/b")));
        store->clearNavStates();
        QVERIFY(!f.prefs->contains(QStringLiteral("nav:home")));
        QVERIFY(f.prefs->contains(QStringLiteral("navigation")));

        store->setImportId(QStringLiteral("clients"), QStringLiteral("imp1"));
        QCOMPARE(f.prefs->text(QStringLiteral("import:clients")), std::optional<QString>(QStringLiteral("imp1")));
        // An unset id removes the key and does not leave an empty text behind.
        store->setImportId(QStringLiteral("clients"), std::nullopt);
        QVERIFY(!f.prefs->contains(QStringLiteral("import:clients")));
    }

    void flagDefaults()
    {
        SessionFixture f;
        auto store = f.make();
        QVERIFY(store->rememberDevice());
        QVERIFY(store->notifications());
        QVERIFY(!store->measureOff());
        QCOMPARE(store->theme(), QStringLiteral("system"));
        // A stored false must win over the default of true, so absent and false are told apart.
        f.prefs->setFlag(QStringLiteral("remember_device"), false);
        QVERIFY(!store->rememberDevice());
        store->setLang(QStringLiteral("en"));
        QCOMPARE(store->langChoice(), std::optional<QString>(QStringLiteral("en")));
        // Clearing the language removes the key, which makes it "no choice" again and not an empty
        // language.
        store->setLang(std::nullopt);
        QVERIFY(!f.prefs->contains(QStringLiteral("lang")));
    }
};

PELVO_TEST_GUILESS_MAIN(TestSessionStore)
#include "tst_sessionstore.moc"
