/*
 * Drives BankModel through a scripted HTTP server and checks both what it sends and what it then
 * holds. A test sets up a Fixture, makes its model ready with a list of rights, scripts the
 * routes, and builds a BankModel on top, because the model picks up known accounts and a handed
 * search when it is made. Answers arrive through the event loop, so tests wait with until() on a
 * state of the model or on a request count before they compare. Scripting a route again replaces
 * its reply for the requests that follow, which is how one test moves from success to failure and
 * back.
 */
#include "Core/data/api/BankApi.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/bank/BankModel.h"
#include "Core/ui/bank/BankStore.h"
#include "tests/AppModelTest.h"
#include "tests/core/ui/ModelFixture.h"
#include "tests/TestMain.h"

#include <QSignalSpy>
#include <QUrlQuery>

using namespace HomeModelTest;

namespace {

// One transaction as the server writes it. The extra text is spliced in just before the closing
// brace, so it has to bring its own leading comma: txJson("t2", ",\"handled\":true") ends in
// "credit":true,"handled":true}.
QByteArray txJson(const QByteArray &id, const QByteArray &extra = {})
{
    return R"({"id":")" + id + R"(","name":"תנועה )" + id + R"(","amount":"10","credit":true)" + extra + "}";
}

// One page of the list. The total is given apart from the ids, so a page can claim more rows than
// it carries: pageJson({"t1", "t2"}, 4) holds two rows of four. The credit and debit sums are
// fixed at 30 and 5 whatever the rows add up to.
QByteArray pageJson(const QList<QByteArray> &ids, qint64 total)
{
    QByteArray rows;
    for (const QByteArray &id : ids)
        rows += (rows.isEmpty() ? "" : ",") + txJson(id);
    return R"({"transactions":[)" + rows + R"(],"total":)" + QByteArray::number(total)
           + R"(,"credit":"30","debit":"5"})";
}

QString queryItem(const RecordedRequest &r, const char *key)
{
    // A parameter that is absent gives an empty string, the same as one sent without a value, so a
    // test of isEmpty() covers both.
    return QUrlQuery(QString::fromUtf8(r.query())).queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
}

} // namespace

// The bank-transactions model against the test server: pages with stale answers
// dropped, the classification left out for business-only accounts, changes of one
// transaction, the accounts, and the search handed over from elsewhere.
class TestBankModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once, before the first test function, so the defaults are switched before
    // a Fixture exists.
    void initTestCase() { useMemoryDefaults(); }
    void pages();
    // Qt Test pairs a _data slot with its test by name and runs the test once for each row;
    // renaming one without the other would leave the test without its columns.
    void resetOvertakes_data();
    void resetOvertakes();
    void failedFirstPageKeepsRows();
    void classification_data();
    void classification();
    void updates();
    void accounts();
    void handedSearch();
};

void TestBankModel::pages()
{
    Fixture f;
    QVERIFY(readyModel(f, {"bank.view"}));
    // The offset asked for is the number of rows held, not a page number times the limit. With 2
    // rows the model asks for offset 2, gets t2 and t3, keeps 3 rows after dropping the repeat,
    // and then asks for offset 3, which falls through to the empty page.
    f.server.on("GET", "/api/bank/transactions", [](const RecordedRequest &r) {
        const QString offset = queryItem(r, "offset");
        if (offset == "0")
            return json(pageJson({"t1", "t2"}, 4));
        if (offset == "2")
            return json(pageJson({"t2", "t3"}, 4)); // repeats t2
        return json(pageJson({}, 4));
    });
    ModelPtr<BankModel> cashHeld(new BankModel(*f.model));
    BankModel &cash = *cashHeld;
    QCOMPARE(cash.filter().period, QString("3m"));
    cash.fetch(true);
    // The flag is up as soon as fetch returns, before an answer can come; that is what lets the
    // next call be turned away.
    QVERIFY(cash.loading());
    cash.fetch(false); // ignored while loading
    QVERIFY(until([&] { return cash.loaded(); }));
    QCOMPARE(f.count("GET", "/api/bank/transactions"), 1);
    QCOMPARE(queryItem(f.server.lastRequest(), "limit"), QString("50"));
    QCOMPARE(cash.rows().size(), 2);
    QCOMPARE(cash.total(), 4);
    QCOMPARE(cash.credit(), Decimal(30));
    // Two rows of four: a page shorter than the limit of 50 is not taken for the end of the list.
    QVERIFY(!cash.done() && !cash.loading());
    cash.fetch(false);
    // loaded() is already true from the first page, so the end of loading is what marks the second
    // page's arrival.
    QVERIFY(until([&] { return !cash.loading(); }));
    QCOMPARE(cash.rows().size(), 3); // only the new one added
    QCOMPARE(cash.rows().last().id, QString("t3"));
    QVERIFY(!cash.done());
    cash.fetch(false);
    // Waits for the request itself first, so that the loading state checked next belongs to the
    // third page.
    QVERIFY(until([&] { return queryItem(f.server.lastRequest(), "offset") == "3"; }));
    QVERIFY(until([&] { return !cash.loading(); }));
    QVERIFY(cash.done()); // a page without rows ends the list
    // The list is done with 3 rows though the total still says 4, so a further fetch must neither
    // raise the loading flag nor send a request. The server is left to go idle before the count is
    // compared, which gives a stray request time to show up.
    const int sent = f.count("GET", "/api/bank/transactions");
    cash.fetch(false);
    QVERIFY(!cash.loading());
    QVERIFY(f.server.waitForIdle());
    QCOMPARE(f.count("GET", "/api/bank/transactions"), sent);

    // An empty result: no rows, total 0, done.
    f.server.on("GET", "/api/bank/transactions", json(pageJson({}, 0)));
    // A reset fetch goes out even though the list was done, and starts again from offset 0.
    cash.fetch(true);
    QVERIFY(until([&] { return !cash.loading(); }));
    QVERIFY(cash.rows().isEmpty() && cash.done() && cash.total() == 0);
}

void TestBankModel::resetOvertakes_data()
{
    // Both rows expect the same end state; they differ in whether the overtaken request comes back
    // as a page or as an error.
    QTest::addColumn<bool>("olderFails");
    QTest::newRow("older answers") << false;
    QTest::newRow("older fails") << true;
}

void TestBankModel::resetOvertakes()
{
    QFETCH(bool, olderFails);
    Fixture f;
    QVERIFY(readyModel(f, {"bank.view"}));
    // The answer for "old" is held back longer (400) than the one for "new" (100), so the request
    // sent first is answered last.
    f.server.on("GET", "/api/bank/transactions", [olderFails](const RecordedRequest &r) {
        if (queryItem(r, "q") == "old")
            return olderFails ? ScriptedReply::error(500, "server", "ישן").after(400)
                              : json(pageJson({"old"}, 1)).after(400);
        return json(pageJson({"new"}, 1)).after(100);
    });
    ModelPtr<BankModel> cashHeld(new BankModel(*f.model));
    BankModel &cash = *cashHeld;
    CashFilter filter = cash.filter();
    filter.q = "old";
    cash.setFilter(filter);
    cash.fetch(true);
    filter.q = "new";
    cash.setFilter(filter);
    // Unlike fetch(false), a reset is accepted while another read is under way, and from here the
    // earlier request's answer is stale.
    cash.fetch(true);
    QVERIFY(until([&] { return cash.loaded(); }));
    QCOMPARE(cash.rows().first().id, QString("new"));
    // The spies are set up after the new page was applied, so what they count can come from the
    // late answer alone.
    QSignalSpy rows(&cash, &BankModel::rowsChanged);
    QSignalSpy error(&cash, &BankModel::errorChanged);
    // The stale reply has to be out and its handling run before the counts of zero mean anything.
    QVERIFY(until([&] { return f.server.waitForIdle(); }));
    Async::drain();
    QCOMPARE(rows.count(), 0);
    QCOMPARE(error.count(), 0);
    QCOMPARE(cash.rows().first().id, QString("new"));
    QVERIFY(!cash.loading());
}

void TestBankModel::failedFirstPageKeepsRows()
{
    Fixture f;
    QVERIFY(readyModel(f, {"bank.view"}));
    // One row of a total of 5, so that done() is false before the failure and can be seen to stay
    // false after it.
    f.server.on("GET", "/api/bank/transactions", json(pageJson({"t1"}, 5)));
    ModelPtr<BankModel> cashHeld(new BankModel(*f.model));
    BankModel &cash = *cashHeld;
    cash.fetch(true);
    QVERIFY(until([&] { return cash.loaded(); }));
    // The delay leaves a moment in which the model is loading and the old row can be checked.
    f.server.on("GET", "/api/bank/transactions", ScriptedReply::error(503, "server", "הבנק לא עונה").after(100));
    cash.fetch(true);
    QVERIFY(cash.loading());
    QCOMPARE(cash.rows().size(), 1); // the old list stays in view meanwhile
    QVERIFY(until([&] { return !cash.loading(); }));
    QCOMPARE(cash.error(), std::optional<QString>("הבנק לא עונה"));
    QCOMPARE(cash.rows().size(), 1);
    QVERIFY(!cash.done());
    f.server.on("GET", "/api/bank/transactions", json(pageJson({"t1", "t2"}, 2)));
    // The next read that succeeds clears the error of the failed one.
    cash.fetch(true);
    QVERIFY(until([&] { return !cash.loading(); }));
    QVERIFY(!cash.error());
}

void TestBankModel::classification_data()
{
    // Column "sent" tells whether the class parameter is expected in the request. An account
    // without the businessOnly member, like a2 in the mixed row, counts as not business-only, and
    // an empty list does not count as all business-only, so in both cases the class is still sent.
    QTest::addColumn<QByteArray>("accounts");
    QTest::addColumn<bool>("sent");
    QTest::newRow("all business-only") << QByteArray(R"([{"id":"a1","businessOnly":true},{"id":"a2","businessOnly":true}])")
                                       << false;
    QTest::newRow("one mixed") << QByteArray(R"([{"id":"a1","businessOnly":true},{"id":"a2"}])") << true;
    QTest::newRow("no accounts") << QByteArray("[]") << true;
}

void TestBankModel::classification()
{
    QFETCH(QByteArray, accounts);
    QFETCH(bool, sent);
    Fixture f;
    QVERIFY(readyModel(f, {"bank.view"}));
    f.server.on("GET", "/api/bank/accounts", json(R"({"accounts":)" + accounts + "}"));
    f.server.on("GET", "/api/bank/transactions", json(pageJson({}, 0)));
    // The answer has to be in before the model is made: the check below finds accounts in the new
    // model with no call of loadAccounts().
    Async::waitFor(f.api->client<BankApi>().bankAccounts()); // a recent answer for the model's peek
    ModelPtr<BankModel> cashHeld(new BankModel(*f.model));
    BankModel &cash = *cashHeld;
    QVERIFY(cash.accounts().has_value());
    CashFilter filter = cash.filter();
    filter.cls = "private";
    cash.setFilter(filter);
    cash.fetch(true);
    QVERIFY(until([&] { return cash.loaded(); }));
    // The class is left out of the request alone; the filter keeps the user's choice, so it is
    // there again if the accounts change.
    QCOMPARE(queryItem(f.server.lastRequest(), "class").isEmpty(), !sent);
    QCOMPARE(cash.filter().cls, QString("private"));
}

void TestBankModel::updates()
{
    Fixture f;
    QVERIFY(readyModel(f, {"bank.view"}));
    f.server.on("GET", "/api/bank/transactions", json(pageJson({"t1", "t2", "t3"}, 3)));
    f.server.on("GET", "/api/bank/accounts", json(R"({"accounts":[]})"));
    f.server.on("POST", "/api/bank/transactions/t2",
                json(R"({"transaction":)" + txJson("t2", R"(,"handled":true)") + "}"));
    ModelPtr<BankModel> cashHeld(new BankModel(*f.model));
    BankModel &cash = *cashHeld;
    cash.fetch(true);
    QVERIFY(until([&] { return cash.loaded(); }));
    // Taken after the first page, so the comparison further down counts just the read that follows
    // the change.
    const int accountReads = f.count("GET", "/api/bank/accounts");
    std::optional<BankTx> handed;
    // The third argument is the toast text, here none, and the last is called with the transaction
    // once the server accepts. By then the row has already been replaced in place: t1 and t3 keep
    // their positions and the total stays 3.
    cash.update(cash.rows()[1], obj({{"handled", true}}), std::nullopt, [&](const BankTx &tx) { handed = tx; });
    QVERIFY(until([&] { return handed.has_value(); }));
    QVERIFY(cash.rows()[1].handled);
    QCOMPARE(cash.rows()[0].id, QString("t1"));
    QCOMPARE(cash.rows()[2].id, QString("t3"));
    QCOMPARE(cash.total(), 3);
    QCOMPARE(toastText(*f.model), QString("<none>"));
    QVERIFY(until([&] { return f.count("GET", "/api/bank/accounts") == accountReads + 1; }));

    // Refused: the server's words, the old row, no action.
    f.server.on("POST", "/api/bank/transactions/t3", ScriptedReply::error(409, "locked", "התנועה נעולה"));
    bool called = false;
    // The toast text passed here must not appear, since it is meant for success; the refusal shows
    // the server's message in its place.
    cash.update(cash.rows()[2], obj({{"handled", true}}), QString("סומן"), [&](const BankTx &) { called = true; });
    QVERIFY(until([&] { return toastText(*f.model) == "התנועה נעולה"; }));
    QVERIFY(!called);
    QVERIFY(!cash.rows()[2].handled);

    // Accepted with a toast text.
    f.server.on("POST", "/api/bank/transactions/t3", json(R"({"transaction":)" + txJson("t3") + "}"));
    // The toast still shows the refusal until this change is accepted, so seeing the new text
    // proves that it was replaced.
    cash.update(cash.rows()[2], obj({{"note", "x"}}), QString("סומן"));
    QVERIFY(until([&] { return toastText(*f.model) == "סומן"; }));
}

void TestBankModel::accounts()
{
    Fixture f;
    QVERIFY(readyModel(f, {"bank.view"}));
    f.server.on("GET", "/api/bank/accounts", ScriptedReply::error(500, "server", "אין חשבונות"));
    ModelPtr<BankModel> cashHeld(new BankModel(*f.model));
    BankModel &cash = *cashHeld;
    // No answer is at hand yet, so the model starts without accounts. That is a different state
    // from an empty list, and it decides whether a failed read is reported: with nothing known the
    // error is set, with accounts known it is not.
    QVERIFY(!cash.accounts());
    cash.loadAccounts();
    QVERIFY(until([&] { return cash.accountsError().has_value(); }));
    f.server.on("GET", "/api/bank/accounts", json(R"({"accounts":[{"id":"a1","businessOnly":true}]})"));
    cash.loadAccounts();
    QVERIFY(until([&] { return cash.accounts().has_value(); }));
    QVERIFY(!cash.accountsError());
    QVERIFY(cash.allBusiness());
    f.server.on("GET", "/api/bank/accounts", ScriptedReply::error(500, "server", "אין חשבונות"));
    cash.loadAccounts();
    // Nothing in the model is expected to change, so there is no state to wait for; the server
    // going idle and the drained work stand in for it.
    QVERIFY(f.server.waitForIdle());
    Async::drain();
    QVERIFY(!cash.accountsError()); // accounts known: the failure changes nothing
    QCOMPARE(cash.accounts()->size(), 1);

    // Without the right the peek is not even asked.
    Fixture g;
    // The accounts are fetched beforehand just as in classification(), where the model did find
    // them, so the missing bank.view right is what keeps them out here.
    QVERIFY(readyModel(g, {"documents.view"}));
    g.server.on("GET", "/api/bank/accounts", json(R"({"accounts":[{"id":"a1"}]})"));
    Async::waitFor(g.api->client<BankApi>().bankAccounts());
    ModelPtr<BankModel> noneHeld(new BankModel(*g.model));
    BankModel &none = *noneHeld;
    QVERIFY(!none.accounts());
}

void TestBankModel::handedSearch()
{
    Fixture f;
    QVERIFY(readyModel(f, {"bank.view"}));
    BankTx tx;
    // A name of blanks counts as no name, so the description becomes the search text.
    tx.name = "  ";
    tx.description = "העברה לספק";
    // Has to come before the model is made, because the constructor takes the search over. The
    // period becomes "all" with it, as the default of three months could hide the transaction
    // being looked for.
    AppModelTest::setCashFind(*f.model, tx);
    ModelPtr<BankModel> foundHeld(new BankModel(*f.model));
    BankModel &found = *foundHeld;
    QCOMPARE(found.filter().period, QString("all"));
    QCOMPARE(found.filter().q, QString("העברה לספק"));
    // The search is handed over once: the first model uses it up, and the second starts with the
    // ordinary defaults.
    QVERIFY(!AppStores::of(*f.model).feature<BankStore>().hasFind());
    ModelPtr<BankModel> laterHeld(new BankModel(*f.model));
    BankModel &later = *laterHeld;
    QCOMPARE(later.filter().period, QString("3m"));
    QVERIFY(later.filter().q.isEmpty());
}

// The class with Q_OBJECT is declared in this source file, so its generated moc code has to be
// included after it for the slots to be found and linked.
PELVO_TEST_MAIN(TestBankModel)
#include "tst_bankmodel.moc"
