// The extra charge sheet's rules: its detail rows with the collection line, what
// the user may do with the charge, and the name its bill is offered under.

#include "Core/Json.h"
#include "Core/data/I18n.h"
#include "Core/ui/rentals/RentalChargeLogic.h"
#include "tests/TestMain.h"

#include <QTest>

namespace {

// A fixture that does not parse stops the run at once; otherwise a typing error in the JSON could
// pass for a charge with empty fields.
RentalCharge chargeFrom(QByteArrayView json)
{
    const auto o = JsonParser::parse(json).asObj();
    if (!o)
        qFatal("fixture is not a JSON object");
    return RentalCharge::of(*o);
}

// Joins title and value into one string for each row, so a single comparison covers the texts, the
// number of rows and their order.
QStringList shown(const QList<ChargeDetail> &rows)
{
    QStringList out;
    for (const ChargeDetail &r : rows)
        out.append(r.title + u" = " + r.value);
    return out;
}

// The invisible left-to-right mark that money texts carry before the currency sign. It has to be
// in the expected strings, or they differ while looking the same.
const QString LRM = QStringLiteral("\u200E");

} // namespace

class TestChargeSheetRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function and each data row. The language is shared by the whole
    // program and collectionInEnglish() changes it, so setting it once would not be enough here.
    void init() { I18n::use(QStringLiteral("he")); }
    void cleanupTestCase() { I18n::use(QStringLiteral("he")); }

    void details_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("rows");
        // With a share of 100 the tenant pays the whole bill, so there is no share row and the due
        // sum is not repeated.
        QTest::newRow("monthly running, whole share") << QByteArray(R"({"amount":"1240","share":"100","due":"1240",
            "how":"next","monthly":true,"month":"2026-03"})")
            << QStringList{u"סכום החשבון = " + LRM + u"₪1,240", QStringLiteral("נגבה = כל חודש, ממרץ 2026")};
        // The share row gives the percentage and the due sum, here 160 of 320. A stop month
        // replaces the "from" wording with "until", and the starting month is no longer mentioned.
        QTest::newRow("monthly stopped, half share") << QByteArray(R"({"amount":"320","share":"50","due":"160",
            "how":"next","monthly":true,"month":"2025-06","stoppedOn":"2025-11"})")
            << QStringList{u"סכום החשבון = " + LRM + u"₪320", u"חלק השוכר = 50% · " + LRM + u"₪160",
                           QStringLiteral("נגבה = כל חודש, עד נובמבר 2025")};
        // The charge is flagged monthly and has a month, yet "now" decides the last row. The
        // period text gets its own row between the share and the collection.
        QTest::newRow("separate document wins over monthly") << QByteArray(R"({"amount":"486.20","share":"75",
            "due":"364.65","periodText":"ספטמבר–אוקטובר","how":"now","monthly":true,"month":"2025-12"})")
            << QStringList{u"סכום החשבון = " + LRM + u"₪486.20", u"חלק השוכר = 75% · " + LRM + u"₪364.65",
                           QStringLiteral("תקופה = ספטמבר–אוקטובר"), QStringLiteral("נגבה = מסמך נפרד")};
        // The sum shown is the charge's own due value: 66.67% of 300 would be 200.01, but the row
        // says 200.
        QTest::newRow("with one month's rent, fractional share") << QByteArray(R"({"amount":"300","share":"66.67",
            "due":"200","how":"next","monthly":false,"month":"2025-08"})")
            << QStringList{u"סכום החשבון = " + LRM + u"₪300", u"חלק השוכר = 66.67% · " + LRM + u"₪200",
                           QStringLiteral("נגבה = עם שכר הדירה של אוגוסט 2025")};
        // The two numbers are written by different rules: the percentage loses its trailing zero,
        // 25.50 to 25.5, while the money gains one, 25.5 to 25.50. Leaving out "monthly" reads as
        // a single collection.
        QTest::newRow("share written with trailing zeros") << QByteArray(R"({"amount":"100","share":"25.50",
            "due":"25.5","how":"next","month":"2025-08"})")
            << QStringList{u"סכום החשבון = " + LRM + u"₪100", u"חלק השוכר = 25.5% · " + LRM + u"₪25.50",
                           QStringLiteral("נגבה = עם שכר הדירה של אוגוסט 2025")};
        QTest::newRow("share above 100 shows no share row") << QByteArray(R"({"amount":"90","share":"120",
            "due":"108","how":"next","month":"2025-08"})")
            << QStringList{u"סכום החשבון = " + LRM + u"₪90", QStringLiteral("נגבה = עם שכר הדירה של אוגוסט 2025")};
        // "2025-1" lacks a digit, so no month name can be made. The sentence keeps its wording
        // with nothing in the month's place.
        QTest::newRow("month too short leaves the placeholder empty") << QByteArray(R"({"amount":"90","share":"100",
            "due":"90","how":"next","monthly":true,"month":"2025-1"})")
            << QStringList{u"סכום החשבון = " + LRM + u"₪90", QStringLiteral("נגבה = כל חודש, מ")};
        QTest::newRow("stop month too short") << QByteArray(R"({"amount":"90","share":"100","due":"90",
            "how":"next","monthly":true,"month":"2025-01","stoppedOn":"2025"})")
            << QStringList{u"סכום החשבון = " + LRM + u"₪90", QStringLiteral("נגבה = כל חודש, עד ")};
    }
    void details()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, rows);
        QCOMPARE(shown(chargeDetails(chargeFrom(json))), rows);
    }

    // The line is translated first; the month follows the language too.
    void collectionInEnglish()
    {
        // Switched only for this test; init() puts Hebrew back before the next one, and
        // cleanupTestCase() does so after the last.
        I18n::use(QStringLiteral("en"));
        QCOMPARE(chargeCollection(chargeFrom(R"({"how":"next","monthly":true,"month":"2026-03"})")),
                 QStringLiteral("Every month, from March 2026"));
        QCOMPARE(chargeCollection(chargeFrom(R"({"how":"next","monthly":true,"month":"2026-03","stoppedOn":"2026-05"})")),
                 QStringLiteral("Every month, until May 2026"));
        QCOMPARE(chargeCollection(chargeFrom(R"({"how":"now","month":"2026-03"})")), QStringLiteral("Separate document"));
    }

    void actions_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("canEdit");
        QTest::addColumn<bool>("stop");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<bool>("closeOnly");
        // Three states that differ only in the monthly flag and the stop month, which are what
        // decides whether stopping is offered.
        const QByteArray running = R"({"monthly":true,"month":"2026-01"})";
        const QByteArray stopped = R"({"monthly":true,"month":"2026-01","stoppedOn":"2026-04"})";
        const QByteArray once = R"({"monthly":false,"month":"2026-01"})";
        QTest::newRow("running monthly") << running << true << true << true << false;
        QTest::newRow("stopped monthly") << stopped << true << false << true << false;
        QTest::newRow("one month") << once << true << false << true << false;
        // The way of collecting plays no part in the actions: the monthly flag alone keeps the
        // stop button, even for a separate document.
        QTest::newRow("separate document, monthly flag") << QByteArray(R"({"how":"now","monthly":true})") << true << true
                                                         << true << false;
        // Without the right to edit, the charge's state no longer matters and closing is all that
        // is left.
        QTest::newRow("no right, running") << running << false << false << false << true;
        QTest::newRow("no right, one month") << once << false << false << false << true;
    }
    void actions()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, canEdit);
        QFETCH(bool, stop);
        QFETCH(bool, remove);
        QFETCH(bool, closeOnly);
        QCOMPARE(chargeActions(chargeFrom(json), canEdit),
                 (ChargeActions{.stop = stop, .remove = remove, .closeOnly = closeOnly}));
    }

    void billName_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("offered");
        QTest::newRow("plain") << "arnona-2026.pdf" << "arnona-2026.pdf";
        QTest::newRow("Hebrew") << "חשבון מים.pdf" << "חשבון מים.pdf";
        // No slash survives and the result does not begin with a dot, so the offered name stays a
        // plain file name and cannot point to another folder.
        QTest::newRow("climbs out of the folder") << "../../.bashrc" << "-.-.bashrc";
        QTest::newRow("absolute path") << "/etc/passwd" << "-etc-passwd";
        // The leading dot is removed, which leaves this name by itself. The next row expects the
        // same text for another reason: nothing remains of the two dots, so the default name is
        // used.
        QTest::newRow("hidden") << ".bill.pdf" << "bill.pdf";
        QTest::newRow("nothing left") << ".." << "bill.pdf";
    }
    void billName()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, offered);
        RentalCharge g;
        g.fileName = fileName;
        QCOMPARE(chargeBillName(g), offered);
    }
};

PELVO_TEST_GUILESS_MAIN(TestChargeSheetRules)
#include "tst_chargerules.moc"
