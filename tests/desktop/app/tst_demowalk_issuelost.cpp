// A receipt issued from the editor while the demo's server hangs, walked through the
// program's models against the studio on real sockets: the issue's answer is lost,
// and so are the answers of the reads after it, as a server that hangs loses them.
// The editor's page, which says that the issue may have been made and that it is
// checking (never that it issued), reads the draft again until the server answers,
// tells the receipt issued, and sends the issue once; the invoice's page and the
// documents list then agree that the invoice is paid by that one receipt.

#include "core/ui/AppModelTestSupport.h"
#include "tests/TestClock.h"
#include "tests/TestMain.h"
#include "tests/server/CutRelay.h"
#include "tests/server/DemoLinks.h"

#include "Core/FakeClock.h"
#include "Core/data/records/DocDetail.h"
#include "Core/ui/docs/DocModel.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/docs/DocsModel.h"
#include "Core/ui/editor/EditorModel.h"
#include "Core/ui/editor/EditorPaymentsPart.h"
#include "Desktop/Editor/MEditor.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"

#include <QDateTime>

#include <algorithm>

using namespace ModelTest;

namespace {

// 10 March 2031, eleven in the morning in Israel.
const QDateTime HANG_DAY(QDate(2031, 3, 10), QTime(9, 0), Qt::UTC);

} // namespace

class TestIssueLostWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    void receiptIssuedWhileTheServerHangs();
};

void TestIssueLostWalk::receiptIssuedWhileTheServerHangs()
{
    using namespace std::chrono_literals;
    std::unique_ptr<Fixture> f;
    beginDemoCase(f, HANG_DAY);
    CutRelay relay;
    AppModel *app = readyDemoThrough(*f, relay);
    QVERIFY(app);
    const QString invoiceId = QString::fromLatin1(DemoLinks::OPEN_INVOICE);

    // The receipt made on the invoice's page, as its button makes it.
    QString id;
    {
        ModelPtr<DocModel> invoice(new DocModel(*app, invoiceId));
        connect(invoice.get(), &DocModel::draftMade, this, [&](const QString &made) { id = made; });
        invoice->load();
        QVERIFY(until([&] { return invoice->loaded(); }));
        QCOMPARE(plainAmount(openAmountOf(invoice->detail()->doc)), QStringLiteral("2360"));
        invoice->receiptDoc(*invoice->detail());
        QVERIFY(until([&] { return !id.isEmpty(); }));
    }
    {
        MRouter router;
        MEditor page(*app, router, MScreen::editor(id));
        page.resize(1100, 1200);
        page.show();
        const std::shared_ptr<EditorModel> editor = page.model();
        QVERIFY(until([&] { return editor->detail().has_value() && editor->client().has_value(); }));
        // The open payment row holds what the invoice owes, closed as its button closes it.
        if (editor->paymentsPart().editPay() < 0)
            editor->paymentsPart().openPay(0);
        editor->paymentsPart().editPayAmount(QStringLiteral("2360"));
        editor->paymentsPart().commitPay();
        const EditorPaymentsPart &pays = editor->paymentsPart();
        QVERIFY(until([&] { return pays.payments().size() == 1 && pays.editPay() < 0 && !editor->saving() && !editor->dirty(); }));
        QVERIFY(f->server.waitForIdle());
        settle();
        QCOMPARE(editor->issueBlocker(), std::nullopt);
        editor->numberingPart().setIssueDate(israelToday());
        editor->mailPart().setSendEmail(false);

        FakeClock clock;
        const QByteArray path = "/api/documents/" + id.toUtf8();
        const QByteArray issuePath = path + "/issue";
        relay.cutNextWrite(CutRelay::Cut::gatewayTimeout, issuePath);
        relay.cutNextReads(2, CutRelay::Cut::gatewayTimeout, path);
        auto issuing = editor->issue();
        // The issue's answer lost, the page says the issue may have been made while
        // it reads the draft again, and not that it issued.
        const QString checking = QStringLiteral("ייתכן שהפעולה נרשמה: בודקים…");
        QVERIFY(until([&] { return editor->issueChecking().has_value(); }));
        QCOMPARE(*editor->issueChecking(), checking);
        QVERIFY(until([&] { return page.barText() == checking; }));
        QVERIFY(editor->issuing());
        // Each read that got no answer is followed by a pause, and then a read again.
        QVERIFY(TestClock::advance(clock, 2s));
        QCOMPARE(page.barText(), checking);
        QVERIFY(TestClock::advance(clock, 4s));
        const EditorModel::IssueOutcome outcome = Async::waitFor(std::move(issuing));
        QVERIFY2(outcome.kind == EditorModel::IssueOutcome::Kind::Issued, qPrintable(outcome.text));
        QVERIFY(outcome.text.startsWith(QStringLiteral("קבלה | ")));
        QCOMPARE(relay.cuts(), 3);
        QCOMPARE(f->count("POST", issuePath), 1);
        QVERIFY(!editor->issuing());
        QVERIFY(!editor->issueChecking());
        QCOMPARE(page.barText(), QString());
    }
    settle();

    // The invoice's page and the documents list say the same: paid, by one receipt.
    ModelPtr<DocModel> invoice(new DocModel(*app, invoiceId));
    invoice->load();
    QVERIFY(until([&] { return invoice->loaded(); }));
    QCOMPARE(openAmountOf(invoice->detail()->doc).signum(), 0);
    ModelPtr<DocsModel> list(new DocsModel(*app));
    list->load();
    QVERIFY(until([&] { return list->docs().has_value(); }));
    const QList<Doc> &docs = *list->docs();
    const auto listed = std::find_if(docs.cbegin(), docs.cend(), [&](const Doc &d) { return d.id == invoiceId; });
    QVERIFY(listed != docs.cend());
    QCOMPARE(openAmountOf(*listed).signum(), 0);
    QCOMPARE(std::count_if(docs.cbegin(), docs.cend(),
                           [&](const Doc &d) { return d.id == id && d.status == u"issued"; }),
             1);
    QVERIFY(endDemoCase(f, app));
}

PELVO_TEST_MAIN(TestIssueLostWalk)
#include "tst_demowalk_issuelost.moc"
