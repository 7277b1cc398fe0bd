// What changed, by resource: each write that succeeds is announced once with the
// roots its path touches, failed and quiet writes and writes to who is signed in
// are not, a listener hears only its roots (and not its own write made in
// place), a hold makes a run of writes one announcement, and a write whose
// caller went away is announced all the same.

#include "core/ui/AppModelTestSupport.h"
#include "tests/TestMain.h"

#include "Core/data/ApiChange.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/ExpensesApi.h"
#include "Core/data/api/Writes.h"
#include "Core/ui/AppChanges.h"

using namespace ModelTest;

namespace {

// A store over the scripted server, signed in with business b1 and ready.
struct Ready
{
    Fixture f;
    AppModel *m = nullptr;
    bool start()
    {
        if (!f.start())
            return false;
        scriptOpening(f.server);
        f.signedIn();
        m = &f.make();
        return until([this] { return m->phase() == Phase::ready; }) && f.server.waitForIdle();
    }
};

QString described(const ApiChange &c)
{
    if (c.isEverything())
        return QStringLiteral("*");
    return c.roots().join(u',') + (c.isQuiet() ? QStringLiteral(" quiet") : QString());
}

} // namespace

class TestAppModelChanges : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }

    // The value alone.
    void changeOfAWrite_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("change");
        QTest::newRow("own root") << "/api/expenses/e1" << "expenses";
        QTest::newRow("query ignored") << "/api/expenses?x=1" << "expenses";
        QTest::newRow("documents change clients") << "/api/documents/d1/send" << "clients,documents";
        QTest::newRow("drafting writer") << "/api/recurring/3" << "documents,recurring";
        QTest::newRow("vat lock") << "/api/reports/vat/lock" << "documents,report-settings,reports";
        QTest::newRow("category renames expenses") << "/api/expense-categories/c1" << "expense-categories,expenses";
        QTest::newRow("draft state") << "/api/documents/d1/draft-state" << "clients,documents quiet";
        QTest::newRow("preview") << "/api/documents/d1/preview-pdf" << "";
        QTest::newRow("sign-in") << "/api/auth/login" << "*";
        QTest::newRow("business switch") << "/api/session/business" << "*";
        QTest::newRow("deactivate") << "/api/business/deactivate" << "*";
        QTest::newRow("no root") << "/api" << "*";
    }
    void changeOfAWrite()
    {
        QFETCH(QString, write);
        QFETCH(QString, change);
        QCOMPARE(described(ApiChange::of(write)), change);
    }

    void merging()
    {
        int a = 0;
        int b = 0;
        ApiChange held;
        QVERIFY(held.isNothing());
        held |= ApiChange::on({ApiRoot::EXPENSES}).writtenBy(&a);
        QCOMPARE(held.writer(), &a);
        held |= ApiChange::of(u"/api/documents/d1/draft-state").writtenBy(&a);
        QCOMPARE(described(held), QStringLiteral("clients,documents,expenses")); // loud wins
        QCOMPARE(held.writer(), &a);
        held |= ApiChange::on({ApiRoot::EXPENSES}).writtenBy(&b);
        QCOMPARE(held.writer(), nullptr); // two writers: nobody's own
        QVERIFY(held.touchesAny({QStringLiteral("bank"), QStringLiteral("clients")}));
        QVERIFY(!held.touches(ApiRoot::BANK));
        QVERIFY(held.covers(u"/api/expenses/mailbox"));
        QVERIFY(!held.covers(u"/api/expensesx"));
        held |= ApiChange::everything();
        QVERIFY(held.isEverything() && held.touches(ApiRoot::BANK) && held.roots().isEmpty());
    }

    // Over the wire: what the transport announces.
    void writesAnnounceOnSuccessOnly()
    {
        Ready r;
        QVERIFY(r.start());
        const ChangeLog changes(*r.m);
        r.f.server.on("PUT", "/api/expenses/e1", json(R"({"expense":{"id":"e1"}})"));
        r.f.server.on("POST", "/api/clients/c1/archive", ScriptedReply::error(409, QStringLiteral("in_use"), QStringLiteral("בשימוש")));
        r.f.server.on("PUT", "/api/documents/d1/draft-state", json("{}"));
        r.f.server.on("POST", "/api/session/business", json("{}"));

        ExpenseInput in;
        QCOMPARE(outcomeOf(r.f.api->client<ExpensesApi>().updateExpense(QStringLiteral("e1"), in)), QString());
        QCOMPARE(changes.total(), 1);
        QCOMPARE(described(changes.seen.first()), QStringLiteral("expenses"));
        QCOMPARE(outcomeOf(r.f.api->client<ClientsApi>().archiveClient(QStringLiteral("c1"))), QStringLiteral("in_use"));
        QCOMPARE(outcomeOf(r.f.api->client<DocsApi>().saveDraftState(QStringLiteral("d1"), JObj())), QString());
        QCOMPARE(outcomeOf(r.f.http->post(Writes::selectBusiness, QStringLiteral("/api/session/business"), JObj())),
                 QString());
        QCOMPARE(changes.total(), 1); // refused, quiet, and another business: none of them
    }

    void listenersHearTheirRootsOnce()
    {
        Ready r;
        QVERIFY(r.start());
        QObject page;
        QObject other;
        int pageReads = 0;
        int otherReads = 0;
        AppChanges::of(*r.m).onChange(&page, {ApiRoot::DOCUMENTS, ApiRoot::CLIENTS}, [&] { ++pageReads; });
        AppChanges::of(*r.m).onChange(&other, {ApiRoot::EXPENSES}, [&] { ++otherReads; });
        r.f.server.on("POST", "/api/documents/d1/send", json("{}"));
        QCOMPARE(outcomeOf(r.f.http->post(Writes::sendDocument, QStringLiteral("/api/documents/d1/send"), JObj())),
                 QString());
        QCOMPARE(pageReads, 1); // documents and clients: one change, one read
        QCOMPARE(otherReads, 0);
        AppChanges::of(*r.m).announce(ApiChange::everything());
        QCOMPARE(pageReads, 2);
        QCOMPARE(otherReads, 1);

        // A write the page made as its own, applied in place: the page does not
        // read again, the others do.
        AppChanges::of(*r.m).onChange(&other, {ApiRoot::DOCUMENTS}, [&] { ++otherReads; });
        auto writing = ApiChange::writtenBy(&page, [&r] {
            return r.f.http->post(Writes::sendDocument, QStringLiteral("/api/documents/d1/send"), JObj());
        });
        QCOMPARE(outcomeOf(std::move(writing)), QString());
        QCOMPARE(pageReads, 2);
        QCOMPARE(otherReads, 2);
    }

    void holdMakesOne()
    {
        Ready r;
        QVERIFY(r.start());
        const ChangeLog changes(*r.m);
        r.f.server.on("DELETE", "/api/expenses/mail/*", json("{}"));
        {
            const AppChanges::Hold outer(AppChanges::of(*r.m));
            {
                const AppChanges::Hold inner(AppChanges::of(*r.m));
                QCOMPARE(outcomeOf(r.f.api->client<ExpensesApi>().deleteMailItem(QStringLiteral("m1"))), QString());
            }
            QCOMPARE(outcomeOf(r.f.api->client<ExpensesApi>().deleteMailItem(QStringLiteral("m2"))), QString());
            AppChanges::of(*r.m).announce(ApiChange::on({ApiRoot::CLIENTS}));
            QCOMPARE(changes.total(), 0);
        }
        QCOMPARE(changes.total(), 1);
        QCOMPARE(described(changes.seen.first()), QStringLiteral("clients,expenses"));
        // A hold that outlives its model is harmless.
        auto *late = new AppChanges::Hold(AppChanges::of(*r.m));
        r.f.model.reset();
        delete late;
    }

    // The caller went away while the write was out: the server took it all the
    // same, so it is announced.
    void writeWhoseCallerWentIsAnnounced()
    {
        Ready r;
        QVERIFY(r.start());
        const ChangeLog changes(*r.m);
        r.f.server.on("PUT", "/api/expenses/e1", json(R"({"expense":{"id":"e1"}})").after(200));
        Task<Expense> writing = r.f.api->client<ExpensesApi>().updateExpense(QStringLiteral("e1"), ExpenseInput());
        QVERIFY(until([&] { return r.f.count("PUT", "/api/expenses/e1") == 1; }));
        writing.cancel();
        QCOMPARE(outcomeOf(std::move(writing)), QStringLiteral("cancelled"));
        QCOMPARE(changes.count(ApiRoot::EXPENSES), 1);
    }
};

PELVO_TEST_GUILESS_MAIN(TestAppModelChanges)
#include "tst_appmodel_changes.moc"
