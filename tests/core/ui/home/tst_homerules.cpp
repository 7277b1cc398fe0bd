// The home screen's rules as tables: rows that fit the page, the card search keys,
// the rows of the two upper cards, the chart's axis and short amounts, and the
// percentages of the lower cards.

#include "Core/data/records/Client.h"
#include "Core/ui/home/HomeRules.h"
#include "HomeTestSupport.h"
#include "tests/TestMain.h"

#include <QTest>

using namespace HomeTest;

namespace {

// Callers pass the bare members without braces, for example "id":"c1","number":1, because the
// braces are added here before jobj reads the text. A member left out is simply absent from the
// object, which is how the tables below make clients without a status or a name.
Client homeClient(const QByteArray &members)
{
    return Client::of(jobj("{" + members + "}"));
}

// Keeps the order and the repeats of the list, so comparing two results checks which clients are
// shown and in what order, and a failure prints readable ids instead of whole records.
QStringList clientIds(const QList<Client> &clients)
{
    QStringList out;
    for (const Client &c : clients)
        out.append(c.id);
    return out;
}

} // namespace

// Qt Test runs the private slots. A slot ending in _data is no test itself: it fills the table for
// the slot of the same stem, which then runs once per row. The names and types given to QFETCH
// must match those given to addColumn, or the fetch fails at run time. The class has no fields, so
// no slot depends on what another one left behind.
class TestHomeRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The count stays between 2 and 8. A height of zero or less gives the full 8, not the minimum,
    // while 402 gives 2 and 5000 is still held at 8. The rows 860 and 862.5 pin the point where
    // the eighth row starts to fit: the first gives 7, the second 8.
    void fitRows_data()
    {
        QTest::addColumn<double>("h");
        QTest::addColumn<qint64>("rows");
        QTest::newRow("no height") << 0.0 << qint64(8);
        QTest::newRow("negative") << -5.0 << qint64(8);
        QTest::newRow("860") << 860.0 << qint64(7);
        QTest::newRow("862.5") << 862.5 << qint64(8);
        QTest::newRow("516") << 516.0 << qint64(2);
        QTest::newRow("5000") << 5000.0 << qint64(8);
        QTest::newRow("at least two") << 402.0 << qint64(2);
        QTest::newRow("three") << 574.0 << qint64(3);
    }

    // The expected count is qint64 in the table and in the call, as QCOMPARE needs both sides to
    // have the same type.
    void fitRows()
    {
        QFETCH(double, h);
        QFETCH(qint64, rows);
        QCOMPARE(HomeRules::fitRows(h), rows);
    }

    // Each row: the keys pressed (d, u, r, e) with `found` rows, the choice after
    // each and the rows Return opened.
    void searchKeys_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<qint64>("found");
        QTest::addColumn<QString>("q");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("picks");
        // The choice counts from 0, so three rows end at 2, and the fourth press of Down stays
        // there instead of wrapping round to 0.
        QTest::newRow("down stops at the last") << "dddd" << qint64(3) << "a" << "0,1,2,2" << "";
        // Up from row 0 takes the choice away, and a further Up with no choice changes nothing.
        QTest::newRow("up leaves the rows") << "duu" << qint64(3) << "a" << "0,-,-" << "";
        QTest::newRow("down without rows") << "d" << qint64(0) << "a" << "-" << "";
        QTest::newRow("return opens the first") << "r" << qint64(2) << "a" << "-" << "0";
        // Two presses of Down choose index 1, Return picks that index, and the choice itself is
        // left in place, hence the repeated 1.
        QTest::newRow("return opens the chosen") << "ddr" << qint64(3) << "a" << "0,1,1" << "1";
        QTest::newRow("return without rows") << "r" << qint64(0) << "a" << "-" << "";
        // Only the first Escape is shown here, and it drops the choice along with the text. The
        // closing press is checked in searchEscapeAndTyping.
        QTest::newRow("escape clears, then closes") << "de" << qint64(3) << "abc" << "0,-" << "";
    }

    void searchKeys()
    {
        QFETCH(QString, keys);
        QFETCH(qint64, found);
        QFETCH(QString, q);
        QFETCH(QString, after);
        QFETCH(QString, picks);
        // One search state lives through the whole key string, so each key acts on what the keys
        // before it left.
        CardSearch s{true, q, std::nullopt};
        QStringList seen, opened;
        for (const QChar k : keys) {
            // Any letter other than d, u and r counts as Escape, so a mistyped letter in the table
            // still runs as a key.
            const CardKey key = k == u'd' ? CardKey::down : k == u'u' ? CardKey::up : k == u'r' ? CardKey::enter
                                                                                                : CardKey::escape;
            // The call changes s in place and reports a pick separately. That is why the choice is
            // read from s and the opened row from the result.
            const CardKeyResult r = cardSearchKey(s, key, found);
            // A dash is written when there is no choice, so the text has one entry for each key
            // and can be read side by side with the key string.
            seen.append(s.at ? QString::number(*s.at) : QStringLiteral("-"));
            if (r.pick)
                opened.append(QString::number(*r.pick));
        }
        QCOMPARE(seen.join(u','), after);
        QCOMPARE(opened.join(u','), picks);
    }

    // Covers what the key table can't show: the whole state after Escape, a choice that no longer
    // fits the rows, and when a query counts as a search.
    void searchEscapeAndTyping()
    {
        CardSearch s{true, QStringLiteral("abc"), 1};
        QVERIFY(cardSearchKey(s, CardKey::escape, 3).handled);
        // The first Escape empties the text and the choice but leaves the search open. Only the
        // second one brings the state back to a default CardSearch. Both presses report themselves
        // as handled.
        QCOMPARE(s, (CardSearch{true, QString(), std::nullopt}));
        QVERIFY(cardSearchKey(s, CardKey::escape, 3).handled);
        QCOMPARE(s, CardSearch{});
        // A stale choice past the rows: Return opens the last, Down moves to it.
        CardSearch stale{true, QStringLiteral("x"), 5};
        // Index 5 with only 2 rows is pulled back to 1, the last valid index. Without that limit
        // the pick would point past the end of the rows.
        QCOMPARE(*cardSearchKey(stale, CardKey::enter, 2).pick, qint64(1));
        QVERIFY(cardSearchKey(stale, CardKey::down, 2).handled);
        QCOMPARE(*stale.at, qint64(1));
        // Typing drops the choice.
        cardSearchTyped(stale, QStringLiteral("xy"));
        // After new text the old index could stand for a different row, so it must not survive the
        // change.
        QVERIFY(!stale.at);
        // Blank queries do not search.
        QVERIFY(!(CardSearch{true, QStringLiteral("  \"׳"), std::nullopt}.searching()));
        // A single letter is enough to search, but only while the first member is true: the same
        // letter with false does not search.
        QVERIFY((CardSearch{true, QStringLiteral("a"), std::nullopt}.searching()));
        QVERIFY(!(CardSearch{false, QStringLiteral("a"), std::nullopt}.searching()));
    }

    // In these rows the top is 1, 2, 4, 5 or 8 times a power of ten, and never below x. An exact 1
    // stays 1, 4.2 goes past 4 to 5, and 12001 already needs 20000.
    void niceTopAndShort_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("top");
        QTest::addColumn<QString>("axis");
        QTest::newRow("1") << 1.0 << 1.0 << "1";
        QTest::newRow("3") << 3.0 << 4.0 << "4";
        QTest::newRow("4.2") << 4.2 << 5.0 << "5";
        QTest::newRow("950") << 950.0 << 1000.0 << "1K";
        QTest::newRow("7200") << 7200.0 << 8000.0 << "8K";
        QTest::newRow("12001") << 12001.0 << 20000.0 << "20K";
        QTest::newRow("12345") << 12345.0 << 20000.0 << "20K";
        QTest::newRow("41000") << 41000.0 << 50000.0 << "50K";
        QTest::newRow("90000") << 90000.0 << 100000.0 << "100K";
        QTest::newRow("3M") << 3000000.0 << 4000000.0 << "4M";
    }

    void niceTopAndShort()
    {
        QFETCH(double, x);
        QFETCH(double, top);
        QFETCH(QString, axis);
        QCOMPARE(HomeRules::niceTop(x), top);
        // The label is made from the rounded top, not from x: 7200 gives the top 8000, and that
        // gives "8K".
        QCOMPARE(HomeRules::shortAmount(top), axis);
    }

    // Short amounts are cut, not rounded: 1500 is "1K", 2500000 is "2M", and 999.9 stays "999"
    // instead of becoming "1K".
    void shortAmounts()
    {
        QCOMPARE(HomeRules::shortAmount(1500), QStringLiteral("1K"));
        QCOMPARE(HomeRules::shortAmount(2500000), QStringLiteral("2M"));
        QCOMPARE(HomeRules::shortAmount(999.9), QStringLiteral("999"));
        QCOMPARE(HomeRules::shortAmount(0.5), QStringLiteral("0"));
    }

    // The whole percentage rounds halves up, so 45 of 1000 is 4.5 and gives 5. The text keeps one
    // decimal for that small value but none for 34.5, which becomes 35. The row 10.49 must give
    // 10: rounding first to 10.5 and then again would give 11. A total of zero gives 0 and does
    // not divide.
    void percentages_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("whole");
        QTest::addColumn<QString>("text");
        QTest::newRow("4%") << "4" << "100" << "4" << "4";
        QTest::newRow("4.5%") << "45" << "1000" << "5" << "4.5";
        QTest::newRow("10.49%") << "1049" << "10000" << "10" << "10";
        QTest::newRow("34.5%") << "345" << "1000" << "35" << "35";
        QTest::newRow("a third") << "1" << "3" << "33" << "33";
        QTest::newRow("no total") << "5" << "0" << "0" << "0";
        QTest::newRow("nothing") << "0" << "10" << "0" << "0";
    }

    void percentages()
    {
        QFETCH(QString, part);
        QFETCH(QString, total);
        QFETCH(QString, whole);
        QFETCH(QString, text);
        // The parsed values are used without a check, so each cell of the two number columns has
        // to be a readable number.
        const Decimal p = *Decimal::strict(part), t = *Decimal::strict(total);
        QCOMPARE(HomeRules::pct(p, t), whole);
        QCOMPARE(HomeRules::pctText(p, t), text);
    }

    // The six documents cover each step of the order: a later date, equal dates with different
    // numbers, a missing number, a missing date, and a draft that must not appear at all.
    void docsCard()
    {
        const QList<Doc> docs{
            doc(R"("id":"d1","status":"issued","issueDate":"2025-01-05","number":10,"clientName":"רון")"),
            doc(R"("id":"d2","status":"draft","issueDate":"2025-03-01","clientName":"רון")"),
            doc(R"("id":"d3","status":"issued","issueDate":"2025-01-05","number":12,"clientName":"דנה")"),
            doc(R"("id":"d4","status":"issued","issueDate":"2025-01-05","clientName":"דנה")"),
            doc(R"("id":"d5","status":"issued","clientName":"שי")"),
            doc(R"("id":"d6","status":"issued","issueDate":"2025-02-01","number":3,"clientName":"שי")"),
        };
        // Newest first, then the greater number; no number counts 0; no date last.
        QCOMPARE(ids(HomeRules::docsCardRows(docs, {}, 8)), (QStringList{"d6", "d3", "d1", "d4", "d5"}));
        // The limit cuts after sorting, so the two newest remain, not the first two of the list.
        QCOMPARE(ids(HomeRules::docsCardRows(docs, {}, 2)), (QStringList{"d6", "d3"}));
        // The order worked out once serves every query over the same list.
        const QList<qsizetype> order = HomeRules::newestFirst(docs);
        // The order holds positions in docs, not ids: 5 is d6, 2 is d3, 0 is d1, 3 is d4 and 4 is
        // d5. Position 1, the draft, is already left out. Positions mean something only for the
        // list they were worked out from.
        QCOMPARE(order, (QList<qsizetype>{5, 2, 0, 3, 4}));
        QCOMPARE(ids(HomeRules::docsCardRows(docs, order, {}, 3)), (QStringList{"d6", "d3", "d1"}));
        // A search looks at non-drafts only.
        const CardSearch s{true, QStringLiteral("דנה"), std::nullopt};
        // Results keep the same order as the plain rows: d3 has number 12, and d4 has none and
        // counts as 0.
        QCOMPARE(ids(HomeRules::docsCardRows(docs, s, 2)), (QStringList{"d3", "d4"}));
        // At most six results.
        QList<Doc> many;
        for (int i = 0; i < 9; ++i)
            many.append(doc(R"("id":"m)" + QByteArray::number(i) + R"(","status":"issued","clientName":"רון")"));
        // The card's own row count is 2 here, yet 6 of the 9 matches come back, so a search is
        // limited by its own maximum and not by the rows that fit.
        QCOMPARE(HomeRules::docsCardRows(many, CardSearch{true, QStringLiteral("רון"), std::nullopt}, 2).size(), 6);
    }

    // c2 and c4 share the number 3 to test that ties keep the list's order, and c3 is archived to
    // test that it stays out of both the plain rows and the search.
    void clientsCard()
    {
        const QList<Client> clients{
            homeClient(R"("id":"c1","number":1,"name":"אבי")"),
            homeClient(R"("id":"c2","number":3,"name":"בני")"),
            homeClient(R"("id":"c3","number":2,"name":"גלי","status":"archived")"),
            homeClient(R"("id":"c4","number":3,"name":"דני")"),
        };
        // No use and no documents: by number, greatest first, stable; archived out.
        QCOMPARE(clientIds(HomeRules::clientsCardRows(clients, {}, {}, {}, 8, 0)), (QStringList{"c2", "c4", "c1"}));
        // A client used recently comes before one with a recent document.
        FreqMap freq;
        freq.insert(QStringLiteral("c1"), FreqEntry{1, 1000});
        const QList<Doc> docs{doc(R"("id":"d","status":"issued","issueDate":"2025-01-01","clientId":"c4")")};
        // There is room for 8 rows, yet c2 is not listed: once some client has been used or has a
        // document, those without either are not added by number to fill the card.
        QCOMPARE(clientIds(HomeRules::clientsCardRows(clients, freq, docs, {}, 8, 2000)), (QStringList{"c1", "c4"}));
        // With room for one row the used client wins over the dated one, so the cut comes after
        // the two groups are joined.
        QCOMPARE(clientIds(HomeRules::clientsCardRows(clients, freq, docs, {}, 1, 2000)), (QStringList{"c1"}));
        // A search never lists archived clients.
        QCOMPARE(clientIds(HomeRules::clientsCardRows(clients, {}, {}, CardSearch{true, QStringLiteral("גלי"), {}}, 8, 0)),
                 QStringList{});
    }

    // The rows, last documents and balances from the lists' indexes are the ones
    // the lists themselves give: over ties of dates, used clients with documents,
    // archived ones, empty dates and drafts, and every row count.
    void clientsCardFromIndexes_data()
    {
        // The table holds inputs only. There is no column of expected rows, because the test works
        // them out with the functions that read the lists directly.
        QTest::addColumn<QList<Client>>("clients");
        QTest::addColumn<QList<Doc>>("docs");
        QTest::addColumn<FreqMap>("freq");
        // The status member is added only for archived clients; the others have none at all, which
        // must count as not archived.
        const auto c = [](int i, int number, bool archived) {
            return homeClient(R"("id":"c)" + QByteArray::number(i) + R"(","number":)" + QByteArray::number(number)
                               + (archived ? R"(,"status":"archived")" : ""));
        };
        // Each document is a tax_invoice with nothing paid, so its total is what it can add to the
        // client's balance. The id is the same for all of them and can't be used to tell them
        // apart.
        const auto d = [](int client, const char *date, const char *status, const char *total) {
            return doc(R"("id":"d","type":"tax_invoice","clientId":"c)" + QByteArray::number(client)
                       + R"(","issueDate":")" + date + R"(","status":")" + status + R"(","total":")" + total
                       + R"(","paidTotal":"0")");
        };
        FreqMap none;
        QTest::newRow("by number") << QList<Client>{c(1, 1, false), c(2, 3, false), c(3, 2, true), c(4, 3, false)}
                                   << QList<Doc>{} << none;
        // c5 and c2 share the latest date: the list's order decides, not the documents'.
        QTest::newRow("tied dates")
            << QList<Client>{c(1, 1, false), c(2, 2, false), c(5, 5, false), c(6, 6, true)}
            << QList<Doc>{d(5, "2025-03-01", "issued", "10"), d(2, "2025-03-01", "issued", "20"),
                          d(1, "2025-01-01", "issued", "30"), d(6, "2025-04-01", "issued", "5"),
                          d(1, "2025-05-01", "draft", "7"), d(2, "", "issued", "1")}
            << none;
        FreqMap used;
        used.insert(QStringLiteral("c2"), FreqEntry{1, 1000});
        used.insert(QStringLiteral("c6"), FreqEntry{3, 1000}); // archived: never a row
        used.insert(QStringLiteral("c9"), FreqEntry{2, 1000}); // not in the list
        QTest::newRow("used and dated")
            << QList<Client>{c(1, 1, false), c(2, 2, false), c(5, 5, false), c(6, 6, true)}
            << QList<Doc>{d(5, "2025-03-01", "issued", "10"), d(2, "2025-03-01", "issued", "20"),
                          d(1, "2025-01-01", "issued", "30")}
            << used;
        // Many clients over few dates, some used: every tie and cut.
        QList<Client> many;
        QList<Doc> docs;
        FreqMap some;
        for (int i = 0; i < 60; ++i)
            many.append(c(i, (i * 7) % 13, i % 9 == 0));
        const char *dates[] = {"2025-01-01", "2025-02-01", "2025-02-01", "", "2025-03-01"};
        const char *statuses[] = {"issued", "issued", "draft", "issued", "cancelled"};
        // Client numbers run up to 69, so some documents belong to no client in the list. Because
        // 11 leaves 1 when divided by 5, a client's documents all get the same date: i = 0, 70 and
        // 140 all give client 0 and the first date. Which one is last then depends on status and
        // list order.
        for (int i = 0; i < 200; ++i)
            docs.append(d((i * 11) % 70, dates[i % 5], statuses[(i / 5) % 5], i % 3 ? "100" : "0"));
        // Takes every seventh client, from c0 to c56. c0 is also archived, and c0, c28 and c56 get
        // 0 as the first value of their entry.
        for (int i = 0; i < 60; i += 7)
            some.insert(QStringLiteral("c%1").arg(i), FreqEntry{double(i % 4), 1000 + i});
        QTest::newRow("many") << many << docs << some;
        QTest::newRow("many, none used") << many << docs << none;
    }

    // Works out each answer twice, once from the lists and once from the indexes built over them,
    // and requires the same result. A change to the order, the ties or the filters on one side
    // must be made on the other too.
    void clientsCardFromIndexes()
    {
        QFETCH(QList<Client>, clients);
        QFETCH(QList<Doc>, docs);
        QFETCH(FreqMap, freq);
        const HomeClientsIndex index = HomeClientsIndex::of(clients);
        const HomeClientDocs of = HomeClientDocs::of(docs);
        QVERIFY(index.serves(clients));
        // Starts at 0 to cover an empty card and includes ROWS itself, the largest count the index
        // can answer.
        for (qint64 rows = 0; rows <= HomeClientsIndex::ROWS; ++rows) {
            const QList<Client> expected = HomeRules::clientsCardRows(clients, freq, docs, {}, rows, 2000);
            const std::optional<QList<Client>> got = HomeRules::clientsCardRows(index, docs, of, freq, rows, 2000);
            // The index may answer with no value, so this has to pass before the result is read
            // below.
            QVERIFY(got);
            QCOMPARE(clientIds(*got), clientIds(expected));
            const auto last = HomeRules::lastDocs(docs, of, expected);
            const auto lastFromList = HomeRules::lastDocs(docs, expected);
            QStringList keys = last.keys();
            QStringList keysFromList = lastFromList.keys();
            // Sorting both key lists makes the check depend on which clients have an entry, not on
            // the order in which the maps return them.
            keys.sort();
            keysFromList.sort();
            QCOMPARE(keys, keysFromList);
            // The key sets are already known to be equal here, so value() can't fall back to a
            // default document for a missing client.
            for (auto it = last.cbegin(); it != last.cend(); ++it)
                QCOMPARE(*it, lastFromList.value(it.key()));
            QCOMPARE(HomeRules::balances(of, expected), HomeRules::balances(docs, expected));
        }
        // The count covers all clients that are not archived, not just the rows the index keeps.
        QCOMPARE(index.count, qint64(std::count_if(clients.cbegin(), clients.cend(),
                                                   [](const Client &c) { return c.status != u"archived"; })));
    }

    void clientsCardFromIndexesCannotTell()
    {
        // Two clients of one id, or more rows than the index keeps: the lists decide.
        const QList<Client> twice{homeClient(R"("id":"c1","number":1)"), homeClient(R"("id":"c1","number":2)")};
        QVERIFY(!HomeRules::clientsCardRows(HomeClientsIndex::of(twice), {}, HomeClientDocs::of({}), {}, 8, 0));
        const QList<Client> one{homeClient(R"("id":"c1","number":1)")};
        QVERIFY(!HomeRules::clientsCardRows(HomeClientsIndex::of(one), {}, HomeClientDocs::of({}), {},
                                            HomeClientsIndex::ROWS + 1, 0));
        QList<Client> equal = one;
        equal.detach(); // another list of equal rows
        // The copy shares its data with the first list until detach gives it storage of its own.
        // The rows are still equal, so the refusal shows that serves goes by the list itself and
        // not by its content.
        QVERIFY(!HomeClientsIndex::of(one).serves(equal));
    }

    // c1 has two documents of one date and a later draft, c2 has a foreign currency, and c3 has
    // open amounts that are negative and zero.
    void lastDocsAndBalances()
    {
        const QList<Doc> docs{
            doc(R"("id":"a","status":"issued","type":"tax_invoice","issueDate":"2025-01-01","clientId":"c1","total":"100","paidTotal":"0")"),
            doc(R"("id":"b","status":"issued","type":"receipt","issueDate":"2025-01-01","clientId":"c1","total":"50","paidTotal":"50")"),
            doc(R"("id":"c","status":"draft","type":"tax_invoice","issueDate":"2025-05-01","clientId":"c1","total":"70")"),
            doc(R"("id":"d","status":"issued","type":"tax_invoice","issueDate":"2025-02-01","clientId":"c2","total":"10","currency":"USD","currencyRate":"3.5","openAmount":"10")"),
            doc(R"("id":"e","status":"issued","type":"proforma","issueDate":"2025-02-02","clientId":"c3","total":"10","openAmount":"-4")"),
            doc(R"("id":"f","status":"issued","type":"tax_invoice","issueDate":"2025-02-02","clientId":"c3","total":"10","paidTotal":"10")"),
        };
        // The draft of May is newer than both other documents of c1 and still does not become its
        // last document.
        const auto last = HomeRules::lastDocs(docs);
        QCOMPARE(last.value(QStringLiteral("c1")).id, QStringLiteral("a")); // equal dates: the first stays
        QCOMPARE(last.value(QStringLiteral("c2")).id, QStringLiteral("d"));
        const auto owed = HomeRules::balances(docs);
        QCOMPARE(owed.value(QStringLiteral("c1")).normalized().toString(), QStringLiteral("100"));
        // The open 10 USD is turned into the home currency by the document's own rate: 10 × 3.5 =
        // 35.
        QCOMPARE(owed.value(QStringLiteral("c2")).normalized().toString(), QStringLiteral("35"));
        QVERIFY(!owed.contains(QStringLiteral("c3"))); // negative and zero open amounts add nothing
        // For the clients a card shows alone: the same entries, no others.
        Client c2;
        // Only the id is set, as clients and documents are matched by that alone.
        c2.id = QStringLiteral("c2");
        const auto lastOf = HomeRules::lastDocs(docs, {c2});
        QCOMPARE(lastOf.keys(), QStringList{QStringLiteral("c2")});
        QCOMPARE(lastOf.value(QStringLiteral("c2")).id, QStringLiteral("d"));
        const auto owedOf = HomeRules::balances(docs, {c2});
        QCOMPARE(owedOf.keys(), QStringList{QStringLiteral("c2")});
        QCOMPARE(owedOf.value(QStringLiteral("c2")), owed.value(QStringLiteral("c2")));
    }

    void datesAndSigns()
    {
        QCOMPARE(HomeRules::shortDate(QStringLiteral("2025-03-07")), QStringLiteral("07/03/2025"));
        // Text that is no date, and no text at all, both give a dash instead of an empty cell.
        QCOMPARE(HomeRules::shortDate(QStringLiteral("junk")), QStringLiteral("—"));
        QCOMPARE(HomeRules::shortDate(std::nullopt), QStringLiteral("—"));
        Catalog cat;
        DocType a;
        a.key = QStringLiteral("tax_invoice");
        a.sign = 1;
        DocType b = a;
        b.sign = -1;
        cat.types = {a, b};
        // Two types share one key with opposite signs, and the first in the catalog wins.
        QCOMPARE(HomeRules::signsOf(cat).value(QStringLiteral("tax_invoice")), qint64(1));
        QVERIFY(HomeRules::signsOf(std::nullopt).isEmpty());
        const LocalDate today(2025, 3, 10);
        // Without a due date the days run from the issue date: 2 left in January, 28 in February
        // and 10 in March make 40.
        QCOMPARE(*HomeRules::daysLate(doc(R"("issueDate":"2025-01-29")"), today), qint64(40));
        // A due date takes the place of the issue date. It is tomorrow, so the result is -1:
        // negative means not yet late.
        QCOMPARE(*HomeRules::daysLate(doc(R"("issueDate":"2025-01-29","dueDate":"2025-03-11")"), today), qint64(-1));
        // An unreadable date gives no value, which callers must keep apart from 0 days.
        QVERIFY(!HomeRules::daysLate(doc(R"("issueDate":"x")"), today));
    }
};

PELVO_TEST_MAIN(TestHomeRules)
#include "tst_homerules.moc"
