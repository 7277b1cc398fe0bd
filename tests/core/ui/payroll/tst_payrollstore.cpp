// The payroll store of the application model: the editing state made from an
// upload, its change signals, and what a change of business or a sign-out
// leaves of it.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/AppStores.h"

#include "Core/data/records/PayrollFields.h"
#include "Core/ui/payroll/PayrollStore.h"
#include "tests/TestMain.h"

#include <QObject>
#include <QSignalSpy>
#include <QTest>

using namespace ModelTest;

// Drives the store inside an application model and watches it through its getters and change
// signals. Each test, and each row of the signals table, starts a Host of its own, so no state
// carries over. Answers are written as JSON and turned into records by the of() functions before
// they reach the store. The order of calls matters: start() has to succeed before the store is
// taken, and startEdit() closes an open month, so a test that needs both sets the month last.
class TestPayrollStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startEdit();
    void startEditClosesOpenMonth();
    void changeSignals_data();
    void changeSignals();
    void forgottenWithTheBusiness();
};

namespace {

// A model over the test server, signed out: the store is the model's own.
struct Host : AppFixture
{
    PayrollStore &store() const { return AppStores::of(*app).feature<PayrollStore>(); }
};

JObj payrollJson(const char *json)
{
    return parsed(QByteArray(json));
}

PayrollMonth monthOf(const char *json)
{
    return PayrollMonth::of(payrollJson(json));
}

} // namespace

void TestPayrollStore::startEdit()
{
    Host h;
    QVERIFY(h.start());
    PayrollStore &store = h.store();
    const PayrollUpload u = PayrollUpload::of(
        payrollJson(R"({"upload":{"id":"f9","name":"a.pdf","type":"application/pdf"},
                 "read":{"kind":"summary","month":"2024-05","amounts":{"gross":"1000"},"unsure":["gross"],
                         "employerTaxId":"5","deductionsFile":"94"},
                 "checks":[{"field":"gross","text":"t"}],"existing":true,"readError":"r"})"),
        QStringLiteral("summary"));
    store.startEdit(u);
    QVERIFY(store.edit());
    // A copy, because the next startEdit() replaces the store's edit and the two keys are compared
    // afterwards.
    const PayrollEdit first = *store.edit();
    QCOMPARE(first.month, "2024-05");
    QVERIFY(!first.monthLocked);
    QCOMPARE(first.amounts.size(), 11);
    QCOMPARE(first.amounts.value("gross"), "1000");
    for (const QString &key : PayrollFields::KEYS()) {
        // The answer gives one amount, yet the edit holds eleven: gross and ten blanks. value()
        // returns an empty text for an absent key too, so contains() is what proves that a blank
        // entry exists.
        QVERIFY(first.amounts.contains(key));
        if (key != u"gross")
            QCOMPARE(first.amounts.value(key), QString());
    }
    QCOMPARE(first.unsure, QStringList{"gross"});
    QCOMPARE(first.checks.size(), 1);
    QCOMPARE(first.kind, "summary");
    QVERIFY(first.existing);
    QCOMPARE(first.readError, "r");
    QCOMPARE(first.uploads.size(), 1);
    QCOMPARE(first.uploads.first(), (PayrollFile{"f9", "summary", "a.pdf", "application/pdf"}));
    QVERIFY(first.remind);
    QCOMPARE(first.employerTaxId, "5");
    QCOMPARE(first.deductionsFile, "94");
    QVERIFY(first.miss.isEmpty());
    QCOMPARE(first.key.size(), 19);
    QVERIFY(first.key.startsWith("pr-"));
    for (QChar c : first.key.mid(3))
        QVERIFY2((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'), qPrintable(first.key));

    // The same upload opened again gets a new key, so an answer still on its way for the first
    // edit can be told from one meant for this edit.
    store.startEdit(u);
    QVERIFY(store.edit()->key != first.key);

    // Without a reading nothing is unsure, whatever the answer said.
    PayrollUpload unread = u;
    // Only the flag changes. The copy still carries what made gross unsure above, so the empty
    // list has to come from the flag.
    unread.read = false;
    store.startEdit(unread);
    QVERIFY(store.edit()->unsure.isEmpty());
}

void TestPayrollStore::startEditClosesOpenMonth()
{
    Host h;
    QVERIFY(h.start());
    PayrollStore &store = h.store();
    store.setMonth(monthOf(R"({"id":"p1","month":"2024-03"})"));
    // The spies are made after setMonth(), so opening the month is not counted. They are not
    // cleared between the calls: the second startEdit() takes edits from 1 to 2 while months stays
    // at 1.
    QSignalSpy months(&store, &PayrollStore::monthChanged);
    QSignalSpy edits(&store, &PayrollStore::editChanged);
    store.startEdit(PayrollUpload::of(payrollJson("{}"), "summary"));
    QVERIFY(!store.month());
    QCOMPARE(months.count(), 1);
    QCOMPARE(edits.count(), 1);
    // No month open: only the editing state is told.
    store.startEdit(PayrollUpload::of(payrollJson("{}"), "summary"));
    QCOMPARE(months.count(), 1);
    QCOMPARE(edits.count(), 2);
}

// Each row writes the first value, then the second, and counts the signals of
// the second write alone.
void TestPayrollStore::changeSignals_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("told");
    // Values: 0 absent, 1 a month or list, 2 an equal copy of 1, 3 a different one.
    QTest::newRow("month: equal value") << "month" << 1 << 2 << 0;
    QTest::newRow("month: different value") << "month" << 1 << 3 << 1;
    QTest::newRow("month: both absent") << "month" << 0 << 0 << 0;
    QTest::newRow("month: cleared") << "month" << 1 << 0 << 1;
    QTest::newRow("list: equal lists") << "list" << 1 << 2 << 0;
    QTest::newRow("list: different lists") << "list" << 1 << 3 << 1;
    QTest::newRow("list: both absent") << "list" << 0 << 0 << 0;
    // 4 is an empty list, used by this row alone. A list that is absent and one that holds no
    // months are different states, so going from one to the other is told.
    QTest::newRow("list: absent to empty") << "list" << 0 << 4 << 1;
    // setEdit() tells even when nothing differs, unlike the other three setters: 1 then 1 gives a
    // signal, and so does absent then absent. A receiver of editChanged cannot take it as proof of
    // a change.
    QTest::newRow("edit: same state again") << "edit" << 1 << 1 << 1;
    QTest::newRow("edit: absent again") << "edit" << 0 << 0 << 1;
    QTest::newRow("pick: same") << "pick" << 1 << 1 << 0;
    QTest::newRow("pick: other") << "pick" << 1 << 3 << 1;
}

void TestPayrollStore::changeSignals()
{
    QFETCH(QString, property);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, told);
    Host h;
    QVERIFY(h.start());
    PayrollStore &store = h.store();
    const auto month = [](int v) -> std::optional<PayrollMonth> {
        if (v == 0)
            return std::nullopt;
        // Value 3 keeps the id and the month and differs only in gross, so a comparison by
        // identity alone would miss it.
        return monthOf(v == 3 ? R"({"id":"p1","month":"2024-03","gross":"2"})" : R"({"id":"p1","month":"2024-03"})");
    };
    const auto list = [&month](int v) -> std::optional<QList<PayrollMonth>> {
        if (v == 0)
            return std::nullopt;
        if (v == 4)
            return QList<PayrollMonth>{};
        // The first month is the same in both lists and only the second can differ, so the
        // comparison has to go past the first entry.
        return QList<PayrollMonth>{*month(1), *month(v == 3 ? 3 : 1)};
    };
    const auto edit = [](int v) -> std::optional<PayrollEdit> {
        if (v == 0)
            return std::nullopt;
        PayrollEdit e;
        e.key = QStringLiteral("pr-1");
        return e;
    };
    const auto write = [&](int v) {
        if (property == u"month")
            store.setMonth(month(v));
        else if (property == u"list")
            store.setList(list(v));
        else if (property == u"edit")
            store.setEdit(edit(v));
        else
            store.setPick(v == 3 ? QStringLiteral("payslips") : QStringLiteral("summary"));
    };
    write(first);
    QSignalSpy m(&store, &PayrollStore::monthChanged);
    QSignalSpy l(&store, &PayrollStore::listChanged);
    QSignalSpy e(&store, &PayrollStore::editChanged);
    QSignalSpy p(&store, &PayrollStore::pickChanged);
    write(second);
    // The sum over all four spies and the count of the property's own spy must both equal told.
    // With told at 1, that leaves no room for a signal from another property.
    QCOMPARE(m.count() + l.count() + e.count() + p.count(), told);
    const QSignalSpy &own = property == u"month" ? m : property == u"list" ? l : property == u"edit" ? e : p;
    QCOMPARE(own.count(), told);
}


// A change of business or a sign-out (the API client forgetting its answers)
// leaves nothing of the business's payroll; the page's pick stays.
void TestPayrollStore::forgottenWithTheBusiness()
{
    Host h;
    QVERIFY(h.start());
    PayrollStore &store = h.store();
    // The edit comes before the month, because startEdit() would close a month already open and
    // the test would then have none left to see forgotten.
    store.startEdit(PayrollUpload::of(payrollJson(R"({"read":{"month":"2024-05"}})"), "summary"));
    store.setMonth(monthOf(R"({"id":"p1","month":"2024-03"})"));
    store.setList(QList<PayrollMonth>{monthOf(R"({"id":"p1","month":"2024-03"})")});
    store.setPick(QStringLiteral("payslips"));
    h.f.api->forget();
    // The store may be cleared some time after forget() returns, so the test waits for the list to
    // go. The edit and the month are then checked without a wait: they must be gone by that time
    // too.
    QVERIFY(until([&] { return !store.list(); }));
    QVERIFY(!store.edit() && !store.month());
    QCOMPARE(store.pick(), QStringLiteral("payslips"));
}

PELVO_TEST_GUILESS_MAIN(TestPayrollStore)
#include "tst_payrollstore.moc"
