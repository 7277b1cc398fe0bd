/*
 * Decodes trust registers from JSON and checks the records field by field. Amounts may arrive as
 * texts or numbers and compare by value, unreadable ones become zero, and the optional parts exist
 * only where the JSON holds an object. Row ids do not come from the JSON: decoding hands them out,
 * and they must differ between rows, repeated decodings and threads. Qt Test runs each slot ending
 * in _data first, to fill the table its namesake fetches from.
 */
#include "Core/data/records/TrustBook.h"
#include "tests/TestMain.h"

#include "LawRentFixtures.h"

#include <QObject>
#include <QSet>
#include <QTest>

#include <thread>
#include <vector>

class TestTrustBook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void completeRegister();
    void emptyObject();
    void presentWhenObject_data();
    void presentWhenObject();
    void rowSigns_data();
    void rowSigns();
    void rowTexts();
    void byCaseAmounts();
    void rowsGetFreshIds();
    void rowIdsUniqueAcrossThreads();
    void reconciled_data();
    void reconciled();
};

// Amounts are a mix of texts and numbers on purpose. Both rows and byCase hold one element that is
// not an object (7 and "x"), which must be skipped: three row elements give two rows, and two
// byCase elements give one.
static const char *FULL = R"({
 "rows":[{"date":"2025-01-01","caseId":"c1","caseName":"תיק","clientName":"דנה","kind":"deposit",
          "amount":"1000.50","party":"דנה","reference":"R1","balance":1000.5,"sign":1},
         7,
         {"kind":"fee","amount":200,"sign":-1,"pending":true}],
 "total":"800.5",
 "account":{"bank":"12","bankName":"הפועלים","branch":"600","account":"123456"},
 "check":{"month":"2025-01","until":"2025-01-31","casesTotal":800.5,
          "marked":{"asOf":"2025-01-31","bankBalance":"800.50","casesTotal":800.5}},
 "byCase":[{"caseId":"c1","caseName":"תיק","clientName":"דנה","total":800.5,
            "by":{"fees":"500.5","deal":300}}, "x"]
})";

void TestTrustBook::completeRegister()
{
    const TrustBook b = TrustBook::of(J(FULL));
    QCOMPARE(b.rows.size(), 2);
    const RegisterRow &r = b.rows.at(0);
    QCOMPARE(r.date, QStringLiteral("2025-01-01"));
    QCOMPARE(r.caseId, QStringLiteral("c1"));
    QCOMPARE(r.caseName, QStringLiteral("תיק"));
    QCOMPARE(r.clientName, QStringLiteral("דנה"));
    QCOMPARE(r.kind, QStringLiteral("deposit"));
    QCOMPARE(r.amount, D("1000.5"));
    QCOMPARE(r.party, QStringLiteral("דנה"));
    QCOMPARE(r.reference, QStringLiteral("R1"));
    QCOMPARE(r.balance, D("1000.5"));
    QCOMPARE(r.sign, 1);
    // The fee row follows the stray 7 in the text yet sits at index 1, so a skipped element leaves
    // no gap.
    QCOMPARE(b.rows.at(1).kind, QStringLiteral("fee"));
    QCOMPARE(b.rows.at(1).sign, -1);
    QVERIFY(!r.pending);
    QVERIFY(b.rows.at(1).pending);
    // QString equality treats null and empty alike, so this accepts either for a missing member.
    QCOMPARE(b.rows.at(1).date, QString());
    QCOMPARE(b.total, D("800.5"));
    // An optional equals a plain value only when it holds one, so this comparison also proves that
    // the account is present.
    QCOMPARE(b.account, (TrustAccount{"12", "הפועלים", "600", "123456"}));
    QCOMPARE(b.check,
             (TrustCheck{"2025-01", "2025-01-31", D("800.5"), TrustMark{"2025-01-31", D("800.5"), D("800.5")}}));
    QCOMPARE(b.byCase.size(), 1);
    QCOMPARE(b.byCase.first(),
             (TrustByCase{"c1", "תיק", "דנה", D("800.5"), {{"fees", D("500.5")}, {"deal", D("300")}}}));
    QCOMPARE(b.byCase.first().id(), QStringLiteral("c1"));
}

void TestTrustBook::emptyObject()
{
    const TrustBook b = TrustBook::of(J("{}"));
    QVERIFY(b.rows.isEmpty());
    QCOMPARE(b.total, D("0"));
    // A missing object leaves the optional unset, which is distinct from the default-valued
    // account that {} gives.
    QVERIFY(!b.account);
    QVERIFY(!b.check);
    QVERIFY(b.byCase.isEmpty());
}

void TestTrustBook::presentWhenObject_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("account");
    QTest::addColumn<bool>("check");
    QTest::addColumn<bool>("marked");
    QTest::newRow("empty objects") << QByteArray(R"({"account":{},"check":{"marked":{}}})") << true << true << true;
    // Presence is judged at each level: check is an object and so exists, while the null inside it
    // leaves marked unset.
    QTest::newRow("nulls") << QByteArray(R"({"account":null,"check":{"marked":null}})") << false << true << false;
    // The last false only fills the column; with no check, the test does not look at marked.
    QTest::newRow("wrong kinds") << QByteArray(R"({"account":[],"check":"2025-01"})") << false << false << false;
}

void TestTrustBook::presentWhenObject()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, account);
    QFETCH(bool, check);
    QFETCH(bool, marked);
    const TrustBook b = TrustBook::of(J(json));
    // QCOMPARE returns from the slot on a mismatch, so the dereference below is reached only when
    // the account exists.
    QCOMPARE(b.account.has_value(), account);
    if (account)
        QCOMPARE(*b.account, TrustAccount());
    QCOMPARE(b.check.has_value(), check);
    if (check) {
        QCOMPARE(b.check->marked.has_value(), marked);
        QCOMPARE(b.check->casesTotal, D("0"));
    }
}

void TestTrustBook::rowSigns_data()
{
    QTest::addColumn<QByteArray>("row");
    // Qt Test checks the type of each value against its column, hence the explicit qint64 casts in
    // the rows.
    QTest::addColumn<qint64>("sign");
    QTest::newRow("text") << QByteArray(R"({"sign":"-1"})") << qint64(-1);
    QTest::newRow("missing") << QByteArray("{}") << qint64(0);
    // A fraction must not be rounded away from zero into a direction: -0.5 gives 0, not -1.
    QTest::newRow("fraction") << QByteArray(R"({"sign":-0.5})") << qint64(0);
    QTest::newRow("letters") << QByteArray(R"({"sign":"in"})") << qint64(0);
}

void TestTrustBook::rowSigns()
{
    QFETCH(QByteArray, row);
    QFETCH(qint64, sign);
    // Even {} must yield a row. The size is checked before first() is called, as that needs a
    // non-empty list.
    const TrustBook b = TrustBook::of(J(QByteArray("{\"rows\":[" + row + "]}")));
    QCOMPARE(b.rows.size(), 1);
    QCOMPARE(b.rows.first().sign, sign);
}

// A row's texts are made together: escapes, one that is not a text, and one
// sent twice read as the getter reads it.
void TestTrustBook::rowTexts()
{
    const QByteArray row = R"({"date":20250101,"party":"א","reference":"\"צ׳ק\" 12","party":"ב","amount":"10"})";
    const TrustBook b = TrustBook::of(J(QByteArray("{\"rows\":[" + row + "]}")));
    QCOMPARE(b.rows.size(), 1);
    const RegisterRow &r = b.rows.first();
    QCOMPARE(r.date, QString());
    // The expected value comes from the getter, so the test requires the two to agree on the
    // repeated name without fixing which of the two texts wins.
    QCOMPARE(r.party, J(row).text("party"));
    QCOMPARE(r.reference, QStringLiteral("\"צ׳ק\" 12"));
    QCOMPARE(r.amount, D("10"));
}

void TestTrustBook::byCaseAmounts()
{
    const TrustBook b = TrustBook::of(J(R"({"byCase":[{"caseId":"c","by":{"fees":"abc","deal":null}},
        {"caseId":"d","by":[1,2]}]})"));
    QCOMPARE(b.byCase.size(), 2);
    // An unreadable amount keeps its key with a zero instead of dropping the entry; an array in
    // place of the object gives an empty map.
    QCOMPARE(b.byCase.at(0).by, (QMap<QString, Decimal>{{"fees", D("0")}, {"deal", D("0")}}));
    QVERIFY(b.byCase.at(1).by.isEmpty());
    QVERIFY(!(b.byCase.at(0) == b.byCase.at(1)));
}

void TestTrustBook::rowsGetFreshIds()
{
    const JObj reply = J(R"({"rows":[{"kind":"deposit"},{"kind":"fee"},{"kind":"deposit"}]})");
    const TrustBook one = TrustBook::of(reply);
    // Decoding the same object again must give new ids, even though the contents are equal.
    const TrustBook two = TrustBook::of(reply);
    QSet<quint64> ids;
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(one.rows.at(i).kind, two.rows.at(i).kind);
        QVERIFY(one.rows.at(i).id != 0);
        ids.insert(one.rows.at(i).id);
        ids.insert(two.rows.at(i).id);
    }
    // A set folds duplicates, so two decodings of three rows reach 6 only if no id repeats.
    QCOMPARE(ids.size(), 6);
}

// Registers are decoded in the thread pool, several at once: no two rows of the
// process share an id however the decodings interleave.
void TestTrustBook::rowIdsUniqueAcrossThreads()
{
    constexpr int ROWS = 3000;
    constexpr int THREADS = 4;
    QByteArray text = R"({"rows":[)";
    for (int i = 0; i < ROWS; ++i)
        text += i ? R"(,{"kind":"fee"})" : R"({"kind":"fee"})";
    text += "]}";
    const JObj reply = J(text);
    // Sized before the threads start: each thread assigns only its own element and the vector
    // never reallocates, so no lock is needed here.
    std::vector<TrustBook> books(THREADS);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([&books, &reply, t] { books[size_t(t)] = TrustBook::of(reply); });
    // Joining makes the threads' writes visible to the reads below; destroying a std::thread that
    // is still joinable would end the process.
    for (std::thread &t : threads)
        t.join();
    QSet<quint64> ids;
    for (const TrustBook &b : books) {
        QCOMPARE(b.rows.size(), ROWS);
        for (const RegisterRow &r : b.rows)
            ids.insert(r.id);
    }
    // 3000 rows in each of 4 books make 12000 ids; a single clash would leave the set smaller.
    QCOMPARE(ids.size(), ROWS * THREADS);
    QVERIFY(!ids.contains(0));
}

void TestTrustBook::reconciled_data()
{
    QTest::addColumn<QByteArray>("check");
    QTest::addColumn<bool>("reconciled");
    // The totals compare as amounts, not as texts: "100.0" matches the number 100.
    QTest::newRow("same total") << QByteArray(R"({"casesTotal":"100.0","marked":{"casesTotal":100}})") << true;
    QTest::newRow("total moved") << QByteArray(R"({"casesTotal":120,"marked":{"casesTotal":100}})") << false;
    // Without a mark nothing is reconciled, not even a total of 0, so a missing mark must not be
    // taken for a marked zero.
    QTest::newRow("not marked") << QByteArray(R"({"casesTotal":0})") << false;
}

void TestTrustBook::reconciled()
{
    QFETCH(QByteArray, check);
    QFETCH(bool, reconciled);
    QCOMPARE(TrustCheck::of(J(check)).reconciled(), reconciled);
}

PELVO_TEST_APPLESS_MAIN(TestTrustBook)
#include "tst_trustbook.moc"
