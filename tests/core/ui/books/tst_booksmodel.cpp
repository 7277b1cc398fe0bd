// The books' page model and store over the demo's books: a list adopts the
// server's year and reads again for it, pages on and starts afresh with a filter
// (a page of the older list dropped), a ledger's failure in the server's words,
// the model retired while its read waits; the store's writes: a close refused in
// words or by a declined prompt, the bank lines taken out until the first refusal,
// and a manual entry posted.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/AppStores.h"

#include "Core/data/UserMessage.h"
#include "Core/data/StepAsk.h"
#include "Core/ui/books/BooksKit.h"
#include "Core/ui/books/BookOpenModel.h"
#include "Core/ui/books/BooksModel.h"
#include "Core/ui/books/BooksStore.h"
#include "tests/DemoCalendar.h"
#include "tests/core/ui/LargeLists.h"
#include "tests/TestMain.h"

#include <QPointer>

#include <algorithm>

using namespace ModelTest;

namespace {

// The demo's books run from January of last year to its day; the cases below count a
// year of entries and post into last year, so they hold the calendar at a December.
struct Books
{
    DemoCalendar day{QDateTime(QDate(2026, 12, 15), QTime(10, 0), Qt::UTC)};
    Fixture f;
    AppModel *app = nullptr;

    bool demo()
    {
        useMemoryDefaults();
        app = readyDemo(f);
        return app != nullptr;
    }

    bool scripted()
    {
        useMemoryDefaults();
        if (!f.start())
            return false;
        app = &f.make();
        return true;
    }
};

} // namespace

class TstBooksModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void journalFollowsYearAndPages();
    void ledgerFailure();
    void ledgerOfTheYearShown_data();
    void ledgerOfTheYearShown();
    void ledgerReadBesideItsYear_data();
    void ledgerReadBesideItsYear();
    void retiredWhileReading();
    void longLedgerLetGoInPool();
    void openingDiffFollowsEachEdit_data();
    void openingDiffFollowsEachEdit();
    void closeRefused_data();
    void closeRefused();
    void unbookStopsAtTheFirstRefusal();
    void postEntry();
};

void TstBooksModel::journalFollowsYearAndPages()
{
    Books b;
    QVERIFY(b.demo());
    const int yearsRead = b.f.count("GET", "/api/books");
    ModelPtr<BooksModel> modelHeld(new BooksModel(*b.app, QStringLiteral("entries")));
    BooksModel &model = *modelHeld;
    model.load();
    QVERIFY(until([&] { return model.data().list.has_value(); }));
    // No year chosen: the server's is adopted and read again for it, before any list.
    const qint64 year = model.data().year->year;
    QCOMPARE(AppStores::of(*b.app).feature<BooksStore>().year(), year);
    QCOMPARE(b.f.count("GET", "/api/books"), yearsRead + 2);
    QCOMPARE(b.f.server.requestsTo("GET", "/api/books/entries").size(), 1);
    QVERIFY(b.f.server.requestsTo("GET", "/api/books/entries").first().target.contains(QByteArray(QByteArray("year=") + QByteArray::number(year))));
    QCOMPARE(model.entries().size(), 50);
    QVERIFY(model.hasMore());

    // The next page follows the first.
    const QString first = model.entries().first().id;
    model.more();
    model.more(); // one at a time
    QVERIFY(model.busy());
    QVERIFY(until([&] { return !model.busy(); }));
    QCOMPARE(model.entries().size(), 100);
    QCOMPARE(model.entries().first().id, first);
    QCOMPARE(b.f.server.requestsTo("GET", "/api/books/entries").size(), 2);

    // A page in flight when the filter changes is dropped: the list starts afresh.
    model.more();
    model.setFilter(QStringLiteral("manual"));
    // Until the filtered answer comes the first list stays; the dropped page may land
    // before it or after, so wait for both: the page done and the list filtered.
    const auto filtered = [&] {
        const QList<BookEntryRow> rows = model.entries();
        return !rows.isEmpty() && std::all_of(rows.begin(), rows.end(), [](const BookEntryRow &e) {
            return e.kind == QLatin1String("manual");
        });
    };
    QVERIFY(until([&] { return !model.busy() && filtered(); }));
    QVERIFY(b.f.server.waitForIdle());
    QVERIFY(model.entries().size() < 10);
    for (const BookEntryRow &e : model.entries())
        QCOMPARE(e.kind, QStringLiteral("manual"));
}

void TstBooksModel::ledgerFailure()
{
    Books b;
    b.f.server.on("GET", "/api/books", json(R"({"year":2026,"years":[2025,2026]})"));
    b.f.server.on("GET", "/api/books/ledger/zz",
                  ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("הכרטיס לא נמצא")));
    QVERIFY(b.scripted());
    AppStores::of(*b.app).feature<BooksStore>().setYear(2026);
    ModelPtr<BooksModel> modelHeld(new BooksModel(*b.app, QStringLiteral("ledger"), QStringLiteral("zz")));
    BooksModel &model = *modelHeld;
    model.load();
    QVERIFY(until([&] { return model.data().error.has_value(); }));
    QCOMPARE(*model.data().error, QStringLiteral("הכרטיס לא נמצא"));
    QVERIFY(!model.data().ledger);
    QCOMPARE(b.f.server.requestsTo("GET", "/api/books/ledger/zz?year=2026").size(), 1);
}

namespace {

// A ledger of `rows` postings whose closing balance tells its year apart.
QByteArray ledgerOf(qint64 year, int rows)
{
    QByteArray out = R"({"account":{"code":"1100","name":"בנק"},"opening":"0","closing":")" + QByteArray::number(year) +
                     R"(.5","rows":[)";
    for (int i = 0; i < rows; ++i) {
        if (i)
            out += ',';
        out += R"({"date":")" + QByteArray::number(year) + R"(-03-01","number":)" + QByteArray::number(i + 1) +
               R"(,"details":"תקבול ממאפיית השכונה בע״מ, חשבונית מס","debit":"1.5","credit":"0","balance":")" +
               QByteArray::number(i) + R"(.5","entryId":"je-)" + QByteArray::number(year) + '-' + QByteArray::number(i) +
               "\"}";
    }
    return out + "]}";
}

} // namespace

void TstBooksModel::ledgerOfTheYearShown_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("lateFirst"); // the first year's answer still on its way when another year is picked
    // A few postings are decoded as the answer comes; thousands in the thread pool.
    QTest::newRow("a short ledger") << 3 << false;
    QTest::newRow("a long ledger") << 3000 << false;
    QTest::newRow("a short ledger of a year left") << 3 << true;
    QTest::newRow("a long ledger of a year left") << 3000 << true;
}

void TstBooksModel::ledgerOfTheYearShown()
{
    QFETCH(int, rows);
    QFETCH(bool, lateFirst);
    Books b;
    b.f.server.on("GET", "/api/books?year=2026", json(R"({"year":2026,"years":[2025,2026]})"));
    b.f.server.on("GET", "/api/books?year=2025", json(R"({"year":2025,"years":[2025,2026]})"));
    ScriptedReply first = json(ledgerOf(2026, rows));
    if (lateFirst)
        first.after(400); // answered while the other year is read already
    b.f.server.on("GET", "/api/books/ledger/a1?year=2026", first);
    b.f.server.on("GET", "/api/books/ledger/a1?year=2025", json(ledgerOf(2025, rows)));
    QVERIFY(b.scripted());
    if (rows > 100)
        QVERIFY(ledgerOf(2026, rows).size() >= 256 * 1024); // large enough for the pool
    AppStores::of(*b.app).feature<BooksStore>().setYear(2026);
    ModelPtr<BooksModel> modelHeld(new BooksModel(*b.app, QStringLiteral("ledger"), QStringLiteral("a1")));
    BooksModel &model = *modelHeld;
    model.load();
    if (lateFirst)
        QVERIFY(until([&] { return b.f.count("GET", "/api/books/ledger/a1?year=2026") == 1; }));
    else
        QVERIFY(until([&] { return model.data().ledger.has_value(); }));
    model.pickYear(2025);
    QVERIFY(until([&] { return model.data().ledger && model.data().ledger->closing.toString() == u"2025.5"; }));
    QVERIFY(b.f.server.waitForIdle());
    QCoreApplication::sendPostedEvents();
    const BookLedger &shown = *model.data().ledger;
    QCOMPARE(shown.closing.toString(), QStringLiteral("2025.5"));
    QCOMPARE(shown.rows.size(), rows);
    QCOMPARE(shown.rows.last().entryId, QStringLiteral("je-2025-%1").arg(rows - 1));
    QCOMPARE(shown.rows.last().balance.toString(), QStringLiteral("%1.5").arg(rows - 1));
    QCOMPARE(shown.rows.first().details, QStringLiteral("תקבול ממאפיית השכונה בע״מ, חשבונית מס"));
    QCOMPARE(model.data().year->year, 2025); // the books' overview read again for the year picked
}

void TstBooksModel::ledgerReadBesideItsYear_data()
{
    QTest::addColumn<qint64>("named"); // the year the books' overview answers for; 0: it never answers
    QTest::newRow("the overview not answered yet") << qint64(0);
    QTest::newRow("the overview naming another year") << qint64(2025);
}

// With a year held, the ledger of that year is asked for beside the books'
// overview, not once it has answered; the ledger shown is the year's the
// overview names.
void TstBooksModel::ledgerReadBesideItsYear()
{
    QFETCH(qint64, named);
    Books b;
    if (named == 0)
        b.f.server.on("GET", "/api/books?year=2026", ScriptedReply::never());
    else
        b.f.server.on("GET", "/api/books?year=2026", json(R"({"year":2025,"years":[2025,2026]})"));
    b.f.server.on("GET", "/api/books/ledger/a1?year=2026", json(ledgerOf(2026, 3)));
    b.f.server.on("GET", "/api/books/ledger/a1?year=2025", json(ledgerOf(2025, 3)));
    QVERIFY(b.scripted());
    AppStores::of(*b.app).feature<BooksStore>().setYear(2026);
    ModelPtr<BooksModel> modelHeld(new BooksModel(*b.app, QStringLiteral("ledger"), QStringLiteral("a1")));
    BooksModel &model = *modelHeld;
    model.load();
    if (named == 0) {
        QVERIFY(until([&] { return b.f.count("GET", "/api/books/ledger/a1?year=2026") == 1; }));
        QVERIFY(!model.data().ledger); // shown once the overview tells its year
        return;
    }
    QVERIFY(until([&] { return model.data().ledger.has_value(); }));
    QVERIFY(b.f.server.waitForIdle());
    QCOMPARE(model.data().ledger->closing.toString(), QStringLiteral("2025.5"));
    QCOMPARE(b.f.count("GET", "/api/books/ledger/a1?year=2025"), 1);
}

// A page leaving a ledger of thousands of postings does not hold the main thread
// for their freeing: the model's share of them goes to the pool.
void TstBooksModel::longLedgerLetGoInPool()
{
    Books b;
    b.f.server.on("GET", "/api/books?year=2026", json(R"({"year":2026,"years":[2026]})"));
    b.f.server.on("GET", "/api/books/ledger/a1?year=2026", json(ledgerOf(2026, 3000)));
    QVERIFY(b.scripted());
    AppStores::of(*b.app).feature<BooksStore>().setYear(2026);
    ModelPtr<BooksModel> model(new BooksModel(*b.app, QStringLiteral("ledger"), QStringLiteral("a1")));
    model->load();
    QVERIFY(until([&] { return model->data().ledger.has_value(); }));
    QVERIFY(b.f.server.waitForIdle());
    const QList<BookLedger::Row> held = model->data().ledger->rows;
    QCOMPARE(holders(held), 2); // the model's and this one

    PoolHold hold;
    QVERIFY(hold.started());
    const QPointer<BooksModel> gone(model.get());
    model.reset();
    QVERIFY(until([&] { return gone.isNull(); }));
    // Nothing let go on the main thread: the model's share waits in the pool.
    QCOMPARE(holders(held), 2);
    hold.release();
    QVERIFY(until([&] { return Async::jobsInPool() == 0 && holders(held) == 1; }));
}

void TstBooksModel::retiredWhileReading()
{
    Books b;
    b.f.server.on("GET", "/api/books/entries/x1", ScriptedReply::never());
    QVERIFY(b.scripted());
    ModelPtr<BooksModel> model(new BooksModel(*b.app, QStringLiteral("entry"), QStringLiteral("x1")));
    QPointer<BooksModel> watch(model.get());
    model->load();
    QVERIFY(until([&] { return b.f.count("GET", "/api/books/entries/x1") == 1; }));
    model.reset(); // the page goes: its read is cancelled, the model goes once it has ended
    QVERIFY(until([&] { return watch.isNull(); }));
    QVERIFY(b.f.server.waitForIdle());
}

void TstBooksModel::openingDiffFollowsEachEdit_data()
{
    // From three lines: 100.00 debited to a, 40.00 credited to b, one empty. Each
    // edit is "debit|credit|account|add <line> <text>".
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<qint64>("diff");
    QTest::newRow("nothing typed") << QStringList() << qint64(6000);
    QTest::newRow("a debit typed") << QStringList{"debit 0 250"} << qint64(21000);
    QTest::newRow("a debit typed twice") << QStringList{"debit 0 2", "debit 0 25"} << qint64(-1500);
    QTest::newRow("a credit empties the debit") << QStringList{"credit 0 5"} << qint64(-4500);
    QTest::newRow("a debit blanked") << QStringList{"debit 0 "} << qint64(-4000);
    QTest::newRow("a debit that is no number") << QStringList{"debit 0 x1"} << qint64(-4000);
    QTest::newRow("the account taken away") << QStringList{"account 0 "} << qint64(-4000);
    QTest::newRow("an amount before its account") << QStringList{"debit 2 7", "account 2 c"} << qint64(6700);
    QTest::newRow("the account given back") << QStringList{"account 1 ", "credit 1 1", "account 1 b"} << qint64(9900);
    QTest::newRow("a line added and filled") << QStringList{"add", "account 3 d", "credit 3 60.5"} << qint64(-50);
    QTest::newRow("amounts beyond any sum") << QStringList{"debit 0 90000000000000000", "debit 2 90000000000000000",
                                                           "account 2 c", "debit 0 1"}
                                            << bookOpenDiff({{"a", "1", "", ""}, {"b", "", "40", ""},
                                                             {"c", "90000000000000000", "", ""}});
}

void TstBooksModel::openingDiffFollowsEachEdit()
{
    QFETCH(QStringList, edits);
    QFETCH(qint64, diff);
    Books b;
    QVERIFY(b.scripted());
    ModelPtr<BookOpenModel> held(new BookOpenModel(*b.app, 0));
    BookOpenModel &model = *held;
    for (int i = 0; i < 3; ++i)
        model.addLine();
    model.setAccount(0, QStringLiteral("a"));
    model.setDebit(0, QStringLiteral("100"));
    model.setAccount(1, QStringLiteral("b"));
    model.setCredit(1, QStringLiteral("40"));
    QCOMPARE(model.diff(), qint64(6000));
    for (const QString &edit : edits) {
        const QStringList parts = edit.split(u' ');
        const int line = parts.size() > 1 ? parts[1].toInt() : 0;
        const QString text = parts.size() > 2 ? parts[2] : QString();
        if (parts[0] == u"debit")
            model.setDebit(line, text);
        else if (parts[0] == u"credit")
            model.setCredit(line, text);
        else if (parts[0] == u"account")
            model.setAccount(line, text);
        else
            model.addLine();
        // What the balancing line shows is the sum over the lines as they are now.
        QCOMPARE(model.diff(), bookOpenDiff(model.lines()));
    }
    QCOMPARE(model.diff(), diff);
}

void TstBooksModel::closeRefused_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<bool>("declinePrompt");
    QTest::addColumn<QString>("toast");
    QTest::newRow("refused in words") << ScriptedReply::error(409, QStringLiteral("open_items"), QStringLiteral("יש פקודות פתוחות"))
                                      << false << "יש פקודות פתוחות";
    QTest::newRow("prompt declined") << ScriptedReply::error(403, QStringLiteral("password_step_required"), QStringLiteral("נדרשת סיסמה"))
                                     << true << "<none>";
}

void TstBooksModel::closeRefused()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(bool, declinePrompt);
    QFETCH(QString, toast);
    Books b;
    QVERIFY(b.demo());
    b.f.server.on("POST", "/api/books/close", reply);
    std::optional<std::optional<BookClosed>> outcome;
    AppStores::of(*b.app).feature<BooksStore>().closeYear(2025, [&](std::optional<BookClosed> closed) { outcome = closed; });
    if (declinePrompt) {
        QVERIFY(until([&] { return b.app->pwAsk() != nullptr; }));
        b.app->pwAsk()->result.complete(false);
    }
    QVERIFY(until([&] { return outcome.has_value(); }));
    QVERIFY(!outcome->has_value());
    QCOMPARE(toastText(*b.app), toast);
}

void TstBooksModel::unbookStopsAtTheFirstRefusal()
{
    Books b;
    b.f.server.on("DELETE", "/api/books/bank/t1", json("{}"));
    b.f.server.on("DELETE", "/api/books/bank/t2",
                  ScriptedReply::error(409, QStringLiteral("locked"), QStringLiteral("התנועה נעולה")));
    b.f.server.on("DELETE", "/api/books/bank/t3", json("{}"));
    QVERIFY(b.scripted());
    std::optional<bool> changed;
    AppStores::of(*b.app).feature<BooksStore>().unbook({QStringLiteral("t1"), QStringLiteral("t2"), QStringLiteral("t3")}, true,
                          [&](bool c) { changed = c; });
    QVERIFY(until([&] { return changed.has_value(); }));
    QVERIFY(*changed); // the first went
    QCOMPARE(toastText(*b.app), QStringLiteral("התנועה נעולה"));
    QCOMPARE(b.f.count("DELETE", "/api/books/bank/*"), 2);
}

void TstBooksModel::postEntry()
{
    Books b;
    QVERIFY(b.demo());
    const QList<BookLine> lines{{QStringLiteral("a-cash"), QStringLiteral("10"), QString()},
                              {QStringLiteral("a-bank"), QString(), QStringLiteral("10")}};
    std::optional<std::optional<QString>> posted;
    AppStores::of(*b.app).feature<BooksStore>().post(QStringLiteral("31/12/2025"), QStringLiteral(" תיקון "), QString(), lines,
                        std::nullopt, [&](BooksStore::Posted made) { posted = made.id; });
    QVERIFY(until([&] { return posted.has_value(); }));
    QVERIFY(posted->has_value() && !(*posted)->isEmpty());
    QVERIFY(toastText(*b.app).startsWith(QStringLiteral("פקודה ")));
    const JObj body = ModelTest::parsed(b.f.server.requestsTo("POST", "/api/books/entries").first().body);
    QCOMPARE(body.text("details"), QStringLiteral("תיקון"));
    QCOMPARE(body.text("date"), QStringLiteral("2025-12-31"));
}

PELVO_TEST_GUILESS_MAIN(TstBooksModel)
#include "tst_booksmodel.moc"
