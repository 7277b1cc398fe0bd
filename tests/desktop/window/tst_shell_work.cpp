// A new user's work over the demo business, in the window with its tabs: a new
// client's tax invoice saved as a draft, issued, sent, paid by a receipt and the
// receipt linked to a bank transaction. Each step shows wherever the program lists
// it, in tabs that stayed open all along: the income documents and drafts lists,
// the home's documents card, the client's page and the bank page.

#include "Core/Task.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/bank/BankModel.h"
#include "Core/ui/clients/ClientModel.h"
#include "Core/ui/docs/DocModel.h"
#include "Core/ui/docs/DocsModel.h"
#include "Core/ui/editor/EditorModel.h"
#include "Core/ui/home/HomeModel.h"
#include "Desktop/Bank/BankTxWindow.h"
#include "Desktop/Bank/MBank.h"
#include "Desktop/Clients/MClientPage.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Window/MShell.h"
#include "Desktop/Docs/DocPageRules.h"
#include "Desktop/Docs/MDocPage.h"
#include "Desktop/Docs/MDocPdfPane.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Docs/MPdfPages.h"
#include "Desktop/Docs/MSendSheet.h"
#include "Desktop/Docs/MDocsList.h"
#include "Desktop/Editor/MEditor.h"
#include "Desktop/Home/MHome.h"
#include "Desktop/Window/MScreenView.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Editor/Wizard/MWizType.h"
#include "Desktop/Editor/Wizard/WizTile.h"
#include "desktop/AppTestSupport.h"
#include "tests/TestMain.h"
#include "Core/ui/business/BusinessStore.h"

#include <QLineEdit>
#include <QTest>

using namespace AppTest;

namespace {

// The screen a tab shows now, as the class the test expects.
template<class Screen>
Screen *screenIn(const MShell &shell, const QUuid &tab)
{
    MScreenView *view = shell.screenOf(tab);
    return view ? qobject_cast<Screen *>(view->current()) : nullptr;
}

bool hasDoc(const QList<Doc> &docs, const QString &id, const QString &status)
{
    return std::any_of(docs.cbegin(), docs.cend(), [&](const Doc &d) { return d.id == id && d.status == status; });
}

// Where each list stands, in the tabs that stay open.
struct Tabs
{
    QUuid home, docs, drafts, client, bank;
};

// The PDF column of a newly issued document: a placeholder until the PDF's pages
// are drawn, then the pages (or a message); never an empty area meanwhile.
void pdfShowsAfterIssue(MDocPage &page)
{
    QVERIFY(until([&] { return page.pdfPane() != nullptr; })); // the page's spinner until its detail
    MDocPdfPane *pane = page.pdfPane();
    bool empty = false;
    const bool done = until(
        [&] {
            const bool pages = pane->realPages()->isVisible() && !pane->realPages()->pages().isEmpty();
            const bool error = pane->errorBox() && pane->errorBox()->isVisible();
            // What a person sees: a pane that is itself not on screen (its tab
            // being laid out again) shows no area at all, empty or not.
            if (pane->isVisible() && !pages && !error && !pane->placeholder()->isVisible())
                empty = true;
            return pages || error;
        });
    QVERIFY(!empty);
    QVERIFY(done);
    QCOMPARE(pane->showing(), QStringLiteral("real"));
}

// Links the receipt to an open credit on the bank page: the page offers it, and the
// row and the toast name it as the list does.
void linkOnBankPage(AppModel &app, MBank &cash, const Doc &receipt)
{
    const QList<BankTx> rows = cash.model().rows();
    const auto credit = std::find_if(rows.cbegin(), rows.cend(), [](const BankTx &t) {
        return t.credit && !t.document && !t.expense && !t.handled && !t.draftId;
    });
    QVERIFY(credit != rows.cend());
    const QString txId = credit->id;
    cash.setOpen(txId);
    BankTxWindow *window = cash.txWindow();
    QVERIFY(window);
    QVERIFY(until([&] { return window->sug().has_value(); }));
    const auto offered = std::find_if(window->sug()->documents.cbegin(), window->sug()->documents.cend(),
                                      [&](const SuggestDoc &d) { return d.id == receipt.id; });
    QVERIFY(offered != window->sug()->documents.cend());
    const QString label = offered->label();
    QVERIFY(label.endsWith(QString::number(*receipt.number)));
    cash.model().linkDocument(*credit, receipt.id);
    QVERIFY(until(
        [&] {
            for (const BankTx &t : cash.model().rows())
                if (t.id == txId)
                    return t.document && t.document->label() == label;
            return false;
        }));
    QCOMPARE(app.toast()->text, QStringLiteral("%1 שויך לתנועה").arg(label));
}

} // namespace

class TestShellWork : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        useLang(QStringLiteral("he"));
    }

    void newClientsWorkShowsInEveryList();
};

void TestShellWork::newClientsWorkShowsInEveryList()
{
    Fixture f;
    AppModel *app = readyDemo(f);
    QVERIFY(app);
    QVERIFY(until([&] { return BusinessStore::of(*app).catalog().has_value(); }));
    Client fresh;
    fresh.name = QStringLiteral("סטודיו נגה");
    fresh.email = QStringLiteral("noga@example.com");
    const QString clientId = Async::waitFor(apiOf<ClientsApi>(*app).createClient(fresh));
    QVERIFY(!clientId.isEmpty());

    MRouter router;
    MShell shell(*app, router);
    shell.resize(1280, 820);
    shell.show();
    Tabs tabs;
    tabs.home = router.active();
    const auto open = [&router](const MScreen &screen) {
        router.newTab(screen);
        return router.active();
    };
    tabs.docs = open(MScreen(MScreen::Kind::docs));
    tabs.drafts = open(MScreen(MScreen::Kind::drafts));
    tabs.client = open(MScreen::client(clientId));
    tabs.bank = open(MScreen(MScreen::Kind::cash));
    const auto home = [&] { return screenIn<MHome>(shell, tabs.home); };
    const auto docs = [&] { return screenIn<MDocsList>(shell, tabs.docs); };
    const auto drafts = [&] { return screenIn<MDocsList>(shell, tabs.drafts); };
    const auto client = [&] { return screenIn<MClientPage>(shell, tabs.client); };
    const auto bank = [&] { return screenIn<MBank>(shell, tabs.bank); };
    // Each tab is shown once, as a person clicks through them, and loads.
    for (const QUuid &tab : {tabs.home, tabs.docs, tabs.drafts, tabs.client, tabs.bank}) {
        router.select(tab);
        QCoreApplication::processEvents();
    }
    QVERIFY(home() && docs() && drafts() && client() && bank());
    QVERIFY(until([&] { return home()->model().docs().has_value(); }));
    QVERIFY(until([&] { return docs()->model().shown().has_value(); }));
    QVERIFY(until([&] { return drafts()->model().shown().has_value(); }));
    QVERIFY(until([&] { return client()->model().docs().has_value(); }));
    QVERIFY(until([&] { return bank()->model().loaded(); }));
    QVERIFY(client()->model().docs()->isEmpty());

    // The work goes on in a tab of its own: the type step of the new client, a tax
    // invoice, a line, saved as a draft.
    const QUuid work = open(MScreen::wtype(clientId));
    MWizType *wizard = screenIn<MWizType>(shell, work);
    QVERIFY(wizard);
    QVERIFY(until([&] { return wizard->tile(QStringLiteral("tax_invoice")) != nullptr; }));
    wizard->tile(QStringLiteral("tax_invoice"))->click();
    QVERIFY(until([&] { return screenIn<MEditor>(shell, work) != nullptr; }));
    MEditor *editor = screenIn<MEditor>(shell, work);
    const std::shared_ptr<EditorModel> model = editor->model();
    QVERIFY(until([&] { return model->detail().has_value(); }));
    const QString id = model->docId();
    QTest::mouseClick(editor->addLineButton(), Qt::LeftButton);
    model->linesPart().editLineDesc(QStringLiteral("עיצוב מיתוג"));
    LineBuf line = model->linesPart().lineBuf();
    line.price = QStringLiteral("2400");
    model->linesPart().editLineBuf(line);
    model->linesPart().commitLine();
    QVERIFY(until([&] { return !model->dirty() && !model->saving() && model->linesPart().lines().size() == 1; }));

    // The draft: in the drafts list and on the client's page, not among the issued.
    const auto drawn = [&](const char *where, const std::function<bool()> &found) {
        return until(found) ? QString() : QString::fromLatin1(where);
    };
    QCOMPARE(drawn("drafts list", [&] { return hasDoc(drafts()->list(), id, QStringLiteral("draft")); }), QString());
    QCOMPARE(drawn("client page", [&] { return hasDoc(*client()->model().docs(), id, QStringLiteral("draft")); }),
             QString());
    QVERIFY(!hasDoc(docs()->list(), id, QStringLiteral("draft")));

    // Issued: it leaves the drafts and is listed with its number everywhere.
    model->numberingPart().setIssueDate(israelToday());
    model->mailPart().setSendEmail(false);
    editor->openSummary();
    QVERIFY2(editor->sheetKey() == u"issue", qPrintable(editor->issueError().value_or(QString())));
    editor->issue(false);
    QVERIFY(until([&] { return screenIn<MDocPage>(shell, work) != nullptr; }));
    QCOMPARE(drawn("income list", [&] { return hasDoc(docs()->list(), id, QStringLiteral("issued")); }), QString());
    QCOMPARE(drawn("home card", [&] { return hasDoc(home()->docRows(), id, QStringLiteral("issued")); }), QString());
    QCOMPARE(drawn("client page", [&] { return hasDoc(*client()->model().docs(), id, QStringLiteral("issued")); }),
             QString());
    QCOMPARE(drawn("drafts list gone", [&] { return !hasDoc(drafts()->list(), id, QStringLiteral("draft")); }),
             QString());
    const Doc issued = *std::find_if(docs()->list().cbegin(), docs()->list().cend(),
                                     [&](const Doc &d) { return d.id == id; });
    QVERIFY(issued.number.has_value());
    QCOMPARE(issued.clientName, fresh.name);
    QCOMPARE(issued.total.normalized().toString(), QStringLiteral("2832"));

    // Sent by e-mail: the page's delivery card says so at once.
    MDocPage *page = screenIn<MDocPage>(shell, work);
    pdfShowsAfterIssue(*page);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(until([&] { return page->model().detail().has_value(); }));
    QCOMPARE(DocPageRules::clientDelivery(*page->model().detail()), QStringLiteral("עוד לא נשלח"));
    page->setSendOpen(true);
    QVERIFY(until([&] { return page->sendSheet() != nullptr; }));
    page->sendSheet()->toField()->setText(fresh.email);
    page->sendSheet()->email();
    QVERIFY(until([&] { return DocPageRules::clientDelivery(*page->model().detail()) == u"נשלח"; }));

    // A receipt for the invoice, issued: it carries the invoice's amount and pays it.
    page->receiptDoc(*page->model().detail());
    QVERIFY(until([&] { return screenIn<MEditor>(shell, work) != nullptr; }));
    editor = screenIn<MEditor>(shell, work);
    const std::shared_ptr<EditorModel> receipt = editor->model();
    // Its payment opens filled with the invoice's open amount; "עדכון" takes it.
    QVERIFY(until([&] { return receipt->detail().has_value() && receipt->paymentsPart().payBuf().suggested; }));
    QCOMPARE(Decimal::strict(QString(receipt->paymentsPart().payBuf().amount).remove(u',')), std::optional<Decimal>(Decimal(2832)));
    QTest::mouseClick(editor->commitPayButton(), Qt::LeftButton);
    QVERIFY(until(
        [&] {
            const EditorPaymentsPart &pays = receipt->paymentsPart();
            return pays.payments().size() == 1 && pays.editPay() < 0 && !receipt->saving() && !receipt->dirty();
        }));
    QCOMPARE(receipt->paymentsPart().payments().first().amount, std::optional<Decimal>(Decimal(2832)));
    const QString receiptId = receipt->docId();
    receipt->numberingPart().setIssueDate(israelToday());
    receipt->mailPart().setSendEmail(false);
    editor->openSummary();
    QVERIFY2(editor->sheetKey() == u"issue", qPrintable(editor->issueError().value_or(QString())));
    editor->issue(false);
    QVERIFY(until([&] { return screenIn<MDocPage>(shell, work) != nullptr; }));
    QCOMPARE(drawn("receipt in income list",
                   [&] { return hasDoc(docs()->list(), receiptId, QStringLiteral("issued")); }),
             QString());
    QCOMPARE(drawn("receipt on client page",
                   [&] { return hasDoc(*client()->model().docs(), receiptId, QStringLiteral("issued")); }),
             QString());
    QCOMPARE(drawn("invoice paid", [&] {
                 const QList<Doc> listed = docs()->list();
                 const auto it = std::find_if(listed.cbegin(), listed.cend(), [&](const Doc &d) { return d.id == id; });
                 return it != listed.cend() && it->paidTotal == it->total;
             }),
             QString());

    // Linked to a bank transaction: the bank page's row names the receipt by its number.
    router.select(tabs.bank);
    const Doc listedReceipt = *std::find_if(docs()->list().cbegin(), docs()->list().cend(),
                                            [&](const Doc &d) { return d.id == receiptId; });
    linkOnBankPage(*app, *bank(), listedReceipt);
}

PELVO_TEST_MAIN(TestShellWork)
#include "tst_shell_work.moc"
