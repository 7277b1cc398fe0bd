// The spreadsheet import's rules as tables: the file card's badge and name, the
// counts a review gives with the rows and titles they make, the closing toasts,
// and which commit-step failures are tried again after how long.

#include "Core/data/ApiException.h"
#include "Core/ui/clients/ClientImportLogic.h"
#include "tests/TestMain.h"

#include <QTest>

#include <limits>

namespace {

// Unicode's left-to-right isolate and the mark that closes an isolate. Around the extension they
// keep the dot and its letters together, in order, after a Hebrew name.
const QChar LRI(0x2066);
const QChar PDI(0x2069);

// With `clients` absent the "client" key is left out of the counts, which is a different input
// from a count of 0 though it has to read the same.
ClientsFileReview reviewOf(std::optional<qint64> clients, qint64 existing, qint64 noName)
{
    ClientsFileReview r;
    if (clients)
        r.state.review.counts.insert(QStringLiteral("client"), *clients);
    r.state.review.counts.insert(QStringLiteral("document"), 40); // other kinds never count
    r.state.review.clientsExisting = existing;
    r.sheet.noName = noName;
    return r;
}

} // namespace

class TestClientImportRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The extension is what follows the last dot, up to five letters. The badge is that in
    // capitals, cut to four, and the shown name isolates the extension with its dot. Without a
    // usable extension the badge is CSV and the name stays bare.
    void fileLabel_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("shown");
        QTest::newRow("csv") << "לקוחות.csv" << "CSV" << QString(u"לקוחות" + LRI + u".csv" + PDI);
        QTest::newRow("four letters") << "list.xlsx" << "XLSX" << QString(u"list" + LRI + u".xlsx" + PDI);
        // Only the badge is cut; the shown name keeps all five letters.
        QTest::newRow("five letters cut to four") << "a.numbr" << "NUMB" << QString(u"a" + LRI + u".numbr" + PDI);
        // Six letters are no longer taken for an extension, so the badge falls back and no isolate
        // is added.
        QTest::newRow("six letters: none") << "a.sheets" << "CSV" << "a.sheets";
        QTest::newRow("no dot") << "clients" << "CSV" << "clients";
        QTest::newRow("only a leading dot") << ".hidden" << "CSV" << ".hidden";
        QTest::newRow("last dot counts") << "v1.2.csv" << "CSV" << QString(u"v1.2" + LRI + u".csv" + PDI);
        // The dot counts although nothing follows it: the badge is empty, not CSV, and the dot
        // alone is isolated.
        QTest::newRow("trailing dot") << "name." << "" << QString(u"name" + LRI + u"." + PDI);
        QTest::newRow("lower-case badge") << "x.Csv" << "CSV" << QString(u"x" + LRI + u".Csv" + PDI);
    }
    void fileLabel()
    {
        QFETCH(QString, name);
        QFETCH(QString, badge);
        QFETCH(QString, shown);
        const ClientImport::FileLabel label = ClientImport::fileLabel(name);
        QCOMPARE(label.badge, badge);
        QCOMPARE(label.shown, shown);
    }

    // New clients are the client count less the existing ones, not below 0. Rows are the client
    // count plus the nameless rows, so 9 clients, 1 existing and 2 nameless give 8 new and 11
    // rows.
    void counts_data()
    {
        QTest::addColumn<int>("clients"); // -1: no "client" count
        QTest::addColumn<int>("existing");
        QTest::addColumn<int>("noName");
        QTest::addColumn<int>("fresh");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("go");
        QTest::addColumn<QString>("rowsText");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("some exist") << 5 << 2 << 0 << 3 << 5 << "ייבוא 3 לקוחות" << "5 שורות"
                                    << QStringList{"לקוחות חדשים", "כבר אצלך"};
        // 5 less 7 would be -2 and is held at 0. The rows stay 5, as existing clients take nothing
        // off them.
        QTest::newRow("all exist and more") << 5 << 7 << 0 << 0 << 5 << "ייבוא 0 לקוחות" << "5 שורות"
                                            << QStringList{"לקוחות חדשים", "כבר אצלך"};
        // The missing count reads as 0, so the 4 rows are the nameless ones alone.
        QTest::newRow("no count, nameless rows") << -1 << 0 << 4 << 0 << 4 << "ייבוא 0 לקוחות" << "4 שורות"
                                                 << QStringList{"לקוחות חדשים", "שורות בלי שם"};
        // One has its own wording in both texts, without a digit.
        QTest::newRow("one of each") << 1 << 0 << 0 << 1 << 1 << "ייבוא לקוח אחד" << "שורה אחת"
                                     << QStringList{"לקוחות חדשים"};
        QTest::newRow("everything") << 9 << 1 << 2 << 8 << 11 << "ייבוא 8 לקוחות" << "11 שורות"
                                    << QStringList{"לקוחות חדשים", "כבר אצלך", "שורות בלי שם"};
    }
    void counts()
    {
        QFETCH(int, clients);
        QFETCH(int, existing);
        QFETCH(int, noName);
        QFETCH(int, fresh);
        QFETCH(int, rows);
        QFETCH(QString, go);
        QFETCH(QString, rowsText);
        QFETCH(QStringList, labels);
        const ClientsFileReview r = reviewOf(clients < 0 ? std::nullopt : std::optional<qint64>(clients), existing, noName);
        QCOMPARE(ClientImport::newClients(r), fresh);
        QCOMPARE(ClientImport::rows(r), rows);
        QCOMPARE(ClientImport::goTitle(fresh, false), go);
        QCOMPARE(ClientImport::goTitle(fresh, true), QStringLiteral("מייבאים…"));
        QCOMPARE(ClientImport::rowsText(rows), rowsText);
        const QList<ClientImport::Stat> stats = ClientImport::stats(r);
        QStringList got;
        for (const ClientImport::Stat &s : stats)
            got.append(s.label);
        QCOMPARE(got, labels);
        // The new clients come first, even when there are 0 of them, and carry no note; the other
        // two figures appear only when they are above 0.
        QCOMPARE(stats.first().number, fresh);
        QVERIFY(!stats.first().note);
        // Checks the figures only where a label is present; that the right labels are present was
        // settled by comparing the lists.
        for (const ClientImport::Stat &s : stats) {
            if (s.label == u"כבר אצלך")
                QCOMPARE(s.number, existing);
            if (s.label == u"שורות בלי שם") {
                QCOMPARE(s.number, noName);
                QCOMPARE(s.note, std::optional<QString>(QStringLiteral("ידולגו")));
            }
        }
        // Before there is any review, the count is 0.
        QCOMPARE(ClientImport::newClients(std::nullopt), 0);
    }

    // Counts the server sends at the ends of the range stop there instead of
    // wrapping round (signed overflow).
    void extremeCounts()
    {
        constexpr qint64 most = std::numeric_limits<qint64>::max();
        constexpr qint64 least = std::numeric_limits<qint64>::min();
        QCOMPARE(ClientImport::rows(reviewOf(most, 0, most)), most);
        QCOMPARE(ClientImport::rows(reviewOf(least, 0, -1)), least);
        // Taking the least value from the greatest would pass the top of the range, so it stops at
        // the top. The other way round the result is negative and ends at 0, like any other.
        QCOMPARE(ClientImport::newClients(reviewOf(most, least, 0)), most);
        QCOMPARE(ClientImport::newClients(reviewOf(least, most, 0)), 0);
    }

    void texts()
    {
        const QString ignored = ClientImport::ignoredText({QStringLiteral("הערות"), QStringLiteral("Fax")});
        // Each column name stands, quotes included, in a first-strong isolate (U+2068), so a
        // Hebrew and a Latin name each keep their own direction. The comma between them stays
        // outside.
        QCOMPARE(ignored, QString(u"העמודות האלה לא ייובאו: " + QChar(0x2068) + u"\"הערות\"" + PDI + u", " +
                                  QChar(0x2068) + u"\"Fax\"" + PDI));

        ImportState done;
        // A state without a result counts as 0 clients.
        QCOMPARE(ClientImport::doneToast(done), QStringLiteral("נוספו 0 לקוחות. ביטול הייבוא: במסך \"מעבר מתוכנה אחרת\""));
        done.batch.result = ImportResult();
        // 7 documents leave the toast at 0, as only the "client" kind is told.
        done.batch.result->byKind.insert(QStringLiteral("document"), KindOutcome{7});
        QCOMPARE(ClientImport::doneToast(done), QStringLiteral("נוספו 0 לקוחות. ביטול הייבוא: במסך \"מעבר מתוכנה אחרת\""));
        done.batch.result->byKind.insert(QStringLiteral("client"), KindOutcome{1});
        QCOMPARE(ClientImport::doneToast(done), QStringLiteral("נוסף לקוח אחד. ביטול הייבוא: במסך \"מעבר מתוכנה אחרת\""));
        // Inserting under the same key replaces the 1, so the toast says 12 and not 13.
        done.batch.result->byKind.insert(QStringLiteral("client"), KindOutcome{12});
        QCOMPARE(ClientImport::doneToast(done), QStringLiteral("נוספו 12 לקוחות. ביטול הייבוא: במסך \"מעבר מתוכנה אחרת\""));

        ImportState stopped;
        QCOMPARE(ClientImport::stoppedToast(stopped), QStringLiteral("הייבוא נעצר. אפשר להמשיך במסך המעבר מתוכנה אחרת."));
        // An error of the batch replaces the general text, and with it the hint on how to go on.
        stopped.batch.error = QStringLiteral("שורה 4 פגומה");
        QCOMPARE(ClientImport::stoppedToast(stopped), QStringLiteral("שורה 4 פגומה"));
    }

    // Neither column is enough alone: status 0 is tried again for "network" and "timeout" but not
    // for "bad_server", and of the 5xx rows 500 is refused while 502, 503 and 504 are tried again.
    void retries_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("again");
        QTest::newRow("import_retry") << 409 << "import_retry" << true;
        QTest::newRow("network") << 0 << "network" << true;
        QTest::newRow("timeout") << 0 << "timeout" << true;
        QTest::newRow("502") << 502 << "http_502" << true;
        QTest::newRow("503") << 503 << "unavailable" << true;
        QTest::newRow("504") << 504 << "http_504" << true;
        QTest::newRow("500") << 500 << "http_500" << false;
        QTest::newRow("refused") << 422 << "invalid" << false;
        QTest::newRow("bad server") << 0 << "bad_server" << false;
    }
    void retries()
    {
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(bool, again);
        QCOMPARE(ClientImport::stepRetryable(ApiException(status, code, QStringLiteral("x"))), again);
    }

    // The wait grows by 2 s with each failure and stops growing at 10 s: n = 0 gives 2 s, n = 4
    // gives 10 s, and so does n = 6.
    void waits()
    {
        using std::chrono::milliseconds;
        const QList<qint64> expected{2000, 4000, 6000, 8000, 10000, 10000, 10000};
        qint64 total = 0;
        for (int n = 0; n < expected.size(); ++n) {
            QCOMPARE(ClientImport::stepWait(n), std::optional<milliseconds>(milliseconds(expected[n])));
            total += expected[n];
        }
        QCOMPARE(total, 50000); // eight failures in a row wait 50 s in all
        // n counts from 0, so 7 is the eighth failure. No value means no further try, and a
        // negative n gets the same answer.
        QCOMPARE(ClientImport::stepWait(7), std::nullopt);
        QCOMPARE(ClientImport::stepWait(-1), std::nullopt);
    }
};

PELVO_TEST_MAIN(TestClientImportRules)
#include "tst_clientimportrules.moc"
