/*
 * Drives Measure against a sink that writes down the calls it gets as lines of text, so a test
 * compares the whole sequence, order included. Events and user records go into Measure, which
 * forwards, holds or drops them, and the opt-out flag lands in a SessionStore kept in memory. The
 * language state of I18n is global and shared by the tests, so it is set again before each of
 * them.
 */
#include "Core/data/I18n.h"
#include "Core/data/Measure.h"
#include "Core/data/SessionStore.h"
#include "Core/data/records/Me.h"
#include "tests/TestMain.h"

#include <QTest>

namespace {

class RecordingSink : public MeasureSink
{
public:
    void logEvent(const QString &name, const QMap<QString, QString> &parameters) override
    {
        // QMap iterates in key order, so an event with several parameters gives the same line
        // whatever order they were added in.
        QString line = QStringLiteral("event ") + name;
        for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
            line += QLatin1Char(' ') + it.key() + QLatin1Char('=') + it.value();
        calls.append(line);
    }
    void stopCollecting() override { calls.append(QStringLiteral("stop")); }
    void setUserId(const QString &id) override { calls.append(QStringLiteral("user ") + id); }
    void setUserProperty(const QString &name, const QString &value) override
    {
        calls.append(QStringLiteral("property ") + name + QLatin1Char('=') + value);
    }
    QStringList calls;
};

// Members are built in the order they are declared: the store's initializer reads prefs, so prefs
// has to stay above it.
struct Fixture
{
    std::shared_ptr<MemoryUserDefaults> prefs = std::make_shared<MemoryUserDefaults>();
    SessionStore store{QStringLiteral("https://x"), std::make_shared<MemorySecretStore>(), prefs};
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
};

Me user(const QString &id, bool off = false)
{
    Me me;
    me.userId = id;
    me.measureOff = off;
    return me;
}

const I18n::Dictionary tables = [](const QString &lang) -> std::optional<QString> {
    if (lang == QLatin1String("en"))
        return QStringLiteral(R"({"שלום":"Hello"})");
    return std::nullopt;
};

} // namespace

class TestMeasure : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { I18n::use(QStringLiteral("he"), tables); }

    // A login is held until a user record arrives, and only the latest one is kept: "password"
    // then "code" yields the single event with method=code. The second record for the same user
    // shows that the held event is sent once.
    void heldSignInGoesWithTheNextUser()
    {
        Fixture f;
        Measure m(f.sink, f.store);
        m.event(QStringLiteral("login"), QStringLiteral("password"));
        m.event(QStringLiteral("login"), QStringLiteral("code"));
        QVERIFY(f.sink->calls.isEmpty());
        m.me(user(QStringLiteral("u1")));
        QCOMPARE(f.sink->calls, (QStringList{"user u1", "property pelvo_language=he", "event login method=code"}));
        f.sink->calls.clear();
        m.me(user(QStringLiteral("u1")));
        QCOMPARE(f.sink->calls, (QStringList{"user u1"}));
    }

    // Unlike a login, these events go out with no user known. The language precedes the first
    // event and is repeated only once it differs from the last one sent.
    void languageIsReportedOnChangeOnly()
    {
        Fixture f;
        Measure m(f.sink, f.store);
        m.event(QStringLiteral("guide_close"));
        m.event(QStringLiteral("sign_up"), QStringLiteral("email"));
        I18n::use(QStringLiteral("en"), tables);
        m.event(QStringLiteral("guide_close"));
        QCOMPARE(f.sink->calls, (QStringList{"property pelvo_language=he", "event guide_close",
                                             "event sign_up method=email",
                                             "property pelvo_language=en", "event guide_close"}));
    }

    // The held login is dropped, not flushed, when the record carries the opt-out: "stop" is the
    // only call.
    void optOutIsStoredAndSilencesEverything()
    {
        Fixture f;
        Measure m(f.sink, f.store);
        m.event(QStringLiteral("login"), QStringLiteral("demo"));
        m.me(user(QStringLiteral("u1"), true));
        QCOMPARE(f.sink->calls, (QStringList{"stop"}));
        QVERIFY(f.store.measureOff());

        // A later record without the opt-out does not undo it.
        m.me(user(QStringLiteral("u1"), false));
        m.event(QStringLiteral("sign_up"), QStringLiteral("email"));
        QCOMPARE(f.sink->calls, (QStringList{"stop"}));

        // And the next start tells the sink at once.
        auto sink2 = std::make_shared<RecordingSink>();
        // No record is given to this second instance: the flag left in the store is enough for the
        // constructor to stop the sink.
        Measure again(sink2, f.store);
        QCOMPARE(sink2->calls, (QStringList{"stop"}));
    }

    void withoutSinkTheFlagIsStillWritten()
    {
        Fixture f;
        Measure m(nullptr, f.store);
        m.event(QStringLiteral("login"), QStringLiteral("google"));
        m.me(user(QStringLiteral("u1"), true));
        QVERIFY(f.store.measureOff());
    }
};

PELVO_TEST_GUILESS_MAIN(TestMeasure)
#include "tst_measure.moc"
