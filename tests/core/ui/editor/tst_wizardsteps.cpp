// What the wizard's steps work out on every draw, as tables: the clients the
// client step lists, the last-document and tax-number cells, the offered and
// primary types of the type step, the tile grid and the spread's start places.

#include "Core/Json.h"
#include "Core/data/ClientSearch.h"
#include "Core/ui/editor/WizardSteps.h"
#include "tests/TestMain.h"

#include <QTest>

#include <tuple>

namespace {

// Feeds small hand-built lists of clients, documents and document types to the WizardSteps
// functions and compares the results with expected values, mostly row by row from Qt Test tables.
// A slot whose name ends in _data fills the table that the slot of the same name then fetches
// from. The client rows are also worked out in two ways, by a plain scan of the whole lists and
// through a kept ClientsIndex, and the two must agree. Time enters as one constant, so the ranking
// of clients does not depend on the clock.
JObj objOf(const QByteArray &json)
{
    // The parsed value is dereferenced at once, so the text handed in must be a JSON object.
    return *JsonParser::parse(json).asObj();
}

// The default empty status counts as not archived. Phone and kind keep their defaults here;
// fullClient fills them for the search tests.
Client clientOf(const QString &id, const QString &name, const QString &status = {}, const QString &taxId = {})
{
    Client c;
    c.id = id;
    c.name = name;
    c.status = status;
    c.taxId = taxId;
    return c;
}

// Goes through Doc::of, so tables can hold documents as raw JSON and leave fields out; docOf sets
// the fields directly instead.
Doc wizDoc(const QByteArray &json)
{
    return Doc::of(objOf(json));
}

// The key doubles as the name, and the types keep the order of the keys, which lets the type tests
// tell catalog order from the step's own order.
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

// Reduces types to their keys in list order, so one comparison checks both which types came back
// and how they are sorted.
QStringList keysOf(const QList<DocType> &types)
{
    QStringList keys;
    for (const DocType &t : types)
        keys.append(t.key);
    return keys;
}

// The one moment handed to the ranking. Most frequency strings in these tests carry the same
// number as their third field, so those uses differ by their counts alone.
constexpr qint64 NOW = 1'800'000'000'000;

// The ids of the clients the step lists, from indexes made for the call.
QStringList shownIds(const std::optional<QList<Client>> &clients, const QString &query, const FreqMap &freq,
                     const QList<Doc> &docs)
{
    // A new index for the call means nothing learned from an earlier query can help or spoil this
    // one; the kept index has its own test below.
    WizardSteps::ClientsIndex index;
    QStringList ids;
    // shownAt gives positions in the list, not clients. The list is dereferenced only inside the
    // loop, so an absent list is fine as long as no position comes back for it, which limits()
    // checks.
    for (const qsizetype i : index.shownAt(clients, query, freq, LatestDocs(docs), NOW))
        ids.append(clients->at(i).id);
    return ids;
}

// A row as the step shows it: id, tax number cell, latest document cell.
using Row = std::tuple<QString, QString, QString>;

// The rows worked out afresh over the whole lists, as the step once did on every
// change: the matches or the ranking over copies, and every document gone over
// for the latest of each client shown.
QList<Row> rowsAfresh(const QList<Client> &clients, const QString &query, const FreqMap &freq, const QList<Doc> &docs)
{
    // The reference result for rowsKept. It holds no state between calls, so it cannot carry
    // anything over from an earlier list or query.
    QList<Client> shown;
    if (!query.trimmed().isEmpty()) {
        // A search goes over all clients, archived ones included, and is cut to its row limit only
        // after matching; mid() gives the whole list when it is shorter than the limit.
        shown = visibleClients(clients, query, std::nullopt).mid(0, WizardSteps::SEARCH_ROWS);
    } else {
        // Before a search, archived clients are taken out ahead of the ranking. Removing them
        // after the cut would let them use up places among the few rows shown.
        QList<Client> open;
        for (const Client &c : clients)
            if (c.status != u"archived")
                open.append(c);
        shown = frequentClients(open, freq, docs, NOW).mid(0, WizardSteps::FREQUENT_ROWS);
    }
    QList<Row> rows;
    for (const Client &c : shown) {
        const Doc *last = nullptr;
        // The strict comparison keeps the first document met among equal dates. A missing date
        // reads as an empty text, so an undated document is taken only while nothing else has been
        // found. Comparing as text follows the calendar because the dates are written year first.
        for (const Doc &d : docs)
            if (d.clientId == c.id && d.status != u"draft"
                && (!last || d.issueDate.value_or(QString()) > last->issueDate.value_or(QString())))
                last = &d;
        // A client without an issued document gets an empty last cell.
        rows.append({c.id, WizardSteps::taxIdText(c), last ? WizardSteps::lastDocText(*last) : QString()});
    }
    return rows;
}

// Takes the caller's index by reference, so whatever it has kept from earlier calls takes part in
// the result. The cells are built as in rowsAfresh, which makes the two lists comparable row by
// row.
QList<Row> rowsKept(WizardSteps::ClientsIndex &index, const QList<Client> &clients, const QString &query,
                    const FreqMap &freq, const LatestDocs &latest)
{
    QList<Row> rows;
    for (const qsizetype i : index.shownAt(clients, query, freq, latest, NOW)) {
        const Client &c = clients[i];
        const Doc *last = latest.of(c.id);
        rows.append({c.id, WizardSteps::taxIdText(c), last ? WizardSteps::lastDocText(*last) : QString()});
    }
    return rows;
}

// Adds the phone that a search can match and a kind of company, so the tax number cell has both
// the kind and the digits to go by.
Client fullClient(const QString &id, const QString &name, const QString &taxId, const QString &phone,
                  const QString &status = {})
{
    Client c = clientOf(id, name, status, taxId);
    c.phone = phone;
    c.kind = QStringLiteral("company");
    return c;
}

// The date may be absent (nullopt) or present but empty; the kept-index test uses both, since the
// latest document must come out the same either way.
Doc docOf(const QString &id, const QString &client, const std::optional<QString> &date, const QString &status,
          qint64 number)
{
    Doc d;
    d.id = id;
    d.clientId = client;
    d.issueDate = date;
    d.status = status;
    d.number = number;
    d.typeName = QStringLiteral("חשבונית מס");
    return d;
}

} // namespace

// Holds no members, so the test functions share nothing and can be run one at a time.
class TestWizardSteps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Documents travel as raw JSON and the use counts as their encoded text; shown() decodes both.
    // The column names and types must match its QFETCH lines.
    void shown_data()
    {
        QTest::addColumn<QList<Client>>("clients");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("freq");
        QTest::addColumn<QList<QByteArray>>("docs");
        QTest::addColumn<QStringList>("ids");

        // The archived client stands in the middle, so the open ones are at positions 0 and 2 and
        // a position counted in a filtered list would pick the wrong client.
        const QList<Client> three{clientOf("a", "אבי"), clientOf("b", "בני", "archived"), clientOf("c", "גיל")};
        QTest::newRow("no use and no documents: nothing before a search")
            << three << QString() << QString() << QList<QByteArray>{} << QStringList{};
        // b has the most uses, 9, but is archived and drops out. c follows with 2 uses, then a,
        // which has no use but does have an issued document.
        QTest::newRow("used first, then by latest issued document; archived never")
            << three << QString() << QStringLiteral("b:9:1800000000000;c:2:1800000000000")
            << QList<QByteArray>{R"({"clientId":"a","issueDate":"2026-01-01","status":"issued"})"}
            << QStringList{"c", "a"};
        // With its only document a draft, a has neither a use nor an issued document and is left
        // out altogether, not just ranked lower.
        QTest::newRow("a draft does not rank")
            << three << QString() << QString()
            << QList<QByteArray>{R"({"clientId":"a","issueDate":"2026-01-01","status":"draft"})"} << QStringList{};
        // The trimmed query is empty, so this is the ranking and a appears through its one use.
        QTest::newRow("white space is no search")
            << three << QStringLiteral("   ") << QStringLiteral("a:1:1800000000000") << QList<QByteArray>{}
            << QStringList{"a"};
        // The archived client comes first in the list and last in the result, so the order cannot
        // come from list order alone.
        QTest::newRow("a search lists archived matches after the others")
            << QList<Client>{clientOf("x", "דני", "archived"), clientOf("y", "דנה")} << QStringLiteral("דנ")
            << QString() << QList<QByteArray>{} << QStringList{"y", "x"};
        // The marks survive trimming, so this counts as a search, yet the archived b is missing,
        // unlike in the search above.
        QTest::newRow("quote marks alone: every client not archived")
            << three << QStringLiteral("\"׳") << QString() << QList<QByteArray>{} << QStringList{"a", "c"};
        // An id two clients share (the list holds what the server sent): the ranking
        // reads them as the home's card does, the used one by its open place, the
        // others each at theirs.
        const QList<Client> shared{clientOf("u", "אבי"), clientOf("u", "אבי", "archived"), clientOf("d", "דני"),
                                   clientOf("d", "דני")};
        // The use of u brings only its open entry, at position 0. The document of d brings both of
        // its entries, at positions 2 and 3, since neither is archived.
        QTest::newRow("an id listed twice: used, the open one; dated, both")
            << shared << QString() << QStringLiteral("u:1:1800000000000")
            << QList<QByteArray>{R"({"clientId":"d","issueDate":"2026-01-01","status":"issued"})"}
            << QStringList{"u", "d", "d"};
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
        QCOMPARE(shownIds(clients, query, decodeFreq(freq), list), ids);
    }

    // Forty matching clients exceed both limits, so the sizes show the cut: 8 rows before a search
    // and 30 during one. The numbers are written out here, while rowsAfresh reads the constants
    // and would follow a change to them.
    void limits()
    {
        QList<Client> many;
        QString freq;
        for (int i = 0; i < 40; ++i) {
            // The number is padded to two digits, c00 to c39, and the frequency text below pads it
            // the same way; otherwise the ids would not meet.
            many.append(clientOf(QStringLiteral("c%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("לקוח %1").arg(i)));
            freq += QStringLiteral("c%1:%2:%3;").arg(i, 2, 10, QLatin1Char('0')).arg(i + 1).arg(NOW);
        }
        QCOMPARE(shownIds(many, {}, decodeFreq(freq), {}).size(), 8);
        QCOMPARE(shownIds(many, QStringLiteral("לקוח"), {}, {}).size(), 30);
        // A list that is absent, not merely empty, must give no rows even with a query typed.
        QVERIFY(shownIds(std::nullopt, QStringLiteral("לקוח"), {}, {}).isEmpty());
    }

    // The rows and their cells from the kept indexes are those worked out afresh
    // over the whole lists, for every query, with one index kept across lists
    // that change under it (a client renamed, archived, added; a newer document).
    void keptIndexesShowTheRowsWorkedAfresh_data()
    {
        // Only the query varies by row; the clients, documents and changes are built anew in the
        // test for each one.
        QTest::addColumn<QString>("query");
        QTest::newRow("before a search") << QString();
        QTest::newRow("white space") << QStringLiteral("  ");
        QTest::newRow("quote marks alone") << QStringLiteral("״");
        QTest::newRow("a Hebrew name") << QStringLiteral("כהן");
        QTest::newRow("a Latin name, other case") << QStringLiteral("SMITH");
        // On a Hebrew keyboard the keys f, v and i type the three letters of the Hebrew name
        // searched for two rows above.
        QTest::newRow("typed in the other layout") << QStringLiteral("fvi");
        QTest::newRow("a phone, written apart") << QStringLiteral("050-12");
        QTest::newRow("a tax number") << QStringLiteral("5140");
        QTest::newRow("one letter, more matches than rows") << QStringLiteral("a");
        QTest::newRow("an archived client's name") << QStringLiteral("ארכיון");
        QTest::newRow("no match") << QStringLiteral("zzz");
    }

    void keptIndexesShowTheRowsWorkedAfresh()
    {
        QFETCH(QString, query);
        QList<Client> clients;
        const QStringList names{QStringLiteral("כהן דנה"), QStringLiteral("Smith & Co"), QStringLiteral("לוי"),
                                QStringLiteral("Anna Cohen"), QStringLiteral("ארכיון ישן"), QStringLiteral("כהן משה")};
        // The six names repeat, and the entries with i % 6 == 4 are archived: c4, c10 and so on to
        // c46, eight of 48. They share one name, so a search for it finds archived clients only.
        for (int i = 0; i < 48; ++i)
            clients.append(fullClient(QStringLiteral("c%1").arg(i), names[i % names.size()] + u' ' + QString::number(i),
                                      QStringLiteral("5140%1").arg(i, 5, 10, QLatin1Char('0')),
                                      QStringLiteral("050-12%1").arg(i * 7, 5, 10, QLatin1Char('0')),
                                      i % 6 == 4 ? QStringLiteral("archived") : QString()));
        // Equal weights for c3 and c9 and c30, an archived client used most, one
        // used who is gone from the list; dates tied across clients and within one.
        const FreqMap freq = decodeFreq(QStringLiteral("c3:2:1800000000000;c9:2:1800000000000;c30:2:1800000000000;"
                                                       "c4:9:1800000000000;gone:5:1800000000000;c1:1:1700000000000"));
        QList<Doc> docs;
        // i * 5 % 40 reaches only c0, c5 and so on to c35, so these clients have several documents
        // each and many others have none.
        for (int i = 0; i < 60; ++i) {
            const QString client = QStringLiteral("c%1").arg(i * 5 % 40);
            // Dates repeat on purpose. For c5, d17 and d41 are both issued on 2026-03-11, its
            // latest date, so d17, met first, must stay and the cell shows number 18, not 42.
            const std::optional<QString> date = i % 11 == 0 ? std::nullopt
                                              : std::optional<QString>(QStringLiteral("2026-0%1-1%2").arg(1 + i % 3).arg(i % 4));
            docs.append(docOf(QStringLiteral("d%1").arg(i), client, date,
                              i % 7 == 0 ? QStringLiteral("draft") : QStringLiteral("issued"), i + 1));
        }
        // Its only document has an empty date, which is not later than anything; it must still be
        // taken as c41's last.
        docs.append(docOf(QStringLiteral("undated"), QStringLiteral("c41"), QString(), QStringLiteral("issued"), 99));
        // A document of a client who is not in the list must add no row, though its date is later
        // than those of the others.
        docs.append(docOf(QStringLiteral("stranger"), QStringLiteral("nobody"), QStringLiteral("2026-09-09"),
                          QStringLiteral("issued"), 98));

        // This one index serves every comparison below, so texts or places kept from one list must
        // not leak into the results for the next.
        WizardSteps::ClientsIndex index;
        // A search that stops early has read only the first clients' texts.
        QCOMPARE(rowsKept(index, clients, QStringLiteral("1"), freq, LatestDocs(docs)).size(),
                 WizardSteps::SEARCH_ROWS);
        const auto same = [&](const QList<Client> &cs, const QList<Doc> &ds, const LatestDocs &latest) {
            const QList<Row> kept = rowsKept(index, cs, query, freq, latest);
            QCOMPARE(kept, rowsAfresh(cs, query, freq, ds));
            // And again from the same kept index.
            QCOMPARE(rowsKept(index, cs, query, freq, latest), kept);
        };
        const LatestDocs latest(docs);
        // constData() is needed: on a list that shares its data, data() would detach it and make a
        // copy, and the pointers would differ.
        QCOMPARE(latest.docs().constData(), docs.constData()); // kept beside the list, not copied
        same(clients, docs, latest);
        // A failing QCOMPARE returns only from the lambda it stands in, so the test itself must
        // ask whether to stop.
        if (QTest::currentTestFailed())
            return;

        // A copy, because the untouched lists are needed again for the last comparison.
        QList<Client> changed = clients;
        changed[3].status = QStringLiteral("archived");
        changed[10].name = QStringLiteral("כהן Smith חדש");
        changed[12].phone = QStringLiteral("050-1299999");
        // Comes after the edits by position, which mean c3, c10 and c12 only while c0 is still in
        // front. It moves every remaining client down one place.
        changed.removeAt(0);
        // One removed and one added leaves 48 clients, so the list's size alone does not tell that
        // it changed.
        changed.append(fullClient(QStringLiteral("c99"), QStringLiteral("Cohen כהן"), QStringLiteral("514099999"),
                                  QStringLiteral("050-1200001")));
        same(changed, docs, latest);
        if (QTest::currentTestFailed())
            return;

        QList<Doc> newer = docs;
        newer.append(docOf(QStringLiteral("new"), QStringLiteral("c20"), QStringLiteral("2026-12-30"),
                           QStringLiteral("issued"), 500));
        // Has the same date as c20's new document, so the ranking meets a tie between two clients
        // at the top date.
        newer.append(docOf(QStringLiteral("tie"), QStringLiteral("c99"), QStringLiteral("2026-12-30"),
                           QStringLiteral("issued"), 501));
        // d5 was c25's latest. As a draft it gives way to d29, which has the same date,
        // 2026-03-11, so the number shown goes from 6 to 30.
        newer[5].status = QStringLiteral("draft");
        same(changed, newer, LatestDocs(newer));
        if (QTest::currentTestFailed())
            return;
        // Back to the first lists with the same index, so what it took from the changed ones must
        // be given up again.
        same(clients, docs, latest);
    }

    void lastDoc_data()
    {
        QTest::addColumn<QList<QByteArray>>("docs");
        QTest::addColumn<QString>("text");
        // The number text A-9 is shown as written, and 2026-03-04 turns into day first,
        // 04/03/2026.
        QTest::newRow("the later date wins")
            << QList<QByteArray>{R"({"id":"1","clientId":"a","issueDate":"2026-01-02","status":"issued","number":7,"typeName":"קבלה"})",
                                 R"({"id":"2","clientId":"a","issueDate":"2026-03-04","status":"issued","numberText":"A-9","typeName":"קבלה"})"}
            << QStringLiteral("קבלה A-9 • 04/03/2026");
        QTest::newRow("equal dates: the first met stays")
            << QList<QByteArray>{R"({"id":"1","clientId":"a","issueDate":"2026-01-02","status":"issued","number":1,"typeName":"קבלה"})",
                                 R"({"id":"2","clientId":"a","issueDate":"2026-01-02","status":"issued","number":2,"typeName":"קבלה"})"}
            << QStringLiteral("קבלה 1 • 02/01/2026");
        // Without a number the cell shows the word for a draft even though the status is issued,
        // and a date that cannot be read becomes a dash.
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
        const LatestDocs latest(list);
        // No table row has a document for b, so the lookup must give a null pointer.
        QVERIFY(!latest.of(QStringLiteral("b")));
        QCOMPARE(latest.of(QStringLiteral("a")) ? WizardSteps::lastDocText(*latest.of(QStringLiteral("a"))) : QString(),
                 text);
    }

    // A client's number is labelled by its kind: a private person's is an ID number
    // whatever its digits, a business's by the number itself.
    void taxId_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("taxId");
        QTest::addColumn<QString>("text");
        // Without a number the cell is wholly empty; the label does not appear alone.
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

    // An empty entity stands for one that is not known and an empty list of keys for no catalog;
    // types() turns both into nullopt.
    void types_data()
    {
        QTest::addColumn<QStringList>("catalog");
        QTest::addColumn<QString>("entity");
        QTest::addColumn<QStringList>("primary");
        QTest::addColumn<QStringList>("other");
        // The two tax documents are in neither list: an exempt dealer is not offered them at all,
        // so they do not slip into the other types.
        QTest::newRow("exempt dealer")
            << QStringList{"tax_invoice", "tax_receipt", "receipt", "proforma", "quote"} << QStringLiteral("osek_patur")
            << QStringList{"receipt", "proforma"} << QStringList{"quote"};
        QTest::newRow("credit invoice never")
            << QStringList{"credit_invoice", "tax_invoice", "quote"} << QStringLiteral("osek_murshe")
            << QStringList{"tax_invoice"} << QStringList{"quote"};
        // The primary types come in the rule's order, not the catalog's, where the plain receipt
        // is first.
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
        // The kind is needed twice: first to leave out types that are not offered, then to choose
        // which of the rest are primary.
        const auto split = WizardSteps::splitTypes(WizardSteps::offeredTypes(cat, kind), kind);
        QCOMPARE(keysOf(split.primary), primary);
        QCOMPARE(keysOf(split.other), other);
    }

    // The gap between tiles is 12. At 1000, five columns leave (1000 - 4 * 12) / 5 = 190.4; at
    // 400, two leave (400 - 12) / 2 = 194. A width of 150 still gives one column, and an
    // unmeasured 0 gives four columns with no tile width.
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
        // An absolute tolerance allows for 190.4 having no exact binary form and also works for
        // the expected 0, where a relative comparison would not.
        QVERIFY(qAbs(g.tileWidth - tile) < 1e-9);
    }

    void spread()
    {
        // Three columns, the "other" tile at index 2, three new tiles.
        const qreal w = 100;
        // The start is the offset from a tile's own place back to the "other" tile. Index 2 is
        // that tile, so it is zero. Index 3 opens the second row at column 0: two columns of 100 +
        // 12 to the right and 84 up.
        QCOMPARE(WizardSteps::spreadStart(2, 2, 3, w), QPointF(0, 0));
        QCOMPARE(WizardSteps::spreadStart(2, 3, 3, w), QPointF(2 * (w + 12), -84));
        QCOMPARE(WizardSteps::spreadStart(2, 4, 3, w), QPointF(w + 12, -84));
        QCOMPARE(WizardSteps::spreadDelayMs(0, false), 60);
        // The wait is 60 ms plus 40 for each tile before it: 60 + 2 * 40 = 140. With the flag true
        // there is no wait at all.
        QCOMPARE(WizardSteps::spreadDelayMs(2, false), 140);
        QCOMPARE(WizardSteps::spreadDelayMs(2, true), 0);
        // Before the grid is measured: 12 across per column, 84 per row.
        QCOMPARE(WizardSteps::spreadStart(3, 5, 4, 0), QPointF(24, -84));
        // Started at 1000, the spread is active at 2199 and over at 2200, so its end is not
        // included.
        const WizardSteps::TypeSpread s{1000, 2, 3, false};
        QVERIFY(WizardSteps::spreadActive(s, 2199));
        QVERIFY(!WizardSteps::spreadActive(s, 2200));
        QVERIFY(!WizardSteps::spreadActive(std::nullopt, 0));
        // One further type has a wording of its own without a numeral; larger counts put the
        // number in front.
        QCOMPARE(WizardSteps::otherSubtitle(1), QStringLiteral("סוג מסמך נוסף ›"));
        QCOMPARE(WizardSteps::otherSubtitle(3), QStringLiteral("3 סוגי מסמכים נוספים ›"));
    }
};

PELVO_TEST_APPLESS_MAIN(TestWizardSteps)
#include "tst_wizardsteps.moc"
