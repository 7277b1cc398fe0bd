// What the wizard's steps work out on every draw, as tables: the clients the
// client step lists, the last-document and tax-number cells, the offered and
// primary types of the type step, the tile grid and the spread's start places.

#include "Core/Json.h"
#include "Core/ui/editor/WizardSteps.h"
#include "tests/TestMain.h"

#include <QTest>

namespace {

JObj objOf(const QByteArray &json)
{
    return *JsonParser::parse(json).asObj();
}

Client clientOf(const QString &id, const QString &name, const QString &status = {}, const QString &taxId = {})
{
    Client c;
    c.id = id;
    c.name = name;
    c.status = status;
    c.taxId = taxId;
    return c;
}

Doc wizDoc(const QByteArray &json)
{
    return Doc::of(objOf(json));
}

QStringList idsOf(const QList<Client> &clients)
{
    QStringList ids;
    for (const Client &c : clients)
        ids.append(c.id);
    return ids;
}

Catalog catalogOf(const QStringList &keys)
{
    Catalog c;
    for (const QString &k : keys) {
        DocType t;
        t.key = k;
        t.name = k;
        c.types.append(t);
    }
    return c;
}

QStringList keysOf(const QList<DocType> &types)
{
    QStringList keys;
    for (const DocType &t : types)
        keys.append(t.key);
    return keys;
}

constexpr qint64 NOW = 1'800'000'000'000;

} // namespace

class TestWizardSteps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shown_data()
    {
        QTest::addColumn<QList<Client>>("clients");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("freq");
        QTest::addColumn<QList<QByteArray>>("docs");
        QTest::addColumn<QStringList>("ids");

        const QList<Client> three{clientOf("a", "אבי"), clientOf("b", "בני", "archived"), clientOf("c", "גיל")};
        QTest::newRow("no use and no documents: nothing before a search")
            << three << QString() << QString() << QList<QByteArray>{} << QStringList{};
        QTest::newRow("used first, then by latest issued document; archived never")
            << three << QString() << QStringLiteral("b:9:1800000000000;c:2:1800000000000")
            << QList<QByteArray>{R"({"clientId":"a","issueDate":"2026-01-01","status":"issued"})"}
            << QStringList{"c", "a"};
        QTest::newRow("a draft does not rank")
            << three << QString() << QString()
            << QList<QByteArray>{R"({"clientId":"a","issueDate":"2026-01-01","status":"draft"})"} << QStringList{};
        QTest::newRow("white space is no search")
            << three << QStringLiteral("   ") << QStringLiteral("a:1:1800000000000") << QList<QByteArray>{}
            << QStringList{"a"};
        QTest::newRow("a search lists archived matches after the others")
            << QList<Client>{clientOf("x", "דני", "archived"), clientOf("y", "דנה")} << QStringLiteral("דנ")
            << QString() << QList<QByteArray>{} << QStringList{"y", "x"};
        QTest::newRow("quote marks alone: every client not archived")
            << three << QStringLiteral("\"׳") << QString() << QList<QByteArray>{} << QStringList{"a", "c"};
    }

    void shown()
    {
        QFETCH(QList<Client>, clients);
        QFETCH(QString, query);
        QFETCH(QString, freq);
        QFETCH(QList<QByteArray>, docs);
        QFETCH(QStringList, ids);
        QList<Doc> list;
        for (const QByteArray &d : docs)
            list.append(wizDoc(d));
        QCOMPARE(idsOf(WizardSteps::shownClients(clients, query, decodeFreq(freq), list, NOW)), ids);
    }

    void limits()
    {
        QList<Client> many;
        QString freq;
        for (int i = 0; i < 40; ++i) {
            many.append(clientOf(QStringLiteral("c%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("לקוח %1").arg(i)));
            freq += QStringLiteral("c%1:%2:%3;").arg(i, 2, 10, QLatin1Char('0')).arg(i + 1).arg(NOW);
        }
        QCOMPARE(WizardSteps::shownClients(many, {}, decodeFreq(freq), {}, NOW).size(), 8);
        QCOMPARE(WizardSteps::shownClients(many, QStringLiteral("לקוח"), {}, {}, NOW).size(), 30);
        QVERIFY(WizardSteps::shownClients(std::nullopt, QStringLiteral("לקוח"), {}, {}, NOW).isEmpty());
    }

    void lastDoc_data()
    {
        QTest::addColumn<QList<QByteArray>>("docs");
        QTest::addColumn<QString>("text");
        QTest::newRow("the later date wins")
            << QList<QByteArray>{R"({"id":"1","clientId":"a","issueDate":"2026-01-02","status":"issued","number":7,"typeName":"קבלה"})",
                                 R"({"id":"2","clientId":"a","issueDate":"2026-03-04","status":"issued","numberText":"A-9","typeName":"קבלה"})"}
            << QStringLiteral("קבלה A-9 • 04/03/2026");
        QTest::newRow("equal dates: the first met stays")
            << QList<QByteArray>{R"({"id":"1","clientId":"a","issueDate":"2026-01-02","status":"issued","number":1,"typeName":"קבלה"})",
                                 R"({"id":"2","clientId":"a","issueDate":"2026-01-02","status":"issued","number":2,"typeName":"קבלה"})"}
            << QStringLiteral("קבלה 1 • 02/01/2026");
        QTest::newRow("no number, unreadable date")
            << QList<QByteArray>{R"({"id":"1","clientId":"a","issueDate":"soon","status":"issued","typeName":"קבלה"})"}
            << QStringLiteral("קבלה טיוטה • —");
        QTest::newRow("a draft is never the last")
            << QList<QByteArray>{R"({"id":"1","clientId":"a","issueDate":"2026-01-02","status":"draft","typeName":"קבלה"})"}
            << QString();
    }

    void lastDoc()
    {
        QFETCH(QList<QByteArray>, docs);
        QFETCH(QString, text);
        QList<Doc> list;
        for (const QByteArray &d : docs)
            list.append(wizDoc(d));
        const QHash<QString, Doc> latest = WizardSteps::latestDocs(list, {QStringLiteral("a")});
        QVERIFY(WizardSteps::latestDocs(list, {QStringLiteral("b")}).isEmpty());
        QCOMPARE(latest.contains(QStringLiteral("a")) ? WizardSteps::lastDocText(latest.value("a")) : QString(), text);
    }

    // A client's number is labelled by its kind: a private person's is an ID number
    // whatever its digits, a business's by the number itself.
    void taxId_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("taxId");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << "company" << "" << "";
        QTest::newRow("company") << "company" << "514000001" << "ח.פ. 514000001";
        QTest::newRow("a dealer") << "company" << "012345674" << "מספר עוסק 012345674";
        QTest::newRow("kind not told") << "" << "012345674" << "מספר עוסק 012345674";
        QTest::newRow("private person") << "individual" << "012345674" << "ת״ז 012345674";
        QTest::newRow("private person, a number like a company's") << "individual" << "514000001" << "ת״ז 514000001";
        QTest::newRow("abroad") << "foreign" << "DE811907980" << "מספר מזהה DE811907980";
    }

    void taxId()
    {
        QFETCH(QString, kind);
        QFETCH(QString, taxId);
        QFETCH(QString, text);
        Client c = clientOf("a", "x", {}, taxId);
        c.kind = kind;
        QCOMPARE(WizardSteps::taxIdText(c), text);
    }

    void types_data()
    {
        QTest::addColumn<QStringList>("catalog");
        QTest::addColumn<QString>("entity");
        QTest::addColumn<QStringList>("primary");
        QTest::addColumn<QStringList>("other");
        QTest::newRow("exempt dealer")
            << QStringList{"tax_invoice", "tax_receipt", "receipt", "proforma", "quote"} << QStringLiteral("osek_patur")
            << QStringList{"receipt", "proforma"} << QStringList{"quote"};
        QTest::newRow("credit invoice never")
            << QStringList{"credit_invoice", "tax_invoice", "quote"} << QStringLiteral("osek_murshe")
            << QStringList{"tax_invoice"} << QStringList{"quote"};
        QTest::newRow("association: donation receipt first")
            << QStringList{"receipt", "donation_receipt", "tax_receipt"} << QStringLiteral("amuta")
            << QStringList{"donation_receipt", "tax_receipt", "receipt"} << QStringList{};
        QTest::newRow("a missing primary leaves no gap")
            << QStringList{"receipt", "quote", "order"} << QString()
            << QStringList{"receipt"} << QStringList{"quote", "order"};
        QTest::newRow("no catalog") << QStringList{} << QString() << QStringList{} << QStringList{};
    }

    void types()
    {
        QFETCH(QStringList, catalog);
        QFETCH(QString, entity);
        QFETCH(QStringList, primary);
        QFETCH(QStringList, other);
        const std::optional<QString> kind = entity.isEmpty() ? std::nullopt : std::optional<QString>(entity);
        const std::optional<Catalog> cat = catalog.isEmpty() ? std::nullopt : std::optional<Catalog>(catalogOf(catalog));
        const auto split = WizardSteps::splitTypes(WizardSteps::offeredTypes(cat, kind), kind);
        QCOMPARE(keysOf(split.primary), primary);
        QCOMPARE(keysOf(split.other), other);
    }

    void grid_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<qreal>("tile");
        QTest::newRow("1000") << 1000.0 << 5 << 190.4;
        QTest::newRow("400") << 400.0 << 2 << 194.0;
        QTest::newRow("190") << 190.0 << 1 << 190.0;
        QTest::newRow("150") << 150.0 << 1 << 150.0;
        QTest::newRow("unmeasured") << 0.0 << 4 << 0.0;
    }

    void grid()
    {
        QFETCH(qreal, width);
        QFETCH(int, columns);
        QFETCH(qreal, tile);
        const WizardSteps::Grid g = WizardSteps::gridFor(width);
        QCOMPARE(g.columns, columns);
        QVERIFY(qAbs(g.tileWidth - tile) < 1e-9);
    }

    void spread()
    {
        // Three columns, the "other" tile at index 2, three new tiles.
        const qreal w = 100;
        QCOMPARE(WizardSteps::spreadStart(2, 2, 3, w), QPointF(0, 0));
        QCOMPARE(WizardSteps::spreadStart(2, 3, 3, w), QPointF(2 * (w + 12), -84));
        QCOMPARE(WizardSteps::spreadStart(2, 4, 3, w), QPointF(w + 12, -84));
        QCOMPARE(WizardSteps::spreadDelayMs(0, false), 60);
        QCOMPARE(WizardSteps::spreadDelayMs(2, false), 140);
        QCOMPARE(WizardSteps::spreadDelayMs(2, true), 0);
        // Before the grid is measured: 12 across per column, 84 per row.
        QCOMPARE(WizardSteps::spreadStart(3, 5, 4, 0), QPointF(24, -84));
        const WizardSteps::TypeSpread s{1000, 2, 3, false};
        QVERIFY(WizardSteps::spreadActive(s, 2199));
        QVERIFY(!WizardSteps::spreadActive(s, 2200));
        QVERIFY(!WizardSteps::spreadActive(std::nullopt, 0));
        QCOMPARE(WizardSteps::otherSubtitle(1), QStringLiteral("סוג מסמך נוסף ›"));
        QCOMPARE(WizardSteps::otherSubtitle(3), QStringLiteral("3 סוגי מסמכים נוספים ›"));
    }
};

PELVO_TEST_APPLESS_MAIN(TestWizardSteps)
#include "tst_wizardsteps.moc"
