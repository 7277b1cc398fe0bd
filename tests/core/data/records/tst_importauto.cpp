/*
 * Checks how a plan with one item per business is written to JSON, read back, and updated from a
 * later JSON answer. The tests build plans in memory with item(), send them through toJson(),
 * of(), with() or live(), and compare the outcome with a hand-made plan or literal text. One split
 * runs through them: counts, error, held and note live in memory and stay out of the stored form,
 * while status, inReports and the identifying fields are stored. The tests share no state, so they
 * may run in any order.
 */
#include "Core/data/records/AutoPlan.h"
#include "tests/TestMain.h"

#include "RecordFixtures.h"

#include <QObject>
#include <QTest>

// Fields not set here keep their defaults, so a test sets just what it is about. The name and
// import id are derived from the business, so "b1" gets "imp-b1"; the tax id is the same for all
// items and can't tell them apart.
static AutoItem item(const char *business, const char *status)
{
    AutoItem i;
    i.business = business;
    i.name = QStringLiteral("עסק ") + business;
    i.taxId = "51";
    i.import = QStringLiteral("imp-") + business;
    i.status = status;
    return i;
}

class TestImportAuto : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds tests through the meta-object, so a new test must be declared among these
    // slots or it won't run.
    void storedForm();
    void roundTripClearsLiveFields();
    void readDefaults();
    void mergeByPosition();
    void mergeMissing();
    void mergeWithoutStateOrUpload();
    void mergeErrors();
    void mergeOptions();
    void live();
};

void TestImportAuto::storedForm()
{
    AutoPlan plan;
    AutoItem a = item("b1", "ready");
    a.created = true;
    a.inReports = true;
    // The counts, error, held and note values are absent from the expected text below, which is
    // how the test shows they aren't stored.
    a.counts = {{"client", 3}};
    a.error = "e";
    a.held = true;
    a.note = "n";
    plan.items = {a};
    plan.notes = {"הערה"};
    plan.finished = true;
    plan.source = "sumit";
    // This compares bytes, so the key order is part of the stored form and reordering the writer
    // breaks the test.
    QCOMPARE(wire(plan.toJson()),
             QString::fromUtf8(R"({"items":[{"business":"b1","name":"עסק b1","taxId":"51","created":true,)"
                               R"("import":"imp-b1","status":"ready","inReports":true}],"notes":["הערה"],)"
                               R"("finished":true,"source":"sumit"})")
                 .toUtf8());
    // An empty plan still writes its four keys instead of leaving out the empty ones.
    QCOMPARE(wire(AutoPlan().toJson()), QByteArray(R"({"items":[],"notes":[],"finished":false,"source":""})"));
}

void TestImportAuto::roundTripClearsLiveFields()
{
    AutoPlan plan;
    AutoItem a = item("b1", "committing");
    a.counts = {{"document", 9}};
    a.error = "x";
    a.held = true;
    a.note = "y";
    a.inReports = true;
    plan.items = {a, item("b2", "done")};
    plan.source = "paperless";

    // Just the four live fields are reset in the copy, so inReports and the "committing" status
    // must survive the round trip.
    AutoPlan expected = plan;
    expected.items[0].counts.clear();
    expected.items[0].error.clear();
    expected.items[0].held = false;
    expected.items[0].note.clear();
    QVERIFY(AutoPlan::of(plan.toJson()) == expected);
}

void TestImportAuto::readDefaults()
{
    // The bare 3 is dropped, so three entries give two items and "done" lands at index 1. A status
    // of 5 falls back to "reading", and "yes" doesn't count as true. Stored counts and held are
    // ignored even when the input has them.
    const AutoPlan plan = AutoPlan::of(
        jobj(R"({"items":[{"business":"b1","status":5},3,{"status":"done","counts":{"a":1},"held":true}],
                 "notes":["x",1],"finished":"yes"})"));
    QCOMPARE(plan.items.size(), 2);
    QCOMPARE(plan.items[0].status, QStringLiteral("reading"));
    QCOMPARE(plan.items[1].status, QStringLiteral("done"));
    QVERIFY(plan.items[1].counts.isEmpty() && !plan.items[1].held);
    QCOMPARE(plan.notes, QStringList{"x"});
    QVERIFY(!plan.finished);
}

void TestImportAuto::mergeByPosition()
{
    AutoPlan plan;
    plan.items = {item("b1", "reading"), item("b2", "reading"), item("b3", "reading")};
    plan.notes = {"n"};
    plan.finished = true;

    // The answer's notes and finished flag must not reach the merged plan; with() takes over item
    // data alone.
    const AutoPlan fewer = plan.with(
        jobj(R"({"items":[{"state":{"status":"ready","counts":{"client":4}}},7,{"state":{"status":"done"}}],
                 "notes":["ignored"],"finished":false})"));
    QCOMPARE(fewer.items[0].status, QStringLiteral("ready"));
    QCOMPARE(fewer.items[0].counts, (ImportCounts{{"client", 4}}));
    QCOMPARE(fewer.items[1].status, QStringLiteral("done")); // objects only count positions
    QVERIFY(fewer.items[2] == plan.items[2]);
    QCOMPARE(fewer.notes, plan.notes);
    QVERIFY(fewer.finished);
    QCOMPARE(plan.items[0].status, QStringLiteral("reading")); // the original is unchanged

    // The fourth object has no item at its position and is dropped, so a longer answer doesn't
    // grow the plan.
    const AutoPlan more = plan.with(jobj(R"({"items":[{},{},{},{"state":{"status":"done"}}]})"));
    QCOMPARE(more.items.size(), 3);
}

void TestImportAuto::mergeMissing()
{
    AutoPlan plan;
    AutoItem a = item("b1", "ready");
    a.counts = {{"client", 2}};
    a.error = "old";
    a.held = true;
    a.note = "note";
    plan.items = {a};
    // A true "missing" outranks the state and note beside it: the status becomes "cancelled", not
    // "done", and the old counts, error, held and note stay.
    const AutoPlan merged = plan.with(jobj(R"({"items":[{"missing":true,"state":{"status":"done"},"note":"x"}]})"));
    AutoItem expected = a;
    expected.status = "cancelled";
    QVERIFY(merged.items[0] == expected);
    // "missing" must be the JSON true.
    QCOMPARE(plan.with(jobj(R"({"items":[{"missing":"true"}]})")).items[0].status, QStringLiteral("ready"));
}

void TestImportAuto::mergeWithoutStateOrUpload()
{
    AutoPlan plan;
    AutoItem a = item("b1", "committing");
    a.counts = {{"client", 2}};
    a.error = "old";
    a.held = true;
    a.note = "old note";
    a.inReports = true;
    plan.items = {a, a};
    // Without a state object the status, counts and inReports are kept. Error, held and note are
    // taken afresh from the answer, so leaving them out clears the old values.
    const AutoPlan merged = plan.with(jobj(R"({"items":[{"note":"חדש"},{"state":"x","upload":5}]})"));
    QCOMPARE(merged.items[0].status, QStringLiteral("committing"));
    QCOMPARE(merged.items[0].counts, a.counts);
    QVERIFY(merged.items[0].inReports);
    QCOMPARE(merged.items[0].error, QString());
    QVERIFY(!merged.items[0].held);
    QCOMPARE(merged.items[0].note, QStringLiteral("חדש"));
    QCOMPARE(merged.items[1].note, QString());
}

void TestImportAuto::mergeErrors()
{
    AutoPlan plan;
    plan.items = {item("b1", "reading"), item("b2", "reading"), item("b3", "reading"), item("b4", "reading")};
    // The four entries cover the order of error sources: upload error first, then the state's
    // error when the upload's is blank, then empty. The last has held as text, which doesn't count
    // as true.
    const AutoPlan merged = plan.with(jobj(R"({"items":[
        {"upload":{"error":"העלאה נכשלה","held":true},"state":{"error":"state"}},
        {"upload":{"error":"   "},"state":{"error":"state error","status":7}},
        {"upload":{"error":"   "}},
        {"upload":{"held":"true"}}]})"));
    QCOMPARE(merged.items[0].error, QStringLiteral("העלאה נכשלה"));
    QVERIFY(merged.items[0].held);
    QCOMPARE(merged.items[1].error, QStringLiteral("state error"));
    QCOMPARE(merged.items[1].status, QStringLiteral("reading"));
    QCOMPARE(merged.items[2].error, QString());
    QVERIFY(!merged.items[3].held);
}

void TestImportAuto::mergeOptions()
{
    AutoPlan plan;
    AutoItem on = item("b1", "ready");
    on.inReports = true;
    // The third item starts with the flag off, so the merge is also seen turning it on.
    plan.items = {on, on, item("b3", "ready")};
    const AutoPlan merged = plan.with(jobj(R"({"items":[
        {"state":{"options":{}}},{"state":{"options":"x"}},{"state":{"options":{"inReports":true}}}]})"));
    QVERIFY(!merged.items[0].inReports); // an options object without the flag turns it off
    QVERIFY(merged.items[1].inReports);  // no options object: kept
    QVERIFY(merged.items[2].inReports);
}

void TestImportAuto::live()
{
    AutoPlan plan;
    QVERIFY(!plan.live());
    AutoItem held = item("b1", "committing");
    held.held = true;
    // None of these makes a plan live: the held item doesn't count in spite of "committing", nor
    // do "done" and "failed".
    plan.items = {held, item("b2", "done"), item("b3", "failed")};
    QVERIFY(!plan.live());
    plan.items.append(item("b4", "ready"));
    // One "ready" item that isn't held is enough, and the finished flag doesn't override it.
    plan.finished = true;
    QVERIFY(plan.live());
}

// The class with Q_OBJECT is declared in a .cpp file, so its moc output has to be included after
// it; without that the meta-object code is undefined at link time.
PELVO_TEST_GUILESS_MAIN(TestImportAuto)
#include "tst_importauto.moc"
