// The demo business's documents and expenses through the list models, as a
// person trying the program sees them: every page of two years of documents,
// the cases worth showing among them, a server search for an older document,
// and a month of expenses with its totals.

#include "core/ui/AppModelTestSupport.h"

#include "Core/FakeClock.h"
#include "Core/LocalDate.h"
#include "Core/data/DateTexts.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/docs/DocsListLogic.h"
#include "Core/ui/docs/DocsModel.h"
#include "Core/ui/docs/ShipLogic.h"
#include "Core/ui/expenses/ExpensesModel.h"
#include "tests/TestMain.h"

#include <QDateTime>

using namespace ModelTest;
using namespace std::chrono_literals;

namespace {

// Drives the list models against the demo business that the fixture serves. Each test signs in
// through a fresh Demo, builds a model on the started AppModel, asks it to load and waits with
// until() before reading, as answers arrive later. The document tests then page backwards or
// search; the expenses test ends with a second model that must find its month already there. The
// expectations follow the demo data, so changing that data can change the numbers here.
struct Demo
{
    Fixture f;
    AppModel *app = nullptr;

    // Stops at the first step that fails, so check the result before using app, which is still
    // null if the demo did not start. An empty outcomeOf() counts as a successful login, but the
    // models are built only once the phase is ready too.
    bool start()
    {
        if (!f.startDemo())
            return false;
        app = &f.make();
        if (!outcomeOf(app->demoLogin()).isEmpty())
            return false;
        return until([&] { return app->phase() == Phase::ready; });
    }
};

} // namespace

class TestDemoDocs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }

    void everyPageAndCase();
    void searchFindsOlderDocuments();
    void monthOfExpenses();
};

void TestDemoDocs::everyPageAndCase()
{
    Demo s;
    QVERIFY(s.start());
    ModelPtr<DocsModel> mHeld(new DocsModel(*s.app));
    DocsModel &m = *mHeld;
    m.load();
    QVERIFY(until([&] { return m.more(); }));
    QCOMPARE(m.docs()->size(), DemoDocs::FIRST_PAGE);
    while (m.more()) {
        // The size before the call proves progress: waiting for loadingOlder() alone would also
        // accept a page that added nothing, and the loop could then go on without end.
        const qsizetype before = m.older().size();
        m.loadOlder();
        QVERIFY(until([&] { return !m.loadingOlder() && m.older().size() > before; }));
    }
    const QList<Doc> all = *m.shown();
    QCOMPARE(all.size(), 320 + DemoLinks::ADDED); // the generated ones and the document sheets' own
    QSet<QString> ids, types, statuses;
    for (const Doc &d : all) {
        ids.insert(d.id);
        types.insert(d.type);
        statuses.insert(d.status);
    }
    // The set drops duplicates, so equal sizes mean no document came twice, for instance from two
    // pages that overlap.
    QCOMPARE(ids.size(), all.size());
    for (const QString type : {"tax_invoice", "receipt", "tax_receipt", "proforma", "quote", "order", "delivery_note",
                               "credit_invoice", "donation_receipt"})
        QVERIFY2(types.contains(type), qPrintable(type));
    // Compares whole sets, so an unexpected extra status fails too, unlike the types above, which
    // only have to be present.
    QCOMPARE(statuses, (QSet<QString>{"draft", "issued", "issuing", "cancelled"}));

    // Two years back, newest first.
    QVERIFY(parseIso(all.last().issueDate)->toEpochDay() <= israelToday().toEpochDay() - 720);
    // "late" is not among the stored statuses just compared, so the filter has to work it out from
    // the document.
    const QList<Doc> late = filterDocs(all, {}, {"late"}, {}, std::nullopt, {}, std::nullopt, std::nullopt);
    QVERIFY(late.size() >= 2);
    const QList<Doc> voided = filterDocs(all, {}, {"cancelled"}, {}, std::nullopt, {}, std::nullopt, std::nullopt);
    QCOMPARE(voided.size(), 1);
    QCOMPARE(voided.first().type, QStringLiteral("receipt"));
    const auto credit = std::find_if(all.cbegin(), all.cend(), [](const Doc &d) { return d.basedOnId.has_value(); });
    QVERIFY(credit != all.cend());
    QVERIFY(ids.contains(*credit->basedOnId));
    QCOMPARE(statusOf(*credit, israelToday()).text, QStringLiteral("סגור"));
    QVERIFY(std::any_of(all.cbegin(), all.cend(), [](const Doc &d) { return d.imported && d.imported->original; }));
    QVERIFY(std::any_of(all.cbegin(), all.cend(), [](const Doc &d) { return d.donation.has_value(); }));
    QStringList kinds;
    for (const ShipAlert &a : shipAlerts(all, QDateTime::currentMSecsSinceEpoch()))
        kinds.append(a.kind);
    // Order and number count here: exactly one decided alert, then one bounced.
    QCOMPARE(kinds, (QStringList{"decided", "bounced"}));
}

void TestDemoDocs::searchFindsOlderDocuments()
{
    Demo s;
    QVERIFY(s.start());
    // Nothing is handed this clock: it works by existing, so it must be in place before the search
    // begins.
    FakeClock clock;
    ModelPtr<DocsModel> mHeld(new DocsModel(*s.app));
    DocsModel &m = *mHeld;
    m.load();
    QVERIFY(until([&] { return m.more(); }));
    m.searchServer(QStringLiteral("גלבוע"));
    clock.advance(400ms);
    // loadOlder() is not called in this test, so whatever appears in older() came from the search.
    QVERIFY(until([&] { return !m.older().isEmpty(); }));
    for (const Doc &d : m.older())
        QCOMPARE(d.clientName, QStringLiteral("גלבוע הנדסה"));
    QVERIFY(m.older().size() <= DemoDocs::SEARCH_LIMIT);
}

void TestDemoDocs::monthOfExpenses()
{
    Demo s;
    QVERIFY(s.start());
    ModelPtr<ExpensesModel> mHeld(new ExpensesModel(*s.app));
    ExpensesModel &m = *mHeld;
    const LocalDate today = israelToday();
    // Goes to the first of the month before stepping back, so the day always exists in the target
    // month: 31 March becomes 1 March, then 1 February.
    const LocalDate last = LocalDate(today.year(), today.monthValue(), 1).plusMonths(-1);
    m.load(YearMonth(last.year(), last.monthValue()).toString());
    QVERIFY(until([&] { return m.expenses().has_value(); }));
    QVERIFY(m.expenses()->size() >= 6);
    QCOMPARE(m.totals().count, m.expenses()->size());
    // Adds up the rows independently, to compare with the model's own total.
    Decimal net;
    for (const Expense &e : *m.expenses()) {
        net += e.net;
        QCOMPARE(e.date.left(7), YearMonth(last.year(), last.monthValue()).toString());
    }
    QCOMPARE(m.totals().net, net);
    // The month before it was warmed: drawn at once.
    ModelPtr<ExpensesModel> nextHeld(new ExpensesModel(*s.app));
    ExpensesModel &next = *nextHeld;
    // Waits for the third request and then for an idle server, so the warmed month has arrived
    // before the second model asks for it.
    QVERIFY(until([&] { return s.f.count("GET", "/api/expenses") == 3; }));
    QVERIFY(s.f.server.waitForIdle());
    const LocalDate earlier = last.plusMonths(-1);
    next.load(YearMonth(earlier.year(), earlier.monthValue()).toString());
    // Checked without until() on purpose: the expenses must be there when load() returns, and a
    // wait would hide a missing warm-up.
    QVERIFY(next.expenses().has_value());
}

PELVO_TEST_GUILESS_MAIN(TestDemoDocs)
#include "tst_demodocs.moc"
