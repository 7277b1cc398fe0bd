// The first business's import from another program over real sockets: the review,
// the commit and the undo, against every list and report of the business. Each case
// imports a whole backup, so they run apart from the business's other cases.

#include "core/server/tst_demofirst_session.h"
#include "tests/TestMain.h"

class DemoFirstImportTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void importGoesOnFromTheImportedSeries();
    void importWritesWhatItsReviewCounts_data();
    void importWritesWhatItsReviewCounts();
    void importAgainWritesNothingTwice();
    void importVatReportsFollowTheRunsChoice_data();
    void importVatReportsFollowTheRunsChoice();
    void importedClientsAreTheBusinesssClients_data();
    void importedClientsAreTheBusinesssClients();
    void importPastRunIsWhatTheBusinessHolds_data();
    void importPastRunIsWhatTheBusinessHolds();
    void importPlanWritesEachItemsBusiness();
};

// A backup uploaded, read and written: the review's numbering of every imported
// type goes on after its last number there (or after the business's own, when that
// is further on), its dates run from the first to the last, the backup is kept,
// and once written the business issues on from there.
void DemoFirstImportTest::importGoesOnFromTheImportedSeries()
{
    FirstSession s;
    QVERIFY(s.start());
    const qint64 ownInvoice = s.call("GET", "/api/numbering/next?type=tax_invoice").json.value("nextNumber").toInteger();
    QVERIFY(ownInvoice > 1);
    const FirstAnswer started = s.upload("/api/import/upload?source=openformat", QStringLiteral("morning-2026.zip"));
    QCOMPARE(started.status, 200);
    const QByteArray run = started.json.value("import").toObject().value("id").toString().toUtf8();
    QVERIFY(!run.isEmpty());
    const QJsonArray kept = s.call("GET", "/api/import/backups").json.value("backups").toArray();
    QCOMPARE(kept.first().toObject().value("name").toString(), QStringLiteral("morning-2026.zip"));
    QCOMPARE(kept.size(), 2);

    QJsonObject state;
    for (int step = 0; step < 4; ++step)
        state = s.call("POST", "/api/import/" + run + "/step").json;
    QCOMPARE(state.value("import").toObject().value("status").toString(), QStringLiteral("ready"));
    const QJsonObject review = state.value("review").toObject();
    QHash<QString, qint64> lastThere;
    for (const QJsonValue &v : review.value("documents").toArray()) {
        const QJsonObject kind = v.toObject();
        if (kind.value("n").toInt() == 0)
            continue;
        QVERIFY(kind.value("from").toString() <= kind.value("to").toString());
        QVERIFY(kind.value("minNumber").toInt() <= kind.value("maxNumber").toInt());
        lastThere.insert(kind.value("type").toString(), kind.value("maxNumber").toInteger());
    }
    QHash<QString, qint64> nextHere; // as the review shows it
    for (const QJsonValue &v : review.value("numbering").toArray()) {
        const QJsonObject row = v.toObject();
        const QString type = row.value("type").toString();
        QCOMPARE(row.value("importedMax").toInteger(), lastThere.value(type));
        const qint64 current = row.value("current").toInteger(0);
        nextHere.insert(type, std::max(row.value("importedMax").toInteger() + 1, current >= 1 ? current : 1));
    }
    QCOMPARE(nextHere.keys().size(), lastThere.size());
    QCOMPARE(nextHere.value(QStringLiteral("credit_invoice")), lastThere.value(QStringLiteral("credit_invoice")) + 1);
    QCOMPARE(nextHere.value(QStringLiteral("tax_invoice")),
             std::max(lastThere.value(QStringLiteral("tax_invoice")) + 1, ownInvoice));

    QCOMPARE(s.call("POST", "/api/import/" + run + "/commit", QJsonObject{{"inReports", true}}).status, 200);
    for (int step = 0; step < 2; ++step)
        state = s.call("POST", "/api/import/" + run + "/commit/step").json;
    QCOMPARE(state.value("import").toObject().value("status").toString(), QStringLiteral("done"));
    for (const QJsonValue &v : state.value("import").toObject().value("result").toObject().value("numbering").toArray())
        QCOMPARE(v.toObject().value("next").toInteger(), nextHere.value(v.toObject().value("type").toString()));
    for (auto it = nextHere.cbegin(); it != nextHere.cend(); ++it)
        QCOMPARE(s.call("GET", "/api/numbering/next?type=" + it.key().toUtf8()).json.value("nextNumber").toInteger(),
                 it.value());
}

#include "core/server/tst_demofirst_import.h"

PELVO_TEST_GUILESS_MAIN(DemoFirstImportTest)
#include "tst_demofirstimport.moc"
