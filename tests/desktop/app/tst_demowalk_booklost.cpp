// A manual journal entry posted from its page while the answer is lost, walked over
// the page against the demo's books on real sockets. An entry cannot be changed once
// made, only reversed, so the user who corrects a figure and presses again must never
// make a second one. The answer is lost after the server made the entry (the relay
// drops it), before it did (the connection reset unanswered), or after it made it and
// the journal's read after it is lost as well. Made, the page gives way to the entry
// made, the first figures, once; not made, the page keeps what was typed and says
// so, and a second press posts what it then holds, once; when the read after it is
// lost too, the next press reads the journal first and opens the entry made.

#include "core/ui/AppModelTestSupport.h"
#include "desktop/ViewkitTest.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"
#include "tests/server/CutRelay.h"

#include "Core/data/api/BooksApi.h"
#include "Core/data/records/Books.h"
#include "Core/ui/books/BookOpenModel.h"
#include "Desktop/Books/MBookNew.h"
#include "Desktop/Books/MBookOpen.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"

#include <QDateTime>
#include <QTest>

using namespace ModelTest;

namespace {

// 12 May 2026, ten in the morning in Israel.
const QDateTime ENTRY_DAY(QDate(2026, 5, 12), QTime(7, 0), Qt::UTC);
const QByteArray ENTRIES = "/api/books/entries";
const QString ENTRY_DETAILS = QStringLiteral("תיקון רישום קופה");

enum class EntryLoss {
    afterMade,         // the server made the entry, its answer dropped on the way back
    beforeMade,        // the connection reset before the server took it
    afterMadeReadLost, // made, and the journal's read after it lost as well
};

} // namespace

Q_DECLARE_METATYPE(EntryLoss)

class TestBookLostWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ViewkitTest::setUp(); }
    void init() { beginDemoCase(f, ENTRY_DAY); }
    void cleanup()
    {
        QVERIFY(endDemoCase(f, app));
    }
    void entryCorrectedAfterALostPost_data();
    void entryCorrectedAfterALostPost();
    void pageSaysItChecksTheJournal();
    void openingSavedAfterALostAnswer_data();
    void openingSavedAfterALostAnswer();

private:
    // The manual entries of the server's journal of the details, as "number:total".
    QStringList journalHolds();

    std::unique_ptr<Fixture> f;
    AppModel *app = nullptr;
};

namespace {

// The new entry's page as the journal opens it, shown.
struct EntryPage
{
    explicit EntryPage(AppModel &app)
        : page(app, at(router))
    {
        page.resize(1000, 800);
        page.show();
    }
    static MRouter &at(MRouter &r)
    {
        r.go(MScreen(MScreen::Kind::bookNew));
        return r;
    }

    MRouter router;
    MBookNew page;
};

// The entry the walks post: 100 from the bank to the cash, under its details.
void typeTheEntry(MBookNew &page)
{
    page.setDetails(ENTRY_DETAILS);
    page.setAccount(0, QStringLiteral("a-cash"));
    page.setAccount(1, QStringLiteral("a-bank"));
    page.setDebit(0, QStringLiteral("100"));
    page.setCredit(1, QStringLiteral("100"));
}

} // namespace

QStringList TestBookLostWalk::journalHolds()
{
    const JObj page = Async::waitFor(f->api->client<BooksApi>().bookEntries(2026, QStringLiteral("manual"), 0));
    QStringList held;
    for (const BookEntryRow &row : BookList::of(QStringLiteral("entries"), page).entries)
        if (row.details == ENTRY_DETAILS)
            held << QStringLiteral("%1:%2").arg(row.number).arg(ModelTest::plainAmount(row.total));
    return held;
}

void TestBookLostWalk::entryCorrectedAfterALostPost_data()
{
    QTest::addColumn<EntryLoss>("loss");
    QTest::addColumn<QString>("again"); // the debit and credit typed before the second press
    QTest::newRow("made, corrected") << EntryLoss::afterMade << "120";
    QTest::newRow("made, as it was") << EntryLoss::afterMade << "100";
    QTest::newRow("not made, corrected") << EntryLoss::beforeMade << "120";
    QTest::newRow("not made, as it was") << EntryLoss::beforeMade << "100";
    QTest::newRow("made, its read lost, corrected") << EntryLoss::afterMadeReadLost << "120";
}

void TestBookLostWalk::entryCorrectedAfterALostPost()
{
    QFETCH(EntryLoss, loss);
    QFETCH(QString, again);
    CutRelay relay;
    app = readyDemoThrough(*f, relay);
    QVERIFY(app);
    EntryPage opened(*app);
    MRouter &router = opened.router;
    MBookNew &page = opened.page;
    QVERIFY(until([&] { return page.accounts().has_value() && f->server.waitForIdle(); }));
    const QStringList before = journalHolds();
    QVERIFY(before.isEmpty());
    typeTheEntry(page);
    if (loss == EntryLoss::beforeMade)
        f->server.queue("POST", ENTRIES, {ScriptedReply::closeConnection()});
    else
        relay.cutNextWrite(CutRelay::Cut::reset, ENTRIES);
    if (loss == EntryLoss::afterMadeReadLost)
        relay.cutNextReads(1, CutRelay::Cut::gatewayTimeout, ENTRIES + "?");
    page.postButton()->click();
    page.postButton()->click(); // a second click while it posts sends nothing
    QVERIFY(until([&] { return f->server.requestsTo("POST", ENTRIES).size() == 1; }));
    // The page settles: it gave way to an entry, or it says what became of the post.
    QVERIFY(until([&] {
        return (router.current().top().kind() == MScreen::Kind::bookEntry || !page.busy()) && f->server.waitForIdle();
    }));
    settle();
    const QString unsure = QStringLiteral("ייתכן שהפעולה נרשמה. לחיצה נוספת בודקת קודם, ולא תירשם פעמיים.");
    if (loss == EntryLoss::afterMade) {
        QCOMPARE(router.current().top().kind(), MScreen::Kind::bookEntry);
    } else {
        // The form stays as typed, and says what it knows.
        QCOMPARE(router.current().top().kind(), MScreen::Kind::bookNew);
        QVERIFY(page.failureText() && !page.failureText()->isHidden());
        QCOMPARE(page.failureText()->text(),
                 loss == EntryLoss::beforeMade ? QStringLiteral("הפעולה לא נרשמה. אפשר לנסות שוב.") : unsure);
        QCOMPARE(page.lines()[0].d, QStringLiteral("100"));
        // The user corrects the figures (or leaves them) and presses again.
        page.setDebit(0, again);
        page.setCredit(1, again);
        page.postButton()->click();
        QVERIFY(until([&] { return router.current().top().kind() == MScreen::Kind::bookEntry && f->server.waitForIdle(); }));
        settle();
    }
    // The one entry the server made, and the page shows it.
    const QStringList held = journalHolds();
    QCOMPARE(held.size(), 1);
    QCOMPARE(f->server.madeBy("POST", ENTRIES), 1);
    const QString made = loss == EntryLoss::beforeMade ? again : QStringLiteral("100");
    QVERIFY2(held.first().endsWith(u':' + made), qPrintable(held.join(u' ')));
    const JObj shown = Async::waitFor(f->api->client<BooksApi>().bookEntry(router.current().top().id()));
    QCOMPARE(BookEntry::of(shown).details, ENTRY_DETAILS);
    QCOMPARE(QString::number(BookEntry::of(shown).number.value_or(0)) + u':' + made, held.first());
    if (loss == EntryLoss::beforeMade && again == u"100") {
        // The same values pressed again went under the key of the post that was lost.
        const QList<RecordedRequest> sent = f->server.requestsTo("POST", ENTRIES);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    }
}

// While the journal is read after a lost post (the read held by the server), the
// page says above its button that the entry may have been recorded and that it
// checks, not only in a toast that goes; the form stays as typed and busy.
void TestBookLostWalk::pageSaysItChecksTheJournal()
{
    CutRelay relay;
    app = readyDemoThrough(*f, relay);
    QVERIFY(app);
    EntryPage opened(*app);
    MRouter &router = opened.router;
    MBookNew &page = opened.page;
    QVERIFY(until([&] { return page.accounts().has_value() && f->server.waitForIdle(); }));
    typeTheEntry(page);
    relay.cutNextWrite(CutRelay::Cut::reset, ENTRIES);
    f->server.queue("GET", ENTRIES, {ScriptedReply::never()});
    page.postButton()->click();
    QVERIFY(until([&] { return f->server.requestsTo("GET", ENTRIES).size() == 1 && f->server.waitForIdle(); }));
    settle();
    QVERIFY(page.busy());
    QVERIFY(page.failureText() && !page.failureText()->isHidden());
    QCOMPARE(page.failureText()->text(), QStringLiteral("ייתכן שהפעולה נרשמה: בודקים…"));
    QCOMPARE(page.lines()[0].d, QStringLiteral("100"));
    QCOMPARE(router.current().top().kind(), MScreen::Kind::bookNew);
}

void TestBookLostWalk::openingSavedAfterALostAnswer_data()
{
    QTest::addColumn<bool>("made");
    QTest::newRow("kept") << true;
    QTest::newRow("not kept") << false;
}

// The opening balances saved from their page while the answer is lost: the
// balances are read again. Kept, the page ends as saved and gives way to the
// books; not kept, it says so, keeps the figure typed, and a second press saves
// it once. The balances page opened afterwards shows the figure either way.
void TestBookLostWalk::openingSavedAfterALostAnswer()
{
    QFETCH(bool, made);
    const QByteArray OPENING = "/api/books/opening";
    CutRelay relay;
    app = readyDemoThrough(*f, relay);
    QVERIFY(app);
    MRouter router;
    router.go(MScreen(MScreen::Kind::books));
    router.go(MScreen::bookOpen(0));
    auto page = std::make_unique<MBookOpen>(*app, router, MScreen::bookOpen(0));
    page->resize(1100, 900);
    page->show();
    QVERIFY(until([&] { return page->model().loaded() && f->server.waitForIdle(); }));
    const QString typed = QStringLiteral("13500");
    QVERIFY(page->model().lines().size() > 1 && page->model().lines()[1].d != typed);
    page->model().setDebit(1, typed);
    if (made)
        relay.cutNextWrite(CutRelay::Cut::reset, OPENING);
    else
        f->server.queue("POST", OPENING, {ScriptedReply::closeConnection()});
    page->saveButton()->click();
    QVERIFY(until([&] { return !page->model().busy() && f->server.waitForIdle(); }));
    settle();
    QCOMPARE(f->server.requestsTo("POST", OPENING).size(), 1);
    if (made) {
        QCOMPARE(toastText(*app), QStringLiteral("יתרות הפתיחה נשמרו"));
        QCOMPARE(router.current().top(), MScreen(MScreen::Kind::books));
    } else {
        QCOMPARE(toastText(*app), QStringLiteral("לא נשמר. אפשר לנסות שוב."));
        QCOMPARE(router.current().top(), MScreen::bookOpen(0));
        QCOMPARE(page->debitField(1)->text(), typed);
        page->saveButton()->click();
        QVERIFY(until([&] { return router.current().top() == MScreen(MScreen::Kind::books) && f->server.waitForIdle(); }));
        QCOMPARE(toastText(*app), QStringLiteral("יתרות הפתיחה נשמרו"));
        QCOMPARE(f->server.requestsTo("POST", OPENING).size(), 2);
    }
    page.reset();
    // The balances opened again hold the figure, once.
    router.go(MScreen::bookOpen(0));
    MBookOpen again(*app, router, MScreen::bookOpen(0));
    again.show();
    QVERIFY(until([&] { return again.model().loaded() && f->server.waitForIdle(); }));
    QCOMPARE(again.debitField(1)->text(), typed);
}

PELVO_TEST_MAIN(TestBookLostWalk)
#include "tst_demowalk_booklost.moc"
