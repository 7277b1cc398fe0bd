// A walk through the program in the demo's law office: a client's phone and name
// changed in its card are what the clients list holds after it reads again, what
// the client's page shows and the name its case carries in the cases list.

#include "core/ui/AppModelTestSupport.h"
#include "desktop/AppTestSupport.h"
#include "desktop/ClientFormRig.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"

#include "Core/data/records/CasesPage.h"
#include "Core/data/records/LegalCase.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/cases/CasesModel.h"
#include "Core/ui/clients/ClientFormValues.h"
#include "Core/ui/clients/ClientModel.h"
#include "Desktop/Clients/ClientSheetKit.h"
#include "Desktop/Clients/MClientForm.h"
#include "Desktop/Docs/LiftBtn.h"

#include <QDateTime>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <memory>

using namespace ModelTest;

namespace {

// 28 December 2026, ten in the morning in Israel.
const QDateTime LAW_CLIENTS_DAY(QDate(2026, 12, 28), QTime(8, 0), Qt::UTC);

std::optional<Client> lawClientIn(const QList<Client> &list, const QString &id)
{
    const auto at = std::find_if(list.cbegin(), list.cend(), [&](const Client &c) { return c.id == id; });
    return at == list.cend() ? std::nullopt : std::optional<Client>(*at);
}

} // namespace

class TestLawClientsWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTest::setUp(); }
    void init() { DemoCalendar::set(LAW_CLIENTS_DAY); }
    void cleanup() { DemoCalendar::clear(); }
    void cardEditShowsInTheListThePageAndTheCase_data();
    void cardEditShowsInTheListThePageAndTheCase();
};

void TestLawClientsWalk::cardEditShowsInTheListThePageAndTheCase_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("caseId");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("name"); // empty: the name stays
    QTest::newRow("a new phone") << "c-law-case-1" << "case-1" << "054-7788990" << QString();
    QTest::newRow("a new phone and name") << "c-law-case-2" << "case-2" << "050-1122334"
                                          << QStringLiteral("רונית אלמוג-שגב");
}

void TestLawClientsWalk::cardEditShowsInTheListThePageAndTheCase()
{
    QFETCH(QString, client);
    QFETCH(QString, caseId);
    QFETCH(QString, phone);
    QFETCH(QString, name);
    useMemoryDefaults();
    Fixture f;
    AppModel *app = readyDemoIn(f, QString::fromLatin1(DemoService::LAW_BUSINESS));
    QVERIFY(app);
    const std::optional<Client> before = lawClientIn(Async::waitFor(apiOf<ClientsApi>(*app).clients()), client);
    QVERIFY(before);
    QVERIFY(before->phone != phone);
    const QString expectedName = name.isEmpty() ? before->name : name;

    {
        ClientFormRig rig(*app, *before);
        rig.form.field(QStringLiteral("phone"))->setText(phone);
        if (!name.isEmpty())
            rig.form.field(QStringLiteral("name"))->setText(name);
        QVERIFY(rig.edits);
        QVERIFY(!rig.form.saveButton()->disabled());
        const int puts = int(f.server.requestsTo("PUT", "/api/clients/*").size());
        rig.form.save();
        QVERIFY(until([&] { return !rig.saved.isEmpty(); }));
        QCOMPARE(f.server.requestsTo("PUT", "/api/clients/*").size(), puts + 1);
        QVERIFY(!rig.edits);
        settle();
    }

    // The list read again holds the card's values.
    const std::optional<Client> listed = lawClientIn(Async::waitFor(apiOf<ClientsApi>(*app).clients()), client);
    QVERIFY(listed);
    QCOMPARE(listed->phone, phone);
    QCOMPARE(listed->name, expectedName);
    QCOMPARE(listed->taxId, before->taxId);

    // The client's page shows them.
    ModelPtr<ClientModel> page(new ClientModel(*app, client));
    page->load();
    QVERIFY(until([&] { return page->client() && page->client()->phone == phone; }));
    QCOMPARE(page->client()->name, expectedName);

    // The case names its client as the list does, in a read of its own once what was
    // on its way has ended.
    settle();
    const int reads = f.count("GET", "/api/cases");
    ModelPtr<CasesModel> cases(new CasesModel(*app));
    cases->load();
    QVERIFY(until([&] { return f.count("GET", "/api/cases") > reads && f.server.waitForIdle(); }));
    settle();
    const CasesPage shown = cases->page().value_or(CasesPage());
    const auto at = std::find_if(shown.cases.cbegin(), shown.cases.cend(), [&](const LegalCase &c) { return c.id == caseId; });
    QVERIFY(at != shown.cases.cend());
    QCOMPARE(at->clientName, expectedName);
    QVERIFY(f.server.waitForIdle());
    settle();
}

PELVO_TEST_MAIN(TestLawClientsWalk)
#include "tst_demowalk_lawclients.moc"
