// The preferences the device and the account share: language, theme, clients
// used lately.

#include "core/ui/AppModelTestSupport.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"

#include "Core/data/ClientFrequency.h"
#include "Core/data/I18n.h"
#include "Core/data/UserMessage.h"

using namespace ModelTest;

class TestAppModelPrefs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }

    void language_data();
    void language();
    void preferenceNotTaken_data();
    void preferenceNotTaken();
    void themeAnswerLost_data();
    void themeAnswerLost();
    void pendingLanguageGoesOutAgain();
    void rememberedClients();
};

void TestAppModelPrefs::language_data()
{
    QTest::addColumn<std::optional<QString>>("pickedSignedOut"); // chooseLang before sign-in
    QTest::addColumn<QByteArray>("accountLang");                  // "" when none
    QTest::addColumn<std::optional<QString>>("storedLang");       // "lang" before sign-in
    QTest::addColumn<std::optional<QString>>("langAfter");
    QTest::addColumn<QByteArray>("sent"); // PUT /api/me/lang body, "" when none
    QTest::newRow("auto picked, account in English")
        << std::optional<QString>("auto") << QByteArray("en") << std::optional<QString>() << std::optional<QString>()
        << QByteArray(R"({"lang":"auto"})");
    QTest::newRow("English picked, account in English")
        << std::optional<QString>("en") << QByteArray("en") << std::optional<QString>() << std::optional<QString>("en")
        << QByteArray();
    QTest::newRow("no pick, account in Russian")
        << std::optional<QString>() << QByteArray("ru") << std::optional<QString>() << std::optional<QString>("ru")
        << QByteArray();
    QTest::newRow("no pick, account without language")
        << std::optional<QString>() << QByteArray() << std::optional<QString>("ar") << std::optional<QString>()
        << QByteArray();
    QTest::newRow("no pick, unsupported account language")
        << std::optional<QString>() << QByteArray("fr") << std::optional<QString>("he") << std::optional<QString>()
        << QByteArray();
}

void TestAppModelPrefs::language()
{
    QFETCH(std::optional<QString>, pickedSignedOut);
    QFETCH(QByteArray, accountLang);
    QFETCH(std::optional<QString>, storedLang);
    QFETCH(std::optional<QString>, langAfter);
    QFETCH(QByteArray, sent);
    Fixture f;
    QVERIFY(f.start());
    scriptOpening(f.server, meJson("b1", accountLang.isEmpty() ? QByteArray() : R"("lang":")" + accountLang + "\""));
    f.server.on("POST", "/api/auth/login", json("{}").setCookie("sid=s2; Path=/"));
    f.server.on("PUT", "/api/me/lang", json("{}"));
    if (storedLang)
        f.prefs->setText(QStringLiteral("lang"), *storedLang);
    AppModel &m = f.make();
    if (pickedSignedOut) {
        m.chooseLang(*pickedSignedOut);
        QCOMPARE(f.prefs->text(QStringLiteral("lang_pick")), pickedSignedOut);
        QCOMPARE(m.langChosen(), f.prefs->text(QStringLiteral("lang")));
    }
    QCOMPARE(outcomeOf(m.login(QStringLiteral("a@b.c"), QStringLiteral("pw"))), QString());
    QVERIFY(until([&] { return m.phase() == Phase::ready; }));
    // The account's language goes out after the start, however late on a busy machine.
    if (!sent.isEmpty())
        QVERIFY(until([&] { return !f.server.requestsTo("PUT", "/api/me/lang").isEmpty(); }));
    QVERIFY(settle());
    QVERIFY(!f.prefs->contains(QStringLiteral("lang_pick")));
    QCOMPARE(f.prefs->text(QStringLiteral("lang")), langAfter);
    QCOMPARE(m.langChosen(), langAfter);
    const auto puts = f.server.requestsTo("PUT", "/api/me/lang");
    QCOMPARE(puts.isEmpty() ? QByteArray() : puts.first().body, sent);
    I18n::use(QStringLiteral("he"), &I18n::bundled);
}

// A language or theme chosen while signed in that the account does not take is
// told on the toast in the language now shown; a language the server could not be
// reached for stays pending for the next start, a refused one does not.
void TestAppModelPrefs::preferenceNotTaken_data()
{
    QTest::addColumn<QByteArray>("path");
    // 0 the server fails, 1 it closes the connection (the write's outcome is not known:
    // no reason is added, and a theme is told as not known), 2 it refuses
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("told");
    QTest::addColumn<bool>("pending");
    const QString langPending = QStringLiteral("The language was changed on this device and will be saved to your "
                                               "account the next time you sign in. ");
    const QString themeLost = QStringLiteral("The theme was changed on this device, but your account did not take it: "
                                             "the next time you sign in, your account's theme may return.");
    QTest::newRow("language, server fails")
        << QByteArray("/api/me/lang") << 0 << langPending + QStringLiteral("The action failed. Try again.") << true;
    QTest::newRow("language, connection closed")
        << QByteArray("/api/me/lang") << 1 << langPending.trimmed() << true;
    QTest::newRow("language, refused")
        << QByteArray("/api/me/lang") << 2
        << QStringLiteral("The language was changed on this device only and was not saved to your account: The action failed. Try again.")
        << false;
    QTest::newRow("theme, server fails") << QByteArray("/api/me/theme") << 0 << themeLost + QStringLiteral(" The action failed. Try again.")
                                         << false;
    QTest::newRow("theme, connection closed")
        << QByteArray("/api/me/theme") << 1 << QStringLiteral("The action may have been recorded: checking…") << false;
}

void TestAppModelPrefs::preferenceNotTaken()
{
    QFETCH(QByteArray, path);
    QFETCH(int, fault);
    QFETCH(QString, told);
    QFETCH(bool, pending);
    Fixture f;
    QVERIFY(readyInB1(f));
    AppModel &m = *f.model;
    QVERIFY(m.me());
    f.server.on("PUT", path,
                fault == 0   ? ScriptedReply::error(500, QStringLiteral("down"), GENERIC_FAILURE)
                : fault == 1 ? ScriptedReply::closeConnection()
                             : ScriptedReply::error(422, QStringLiteral("bad"), GENERIC_FAILURE));
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^A task running on its own failed")));
    // What the model tells first: a theme whose outcome is unknown is read again at
    // once, and the read's own answer may follow before the loop turns here.
    std::optional<QString> first;
    const QMetaObject::Connection heard = connect(&m, &AppModel::toastChanged, this, [&] {
        if (!first && m.toast())
            first = m.toast()->text;
    });
    if (path.endsWith("/lang")) {
        m.chooseLang(QStringLiteral("en"));
    } else {
        I18n::use(QStringLiteral("en"), &I18n::bundled);
        m.chooseTheme(QStringLiteral("dark"));
        QCOMPARE(m.theme(), QStringLiteral("dark"));
    }
    QVERIFY(until([&] { return first.has_value(); }));
    disconnect(heard);
    const QString shown = I18n::t(*first);
    I18n::use(QStringLiteral("he"), &I18n::bundled);
    QCOMPARE(shown, told);
    QCOMPARE(f.prefs->text(QStringLiteral("lang_pick")),
             pending ? std::optional<QString>(QStringLiteral("en")) : std::optional<QString>());
}

// A theme whose answer was lost is not said to be refused, which the program
// cannot know: the outcome is told as unknown, the account is read again, and
// what it holds then says whether the theme was saved.
void TestAppModelPrefs::themeAnswerLost_data()
{
    QTest::addColumn<QByteArray>("held"); // the account's theme in the read after the loss
    QTest::addColumn<QString>("told");
    const QString themeLost = QStringLiteral("The theme was changed on this device, but your account did not take it: "
                                             "the next time you sign in, your account's theme may return.");
    QTest::newRow("the account took it") << QByteArray(R"("theme":"dark")") << QStringLiteral("Saved");
    QTest::newRow("the account kept its own") << QByteArray(R"("theme":"light")") << themeLost;
    QTest::newRow("the account holds none") << QByteArray() << themeLost;
}

void TestAppModelPrefs::themeAnswerLost()
{
    QFETCH(QByteArray, held);
    QFETCH(QString, told);
    Fixture f;
    QVERIFY(readyInB1(f));
    AppModel &m = *f.model;
    f.server.on("PUT", "/api/me/theme", ScriptedReply::closeConnection());
    f.server.on("GET", "/api/me", json(meJson("b1", held)));
    const int reads = f.count("GET", "/api/me");
    I18n::use(QStringLiteral("en"), &I18n::bundled);
    QStringList toasts;
    QObject listening; // goes before the list it fills
    QObject::connect(&m, &AppModel::toastChanged, &listening, [&] {
        if (m.toast())
            toasts.append(I18n::t(m.toast()->text));
    });
    m.chooseTheme(QStringLiteral("dark"));
    const bool heard = until([&] { return toasts.size() >= 2; });
    I18n::use(QStringLiteral("he"), &I18n::bundled);
    QVERIFY2(heard, qPrintable(toasts.join(u'|')));
    QCOMPARE(toasts, (QStringList{QStringLiteral("The action may have been recorded: checking…"), told}));
    QCOMPARE(f.count("GET", "/api/me"), reads + 1);
    QCOMPARE(m.theme(), QStringLiteral("dark"));
}

// The pending language goes out with the next start of the session and is done
// with once the account has it.
void TestAppModelPrefs::pendingLanguageGoesOutAgain()
{
    Fixture f;
    QVERIFY(readyInB1(f));
    AppModel &m = *f.model;
    f.server.queue("PUT", "/api/me/lang", {ScriptedReply::closeConnection()});
    f.server.on("PUT", "/api/me/lang", json("{}"));
    m.chooseLang(QStringLiteral("ru"));
    QVERIFY(until([&] { return m.toast().has_value(); }));
    QCOMPARE(f.prefs->text(QStringLiteral("lang_pick")), std::optional<QString>(QStringLiteral("ru")));

    m.retryStart();
    QVERIFY(until([&] { return f.count("PUT", "/api/me/lang") == 2 && !f.prefs->contains(QStringLiteral("lang_pick")); }));
    QVERIFY(until([&] { return m.phase() == Phase::ready; }));
    QCOMPARE(f.server.requestsTo("PUT", "/api/me/lang").last().body, QByteArray(R"({"lang":"ru"})"));
    QCOMPARE(m.langChosen(), std::optional<QString>(QStringLiteral("ru")));

    I18n::use(QStringLiteral("he"), &I18n::bundled);
}

void TestAppModelPrefs::rememberedClients()
{
    Fixture f;
    QVERIFY(f.start());
    f.server.on("POST", "/api/clients/*", json("{}"));
    AppModel &m = f.make();
    AppModelTest::setWallClock(m, [] { return qint64(1740787200000); });
    m.rememberClient(QStringLiteral("c 1")); // no business: the list and the server, no ranking
    QCOMPARE(f.store->recentClients(), QStringList{QStringLiteral("c 1")});
    QVERIFY(f.prefs->keysWithPrefix(QStringLiteral("client_freq:")).isEmpty());
    QVERIFY(until([&] { return f.count("POST", "/api/clients/*") == 1; }));
    QCOMPARE(f.server.requestsTo("POST", "/api/clients/*").first().target, QByteArray("/api/clients/c%201/recent"));

    Business b;
    b.id = QStringLiteral("b1");
    AppModelTest::setBusiness(m, b);
    m.rememberClient(QStringLiteral("c2"));
    m.rememberClient(QStringLiteral("c2"));
    const FreqMap ranked = f.store->clientFreq(QStringLiteral("b1"));
    QCOMPARE(ranked.value(QStringLiteral("c2")).score, 2.0);
    QCOMPARE(ranked.value(QStringLiteral("c2")).at, qint64(1740787200000));
    QCOMPARE(f.store->recentClients().size(), 2); // each once, ordered by the session store
}

PELVO_TEST_GUILESS_MAIN(TestAppModelPrefs)
#include "tst_appmodel_prefs.moc"
