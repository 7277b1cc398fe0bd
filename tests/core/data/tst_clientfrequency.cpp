/*
 * Tests the stored usage scores of clients and the client orders that rest on them. Small builders
 * make clients and documents with just the fields a case needs, and results are compared as id
 * lists or as encoded text. Times are fixed numbers passed in, so a score's decay over
 * FREQ_HALF_LIFE_MS gives exact values whatever the clock says. A slot with a _data partner runs
 * once for each row its partner adds.
 */
#include "Core/LocalDate.h"
#include "Core/data/ClientFrequency.h"
#include "tests/TestMain.h"

#include <QTest>

namespace {

Client client(const QString &id, const QString &name, const QString &status = QString())
{
    Client c;
    c.id = id;
    c.name = name;
    c.status = status;
    return c;
}

// The status defaults to issued, so a case spells it out only when the document must not count, as
// with a draft.
Doc doc(const QString &clientId, const QString &issueDate, const QString &status = QStringLiteral("issued"))
{
    Doc d;
    d.clientId = clientId;
    d.issueDate = issueDate;
    d.status = status;
    return d;
}

QStringList ids(const QList<Client> &clients)
{
    QStringList out;
    for (const Client &c : clients)
        out.append(c.id);
    return out;
}

} // namespace

class TestClientFrequency : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reencoded");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("one") << "c7:1.0:5" << "c7:1.0:5";
        // An item needs an id that is not blank, a numeric score and a whole-number time, with
        // exactly three parts. So b (two parts), c (four), the blank id, d (score x) and e (time
        // 2.5) go, while exponents and plus signs are read: 2.5e0 becomes 2.5 and +9 becomes 9.
        QTest::newRow("bad items dropped")
            << "a:1:2;b:1;c:1:2:3; :1:2;d:x:2;e:1:2.5;f:2.5e0:-3;;g:+1.5:+9" << "a:1.0:2;f:2.5:-3;g:1.5:9";
        QTest::newRow("later id wins") << "a:1:1;a:2:2" << "a:2.0:2";
        QTest::newRow("exponent score") << "a:1e1:0" << "a:10.0:0";
        // The time is one more than the greatest qint64, and the item is dropped, not clamped to
        // the limit.
        QTest::newRow("time beyond 64 bits") << "a:1:9223372036854775808" << "";
    }

    void decode()
    {
        QFETCH(QString, text);
        // Decoding is checked through the encoder, so an expected text is in the encoder's form,
        // where a whole score keeps one decimal: 1 is written 1.0.
        QTEST(encodeFreq(decodeFreq(text)), "reencoded");
    }

    void encodeOrdersIdsByCodeUnits()
    {
        FreqMap m;
        m.insert(QStringLiteral("b"), {1.5, 10});
        m.insert(QStringLiteral("B"), {1, -4});
        m.insert(QStringLiteral("א"), {0.1, 0});
        // By code unit B (U+0042) comes before b (U+0062), and both before the Hebrew letter
        // (U+05D0), whatever the order of insertion or the scores.
        QCOMPARE(encodeFreq(m), QStringLiteral("B:1.0:-4;b:1.5:10;א:0.1:0"));
        QCOMPARE(decodeFreq(encodeFreq(m)), m);
    }

    void bump()
    {
        const qint64 t = 1'700'000'000'000;
        FreqMap m = bumpFreq({}, QStringLiteral("a"), t);
        QCOMPARE(m.value(QStringLiteral("a")), (FreqEntry{1, t}));
        // Both bumps start from the same m, whose entry has score 1. At the same time the sum is 1
        // + 1 = 2; one half-life later the old score counts half, 0.5 + 1 = 1.5.
        QCOMPARE(bumpFreq(m, QStringLiteral("a"), t).value(QStringLiteral("a")).score, 2.0);
        QCOMPARE(bumpFreq(m, QStringLiteral("a"), t + FREQ_HALF_LIFE_MS).value(QStringLiteral("a")).score, 1.5);
    }

    void bumpKeepsTheHeaviestHundred()
    {
        const qint64 t = 1'000'000;
        FreqMap m;
        for (int i = 0; i < 100; ++i)
            m.insert(QStringLiteral("c%1").arg(i, 3, 10, QLatin1Char('0')), {2, t});
        // A score of 1 stamped one half-life ago weighs 0.5 at t, against 2 for the hundred
        // others.
        m.insert(QStringLiteral("light"), {1, t - FREQ_HALF_LIFE_MS});
        // 102 entries after the update: the two lightest go, the new one (weight 1) among them.
        FreqMap bumped = bumpFreq(m, QStringLiteral("new"), t);
        QCOMPARE(bumped.size(), 100);
        QVERIFY(!bumped.contains(QStringLiteral("light")));
        QVERIFY(!bumped.contains(QStringLiteral("new")));
    }

    void bumpDropsTheGreatestIdOnEqualWeights()
    {
        const qint64 t = 0;
        FreqMap m;
        for (int i = 0; i < 100; ++i)
            m.insert(QStringLiteral("c%1").arg(i, 3, 10, QLatin1Char('0')), {1, t});
        // This makes 101 entries of weight 1, so one has to go and the id decides. The new "a"
        // sorts before the c ids and stays; c099 is the greatest and goes.
        FreqMap bumped = bumpFreq(m, QStringLiteral("a"), t);
        QCOMPARE(bumped.size(), 100);
        QVERIFY(bumped.contains(QStringLiteral("a")));
        QVERIFY(!bumped.contains(QStringLiteral("c099")));
        QVERIFY(bumped.contains(QStringLiteral("c098")));
    }

    void frequentClientsOrder()
    {
        const qint64 now = 0;
        const QList<Client> clients = {client("a", "A"), client("b", "B"), client("c", "C"),
                                       client("d", "D"), client("e", "E"), client("f", "F")};
        FreqMap freq;
        freq.insert(QStringLiteral("d"), {1, now});
        // An id with a score but no client gives no row, even with the highest score.
        freq.insert(QStringLiteral("ghost"), {5, now});
        // Clients without a score follow by their latest issued date: b and c share 2024-03-01,
        // and a counts with 2024-01-01, not its older document. A draft (e) or an empty date (f)
        // earns no place, and d is listed once though it has both a score and a document.
        const QList<Doc> docs = {doc("a", "2024-01-01"), doc("b", "2024-03-01"), doc("c", "2024-03-01"),
                                 doc("d", "2025-01-01"), doc("e", "2025-06-01", "draft"), doc("f", ""),
                                 doc("a", "2023-01-01")};
        QCOMPARE(ids(frequentClients(clients, freq, docs, now)), (QStringList{"d", "b", "c", "a"}));
        // The first rows alone, and over the clients a test keeps.
        const QStringList all{"d", "b", "c", "a"};
        // A limit of 0 gives no rows, and 5 is more than the four there are, which must simply
        // give all four.
        for (qsizetype limit = 0; limit <= 5; ++limit)
            QCOMPARE(ids(frequentClients(clients, freq, docs, now, limit, nullptr)), all.mid(0, limit));
        // The test is applied before the limit: with b refused, a moves up to fill the third row.
        const auto notB = [](const Client &c) { return c.id != u"b"; };
        QCOMPARE(ids(frequentClients(clients, freq, docs, now, 3, notB)), (QStringList{"d", "c", "a"}));
        const auto notD = [](const Client &c) { return c.id != u"d"; };
        QCOMPARE(ids(frequentClients(clients, freq, docs, now, 2, notD)), (QStringList{"b", "c"}));
    }

    void matchClientsOrder()
    {
        const qint64 now = 0;
        const QList<Client> clients = {client("1", "כהן ב"), client("2", "כהן א"), client("3", "כהן ג", "archived"),
                                       client("4", "כהן ד")};
        FreqMap freq;
        freq.insert(QStringLiteral("4"), {1, now});
        freq.insert(QStringLiteral("3"), {9, now});
        // Client 3 has the highest score but is archived, so it comes last. Client 4 leads the
        // open ones by its score, and 2 and 1 follow by name.
        QCOMPARE(ids(matchClients(clients, QStringLiteral("כהן"), freq, now)), (QStringList{"4", "2", "1", "3"}));
        QVERIFY(matchClients(clients, QStringLiteral("  "), freq, now).isEmpty());
        // A lone gershayim is no query once quote marks are removed, so it finds nothing, like
        // white space.
        QVERIFY(matchClients(clients, QStringLiteral("״"), freq, now).isEmpty());
    }

    void issuedKey_data()
    {
        QTest::addColumn<QString>("issuedAt");
        QTest::addColumn<QString>("issueDate");
        QTest::addColumn<qint64>("expected");
        // The expected key is local midnight in UTC milliseconds: two hours before UTC midnight in
        // winter, three in summer.
        QTest::newRow("winter") << "" << "2024-01-01" << qint64(1704067200000 - 2 * 3600000);
        QTest::newRow("summer") << "" << "2024-07-01" << qint64(1719792000000 - 3 * 3600000);
        QTest::newRow("instant wins") << "2024-07-01T10:00:00.5Z" << "2020-01-01" << qint64(1719828000500);
        QTest::newRow("bare date stamp is no instant") << "2024-07-01" << "" << qint64(0);
        QTest::newRow("nothing") << "" << "" << qint64(0);
    }

    void issuedKey()
    {
        QFETCH(QString, issuedAt);
        QFETCH(QString, issueDate);
        Doc d;
        d.issuedAt = issuedAt;
        if (!issueDate.isEmpty())
            d.issueDate = issueDate;
        // The slot has the same name as the function under test, so the leading :: is needed to
        // reach the function.
        QTEST(::issuedKey(d), "expected");
    }
};

// The moc output has to be included below because the Q_OBJECT class is declared in this source
// file, not in a header.
PELVO_TEST_GUILESS_MAIN(TestClientFrequency)
#include "tst_clientfrequency.moc"
