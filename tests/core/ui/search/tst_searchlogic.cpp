// What the global search shows from lists it holds: the title rule of pages,
// the limits and the drafts among the documents, the texts of a document hit, and the
// highlight's moves over a list of hits.

#include "Core/data/ClientSearch.h"
#include "Core/ui/docs/DocsListLogic.h"
#include "Core/ui/home/HomeRules.h"
#include "Core/ui/search/SearchLogic.h"
#include "tests/TestMain.h"

#include <QTest>

namespace {

// Feeds hand-made documents, clients and items to SearchLogic and compares what comes back with
// tables of expected results. The list tests put one query through several roads, the
// single-record check, the search's list and a query prepared once, and expect the same ids from
// each. Documents come from doc, which varies little but status and number, or from roads, where
// each document can be found by something different. The tests hold no state between them, as each
// builds its lists anew.
Doc doc(const QString &id, const QString &status, std::optional<QString> numberText = std::nullopt,
        std::optional<qint64> number = std::nullopt)
{
    Doc d;
    d.id = id;
    d.type = QStringLiteral("tax_invoice");
    d.typeName = QStringLiteral("חשבונית מס");
    d.status = status;
    d.numberText = std::move(numberText);
    d.number = number;
    d.clientName = QStringLiteral("נגרות השרון");
    d.total = Decimal(100);
    return d;
}

// Documents that answer by different roads: client, number, title, a line, the
// other keyboard layout, amount digits and date digits.
QList<Doc> roads()
{
    // total has to be a valid decimal text, since the result of Decimal::strict is dereferenced
    // unchecked. Only tax_receipt gets a type name of its own; the other types share one, so a
    // search for "מס קבלה" can find b alone.
    const auto make = [](const char *id, const QString &client, const QString &type, const char *total,
                         std::optional<QString> issued) {
        Doc d;
        d.id = QString::fromLatin1(id);
        d.type = type;
        d.typeName = type == u"tax_receipt" ? QStringLiteral("חשבונית מס קבלה") : QStringLiteral("חשבונית מס");
        d.status = QStringLiteral("issued");
        d.clientName = client;
        d.total = *Decimal::strict(QLatin1StringView(total));
        d.issueDate = std::move(issued);
        return d;
    };
    // The total 112.50 is picked to hold the digits 12.5, which document d carries in its title
    // instead.
    Doc a = make("a", QStringLiteral("אבג בע״מ"), QStringLiteral("tax_invoice"), "112.50", QStringLiteral("2025-02-01"));
    a.numberText = QStringLiteral("INV-77");
    a.title = QStringLiteral("Website");
    a.items = {QStringLiteral("עיצוב לוגו"), QStringLiteral("Hosting")};
    Doc b = make("b", QStringLiteral("כהן נגרות"), QStringLiteral("tax_receipt"), "1200", QStringLiteral("2025-03-15"));
    b.numberText = QStringLiteral("1001");
    Doc c = make("c", QStringLiteral("Smith Ltd"), QStringLiteral("credit_invoice"), "345.5", QStringLiteral("2025-03-05"));
    c.items = {QStringLiteral("ייעוץ")};
    // With no issue date this one must stay out of every date query, such as "2025".
    Doc d = make("d", QStringLiteral("לוי"), QStringLiteral("tax_invoice"), "0", std::nullopt);
    d.title = QStringLiteral("חשבון 12.5");
    return {a, b, c, d};
}

// The lists may come back in different orders, and these checks are about which documents are
// found, so ids are sorted before comparing. The expected lists in the table must therefore be in
// alphabetical order too.
QStringList sortedIds(const QList<Doc> &docs)
{
    QStringList ids;
    for (const Doc &d : docs)
        ids.append(d.id);
    ids.sort();
    return ids;
}

} // namespace

class TstSearchLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void titles_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("hit");
        QTest::newRow("first word finds") << "מסמכי הכנסות" << "מסמכי" << true;
        QTest::newRow("same word, other page") << "מסמכי הוצאות" << "מסמכי" << true;
        // The query loses its gershayim; the stored title keeps them.
        QTest::newRow("last word with gershayim misses") << "דוח מע\u05F4מ" << "מע\u05F4מ" << false;
        QTest::newRow("first word of that title") << "דוח מע\u05F4מ" << "דוח" << true;
        // The keys k, e, u carry ל, ק, ו, the start of "לקוחות".
        QTest::newRow("typed on the English layout") << "לקוחות" << "keu" << true;
        QTest::newRow("blank finds nothing") << "לקוחות" << "  " << false;
        QTest::newRow("quote marks alone find nothing") << "לקוחות" << "\"'" << false;
        QTest::newRow("other text") << "לקוחות" << "ספק" << false;
    }
    void titles()
    {
        QFETCH(QString, title);
        QFETCH(QString, query);
        QFETCH(bool, hit);
        // titleHit takes the query as already prepared by searchQs, so a row tests the two
        // together.
        QCOMPARE(SearchLogic::titleHit(title, searchQs(query)), hit);
    }

    // Every document has the same client name, so the query matches all fifteen and only the limit
    // decides what is left out.
    void docsListDraftsAndStopAtTheLimit()
    {
        QList<Doc> all;
        // Numbers 0, 3, 6, 9 and 12 are drafts. The first five therefore include two of them, and
        // a list that skipped drafts would give 1, 2, 4, 5, 7 instead.
        for (int i = 0; i < 15; ++i)
            all.append(doc(QString::number(i), i % 3 == 0 ? QStringLiteral("draft") : QStringLiteral("issued")));
        const QList<Doc> shown = SearchLogic::docs(all, QStringLiteral("נגרות"), 5);
        QCOMPARE(shown.size(), 5);
        QStringList ids;
        for (const Doc &d : shown)
            ids.append(d.id);
        QCOMPARE(ids, (QStringList{"0", "1", "2", "3", "4"}));
        // A blank query lists them all, drafts among them; a draft is remembered as one.
        QCOMPARE(SearchLogic::docs(all, QStringLiteral("  "), 100).size(), 15);
        // Document 0 is a draft and gives "e"; document 1 is issued and gives "d".
        QCOMPARE(SearchLogic::docKind(all.at(0)), QStringLiteral("e"));
        QCOMPARE(SearchLogic::docKind(all.at(1)), QStringLiteral("d"));
    }

    // One query read once answers for every document of a list as it answers
    // for each alone: the search's, the documents list's and the home card's.
    void listsFindWhatEachDocumentAnswers_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("blank") << "  " << QStringList{"a", "b", "c", "d"};
        QTest::newRow("client") << "אבג" << QStringList{"a"};
        // The keys t, c, d carry א, ב, ג.
        QTest::newRow("client on the English layout") << "tcd" << QStringList{"a"};
        QTest::newRow("number text, any case") << "inv-7" << QStringList{"a"};
        QTest::newRow("number") << "1001" << QStringList{"b"};
        QTest::newRow("type name") << "מס קבלה" << QStringList{"b"};
        QTest::newRow("line") << "hosting" << QStringList{"a"};
        QTest::newRow("Hebrew line") << "ייעוץ" << QStringList{"c"};
        // Two roads for one query: 112.50 contains 12.5 in document a, and document d has it in
        // its title. The totals 1200 and 345.5 do not contain it.
        QTest::newRow("amount digits or a title") << "12.5" << QStringList{"a", "d"};
        // The shekel sign and the comma must be ignored for this to meet the total 1200.
        QTest::newRow("amount with sign and grouping") << "₪1,200" << QStringList{"b"};
        // 45.5 is matched inside 345.5, so an amount need not be typed from its first digit.
        QTest::newRow("credit by magnitude") << "45.5" << QStringList{"c"};
        // Matched as part of the day-first date: 15/03/2025 and 05/03/2025 both contain 5/03,
        // while 01/02/2025 does not.
        QTest::newRow("day and month") << "5/03" << QStringList{"b", "c"};
        // Dots work as slashes do, and the full day leaves out 05/03/2025.
        QTest::newRow("day and month with dots") << "15.03" << QStringList{"b"};
        // Document d has no date, so it is the one missing here.
        QTest::newRow("year") << "2025" << QStringList{"a", "b", "c"};
        QTest::newRow("nothing") << "zzz" << QStringList{};
    }
    void listsFindWhatEachDocumentAnswers()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, found);
        const QList<Doc> all = roads();
        // Each document asked by itself with the raw query; the lists below are held to the same
        // expected ids.
        QList<Doc> alone;
        for (const Doc &d : all)
            if (docSearchHit(d, query))
                alone.append(d);
        QCOMPARE(sortedIds(alone), found);
        QCOMPARE(sortedIds(SearchLogic::docs(all, query, 100)), found);
        QList<Doc> listed;
        // filterDocIndexes returns positions in the list it was given, not documents, so they are
        // mapped back through all. The other filters are left empty, so the query alone decides.
        for (qsizetype i : filterDocIndexes(all, {}, {}, query, std::nullopt, QString(), std::nullopt, std::nullopt))
            listed.append(all[i]);
        QCOMPARE(sortedIds(listed), found);
        // The query is read once here and then asked of each document in turn, which must give the
        // same answers as docSearchHit reading it anew every time.
        const DocSearch search(query);
        QList<Doc> prepared;
        for (const Doc &d : all)
            if (search.hits(d))
                prepared.append(d);
        QCOMPARE(sortedIds(prepared), found);
        // The home card is compared only for a query with some text in it, so the blank row says
        // nothing about what the card shows.
        if (!query.trimmed().isEmpty()) {
            const CardSearch card{true, query, std::nullopt};
            QCOMPARE(sortedIds(HomeRules::docsCardRows(all, card, 8)), found);
        }
    }

    // The same for clients: a list read with one query, each client alone.
    void clientListsFindWhatEachClientAnswers_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("name") << "כהן" << QStringList{"1", "3"};
        // The keys f, v carry כ, ה, the start of "כהן".
        QTest::newRow("name on the English layout") << "fv" << QStringList{"1", "3"};
        // The dash is in the query and not in the stored phone 0501234567, so both sides have to
        // be reduced to digits: 050123 is then found at its start.
        QTest::newRow("phone digits across its dashes") << "050-123" << QStringList{"2"};
        // The query has a straight quote and the stored name a gershayim; they meet only once the
        // marks are dropped from both.
        QTest::newRow("quote marks dropped") << "בע\"מ" << QStringList{"3"};
        QTest::newRow("e-mail, any case") << "SHOP@" << QStringList{"2"};
        QTest::newRow("nothing") << "zzz" << QStringList{};
    }
    void clientListsFindWhatEachClientAnswers()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, found);
        QList<Client> all;
        const auto add = [&all](const char *id, const QString &name, const char *phone, const char *email) {
            Client c;
            c.id = QString::fromLatin1(id);
            c.name = name;
            c.phone = QString::fromLatin1(phone);
            c.email = QString::fromLatin1(email);
            // All are active, so the rule that puts archived clients last cannot change their
            // order in these checks.
            c.status = QStringLiteral("active");
            all.append(c);
        };
        add("1", QStringLiteral("כהן נגרות"), "03-5550000", "office@example.com");
        add("2", QStringLiteral("לוי שיווק"), "0501234567", "shop@example.com");
        // The empty phone and e-mail must not answer a query: "050-123" and "SHOP@" find client 2
        // alone.
        add("3", QStringLiteral("כהן ובניו בע״מ"), "", "");
        QStringList alone;
        for (const Client &c : all)
            if (clientMatches(c, query))
                alone.append(c.id);
        // Unlike the document lists, the ids are compared unsorted, so the order of the list
        // counts as well.
        QCOMPARE(alone, found);
        QStringList listed;
        for (const Client &c : SearchLogic::clients(all, query, 100))
            listed.append(c.id);
        QCOMPARE(listed, found);
        // The prepared form of the same query, read once for the whole list.
        const ClientQuery prepared(query);
        QStringList once;
        for (const Client &c : all)
            if (prepared.matches(c))
                once.append(c.id);
        QCOMPARE(once, found);
    }

    // Clients 0 and 1 are archived and stand first in the input, so they must be moved behind the
    // five active ones.
    void clientsArchivedLast()
    {
        QList<Client> all;
        for (int i = 0; i < 7; ++i) {
            Client c;
            c.id = QString::number(i);
            c.name = QStringLiteral("כהן %1").arg(i);
            c.status = i < 2 ? QStringLiteral("archived") : QStringLiteral("active");
            all.append(c);
        }
        // Five active clients fill a limit of 5, and the first shown is 2, not the archived 0.
        const QList<Client> shown = SearchLogic::clients(all, QStringLiteral("כהן"), 5);
        QCOMPARE(shown.size(), 5);
        QCOMPARE(shown.first().id, QStringLiteral("2"));
        // A limit of 8 lets all seven in. The last is 1, so the two archived clients keep their
        // own order, 0 before 1.
        QCOMPARE(SearchLogic::clients(all, QStringLiteral("כהן"), 8).last().id, QStringLiteral("1"));
    }

    void docTexts_data()
    {
        QTest::addColumn<QString>("numberText"); // "": none
        QTest::addColumn<int>("number");         // 0: none
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("title");
        // Both numbers are given, and the text 1001 wins over the plain 7.
        QTest::newRow("server's number text") << "1001" << 7 << "חשבונית מס | 1001"
                                              << "חשבונית מס | 1001 · נגרות השרון";
        QTest::newRow("number") << "" << 7 << "חשבונית מס | 7" << "חשבונית מס | 7 · נגרות השרון";
        // The document's status is "issued", yet the heading says "טיוטה": the word comes from the
        // missing number and not from the status.
        QTest::newRow("neither") << "" << 0 << "חשבונית מס | טיוטה" << "חשבונית מס | טיוטה · נגרות השרון";
    }
    void docTexts()
    {
        QFETCH(QString, numberText);
        QFETCH(int, number);
        QFETCH(QString, heading);
        QFETCH(QString, title);
        // The table's "" and 0 are turned into nullopt here, because an empty text or a zero held
        // in the optional would be a value and not an absence.
        Doc d = doc(QStringLiteral("1"), QStringLiteral("issued"),
                    numberText.isEmpty() ? std::nullopt : std::optional<QString>(numberText),
                    number ? std::optional<qint64>(number) : std::nullopt);
        QCOMPARE(SearchLogic::docHeading(d), heading);
        QCOMPARE(SearchLogic::docTitle(d), title);
        // No readable date: a dash.
        QVERIFY(SearchLogic::docSub(d).startsWith(QStringLiteral("\u2014 · ")));
        // The date is stored year first and shown day first, so 2025-03-05 must read 05/03/2025
        // and not 03/05/2025.
        d.issueDate = QStringLiteral("2025-03-05");
        QVERIFY(SearchLogic::docSub(d).startsWith(QStringLiteral("05/03/2025 · ")));
    }

    // The price with VAT is shown when the item has one, otherwise the net price.
    void itemPriceWithVatFirst()
    {
        Item i;
        i.unitPrice = Decimal(100);
        // Read before the gross price is set; afterwards the same call gives the other price.
        const QString net = SearchLogic::itemPrice(i);
        i.grossUnitPrice = Decimal(118);
        QVERIFY(net.contains(QStringLiteral("100.00")));
        QVERIFY(SearchLogic::itemPrice(i).contains(QStringLiteral("118.00")));
        QVERIFY(SearchLogic::itemPrice(i).contains(QStringLiteral("₪")));
    }

    void moves_data()
    {
        QTest::addColumn<int>("at"); // -1: none
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("after");
        QTest::newRow("down from none lights the first") << -1 << 1 << 3 << 0;
        QTest::newRow("down") << 0 << 1 << 3 << 1;
        // Three rows end at index 2, so a step to 3 is held at 2.
        QTest::newRow("down on the last stays") << 2 << 1 << 3 << 2;
        QTest::newRow("up") << 2 << -1 << 3 << 1;
        // Going up past the first row gives no highlight at all, rather than staying at 0 or
        // wrapping to the last row.
        QTest::newRow("up from the first hands back") << 0 << -1 << 3 << -1;
        QTest::newRow("up from none") << -1 << -1 << 3 << -1;
        // A highlight left over from an earlier, longer list is cleared when there are no rows.
        QTest::newRow("no rows") << 1 << 1 << 0 << -1;
    }
    void moves()
    {
        QFETCH(int, at);
        QFETCH(int, step);
        QFETCH(int, rows);
        QFETCH(int, after);
        // The table's -1 becomes nullopt on the way in, and value_or turns nullopt back to -1 for
        // the comparison.
        const auto from = at < 0 ? std::nullopt : std::optional<int>(at);
        QCOMPARE(SearchLogic::moved(from, step, rows).value_or(-1), after);
    }
};

PELVO_TEST_APPLESS_MAIN(TstSearchLogic)
#include "tst_searchlogic.moc"
