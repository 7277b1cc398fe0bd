// The documents list's actions: the rules behind them as tables (receipt body,
// file names of a bulk download, the CSV bytes, titles), then the actions driven
// on the demo business over the loopback server: one receipt over two open
// invoices, PDFs saved into a temporary folder (a fetch and a write failing on
// the way), the CSV export, the quick look, the side panel's unlinking, and the
// refusals and transport failures on the way.

#include "Core/LocalDate.h"
#include "Core/ui/AppStores.h"
#include "Core/data/I18n.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/docs/DocsListActions.h"
#include "Core/ui/docs/DocsListLogic.h"
#include "Core/ui/docs/DocsModel.h"
#include "Desktop/Desk/MPaintButton.h"
#include "Desktop/Desk/MDeskPanelBtn.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Docs/MDocsList.h"
#include "Desktop/Platform/FilePanels.h"
#include "Core/ui/docs/DeskPeek.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Screens/MTab.h"
#include "desktop/AppTestSupport.h"
#include "tests/AppModelTest.h"
#include "tests/CsvReading.h"
#include "tests/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace AppTest;

namespace {

// The parse result is dereferenced unchecked, so a literal passed here must be valid JSON with an
// object at its top.
Doc actionDocOf(const QByteArray &json)
{
    return Doc::of(*JsonParser::parse(json).asObj());
}

// An absent toast and an empty text both come back as an empty string. Tests that only ask for
// "some message" therefore clear the toast first and then check that this is not empty.
QString shownToast(AppModel &app)
{
    return app.toast() ? app.toast()->text : QString();
}

// The demo's documents of one kind, found in what the list shows.
QList<Doc> openBakeryInvoices(const MDocsList &list)
{
    // The client, the type, the issued status and isOpen all have to hold; the result keeps the
    // list's order. Callers that need exactly two invoices check the size themselves, since the
    // demo data decides it.
    QList<Doc> out;
    for (const Doc &d : list.list())
        if (d.clientId == u"c-demo-3" && d.type == u"tax_invoice" && d.status == u"issued" && isOpen(d))
            out.append(d);
    return out;
}

// Picks the first tax invoice with at least one manual link and returns a copy, so its links can
// still be read after the list has reloaded without them.
std::optional<Doc> linkedByHand(const MDocsList &list)
{
    for (const Doc &d : list.list())
        for (const DocLink &l : d.links)
            if (l.manual && d.type == u"tax_invoice")
                return d;
    return std::nullopt;
}

// An absent id gives nullopt, which is how the tests assert that an action is not offered. The
// action is returned by value, so it stays usable after the temporary list from barActs is gone.
std::optional<RowAct> actOf(const RowActs &acts, const QString &id)
{
    for (const RowAct &a : acts)
        if (a.id == id)
            return a;
    return std::nullopt;
}

// Points the process-wide file panel hooks at this test's app for one scope. QVERIFY and QCOMPARE
// return early on failure, so the cleanup sits in the destructor, where it runs on that path too.
struct Hooked
{
    explicit Hooked(AppModel &app) { FilePanels::hooks().model = &app; }
    // Replacing the whole Hooks value also drops the folder and saveAt lambdas set by the test.
    // They capture locals by reference and must not be called after the test function has
    // returned.
    ~Hooked() { FilePanels::hooks() = FilePanels::Hooks(); }
};

} // namespace

// Qt Test runs the private slots as tests and feeds a slot from its "_data" twin where there is
// one. The slots up to titles() check pure functions; the later ones build their own Fixture, so
// requests and selections do not carry over between them.
class TestDocsActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }
    // Runs before each test function and data row. The expected texts are Hebrew source strings,
    // so the language has to be put back here whatever an earlier test left behind.
    void init() { useLang(QStringLiteral("he")); }

    void uniqueNames_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("apart") << QStringList{"a.pdf", "b.pdf"} << QStringList{"a.pdf", "b.pdf"};
        // The first holder keeps its name and numbering starts at 2, placed before the extension.
        QTest::newRow("twice and thrice")
            << QStringList{"חשבונית 1.pdf", "חשבונית 1.pdf", "חשבונית 1.pdf"}
            << QStringList{"חשבונית 1.pdf", "חשבונית 1 (2).pdf", "חשבונית 1 (3).pdf"};
        // A literal "a (2).pdf" occupies that number. The third name, a.pdf, tries 2, finds it
        // used and ends up as "a (3).pdf".
        QTest::newRow("a name like a numbered one") << QStringList{"a.pdf", "a (2).pdf", "a.pdf"}
                                                    << QStringList{"a.pdf", "a (2).pdf", "a (3).pdf"};
        // Names differing only in case count as equal, because on a case-insensitive file system
        // a.pdf would land on top of A.pdf. The second file still keeps its own spelling.
        QTest::newRow("case apart is one name") << QStringList{"A.pdf", "a.pdf"} << QStringList{"A.pdf", "a (2).pdf"};
        // A leading point does not start an extension: ".hidden" becomes ".hidden (2)", not "
        // (2).hidden".
        QTest::newRow("no extension") << QStringList{"doc", "doc", ".hidden", ".hidden"}
                                      << QStringList{"doc", "doc (2)", ".hidden", ".hidden (2)"};
        QTest::newRow("last point only") << QStringList{"a.b.pdf", "a.b.pdf"} << QStringList{"a.b.pdf", "a.b (2).pdf"};
    }

    void uniqueNames()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, files);
        // The set is shared by the calls of one row: uniqueName records what it hands out, so the
        // result depends on the order of the names. A fresh set for each name would never find a
        // clash.
        QSet<QString> used;
        QStringList out;
        for (const QString &n : names)
            out.append(DocsListActions::uniqueName(n, used));
        QCOMPARE(out, files);
    }

    void receiptBodies_data()
    {
        QTest::addColumn<QList<QByteArray>>("docs");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QByteArray>("body");
        // Document b is given first, but a is dated a day earlier, so the body takes a's rate and
        // language: "3.60" is written as 3.6 and lang is "he". Document a has no openAmount, so
        // 200 - 50 = 150 is used; with b's 100.50 the payment is 250.5. The title lists the
        // numbers in the same order, 5 and then 7.
        QTest::newRow("earliest first, open amounts summed")
            << QList<QByteArray>{
                   R"({"id":"b","type":"tax_invoice","typeName":"חשבונית מס","status":"issued","number":7,"issueDate":"2025-03-02","clientId":"c1","currency":"USD","currencyRate":"3.70","lang":"en","total":"100.50","paidTotal":"0","openAmount":"100.50"})",
                   R"({"id":"a","type":"tax_invoice","typeName":"חשבונית מס","status":"issued","number":5,"issueDate":"2025-03-01","clientId":"c1","currency":"USD","currencyRate":"3.60","lang":"he","total":"200","paidTotal":"50"})"}
            << QStringLiteral("bank")
            << QByteArray(R"({"type":"receipt","clientId":"c1","currency":"USD","currencyRate":"3.6","lang":"he","title":"קבלה עבור חשבונית מס | 5, 7","receiptOf":["a","b"],"payments":[{"methodKey":"bank","amount":"250.5","paidDate":"2025-04-09"}]})");
        // Numbers are compared as numbers: 3 comes before 12, where a text comparison would put
        // "12" first. The documents name no currency, rate or language, so the body falls back to
        // ILS, 1 and "he". The sum 10.00 + 10.00 is written without trailing zeros as 20.
        QTest::newRow("same date: by number")
            << QList<QByteArray>{
                   R"({"id":"y","type":"proforma","typeName":"חשבון עסקה","status":"issued","number":12,"issueDate":"2025-03-01","clientId":"c1","total":"10.00","paidTotal":"0"})",
                   R"({"id":"x","type":"proforma","typeName":"חשבון עסקה","status":"issued","number":3,"issueDate":"2025-03-01","clientId":"c1","total":"10.00","paidTotal":"0"})"}
            << QStringLiteral("transfer")
            << QByteArray(R"({"type":"receipt","clientId":"c1","currency":"ILS","currencyRate":"1","lang":"he","title":"קבלה עבור חשבון עסקה | 3, 12","receiptOf":["x","y"],"payments":[{"methodKey":"transfer","amount":"20","paidDate":"2025-04-09"}]})");
    }

    void receiptBodies()
    {
        QFETCH(QList<QByteArray>, docs);
        QFETCH(QString, method);
        QFETCH(QByteArray, body);
        QList<Doc> picked;
        for (const QByteArray &d : docs)
            picked.append(actionDocOf(d));
        // receiptBody is given the list that receiptable has ordered, not the raw picks. The ids,
        // the title and the values taken from the first document all depend on that order.
        const auto ordered = receiptable(picked);
        QVERIFY(ordered);
        // The comparison is on the serialised text, so key order and number formatting are pinned
        // too. The date is passed in, which keeps paidDate independent of the day the test runs.
        QCOMPARE(DocsListActions::receiptBody(*ordered, method, LocalDate(2025, 4, 9)).description(), body);
    }

    void receiptMethods()
    {
        // The catalog holds "bank" alone. A method is kept when the catalog lists it; "cash" and
        // no method both give "transfer", even though this catalog does not list that one either.
        const Catalog catalog = Catalog::of(*JsonParser::parse(QByteArray(R"({"paymentMethods":[{"key":"bank","name":"העברה"}]})")).asObj());
        QCOMPARE(DocsListActions::receiptMethod(QStringLiteral("bank"), catalog), QStringLiteral("bank"));
        QCOMPARE(DocsListActions::receiptMethod(QStringLiteral("cash"), catalog), QStringLiteral("transfer"));
        QCOMPARE(DocsListActions::receiptMethod(std::nullopt, catalog), QStringLiteral("transfer"));
        // Without a catalog nothing can confirm the key, so even "bank" gives way to the fallback.
        QCOMPARE(DocsListActions::receiptMethod(QStringLiteral("bank"), std::nullopt), QStringLiteral("transfer"));
    }

    void csvBytes()
    {
        // The three documents cover different cells: a text number with quotes in the client name,
        // a credit invoice whose client name looks like a formula, and a draft receipt whose total
        // and paid total differ.
        const QList<Doc> docs{
            actionDocOf("{\"id\":\"1\",\"type\":\"tax_invoice\",\"typeName\":\"חשבונית מס\",\"status\":\"issued\",\"numberText\":\"A-1\",\"issueDate\":\"2025-03-01\",\"clientName\":\"דן \\\"הגדול\\\"\",\"total\":\"100.00\",\"paidTotal\":\"100.00\"}"),
            actionDocOf("{\"id\":\"2\",\"type\":\"credit_invoice\",\"typeName\":\"חשבונית זיכוי\",\"status\":\"issued\",\"number\":4,\"clientName\":\"=HYPERLINK(1)\",\"total\":\"40.50\",\"currency\":\"USD\"}"),
            actionDocOf(R"({"id":"3","type":"receipt","typeName":"קבלה","status":"draft","clientName":"-5","total":"90","paidTotal":"80"})"),
        };
        const LocalDate today(2025, 4, 9);
        const QByteArray all = DocsListActions::csv(docs, today);
        // The file opens with the three UTF-8 byte order mark bytes and ends without a line break.
        // Quotes are doubled inside a cell. A client name starting with "=" or "-" is wrapped as
        // ="..." so that a spreadsheet shows it as text instead of computing it. The credit
        // invoice's 40.50 turns into -40.5, and the receipt exports its paid 80, not its total 90.
        const QByteArray expected = QByteArray("\xEF\xBB\xBF")
            + QStringLiteral("מספר,תאריך,סוג,לקוח,סכום,מטבע,סטטוס\r\n"
                             "\"A-1\",\"2025-03-01\",\"חשבונית מס\",\"דן \"\"הגדול\"\"\",100,\"ILS\",\"סגור\"\r\n"
                             "\"4\",\"\",\"חשבונית זיכוי\",\"=\"\"=HYPERLINK(1)\"\"\",-40.5,\"USD\",\"פתוח\"\r\n"
                             "\"\",\"\",\"קבלה\",\"=\"\"-5\"\"\",80,\"ILS\",\"טיוטה\"")
                  .toUtf8();
        // Both sides are split into rows so that a mismatch points at the row instead of printing
        // the whole file.
        QCOMPARE(QString::fromUtf8(all).split(QStringLiteral("\r\n")), QString::fromUtf8(expected).split(QStringLiteral("\r\n")));
        // The server's currency is a text cell like any other: a quote and a comma in it keep the columns.
        const Doc odd = actionDocOf("{\"id\":\"9\",\"type\":\"tax_invoice\",\"status\":\"issued\",\"total\":\"1\","
                              "\"currency\":\"I\\\",S\"}");
        // mid(3) removes the byte order mark, which would otherwise stick to the first header
        // cell. Two rows are expected, the header and the document, and the currency is the sixth
        // column, index 5.
        const QList<QStringList> read = CsvReading::rows(QString::fromUtf8(DocsListActions::csv({odd}, today).mid(3)));
        QCOMPARE(read.size(), 2);
        QCOMPARE(read[1].size(), 7);
        QCOMPARE(read[1][5], QStringLiteral("I\",S"));
        // Picks narrow the export to themselves, in the given order.
        const QList<Doc> rows = DocsListActions::exportRows(docs, {QStringLiteral("3"), QStringLiteral("1")});
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].id, QStringLiteral("1"));
        QCOMPARE(DocsListActions::exportRows(docs, {}).size(), 3);
    }

    void titles()
    {
        const Doc draft = actionDocOf(R"({"type":"quote","typeName":"הצעת מחיר","status":"draft","clientName":"דנה"})");
        const Doc bare = actionDocOf(R"({"type":"receipt","typeName":"קבלה","status":"issued","clientName":"דנה"})");
        const Doc numbered = actionDocOf(R"({"type":"receipt","typeName":"קבלה","status":"issued","number":12,"clientName":"דנה"})");
        // A draft shows its type and client without a number part. An issued document that has no
        // number gets the draft word where the number would stand.
        QCOMPARE(DocsListActions::peekTitle(draft), QStringLiteral("הצעת מחיר · דנה"));
        QCOMPARE(DocsListActions::peekTitle(bare), QStringLiteral("קבלה | טיוטה · דנה"));
        QCOMPARE(DocsListActions::peekTitle(numbered), QStringLiteral("קבלה | 12 · דנה"));
        QCOMPARE(DocsListActions::savedToast(3, 3), QStringLiteral("3 מסמכים נשמרו"));
        QCOMPARE(DocsListActions::savedToast(2, 3), QStringLiteral("נשמרו 2 מתוך 3 מסמכים"));
        // A draft opens in the editor whatever the flag is; an issued document does so only when
        // the flag is true, as when it is opened from the drafts list in peekOpenMenu().
        QVERIFY(DocsListActions::opensInEditor(draft, false));
        QVERIFY(!DocsListActions::opensInEditor(bare, false));
        QVERIFY(DocsListActions::opensInEditor(bare, true));
        QCOMPARE(DocsListActions::savable({draft, bare}).size(), 1);
    }

    // One receipt over the bakery's two open invoices: the draft's body, the picks
    // cleared and the editor of the new draft in the same tab.
    void receiptOverTwoInvoices()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        // Locals are destroyed in reverse order, so the list goes before the router and both go
        // before the fixture that provides the app they work with.
        MRouter router;
        MDocsList list(*app, router, MScreen(MScreen::Kind::docs));
        // The documents arrive from the server asynchronously. Until the model has something to
        // show, there is nothing to search or select.
        QVERIFY(until([&] { return list.model().shown().has_value(); }));
        const QList<Doc> two = openBakeryInvoices(list);
        QCOMPARE(two.size(), 2);
        // barActs below works on picked(), which follows this selection, so the selection has to
        // be set first.
        list.setSel({two[0].id, two[1].id});
        const RowActs acts = list.barActs(list.picked());
        QVERIFY(actOf(acts, QStringLiteral("receipt")));
        QVERIFY(actOf(acts, QStringLiteral("dl")));
        QVERIFY(!actOf(acts, QStringLiteral("link"))); // two invoices cannot be linked

        // A refusal: its message, the picks kept, nowhere to go.
        f.server.queue("POST", "/api/documents",
                       {ScriptedReply::error(422, QStringLiteral("bad_receipt"), QStringLiteral("לא ניתן להפיק קבלה."))});
        actOf(acts, QStringLiteral("receipt"))->run();
        QVERIFY(until([&] { return shownToast(*app) == u"לא ניתן להפיק קבלה."; }));
        QCOMPARE(list.sel().size(), 2);
        QVERIFY(!list.receipting());
        // Nothing has navigated yet, so the router is still on the kind of a default-constructed
        // screen.
        QCOMPARE(router.current().top().kind(), MScreen().kind());

        // An answer that is not the server's (cut, not JSON): the transport's
        // message, nothing else changes.
        AppModelTest::setToast(*app, std::nullopt);
        // The status is 200 but the JSON is cut off, so success cannot be decided from the status
        // code alone.
        const ScriptedReply broken = ScriptedReply::bytes(200, "{\"id\":", "application/json");
        f.server.queue("POST", "/api/documents", {broken});
        actOf(list.barActs(list.picked()), QStringLiteral("receipt"))->run();
        // The running flag has to fall after a failure too; otherwise the receipt action would
        // stay blocked and the next press would do nothing.
        QVERIFY(until([&] { return !list.receipting(); }));
        QVERIFY(!shownToast(*app).isEmpty());
        QCOMPARE(list.sel().size(), 2);
        QCOMPARE(router.current().top().kind(), MScreen().kind());

        // Done: a second press while the first runs sends nothing more.
        const int before = f.server.requestsTo("POST", "/api/documents").size();
        // Created after the failures, so the one change counted below belongs to the successful
        // creation.
        const ChangeLog changes(*app);
        // The same copied action is run twice in a row, with no event loop in between. The second
        // press therefore meets the running state itself, not a bar that has meanwhile been
        // rebuilt without the action.
        const RowAct receipt = *actOf(list.barActs(list.picked()), QStringLiteral("receipt"));
        receipt.run();
        receipt.run();
        // Reaching the editor marks the end of the asynchronous work; the checks on picks, changes
        // and requests are meaningful only after it.
        QVERIFY(until([&] { return router.current().top().kind() == MScreen::Kind::editor; }));
        QVERIFY(list.sel().isEmpty());
        QCOMPARE(changes.count(ApiRoot::DOCUMENTS), 1);
        QCOMPARE(f.server.requestsTo("POST", "/api/documents").size(), before + 1);
        const QJsonObject body = f.server.requestsTo("POST", "/api/documents").last().json();
        QCOMPARE(body.value("type").toString(), QStringLiteral("receipt"));
        QCOMPARE(body.value("clientId").toString(), QStringLiteral("c-demo-3"));
        const QJsonArray of = body.value("receiptOf").toArray();
        QCOMPARE(of.size(), 2);
        // Running the same ordering rule on the two invoices tells which id must lead receiptOf,
        // without fixing demo ids in the test.
        const auto ordered = receiptable(two);
        QCOMPARE(of[0].toString(), ordered->first().id);
        const QJsonObject payment = body.value("payments").toArray().first().toObject();
        QCOMPARE(payment.value("methodKey").toString(), QStringLiteral("transfer"));
        QCOMPARE(payment.value("paidDate").toString(), israelToday().toString());
        // Amounts are compared as decimals, so "20" and "20.00" would count as equal. The expected
        // sum uses the open amounts, not the totals.
        QCOMPARE(Decimal::strict(payment.value("amount").toString()), openAmountOf(two[0]) + openAmountOf(two[1]));
    }

    // Saving PDFs into a folder: the folder panel's confirm label, every file
    // written, a fetch and a write failing mid-run, the counts in the toasts.
    void downloads()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        // Must come before the folder hook is set, and it clears that hook again when the test
        // ends.
        Hooked hooked(*app);
        QTemporaryDir dir;
        int asked = 0;
        QString confirm;
        QString folder = dir.path();
        // The hook stands in for the folder dialog and reads the folder variable at each call.
        // Assigning that variable later redirects the next run, and an empty string plays a
        // cancelled dialog.
        FilePanels::hooks().folder = [&](const QString &label) {
            ++asked;
            confirm = label;
            return folder;
        };
        MRouter router;
        MDocsList list(*app, router, MScreen(MScreen::Kind::docs));
        QVERIFY(until([&] { return list.model().shown().has_value(); }));
        QList<Doc> three;
        for (const Doc &d : list.list())
            if (d.status == u"issued" && three.size() < 3)
                three.append(d);
        QCOMPARE(three.size(), 3);

        list.downloadPicked(three);
        // The flag is up as soon as the call returns, before any reply is handled. That is what
        // lets the second press be ignored before it opens a panel, leaving asked at 1.
        QVERIFY(list.saving());
        list.downloadPicked(three); // a second press while one runs does nothing
        QCOMPARE(asked, 1);
        QCOMPARE(confirm, QStringLiteral("שמירה כאן"));
        QVERIFY(until([&] { return !list.saving(); }));
        QCOMPARE(shownToast(*app), QStringLiteral("3 מסמכים נשמרו"));
        QStringList files = QDir(folder).entryList(QDir::Files);
        // Three files for three documents also shows that no name overwrote another.
        QCOMPARE(files.size(), 3);
        for (const QString &name : files) {
            QFile file(QDir(folder).filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            // PDF data starts with this marker, so an error text or JSON body saved under a .pdf
            // name would fail here.
            QVERIFY(file.readAll().startsWith("%PDF-"));
        }

        // Again into a fresh folder: the second fetch is refused, the third file's
        // place is taken by a folder, so only the first is saved.
        QTemporaryDir second;
        folder = second.path();
        // The path contains the second document's id, so the scripted error meets that document
        // and leaves the requests for the other two alone.
        f.server.queue("POST", "/api/documents/" + three[1].id.toUtf8() + "/pdf",
                       {ScriptedReply::error(500, QStringLiteral("pdf_failed"), QStringLiteral("הפקת הקובץ נכשלה."))});
        // Rebuilds the name the download will choose: type name, space, number. If that naming
        // rule changes, this folder no longer blocks the write and two files would be saved
        // instead of one.
        const QString third = three[2].typeName + u' ' + QString::number(three[2].number.value_or(0)) + u".pdf";
        QVERIFY(QDir(folder).mkdir(third));
        list.downloadPicked(three);
        QVERIFY(until([&] { return !list.saving(); }));
        QCOMPARE(shownToast(*app), QStringLiteral("נשמרו 1 מתוך 3 מסמכים"));
        // QDir::Files leaves out the blocking folder, so the count covers the saved document
        // alone.
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);

        // A cancelled panel: nothing at all.
        folder.clear();
        // Removes the previous run's toast, so an absent toast afterwards shows that the cancelled
        // run stayed silent.
        AppModelTest::setToast(*app, std::nullopt);
        list.downloadPicked(three);
        QVERIFY(!list.saving());
        QVERIFY(!app->toast());
    }

    void csvExport()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        Hooked hooked(*app);
        QTemporaryDir dir;
        QString suggested;
        // Replaces the save dialog: it notes the suggested name and answers with a path in the
        // temporary folder, so the test can read the file back.
        FilePanels::hooks().saveAt = [&](const QString &name) {
            suggested = name;
            return dir.filePath(name);
        };
        MRouter router;
        for (const bool drafts : {false, true}) {
            MDocsList list(*app, router, MScreen(drafts ? MScreen::Kind::drafts : MScreen::Kind::docs));
            QVERIFY(until([&] { return list.model().shown().has_value(); }));
            list.exportCsv(list.rows());
            QCOMPARE(suggested, drafts ? QStringLiteral("drafts.csv") : QStringLiteral("documents.csv"));
            // The file is opened straight after exportCsv without waiting, so the write has to be
            // finished when that call returns.
            QFile file(dir.filePath(suggested));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            // The format itself is pinned in csvBytes(); here the point is that the same bytes,
            // unchanged, reach the chosen path.
            QCOMPARE(bytes, DocsListActions::csv(list.rows(), israelToday()));
            // Rows are joined by CRLF with none at the end, so a header and n documents give
            // exactly n line breaks.
            QCOMPARE(bytes.count("\r\n"), list.rows().size());
        }
        // With picks, only they go (among the rows given).
        MDocsList list(*app, router, MScreen(MScreen::Kind::docs));
        QVERIFY(until([&] { return list.model().shown().has_value(); }));
        const QList<Doc> rows = list.rows();
        // The picks are named in reverse, while the expected file has row 1 before row 4. The
        // indexes need at least five rows in the demo.
        list.setSel({rows[4].id, rows[1].id});
        list.exportCsv(rows);
        // The loop above already wrote a documents.csv with all rows, so matching two rows shows
        // that the file was replaced.
        QFile file(dir.filePath(QStringLiteral("documents.csv")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), DocsListActions::csv({rows[1], rows[4]}, israelToday()));
        // A write that fails: the save's own toast.
        FilePanels::hooks().saveAt = [&](const QString &) { return dir.path(); };
        list.exportCsv(rows);
        QCOMPARE(shownToast(*app), QStringLiteral("השמירה נכשלה"));
    }

    // The quick look, opening and the row menu.
    void peekOpenMenu()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MDocsList list(*app, router, MScreen(MScreen::Kind::docs));
        QVERIFY(until([&] { return list.model().shown().has_value(); }));
        // The demo's fourth document has to be an issued one, because opening it further down is
        // expected to lead to the document page and not to the editor.
        const Doc doc = list.list().at(3);
        // The peek store belongs to the app, not to the list. Emptying it first means that any
        // data seen later was put there by this peek.
        AppStores::of(*app).feature<DeskPeek>().setData(std::nullopt);
        list.peek(doc);
        QVERIFY(until([&] { return AppStores::of(*app).feature<DeskPeek>().data().has_value(); }));
        QVERIFY(AppStores::of(*app).feature<DeskPeek>().data()->startsWith("%PDF-"));
        QCOMPARE(AppStores::of(*app).feature<DeskPeek>().title(), DocsListActions::peekTitle(doc));
        // A refusal: its message, the peek layer as it was.
        AppStores::of(*app).feature<DeskPeek>().setData(std::nullopt);
        f.server.queue("POST", "/api/documents/" + doc.id.toUtf8() + "/view-pdf",
                       {ScriptedReply::error(403, QStringLiteral("forbidden"), QStringLiteral("אין הרשאה לצפות במסמך."))});
        list.peek(doc);
        QVERIFY(until([&] { return shownToast(*app) == u"אין הרשאה לצפות במסמך."; }));
        QVERIFY(!AppStores::of(*app).feature<DeskPeek>().data());

        // Opening: an issued document on its page, in a new tab on request.
        list.open(doc, false);
        QCOMPARE(router.current().top().kind(), MScreen::Kind::doc);
        QCOMPARE(router.current().top().id(), doc.id);
        // The tab count is taken after the first opening, which reused the current tab, so the
        // second one must add exactly one.
        const int tabs = int(router.tabs().size());
        list.open(doc, true);
        QCOMPARE(int(router.tabs().size()), tabs + 1);

        // The menu: one document without "view"; several with the download of all.
        for (const RowAct &a : list.menu({doc}))
            QVERIFY(a.id != u"view");
        // With two documents the download comes last in the menu and its label carries their
        // number.
        const RowActs many = list.menu({doc, list.list().at(4)});
        QCOMPARE(many.last().id, QStringLiteral("dl"));
        QCOMPARE(many.last().label, QStringLiteral("הורדת 2 מסמכים"));

        MDocsList drafts(*app, router, MScreen(MScreen::Kind::drafts));
        QVERIFY(until([&] { return drafts.model().shown().has_value(); }));
        // On the drafts screen two picks yield neither menu entries nor bar actions, even though
        // the same document had both in the documents list.
        QVERIFY(drafts.menu({doc, doc}).isEmpty());
        QVERIFY(drafts.barActs({doc, doc}).isEmpty());
        // The very document that opened on its page above now goes to the editor: the list it is
        // opened from decides.
        drafts.open(doc, false);
        QCOMPARE(router.current().top().kind(), MScreen::Kind::editor);
    }

    // The side panel of a document linked by hand: its links, then unlinking
    // (twice pressed, one call), the list reloaded; refusals in a toast.
    void panelUnlink()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MDocsList list(*app, router, MScreen(MScreen::Kind::docs));
        list.resize(1200, 800);
        list.show();
        QVERIFY(until([&] { return list.model().shown().has_value(); }));
        const std::optional<Doc> linked = linkedByHand(list);
        QVERIFY(linked);
        list.setSel({linked->id});
        // The buttons are looked up by object name in the current panel content. The panel is
        // rebuilt after the unlinking, so this pointer serves for the one click and is not used
        // afterwards.
        auto *undo = list.panelContent()->findChild<MPaintButton *>(QStringLiteral("unlink"));
        QVERIFY(undo);
        QVERIFY(list.panelContent()->findChild<MPaintButton *>(QStringLiteral("viewLink")));
        const ChangeLog changes(*app);
        undo->click();
        // The flag is already up when the click returns, so the direct call below meets a running
        // request. The single DELETE counted later shows that it was dropped.
        QVERIFY(list.unlinking());
        list.unlink(*linked, linked->links.first().id); // pressed again while it runs
        QVERIFY(until([&] { return !list.unlinking(); }));
        QCOMPARE(shownToast(*app), QStringLiteral("הקישור בוטל"));
        QCOMPARE(changes.count(ApiRoot::DOCUMENTS), 1);
        QCOMPARE(f.server.requestsTo("DELETE", "/api/documents/*").size(), 1);
        // The reload finishes after the unlinking flag has fallen, so it gets a wait of its own. A
        // document missing from the list returns false and does not pass as unlinked.
        QVERIFY(until([&] {
            for (const Doc &d : list.list())
                if (d.id == linked->id)
                    return d.links.isEmpty();
            return false;
        }));
        // The panel follows the reloaded list later still. Its content is fetched anew on each
        // attempt, because the old widget may have been replaced.
        QVERIFY(until([&] { return !list.panelContent()->findChild<MPaintButton *>(QStringLiteral("unlink")); }));

        // The link is gone: the server refuses with its message; nothing more is announced.
        list.unlink(*linked, linked->links.first().id);
        QVERIFY(until([&] { return !list.unlinking(); }));
        QCOMPARE(shownToast(*app), QStringLiteral("אין קישור ידני בין המסמכים."));
        QCOMPARE(changes.count(ApiRoot::DOCUMENTS), 1);

        // A transport failure: a message, and unlinking may be tried again.
        AppModelTest::setToast(*app, std::nullopt);
        const ScriptedReply broken = ScriptedReply::bytes(200, "{\"id\":", "application/json");
        // The wildcard makes the broken reply answer a DELETE under any document, so the made-up
        // link id in the call below does not matter.
        f.server.queue("DELETE", "/api/documents/*", {broken});
        list.unlink(*linked, QStringLiteral("other"));
        QVERIFY(until([&] { return !list.unlinking(); }));
        QVERIFY(!shownToast(*app).isEmpty());
    }

    // An open invoice and a receipt of one client: the link action opens the link
    // sheet for them, the table gives up its keys meanwhile; closing drops it.
    void linking()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MDocsList list(*app, router, MScreen(MScreen::Kind::docs));
        list.resize(1200, 800);
        list.show();
        QVERIFY(until([&] { return list.model().shown().has_value(); }));
        const Doc invoice = openBakeryInvoices(list).first();
        std::optional<Doc> receipt;
        for (const Doc &d : list.list())
            if (d.clientId == invoice.clientId && d.type == u"receipt" && d.status == u"issued")
                receipt = d;
        QVERIFY(receipt);
        list.setSel({invoice.id, receipt->id});
        const RowActs acts = list.barActs(list.picked());
        // The reverse of receiptOverTwoInvoices(): an invoice with a receipt can be linked but
        // offers no new receipt, while two open invoices offer a receipt and no link.
        QVERIFY(!actOf(acts, QStringLiteral("receipt")));
        const std::optional<RowAct> link = actOf(acts, QStringLiteral("link"));
        QVERIFY(link);
        QVERIFY(link->label.startsWith(u"קישור"));
        link->run();
        const std::optional<QStringList> ids = list.linking();
        QVERIFY(ids);
        // Compared as sets, because the order in which the two ids are held is not part of the
        // rule.
        QCOMPARE(QSet<QString>(ids->begin(), ids->end()), (QSet<QString>{invoice.id, receipt->id}));
        QVERIFY(list.linkSheet());
        auto *table = qobject_cast<MDeskTable *>(list.content());
        QVERIFY(table && !table->active());
        // The key goes to the sheet itself. Closing has to reset linking() and also give the keys
        // back to the table, so both are checked.
        QTest::keyClick(list.linkSheet(), Qt::Key_Escape);
        QVERIFY(!list.linking());
        QVERIFY(table->active());
    }

    // Several picks in the panel: the bulk buttons, the filled one, and clearing.
    void panelMany()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MDocsList list(*app, router, MScreen(MScreen::Kind::docs));
        QVERIFY(until([&] { return list.model().shown().has_value(); }));
        const QList<Doc> two = openBakeryInvoices(list);
        QCOMPARE(two.size(), 2);
        list.setSel({two[0].id, two[1].id});
        QList<MDeskPanelBtn *> buttons = list.panelContent()->findChildren<MDeskPanelBtn *>();
        QCOMPARE(buttons.size(), 4); // receipt, download, export, clear
        // The colour is compared with that of a reference button built with its second argument
        // true, so the test does not depend on a concrete colour of the theme.
        QCOMPARE(buttons[0]->fillColor(), MDeskPanelBtn(QString(), true, false, std::nullopt, {}).fillColor());
        QVERIFY(buttons[1]->fillColor() != buttons[0]->fillColor()); // the download is not filled
        buttons.last()->click();
        QVERIFY(list.sel().isEmpty());
        // Widgets released with deleteLater stay children until their deferred delete is handled.
        // No event loop runs here, so it is forced; otherwise findChildren could still see the old
        // buttons.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(list.panelContent()->findChildren<MDeskPanelBtn *>().isEmpty());
    }
};

PELVO_TEST_MAIN(TestDocsActions)
#include "tst_docsactions.moc"
