// The cases' page as the store holds it once the cases list has gone, walked over
// the demo's law office: a case's late invoice paid in full by a receipt issued
// elsewhere (its answer given or lost on the way back) is paid on the page the
// store holds, read again on its own, and on the page it gives next, so the alerts
// panel opened then no longer says the case is late, as on a page read afresh.

#include "core/ui/AppModelTestSupport.h"
#include "tests/TestMain.h"
#include "tests/server/CutRelay.h"

#include "Core/data/api/DocIssue.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/records/CasesPage.h"
#include "Core/data/records/DocDetail.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/alerts/AlertsModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/cases/CasesStore.h"
#include "Core/ui/docs/DocScreenLogic.h"

#include <QDateTime>

#include <algorithm>

// Named, so that its names stay apart from the folder's other files in a batch.
namespace CasesFollow {

using namespace ModelTest;

const QString LATE_CASE = QStringLiteral("case-1");
const QString LATE_INVOICE = QStringLiteral("d-c1");
// 28 December 2026, ten in the morning in Israel.
const QDateTime FOLLOW_DAY(QDate(2026, 12, 28), QTime(8, 0), Qt::UTC);

// Whether the page alerts that the case is late.
bool alertsLate(const CasesPage &page)
{
    return std::any_of(page.alerts.cbegin(), page.alerts.cend(),
                       [](const CaseAlert &a) { return a.kind != u"month" && a.caseId == LATE_CASE; });
}

} // namespace CasesFollow

class TstCasesFollow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    void paidElsewhereAlertsNoMore_data();
    void paidElsewhereAlertsNoMore();
};

void TstCasesFollow::paidElsewhereAlertsNoMore_data()
{
    QTest::addColumn<bool>("lost");
    QTest::newRow("answered") << false;
    QTest::newRow("the issue's answer lost") << true;
}

void TstCasesFollow::paidElsewhereAlertsNoMore()
{
    using namespace CasesFollow;
    QFETCH(bool, lost);
    std::unique_ptr<Fixture> f;
    beginDemoCase(f, FOLLOW_DAY);
    CutRelay relay; // outlives the program's last request (ended below)
    AppModel *app = readyDemoThroughIn(*f, relay, QString::fromLatin1(DemoService::LAW_BUSINESS));
    QVERIFY(app);

    // The cases list read its page, then went.
    CasesStore &store = AppStores::of(*app).cases();
    store.loadCases(true);
    QVERIFY(until([&] { return store.cases().has_value() && f->server.waitForIdle(); }));
    settle();
    QVERIFY(alertsLate(*store.cases()));

    // A receipt for all the late invoice owes, made from it and issued elsewhere.
    DocsApi &api = apiOf<DocsApi>(*app);
    const DocDetail invoice = Async::waitFor(api.document(LATE_INVOICE));
    QList<std::pair<QString, Json>> body = followDraft(invoice, QStringLiteral("receipt"), BusinessStore::of(*app).business()).entries();
    body.append({QStringLiteral("payments"),
                 JValue(QList<JObj>{obj({{"methodKey", "transfer"},
                                         {"amount", plainAmount(invoice.doc.total - invoice.doc.paidTotal)},
                                         {"paidDate", israelToday().toString()}})})
                     .toJson()});
    const QString receipt = Async::waitFor(api.createDocument(JObj(body)));
    if (lost)
        relay.cutNextWrite(CutRelay::Cut::close, "/api/documents/" + receipt.toUtf8() + "/issue");
    QCOMPARE(outcomeOf(issueDocument(api, receipt, obj({{"issueDate", israelToday().toString()}}))),
             lost ? QStringLiteral("outcome_unknown") : QString());
    QCOMPARE(relay.cuts(), lost ? 1 : 0);
    QCOMPARE(Async::waitFor(api.document(receipt)).doc.status, QStringLiteral("issued"));
    // The page held is read again on its own.
    QVERIFY(until([&] { return store.cases() && !alertsLate(*store.cases()) && f->server.waitForIdle(); }));
    settle();

    // The alerts panel opens: the page it draws from has the case paid.
    ModelPtr<AlertsModel> alerts(new AlertsModel(*app));
    alerts->appear();
    QVERIFY(until([&] { return store.cases().has_value() && f->server.waitForIdle(); }));
    settle();
    QVERIFY(!alertsLate(*store.cases()));
    alerts.reset();
    QVERIFY(endDemoCase(f, app));
}

PELVO_TEST_GUILESS_MAIN(TstCasesFollow)
#include "tst_casesfollow.moc"
