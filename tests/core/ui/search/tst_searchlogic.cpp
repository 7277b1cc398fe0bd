// What the global search shows from lists it holds: the title rule of pages,
// the limits and the drafts left out, the texts of a document hit, and the
// highlight's moves over a list of hits.

#include "Core/data/ClientSearch.h"
#include "Core/ui/search/SearchLogic.h"
#include "tests/TestMain.h"

#include <QTest>

namespace {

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
        QCOMPARE(SearchLogic::titleHit(title, searchQs(query)), hit);
    }

    void docsLeaveDraftsOutAndStopAtTheLimit()
    {
        QList<Doc> all;
        for (int i = 0; i < 15; ++i)
            all.append(doc(QString::number(i), i % 3 == 0 ? QStringLiteral("draft") : QStringLiteral("issued")));
        const QList<Doc> shown = SearchLogic::docs(all, QStringLiteral("נגרות"), 5);
        QCOMPARE(shown.size(), 5);
        QStringList ids;
        for (const Doc &d : shown)
            ids.append(d.id);
        QCOMPARE(ids, (QStringList{"1", "2", "4", "5", "7"}));
        // A blank query lists the documents that are not drafts.
        QCOMPARE(SearchLogic::docs(all, QStringLiteral("  "), 100).size(), 10);
    }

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
        const QList<Client> shown = SearchLogic::clients(all, QStringLiteral("כהן"), 5);
        QCOMPARE(shown.size(), 5);
        QCOMPARE(shown.first().id, QStringLiteral("2"));
        QCOMPARE(SearchLogic::clients(all, QStringLiteral("כהן"), 8).last().id, QStringLiteral("1"));
    }

    void docTexts_data()
    {
        QTest::addColumn<QString>("numberText"); // "": none
        QTest::addColumn<int>("number");         // 0: none
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("title");
        QTest::newRow("server's number text") << "1001" << 7 << "חשבונית מס | 1001"
                                              << "חשבונית מס | 1001 · נגרות השרון";
        QTest::newRow("number") << "" << 7 << "חשבונית מס | 7" << "חשבונית מס | 7 · נגרות השרון";
        QTest::newRow("neither") << "" << 0 << "חשבונית מס | טיוטה" << "חשבונית מס | טיוטה · נגרות השרון";
    }
    void docTexts()
    {
        QFETCH(QString, numberText);
        QFETCH(int, number);
        QFETCH(QString, heading);
        QFETCH(QString, title);
        Doc d = doc(QStringLiteral("1"), QStringLiteral("issued"),
                    numberText.isEmpty() ? std::nullopt : std::optional<QString>(numberText),
                    number ? std::optional<qint64>(number) : std::nullopt);
        QCOMPARE(SearchLogic::docHeading(d), heading);
        QCOMPARE(SearchLogic::docTitle(d), title);
        // No readable date: a dash.
        QVERIFY(SearchLogic::docSub(d).startsWith(QStringLiteral("\u2014 · ")));
        d.issueDate = QStringLiteral("2025-03-05");
        QVERIFY(SearchLogic::docSub(d).startsWith(QStringLiteral("05/03/2025 · ")));
    }

    void itemPriceWithVatFirst()
    {
        Item i;
        i.unitPrice = Decimal(100);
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
        QTest::newRow("down on the last stays") << 2 << 1 << 3 << 2;
        QTest::newRow("up") << 2 << -1 << 3 << 1;
        QTest::newRow("up from the first hands back") << 0 << -1 << 3 << -1;
        QTest::newRow("up from none") << -1 << -1 << 3 << -1;
        QTest::newRow("no rows") << 1 << 1 << 0 << -1;
    }
    void moves()
    {
        QFETCH(int, at);
        QFETCH(int, step);
        QFETCH(int, rows);
        QFETCH(int, after);
        const auto from = at < 0 ? std::nullopt : std::optional<int>(at);
        QCOMPARE(SearchLogic::moved(from, step, rows).value_or(-1), after);
    }
};

PELVO_TEST_APPLESS_MAIN(TstSearchLogic)
#include "tst_searchlogic.moc"
