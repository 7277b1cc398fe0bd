// A credit note that cancels its invoice, walked through the models over the demo
// as a person does it: invoice 100 of the first business (₪2,360, open) credited
// from its page with "ביטול העסקה" and issued in the editor. The invoice then reads
// cancelled, and no longer open, on the documents list, home, the client's page,
// the clients list, the widget's figures and the books' clients account: with every answer, with the answer of
// the issue or of the cancel lost, and with the cancel refused, which the credit
// note's page then offers again until it is done (the credit note alone has taken
// all the invoice waited for off it meanwhile).

#include "core/ui/AppModelTestSupport.h"
#include "core/ui/BooksOwed.h"

#include "Core/data/api/ClientsApi.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/HomeApi.h"
#include "Core/data/records/DocDetail.h"
#include "Core/ui/clients/ClientModel.h"
#include "Core/ui/clients/ClientPageLogic.h"
#include "Core/ui/docs/DocModel.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/docs/DocsModel.h"
#include "Core/ui/editor/EditorModel.h"
#include "Core/ui/home/HomeFigures.h"
#include "Core/ui/home/HomeModel.h"
#include "Core/ui/ModelApi.h"
#include "tests/TestMain.h"
#include "tests/server/CutRelay.h"
#include "tests/server/DemoLinks.h"

#include <QDateTime>

using namespace ModelTest;

namespace {

const QDateTime CREDIT_DAY(QDate(2031, 3, 10), QTime(9, 0), Qt::UTC);
const QString INVOICE = QString::fromLatin1(DemoLinks::OPEN_INVOICE); // number 100
const QString CLIENT = QString::fromLatin1(DemoLinks::LINK_CLIENT);
const Decimal INVOICE_TOTAL(2360);

// The invoice as each screen that shows it has it.
struct Seen
{
    QString status;       // the documents list's pill
    Decimal listedOpen;   // what the list holds open on it
    Decimal homeOpen;     // home's open charges
    Decimal clientOpen;   // the client's page
    Decimal clientsOpen;  // the client's row of the clients list
    Decimal widgetOpen;   // the desktop widget's open charges
    Decimal booksOwed;    // the books' clients account
};

std::optional<Seen> seenOn(AppModel &app)
{
    Seen s;
    const LocalDate today = israelToday();
    ModelPtr<DocsModel> list(new DocsModel(app));
    list->load();
    if (!until([&] { return list->docs().has_value(); }))
        return std::nullopt;
    for (const Doc &d : *list->docs()) {
        if (d.id == INVOICE) {
            s.status = statusOf(d, today).text;
            s.listedOpen = openAmountOf(d);
        }
    }
    ModelPtr<HomeModel> home(new HomeModel(app));
    home->load();
    if (!until([&] { return home->docs().has_value(); }))
        return std::nullopt;
    s.homeOpen = HomeFigures::of(*home->docs(), std::nullopt, 12, true, {}, today, false, false).openSum;
    ModelPtr<ClientModel> client(new ClientModel(app, CLIENT));
    client->load();
    if (!until([&] { return client->docs().has_value() && client->client().has_value(); }))
        return std::nullopt;
    s.clientOpen = ClientDocsView::of(*client->docs(), false, false, {}, client->client(), today.toString()).open;
    for (const Client &c : Async::waitFor(apiOf<ClientsApi>(app).clients())) {
        if (c.id == CLIENT)
            s.clientsOpen = c.openTotal.value_or(Decimal());
    }
    const JObj widget = Async::waitFor(apiOf<HomeApi>(app).widgetSummary());
    s.widgetOpen = widget.dec("open").value_or(Decimal());
    const std::optional<Decimal> owed = booksClientsClosing(app);
    if (!owed)
        return std::nullopt;
    s.booksOwed = *owed;
    return s;
}

QString differences(const Seen &was, const Seen &now, const Decimal &less)
{
    QStringList wrong;
    const auto check = [&](const char *what, const Decimal &before, const Decimal &after) {
        if (after != before - less)
            wrong << QStringLiteral("%1 %2 → %3").arg(QLatin1String(what), before.toString(), after.toString());
    };
    check("list", was.listedOpen, now.listedOpen);
    check("home", was.homeOpen, now.homeOpen);
    check("client", was.clientOpen, now.clientOpen);
    check("clients", was.clientsOpen, now.clientsOpen);
    check("widget", was.widgetOpen, now.widgetOpen);
    check("books", was.booksOwed, now.booksOwed);
    return wrong.join(QStringLiteral("; "));
}

} // namespace

class TestEditorCredit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    void creditCancelsItsInvoiceEverywhere_data();
    void creditCancelsItsInvoiceEverywhere();
};

void TestEditorCredit::creditCancelsItsInvoiceEverywhere_data()
{
    QTest::addColumn<QByteArray>("lost");      // the write whose answer is lost, if any
    QTest::addColumn<bool>("refused");         // the editor's cancel is refused once
    QTest::addColumn<bool>("pageAnswerLost");  // the page's cancel loses its answer

    QTest::newRow("every answer") << QByteArray() << false << false;
    QTest::newRow("the cancel's answer lost") << QByteArray("cancel") << false << false;
    QTest::newRow("the issue's answer lost") << QByteArray("issue") << false << false;
    QTest::newRow("the cancel refused, then offered on the credit note's page") << QByteArray() << true << false;
    QTest::newRow("the cancel refused, then offered again with its answer lost") << QByteArray() << true << true;
}

void TestEditorCredit::creditCancelsItsInvoiceEverywhere()
{
    QFETCH(QByteArray, lost);
    QFETCH(bool, refused);
    QFETCH(bool, pageAnswerLost);
    std::unique_ptr<Fixture> f;
    beginDemoCase(f, CREDIT_DAY);
    CutRelay relay;
    AppModel *app = readyDemoThrough(*f, relay);
    QVERIFY(app);
    const std::optional<Seen> before = seenOn(*app);
    QVERIFY(before);
    QCOMPARE(before->listedOpen, INVOICE_TOTAL);

    // The credit note, made from the invoice's page.
    QString creditId;
    {
        ModelPtr<DocModel> invoice(new DocModel(*app, INVOICE));
        connect(invoice.get(), &DocModel::draftMade, this, [&](const QString &id) { creditId = id; });
        invoice->load();
        QVERIFY(until([&] { return invoice->loaded(); }));
        invoice->creditDoc(*invoice->detail());
        QVERIFY(until([&] { return !creditId.isEmpty(); }));
    }
    const QByteArray cancelPath = "/api/documents/" + INVOICE.toUtf8() + "/cancel";
    const QByteArray issuePath = "/api/documents/" + creditId.toUtf8() + "/issue";
    if (lost == "cancel")
        relay.cutNextWrite(CutRelay::Cut::close, cancelPath);
    else if (lost == "issue")
        relay.cutNextWrite(CutRelay::Cut::close, issuePath);
    if (refused)
        f->server.queue("POST", cancelPath, {ScriptedReply::error(503, "down", QStringLiteral("השרת לא זמין"))});

    auto editor = std::make_shared<EditorModel>(*app, creditId);
    editor->start();
    QVERIFY(until([&] { return editor->detail().has_value() && editor->client().has_value(); }));
    editor->creditPart().pickCreditReason(QStringLiteral("ביטול העסקה"));
    Async::waitFor(editor->cancelOriginalDefault());
    QVERIFY(editor->cancelOriginal());
    editor->mailPart().setSendEmail(false);
    QCOMPARE(editor->issueBlocker(), std::nullopt);
    const EditorModel::IssueOutcome outcome = Async::waitFor(editor->issue());
    editor.reset();
    QCOMPARE(int(outcome.kind), int(EditorModel::IssueOutcome::Kind::Issued));
    QCOMPARE(relay.cuts(), lost.isEmpty() ? 0 : 1);
    QCOMPARE(f->server.requestsTo("POST", issuePath).size(), 1);
    QVERIFY(f->server.waitForIdle());
    settle();

    if (!refused) {
        QVERIFY2(outcome.text.endsWith(QStringLiteral(" · המסמך המקורי סומן כמבוטל")), qPrintable(outcome.text));
        QCOMPARE(f->server.requestsTo("POST", cancelPath).size(), 1); // never sent twice
    } else {
        QVERIFY2(outcome.text.endsWith(QStringLiteral(" · המסמך המקורי לא סומן כמבוטל: השרת לא זמין")),
                 qPrintable(outcome.text));
        // Half done: the invoice stands, not cancelled, beside the credit note, which
        // has taken all it waited for off it on every screen.
        const std::optional<Seen> half = seenOn(*app);
        QVERIFY(half);
        QCOMPARE(differences(*before, *half, INVOICE_TOTAL), QString());
        QCOMPARE(Async::waitFor(apiOf<DocsApi>(*app).document(INVOICE)).doc.status, QStringLiteral("issued"));
        // The credit note's page, where the editor leaves the user, offers the cancel.
        ModelPtr<DocModel> page(new DocModel(*app, creditId));
        page->load();
        QVERIFY(until([&] { return page->loaded() && page->baseLeft().has_value(); }));
        QCOMPARE(page->baseLeft()->id, INVOICE);
        if (pageAnswerLost)
            relay.cutNextWrite(CutRelay::Cut::close, cancelPath);
        page->cancelBase();
        QVERIFY(until([&] { return !page->busy() && !page->baseLeft().has_value(); }));
        QCOMPARE(toastText(*app), pageAnswerLost ? QStringLiteral("ייתכן שהפעולה נרשמה: בודקים…")
                                                 : QStringLiteral("המסמך המקורי סומן כמבוטל"));
        QCOMPARE(f->server.requestsTo("POST", cancelPath).size(), 2);
    }

    // One state on every screen: the invoice cancelled, its ₪2,360 open no more.
    const std::optional<Seen> after = seenOn(*app);
    QVERIFY(after);
    QCOMPARE(differences(*before, *after, INVOICE_TOTAL), QString());
    QCOMPARE(after->status, QStringLiteral("סגור"));
    QCOMPARE(after->listedOpen, Decimal());
    ModelPtr<DocModel> credit(new DocModel(*app, creditId));
    credit->load();
    QVERIFY(until([&] { return credit->loaded(); }));
    QVERIFY(f->server.waitForIdle());
    settle();
    QVERIFY(!credit->baseLeft().has_value());
    credit.reset();
    QVERIFY(endDemoCase(f, app));
}

PELVO_TEST_GUILESS_MAIN(TestEditorCredit)
#include "tst_editorcredit.moc"
