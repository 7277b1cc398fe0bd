/*
 * Checks the records for invoices arriving by mail or WhatsApp: the mailbox and its "unseen" mark,
 * groups of received items, the file source handed on from an item, and the titles and times
 * shown. JSON goes through the of() readers and is compared with values built by hand, while
 * waitingUnseen(), src() and mailWhen() are driven by tables of rows. Time handling is a recurring
 * rule: stamps are compared as moments, shown in Israel time, and have no effect when they lack a
 * time and zone.
 */
#include "Core/data/records/Intake.h"
#include "tests/TestMain.h"

#include "RecordFixtures.h"

#include <QObject>
#include <QTest>

#include <limits>

// Lets the optional serve as a column type in the table of src_data().
Q_DECLARE_METATYPE(std::optional<ReceiptSrc>)

class TestIntake : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mailbox();
    void mailboxRules();
    void waitingUnseen_data();
    void waitingUnseen();
    void groups();
    void src_data();
    void src();
    void whatsapp();
    void titles();
    void when_data();
    void when();
};

void TestIntake::mailbox()
{
    // The counts come in mixed forms: "3" as text reads as 3, and 2.9 is cut to 2.
    const Mailbox m = Mailbox::of(jobj(R"({"available":true,"address":"biz@in.example","gmail":{"code":"123","from":"me@gmail.com"},
        "overCap":"3","dailyMax":150,"toCheck":2.9,"waiting":4,"whatsapp":true,
        "waitingAt":"2024-03-10T08:00:00Z","waitingSeen":""})"));
    const Mailbox expected{true, "biz@in.example", MailboxGmail{"123", "me@gmail.com"}, 3, 150, 2, 4, true,
                           "2024-03-10T08:00:00Z", ""};
    QVERIFY(m == expected);
    QCOMPARE(qHash(m), qHash(expected));
}

void TestIntake::mailboxRules()
{
    const Mailbox empty = Mailbox::of(jobj("{}"));
    QVERIFY(empty == Mailbox());
    // The daily limit defaults to 200 and not to 0. Unreadable text such as "many" gives the same
    // default, while "150" is read as a number.
    QCOMPARE(empty.dailyMax, 200);
    // The Gmail part exists just when its code is text that isn't empty; a sender alone is not
    // enough. With a code, a missing sender is simply empty.
    QVERIFY(!Mailbox::of(jobj(R"({"gmail":{"code":"","from":"x"}})")).gmail);
    QVERIFY(!Mailbox::of(jobj(R"({"gmail":{"code":5}})")).gmail);
    QCOMPARE(Mailbox::of(jobj(R"({"gmail":{"code":"9"}})")).gmail, std::optional<MailboxGmail>(MailboxGmail{"9", ""}));
    QCOMPARE(Mailbox::of(jobj(R"({"dailyMax":"150"})")).dailyMax, 150);
    QCOMPARE(Mailbox::of(jobj(R"({"dailyMax":"many"})")).dailyMax, 200);
    // A flag must be the JSON true; the number 1 doesn't count.
    QVERIFY(!Mailbox::of(jobj(R"({"available":1})")).available);
}

void TestIntake::waitingUnseen_data()
{
    QTest::addColumn<qint64>("waiting");
    QTest::addColumn<QString>("at");
    QTest::addColumn<QString>("seen");
    QTest::addColumn<bool>("expected");

    const QString at = "2024-03-10T08:00:00.000Z";
    QTest::newRow("nothing seen") << qint64(3) << at << "" << true;
    // The texts differ by ".000" but name one moment, so comparing strings would wrongly report
    // something unseen.
    QTest::newRow("same moment, other text") << qint64(3) << at << "2024-03-10T08:00:00Z" << false;
    // Seen one second before the latest arrival is still too early, so the mark stays on.
    QTest::newRow("seen a second before") << qint64(3) << at << "2024-03-10T07:59:59Z" << true;
    // 10:00 at +02:00 is 08:00 UTC, the very moment of the arrival, and an equal moment counts as
    // seen.
    QTest::newRow("seen later") << qint64(3) << at << "2024-03-10T10:00:00+02:00" << false;
    // An unreadable "seen" stamp is treated as nothing seen and gives true. An unreadable arrival
    // stamp, as in the bare date row, gives false, since there is no moment to compare.
    QTest::newRow("seen is no stamp") << qint64(3) << at << "yesterday" << true;
    QTest::newRow("same text") << qint64(3) << at << at << false;
    QTest::newRow("bare date") << qint64(3) << "2024-03-10" << "" << false;
    QTest::newRow("nothing waiting") << qint64(0) << at << "" << false;
    QTest::newRow("no stamp") << qint64(3) << "" << "" << false;
}

void TestIntake::waitingUnseen()
{
    QFETCH(qint64, waiting);
    QFETCH(QString, at);
    QFETCH(QString, seen);
    QFETCH(bool, expected);
    Mailbox m;
    m.waiting = waiting;
    m.waitingAt = at;
    m.waitingSeen = seen;
    QCOMPARE(m.waitingUnseen(), expected);
}

void TestIntake::groups()
{
    // The "x" between the items is skipped, so the item "i2" ends up at index 1. The group names
    // no channel and gets "mail".
    const MailGroup g = MailGroup::of(jobj(R"({"id":"g1","subject":"חשבונית","from":"a@b.co",
        "receivedAt":"2024-03-10T08:00:00Z","items":[
          {"id":"i1","state":"saved","expense":{"id":"e1","supplierName":"ספק"},
           "doc":{"supplierName":"ספק","pageFrom":2,"pageTo":3},"upload":"u1","pageFrom":2,"pageTo":"3",
           "file":{"name":"scan.pdf","type":"application/pdf","size":2048}},
          "x",{"id":"i2","expense":"e","doc":[],"file":null}]})"));
    QCOMPARE(g.channel, QStringLiteral("mail"));
    QCOMPARE(g.items.size(), 2);
    const MailItem &i = g.items[0];
    QVERIFY(i.expense);
    QCOMPARE(i.expense->id, QStringLiteral("e1"));
    QVERIFY(i.doc);
    // The document keeps the fields read from it in a nested part, with the page range beside
    // them.
    QCOMPARE(i.doc->read.supplierName, QStringLiteral("ספק"));
    QCOMPARE(i.doc->pageTo, 3);
    QCOMPARE(i.pageTo, 3);
    // The JSON gives no page count for the file, so it counts as one page.
    QVERIFY(i.file == (MailFile{"scan.pdf", "application/pdf", 2048, 1}));
    // Text, an array and null in place of an object each leave the matching part unset, without
    // dropping the item.
    QVERIFY(!g.items[1].expense && !g.items[1].doc && !g.items[1].file);
    MailGroup copy = g;
    QCOMPARE(qHash(copy), qHash(g));
    // A change deep inside one item must make the groups unequal, so equality has to compare the
    // items too.
    copy.items[0].pageTo = 2;
    QVERIFY(!(copy == g));

    // An empty channel is treated like a missing one, but another value is kept.
    QCOMPARE(MailGroup::of(jobj(R"({"channel":""})")).channel, QStringLiteral("mail"));
    QCOMPARE(MailGroup::of(jobj(R"({"channel":"whatsapp","documents":[{"id":"x"}]})")).channel,
             QStringLiteral("whatsapp"));
    // Entries under "documents" are not taken for items.
    QVERIFY(MailGroup::of(jobj(R"({"documents":[{"id":"x"}]})")).items.isEmpty());
}

void TestIntake::src_data()
{
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("to");
    QTest::addColumn<std::optional<ReceiptSrc>>("expected");

    // The rows share one expected file and differ in the cut alone. An unset cut means the whole
    // file.
    const auto src = [](std::optional<ReceiptCut> cut) {
        return std::optional<ReceiptSrc>(ReceiptSrc{"u1", true, "scan.pdf", 3, 2048, cut});
    };
    QTest::newRow("whole file") << qint64(1) << qint64(3) << src(std::nullopt);
    // A range past the last page isn't shortened to fit: 1 to 5 of 3 pages gives the whole file.
    QTest::newRow("beyond the file") << qint64(1) << qint64(5) << src(std::nullopt);
    // The cut holds first page, last page and the page count of the file, so 1 to 2 of 3 pages
    // becomes {1, 2, 3}.
    QTest::newRow("first two pages") << qint64(1) << qint64(2) << src(ReceiptCut{1, 2, 3});
    QTest::newRow("middle page") << qint64(2) << qint64(2) << src(ReceiptCut{2, 2, 3});
    // Ranges that make no sense, starting at 0 or running backwards, fall back to the whole file
    // instead of giving no source.
    QTest::newRow("page 0") << qint64(0) << qint64(2) << src(std::nullopt);
    QTest::newRow("backwards") << qint64(3) << qint64(2) << src(std::nullopt);
}

void TestIntake::src()
{
    QFETCH(qint64, from);
    QFETCH(qint64, to);
    QFETCH(std::optional<ReceiptSrc>, expected);
    MailItem i;
    i.upload = "u1";
    i.pageFrom = from;
    i.pageTo = to;
    i.file = MailFile{"scan.pdf", "application/pdf", 2048, 3};
    QCOMPARE(i.src(), expected);

    // The type is matched with its case, so this spelling still gives a source but not one marked
    // as PDF. It is tested while upload and file are both set, because src() is dereferenced here.
    i.file->type = "application/PDF";
    QVERIFY(!i.src()->pdf);
    // A source needs both an upload id and a file. The id is restored before the file is removed,
    // so each lack is tested on its own.
    i.upload.clear();
    QVERIFY(!i.src());
    i.upload = "u1";
    i.file.reset();
    QVERIFY(!i.src());
}

void TestIntake::whatsapp()
{
    // The 7 among the links is skipped. The "mine" flag appears twice, once inside a link and once
    // for the box, and the two are read separately.
    const WaBox b = WaBox::of(jobj(R"({"available":true,"number":"972500000000","numberShown":"050-000-0000",
        "code":"K7","text":"שלום K7","link":"wa.example/x",
        "links":[{"phone":"9725","shown":"05","name":"דנה","at":"2024-03-10T08:00:00Z","mine":true},7],"mine":true})"));
    QVERIFY(b == (WaBox{true, "972500000000", "050-000-0000", "K7", "שלום K7", "wa.example/x",
                        {WaLink{"9725", "05", "דנה", "2024-03-10T08:00:00Z", true}}, true}));
    QVERIFY(WaBox::of(jobj("{}")) == WaBox());
}

void TestIntake::titles()
{
    const QString one = QString::fromUtf8("חשבונית אחת שהתקבלה");
    // The title depends on the sum of the two counts, so 1 and 0 read the same as 0 and 1. The
    // singular is used for a sum of 1, and 0 takes the plural.
    QCOMPARE(mailTitle(1, 0), one);
    QCOMPARE(mailTitle(0, 1), one);
    QCOMPARE(mailTitle(2, 3), QString::fromUtf8("5 חשבוניות שהתקבלו"));
    QCOMPARE(mailTitle(0, 0), QString::fromUtf8("0 חשבוניות שהתקבלו"));
    // Counts at the end of the range stop there instead of wrapping round.
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    QCOMPARE(mailTitle(most, 5), QString::number(most) + QString::fromUtf8(" חשבוניות שהתקבלו"));
    QCOMPARE(mailTitle(std::numeric_limits<qint64>::min(), -1),
             QString::number(std::numeric_limits<qint64>::min()) + QString::fromUtf8(" חשבוניות שהתקבלו"));

    // A part whose count is zero is left out along with its separator, so two zeros give an empty
    // text. A count of 1 is written as a word and not as a digit.
    QCOMPARE(mailSummary(0, 0), QString());
    QCOMPARE(mailSummary(0, 2), QString::fromUtf8("2 מחכות להשלמה"));
    QCOMPARE(mailSummary(1, 1), QString::fromUtf8("נשמרה אחת, מומלץ לעבור על הפרטים · אחת מחכה להשלמה"));
    QCOMPARE(mailSummary(3, 0), QString::fromUtf8("3 נשמרו, מומלץ לעבור על הפרטים"));
}

void TestIntake::when_data()
{
    QTest::addColumn<QString>("stamp");
    QTest::addColumn<LocalDate>("now");
    QTest::addColumn<QString>("expected");

    const QString lateNight = "2024-03-09T22:30:00Z"; // 00:30 on 10 March in Israel (UTC+2)
    // The day is taken in Israel time: in UTC this stamp still falls on 9 March and would read as
    // yesterday.
    QTest::newRow("today") << lateNight << LocalDate(2024, 3, 10) << QString::fromUtf8("היום 00:30");
    QTest::newRow("yesterday") << lateNight << LocalDate(2024, 3, 11) << QString::fromUtf8("אתמול 00:30");
    // From two days back the date replaces the word, and the time is no longer shown.
    QTest::newRow("earlier") << lateNight << LocalDate(2024, 3, 12) << "10/03/24";
    // In July the offset is three hours, so 20:05 UTC becomes 23:05. A fixed two hours would fail
    // here; seconds and fraction are dropped.
    QTest::newRow("summer time, fraction") << "2024-07-01T20:05:09.250Z" << LocalDate(2024, 7, 1)
                                           << QString::fromUtf8("היום 23:05");
    // "Yesterday" has to come from the distance between whole dates, since the day, month and year
    // all differ here.
    QTest::newRow("across the year") << "2023-12-31T10:00:00Z" << LocalDate(2024, 1, 1)
                                     << QString::fromUtf8("אתמול 12:00");
    QTest::newRow("empty") << "" << LocalDate(2024, 3, 10) << "";
    // Without a time and zone there is no moment to show, so the text is empty even though the
    // date equals today.
    QTest::newRow("bare date") << "2024-03-10" << LocalDate(2024, 3, 10) << "";
}

void TestIntake::when()
{
    QFETCH(QString, stamp);
    QFETCH(LocalDate, now);
    QFETCH(QString, expected);
    QCOMPARE(mailWhen(stamp, now), expected);
}

PELVO_TEST_GUILESS_MAIN(TestIntake)
#include "tst_intake.moc"
