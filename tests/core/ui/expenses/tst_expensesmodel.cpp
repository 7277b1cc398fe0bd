// The expenses list model over real sockets: month keys and their ranges, the
// first draw from the remembered answer, warming the neighbouring months (none
// after the current one), refusals, and answers of replaced loads dropped.
// Today is pinned to 15 March 2026 in Israel.

#include "core/ui/AppModelTestSupport.h"

#include "Core/LocalDate.h"
#include "Core/data/AnswerDecode.h"
#include "Core/data/api/ExpensesApi.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/expenses/ExpensesStore.h"
#include "Core/ui/expenses/ExpensesModel.h"
#include "tests/TestMain.h"

#include <QDateTime>
#include <QSignalSpy>

#include <atomic>

using namespace ModelTest;

namespace {

// One expense named after the period's start, and totals counting one.
ScriptedReply monthAnswer(const RecordedRequest &r)
{
    const QByteArray from = r.queryItem(QStringLiteral("from")).toUtf8();
    return json(R"({"expenses":[{"id":"e-)" + from + R"(","date":")" + from + R"(","supplierName":")" + from
                + R"(","total":"118","vat":"18"}],"totals":{"net":"100","vat":"18","vatClaimed":"18","count":1}})");
}

QString supplierShown(const ExpensesModel &m)
{
    return m.expenses() && !m.expenses()->isEmpty() ? m.expenses()->first().supplierName : QStringLiteral("<none>");
}

struct Expenses
{
    Fixture f;
    AppModel *app = nullptr;

    bool start()
    {
        f.server.on("GET", "/api/expenses", monthAnswer);
        if (!f.start())
            return false;
        app = &f.make();
        return true;
    }

    // The from..to pairs asked for, in order.
    QStringList asked() const
    {
        QStringList out;
        for (const RecordedRequest &r : f.server.requestsTo("GET", "/api/expenses"))
            out.append(r.queryItem(QStringLiteral("from")) + QStringLiteral("..") + r.queryItem(QStringLiteral("to")));
        return out;
    }
};

} // namespace

class TestExpensesModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    void init() { pinCurrentInstant(QDateTime(QDate(2026, 3, 15), QTime(10, 0), Qt::UTC)); }
    void cleanup() { pinCurrentInstant(std::nullopt); }

    void notAMonth_data();
    void notAMonth();
    void monthsAndWarming_data();
    void monthsAndWarming();
    void periodWithoutMonth();
    void firstDrawFromTheCache();
    void firstDrawOfALargeRememberedYear();
    void refusal();
    void warmRefusalLeavesNoTrace();
    void replacedLoadDropped();
    void shownRowsBesideTheList_data();
    void shownRowsBesideTheList();
};

void TestExpensesModel::notAMonth_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("empty") << "";
    QTest::newRow("a year") << "2025";
    QTest::newRow("month 13") << "2025-13";
    QTest::newRow("one-digit month") << "2025-3";
}

void TestExpensesModel::notAMonth()
{
    QFETCH(QString, key);
    Expenses s;
    QVERIFY(s.start());
    ModelPtr<ExpensesModel> mHeld(new ExpensesModel(*s.app));
    ExpensesModel &m = *mHeld;
    QSignalSpy expenses(&m, &ExpensesModel::expensesChanged);
    QSignalSpy error(&m, &ExpensesModel::errorChanged);
    m.load(key);
    QVERIFY(s.f.server.waitForIdle());
    QCOMPARE(s.f.server.requestCount(), 0);
    QCOMPARE(expenses.size() + error.size(), 0);
    QVERIFY(!m.expenses());
}

void TestExpensesModel::monthsAndWarming_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("asked"); // the month, then the months warmed
    QTest::newRow("leap February") << "2024-02"
                                   << QStringList{"2024-02-01..2024-02-29", "2024-01-01..2024-01-31", "2024-03-01..2024-03-31"};
    QTest::newRow("February") << "2023-02"
                              << QStringList{"2023-02-01..2023-02-28", "2023-01-01..2023-01-31", "2023-03-01..2023-03-31"};
    QTest::newRow("December, over the year") << "2025-12"
                                          << QStringList{"2025-12-01..2025-12-31", "2025-11-01..2025-11-30", "2026-01-01..2026-01-31"};
    QTest::newRow("January") << "2025-01"
                             << QStringList{"2025-01-01..2025-01-31", "2024-12-01..2024-12-31", "2025-02-01..2025-02-28"};
    QTest::newRow("the current month") << "2026-03" << QStringList{"2026-03-01..2026-03-31", "2026-02-01..2026-02-28"};
    QTest::newRow("the month before") << "2026-02"
                                      << QStringList{"2026-02-01..2026-02-28", "2026-01-01..2026-01-31", "2026-03-01..2026-03-31"};
    QTest::newRow("a later month") << "2026-05" << QStringList{"2026-05-01..2026-05-31"};
    QTest::newRow("April") << "2025-04"
                           << QStringList{"2025-04-01..2025-04-30", "2025-03-01..2025-03-31", "2025-05-01..2025-05-31"};
}

void TestExpensesModel::monthsAndWarming()
{
    QFETCH(QString, key);
    QFETCH(QStringList, asked);
    Expenses s;
    QVERIFY(s.start());
    ModelPtr<ExpensesModel> mHeld(new ExpensesModel(*s.app));
    ExpensesModel &m = *mHeld;
    m.load(key);
    QVERIFY(until([&] { return m.expenses().has_value(); }));
    // The neighbours are warmed after the month's answer: a loaded machine asks them late.
    QVERIFY(until([&] { return s.asked().size() >= asked.size(); }));
    QVERIFY(s.f.server.waitForIdle());
    QStringList got = s.asked();
    QCOMPARE(got.value(0), asked.first());
    std::sort(got.begin() + 1, got.end());
    QCOMPARE(got, asked);
    QCOMPARE(supplierShown(m), asked.first().left(10));
    QCOMPARE(m.totals().count, 1);
    QCOMPARE(m.totals().net, Decimal(100));
    QCOMPARE(m.key(), key);
}

void TestExpensesModel::periodWithoutMonth()
{
    Expenses s;
    QVERIFY(s.start());
    ModelPtr<ExpensesModel> mHeld(new ExpensesModel(*s.app));
    ExpensesModel &m = *mHeld;
    m.load(QStringLiteral("y2025"), LocalDate(2025, 1, 1), LocalDate(2025, 12, 31), std::nullopt);
    QVERIFY(until([&] { return m.expenses().has_value(); }));
    QVERIFY(s.f.server.waitForIdle());
    QCOMPARE(s.asked(), QStringList{"2025-01-01..2025-12-31"});
}

void TestExpensesModel::firstDrawFromTheCache()
{
    Expenses s;
    QVERIFY(s.start());
    {
        ModelPtr<ExpensesModel> firstHeld(new ExpensesModel(*s.app));
        ExpensesModel &first = *firstHeld;
        first.load(QStringLiteral("2025-06"));
        QVERIFY(until([&] { return first.expenses().has_value(); }));
        // The neighbours are warmed after the month's answer: wait until July's answer is
        // remembered, not only sent, before this model and its warming go away.
        QVERIFY(until([&] {
            return apiCoreOf(*s.app)
                .peek([](ApiCore &api) {
                    return api.client<ExpensesApi>().expenses(LocalDate(2025, 7, 1), LocalDate(2025, 7, 31), std::nullopt);
                })
                .has_value();
        }));
    }
    ModelPtr<ExpensesModel> mHeld(new ExpensesModel(*s.app));
    ExpensesModel &m = *mHeld;
    m.load(QStringLiteral("2025-07")); // a warmed month: drawn before any answer
    QCOMPARE(supplierShown(m), QStringLiteral("2025-07-01"));
    QCOMPARE(m.totals().count, 1);
    m.load(QStringLiteral("2024-01")); // never seen: the list stays until the answer
    QCOMPARE(supplierShown(m), QStringLiteral("2025-07-01"));
    QVERIFY(until([&] { return supplierShown(m) == QLatin1String("2024-01-01"); }));
}

// A remembered year too large to parse on the event loop is parsed and decoded in
// the pool: the list is drawn from it when it comes, whole and in its order,
// with the server's totals, before the server is asked for its own.
void TestExpensesModel::firstDrawOfALargeRememberedYear()
{
    Expenses s;
    QVERIFY(s.start());
    QByteArray body = R"({"expenses":[)";
    QStringList ids;
    for (int i = 0; i < 3000; ++i) {
        if (i)
            body += ',';
        const QByteArray id = "e" + QByteArray::number((i * 7919) % 3000);
        body += R"({"id":")" + id + R"(","date":"2025-06-01","supplierName":"ספק )" + QByteArray::number(i)
                + R"(","total":"118","vat":"18"})";
        ids.append(QString::fromLatin1(id));
    }
    body += R"(],"totals":{"net":"300000","vat":"54000","vatClaimed":"54000","count":3000}})";
    QVERIFY(body.size() >= AnswerDecode::POOL_BYTES);
    s.f.server.on("GET", "/api/expenses?from=2025-01-01&to=2025-12-31", json(body));
    const auto idsOf = [](const ExpensesModel &m) {
        QStringList out;
        for (const Expense &e : m.expenses().value_or(QList<Expense>()))
            out.append(e.id);
        return out;
    };
    {
        ModelPtr<ExpensesModel> firstHeld(new ExpensesModel(*s.app));
        firstHeld->load(QStringLiteral("year"), LocalDate(2025, 1, 1), LocalDate(2025, 12, 31), std::nullopt);
        QVERIFY(until([&] { return firstHeld->expenses().has_value(); }));
        QCOMPARE(idsOf(*firstHeld), ids);
        QVERIFY(s.f.server.waitForIdle());
    }
    // The server refuses the year now: what is drawn is the remembered one, the
    // refusal told beside it. The server is asked only once the remembered list
    // is drawn, so that its answer is not decoded beside the remembered one; the
    // list comes with its totals already in place.
    std::atomic<bool> drawn = false;
    std::atomic<bool> askedAfterDrawn = false;
    s.f.server.queue("GET", "/api/expenses?from=2025-01-01&to=2025-12-31", [&](const RecordedRequest &) {
        askedAfterDrawn = drawn.load();
        return ScriptedReply::error(403, QStringLiteral("forbidden"), QStringLiteral("אין הרשאה להוצאות"));
    });
    ModelPtr<ExpensesModel> mHeld(new ExpensesModel(*s.app));
    ExpensesModel &m = *mHeld;
    qint64 totalsWhenDrawn = -1;
    connect(&m, &ExpensesModel::expensesChanged, this, [&] {
        totalsWhenDrawn = m.totals().count;
        drawn = true;
    });
    m.load(QStringLiteral("year"), LocalDate(2025, 1, 1), LocalDate(2025, 12, 31), std::nullopt);
    QVERIFY(until([&] { return m.expenses().has_value() && m.error().has_value(); }));
    QCOMPARE(idsOf(m), ids);
    QCOMPARE(m.totals().count, 3000);
    QCOMPARE(totalsWhenDrawn, 3000);
    QVERIFY(askedAfterDrawn);
    QCOMPARE(*m.error(), QStringLiteral("אין הרשאה להוצאות"));
}

void TestExpensesModel::refusal()
{
    Expenses s;
    QVERIFY(s.start());
    ModelPtr<ExpensesModel> mHeld(new ExpensesModel(*s.app));
    ExpensesModel &m = *mHeld;
    m.load(QStringLiteral("2025-06"));
    QVERIFY(until([&] { return m.expenses().has_value(); }));
    QVERIFY(s.f.server.waitForIdle());

    // The refusal is September's own: the months warmed beside June may still be on
    // their way, and must not take it.
    s.f.server.queue("GET", "/api/expenses?from=2025-09-01&to=2025-09-30",
                     {ScriptedReply::error(403, QStringLiteral("forbidden"), QStringLiteral("אין הרשאה להוצאות"))});
    QSignalSpy expenses(&m, &ExpensesModel::expensesChanged);
    QSignalSpy error(&m, &ExpensesModel::errorChanged);
    m.load(QStringLiteral("2025-09"));
    QVERIFY(until([&] { return m.error().has_value(); }));
    QCOMPARE(*m.error(), QStringLiteral("אין הרשאה להוצאות"));
    QCOMPARE(supplierShown(m), QStringLiteral("2025-06-01")); // the old list stays
    QCOMPARE(expenses.size(), 0);

    // The next load clears the error first, even when its first draw is cached.
    m.load(QStringLiteral("2025-05"));
    QVERIFY(!m.error());
    QCOMPARE(supplierShown(m), QStringLiteral("2025-05-01"));
    QCOMPARE(error.size(), 2);
}

void TestExpensesModel::warmRefusalLeavesNoTrace()
{
    Expenses s;
    QVERIFY(s.start());
    s.f.server.on("GET", "/api/expenses?from=2025-05-01&to=2025-05-31",
                  ScriptedReply::error(500, QStringLiteral("down"), QStringLiteral("down")));
    ModelPtr<ExpensesModel> mHeld(new ExpensesModel(*s.app));
    ExpensesModel &m = *mHeld;
    QSignalSpy error(&m, &ExpensesModel::errorChanged);
    m.load(QStringLiteral("2025-06"));
    QVERIFY(until([&] { return m.expenses().has_value(); }));
    QVERIFY(s.f.server.waitForIdle());
    QCOMPARE(s.asked().size(), 3);
    QCOMPARE(error.size(), 0);
    QCOMPARE(supplierShown(m), QStringLiteral("2025-06-01"));
    QCOMPARE(toastText(*s.app), QStringLiteral("<none>"));
}

void TestExpensesModel::replacedLoadDropped()
{
    Expenses s;
    QVERIFY(s.start());
    s.f.server.queue("GET", "/api/expenses?from=2025-01-01&to=2025-01-31",
                     {ScriptedReply::error(500, QStringLiteral("late"), QStringLiteral("late")).after(300)});
    s.f.server.queue("GET", "/api/expenses?from=2025-03-01&to=2025-03-31",
                     {json(R"({"expenses":[{"id":"old","supplierName":"late"}]})").after(300)});
    ModelPtr<ExpensesModel> mHeld(new ExpensesModel(*s.app));
    ExpensesModel &m = *mHeld;
    QSignalSpy error(&m, &ExpensesModel::errorChanged);
    m.load(QStringLiteral("2025-01"));
    m.load(QStringLiteral("2025-03"));
    m.load(QStringLiteral("2025-02")); // the user stepped on before either answered
    QVERIFY(until([&] { return supplierShown(m) == QLatin1String("2025-02-01"); }));
    QVERIFY(s.f.server.waitForIdle());
    QCOMPARE(supplierShown(m), QStringLiteral("2025-02-01"));
    QVERIFY(!m.error());
    QCOMPARE(error.size(), 0);
}

// The rows the page's view shows of a year come with the year, worked out where
// it is decoded, from the very list the model then holds: when the year is read,
// and when a second model recalls the large remembered year (stepping from the
// list kept beside it); the server's answer of an equal list after that keeps
// the list held and its rows. Once that list is replaced (an expense deleted),
// the model has none: rows made from the list before are not the new list's, and
// the rows it then gives are the new list's.
void TestExpensesModel::shownRowsBesideTheList_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("missing an allocation number") << "alloc";
    QTest::newRow("without a document") << "nodoc";
    QTest::newRow("for a check") << "check";
}

void TestExpensesModel::shownRowsBesideTheList()
{
    QFETCH(QString, state);
    Expenses s;
    QVERIFY(s.start());
    QByteArray body = R"({"expenses":[)";
    for (int i = 0; i < 3000; ++i) {
        if (i)
            body += ',';
        const QByteArray n = QByteArray::number(i);
        body += R"({"id":"e)" + n + R"(","date":"2025-)" + QByteArray::number(1 + i % 12) + R"(-01","supplierName":"ספק )" + n
                + R"(","total":"118","vat":"18","vatDeductible":")" + QByteArray::number(i % 40) + R"(")"
                + (i % 3 == 0 ? R"(,"needsAllocation":true,"allocationNumber":" ")" : "")
                + (i % 5 == 0 ? "" : R"(,"original":{"name":"r.pdf"})") + (i % 7 == 0 ? R"(,"mailCheck":true)" : "")
                + "}";
    }
    const QByteArray list = body;
    body += R"(],"totals":{"net":"300000","vat":"54000","vatClaimed":"54000","count":3000}})";
    QVERIFY(body.size() >= AnswerDecode::POOL_BYTES);
    s.f.server.on("GET", "/api/expenses?from=2025-01-01&to=2025-12-31", json(body));
    // The second model's read: the same list, counted anew.
    s.f.server.queue("GET", "/api/expenses?from=2025-01-01&to=2025-12-31", {json(body)});
    s.f.server.queue("GET", "/api/expenses?from=2025-01-01&to=2025-12-31",
                     {json(list + R"(],"totals":{"net":"300000","vat":"54000","vatClaimed":"54000","count":3001}})")});
    s.f.server.on("DELETE", "/api/expenses/e0", json("{}"));
    const ExpYearView view{2025, state};
    const auto rowsAsTheListGives = [&](const ExpensesModel &m) {
        if (!m.expenses() || !m.shownRows() || !m.shownRows()->madeFor(*m.expenses(), view))
            return false;
        const QList<Expense> direct = expShown(*m.expenses(), view);
        const ExpAllocMissing missing = ExpAllocMissing::of(direct);
        return m.shownRows()->rows == direct && m.shownRows()->missing.count == missing.count &&
               m.shownRows()->missing.vat == missing.vat;
    };
    {
        ModelPtr<ExpensesModel> readHeld(new ExpensesModel(*s.app));
        readHeld->setView(view);
        readHeld->load(QStringLiteral("y2025"), LocalDate(2025, 1, 1), LocalDate(2025, 12, 31), std::nullopt);
        QVERIFY(until([&] { return readHeld->expenses().has_value(); }));
        QVERIFY(rowsAsTheListGives(*readHeld));
        QVERIFY(!readHeld->shownRows()->rows.isEmpty());
        QVERIFY(s.f.server.waitForIdle());
    }
    ModelPtr<ExpensesModel> mHeld(new ExpensesModel(*s.app));
    ExpensesModel &m = *mHeld;
    m.setView(view);
    bool recalledWithRows = false;
    connect(&m, &ExpensesModel::expensesChanged, this, [&] {
        if (!recalledWithRows)
            recalledWithRows = rowsAsTheListGives(m);
    });
    m.load(QStringLiteral("y2025"), LocalDate(2025, 1, 1), LocalDate(2025, 12, 31), std::nullopt);
    QVERIFY(until([&] { return m.expenses().has_value(); }));
    QVERIFY(recalledWithRows);
    QVERIFY(until([&] { return m.totals().count == 3001; }));
    QVERIFY(rowsAsTheListGives(m));

    bool removed = false;
    AppStores::of(*s.app).feature<ExpensesStore>().remove(QStringLiteral("e0"), QString(), [&](std::exception_ptr failure) { removed = !failure; });
    QVERIFY(until([&] { return removed && m.expenses()->size() == 2999; }));
    QVERIFY(!m.shownRows());
    QCOMPARE(m.shown(view).rows, expShown(*m.expenses(), view));
    QVERIFY(rowsAsTheListGives(m));
}

PELVO_TEST_GUILESS_MAIN(TestExpensesModel)
#include "tst_expensesmodel.moc"
