// Session resolution and loss against a scripted server: where the start lands
// for each answer of the server, the retries of a failed start, invitations, the
// only business, a starter business, and what an expired session, a removed
// business or a password demand do to a ready store.

#include "core/ui/AppModelTestSupport.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/FakeClock.h"

#include <atomic>

using namespace ModelTest;
using namespace std::chrono_literals;

namespace {

// QCOMPARE matches this text character for character, so a change of the wording in the model has
// to be repeated here.
const QString INVITE_NOTE = QStringLiteral(
    "ההזמנה אינה בתוקף. ייתכן שבוטלה, שכבר התקבלה או שפג תוקפה. אפשר לבקש הזמנה חדשה.");
const QString REMOVED_NOTE = QStringLiteral("הגישה לעסק הוסרה");

// The message is the Hebrew prefix followed by the code, so a test can tell that a note on screen
// came from the server's message: code starter_refused gives a message ending in
// "starter_refused".
ScriptedReply sessionRefusal(int status, const char *code)
{
    return ScriptedReply::error(status, QString::fromLatin1(code), QStringLiteral("נדחה: ") + QString::fromLatin1(code));
}

// An account that is signed in but has no business chosen. Tests queue it for the first read of
// /api/me and let the second read fall through to the answer set by scriptOpening, which names b1.
const QByteArray NO_BUSINESS_ME = meJson("");

// A store of a ready session in business b1.
bool readySessionStore(Fixture &f)
{
    // QVERIFY returns without a value, so it cannot be used in a function returning bool. The
    // result goes back to the caller, which wraps the call in QVERIFY and must not touch f.model
    // when it is false.
    if (!f.start())
        return false;
    // The answers must be in place before the model exists, since the start sends its requests
    // without being asked. Answers set with on() after this helper returns replace these and
    // affect only later requests.
    scriptOpening(f.server);
    f.signedIn();
    AppModel &m = f.make();
    return until([&] { return m.phase() == Phase::ready; });
}

} // namespace

// Each slot builds its own Fixture, so no server script, preference or session carries over from
// one test to the next. The class is declared in a .cpp file, which is why the generated moc file
// is included at the end.
class TestAppModelSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once before the first test.
    void initTestCase() { useMemoryDefaults(); }

    void failureLandsInPhase_data();
    void failureLandsInPhase();
    void transientFailuresAreRetried();
    void failedStartRetriesEveryTenSeconds();
    void weakPasswordStopsBeforeTheRest();
    void accountThemeIsApplied();
    void refusedInvitationIsDropped();
    void acceptedInvitationResolvesAgain();
    void onlyBusinessIsSelected();
    void starterBusiness_data();
    void starterBusiness();
    void reenterNote_data();
    void reenterNote();
    void passkeyOfferAfterSignIn();

    void expiredSessionClearsTheStore();
    void expiredSessionAtStartIsLeftToResolution();
    void refusalDuringSignOutIsNoExpiry();
    void removedBusinessLeadsToPicker();
    void removedBusinessTwiceReadsListsOnce();
    void removedBusinessOutsideReadyIsIgnored();
    void passwordDemand_data();
    void passwordDemand();
};

// The phase travels as an int so that a mismatch is printed as a number and the column needs no
// registered type. The two Starting rows are those where the model neither gives up nor changes
// screen but waits for its slow retry.
void TestAppModelSession::failureLandsInPhase_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<int>("phase");
    QTest::newRow("second factor") << 403 << QByteArray("mfa_required") << int(Phase::Kind::Mfa);
    QTest::newRow("password change") << 403 << QByteArray("password_change_required") << int(Phase::Kind::WeakPassword);
    QTest::newRow("session gone") << 401 << QByteArray("unauthenticated") << int(Phase::Kind::SignedOut);
    QTest::newRow("no business") << 409 << QByteArray("no_business") << int(Phase::Kind::PickBusiness);
    QTest::newRow("server error") << 500 << QByteArray("bad_server") << int(Phase::Kind::Starting);
    QTest::newRow("other refusal") << 422 << QByteArray("whatever") << int(Phase::Kind::Starting);
}

// Every row refuses the same request, GET /api/me, and differs only in status and code. The codes
// here are not among those that get the quick retries, so one read has to settle the phase.
void TestAppModelSession::failureLandsInPhase()
{
    QFETCH(int, status);
    QFETCH(QByteArray, code);
    QFETCH(int, phase);
    // Time moves only through advance(), which this test never calls, so the retry that is pending
    // in the Starting rows cannot add a second read while the test settles.
    FakeClock clock;
    Fixture f;
    QVERIFY(f.start());
    f.server.on("GET", "/api/me", sessionRefusal(status, code.constData()));
    // Two businesses, so that the "no business" row ends in the picker: with a single one the
    // model would select it by itself.
    f.server.on("GET", "/api/businesses", json(R"({"businesses":[{"id":"b1"},{"id":"b2"}]})"));
    f.server.on("GET", "/api/invitations/mine", json(R"({"invitations":[]})"));
    f.signedIn();
    AppModel &m = f.make();
    QVERIFY(until([&] { return f.count("GET", "/api/me") == 1; }));
    // Starting is also the phase while the first read is still under way. For the 500 and 422 rows
    // the phase alone would match at once, before the refusal was handled, so the wait also asks
    // for startWaiting.
    QVERIFY(until([&] { return int(m.phase().kind()) == phase && !(m.phase() == Phase::starting && !m.startWaiting()); }));
    settle();
    QCOMPARE(int(m.phase().kind()), phase);
    QCOMPARE(f.count("GET", "/api/me"), 1); // no second attempt for these codes
    // The flag has to be off for the phases that are a final answer, and on only where another
    // start is to follow.
    QCOMPARE(m.startWaiting(), phase == int(Phase::Kind::Starting));
    if (phase == int(Phase::Kind::PickBusiness))
        QCOMPARE(m.businesses().size(), 2);
    QCOMPARE(m.toast(), std::nullopt); // failures of the start say nothing
}

void TestAppModelSession::transientFailuresAreRetried()
{
    FakeClock clock;
    Fixture f;
    QVERIFY(f.start());
    scriptOpening(f.server);
    // Queued answers are used up first, one per request; the third read gets the standing answer
    // from scriptOpening and succeeds.
    f.server.queue("GET", "/api/me", {sessionRefusal(503, "network"), sessionRefusal(503, "timeout")});
    f.signedIn();
    AppModel &m = f.make();

    // The request is counted when it reaches the server, but the retry is scheduled only once the
    // refusal is back. Advancing the clock before that call is pending would spend the time on
    // nothing, and the retry would then come later than expected.
    QVERIFY(until([&] { return f.count("GET", "/api/me") == 1 && clock.pendingCalls() > 0; }));
    // One millisecond short of the 1500 ms delay, which pins the delay from below; the next step
    // of 1 ms pins it from above.
    clock.advance(1499ms);
    settle();
    QCOMPARE(f.count("GET", "/api/me"), 1);
    clock.advance(1ms); // 1.5 s after the first failure
    QVERIFY(until([&] { return f.count("GET", "/api/me") == 2 && clock.pendingCalls() > 0; }));
    // The delay has doubled to 3000 ms and counts from the second failure, not from the first.
    clock.advance(2999ms);
    settle();
    QCOMPARE(f.count("GET", "/api/me"), 2);
    clock.advance(1ms); // 3 s after the second
    QVERIFY(until([&] { return m.phase() == Phase::ready; }));
    QVERIFY(m.me());
}

// Two delays follow each other here: the quick retries inside one start, at 1.5 s and 3 s, and the
// ten-second wait before a whole new start once those are used up.
void TestAppModelSession::failedStartRetriesEveryTenSeconds()
{
    FakeClock clock;
    Fixture f;
    QVERIFY(f.start());
    scriptOpening(f.server);
    // Three transport failures end the first start; the fourth read succeeds.
    f.server.queue("GET", "/api/me", {sessionRefusal(503, "network"), sessionRefusal(503, "network"), sessionRefusal(503, "network")});
    f.signedIn();
    AppModel &m = f.make();
    for (int attempt = 1; attempt <= 2; ++attempt) {
        QVERIFY(until([&] { return f.count("GET", "/api/me") == attempt && clock.pendingCalls() > 0; }));
        // The shift doubles the delay: attempt 1 gives 1500 << 0 = 1500 ms, attempt 2 gives 1500
        // << 1 = 3000 ms. The clock lands exactly on each retry, and the third read follows from
        // the second step.
        clock.advance(std::chrono::milliseconds(1500 << (attempt - 1)));
    }
    // The third failure schedules no further quick retry. The phase stays Starting, so
    // startWaiting is what shows that this start has ended.
    QVERIFY(until([&] { return m.startWaiting(); }));
    QCOMPARE(m.phase(), Phase::starting);
    QCOMPARE(f.count("GET", "/api/me"), 3);
    // 9999 ms must not be enough and the next millisecond must be: the wait is ten seconds from
    // the end of the failed start.
    clock.advance(9999ms);
    settle();
    QCOMPARE(f.count("GET", "/api/me"), 3);
    clock.advance(1ms);
    QVERIFY(until([&] { return m.phase() == Phase::ready; }));
    // Three failed reads and the one that succeeded; the new start did not need quick retries of
    // its own.
    QCOMPARE(f.count("GET", "/api/me"), 4);
    QVERIFY(!m.startWaiting());
}

// The account has a business, a theme and a waiting invitation, so each later step of the
// resolution would leave a trace if it ran. Only the account itself may be taken over before the
// user changes the password.
void TestAppModelSession::weakPasswordStopsBeforeTheRest()
{
    Fixture f;
    QVERIFY(f.start());
    scriptOpening(f.server, meJson("b1", R"("passwordWeak":true,"theme":"dark")"));
    f.secrets->set(QStringLiteral("invite_token"), QStringLiteral("t1"));
    f.signedIn();
    AppModel &m = f.make();
    QVERIFY(until([&] { return m.phase() == Phase::weakPassword; }));
    // Gives a request sent by mistake the time to reach the server; without it the zero counts
    // below could pass too early.
    settle();
    QVERIFY(m.me() && m.me()->passwordWeak);
    // The answer said dark, yet the theme is still the default: it is applied in a step after the
    // password check.
    QCOMPARE(m.theme(), QStringLiteral("system"));
    QCOMPARE(f.count("POST", "/api/invitations/accept"), 0);
    QCOMPARE(f.count("GET", "/api/business"), 0);
    // The token has to survive, since the invitation has not been sent to the server yet and a
    // later resolution still needs it.
    QCOMPARE(m.inviteToken(), std::optional<QString>(QStringLiteral("t1")));
}

void TestAppModelSession::accountThemeIsApplied()
{
    Fixture f;
    QVERIFY(f.start());
    scriptOpening(f.server, meJson("b1", R"("theme":"dark")"));
    f.signedIn();
    AppModel &m = f.make();
    // Checked before the event loop has run, so the answer of /api/me cannot have arrived. It
    // shows that dark comes from the account and not from a stored preference.
    QCOMPARE(m.theme(), QStringLiteral("system"));
    QVERIFY(until([&] { return m.phase() == Phase::ready; }));
    QCOMPARE(m.theme(), QStringLiteral("dark"));
    // The account's theme is also written to the preferences.
    QCOMPARE(f.prefs->text(QStringLiteral("theme")), std::optional<QString>(QStringLiteral("dark")));
}

// A refused invitation must not block the start: the token is forgotten, the user is told, and the
// business the account already has opens as usual.
void TestAppModelSession::refusedInvitationIsDropped()
{
    Fixture f;
    QVERIFY(f.start());
    scriptOpening(f.server);
    f.server.on("POST", "/api/invitations/accept", sessionRefusal(410, "invite_invalid"));
    // The token must be stored before make(), because the model reads it when it is built; the
    // check of inviteToken just after make() relies on that.
    f.secrets->set(QStringLiteral("invite_token"), QStringLiteral("t1"));
    f.signedIn();
    AppModel &m = f.make();
    QCOMPARE(m.inviteToken(), std::optional<QString>(QStringLiteral("t1")));
    QVERIFY(until([&] { return m.phase() == Phase::ready; }));
    QCOMPARE(f.server.requestsTo("POST", "/api/invitations/accept").first().body, QByteArray(R"({"token":"t1"})"));
    // Both copies have to go, the stored one and the one in the model. A token left in the store
    // would be sent and refused again at the next start.
    QCOMPARE(f.secrets->get(QStringLiteral("invite_token")), std::nullopt);
    QCOMPARE(m.inviteToken(), std::nullopt);
    // The business opened: the note goes out as a long toast and is dropped.
    QVERIFY(m.toast());
    QCOMPARE(toastText(m), INVITE_NOTE);
    QCOMPARE(m.pickNote(), std::nullopt);
}

// Accepting changes the account on the server, so the model reads /api/me again instead of
// building on the first answer. The first read has no business, the second has b1.
void TestAppModelSession::acceptedInvitationResolvesAgain()
{
    Fixture f;
    QVERIFY(f.start());
    scriptOpening(f.server);
    // Only the first read is queued; the second gets the standing answer with b1. If the model did
    // not read again, it would never reach ready.
    f.server.queue("GET", "/api/me", {json(NO_BUSINESS_ME)});
    f.server.on("POST", "/api/invitations/accept", json(R"({"businessId":"b1"})"));
    f.secrets->set(QStringLiteral("invite_token"), QStringLiteral("t1"));
    f.signedIn();
    AppModel &m = f.make();
    QVERIFY(until([&] { return m.phase() == Phase::ready; }));
    QCOMPARE(f.count("GET", "/api/me"), 2);
    QCOMPARE(BusinessStore::of(m).business()->id, QStringLiteral("b1"));
    QCOMPARE(f.secrets->get(QStringLiteral("invite_token")), std::nullopt);
    QCOMPARE(m.toast(), std::nullopt);
}

// With no business chosen, no invitations and exactly one business in the list, the model chooses
// it on the server and resolves again, without showing the picker.
void TestAppModelSession::onlyBusinessIsSelected()
{
    Fixture f;
    QVERIFY(f.start());
    scriptOpening(f.server);
    f.server.queue("GET", "/api/me", {json(NO_BUSINESS_ME)});
    f.server.queue("GET", "/api/businesses", {json(R"({"businesses":[{"id":"b1"}]})")});
    f.server.on("GET", "/api/invitations/mine", json(R"({"invitations":[]})"));
    f.server.on("POST", "/api/session/business", json("{}"));
    f.signedIn();
    AppModel &m = f.make();
    QVERIFY(until([&] { return m.phase() == Phase::ready; }));
    QCOMPARE(f.server.requestsTo("POST", "/api/session/business").first().body,
             QByteArray(R"({"businessId":"b1"})"));
    // One read before the selection and one after it; the second is the one that names b1.
    QCOMPARE(f.count("GET", "/api/me"), 2);
}

// The starters column counts requests, not created businesses: the refused row still has 1. In the
// last row the invitations could not be read, and an unknown list is not treated as an empty one,
// so no starter is requested.
void TestAppModelSession::starterBusiness_data()
{
    QTest::addColumn<bool>("invitationsRead");
    QTest::addColumn<bool>("starterRefused");
    QTest::addColumn<int>("phase");
    QTest::addColumn<int>("starters");
    QTest::newRow("created") << true << false << int(Phase::Kind::Ready) << 1;
    QTest::newRow("refused") << true << true << int(Phase::Kind::PickBusiness) << 1;
    QTest::newRow("invitations unknown") << false << false << int(Phase::Kind::PickBusiness) << 0;
}

void TestAppModelSession::starterBusiness()
{
    QFETCH(bool, invitationsRead);
    QFETCH(bool, starterRefused);
    QFETCH(int, phase);
    QFETCH(int, starters);
    Fixture f;
    QVERIFY(f.start());
    scriptOpening(f.server);
    f.server.queue("GET", "/api/me", {json(NO_BUSINESS_ME)});
    // Two empty lists are queued, so a second read in the same resolution does not fall through to
    // the standing list, which has businesses in it.
    f.server.queue("GET", "/api/businesses", {json(R"({"businesses":[],"inactive":[]})"),
                                              json(R"({"businesses":[],"inactive":[]})")});
    f.server.on("GET", "/api/invitations/mine",
                invitationsRead ? json(R"({"invitations":[]})") : sessionRefusal(500, "bad_server"));
    f.server.on("POST", "/api/businesses/starter",
                starterRefused ? sessionRefusal(403, "starter_refused") : json(R"({"id":"b1"})"));
    f.signedIn();
    AppModel &m = f.make();
    QVERIFY(until([&] { return int(m.phase().kind()) == phase; }));
    // The phase can match before a late request is out; settling first makes the count of 0 in the
    // last row mean something.
    settle();
    QCOMPARE(f.count("POST", "/api/businesses/starter"), starters);
    if (starterRefused)
        QCOMPARE(m.pickNote(), std::optional<QString>(QStringLiteral("נדחה: starter_refused")));
}

// The note belongs to the business that opens: it is shown when the session ends up ready and
// dropped when it ends up in the picker.
void TestAppModelSession::reenterNote_data()
{
    QTest::addColumn<bool>("opens");
    QTest::newRow("ready") << true;
    QTest::newRow("picker") << false;
}

void TestAppModelSession::reenterNote()
{
    QFETCH(bool, opens);
    Fixture f;
    QVERIFY(readySessionStore(f));
    AppModel &m = *f.model;
    if (!opens) {
        // Replaces the answers after the first opening, so only the resolution started by
        // reenter() sees an account without a business. The waiting invitation i1 gives the picker
        // something to show.
        f.server.on("GET", "/api/me", json(NO_BUSINESS_ME));
        f.server.on("GET", "/api/invitations/mine", json(R"({"invitations":[{"id":"i1"}]})"));
    }
    // Must exist before reenter(), or the change awaited below could pass unrecorded.
    const ChangeLog changes(m);
    // Opened on purpose, so that the check below shows reenter() closing it rather than a menu
    // that was never open.
    AppModelTest::setBusinessMenuOpen(m, true);
    m.reenter(QStringLiteral("העסק נפתח"));
    // No event loop turn lies between reenter() and these checks: the old business, its menu and
    // its design have to be gone by the time the call returns, before any answer arrives.
    QCOMPARE(m.phase(), Phase::entering);
    QVERIFY(!BusinessStore::of(m).business());
    QVERIFY(!BusinessStore::of(m).businessMenuOpen());
    QCOMPARE(BusinessStore::of(m).design(), BusinessStore::defaultDesign());
    // The end of the resolution is taken from the change log, so both rows wait for the same thing
    // whichever phase they reach.
    QVERIFY(until([&] { return changes.everything() == 1; }));
    if (opens) {
        QCOMPARE(m.phase(), Phase::ready);
        QVERIFY(m.toast());
        QCOMPARE(toastText(m), QStringLiteral("העסק נפתח"));
    } else {
        QCOMPARE(m.phase(), Phase::pickBusiness);
        QCOMPARE(m.toast(), std::nullopt);
    }
}

// Starts without signedIn(), since the offer follows a sign-in made in this run by an account that
// has no passkey.
void TestAppModelSession::passkeyOfferAfterSignIn()
{
    Fixture f;
    QVERIFY(f.start());
    scriptOpening(f.server, meJson("b1", R"("hasPasskey":false)"));
    f.server.on("POST", "/api/auth/login", json(R"({"mfaRequired":false})").setCookie("sid=s2; Path=/"));
    AppModel &m = f.make();
    QCOMPARE(m.phase(), Phase::signedOut);
    QVERIFY(m.signedOutSeen());
    QCOMPARE(outcomeOf(m.login(QStringLiteral("a@b.c"), QStringLiteral("pw"))), QString());
    QVERIFY(until([&] { return m.phase() == Phase::ready; }));
    QVERIFY(m.passkeyOffer());
    QVERIFY(!m.signedOutSeen());
    AppModelTest::setPhase(m, Phase::signedOut); // the sign-in screen hides the offer
    QVERIFY(!m.passkeyOffer());
}

// ---- Loss ----

void TestAppModelSession::expiredSessionClearsTheStore()
{
    Fixture f;
    QVERIFY(readySessionStore(f));
    AppModel &m = *f.model;
    // Keys of both kinds get the same value, so only the key decides what is removed.
    for (const char *key : {"nav:docs", "nav:clients", "business_setup", "email", "lang", "theme"})
        f.prefs->setText(QString::fromLatin1(key), QStringLiteral("x"));
    f.server.on("GET", "/api/catalog", sessionRefusal(401, "unauthenticated"));

    // The caller sees no error; the loss shows only in the phase and the note.
    QCOMPARE(outcomeOf(BusinessStore::of(m).refreshCatalog()), QString()); // the read fails quietly
    QVERIFY(until([&] { return m.phase() == Phase::signedOut; }));
    QCOMPARE(m.signInNote(), std::optional<QString>(EXPIRED_NOTE));
    QVERIFY(!m.me() && !BusinessStore::of(m).business() && !BusinessStore::of(m).catalog() && !BusinessStore::of(m).suggestions());
    QVERIFY(m.businesses().isEmpty());
    QCOMPARE(BusinessStore::of(m).design(), BusinessStore::defaultDesign());
    // Without this the next start would send the dead cookie again.
    QVERIFY(!f.store->cookie());
    for (const char *gone : {"nav:docs", "nav:clients", "business_setup"})
        QVERIFY2(!f.prefs->contains(QString::fromLatin1(gone)), gone);
    for (const char *kept : {"email", "lang", "theme"})
        QVERIFY2(f.prefs->contains(QString::fromLatin1(kept)), kept);
}

// The same 401 as in the test above, but during the start. The resolution itself turns it into
// SignedOut, and the handling of an expired session must not add its note.
void TestAppModelSession::expiredSessionAtStartIsLeftToResolution()
{
    Fixture f;
    QVERIFY(f.start());
    f.server.on("GET", "/api/me", sessionRefusal(401, "unauthenticated"));
    f.signedIn();
    AppModel &m = f.make();
    QVERIFY(until([&] { return m.phase() == Phase::signedOut; }));
    settle();
    // Not the expired-session note: the start simply found no session.
    QCOMPARE(m.signInNote(), std::nullopt);
}

void TestAppModelSession::refusalDuringSignOutIsNoExpiry()
{
    // A read that was out when the user signed out comes back refused, since the
    // server has already ended the session: the sign-in screen shows no note.
    Fixture f;
    QVERIFY(readySessionStore(f));
    AppModel &m = *f.model;
    // The logout stays unanswered until respond() is called, which holds the model in the middle
    // of signing out while the catalog is refused.
    f.server.on("POST", "/api/auth/logout", ScriptedReply::never());
    f.server.on("GET", "/api/catalog", sessionRefusal(401, "unauthenticated"));
    m.logout();
    // respond() takes the position of a request among all that the server received, and the
    // opening made several before this one, so the index has to be searched for. The wait repeats
    // the search until the logout has arrived.
    int logoutAt = -1;
    QVERIFY(until([&] {
        for (int i = 0; i < f.server.requestCount() && logoutAt < 0; ++i) {
            if (f.server.request(i).target == QByteArray("/api/auth/logout"))
                logoutAt = i;
        }
        return logoutAt >= 0;
    }));
    // Awaited to its end while the logout is still open: this is the order in which a 401 could be
    // mistaken for an expired session.
    QCOMPARE(outcomeOf(BusinessStore::of(m).refreshCatalog()), QString());
    QVERIFY(f.server.respond(logoutAt, ScriptedReply::json(200, "{}")));
    QVERIFY(until([&] { return m.phase() == Phase::signedOut; }));
    settle();
    QCOMPARE(m.signInNote(), std::nullopt);
    QVERIFY(!f.store->cookie());
}

// Both lists fail as well, to show that the picker opens even so, with empty lists and the removal
// note, instead of leaving the user in a business that is gone.
void TestAppModelSession::removedBusinessLeadsToPicker()
{
    Fixture f;
    QVERIFY(readySessionStore(f));
    AppModel &m = *f.model;
    f.server.on("GET", "/api/catalog", sessionRefusal(409, "no_business"));
    f.server.on("GET", "/api/businesses", sessionRefusal(503, "network"));
    f.server.on("GET", "/api/invitations/mine", sessionRefusal(503, "network"));
    QCOMPARE(outcomeOf(BusinessStore::of(m).refreshCatalog()), QString());
    QVERIFY(until([&] { return m.phase() == Phase::pickBusiness; }));
    QCOMPARE(m.pickNote(), std::optional<QString>(REMOVED_NOTE));
    QVERIFY(m.businesses().isEmpty());
    QVERIFY(m.invitations().isEmpty());
    QVERIFY(!BusinessStore::of(m).business());
    // The flag drops when the task that read the lists resumes its caller, which
    // may come a turn of the event loop after the phase changed.
    QVERIFY(until([&] { return !m.losingBusiness(); }));
}

// Two requests refused for the same removed business must lead to one loss, not two. The second
// refusal arrives while the first is being handled or after it, and must not read the lists again.
void TestAppModelSession::removedBusinessTwiceReadsListsOnce()
{
    Fixture f;
    QVERIFY(readySessionStore(f));
    AppModel &m = *f.model;
    // The count is compared as a difference, so it does not depend on whether the opening reads
    // this list.
    const int listsBefore = f.count("GET", "/api/businesses");
    // The delay of 50 on both answers lets both requests go out before either refusal is handled.
    f.server.on("GET", "/api/catalog", sessionRefusal(409, "no_business").after(50));
    f.server.on("GET", "/api/design", sessionRefusal(409, "no_business").after(50));
    f.server.on("GET", "/api/invitations/mine", json(R"({"invitations":[]})"));
    auto one = BusinessStore::of(m).refreshCatalog();
    auto two = BusinessStore::of(m).loadDesign();
    QCOMPARE(outcomeOf(std::move(one)), QString());
    // The two calls report differently: refreshCatalog swallows the refusal, loadDesign hands its
    // code to the caller. Both still report the loss to the model.
    QCOMPARE(outcomeOf(std::move(two)), QString("no_business"));
    QVERIFY(until([&] { return m.phase() == Phase::pickBusiness; }));
    settle();
    QCOMPARE(f.count("GET", "/api/businesses") - listsBefore, 1);
    QCOMPARE(f.count("GET", "/api/invitations/mine"), 1);
    QCOMPARE(m.businesses().size(), 2);
}

void TestAppModelSession::removedBusinessOutsideReadyIsIgnored()
{
    Fixture f;
    QVERIFY(readySessionStore(f));
    AppModel &m = *f.model;
    // Sets the phase alone and leaves the loaded business in place, so the final check can show
    // that the refusal cleared nothing.
    AppModelTest::setPhase(m, Phase::pickBusiness);
    const int listsBefore = f.count("GET", "/api/businesses");
    f.server.on("GET", "/api/catalog", sessionRefusal(409, "no_business"));
    QCOMPARE(outcomeOf(BusinessStore::of(m).refreshCatalog()), QString());
    settle();
    QCOMPARE(f.count("GET", "/api/businesses"), listsBefore);
    QCOMPARE(m.pickNote(), std::nullopt);
    QVERIFY(BusinessStore::of(m).business());
}

// The demand alone does not decide the phase; the account is read again first. The second row has
// an unset password too, but a running import keeps the phase at ready, so the screen is not
// changed under it.
void TestAppModelSession::passwordDemand_data()
{
    QTest::addColumn<bool>("unsetAfterRead");
    QTest::addColumn<bool>("importing");
    QTest::addColumn<int>("phase");
    QTest::newRow("no password") << true << false << int(Phase::Kind::SetPassword);
    QTest::newRow("during a backup import") << true << true << int(Phase::Kind::Ready);
    QTest::newRow("has a password after all") << false << false << int(Phase::Kind::Ready);
}

void TestAppModelSession::passwordDemand()
{
    QFETCH(bool, unsetAfterRead);
    QFETCH(bool, importing);
    QFETCH(int, phase);
    Fixture f;
    QVERIFY(readySessionStore(f));
    AppModel &m = *f.model;
    // The zip is what tells the model that an import is under way.
    if (importing)
        AppModelTest::setMorningZip(m, QUrl::fromLocalFile(QStringLiteral("/tmp/backup.zip")));
    // The opening has read /api/me already, so the extra read caused by the demand is counted from
    // here.
    const int meReads = f.count("GET", "/api/me");
    f.server.on("GET", "/api/me", json(meJson("b1", unsetAfterRead ? R"("passwordUnset":true)" : "")));
    f.server.on("GET", "/api/catalog", sessionRefusal(403, "password_set_required"));
    QCOMPARE(outcomeOf(BusinessStore::of(m).refreshCatalog()), QString());
    QVERIFY(until([&] { return f.count("GET", "/api/me") == meReads + 1; }));
    settle();
    QCOMPARE(int(m.phase().kind()), phase);
    // The new account data is kept in every row, also during the import, where the phase does not
    // follow it.
    QCOMPARE(m.me()->passwordUnset, unsetAfterRead);
}

PELVO_TEST_GUILESS_MAIN(TestAppModelSession)
#include "tst_appmodel_session.moc"
