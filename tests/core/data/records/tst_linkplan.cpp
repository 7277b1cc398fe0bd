/*
 * Checks how link plans, minus previews and alert-opened times are read from JSON, including the
 * values that are derived when a member is missing. Parsed literals go through each record's `of`
 * and are compared with hand-built records, directly or through the printed form that `describe`
 * and the `showValue` overloads produce. The table-driven cases look up one field of that printed
 * form, so changing a format string here also changes their expected texts. The cases are
 * independent of each other.
 */
#include "Core/data/records/AlertsOpened.h"
#include "Core/data/records/LinkPlan.h"
#include "Core/data/records/MinusPreview.h"
#include "tests/TestMain.h"

#include "core/data/records/DocFixtures.h"

#include <QDateTime>
#include <QTest>

using namespace Qt::StringLiterals;

// Texts are printed without quotes, so empty ones leave only their separating spaces: a document
// with just the id i prints as {i    0}. The number of spaces in the expected strings is therefore
// significant.
QString showValue(const LinkPlanDoc &d)
{
    return u"{%1 %2 %3 %4 %5}"_s.arg(d.id, d.typeName, d.number, d.date, showValue(d.open));
}

QString showValue(const LinkPlanGroup &g)
{
    return u"{%1 %2 %3 %4}"_s.arg(g.kind, g.title, showValue(g.docs), showValue(g.total));
}

// Unlike the other texts, the currency goes through `showValue` and gets quotes, so an empty
// currency can be told from the ILS default at a glance.
QString showValue(const MinusPreview::Invoice &i)
{
    return u"{%1 %2 %3 %4 %5 %6}"_s.arg(i.id, i.typeName, i.number, showValue(i.currency),
                                        showValue(i.openAfter), showValue(i.paidBy));
}

// `planMembers` finds a field by the name listed here, and `planEmpty` compares through this text
// alone, so a new member has to be added to be seen by them.
Lines describe(const LinkPlan &p)
{
    Lines out;
    F(p, token), F(p, clientName), F(p, currency), F(p, invoices), F(p, receipts),
        F(p, invoicesTotal), F(p, receiptsTotal), F(p, closesAll), F(p, action), F(p, outcome),
        F(p, ignored), F(p, groups), F(p, warn);
    return out;
}

Lines describe(const MinusPreview &p)
{
    Lines out;
    F(p, refused), F(p, invoices), F(p, sendTo), F(p, sentBefore);
    return out;
}

namespace {

// Building the time in UTC keeps the result independent of the time zone of the machine that runs
// the test.
qint64 utcMillis(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC).toMSecsSinceEpoch();
}

} // namespace

class tst_LinkPlan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void planFull();
    void planEmpty();
    void planMembers_data();
    void planMembers();
    void planEqualityAndHash();
    void previewFull();
    void previewMembers_data();
    void previewMembers();
    void alertsOpened();
};

void tst_LinkPlan::planFull()
{
    // Groups that are sent replace the built ones, and their total is taken as sent: 3, although
    // the one document in the group has 0 open. `warn` is true even though `closesAll` is true, so
    // a sent value also beats the derived one.
    const LinkPlan p = LinkPlan::of(parseObj(R"({
        "token": "tok-1", "clientName": "Dana", "currency": "EUR",
        "invoices": [{"id": "i1", "typeName": "חשבונית מס", "number": "5", "date": "2024-01-01",
                      "open": "100.50"}, 3],
        "receipts": [{"id": "r1", "open": 40}, {"id": "r2", "open": "60.5"}],
        "invoicesTotal": "100.50", "receiptsTotal": 100.5, "closesAll": true,
        "action": "link", "outcome": "closed", "ignored": [1, "x", null],
        "groups": [7, {"kind": "k", "title": "T", "docs": [{"id": "g1"}], "total": "3"}],
        "warn": true
    })"));
    LinkPlan e;
    e.token = u"tok-1"_s;
    e.clientName = u"Dana"_s;
    e.currency = u"EUR"_s;
    e.invoices = {LinkPlanDoc{u"i1"_s, u"חשבונית מס"_s, u"5"_s, u"2024-01-01"_s, dec("100.5")}};
    e.receipts = {LinkPlanDoc{u"r1"_s, {}, {}, {}, Decimal(40)},
                  LinkPlanDoc{u"r2"_s, {}, {}, {}, dec("60.5")}};
    e.invoicesTotal = dec("100.5");
    e.receiptsTotal = dec("100.5");
    e.closesAll = true;
    e.action = u"link"_s;
    e.outcome = u"closed"_s;
    // The array's elements are counted whatever their kind, so 1, "x" and null make 3.
    e.ignored = 3;
    e.groups = {LinkPlanGroup{u"k"_s, u"T"_s, {LinkPlanDoc{u"g1"_s, {}, {}, {}, {}}}, Decimal(3)}};
    e.warn = true;
    QCOMPARE(describe(p).lines, describe(e).lines);
    QVERIFY(p == e);
}

// With nothing to go on the plan still shows its two (empty) groups and warns.
void tst_LinkPlan::planEmpty()
{
    const LinkPlan p = LinkPlan::of(JObj());
    LinkPlan e;
    // The titles are in the plural for zero documents, and `warn` is true because `closesAll`
    // defaults to false.
    e.groups = {LinkPlanGroup{u"invoices"_s, u"חשבוניות"_s, {}, {}},
                LinkPlanGroup{u"receipts"_s, u"קבלות"_s, {}, {}}};
    e.warn = true;
    QCOMPARE(describe(p).lines, describe(e).lines);
}

void tst_LinkPlan::planMembers_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    auto row = [](const char *name, const char *json, const char *field, const QString &expected) {
        QTest::newRow(name) << QByteArray(json) << QString::fromLatin1(field) << expected;
    };
    // A built title is singular for exactly one document and plural otherwise. The totals 10 and
    // 9.5 come from `invoicesTotal` and `receiptsTotal`, not from adding up the documents, whose
    // open amounts are all 0.
    row("built groups, one invoice, three receipts",
        R"({"invoices":[{"id":"i"}],"receipts":[{"id":"a"},{"id":"b"},{"id":"c"}],"invoicesTotal":"10","receiptsTotal":"9.50"})",
        "groups",
        u"[{invoices חשבונית [{i    0}] 10}, {receipts קבלות [{a    0}, {b    0}, {c    0}] 9.5}]"_s);
    row("built groups, one receipt", R"({"invoices":[{"id":"i"},{"id":"j"}],"receipts":[{"id":"a"}]})",
        "groups", u"[{invoices חשבוניות [{i    0}, {j    0}] 0}, {receipts קבלה [{a    0}] 0}]"_s);
    // Groups are built only when the member is missing. A `groups` member that is present but
    // null, empty or not an array gives no groups, even with an invoice in the plan.
    row("groups null", R"({"invoices":[{"id":"i"}],"groups":null})", "groups", u"[]"_s);
    row("groups empty", R"({"invoices":[{"id":"i"}],"groups":[]})", "groups", u"[]"_s);
    row("groups object", R"({"groups":{"kind":"k"}})", "groups", u"[]"_s);
    row("groups number and object", R"({"groups":[1,{"kind":"k"}]})", "groups",
        u"[{k  [] 0}]"_s);
    // A missing `warn` becomes the opposite of `closesAll`. Once the member is present only a JSON
    // true counts, so "true" as text and null both give false.
    row("warn from closesAll", R"({"closesAll":true})", "warn", u"false"_s);
    row("warn default", R"({"closesAll":false})", "warn", u"true"_s);
    row("warn text true", R"({"closesAll":false,"warn":"true"})", "warn", u"false"_s);
    row("warn null", R"({"warn":null})", "warn", u"false"_s);
    row("warn false though not closing", R"({"warn":false})", "warn", u"false"_s);
    row("closesAll text", R"({"closesAll":"true"})", "closesAll", u"false"_s);
    row("ignored mixed", R"({"ignored":[1,"x",null]})", "ignored", u"3"_s);
    // Only an array can be counted; a plain 3 is the wrong kind and gives 0.
    row("ignored number", R"({"ignored":3})", "ignored", u"0"_s);
    row("currency null", R"({"currency":null})", "currency", u"\"ILS\""_s);
    row("currency empty", R"({"currency":""})", "currency", u"\"\""_s);
    row("totals as words", R"({"invoicesTotal":"x","receiptsTotal":true})", "invoicesTotal",
        u"0"_s);
    // The open amount may be text, but the document number must be: 5 sent as a number reads as
    // empty.
    row("docs open text", R"({"invoices":[{"open":"7.25","number":5}]})", "invoices",
        u"[{    7.25}]"_s);
}

void tst_LinkPlan::planMembers()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    QCOMPARE(describe(LinkPlan::of(parseObj(json))).value(field), expected);
}

void tst_LinkPlan::planEqualityAndHash()
{
    const LinkPlan a = LinkPlan::of(parseObj(R"({"invoices":[{"open":"1.50"}],"invoicesTotal":1.5})"));
    const LinkPlan b = LinkPlan::of(parseObj(R"({"invoices":[{"open":1.5}],"invoicesTotal":"1.50"})"));
    QVERIFY(a == b);
    QCOMPARE(qHash(a), qHash(b));
    // Differs from `b` only in `warn`: there it is derived as true because `closesAll` is missing,
    // here it is sent as false.
    const LinkPlan c = LinkPlan::of(parseObj(R"({"invoices":[{"open":1.5}],"invoicesTotal":"1.50","warn":false})"));
    QVERIFY(!(a == c));
    QVERIFY(qHash(a) != qHash(c));
}

void tst_LinkPlan::previewFull()
{
    const MinusPreview p = MinusPreview::of(parseObj(R"({
        "refused": {"message": "already linked"},
        "invoices": [{"id": "i1", "typeName": "חשבונית מס", "number": "5", "currency": "USD",
                      "openAfter": "120.50", "paidBy": ["r2", 3, "r3"]}, "x", {}],
        "sendTo": ["a@b.c", 1, "d@e.f"], "sentBefore": true
    })"));
    MinusPreview e;
    e.refused = u"already linked"_s;
    // The "x" in the list is dropped, while the empty object yields a default invoice. Numbers
    // inside `paidBy` and `sendTo` are skipped without disturbing the order of the rest.
    e.invoices = {MinusPreview::Invoice{u"i1"_s, u"חשבונית מס"_s, u"5"_s, u"USD"_s, dec("120.5"),
                                        {u"r2"_s, u"r3"_s}},
                  MinusPreview::Invoice{}};
    e.sendTo = {u"a@b.c"_s, u"d@e.f"_s};
    e.sentBefore = true;
    QCOMPARE(describe(p).lines, describe(e).lines);
    QVERIFY(p == e);
    QCOMPARE(qHash(p), qHash(e));

    QVERIFY(MinusPreview::of(JObj()) == MinusPreview());
    // Members of the wrong kind leave the defaults in place, and 1 does not count as true for
    // `sentBefore`.
    QVERIFY(MinusPreview::of(parseObj(R"({"refused":"no","invoices":{},"sendTo":"a","sentBefore":1})"))
            == MinusPreview());
}

void tst_LinkPlan::previewMembers_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    auto row = [](const char *name, const char *json, const char *field, const QString &expected) {
        QTest::newRow(name) << QByteArray(json) << QString::fromLatin1(field) << expected;
    };
    // Being an object is what marks a refusal: an empty object or an unreadable message gives a
    // refusal with empty text, while plain text or null gives none.
    row("refused empty object", R"({"refused":{}})", "refused", u"\"\""_s);
    row("refused number message", R"({"refused":{"message":4}})", "refused", u"\"\""_s);
    row("refused text", R"({"refused":"no"})", "refused", u"none"_s);
    row("refused null", R"({"refused":null})", "refused", u"none"_s);
    row("invoice currency missing", R"({"invoices":[{}]})", "invoices", u"[{   \"ILS\" 0 []}]"_s);
    row("invoice currency empty", R"({"invoices":[{"currency":""}]})", "invoices",
        u"[{   \"\" 0 []}]"_s);
    row("invoice openAfter text", R"({"invoices":[{"openAfter":"120.5"}]})", "invoices",
        u"[{   \"ILS\" 120.5 []}]"_s);
    row("invoice openAfter word", R"({"invoices":[{"openAfter":"x"}]})", "invoices",
        u"[{   \"ILS\" 0 []}]"_s);
}

void tst_LinkPlan::previewMembers()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    QCOMPARE(describe(MinusPreview::of(parseObj(json))).value(field), expected);
}

void tst_LinkPlan::alertsOpened()
{
    const AlertsOpened a = AlertsOpened::of(parseObj(R"({
        "all": "2024-03-05T10:30:00Z",
        "marks": {"doc:1": "2024-03-05T10:30:00.250Z", "doc:2": 1709634600000,
                  "doc:3": "yesterday", "doc:4": "2024-03-05T12:30:00+02:00", "doc:5": null}
    })"));
    // The reference moment for the checks below. 12:30 at +02:00 is the same 10:30 UTC, and the
    // .250 fraction adds 250 milliseconds.
    const qint64 t = utcMillis(2024, 3, 5, 10, 30, 0);
    QCOMPARE(a.all, t);
    // Two of the five marks remain. The number for doc:2 is this very moment in milliseconds, yet
    // it is dropped because only text is accepted; the word and the null are dropped as well.
    QCOMPARE(a.marks.size(), 2);
    QCOMPARE(a.marks.value(u"doc:1"_s), t + 250);
    QCOMPARE(a.marks.value(u"doc:4"_s), t);
    QVERIFY(!a.marks.contains(u"doc:2"_s));
    QVERIFY(!a.marks.contains(u"doc:3"_s));

    QCOMPARE(AlertsOpened::of(parseObj(R"({"all":1709634600000})")).all, std::nullopt);
    // A date without a time does not name a moment and is read as absent.
    QCOMPARE(AlertsOpened::of(parseObj(R"({"all":"2024-03-05"})")).all, std::nullopt);
    QCOMPARE(AlertsOpened::of(parseObj(R"({"all":"x","marks":["2024-03-05T10:30:00Z"]})")).marks.size(), 0);
    QVERIFY(AlertsOpened::of(JObj()) == AlertsOpened());

    // The map by its entries, whatever the order sent.
    QVERIFY(AlertsOpened::of(parseObj(R"({"marks":{"a":"2024-01-01T00:00:00Z","b":"2024-01-02T00:00:00Z"}})"))
            == AlertsOpened::of(parseObj(R"({"marks":{"b":"2024-01-02T00:00:00Z","a":"2024-01-01T00:00:00Z"}})")));
    // A moment is a moment, however the zone was written.
    QVERIFY(AlertsOpened::of(parseObj(R"({"all":"2024-01-01T02:00:00+02:00"})"))
            == AlertsOpened::of(parseObj(R"({"all":"2024-01-01T00:00:00Z"})")));
}

PELVO_TEST_GUILESS_MAIN(tst_LinkPlan)
#include "tst_linkplan.moc"
