// A new expense class saved from its sheet while the create's answer is lost, walked
// over the sheet against the demo's first business on real sockets. The answer is
// lost after the server made the class (the relay drops it) or before it did (the
// connection reset unanswered); the user then corrects the name or the shares, or
// leaves them, and presses again. The business holds the one class, with the values
// saved last, and the sheet ends as done.

#include "Core/data/api/ExpensesApi.h"
#include "Core/data/records/Expense.h"
#include "Core/ui/ModelApi.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Expenses/ExpCategorySheet.h"
#include "desktop/AppTestSupport.h"
#include "tests/MadeSince.h"
#include "tests/TestMain.h"
#include "tests/server/CutRelay.h"

#include <QTest>


using namespace AppTest;

namespace {

enum class ClassLoss {
    afterMade,  // the server made the class, its answer dropped on the way back
    beforeMade, // the connection reset before the server took it
};

} // namespace

Q_DECLARE_METATYPE(ClassLoss)

class TestClassLostWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }
    void classCorrectedAfterALostCreate_data();
    void classCorrectedAfterALostCreate();
};

void TestClassLostWalk::classCorrectedAfterALostCreate_data()
{
    QTest::addColumn<ClassLoss>("loss");
    QTest::addColumn<QString>("name");  // before the second press
    QTest::addColumn<QString>("share"); // the income-tax share before the second press
    const QString name = QStringLiteral("ציוד צילום");
    QTest::newRow("made, as it was") << ClassLoss::afterMade << name << "100";
    QTest::newRow("made, the name corrected") << ClassLoss::afterMade << QStringLiteral("ציוד צילום ותאורה") << "100";
    QTest::newRow("made, the share corrected") << ClassLoss::afterMade << name << "50";
    QTest::newRow("not made, the name corrected") << ClassLoss::beforeMade << QStringLiteral("ציוד צילום ותאורה") << "100";
    QTest::newRow("not made, as it was") << ClassLoss::beforeMade << name << "100";
}

void TestClassLostWalk::classCorrectedAfterALostCreate()
{
    QFETCH(ClassLoss, loss);
    QFETCH(QString, name);
    QFETCH(QString, share);
    Fixture f;
    CutRelay relay;
    AppModel *app = readyDemoThrough(f, relay);
    QVERIFY(app);
    const QList<ExpenseCategory> before = Async::waitFor(apiOf<ExpensesApi>(*app).expenseCategories());

    QWidget layer;
    layer.resize(900, 900);
    layer.show();
    int done = 0;
    auto *sheet = new ExpCategorySheet(*app, std::nullopt, [] {}, [&] { ++done; }, &layer);
    QVERIFY(until([&] { return f.server.waitForIdle(); }));
    sheet->nameField()->setText(QStringLiteral("ציוד צילום"));
    sheet->shareField()->setText(QStringLiteral("100"));
    sheet->vatField()->setText(QStringLiteral("100"));
    const QByteArray path = "/api/expense-categories";
    if (loss == ClassLoss::afterMade)
        relay.cutNextWrite(CutRelay::Cut::reset, path);
    else
        f.server.queue("POST", path, {ScriptedReply::closeConnection()});
    sheet->save();
    sheet->save(); // a second press while it saves sends nothing
    QVERIFY(until([&] { return !sheet->busy() && f.server.waitForIdle(); }));
    QCOMPARE(done, 0);
    QCOMPARE(f.server.requestsTo("POST", path).size(), 1);
    QVERIFY(!sheet->errorText()->text().isEmpty());
    // The sheet keeps what was typed; the user corrects it (or not) and presses again.
    QCOMPARE(sheet->nameField()->text(), QStringLiteral("ציוד צילום"));
    sheet->nameField()->setText(name);
    sheet->shareField()->setText(share);
    sheet->save();
    QVERIFY(until([&] { return !sheet->busy() && f.server.waitForIdle(); }));
    QCOMPARE(sheet->errorText()->text(), QString());
    QCOMPARE(done, 1);

    // The one new class, of the values saved last.
    const QList<ExpenseCategory> after = Async::waitFor(apiOf<ExpensesApi>(*app).expenseCategories());
    const QList<ExpenseCategory> made = madeSince(before, after);
    QCOMPARE(made.size(), 1);
    QCOMPARE(made.first().name, name);
    QCOMPARE(plainAmount(made.first().taxShare), share);
    QCOMPARE(f.server.madeBy("POST", path), 1);
    delete sheet;
    QVERIFY(f.server.waitForIdle());
}

PELVO_TEST_MAIN(TestClassLostWalk)
#include "tst_demowalk_classlost.moc"
