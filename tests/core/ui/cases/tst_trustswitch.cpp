// Client money deposited from a case's sheet on a slow server, the user switching
// to another business before its answer comes, walked through the models over the
// demo's law office: the server takes the deposit (the demo records it) and holds
// its answer until the other business is open, the sheet having gone with the
// office's page. The answer that comes then tells nothing in the business now open
// (the toast stays the switch's, the opener hears nothing), and the deposit was
// recorded once.

#include "core/ui/AppModelTestSupport.h"
#include "tests/TestMain.h"

#include "Core/data/api/CasesApi.h"
#include "Core/data/records/LegalCase.h"
#include "Core/ui/cases/TrustModel.h"

#include <QDateTime>

// Named, so that its names stay apart from the folder's other files in a batch.
namespace TrustSwitch {

using namespace ModelTest;

const QString OFFICE = QString::fromLatin1(DemoService::LAW_BUSINESS);
const QString CASE = QStringLiteral("case-1");
const QByteArray MOVE_PATH = "/api/cases/case-1/trust";
// 14 January 2027, nine in the morning in Israel.
const QDateTime DAY(QDate(2027, 1, 14), QTime(7, 0), Qt::UTC);

} // namespace TrustSwitch

class TstTrustSwitch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    void depositAnsweredAfterTheSwitchTellsNothing();
};

void TstTrustSwitch::depositAnsweredAfterTheSwitchTellsNothing()
{
    using namespace TrustSwitch;
    std::unique_ptr<Fixture> f;
    beginDemoCase(f, DAY);
    AppModel *app = readyDemoIn(*f, OFFICE);
    QVERIFY(app);
    const CaseReply read = Async::waitFor(f->api->client<CasesApi>().legalCase(CASE));
    QVERIFY(read.lcase);
    const qsizetype movesBefore = read.lcase->moves.size();

    ModelPtr<TrustModel> sheet(new TrustModel(*app, *read.lcase, true, QStringLiteral("deposit")));
    TrustForm form = sheet->form();
    form.kind = QStringLiteral("deposit");
    form.purpose = QStringLiteral("fees");
    form.amount = QStringLiteral("500");
    form.party = QStringLiteral("דני כהן");
    form.ref = QStringLiteral("4471");
    sheet->setForm(form);
    int answers = 0;
    f->server.holdAnswers("POST", MOVE_PATH);
    sheet->save([&](const CaseReply &) { ++answers; });
    QVERIFY(until([&] { return f->server.heldAnswers().size() == 1; }));

    // The sheet goes with the office's page, its write going on.
    QVERIFY(switchedToStudio(*f, *app, [&] { sheet.reset(); }));

    QCOMPARE(f->server.releaseHeld(), 1);
    QVERIFY(settle());
    QCOMPARE(toastText(*app), STUDIO_SWITCHED);
    QCOMPARE(answers, 0);
    QCOMPARE(f->server.madeBy("POST", MOVE_PATH), 1);

    // Back in the office, the case holds the deposit once.
    QVERIFY(switchedDemo(*f, app, OFFICE));
    const CaseReply held = Async::waitFor(f->api->client<CasesApi>().legalCase(CASE));
    QVERIFY(held.lcase);
    QCOMPARE(held.lcase->moves.size(), movesBefore + 1);
    QVERIFY(endDemoCase(f, app));
}

PELVO_TEST_MAIN(TstTrustSwitch)

#include "tst_trustswitch.moc"
