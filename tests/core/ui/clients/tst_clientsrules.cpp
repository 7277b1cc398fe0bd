// The clients list's and the client page's rules: which clients are shown and
// exported, the CSV bytes, the per-client figures, the page's tabs, its documents
// tab (order, month groups, figures), picking and what the pick bar offers; and the
// figures read page by page over real sockets with their own cursor.

#include "core/ui/AppModelTestSupport.h"

#include "Core/Json.h"
#include "Core/ui/clients/ClientPageLogic.h"
#include "Core/ui/clients/ClientsFigures.h"
#include "Core/ui/clients/ClientsListLogic.h"
#include "Core/ui/docs/DocsModel.h"
#include "tests/TestMain.h"
#include "tests/core/ui/LargeLists.h"

#include <QSignalSpy>
#include <QTest>

using namespace ModelTest;

namespace {

// The text must hold a JSON object, because the result of asObj() is dereferenced as it comes.
// Fields a test leaves out stay out, so each literal shows just what its rule depends on.
Doc ruleDoc(const QByteArray &json)
{
    return Doc::of(*JsonParser::parse(json).asObj());
}

// The order of the literals is kept. It matters where a rule depends on which document is met
// first, as with equal dates in stats().
QList<Doc> docs(const QList<QByteArray> &jsons)
{
    QList<Doc> out;
    for (const QByteArray &j : jsons)
        out.append(ruleDoc(j));
    return out;
}

// With no status given, a client counts as active in these tests; "archived" is the status that
// makes one inactive.
Client client(const QString &id, const QString &name, const QString &status = {}, const QString &phone = {})
{
    Client c;
    c.id = id;
    c.name = name;
    c.status = status;
    c.phone = phone;
    return c;
}

// Comparing ids in a list, not a set, makes a test fail on a wrong order as well as on a wrong
// choice of clients.
QStringList ids(const QList<Client> &clients)
{
    QStringList out;
    for (const Client &c : clients)
        out.append(c.id);
    return out;
}

QStringList docIds(const QList<Doc> &list)
{
    QStringList out;
    for (const Doc &d : list)
        out.append(d.id);
    return out;
}

// Amounts are normalized before they become text, so an expected value need not match the scale a
// calculation ended with: 100 at a rate of 3.7 is compared as "370".
QString dec(const Decimal &d)
{
    return d.normalized().toString();
}

// a, b active; x inactive; y inactive with a phone.
QList<Client> roster()
{
    // Active and inactive clients alternate here (a, x, b, y), so an expected "a, b, x, y" proves
    // that the list was regrouped and not just passed through.
    return {client("a", QStringLiteral("אבי")), client("x", QStringLiteral("אורית"), QStringLiteral("archived")),
            client("b", QStringLiteral("בני"), {}, QStringLiteral("050-1234567")),
            client("y", QStringLiteral("יעל"), QStringLiteral("archived"), QStringLiteral("052-7654321"))};
}

// docsJson goes between the brackets as it is, so several documents need their own commas. `next`
// is the cursor that the following request sends as "before"; the last page passes more = false
// and an empty cursor.
QByteArray pageJson(const QByteArray &docsJson, bool more, const char *next)
{
    return R"({"documents":[)" + docsJson + R"(],"more":)" + (more ? "true" : "false") + R"(,"next":")" + next + R"("})";
}

} // namespace

// Qt Test runs the private slots, and a slot with a "_data" partner runs once per row of it. Up to
// statPiecesSplit() the tests call plain functions on literals and need no server. The figures
// tests after it start a Fixture with scripted replies and wait on the event loop, so there the
// order of loading, waiting and checking matters.
class TestClientsList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The query and the switch for inactive clients are varied together, since both decide who is
    // shown. The file follows the switch alone where inactive clients are concerned: a search can
    // show one without exporting it.
    void shownAndExported_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("inactive");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("exported");
        QTest::newRow("no search: active only") << QString() << false << QStringList{"a", "b"} << QStringList{"a", "b"};
        QTest::newRow("white space is no search") << QStringLiteral("  \n") << false << QStringList{"a", "b"}
                                                  << QStringList{"a", "b"};
        // With the switch on, inactive clients also go into the exported file, in the same order
        // as on screen.
        QTest::newRow("switch on: inactive after active")
            << QString() << true << QStringList{"a", "b", "x", "y"} << QStringList{"a", "b", "x", "y"};
        // The letter is found in the names of a and x. The inactive x is shown although the switch
        // is off, but the export still leaves it out.
        QTest::newRow("a search brings inactive ones, not into the file")
            << QStringLiteral("א") << false << QStringList{"a", "x"} << QStringList{"a"};
        // The stored phone is 052-7654321. The query has no hyphen, so it matches only if the
        // phone is compared by its digits. The one match is inactive, which leaves the export
        // empty.
        QTest::newRow("digits of a phone") << QStringLiteral("0527654") << false << QStringList{"y"} << QStringList{};
        QTest::newRow("nothing matches") << QStringLiteral("zzz") << true << QStringList{} << QStringList{};
    }

    // Every client kept, or the active ones alone, in order, from a list of no
    // inactive ones, of inactive ones only, of inactive ones first, and of an
    // active one between two inactive ones (all kept, the last one last, yet
    // not in the list's order); the rows by their places in the list alike.
    void keptWholeOrInPart_data()
    {
        QTest::addColumn<QList<Client>>("list");
        QTest::addColumn<bool>("inactive");
        QTest::addColumn<QStringList>("shown");
        const Client a = client("a", QStringLiteral("אבי"));
        const Client b = client("b", QStringLiteral("בני"));
        const Client x = client("x", QStringLiteral("אורית"), QStringLiteral("archived"));
        const Client y = client("y", QStringLiteral("יעל"), QStringLiteral("archived"));
        QTest::newRow("all active") << QList<Client>{b, a} << false << QStringList{"b", "a"};
        QTest::newRow("all active, switch on") << QList<Client>{b, a} << true << QStringList{"b", "a"};
        QTest::newRow("all inactive") << QList<Client>{x, y} << false << QStringList{};
        QTest::newRow("all inactive, switch on") << QList<Client>{y, x} << true << QStringList{"y", "x"};
        // Two of each kind, mixed, show that both groups keep their own order from the list: x, a,
        // y, b becomes a, b, then x, y.
        QTest::newRow("inactive first") << QList<Client>{x, a, y, b} << true << QStringList{"a", "b", "x", "y"};
        // The result has the same length and the same last client as the input, so neither of
        // these is enough to tell that the list can be returned unchanged.
        QTest::newRow("inactive around") << QList<Client>{x, a, y} << true << QStringList{"a", "x", "y"};
        QTest::newRow("empty") << QList<Client>{} << true << QStringList{};
    }

    void keptWholeOrInPart()
    {
        QFETCH(QList<Client>, list);
        QFETCH(bool, inactive);
        QFETCH(QStringList, shown);
        QCOMPARE(ids(shownClients(list, QString(), inactive)), shown);
        // The candidates for an empty search include inactive clients whatever the switch says, so
        // their number equals the whole list's even in rows that show nobody.
        QCOMPARE(ids(clientCandidates(list, QString())).size(), list.size());
        QStringList at;
        // shownClientsAt() gives positions in the list it was passed, so they must be looked up in
        // that same list. Turned back into ids they must match shownClients(), order included.
        for (const qsizetype i : shownClientsAt(list, QString(), inactive))
            at.append(list.at(i).id);
        QCOMPARE(at, shown);
    }

    void shownAndExported()
    {
        QFETCH(QString, query);
        QFETCH(bool, inactive);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, exported);
        QCOMPARE(ids(shownClients(roster(), query, inactive)), shown);
        QCOMPARE(ids(exportedClients(roster(), query, inactive)), exported);
        // The roster is kept in a variable because the positions returned below refer to this
        // list.
        const QList<Client> all = roster();
        QStringList at;
        for (const qsizetype i : shownClientsAt(all, query, inactive))
            at.append(all.at(i).id);
        QCOMPARE(at, shown);
    }

    void csv()
    {
        // The name holds a comma and plain double quotes: the field must be quoted and the inner
        // quotes doubled. The Hebrew mark ״ is a different character and stays single.
        Client quoted = client("q", QStringLiteral("חברת \"הכל\", בע״מ"));
        // A value that begins like a formula must arrive as text. It is written as ="=1+2", and
        // CSV quoting then doubles the inner quotes, which gives the run of quotes in the expected
        // line.
        quoted.taxId = QStringLiteral("=1+2");
        quoted.address.city = QStringLiteral("חיפה");
        // A tax id led by a zero and a phone number reach a spreadsheet whole.
        Client whole = client("w", QStringLiteral("דנה"));
        whole.taxId = QStringLiteral("012345674");
        whole.phone = QStringLiteral("+972-52-1234567");
        // The third client has nothing filled in. Its five fields come out as plain empty quotes,
        // so an empty tax id or phone does not get the ="..." form.
        const QByteArray bytes = clientsCsv({quoted, whole, client("e", QString())});
        // The UTF-8 byte order mark is three bytes long, which is why the text is compared from
        // byte 3 on.
        const QByteArray bom("\xEF\xBB\xBF");
        QVERIFY(bytes.startsWith(bom));
        const QString text = QString::fromUtf8(bytes.mid(3));
        QCOMPARE(text, QStringLiteral("שם,מספר עוסק,דוא״ל,טלפון,עיר\r\n"
                                      "\"חברת \"\"הכל\"\", בע״מ\",\"=\"\"=1+2\"\"\",\"\",\"\",\"חיפה\"\r\n"
                                      "\"דנה\",\"=\"\"012345674\"\"\",\"\",\"=\"\"+972-52-1234567\"\"\",\"\"\r\n"
                                      "\"\",\"\",\"\",\"\",\"\""));
        // No clients: the mark and the header alone, no line end.
        QCOMPARE(clientsCsv({}), bom + QStringLiteral("שם,מספר עוסק,דוא״ל,טלפון,עיר").toUtf8());
    }

    // "last" is the id of the client's latest document, "first" is the date of the earliest one,
    // and "bal" is the balance as text. An empty string stands for a client without an entry.
    void stats_data()
    {
        QTest::addColumn<QList<QByteArray>>("list");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("bal");
        QTest::newRow("drafts count for nothing")
            << QList<QByteArray>{R"({"id":"d","status":"draft","clientId":"c","issueDate":"2024-01-01","type":"tax_invoice","total":"50"})"}
            << QString() << QString() << QStringLiteral("0");
        // A later document replaces the last one only if its date is strictly later, so of ids 1
        // and 2 on the same day, 1 stays. The third document is older and moves just the first
        // date.
        QTest::newRow("equal dates: the first met stays last")
            << QList<QByteArray>{R"({"id":"1","status":"issued","clientId":"c","issueDate":"2024-05-01","type":"receipt"})",
                                 R"({"id":"2","status":"issued","clientId":"c","issueDate":"2024-05-01","type":"receipt"})",
                                 R"({"id":"3","status":"issued","clientId":"c","issueDate":"2023-02-01","type":"receipt"})"}
            << QStringLiteral("1") << QStringLiteral("2023-02-01") << QStringLiteral("0");
        // The balance is 100 × 3.7 = 370. Had the total been used in place of openAmount, it would
        // be 500 × 3.7 = 1850.
        QTest::newRow("dollars at their rate, open amount first")
            << QList<QByteArray>{R"({"id":"1","status":"issued","clientId":"c","issueDate":"2024-05-01","type":"tax_invoice","total":"500","openAmount":"100","currency":"USD","currencyRate":"3.7"})"}
            << QStringLiteral("1") << QStringLiteral("2024-05-01") << QStringLiteral("370");
        // The invoice paid 150 of 100 counts as 0 and not as -50, so it cannot hide another debt.
        // The receipt and the cancelled proforma add nothing, and the last proforma leaves 100 -
        // 99.99 = 0.01.
        QTest::newRow("overpaid, receipts and cancelled add nothing")
            << QList<QByteArray>{R"({"id":"1","status":"issued","clientId":"c","issueDate":"2024-05-01","type":"tax_invoice","total":"100","paidTotal":"150"})",
                                 R"({"id":"2","status":"issued","clientId":"c","issueDate":"2024-05-02","type":"receipt","total":"100"})",
                                 R"({"id":"3","status":"cancelled","clientId":"c","issueDate":"2024-05-03","type":"proforma","total":"100"})",
                                 R"({"id":"4","status":"issued","clientId":"c","issueDate":"2024-05-04","type":"proforma","total":"100","paidTotal":"99.99"})"}
            << QStringLiteral("4") << QStringLiteral("2024-05-01") << QStringLiteral("0.01");
        // A document without a date cannot be first or last, yet its total of 10 is still owed.
        QTest::newRow("no date: balance only")
            << QList<QByteArray>{R"({"id":"1","status":"issued","clientId":"c","type":"tax_invoice","total":"10"})"}
            << QString() << QString() << QStringLiteral("10");
    }

    void stats()
    {
        QFETCH(QList<QByteArray>, list);
        QFETCH(QString, last);
        QFETCH(QString, first);
        QFETCH(QString, bal);
        const ClientStats s = ClientStats::of(docs(list));
        // A client without an entry gives a default document here, whose empty id matches the
        // empty expectation of the draft and undated rows.
        QCOMPARE(s.last.value(QStringLiteral("c")).id, last);
        QCOMPARE(s.first.value(QStringLiteral("c")), first);
        QCOMPARE(dec(s.balanceOf(QStringLiteral("c"))), bal);
        // Pages added one by one give the same figures.
        ClientStats paged;
        // Each document is added as a page of its own, in list order, so ties between dates must
        // also be settled the same way across page borders.
        for (const Doc &d : docs(list))
            paged.add({d});
        QCOMPARE(paged.last.value(QStringLiteral("c")).id, last);
        QCOMPARE(dec(paged.balanceOf(QStringLiteral("c"))), bal);
    }

    // Month 13 has the right shape but is no date, so it must give the dash, as an empty string
    // does, and not a rearranged "07/13/2024".
    void dates()
    {
        QCOMPARE(clientDateText(QStringLiteral("2024-03-07")), QStringLiteral("07/03/2024"));
        QCOMPARE(clientDateText(QStringLiteral("2024-13-07")), QStringLiteral("—"));
        QCOMPARE(clientDateText(QString()), QStringLiteral("—"));
    }

    void tabs()
    {
        const auto keys = [](const QList<ClientTab> &tabs) {
            QStringList out;
            for (const ClientTab &t : tabs)
                out.append(t.title);
            return out;
        };
        QCOMPARE(keys(clientTabs(false, false)),
                 (QStringList{"מסמכים", "פרטי התקשרות", "הערות", "מבט על"}));
        // With both flags on, three more tabs come directly after the documents tab, and the
        // others keep their order behind them.
        QCOMPARE(keys(clientTabs(true, true)),
                 (QStringList{"מסמכים", "שכירות", "החוזה", "צ׳קים", "פרטי התקשרות", "הערות", "מבט על"}));
    }

    // One mixed list is viewed several ways. It holds an undated draft, two invoices of the same
    // day, an issued and a cancelled receipt, and a credit invoice, so that order, grouping and
    // sums are checked on the same documents.
    void docsView()
    {
        const QList<Doc> list = docs({
            R"({"id":"d1","status":"draft","type":"quote","clientId":"c"})",
            R"({"id":"i1","status":"issued","type":"tax_invoice","number":7,"issueDate":"2024-05-02","total":"100","currency":"USD","currencyRate":"3.7","clientId":"c"})",
            R"({"id":"i2","status":"issued","type":"tax_invoice","number":9,"issueDate":"2024-05-02","total":"200","paidTotal":"50","clientId":"c"})",
            R"({"id":"r1","status":"issued","type":"receipt","issueDate":"2024-04-10","paidTotal":"2500.60","clientId":"c"})",
            R"({"id":"r2","status":"cancelled","type":"receipt","issueDate":"2024-04-11","paidTotal":"0.004","clientId":"c"})",
            R"({"id":"c1","status":"issued","type":"credit_invoice","issueDate":"2024-03-01","total":"30","clientId":"c"})",
        });
        // The sign says how a type's total enters income: added, subtracted or left out. The quote
        // has no entry and brings nothing.
        const QHash<QString, int> signs{{"tax_invoice", 1}, {"credit_invoice", -1}, {"receipt", 0}};
        // A fixed day keeps the place and month of the undated draft independent of the clock.
        const QString today = QStringLiteral("2024-06-01");
        ClientDocsView v = ClientDocsView::of(list, false, false, signs, std::nullopt, today);
        // A draft without a date is dated today; equal days by number, higher first.
        QCOMPARE(docIds(v.allDocs), (QStringList{"d1", "i2", "i1", "r2", "r1", "c1"}));
        QVERIFY(v.hasDrafts);
        // The normal view leaves the draft out but keeps the cancelled receipt r2 in its place by
        // date.
        QCOMPARE(docIds(v.listDocs), (QStringList{"i2", "i1", "r2", "r1", "c1"}));
        QCOMPARE(v.groups.size(), 3);
        QCOMPARE(v.groups[0].first, QStringLiteral("2024-05"));
        QCOMPARE(v.groups[1].first, QStringLiteral("2024-04"));
        QCOMPARE(dec(v.income), QStringLiteral("540")); // 370 + 200 - 30
        QCOMPARE(dec(v.open), QStringLiteral("520"));   // 370 + 150
        // The sum is 2500.60 + 0.004: the cancelled receipt is part of it, and the small amount
        // shows that nothing is rounded on the way.
        QCOMPARE(dec(v.received), QStringLiteral("2500.604")); // the invoice's 50 came in by a receipt
        QCOMPARE(dec(v.receivedByMonth.value("2024-04")), QStringLiteral("2500.604"));
        // No client is passed, so there are no stored totals to compare and the difference is 0.
        QCOMPARE(dec(v.diff), QStringLiteral("0"));

        // The first flag switches to the drafts. The undated one falls under the month of today,
        // 2024-06.
        v = ClientDocsView::of(list, true, false, signs, std::nullopt, today);
        QCOMPARE(v.groups.first().first, QStringLiteral("2024-06"));
        QCOMPARE(docIds(v.groups.first().second), QStringList{"d1"});

        // An exempt dealer counts receipts as income; no catalogue: no income otherwise.
        QCOMPARE(dec(ClientDocsView::of(list, false, true, signs, std::nullopt, today).income),
                 QStringLiteral("2500.604"));
        QCOMPARE(dec(ClientDocsView::of(list, false, false, {}, std::nullopt, today).income), QStringLiteral("0"));

        Client c;
        c.openTotal = *Decimal::strict(QLatin1StringView("1000"));
        c.generalTotal = *Decimal::strict(QLatin1StringView("600"));
        // The difference is 1000 - 600 = 400, taken from the client's two totals. The documents'
        // own open sum of 520 plays no part in it.
        QCOMPARE(dec(ClientDocsView::of(list, false, false, signs, c, today).diff), QStringLiteral("400"));
    }

    // One sale counts once in each figure: an invoice and the receipt that paid it
    // bring the invoice's total to income and the receipt's money to what came in.
    void saleCountsOnce_data()
    {
        QTest::addColumn<QList<QByteArray>>("jsons");
        QTest::addColumn<bool>("patur");
        QTest::addColumn<QString>("income");
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("month");
        // paidTotal on an invoice repeats money that a receipt also carries. Counting both would
        // make 2360 received out of a sale of 1180.
        const QByteArray invoice = R"({"id":"i","status":"issued","type":"tax_invoice","number":1001,"issueDate":"2026-12-19","total":"1180","paidTotal":"1180","clientId":"c"})";
        const QByteArray receipt = R"({"id":"r","status":"issued","type":"receipt","number":1001,"issueDate":"2026-12-19","total":"1180","paidTotal":"1180","basedOnId":"i","clientId":"c"})";
        QTest::newRow("invoice and its receipt") << QList<QByteArray>{invoice, receipt} << false << "1180" << "1180" << "1180";
        // Without its receipt a paid invoice brings 1180 to income but 0 to what was received,
        // because its paidTotal is not read as money coming in.
        QTest::newRow("invoice alone, paid") << QList<QByteArray>{invoice} << false << "1180" << "0" << "0";
        QTest::newRow("receipt alone") << QList<QByteArray>{receipt} << false << "0" << "1180" << "1180";
        // A tax_receipt is invoice and receipt in one, so this single document feeds both figures.
        QTest::newRow("invoice-receipt")
            << QList<QByteArray>{R"({"id":"t","status":"issued","type":"tax_receipt","issueDate":"2026-12-02","total":"590","paidTotal":"590","clientId":"c"})"}
            << false << "590" << "590" << "590";
        // A proforma has sign 0 and adds no income, and its paidTotal of 100 is left to the
        // receipt.
        QTest::newRow("proforma and its receipt")
            << QList<QByteArray>{R"({"id":"p","status":"issued","type":"proforma","issueDate":"2026-12-01","total":"300","paidTotal":"100","clientId":"c"})",
                                 R"({"id":"r","status":"issued","type":"receipt","issueDate":"2026-12-05","paidTotal":"100","clientId":"c"})"}
            << false << "0" << "100" << "100";
        QTest::newRow("dollar invoice and its receipt")
            << QList<QByteArray>{R"({"id":"i","status":"issued","type":"tax_invoice","issueDate":"2026-12-01","total":"100","paidTotal":"100","currency":"USD","currencyRate":"3.7","clientId":"c"})",
                                 R"({"id":"r","status":"issued","type":"receipt","issueDate":"2026-12-03","paidTotal":"100","currency":"USD","currencyRate":"3.7","clientId":"c"})"}
            << false << "370" << "370" << "370";
        // For an exempt dealer income comes from the receipt and not from the invoice, so it is
        // 1180 and not the 2360 of both.
        QTest::newRow("exempt dealer") << QList<QByteArray>{invoice, receipt} << true << "1180" << "1180" << "1180";
    }

    void saleCountsOnce()
    {
        QFETCH(QList<QByteArray>, jsons);
        QFETCH(bool, patur);
        const QHash<QString, int> signs{{"tax_invoice", 1}, {"tax_receipt", 1}, {"receipt", 0}, {"proforma", 0}};
        const ClientDocsView v = ClientDocsView::of(docs(jsons), false, patur, signs, std::nullopt, QStringLiteral("2026-12-19"));
        // QTEST compares with the data column of the given name, so these names must match those
        // added in saleCountsOnce_data().
        QTEST(dec(v.income), "income");
        QTEST(dec(v.received), "received");
        QTEST(dec(v.receivedByMonth.value(QStringLiteral("2026-12"))), "month");
    }

    void picking()
    {
        const QList<Doc> rows = docs({R"({"id":"a"})", R"({"id":"b"})", R"({"id":"c"})", R"({"id":"d"})"});
        QCOMPARE(pickLevel(rows, {}), PickLevel::off);
        QCOMPARE(pickLevel(rows, {"a"}), PickLevel::some);
        // Without rows the level is off even though the set of picked ids is not empty: the level
        // depends on the rows shown.
        QCOMPARE(pickLevel({}, {"a"}), PickLevel::off);
        // A group picked in part is completed first; only a group picked in full, as in the next
        // check, is cleared. The id "z" is not among the rows and survives that clearing.
        QCOMPARE(pickGroupOf(rows, {"a"}), (QSet<QString>{"a", "b", "c", "d"}));
        QCOMPARE(pickGroupOf(rows, {"a", "b", "c", "d", "z"}), QSet<QString>{"z"});
        // A shift-click picks the range from the anchor, or unpicks it from a picked row.
        QCOMPARE(pickOneOf("c", true, QStringLiteral("a"), rows, {"a"}), (QSet<QString>{"a", "b", "c"}));
        // The anchor d lies below the clicked row b, so the range must work in both directions. As
        // b is already picked, b to d are all removed.
        QCOMPARE(pickOneOf("b", true, QStringLiteral("d"), rows, {"b", "c", "d"}), QSet<QString>{});
        // Without an anchor among the rows, the row alone.
        QCOMPARE(pickOneOf("c", true, QStringLiteral("gone"), rows, {"a"}), (QSet<QString>{"a", "c"}));
        // Without shift the anchor is ignored: a alone is toggled, although c would have given a
        // range.
        QCOMPARE(pickOneOf("a", false, QStringLiteral("c"), rows, {"a"}), QSet<QString>{});
    }

    void offers_data()
    {
        QTest::addColumn<QList<QByteArray>>("picked");
        QTest::addColumn<bool>("patur");
        QTest::addColumn<QString>("offer");
        const QByteArray inv1 = R"({"id":"i1","type":"tax_invoice","status":"issued","clientId":"c","currency":"ILS","total":"100","issueDate":"2024-01-01","number":1})";
        const QByteArray inv2 = R"({"id":"i2","type":"tax_invoice","status":"issued","clientId":"c","currency":"ILS","total":"50","issueDate":"2024-01-02","number":2})";
        QTest::newRow("one invoice: download only") << QList<QByteArray>{inv1} << false << QStringLiteral("download");
        // The two invoices share client, currency and issued status, and both are open, which is
        // the plain case for one receipt or credit over several documents.
        QTest::newRow("two open invoices") << QList<QByteArray>{inv1, inv2} << false
                                           << QStringLiteral("receipt credit download");
        QTest::newRow("exempt dealer: no credit") << QList<QByteArray>{inv1, inv2} << true
                                                  << QStringLiteral("receipt download");
    }

    void offers()
    {
        QFETCH(QList<QByteArray>, picked);
        QFETCH(bool, patur);
        QFETCH(QString, offer);
        const PickOffer o = pickOffer(docs(picked), {"documents.draft", "documents.send", "payments.record"}, patur);
        // The words are added in a fixed order, so the "offer" texts in the data must name them as
        // link, receipt, credit, download.
        QStringList got;
        if (o.linkText)
            got.append(QStringLiteral("link"));
        if (o.receiptDocs)
            got.append(QStringLiteral("receipt"));
        if (o.creditOk)
            got.append(QStringLiteral("credit"));
        if (o.download)
            got.append(QStringLiteral("download"));
        QCOMPARE(got.join(u' '), offer);
        // Without the permissions nothing but the cancel button.
        const PickOffer none = pickOffer(docs(picked), {}, patur);
        // Download is checked on its own beside anyOffer(), so losing the permissions must take it
        // away too.
        QVERIFY(!none.anyOffer() && !none.download);
    }

    void statPiecesSplit()
    {
        // The half must come back as the two digits "50", and the thousands separator belongs to
        // the first piece. That piece is tested with contains(), so other characters around the
        // number are accepted, except the shekel sign.
        const QStringList pieces = statPieces(*Decimal::strict(QLatin1StringView("1234.5")));
        QCOMPARE(pieces.size(), 2);
        QVERIFY2(pieces[0].contains(QStringLiteral("1,234")), qPrintable(pieces[0]));
        QVERIFY(!pieces[0].contains(QChar(0x20AA)));
        QCOMPARE(pieces[1], QStringLiteral("50"));
    }

    // The figures read every page with their own cursor; the documents list's
    // cursor does not move; a failed older page ends the reading, keeping what came.
    void figuresPages()
    {
        // The fixture is declared before the model pointers, so it is destroyed after them and the
        // app and server outlive the models that use them.
        Fixture f;
        f.server.on("GET", "/api/documents",
                    json(pageJson(R"({"id":"1","status":"issued","type":"tax_invoice","clientId":"c","issueDate":"2024-05-01","total":"10"})",
                                  true, "p1")));
        f.server.on("GET", "/api/documents?limit=2000&before=p1",
                    json(pageJson(R"({"id":"2","status":"issued","type":"tax_invoice","clientId":"c","issueDate":"2023-01-01","total":"5"})",
                                  true, "p2")));
        // The third page fails for good. The figures must still become complete, with 10 + 5 = 15
        // from the two pages that arrived.
        f.server.on("GET", "/api/documents?limit=2000&before=p2",
                    ScriptedReply::error(500, QStringLiteral("boom"), QStringLiteral("תקלה")));
        QVERIFY(f.start());
        AppModel &app = f.make();
        ModelPtr<DocsModel> listHeld(new DocsModel(app));
        DocsModel &list = *listHeld;
        ModelPtr<ClientsFigures> figuresHeld(new ClientsFigures(app));
        ClientsFigures &figures = *figuresHeld;
        QVERIFY(!figures.complete());
        figures.load();
        figures.load(); // once per model
        QVERIFY(until([&] { return figures.complete(); }));
        QCOMPARE(figures.docs().size(), 2);
        QCOMPARE(dec(figures.stats().balanceOf("c")), QStringLiteral("15"));
        QCOMPARE(figures.stats().first.value("c"), QStringLiteral("2023-01-01"));
        // Exactly one request for the failed page shows that it is not tried again and that the
        // second load() did not start another reading.
        QCOMPARE(f.count("GET", "/api/documents?limit=2000&before=p2"), 1);
        QVERIFY(!list.loadingOlder());
        QVERIFY(list.older().isEmpty());
    }

    // When even the first page is lost, the figures still have to become complete, with no
    // documents. Otherwise whoever waits for complete() would wait without end.
    void figuresFirstPageFails()
    {
        Fixture f;
        f.server.on("GET", "/api/documents", ScriptedReply::closeConnection());
        QVERIFY(f.start());
        AppModel &app = f.make();
        ModelPtr<ClientsFigures> figuresHeld(new ClientsFigures(app));
        ClientsFigures &figures = *figuresHeld;
        figures.load();
        QVERIFY(until([&] { return figures.complete(); }));
        QVERIFY(figures.docs().isEmpty());
    }

    // A first page of thousands left in the recent answers is decoded in the
    // pool: the figures hold no recent page when asked, then the whole page,
    // apart from the figures read; none once their own first page came first.
    void figuresRecallALargeFirstPage()
    {
        Fixture f;
        const QByteArray page = largeList("documents", 5000, [](const QByteArray &n) -> QByteArray {
            return R"({"id":"d)" + n + R"(","status":"issued","type":"tax_invoice","clientId":"c","total":"10"})";
        });
        QVERIFY(!page.isEmpty());
        f.server.on("GET", "/api/documents", json(page));
        QVERIFY(f.start());
        AppModel &app = f.make();
        {
            // The first model reads the page from the server, which leaves it in the recent
            // answers, and is destroyed at the end of the block. What the next model recalls can
            // therefore not come from it.
            ModelPtr<ClientsFigures> first(new ClientsFigures(app));
            first->load();
            QVERIFY(until([&] { return first->complete(); }));
        }
        // Counted after the first reading has ended, so that the later comparison proves recall()
        // sent no request.
        const int before = f.server.requestCount();

        ModelPtr<ClientsFigures> again(new ClientsFigures(app));
        // The spy has to exist before recall(), or a signal could pass unseen.
        QSignalSpy recent(again.get(), &ClientsFigures::recentChanged);
        again->recall();
        // Nothing may be there straight after the call: the event loop has not run since, so a
        // page present now would have been decoded on the spot.
        QVERIFY(!again->recent());
        QVERIFY(recent.wait(Hang::MS));
        QCOMPARE(again->recent()->size(), 5000);
        QCOMPARE(again->recent()->at(4999).id, QStringLiteral("d4999"));
        // Recalling fills recent() alone. It neither adds to the figures nor counts as having
        // started to read them.
        QVERIFY(again->docs().isEmpty() && !again->started());
        QCOMPARE(f.server.requestCount(), before);

        // The server now answers with a single document, so the new page cannot be mistaken for
        // the recalled one of 5000.
        f.server.on("GET", "/api/documents", json(pageJson(R"({"id":"n1","status":"issued","type":"tax_invoice","clientId":"c","total":"10"})",
                                                          false, "")));
        // Holding the pool keeps the recalled page from being decoded until the figures' own first
        // page has arrived, which fixes the order of the two.
        PoolHold hold;
        ModelPtr<ClientsFigures> figures(new ClientsFigures(app));
        QSignalSpy told(figures.get(), &ClientsFigures::recentChanged);
        figures->recall();
        figures->load();
        QVERIFY(until([&] { return figures->complete(); }));
        hold.release();
        // Absence can be checked only once the delayed decoding has ended. Without this wait the
        // checks below could pass simply because the late page had not come yet.
        QVERIFY(until([&] { return figures->taskScope().running() == 0; }));
        QVERIFY(!figures->recent());
        QCOMPARE(told.count(), 0);
        QCOMPARE(figures->docs().size(), 1);
    }
};

// The test class with Q_OBJECT is declared in a .cpp, so the .moc included after this line has to
// supply its meta-object code.
PELVO_TEST_MAIN(TestClientsList)
#include "tst_clientsrules.moc"
