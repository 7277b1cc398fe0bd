// The service's notices and its loop: the minimum version, the support view's
// requests read beside them, the throttle, closing a notice and its links.

#include "core/ui/WatchFixture.h"
#include "Core/ui/AppStores.h"
#include "tests/TestMain.h"
#include "tests/TestClock.h"

#include "Core/FakeClock.h"
#include "Core/ui/alerts/AlertsStore.h"
#include "Core/ui/notices/NoticesStore.h"
#include "Core/ui/support/SupportStore.h"

using namespace ModelTest;
using namespace std::chrono_literals;

// Runs the loop from watchNotices() against the loopback server, with time moved by hand. Two
// clocks take part: FakeClock wakes the loop from its wait, while w.now is the time the store
// notes for its reads. A test that starts the loop cancels it and takes its outcome before its
// locals go. The tests of closing and of links call the store directly and need no loop.
class TestNoticesStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }

    void supportRequests();
    void noticesAreThrottled();
    void outsideReadyOnlyVersion();
    void closingNotice();
    void noticeLinks_data();
    void noticeLinks();
    void noticeLinkRule_data();
    void noticeLinkRule();
};

void TestNoticesStore::supportRequests()
{
    // Declared first, so it is in place before the model starts and outlives both the model and
    // the loop.
    FakeClock clock;
    Watched w;
    QVERIFY(w.start());
    AppModel &m = *w.m;
    w.f.server.on("GET", "/api/support-view",
                  json(R"({"ask":{"id":"s1","by":"נועה"},"active":{"id":"v1","endsAt":"2025-03-01T01:00:00Z"}})"));
    auto loop = AppStores::of(m).notices().watchNotices();
    // The loop's wait has begun (its reads are over), so that moving the clock wakes it.
    const auto asleep = [&] { return until([&] { return clock.pendingCalls() > 0; }); };
    QVERIFY(until([&] { return AppStores::of(m).support().supportAsk().has_value(); }));
    QCOMPARE(AppStores::of(m).support().supportAsk()->by, QStringLiteral("נועה"));
    QCOMPARE(AppStores::of(m).support().supportActive()->id, QStringLiteral("v1"));
    QCOMPARE(AppStores::of(m).notices().minVersion(), std::optional<MinVersion>(MinVersion{QStringLiteral("2.0"), QStringLiteral("nudge")}));
    AppStores::of(m).support().setSupportAsk(std::nullopt); // put aside by the user
    QVERIFY(asleep());
    clock.advance(60000ms);
    QVERIFY(until([&] { return w.f.count("GET", "/api/support-view") == 2; }));
    // The count rises when the request arrives, before its answer is handled. Settling lets that
    // answer through, so the check below is not passed too early.
    settle();
    QVERIFY(!AppStores::of(m).support().supportAsk()); // the same request is not shown again
    // A new id is a new request and is shown. This answer has no active view, so the one from the
    // first read has to go too.
    w.f.server.on("GET", "/api/support-view", json(R"({"ask":{"id":"s2"}})"));
    QVERIFY(asleep());
    clock.advance(60000ms);
    QVERIFY(until([&] { return AppStores::of(m).support().supportAsk() && AppStores::of(m).support().supportAsk()->id == QLatin1String("s2"); }));
    QVERIFY(!AppStores::of(m).support().supportActive());
    w.f.server.on("GET", "/api/support-view", json("{}"));
    QVERIFY(asleep());
    clock.advance(60000ms);
    QVERIFY(until([&] { return !AppStores::of(m).support().supportAsk(); })); // none pending: cleared, answered or not
    loop.cancel();
    // cancel() only asks; taking the outcome waits for the loop to end and shows that it ended as
    // cancelled.
    QVERIFY(outcomeOf(std::move(loop)) == QLatin1String("cancelled"));
}

void TestNoticesStore::noticesAreThrottled()
{
    FakeClock clock;
    Watched w;
    QVERIFY(w.start());
    AppModel &m = *w.m;
    AlertsOpened opened;
    opened.all = 1;
    AppStores::of(m).alerts().setAlertsOpened(opened);
    w.f.server.on("GET", "/api/pelvo-notices",
                  json(R"({"notices":[{"id":"n1","body":"חדש","at":"2025-02-28T10:00:00Z"}]})"));
    auto loop = AppStores::of(m).notices().watchNotices();
    QVERIFY(until([&] { return AppStores::of(m).notices().pelvoNotices().size() == 1; }));
    // The time of the read comes from w.now, not from the FakeClock, which is why the rounds below
    // move both.
    QCOMPARE(AppStores::of(m).notices().pelvoNoticesAt(), w.now);
    QCOMPARE(AppStores::of(m).alerts().alerts(), 1); // unopened notice
    // Five rounds of 60 s make 300 s. The support view is read in every round, and the loop's
    // first pass has already read it once, so round i ends at i + 2 reads: 2 after the first, 6
    // after the last.
    for (int i = 0; i < 5; ++i) {
        // Each minute once the loop has read its answers and gone to sleep again.
        QVERIFY(TestClock::waiting(clock, 60000ms));
        // Moved before the loop is woken, as the woken loop compares this time with that of the
        // last read.
        w.now += 60000;
        clock.advance(60000ms);
        QVERIFY(until([&] { return w.f.count("GET", "/api/support-view") == i + 2; }));
    }
    QVERIFY(TestClock::waiting(clock, 60000ms));
    QCOMPARE(w.f.count("GET", "/api/pelvo-notices"), 1); // 300 s are not more than 300 s
    // The sixth minute makes it 360 s since the last read, which is past the limit, so the notices
    // are read a second time.
    w.now += 60000;
    clock.advance(60000ms);
    QVERIFY(until([&] { return w.f.count("GET", "/api/pelvo-notices") == 2; }));
    loop.cancel();
    outcomeOf(std::move(loop));
}

void TestNoticesStore::outsideReadyOnlyVersion()
{
    Watched w;
    QVERIFY(w.start());
    AppModel &m = *w.m;
    // An active view is set beforehand, so that its clearing can be seen; without it the wait
    // below would pass at once.
    SupportView active;
    active.id = QStringLiteral("v1");
    AppStores::of(m).support().setSupportActive(active);
    // No user and a phase other than ready: the loop still reads the minimum version here, but not
    // what belongs to a signed-in business.
    AppModelTest::setMe(m, std::nullopt);
    AppModelTest::setPhase(m, Phase::pickBusiness);
    auto loop = AppStores::of(m).notices().watchNotices();
    QVERIFY(until([&] { return AppStores::of(m).notices().minVersion().has_value(); }));
    QVERIFY(until([&] { return !AppStores::of(m).support().supportActive(); }));
    // Gives a stray request time to arrive before the counts are compared with zero.
    settle();
    QCOMPARE(w.f.count("GET", "/api/support-view"), 0);
    QCOMPARE(w.f.count("GET", "/api/me"), 0); // no user loaded: not read
    loop.cancel();
    outcomeOf(std::move(loop));
}

void TestNoticesStore::closingNotice()
{
    Watched w;
    QVERIFY(w.start());
    AppModel &m = *w.m;
    w.f.server.on("POST", "/api/pelvo-notices/n1/close", ScriptedReply::error(500, QStringLiteral("down"), QStringLiteral("לא נסגר")));
    PelvoNotice a;
    a.id = QStringLiteral("n1");
    PelvoNotice b;
    b.id = QStringLiteral("n2");
    AlertsOpened opened;
    opened.all = 1;
    AppStores::of(m).alerts().setAlertsOpened(opened);
    // n1 is in the list twice, and both entries count: three alerts in all. Closing it takes out
    // both, which leaves one.
    AppStores::of(m).notices().setPelvoNotices({a, b, a});
    AppStores::of(m).alerts().recountAlerts();
    QCOMPARE(AppStores::of(m).alerts().alerts(), 3);
    AppStores::of(m).notices().closePelvoNotice(QStringLiteral("n1"));
    // Checked with no wait in between: the notice leaves the list at once, before the server has
    // answered.
    QCOMPARE(AppStores::of(m).notices().pelvoNotices(), QList<PelvoNotice>{b});
    QCOMPARE(AppStores::of(m).alerts().alerts(), 1);
    // The server's refusal reaches the user only as a toast, and waiting for it makes sure the
    // failure was handled before the list is checked again.
    QVERIFY(until([&] { return toastText(m) == QStringLiteral("לא נסגר"); }));
    QCOMPARE(AppStores::of(m).notices().pelvoNotices(), QList<PelvoNotice>{b}); // not put back
}

void TestNoticesStore::noticeLinks_data()
{
    QTest::addColumn<QString>("link");
    // An empty string means that the browser was not opened.
    QTest::addColumn<QString>("opened");
    QTest::newRow("a web address") << "https://example.com/x" << "https://example.com/x";
    QTest::newRow("plain http") << "http://example.com" << "";
    QTest::newRow("https without a host") << "https:///etc/passwd" << "";
    QTest::newRow("a path on a plain http server") << "/help/vat" << "";
    QTest::newRow("another scheme") << "javascript:alert(1)" << "";
    QTest::newRow("a file") << "file:///etc/passwd" << "";
}

void TestNoticesStore::noticeLinks()
{
    QFETCH(QString, link);
    QFETCH(QString, opened);
    Watched w;
    QVERIFY(w.start());
    // Gives the path row a server to be joined to. The loopback address is plain http, so even a
    // good path on it opens nothing.
    w.f.prefs->setText(QStringLiteral("server"), w.f.server.baseUrl() + QStringLiteral("/"));
    AppStores::of(*w.m).notices().openNoticeLink(link);
    // The list is checked for being empty first, because first() needs an element.
    QCOMPARE(w.f.platform->openedInBrowser.isEmpty() ? QString() : w.f.platform->openedInBrowser.first().toString(), opened);
}

void TestNoticesStore::noticeLinkRule_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("opened");
    const QString server = QStringLiteral("https://api.pelvo.example/");
    // The server's closing slash and the path's leading one become a single slash, and the next
    // row gets the same form from an address without one.
    QTest::newRow("a path on the server") << "/help/vat" << server << "https://api.pelvo.example/help/vat";
    QTest::newRow("a path, server without its slash") << "/help" << "https://api.pelvo.example" << "https://api.pelvo.example/help";
    // By the usual rules for relative links, two leading slashes name another host, and this would
    // leave for evil.example. Here the whole text is appended as a path, so the host stays the
    // server's.
    QTest::newRow("a double slash stays on the server") << "//evil.example/x" << server
                                                        << "https://api.pelvo.example//evil.example/x";
    // The rule asks for https on the joined address too, not just on links that carry a scheme.
    QTest::newRow("a path on a plain http server") << "/help/vat" << "http://api.pelvo.example/" << "";
    QTest::newRow("a path with no server") << "/help/vat" << "" << "";
    QTest::newRow("a web address") << "https://example.com/x?a=1#b" << server << "https://example.com/x?a=1#b";
    // QUrl puts the scheme in lower case, so capitals are accepted and the result is the usual
    // form.
    QTest::newRow("scheme in capitals") << "HTTPS://example.com/x" << server << "https://example.com/x";
    QTest::newRow("spaces around") << "  https://example.com/x " << server << "https://example.com/x";
    QTest::newRow("plain http") << "http://example.com/x" << server << "";
    QTest::newRow("https without a host") << "https:///x" << server << "";
    QTest::newRow("https and a colon only") << "https:" << server << "";
    QTest::newRow("no scheme") << "example.com/x" << server << "";
    // Only a path with a leading slash is joined to the server; without one the text has no scheme
    // and is refused.
    QTest::newRow("a relative path") << "help/vat" << server << "";
    QTest::newRow("a script") << "javascript:alert(1)" << server << "";
    QTest::newRow("a file") << "file:///etc/passwd" << server << "";
    QTest::newRow("a mail address") << "mailto:a@example.com" << server << "";
    // The space stands inside the host, where trimming the ends does not help.
    QTest::newRow("a broken address") << "https://exa mple.com/" << server << "";
    QTest::newRow("nothing") << "" << server << "";
}

// The rule alone, over the links and server addresses the loopback server cannot be.
void TestNoticesStore::noticeLinkRule()
{
    QFETCH(QString, link);
    QFETCH(QString, server);
    QFETCH(QString, opened);
    // A static call with the server passed in, so no model or fixture is needed. A refused link
    // gives no value, which is compared as an empty string.
    const std::optional<QUrl> url = NoticesStore::noticeLinkUrl(link, server);
    QCOMPARE(url ? url->toString() : QString(), opened);
}

PELVO_TEST_GUILESS_MAIN(TestNoticesStore)
#include "tst_noticesstore.moc"
