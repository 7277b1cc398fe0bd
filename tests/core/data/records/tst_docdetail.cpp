/*
 * Checks how DocDetail, Delivery, RelDoc and OpenNote are built from parsed JSON objects by their
 * static of() functions. One test decodes a full fixture, and the others use small inline JSON
 * texts that each stress one rule: missing keys, values of the wrong kind, number and date limits,
 * and equality with hashing. Absent, null and empty text are told apart throughout, because
 * optional fields must keep that difference. The tests share no state, since each decodes its own
 * input.
 */
#include "Core/data/records/DocDetail.h"
#include "tests/TestMain.h"

#include "core/data/records/DocFixtures.h"

#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

// Lists the fields in a form whose lines can be compared one by one. fullFixture() compares only
// these lists, so a field left out here would go unchecked there.
Lines describe(const Delivery &d)
{
    Lines out;
    F(d, channel), F(d, recipient), F(d, status), F(d, error), F(d, at), F(d, deliveredAt),
        F(d, readAt), F(d, failedAt), F(d, how), F(d, opens), F(d, lastOpenAt), F(d, reason);
    return out;
}

Lines describe(const RelDoc &r)
{
    Lines out;
    F(r, id), F(r, type), F(r, typeName), F(r, number), F(r, date), F(r, total), F(r, currency),
        F(r, kind);
    return out;
}

// Qt Test runs the private slots in the order they are declared. A slot ending in _data is not a
// test itself: it supplies the rows for the slot of the same name without the suffix, which then
// runs once per row.
class tst_DocDetail : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyObject();
    void fullFixture();
    void wrongKinds();
    void brandOnlyInsideDocument();
    void opens_data();
    void opens();
    void dates_data();
    void dates();
    void delivery();
    void relDoc();
    void openNote();
    void equality();
};

void tst_DocDetail::emptyObject()
{
    const DocDetail d = DocDetail::of(JObj());
    QVERIFY(d.doc == Doc());
    QVERIFY(d.lines.isEmpty() && d.payments.isEmpty() && d.deliveries.isEmpty()
            && d.related.isEmpty());
    QCOMPARE(d.opens, 0);
    QCOMPARE(d.lastOpenedAt, std::nullopt);
    // The brand has to be checked by itself, because DocDetail's equality ignores the brand name,
    // as equality() shows, so the comparison with a default value below is not enough.
    QVERIFY(!d.snapshot && !d.draftState && !d.brand);
    QCOMPARE(d.minIssueDate, std::nullopt);
    QCOMPARE(d.booksLockedUntil, std::nullopt);
    QCOMPARE(d.earlierMinIssueDate, std::nullopt);
    QCOMPARE(d.creditBaseDate, std::nullopt);
    QCOMPARE(d.canIssueEarlier, false);
    QVERIFY(d == DocDetail());
}

void tst_DocDetail::fullFixture()
{
    // The parsed object is kept because the later checks decode its parts separately and compare
    // them with what DocDetail holds.
    const JObj o = fixture(u"docdetail-full.json"_s);
    const DocDetail d = DocDetail::of(o);

    QVERIFY(d.doc == Doc::of(*o.obj("document")));
    QCOMPARE(d.doc.id, u"d-7"_s);
    QCOMPARE(d.doc.total, Decimal(117));

    QCOMPARE(d.lines.size(), 2); // the number and the text are skipped
    QCOMPARE(d.lines[0].description, u"Consulting"_s);
    QCOMPARE(d.lines[1].quantity, Decimal(2));
    QCOMPARE(d.payments.size(), 1);
    QCOMPARE(d.payments[0].amount, Decimal(117));

    QCOMPARE(d.deliveries.size(), 2);
    // The values are matched by position. The nullopt stands for error, while the empty text after
    // t3 is failedAt.
    Delivery first{u"email"_s, u"a@b.c"_s, u"delivered"_s, std::nullopt, u"t1"_s, u"t2"_s, u"t3"_s,
                   u""_s, u"pdf"_s, 4, u"t4"_s, u"r"_s};
    QCOMPARE(describe(d.deliveries[0]).lines, describe(first).lines);
    // Only the channel and the error differ from a default Delivery. The error is set to empty
    // text, which is not the same as having no error.
    Delivery second;
    second.channel = u"whatsapp"_s;
    second.error = u""_s;
    QCOMPARE(describe(d.deliveries[1]).lines, describe(second).lines);

    // This is the count for the whole document, apart from the 4 opens held by the first delivery.
    QCOMPARE(d.opens, 5);
    QCOMPARE(d.lastOpenedAt, u"2024-03-05T10:00:00Z"_s);

    QVERIFY(d.snapshot.has_value());
    QVERIFY(*d.snapshot == Client::ofSnapshot(*o.obj("clientSnapshot")));
    QCOMPARE(d.snapshot->name, u"Dana"_s);

    // The draft state must be the very node inside the parsed object, not a copy with the same
    // content. The equality rules tested further down depend on this.
    QVERIFY(d.draftState.has_value());
    QVERIFY(d.draftState->isSameNode(*o.obj("draftState")));

    QCOMPARE(d.minIssueDate, LocalDate(2024, 3, 1));
    QCOMPARE(d.booksLockedUntil, LocalDate(2024, 2, 29));
    QCOMPARE(d.canIssueEarlier, true);
    QCOMPARE(d.earlierMinIssueDate, LocalDate(2024, 1, 1));
    QCOMPARE(d.creditBaseDate, LocalDate(2023, 12, 31));

    QCOMPARE(d.related.size(), 2);
    // The empty text after the total is the currency. It was given as empty, so it stays empty and
    // does not become ILS.
    RelDoc r1{u"r-1"_s, u"receipt"_s, u"קבלה"_s, u"9"_s, u"2024-03-06"_s, Decimal(117), u""_s,
              u"paidBy"_s};
    QCOMPARE(describe(d.related[0]).lines, describe(r1).lines);
    RelDoc r2;
    r2.id = u"r-2"_s;
    QCOMPARE(describe(d.related[1]).lines, describe(r2).lines);

    QVERIFY(d.brand.has_value());
    QVERIFY(*d.brand == BrandView::of(*o.obj("document")->obj("brand")));
    QCOMPARE(d.brand->brandId, u"b-1"_s);
    QCOMPARE(d.brand->name, u"שם מסחרי"_s);
}

void tst_DocDetail::wrongKinds()
{
    // Each key is present but holds a kind its field does not accept, such as a list for the
    // document, the text "true" for a flag or a number for a date. Each must be treated as if it
    // were absent, so the result equals a default DocDetail.
    const DocDetail d = DocDetail::of(parseObj(R"({
        "document": [1], "lines": {"description": "x"}, "payments": "cash", "deliveries": 3,
        "opens": 7, "clientSnapshot": "Dana", "draftState": [1, 2], "minIssueDate": 20240301,
        "booksLockedUntil": null, "canIssueEarlier": "true", "earlierMinIssueDate": {},
        "creditBaseDate": ["2024-01-01"], "related": {"id": "r"}
    })"));
    QVERIFY(d == DocDetail());
    QVERIFY(!d.brand);
}

void tst_DocDetail::brandOnlyInsideDocument()
{
    // A brand counts only when it is an object within the document object. At the top level, or as
    // plain text, it gives no brand.
    const auto top = DocDetail::of(parseObj(R"({"brand":{"brandId":"b"}})"));
    QVERIFY(!top.brand.has_value());
    const auto inside = DocDetail::of(parseObj(R"({"document":{"brand":{"brandId":"b"}}})"));
    QVERIFY(inside.brand.has_value());
    QCOMPARE(inside.brand->brandId, u"b"_s);
    const auto notObject = DocDetail::of(parseObj(R"({"document":{"brand":"b"}})"));
    QVERIFY(!notObject.brand.has_value());
}

void tst_DocDetail::opens_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("opens");
    QTest::addColumn<QString>("last"); // "none" when absent

    QTest::newRow("page and pdf as text") << QByteArray(R"({"opens":{"page":3,"pdf":"2"}})")
                                          << qint64(5) << u"none"_s;
    // Each count is cut to a whole number before adding: 1.6 and 1.6 give 1 + 1 = 2. Adding first
    // would give 3.2, and so 3.
    QTest::newRow("each truncated") << QByteArray(R"({"opens":{"page":1.6,"pdf":1.6}})")
                                    << qint64(2) << u"none"_s;
    QTest::newRow("page alone") << QByteArray(R"({"opens":{"page":2.9}})") << qint64(2) << u"none"_s;
    QTest::newRow("last alone") << QByteArray(R"({"opens":{"last":"t"}})") << qint64(0) << u"t"_s;
    // Empty text is a present value, so it must not come out as "none".
    QTest::newRow("last empty") << QByteArray(R"({"opens":{"last":""}})") << qint64(0) << u""_s;
    QTest::newRow("last number") << QByteArray(R"({"opens":{"last":5}})") << qint64(0) << u"none"_s;
    QTest::newRow("words") << QByteArray(R"({"opens":{"page":"x","pdf":null}})") << qint64(0)
                           << u"none"_s;
    // Here opens is a bare number instead of an object, and the 7 is not taken as a count.
    QTest::newRow("a number") << QByteArray(R"({"opens":7})") << qint64(0) << u"none"_s;
    // Counts the server cannot mean stop at the ends of the range.
    QTest::newRow("sum past the top") << QByteArray(R"({"opens":{"page":9223372036854775807,"pdf":3}})")
                                      << std::numeric_limits<qint64>::max() << u"none"_s;
    // The page count is one above the lowest qint64, so adding -3 would overflow. The sum must
    // stop at the lowest value instead of wrapping round to a positive one.
    QTest::newRow("sum past the bottom") << QByteArray(R"({"opens":{"page":-9223372036854775807,"pdf":-3}})")
                                         << std::numeric_limits<qint64>::min() << u"none"_s;
    // Here each count is already beyond qint64 before any adding, whether given as a number or as
    // text.
    QTest::newRow("each too large") << QByteArray(R"({"opens":{"page":1e30,"pdf":"1e30"}})")
                                    << std::numeric_limits<qint64>::max() << u"none"_s;
}

void tst_DocDetail::opens()
{
    QFETCH(QByteArray, json);
    QFETCH(qint64, opens);
    QFETCH(QString, last);
    const auto d = DocDetail::of(parseObj(json));
    QCOMPARE(d.opens, opens);
    // The word "none" stands for an absent value, so no row may use it as a real "last" text.
    QCOMPARE(d.lastOpenedAt.value_or(u"none"_s), last);
}

void tst_DocDetail::dates_data()
{
    // The value column holds raw JSON, quotes included, so that rows can also pass a bare number
    // or null.
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("expected"); // "none" when absent

    QTest::newRow("date") << QByteArray(R"("2024-03-05")") << u"2024-03-05"_s;
    // The date is taken as written, with no change of time zone. In a zone two hours ahead of UTC
    // this moment already falls on 2024-03-06.
    QTest::newRow("time stamp") << QByteArray(R"("2024-03-05T23:30:00Z")") << u"2024-03-05"_s;
    QTest::newRow("month 13") << QByteArray(R"("2024-13-05")") << u"none"_s;
    QTest::newRow("one-digit month") << QByteArray(R"("2024-3-05")") << u"none"_s;
    QTest::newRow("one-digit day") << QByteArray(R"("2024-03-5")") << u"none"_s;
    // An impossible day gives no date; it does not roll over into March.
    QTest::newRow("feb 30") << QByteArray(R"("2024-02-30")") << u"none"_s;
    QTest::newRow("empty") << QByteArray(R"("")") << u"none"_s;
    QTest::newRow("number") << QByteArray("20240305") << u"none"_s;
    QTest::newRow("null") << QByteArray("null") << u"none"_s;
}

void tst_DocDetail::dates()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, expected);
    // Runs each row against all four date keys, so they must follow the same parsing rules.
    for (const char *key : {"minIssueDate", "booksLockedUntil", "earlierMinIssueDate", "creditBaseDate"}) {
        const QByteArray json = "{\"" + QByteArray(key) + "\":" + value + "}";
        const auto d = DocDetail::of(parseObj(json));
        // The last branch takes any key not named before it, so a key added to the loop needs its
        // own branch here, or it would be checked against creditBaseDate.
        const auto date = QByteArray(key) == "minIssueDate"       ? d.minIssueDate
                        : QByteArray(key) == "booksLockedUntil"   ? d.booksLockedUntil
                        : QByteArray(key) == "earlierMinIssueDate" ? d.earlierMinIssueDate
                                                                   : d.creditBaseDate;
        QVERIFY2((date ? date->toString() : u"none"_s) == expected, key);
    }
}

void tst_DocDetail::delivery()
{
    QCOMPARE(Delivery::of(parseObj(R"({"error":null})")).error, std::nullopt);
    QCOMPARE(Delivery::of(parseObj(R"({"error":""})")).error, u""_s);
    QCOMPARE(Delivery::of(parseObj(R"({"opens":"4.7"})")).opens, 4);
    QCOMPARE(Delivery::of(parseObj(R"({"opens":"x"})")).opens, 0);
    // Counts are cut towards zero: -1.5 gives -1, where rounding down would give -2.
    QCOMPARE(Delivery::of(parseObj(R"({"opens":-1.5})")).opens, -1);
    QVERIFY(Delivery::of(JObj()) == Delivery());
    QCOMPARE(qHash(Delivery::of(parseObj(R"({"error":""})"))),
             qHash(Delivery::of(parseObj(R"({"error":""})"))));
    // The hash has to tell empty error text from no error, in line with the two checks at the top
    // of this test.
    QVERIFY(qHash(Delivery::of(parseObj(R"({"error":""})"))) != qHash(Delivery()));
}

void tst_DocDetail::relDoc()
{
    // A null or missing currency falls back to ILS, but empty text is kept as given.
    QCOMPARE(RelDoc::of(parseObj(R"({"currency":null})")).currency, u"ILS"_s);
    QCOMPARE(RelDoc::of(JObj()).currency, u"ILS"_s);
    QCOMPARE(RelDoc::of(parseObj(R"({"currency":""})")).currency, u""_s);
    QCOMPARE(RelDoc::of(parseObj(R"({"total":"12.50"})")).total, dec("12.5"));
    // The totals "1.50" and 1.5 differ in spelling and JSON kind but not in value, so the records
    // must be equal and, as hashing requires, have the same hash.
    const RelDoc a = RelDoc::of(parseObj(R"({"id":"r","total":"1.50"})"));
    const RelDoc b = RelDoc::of(parseObj(R"({"id":"r","total":1.5})"));
    QVERIFY(a == b);
    QCOMPARE(qHash(a), qHash(b));
}

void tst_DocDetail::openNote()
{
    // The bare 3 among the lines is skipped, so the line with quantity 4 lands at index 1.
    const OpenNote n = OpenNote::of(parseObj(R"({
        "id": "n-1", "type": "delivery_note", "number": "12", "date": "2024-03-01",
        "total": "12.50", "lines": [{"description": "a"}, 3, {"description": "b", "quantity": 4}]
    })"));
    QCOMPARE(n.id, u"n-1"_s);
    QCOMPARE(n.type, u"delivery_note"_s);
    QCOMPARE(n.number, u"12"_s);
    QCOMPARE(n.date, u"2024-03-01"_s);
    QCOMPARE(n.total, dec("12.5"));
    QCOMPARE(n.lines.size(), 2);
    QCOMPARE(n.lines[1].quantity, Decimal(4));

    // A total that cannot be read becomes zero. A number given as a JSON number is not turned into
    // text and leaves the field empty.
    QCOMPARE(OpenNote::of(parseObj(R"({"total":"x"})")).total, Decimal(0));
    QCOMPARE(OpenNote::of(parseObj(R"({"total":true})")).total, Decimal(0));
    QCOMPARE(OpenNote::of(parseObj(R"({"number":12})")).number, u""_s);
    QVERIFY(OpenNote::of(JObj()) == OpenNote());

    // Same note with other spellings: 12.5 for "12.50", "4.0" for 4, and no stray entry among the
    // lines. Neither equality nor the hash may notice.
    const OpenNote same = OpenNote::of(parseObj(R"({
        "id": "n-1", "type": "delivery_note", "number": "12", "date": "2024-03-01",
        "total": 12.5, "lines": [{"description": "a"}, {"description": "b", "quantity": "4.0"}]
    })"));
    QVERIFY(n == same);
    QCOMPARE(qHash(n), qHash(same));
}

void tst_DocDetail::equality()
{
    // The raw bytes are kept so that the same text can be parsed twice into separate node trees.
    const QByteArray text = fixtureBytes(u"docdetail-full.json"_s);
    const JObj once = parseObj(text);

    // One parsed answer decoded twice: the same draft-state node, equal details.
    QVERIFY(DocDetail::of(once) == DocDetail::of(once));

    // Two parsings of one answer: equal content, but separate draft states.
    QVERIFY(!(DocDetail::of(once) == DocDetail::of(parseObj(text))));

    // Without a draft state two parsings are equal.
    const QByteArray plain = R"({"document":{"id":"d","total":"1.50"},"lines":[{"quantity":2}]})";
    QVERIFY(DocDetail::of(parseObj(plain)) == DocDetail::of(parseObj(plain)));
    QVERIFY(DocDetail::of(parseObj(plain))
            == DocDetail::of(parseObj(R"({"document":{"id":"d","total":1.5},"lines":[{"quantity":"2.0"}]})")));

    // The printed business name takes no part.
    QVERIFY(DocDetail::of(parseObj(R"({"document":{"id":"d","brand":{"name":"A"}}})"))
            == DocDetail::of(parseObj(R"({"document":{"id":"d","brand":{"name":"B"}}})")));

    // Every other field does.
    const DocDetail base = DocDetail::of(parseObj(plain));
    // Each entry repeats the plain text with one change, so a failure points to one field. Even
    // empty values count: [{}] adds an element, and an empty object or empty "last" is present
    // where the base has none. If the plain text changes, these must change with it; otherwise
    // they would differ from the base for the wrong reason and the check would prove nothing.
    const QList<QByteArray> differing{
        R"({"document":{"id":"e","total":"1.50"},"lines":[{"quantity":2}]})",
        R"({"document":{"id":"d","total":"1.50"},"lines":[{"quantity":3}]})",
        R"({"document":{"id":"d","total":"1.50"},"lines":[{"quantity":2}],"payments":[{}]})",
        R"({"document":{"id":"d","total":"1.50"},"lines":[{"quantity":2}],"deliveries":[{}]})",
        R"({"document":{"id":"d","total":"1.50"},"lines":[{"quantity":2}],"opens":{"page":1}})",
        R"({"document":{"id":"d","total":"1.50"},"lines":[{"quantity":2}],"opens":{"last":""}})",
        R"({"document":{"id":"d","total":"1.50"},"lines":[{"quantity":2}],"clientSnapshot":{}})",
        R"({"document":{"id":"d","total":"1.50"},"lines":[{"quantity":2}],"draftState":{}})",
        R"({"document":{"id":"d","total":"1.50"},"lines":[{"quantity":2}],"minIssueDate":"2024-01-01"})",
        R"({"document":{"id":"d","total":"1.50"},"lines":[{"quantity":2}],"booksLockedUntil":"2024-01-01"})",
        R"({"document":{"id":"d","total":"1.50"},"lines":[{"quantity":2}],"canIssueEarlier":true})",
        R"({"document":{"id":"d","total":"1.50"},"lines":[{"quantity":2}],"earlierMinIssueDate":"2024-01-01"})",
        R"({"document":{"id":"d","total":"1.50"},"lines":[{"quantity":2}],"creditBaseDate":"2024-01-01"})",
        R"({"document":{"id":"d","total":"1.50"},"lines":[{"quantity":2}],"related":[{}]})",
    };
    for (const auto &json : differing)
        QVERIFY2(!(DocDetail::of(parseObj(json)) == base), json.constData());
}

// The moc include after this is needed because the Q_OBJECT class is defined in a source file and
// not in a header.
PELVO_TEST_GUILESS_MAIN(tst_DocDetail)
#include "tst_docdetail.moc"
