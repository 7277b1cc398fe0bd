/*
 * Checks the records that describe import runs: sources, batches, results, kept backups, resumable
 * uploads and the answers that carry them. Most tests parse a small JSON text through a type's
 * of() or list() and compare with an expected value, mixing in entries of the wrong type to fix
 * what is skipped and what falls back to a default. The others build results or batches directly
 * and check the text lines and the undo window computed from them. Tests with a _data partner run
 * once per table row, and no test depends on another.
 */
#include "Core/data/records/ImportRecords.h"
#include "tests/TestMain.h"

#include "RecordFixtures.h"

#include <QObject>
#include <QTest>

class TestImportRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sources();
    void batchFull();
    void stateWithoutImport();
    void byKindSkipsNonObjects();
    // Qt Test pairs a slot with its _data slot by name, so both must be renamed together.
    void outcomeLine_data();
    void outcomeLine();
    void made();
    void canUndo_data();
    void canUndo();
    void backups();
    void resume();
    void uploadOut();
    void clientsFile();
    void hashesFollowEquality();
};

void TestImportRecords::sources()
{
    // The 3 among the fields and the "x" among the sources are not objects and are skipped, which
    // leaves two fields and two sources.
    const auto list = ImportSource::list(jobj(R"({"sources":[
        {"source":"icount","name":"iCount","kind":"api","upload":"none","hint":"h",
         "fields":[{"key":"apiKey","label":"מפתח","secret":true,"hint":"מההגדרות"},{"key":"user","label":"משתמש"},3]},
        {"source":"sheet"}, "x"]})"));
    QCOMPARE(list.size(), 2);
    // The second field has neither "secret" nor "hint" in the JSON, so it must read as false and
    // empty.
    QVERIFY(list[0] == (ImportSource{"icount", "iCount", "api",
                                     {ImportField{"apiKey", "מפתח", true, "מההגדרות"}, ImportField{"user", "משתמש", false, ""}},
                                     "none", "h"}));
    QVERIFY(list[1].fields.isEmpty());
    QVERIFY(ImportSource::list(jobj("{}")).isEmpty());
}

void TestImportRecords::batchFull()
{
    // The two number readers differ in strictness: a count given as the text "3" is dropped, while
    // "next" given as "1006" is read as 1006.
    const ImportBatch b = ImportBatch::of(jobj(R"({"id":"i1","source":"greeninvoice","status":"done",
        "counts":{"client":12,"document":"3"},"result":{"byKind":{"client":{"created":12}},
        "numbering":[{"type":"receipt","next":"1006"},{"type":5}]},
        "error":"","createdAt":"2024-05-01T10:00:00Z","committedAt":"2024-05-01T10:05:00Z","undoneAt":7,
        "options":{"inReports":true}})"));
    QCOMPARE(b.id, QStringLiteral("i1"));
    QCOMPARE(b.counts, (ImportCounts{{"client", 12}}));
    QVERIFY(b.result);
    QCOMPARE(b.result->byKind.value("client").created, 12);
    // An object with unusable contents is still kept, as an empty type and 0, unlike a list entry
    // that is no object at all.
    QCOMPARE(b.result->numbering, (QList<std::pair<QString, qint64>>{{"receipt", 1006}, {"", 0}}));
    QCOMPARE(b.committedAt, std::optional<QString>("2024-05-01T10:05:00Z"));
    // The 7 in the JSON is not text, so it leaves the time unset.
    QCOMPARE(b.undoneAt, std::optional<QString>());
    QVERIFY(b.inReports);

    // A result that isn't an object leaves the optional empty, so callers can tell "no result"
    // from a result full of zeros.
    const auto runs = ImportBatch::list(jobj(R"({"imports":[{"id":"a"},{"id":"b","result":"x"}]})"));
    QCOMPARE(runs.size(), 2);
    QVERIFY(!runs[1].result);
}

void TestImportRecords::stateWithoutImport()
{
    // Here "import" is text instead of an object. The batch becomes a default one, while the name
    // and the background flag beside it are still read.
    const ImportState s = ImportState::of(jobj(R"({"sourceName":"iCount","background":true,"import":"i1"})"));
    QVERIFY(s.batch == ImportBatch());
    QVERIFY(s.batch.counts.isEmpty() && !s.batch.result && !s.batch.inReports);
    QVERIFY(s.review == ImportReview());
    QCOMPARE(s.sourceName, QStringLiteral("iCount"));
    QVERIFY(s.background);
    // The flag counts just inside an "options" object; the true value at the top level is ignored.
    QVERIFY(ImportBatch::of(jobj(R"({"options":"yes","inReports":true})")).inReports == false);
}

void TestImportRecords::byKindSkipsNonObjects()
{
    // Kinds whose value is a number, text or null get no entry. Within an object "7" reads as 7,
    // 1.9 is cut to 1, and missing counts are 0.
    const ImportResult r = ImportResult::of(jobj(R"({"byKind":{"client":5,"item":"x",
        "document":{"created":"7","matched":1.9,"noted":4},"expense":null}})"));
    QCOMPARE(r.byKind.keys(), QStringList{"document"});
    QVERIFY(r.byKind.value("document") == (KindOutcome{7, 1, 0, 0, 0, 4}));
}

void TestImportRecords::outcomeLine_data()
{
    QTest::addColumn<QList<qint64>>("counts"); // created, matched, duplicate, skipped, failed, noted
    QTest::addColumn<QString>("line");
    // The last count, noted, is 5 here but has no part in the line; the "noted only" row shows
    // that alone it gives an empty text.
    QTest::newRow("created and duplicate") << QList<qint64>{3, 0, 2, 0, 0, 5}
                                           << QString::fromUtf8("3 נוספו · 2 כבר יובאו קודם");
    QTest::newRow("all") << QList<qint64>{1, 2, 3, 4, 5, 6}
                         << QString::fromUtf8("1 נוספו · 2 כבר היו · 3 כבר יובאו קודם · 4 דולגו · 5 נכשלו");
    QTest::newRow("noted only") << QList<qint64>{0, 0, 0, 0, 0, 9} << QString();
    // A negative count is left out just as a zero is.
    QTest::newRow("negative left out") << QList<qint64>{-1, 0, 0, 0, 2, 0} << QString::fromUtf8("2 נכשלו");
    // Grouped in threes, as the counts beside it on the same screen are.
    QTest::newRow("large, grouped") << QList<qint64>{12345, 0, 0, 1244, 0, 0}
                                    << QString::fromUtf8("12,345 נוספו · 1,244 דולגו");
}

void TestImportRecords::outcomeLine()
{
    QFETCH(QList<qint64>, counts);
    QFETCH(QString, line);
    // The counts fill the struct by position, so the field order must match the order of the
    // numbers in the rows.
    QCOMPARE((KindOutcome{counts[0], counts[1], counts[2], counts[3], counts[4], counts[5]}.line()), line);
}

void TestImportRecords::made()
{
    ImportResult r;
    r.byKind.insert("document", KindOutcome{3, 0, 0, 0, 0, 0});
    r.byKind.insert("payment", KindOutcome{8, 0, 0, 0, 0, 0}); // not a kind that is shown
    // Matching isn't making: 5 matched with 0 created leaves this kind out of the text.
    r.byKind.insert("item", KindOutcome{0, 5, 0, 0, 0, 0});
    r.byKind.insert("client", KindOutcome{1200, 0, 0, 0, 0, 0});
    // Clients come first although they were inserted last. The number has no thousands separator
    // here, unlike in line(), which would write 1,200.
    QCOMPARE(r.made(), QString::fromUtf8("1200 לקוחות · 3 מסמכים"));
    QCOMPARE(ImportResult().made(), QString());
}

void TestImportRecords::canUndo_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<std::optional<QString>>("committedAt");
    QTest::addColumn<qint64>("secondsLater");
    QTest::addColumn<bool>("expected");

    // 10:00 at +03:00 is 07:00 UTC, the moment canUndo() adds its seconds to. The two must be
    // changed together.
    const std::optional<QString> at("2024-05-01T10:00:00+03:00");
    // Qt Test requires a row value to have exactly its column's type, hence qint64 here and the
    // qint64(60) casts below.
    const qint64 day = 24 * 3600;
    QTest::newRow("29 days 23 hours") << "done" << at << 29 * day + 23 * 3600 << true;
    // The window is open at its end: 30 days are 2,592,000 seconds, so 2,591,999 still allows undo
    // and 2,592,000 does not.
    QTest::newRow("one second short of 30 days") << "done" << at << 30 * day - 1 << true;
    QTest::newRow("exactly 30 days") << "done" << at << 30 * day << false;
    // A commit later than "now", as with clocks that disagree, gives a negative age and counts as
    // inside the window.
    QTest::newRow("commit in the future") << "done" << at << -day << true;
    QTest::newRow("undone") << "undone" << at << qint64(60) << false;
    QTest::newRow("no commit time") << "done" << std::optional<QString>() << qint64(60) << false;
    // A date without time and zone names no moment, so the age can't be computed and undo is
    // refused.
    QTest::newRow("bare date") << "done" << std::optional<QString>("2024-05-01") << qint64(60) << false;
}

void TestImportRecords::canUndo()
{
    QFETCH(QString, status);
    QFETCH(std::optional<QString>, committedAt);
    QFETCH(qint64, secondsLater);
    QFETCH(bool, expected);
    ImportBatch b;
    b.status = status;
    b.committedAt = committedAt;
    b.undoneAt = "2024-05-02T00:00:00Z"; // plays no part
    const QDateTime commit = QDateTime(QDate(2024, 5, 1), QTime(7, 0), Qt::UTC);
    QCOMPARE(b.canUndo(commit.addSecs(secondsLater)), expected);
}

void TestImportRecords::backups()
{
    // The size arrives as text and is read as a number, while the 3 among the business names is
    // skipped instead of being turned into text.
    const auto list = KeptBackup::list(jobj(R"({"backups":[{"id":"k1","name":"sumit.zip","size":"1048576",
        "businesses":["א",3,"ב"],"createdAt":"c","expiresAt":"e","source":"sumit"}]})"));
    QCOMPARE(list.size(), 1);
    QVERIFY(list[0] == (KeptBackup{"k1", "sumit.zip", 1048576, {"א", "ב"}, "c", "e", "sumit"}));
}

void TestImportRecords::resume()
{
    // Byte positions are accepted both as a number and as text. The flag is stricter: "true" in
    // quotes leaves it false.
    QVERIFY(UploadResume::of(jobj(R"({"uploadUrl":"storage:bucket/u?sig=1","have":4194304,"size":"10000000",
                                      "complete":false})"))
            == (UploadResume{"storage:bucket/u?sig=1", 4194304, 10000000, false}));
    QVERIFY(UploadResume::of(jobj(R"({"complete":"true"})")) == UploadResume());
}

void TestImportRecords::uploadOut()
{
    // Both keys hold objects here, and the plan wins: the run in "import" is not read into state.
    const ImportUploadOut both =
        ImportUploadOut::of(jobj(R"({"auto":{"items":[{"business":"b1"}],"source":"sumit"},"import":{"id":"i1"}})"));
    QVERIFY(!both.state);
    QVERIFY(both.autoPlan);
    QCOMPARE(both.autoPlan->items.size(), 1);

    // "yes" is not a plan object, so the same reader falls back to "import" and fills state
    // instead.
    const ImportUploadOut run = ImportUploadOut::of(jobj(R"({"auto":"yes","import":{"id":"i1","status":"reading"}})"));
    QVERIFY(!run.autoPlan);
    QVERIFY(run.state);
    QCOMPARE(run.state->batch.id, QStringLiteral("i1"));
}

void TestImportRecords::clientsFile()
{
    // The run and the sheet details sit side by side in one object; state is read from "import"
    // and sheet from its own key, with "2" taken as 2.
    const ClientsFileReview r = ClientsFileReview::of(jobj(R"({"import":{"id":"i1"},
        "sheet":{"columns":["name","taxId"],"ignored":["x"],"noName":"2"}})"));
    QCOMPARE(r.state.batch.id, QStringLiteral("i1"));
    QVERIFY(r.sheet == (SheetInfo{{"name", "taxId"}, {"x"}, 2}));
    QVERIFY(ClientsFileReview::of(jobj("{}")).sheet == SheetInfo());
}

void TestImportRecords::hashesFollowEquality()
{
    // The text is parsed twice so that two separately built values are compared. Equal states must
    // hash alike, or lookups in hashed containers would miss them.
    const QByteArray json = R"({"import":{"id":"i1","counts":{"client":2,"item":1}},"review":{"counts":{"a":1}}})";
    const ImportState a = ImportState::of(jobj(json));
    const ImportState b = ImportState::of(jobj(json));
    QVERIFY(a == b);
    QCOMPARE(qHash(a), qHash(b));
    ImportState c = a;
    c.batch.counts.insert("client", 3);
    // Unequal hashes are not demanded for unequal values, since collisions are allowed.
    QVERIFY(!(a == c));
}

PELVO_TEST_GUILESS_MAIN(TestImportRecords)
#include "tst_importrecords.moc"
