// The expense sheet's model without widgets, over the test server: a save that
// ends after the model went (its toast, the list's record in place, one
// announcement), delete and removal failures in the sheet's own line, and a save
// whose answer was lost, saved again with the same total or another one, in the
// demo behind a line that loses answers: one expense, of the total saved last.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/AppStores.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"

#include "Core/data/api/ExpensesApi.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/expenses/ExpenseSheetModel.h"
#include "Core/ui/expenses/ExpensesStore.h"
#include "tests/server/CutRelay.h"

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

    // The first save's answer is lost once the demo recorded it (cut, or a gateway's
    // 502 or 504); the sheet says so and stays. Saved again, with the total as it was
    // or edited, it is told saved, and the demo holds one expense of that supplier,
    // of the total told: never a second one, never the first total told saved.
    void savedAgainAfterALostAnswer_data()
    {
        QTest::addColumn<CutRelay::Cut>("cut");
        QTest::addColumn<QString>("then");
        QTest::newRow("cut, the same total") << CutRelay::Cut::close << "100";
        QTest::newRow("cut, another total") << CutRelay::Cut::close << "150";
        QTest::newRow("502, another total") << CutRelay::Cut::badGateway << "150";
        QTest::newRow("504, the same total") << CutRelay::Cut::gatewayTimeout << "100";
    }
    void savedAgainAfterALostAnswer()
    {
        QFETCH(CutRelay::Cut, cut);
        QFETCH(QString, then);
        Fixture f;
        CutRelay relay;
        AppModel *app = readyDemoThrough(f, relay);
        QVERIFY(app);
        const QString supplier = QStringLiteral("דפוס הגליל");
        auto m = std::make_unique<ExpenseSheetModel>(*app, ExpenseSheetModel::Start{});
        QSignalSpy done(m.get(), &ExpenseSheetModel::done);
        QVERIFY(until([&] { return m->appeared(); }));
        m->write([&](ExpenseFormState &s) {
            s.supplier = supplier;
            s.total = QStringLiteral("100");
        });
        relay.cutNextWrite(cut, "/api/expenses");
        m->save();
        QVERIFY(until([&] { return !m->busy(); }));
        QCOMPARE(m->error(), std::optional<QString>(QStringLiteral("ייתכן שהפעולה נרשמה: בודקים…")));
        QCOMPARE(done.size(), 0);
        m->write([&](ExpenseFormState &s) { s.total = then; });
        m->save();
        QVERIFY(until([&] { return done.size() == 1; }));
        QVERIFY(!m->error());
        QCOMPARE(toastText(*app), QStringLiteral("ההוצאה נשמרה"));
        const auto [all, totals] = Async::waitFor(apiOf<ExpensesApi>(*app).expenses(std::nullopt, std::nullopt, std::nullopt));
        QList<Expense> ours;
        for (const Expense &e : all) {
            if (e.supplierName == supplier)
                ours.append(e);
        }
        QCOMPARE(ours.size(), 1);
        QCOMPARE(ours.first().total.normalized().toString(), then);
    }

    // After a lost create, an edit is saved onto the expense that create made: the
    // create goes once more (its key's answer names the expense), then the update.
    // Refused, the update is offered again, onto that same expense: the create is
    // never sent a third time.
    void editAfterALostCreateGoesOntoIt()
    {
        Host h;
        QVERIFY(h.start());
        CutRelay relay;
        QVERIFY(relay.start(h.f.server.port()));
        h.f.prefs->setText(QStringLiteral("server"), relay.baseUrl());
        h.f.server.on("POST", "/api/expenses", json(R"({"expense":{"id":"e5","supplierName":"בזק"}})"));
        h.f.server.queue("PUT", "/api/expenses/e5",
                         {ScriptedReply::error(422, QStringLiteral("invalid"), QStringLiteral("סכום לא תקין"))});
        h.f.server.on("PUT", "/api/expenses/e5", json(R"({"expense":{"id":"e5","supplierName":"בזק"}})"));
        ExpenseSheetModel m(*h.app, {});
        QSignalSpy done(&m, &ExpenseSheetModel::done);
        QVERIFY(until([&] { return m.appeared(); }));
        m.write([](ExpenseFormState &s) {
            s.supplier = QStringLiteral("בזק");
            s.total = QStringLiteral("100");
        });
        relay.cutNextWrite();
        m.save();
        QVERIFY(until([&] { return !m.busy() && m.error().has_value(); }));
        m.write([](ExpenseFormState &s) { s.total = QStringLiteral("150"); });
        m.save();
        QVERIFY(until([&] { return !m.busy() && m.error() == QStringLiteral("סכום לא תקין"); }));
        m.save();
        QVERIFY(until([&] { return done.size() == 1; }));
        const QList<RecordedRequest> creates = h.f.server.requestsTo("POST", "/api/expenses");
        QCOMPARE(creates.size(), 2);
        QCOMPARE(creates[1].body, creates[0].body); // the lost create, as it was
        QVERIFY(creates[1].byKey);
        const QList<RecordedRequest> updates = h.f.server.requestsTo("PUT", "/api/expenses/e5");
        QCOMPARE(updates.size(), 2);
        QCOMPARE(updates.last().json().value("total").toString(), QStringLiteral("150"));
        QVERIFY(!updates.last().json().contains("original")); // an update's body
    }

    // A saved expense deleted while the answer is lost: the expenses of its day are
    // read again. Gone, the sheet ends as deleted; still there, it says it was not
    // deleted and stays.
    void deleteLost_data()
    {
        QTest::addColumn<bool>("gone");
        QTest::newRow("gone") << true;
        QTest::newRow("still there") << false;
    }
    void deleteLost()
    {
        QFETCH(bool, gone);
        Host h;
        QVERIFY(h.start());
        h.f.server.on("DELETE", "/api/expenses/e7", ScriptedReply::closeConnection());
        h.f.server.on("GET", "/api/expenses",
                      json(gone ? R"({"expenses":[]})"
                                : R"({"expenses":[{"id":"e7","date":"2026-02-10","supplierName":"בזק"}]})"));
        ExpenseSheetModel::Start start;
        start.expense = saved("e7");
        ExpenseSheetModel m(*h.app, start);
        QSignalSpy done(&m, &ExpenseSheetModel::done);
        QVERIFY(until([&] { return m.appeared(); }));
        const int reads = h.f.count("GET", "/api/expenses");
        m.deleteExpense();
        QVERIFY(until([&] { return done.size() == 1 || (m.error() && !m.error()->startsWith(QStringLiteral("ייתכן"))); }));
        QVERIFY(h.f.count("GET", "/api/expenses") > reads);
        QCOMPARE(h.f.count("DELETE", "/api/expenses/e7"), 1);
        QCOMPARE(done.size(), gone ? 1 : 0);
        if (gone)
            QCOMPARE(toastText(*h.app), QStringLiteral("ההוצאה נמחקה"));
        else
            QCOMPARE(m.error().value_or(QString()), QStringLiteral("לא נמחק. אפשר לנסות שוב."));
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
