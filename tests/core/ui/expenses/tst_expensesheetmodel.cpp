// The expense sheet's model without widgets, over the test server: a save that
// ends after the model went (its toast, the list's record in place, one
// announcement), and delete and removal failures in the sheet's own line.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/AppStores.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"

#include "Core/ui/expenses/ExpenseSheetModel.h"
#include "Core/ui/expenses/ExpensesStore.h"

#include <QSignalSpy>

using namespace ModelTest;

namespace {

struct Host
{
    Fixture f;
    AppModel *app = nullptr;

    bool start()
    {
        if (!f.start())
            return false;
        f.signedIn();
        f.server.on("GET", "/api/expense-categories", json(R"({"categories":[{"id":"office","name":"משרד"}]})"));
        app = &f.make();
        Me me;
        me.userId = QStringLiteral("u1");
        me.permissions = {QStringLiteral("expenses.edit")};
        AppModelTest::setMe(*app, me);
        return true;
    }
};

Expense saved(const char *id)
{
    return Expense::of(parsed(QByteArray(R"({"id":")") + id + R"(","date":"2026-02-10","supplierName":"בזק"})"));
}

} // namespace

class TestExpenseSheetModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }

    // The sheet closes (its model goes) while the save is out: the store ends it,
    // with its toast and the saved record for the lists, and nothing of the model
    // is touched.
    void saveOutlivesTheModel()
    {
        Host h;
        QVERIFY(h.start());
        h.f.server.on("POST", "/api/expenses",
                      json(R"({"expense":{"id":"e9","date":"2026-03-05","supplierName":"אופיס דיפו"}})").after(200));
        ExpensesStore &store = AppStores::of(*h.app).feature<ExpensesStore>();
        QStringList told;
        QObject::connect(&store, &ExpensesStore::saved, &store, [&told](const Expense &e) { told.append(e.id); });
        const ChangeLog changes(*h.app);
        auto *m = new ExpenseSheetModel(*h.app, {});
        QVERIFY(until([&] { return m->appeared(); }));
        m->write([](ExpenseFormState &s) { s.supplier = QStringLiteral("אופיס דיפו"); });
        m->save();
        QVERIFY(m->busy());
        QVERIFY(until([&] { return h.f.count("POST", "/api/expenses") == 1; }));
        delete m;
        QVERIFY(until([&] { return !told.isEmpty(); }));
        QCOMPARE(told, QStringList{QStringLiteral("e9")});
        QCOMPARE(toastText(*h.app), QStringLiteral("ההוצאה נשמרה"));
        QCOMPARE(changes.count(ApiRoot::EXPENSES), 1);
    }

    void deleteAndRemoveFailures_data()
    {
        QTest::addColumn<bool>("remove"); // the received item, else the saved expense
        QTest::addColumn<int>("kind");    // 0 refused with words, 1 refused without, 2 a declined prompt
        QTest::addColumn<QString>("error");
        QTest::newRow("delete refused") << false << 0 << "התקופה נעולה";
        QTest::newRow("delete refused without words") << false << 1 << "הפעולה נכשלה. נסו שוב.";
        QTest::newRow("delete, password declined") << false << 2 << "הפעולה לא בוצעה, לא הוזנה סיסמה.";
        QTest::newRow("removal refused") << true << 0 << "התקופה נעולה";
        QTest::newRow("removal refused without words") << true << 1 << "הפעולה נכשלה. נסו שוב.";
    }
    void deleteAndRemoveFailures()
    {
        QFETCH(bool, remove);
        QFETCH(int, kind);
        QFETCH(QString, error);
        Host h;
        QVERIFY(h.start());
        const QByteArray path = remove ? "/api/expenses/mail/m1" : "/api/expenses/e7";
        h.f.server.on("DELETE", path,
                      kind == 0   ? ScriptedReply::error(409, QStringLiteral("locked"), QStringLiteral("התקופה נעולה"))
                      : kind == 1 ? ScriptedReply::error(409, QStringLiteral("locked"), QString())
                                  : ScriptedReply::error(403, QStringLiteral("password_step_required"), QStringLiteral("נדרשת סיסמה")));
        ExpenseSheetModel::Start start;
        if (remove)
            start.item = MailItem::of(parsed(R"({"id":"m1"})"));
        else
            start.expense = saved("e7");
        ExpenseSheetModel m(*h.app, start);
        QSignalSpy done(&m, &ExpenseSheetModel::done);
        QVERIFY(until([&] { return m.appeared(); }));
        remove ? m.removeItem() : m.deleteExpense();
        if (kind == 2) {
            QVERIFY(until([&] { return h.app->pwAsk() != nullptr; }));
            h.app->pwAsk()->result.complete(false);
        }
        QVERIFY(until([&] { return m.error().has_value(); }));
        QCOMPARE(*m.error(), error);
        QCOMPARE(done.size(), 0);
        QCOMPARE(toastText(*h.app), QStringLiteral("<none>"));
    }
};

PELVO_TEST_GUILESS_MAIN(TestExpenseSheetModel)
#include "tst_expensesheetmodel.moc"
