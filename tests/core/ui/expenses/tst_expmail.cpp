// Received papers before review: the amount shown for one, the states of a list
// with its twins, page counts, the pick order, and the background reading of an
// upload saved before it was read to its end.

#include "core/ui/AppModelTestSupport.h"
#include "core/data/records/ModelBasics.h"
#include "tests/TestMain.h"

#include "Core/FakeClock.h"
#include "Core/ui/expenses/ExpFinishRead.h"
#include "Core/ui/expenses/ExpMailLogic.h"
#include "Core/ui/expenses/ExpPick.h"

#include <QSignalSpy>

using namespace ModelTest;
using namespace std::chrono_literals;

// Checks the rules for received papers on hand-built MailItems, then the background reading
// against the scripted server. The helpers build or alter an item by value, so the data rows share
// nothing, and an empty optional amount means that no amount can be shown. The pick order is
// checked together with the number of change signals it sends. In finishRead() time moves only
// when the test advances its FakeClock, so each step first waits until the code under test has
// sent its request or begun its pause.
Q_DECLARE_METATYPE(std::optional<ExpMailAmount>)

namespace {

// Papers built here share supplier, tax id, date and reference, so two of them with the same total
// count as twins until withRef() sets them apart.
MailItem reading(const QString &id, const QString &total, const QString &vat = QString(),
                 const QString &currency = QStringLiteral("ILS"))
{
    MailItem item;
    item.id = id;
    item.state = QStringLiteral("new");
    ReceiptDoc doc;
    doc.read.supplierName = QStringLiteral("חשמל בע״מ");
    doc.read.supplierTaxId = QStringLiteral("514000009");
    doc.read.date = QStringLiteral("2026-03-01");
    doc.read.reference = QStringLiteral("INV-1");
    doc.read.total = total;
    doc.read.vat = vat;
    doc.read.currency = currency;
    item.doc = doc;
    return item;
}

MailItem withRef(MailItem item, const QString &reference)
{
    // The item must already hold a reading, as one from reading() does, because doc is
    // dereferenced without a check.
    item.doc->read.reference = reference;
    return item;
}

MailItem saved(MailItem item, bool withExpense)
{
    item.state = QStringLiteral("saved");
    if (withExpense) {
        Expense e;
        e.id = QStringLiteral("e-") + item.id;
        // These differ from what the reading holds, which shows the source used: a saved item read
        // as 999 must give 117 with VAT 17.
        e.total = dec("117");
        e.vat = dec("17");
        item.expense = e;
    }
    return item;
}

// Without filePages the item has no file at all, which is not the same as a file of 0 pages. Both
// must count as one page.
MailItem pages(qint64 from, qint64 to, std::optional<qint64> filePages)
{
    MailItem item;
    item.pageFrom = from;
    item.pageTo = to;
    if (filePages) {
        MailFile f;
        f.pages = *filePages;
        item.file = f;
    }
    return item;
}

} // namespace

class TestExpMail : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void amount_data();
    void amount();
    void states();
    void pageCount_data();
    void pageCount();
    void pickOrder();
    void finishRead_data();
    void finishRead();
};

void TestExpMail::amount_data()
{
    QTest::addColumn<MailItem>("item");
    QTest::addColumn<std::optional<ExpMailAmount>>("amount");
    using A = std::optional<ExpMailAmount>;
    MailItem noVat = reading("n", "100", "18");
    // The reading still carries a VAT of 18, but this flag outweighs it and the expected VAT is a
    // default Decimal.
    noVat.doc->read.noVat = true;
    QTest::newRow("saved: the expense's amounts") << saved(reading("s", "999", "1"), true) << A({dec("117"), dec("17")});
    QTest::newRow("saved without an expense: the reading") << saved(reading("s", "50", "9"), false)
                                                           << A({dec("50"), dec("9")});
    QTest::newRow("grouped thousands") << reading("g", "1,234.50", "188.50") << A({dec("1234.50"), dec("188.50")});
    // A VAT that cannot be parsed loses only the VAT, while a total that cannot be parsed, as in
    // the rows below, loses the whole amount.
    QTest::newRow("VAT not a number") << reading("v", "100", "abc") << A({dec("100"), Decimal()});
    QTest::newRow("no VAT on the paper") << noVat << A({dec("100"), Decimal()});
    QTest::newRow("dollars") << reading("d", "100", "0", QStringLiteral("USD")) << A();
    QTest::newRow("blank total") << reading("b", "  ") << A();
    QTest::newRow("currency sign after the digits") << reading("c", "100₪") << A();
    QTest::newRow("no reading") << MailItem() << A();
}

void TestExpMail::amount()
{
    QFETCH(MailItem, item);
    QTEST(expMailAmount(item), "amount");
}

void TestExpMail::states()
{
    QCOMPARE(expMailStates({}), (QHash<QString, DocState>()));
    QCOMPARE(expMailStates({saved(reading("s", "1"), true)}), (QHash<QString, DocState>()));

    MailItem stillReading = reading("r", "10");
    stillReading.doc->read.reading = true;
    MailItem unread;
    unread.id = QStringLiteral("u");
    // The order of the list decides: "a" comes first of its key and stays ready, so "b" and "c"
    // after it are the duplicates. The paper still being read keeps its own state although its key
    // is the same.
    const QHash<QString, DocState> states = expMailStates({
        saved(reading("s", "10"), true),           // earlier saved twin: makes no twin
        reading("a", "10"),                        // first of its key
        stillReading,                              // same key, but still being read
        reading("b", "10"),                        // a twin
        withRef(reading("c", "10"), "INV 1"),      // same digits: a twin
        withRef(reading("d", "10"), "INV-2"),      // another paper
        unread,
    });
    // Seven papers go in and six states come out, since a saved paper gets no entry.
    QCOMPARE(states.size(), 6);
    QVERIFY(!states.contains(QStringLiteral("s")));
    QCOMPARE(states.value(QStringLiteral("a")), DocState::ready);
    QCOMPARE(states.value(QStringLiteral("r")), DocState::reading);
    QCOMPARE(states.value(QStringLiteral("b")), DocState::duplicate);
    QCOMPARE(states.value(QStringLiteral("c")), DocState::duplicate);
    QCOMPARE(states.value(QStringLiteral("d")), DocState::ready);
    QCOMPARE(states.value(QStringLiteral("u")), DocState::unread);
}

void TestExpMail::pageCount_data()
{
    QTest::addColumn<MailItem>("item");
    QTest::addColumn<qint64>("count");
    QTest::newRow("no file") << pages(2, 4, std::nullopt) << qint64(1);
    // The range includes both ends: 4 - 2 + 1 = 3, whatever the file's own 5 pages.
    QTest::newRow("pages 2 to 4") << pages(2, 4, 5) << qint64(3);
    QTest::newRow("no range: the file's") << pages(0, 0, 5) << qint64(5);
    QTest::newRow("range backwards, one page") << pages(4, 2, 1) << qint64(1);
    QTest::newRow("file of no pages") << pages(0, 0, 0) << qint64(1);
}

void TestExpMail::pageCount()
{
    QFETCH(MailItem, item);
    QTEST(expMailPages(item), "count");
}

void TestExpMail::pickOrder()
{
    ExpPick pick;
    QSignalSpy changed(&pick, &ExpPick::onChanged);
    for (const char *id : {"a", "b", "c"})
        pick.toggle(QString::fromLatin1(id));
    // The number is the place in the pick counted from one, so taking "a" out and picking it again
    // moves it from 1 to 3.
    QCOMPARE(pick.number(QStringLiteral("c")), 3);
    pick.toggle(QStringLiteral("a"));
    QCOMPARE(pick.on(), (QStringList{"b", "c"}));
    pick.toggle(QStringLiteral("a"));
    QCOMPARE(pick.number(QStringLiteral("a")), 3);
    // Three picks, one removal and one new pick make five signals.
    QCOMPARE(changed.size(), 5);

    pick.keep({"c", "a", "b", "x"}); // another order: nothing changes
    QCOMPARE(pick.on(), (QStringList{"b", "c", "a"}));
    QCOMPARE(changed.size(), 5);

    const QStringList all{"a", "b", "c", "d", "e"};
    pick.setOn({"d", "b"});
    pick.toggleAll(all); // the rest appended in screen order
    QCOMPARE(pick.on(), (QStringList{"d", "b", "a", "c", "e"}));
    // With the whole list already picked, the same call clears the pick instead of adding to it.
    pick.toggleAll(all);
    QVERIFY(pick.on().isEmpty());
    pick.toggleAll({});
    QVERIFY(pick.on().isEmpty());
    pick.setOn({"a"});
    // Keeping nothing empties the pick, as when the list on screen has become empty.
    pick.keep({});
    QVERIFY(pick.on().isEmpty());
}

void TestExpMail::finishRead_data()
{
    QTest::addColumn<QString>("upload");
    QTest::addColumn<ScriptedReply>("answer");
    QTest::addColumn<int>("calls");
    QTest::newRow("nothing to read") << QString() << json("{}") << 0;
    // The space in the id makes the path check below depend on percent-encoding.
    QTest::newRow("done at once") << QStringLiteral("up 1") << json(R"({"more":false})") << 1;
    QTest::newRow("refused") << QStringLiteral("u1") << ScriptedReply::error(500, "boom", "x") << 1;
    QTest::newRow("never done") << QStringLiteral("u1") << json(R"({"more":true})") << EXP_FINISH_PASSES;
}

void TestExpMail::finishRead()
{
    QFETCH(QString, upload);
    QFETCH(ScriptedReply, answer);
    QFETCH(int, calls);
    // Declared before the fixture, so it is destroyed after the app whose pauses run on it.
    FakeClock clock;
    Fixture f;
    QVERIFY(f.start());
    f.server.on("POST", "/api/expense-uploads/*", answer);
    AppModel &app = f.make();
    const ChangeLog changes(app);
    expFinishRead(app, upload);
    for (int n = 1; n <= calls; ++n) {
        QVERIFY(until([&] { return f.count("POST", "/api/expense-uploads/*") >= n; }));
        if (n < calls) {
            // The pause must have been set before time moves, or the step would pass before the
            // pause begins and the next request would not come.
            QVERIFY(until([&] { return clock.pendingCalls() > 0; }));
            clock.advance(std::chrono::milliseconds(EXP_FINISH_PAUSE_MS - 1));
            QCOMPARE(f.count("POST", "/api/expense-uploads/*"), n); // not before its time
            clock.advance(1ms);
        }
    }
    // A pause follows the last pass too, so without this step the change would never be announced.
    if (calls == EXP_FINISH_PASSES) {
        QVERIFY(until([&] { return clock.pendingCalls() > 0; }));
        clock.advance(std::chrono::milliseconds(EXP_FINISH_PAUSE_MS));
    }
    if (calls > 0) {
        // The change is announced once at the end, after a refusal as well as after a full
        // reading.
        QVERIFY(until([&] { return changes.count(ApiRoot::EXPENSES) == 1; }));
        QCOMPARE(f.server.requestsTo("POST", "/api/expense-uploads/*").first().target,
                 "/api/expense-uploads/" + ApiCore::enc(upload).toLatin1() + "/read");
    }
    QVERIFY(f.server.waitForIdle());
    QCOMPARE(f.count("POST", "/api/expense-uploads/*"), calls);
    QCOMPARE(changes.count(ApiRoot::EXPENSES), calls > 0 ? 1 : 0);
}

PELVO_TEST_MAIN(TestExpMail)
#include "tst_expmail.moc"
