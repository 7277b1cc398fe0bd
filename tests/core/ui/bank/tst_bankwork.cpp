// The bank page's server work, without widgets, against the scripted test server:
// each change of one transaction as the body it sends, the accounts' names and the
// client list warmed only for a user who may make documents, the CSV saved under
// its name or refused in the server's words, a receipt for a suggested invoice,
// the new document's reads in order with the suggested client kept only when it is
// one of the clients, its draft made after its window went but not once another
// business is open, the backup import stopped by a change of business, and a
// cheque's picture.

#include "Core/LocalDate.h"
#include "Core/ui/bank/BankDocModel.h"
#include "Core/ui/bank/BankModel.h"
#include "Core/ui/bank/BankImportModel.h"
#include "Core/ui/bank/BankTxModel.h"
#include "Core/ui/bank/ChequeImageModel.h"
#include "tests/core/ui/ModelFixture.h"
#include "tests/core/ui/LargeLists.h"
#include "tests/TestMain.h"
#include "Core/ui/business/BusinessStore.h"

#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace HomeModelTest;

namespace {

using TxChange = std::function<void(BankModel &, const BankTx &)>;

// The rights of a user who may turn a transaction into a document. bank.view and bank.edit without
// documents.draft are not enough for that, as accountNames() shows.
const QStringList MAKER = {"bank.view", "bank.edit", "documents.draft"};

// One transaction in the server's form; the extra members must start with a comma, since they are
// placed straight after "credit":true.
QByteArray bankTxJson(const QByteArray &id, const QByteArray &extra = {})
{
    return R"({"id":")" + id + R"(","name":"לקוח הדגמה","date":"2025-03-07","amount":"250","credit":true)" + extra
           + "}";
}

// Bodies are compared as objects, so the order of members and the spacing don't matter. Text that
// does not parse gives an empty object.
QJsonObject jsonOf(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

// The paths of the requests from the index on, in order of arrival.
QList<QByteArray> pathsFrom(const Fixture &f, int first)
{
    QList<QByteArray> paths;
    // The query is not part of path(), so the entries read like "GET /api/documents" whatever
    // parameters were sent.
    for (int i = first; i < f.server.requestCount(); ++i)
        paths.append(f.server.request(i).method + ' ' + f.server.request(i).path());
    return paths;
}

// A credit of 250 with no client on it. Its id is the bankTxId expected in drafts, and its name is
// the one remembered for the payer.
BankTx creditTx()
{
    BankTx tx;
    tx.id = QStringLiteral("t5");
    tx.date = QStringLiteral("2025-03-07");
    tx.name = QStringLiteral("לקוח הדגמה");
    tx.amount = Decimal(250);
    tx.credit = true;
    return tx;
}

} // namespace

// Needed for a column to hold a function, and it has to follow the alias in the unnamed namespace.
Q_DECLARE_METATYPE(TxChange)

class TestBankWork : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    void txChanges_data();
    void txChanges();
    void accountNames_data();
    void accountNames();
    void csv_data();
    void csv();
    void receiptForInvoice();
    void txWindowGoneMidRead();
    void documentWindowReads_data();
    void documentWindowReads();
    void documentWindowRecallsLargeLists();
    void draftMadeAfterWindowGone();
    void draftRefused();
    void switchStopsTheDraftAndTheImport();
    void chequePicture();
};

void TestBankWork::txChanges_data()
{
    // The change itself is a column: each row holds the call to make, the body it must send, and
    // the toast expected after it, where an empty text stands for none.
    QTest::addColumn<TxChange>("change");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("toast");

    QTest::newRow("classified") << TxChange([](BankModel &m, const BankTx &t) { m.classify(t, "personal"); })
                                << QByteArray(R"({"classification":"personal"})") << QString();
    QTest::newRow("marked handled")
        << TxChange([](BankModel &m, const BankTx &t) { m.setHandled(t, true, QStringLiteral("סומן כטופל")); })
        << QByteArray(R"({"handled":true})") << QStringLiteral("סומן כטופל");
    QTest::newRow("mark taken back") << TxChange([](BankModel &m, const BankTx &t) { m.setHandled(t, false); })
                                     << QByteArray(R"({"handled":false})") << QString();
    QTest::newRow("expense linked")
        << TxChange([](BankModel &m, const BankTx &t) { m.linkExpense(t, "e-7", QStringLiteral("ההוצאה שויכה לתנועה")); })
        << QByteArray(R"({"expenseId":"e-7"})") << QStringLiteral("ההוצאה שויכה לתנועה");
    // Taking a link off sends the member as null. An object without the member would not compare
    // equal to this body, so the null has to be sent explicitly.
    QTest::newRow("document taken off") << TxChange([](BankModel &m, const BankTx &t) { m.unlinkDocument(t); })
                                        << QByteArray(R"({"documentId":null})") << QString();
    QTest::newRow("expense taken off")
        << TxChange([](BankModel &m, const BankTx &t) { m.unlinkExpense(t, QStringLiteral("נותק")); })
        << QByteArray(R"({"expenseId":null})") << QStringLiteral("נותק");
}

void TestBankWork::txChanges()
{
    QFETCH(TxChange, change);
    QFETCH(QByteArray, body);
    QFETCH(QString, toast);

    Fixture f;
    QVERIFY(readyModel(f, {"bank.view", "bank.edit"}));
    f.server.on("GET", "/api/bank/transactions", json(R"({"transactions":[)" + bankTxJson("t1") + R"(],"total":1})"));
    f.server.on("GET", "/api/bank/accounts", json(R"({"accounts":[]})"));
    // The details are in the answer but in none of the requests, so finding them in the row later
    // proves that the server's version was taken over and not the change as sent.
    f.server.on("POST", "/api/bank/transactions/t1",
                json(R"({"transaction":)" + bankTxJson("t1", R"(,"details":"changed")") + "}"));
    ModelPtr<BankModel> cash(new BankModel(*f.model));
    cash->fetch(true);
    QVERIFY(until([&] { return cash->loaded(); }));
    // Counted before the change, because the accounts may have been read already while the list
    // was loading.
    const int accountReads = f.count("GET", "/api/bank/accounts");
    change(*cash, cash->rows().first());
    // Once applied, the accounts are read again: the toast (if any) came before.
    QVERIFY(until([&] { return f.count("GET", "/api/bank/accounts") > accountReads; }));
    // The pattern matches writes to any transaction, so a second one or one to a wrong id would be
    // caught by the count.
    const QList<RecordedRequest> writes = f.server.requestsTo("POST", "/api/bank/transactions/*");
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes.first().path(), QByteArray("/api/bank/transactions/t1"));
    QCOMPARE(writes.first().json(), jsonOf(body));
    QCOMPARE(cash->rows().first().details, QStringLiteral("changed")); // the answer replaced the row
    QCOMPARE(toastText(*f.model), toast.isEmpty() ? QStringLiteral("<none>") : toast);
}

void TestBankWork::accountNames_data()
{
    QTest::addColumn<QStringList>("permissions");
    QTest::addColumn<bool>("warms");

    QTest::newRow("a viewer") << QStringList{"bank.view"} << false;
    QTest::newRow("an editor who makes no drafts") << QStringList{"bank.view", "bank.edit"} << false;
    QTest::newRow("one who makes documents from transactions") << MAKER << true;
}

void TestBankWork::accountNames()
{
    QFETCH(QStringList, permissions);
    QFETCH(bool, warms);

    Fixture f;
    QVERIFY(readyModel(f, permissions));
    // The second account has an empty nickname, and its bank's name is expected in place of it.
    f.server.on("GET", "/api/bank/accounts",
                json(R"({"accounts":[{"id":"a1","nickname":"העסק","bankName":"בנק לאומי"},)"
                     R"({"id":"a2","nickname":"","bankName":"בנק הפועלים"}]})"));
    f.server.on("GET", "/api/clients", json(R"({"clients":[]})"));
    ModelPtr<BankModel> cash(new BankModel(*f.model));
    QSignalSpy named(cash.get(), &BankModel::accountNamesChanged);
    // Counted from here, so that reads made while the model was getting ready don't spoil the
    // comparison.
    const int clientReads = f.count("GET", "/api/clients");
    cash->loadNames();
    QVERIFY(until([&] { return named.count() == 1; }));
    const QMap<QString, QString> expected{{"a1", "העסק"}, {"a2", "בנק הפועלים"}};
    QCOMPARE(cash->accountNames(), expected);
    // For the rows that must not warm the list nothing signals that a request was left out, so
    // everything under way is let finish before the count. A user who may make drafts causes
    // exactly one read more.
    QVERIFY(settle());
    QCOMPARE(f.count("GET", "/api/clients"), clientReads + (warms ? 1 : 0));

    // A failed read keeps the names, and says nothing.
    f.server.on("GET", "/api/bank/accounts", ScriptedReply::error(500, "server_error", "תקלה"));
    const int nameReads = f.count("GET", "/api/bank/accounts");
    cash->loadNames();
    // Once the server has seen the second read, settle() gives its failure time to reach the
    // model. The signal count staying at 1 then means that the names were not set again, not even
    // to the same values.
    QVERIFY(until([&] { return f.count("GET", "/api/bank/accounts") > nameReads; }));
    QVERIFY(settle());
    QCOMPARE(named.count(), 1);
    QCOMPARE(cash->accountNames(), expected);
    QCOMPARE(toastText(*f.model), QStringLiteral("<none>"));
}

void TestBankWork::csv_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("saved"); // empty: nothing saved
    QTest::addColumn<QByteArray>("written"); // what save is given
    QTest::addColumn<QString>("toast");

    // The fallback name carries today's date in Israel, worked out the same way here so the test
    // holds on any day.
    const QString dated = QStringLiteral("bank-transactions-") + israelToday().toString() + QStringLiteral(".csv");
    const ScriptedReply file = ScriptedReply::bytes(200, "a,b\r\n", "text/csv");
    const QByteArray header = "a,b\r\n"; // as received: saving a CSV file guards it
    // The header is added to a copy, since the next row uses the same reply without a name.
    QTest::newRow("the server's name")
        << ScriptedReply(file).header("Content-Disposition", "attachment; filename=\"bank-march.csv\"")
        << QStringLiteral("bank-march.csv") << header << QStringLiteral("<none>");
    QTest::newRow("no name: the dated one") << file << dated << header << QStringLiteral("<none>");
    // With an error there is nothing to save, so the name and the bytes are empty and the server's
    // message is expected as the toast.
    QTest::newRow("refused") << ScriptedReply::error(403, "forbidden", "אין הרשאה לייצא") << QString() << QByteArray()
                             << QStringLiteral("אין הרשאה לייצא");
}

void TestBankWork::csv()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, saved);
    QFETCH(QByteArray, written);
    QFETCH(QString, toast);

    Fixture f;
    QVERIFY(readyModel(f, {"bank.view"}));
    f.server.on("GET", "/api/bank/transactions.csv", reply);
    ModelPtr<BankModel> cash(new BankModel(*f.model));
    QSignalSpy busy(cash.get(), &BankModel::exportingChanged);
    QList<std::pair<QByteArray, QString>> files;
    // Stands in for the step that writes the file: it records the bytes and the suggested name, so
    // nothing reaches the disk.
    const auto save = [&](const QByteArray &bytes, const QString &name) { files.append({bytes, name}); };
    CashFilter filter;
    filter.period = QStringLiteral("all");
    cash->exportCsv(filter, save);
    // The flag is raised before the call returns, which is what makes the second call a no-op. One
    // request and two signals, on and off, prove that it did nothing.
    QVERIFY(cash->exporting());
    cash->exportCsv(filter, save); // one at a time
    QVERIFY(until([&] { return !cash->exporting(); }));
    QCOMPARE(busy.count(), 2);
    QCOMPARE(f.count("GET", "/api/bank/transactions.csv"), 1);
    if (saved.isEmpty()) {
        // After a refusal the save step is not called at all, not even with empty bytes.
        QVERIFY(files.isEmpty());
    } else {
        QCOMPARE(files.size(), 1);
        QCOMPARE(files.first().first, written);
        QCOMPARE(files.first().second, saved);
    }
    QCOMPARE(toastText(*f.model), toast);
}

void TestBankWork::receiptForInvoice()
{
    Fixture f;
    QVERIFY(readyModel(f, MAKER));
    f.server.on("POST", "/api/documents", json(R"({"id":"d-9"})"));
    f.server.on("GET", "/api/documents/d-9", json(R"({"document":{"id":"d-9","type":"receipt"}})"));
    ModelPtr<BankTxModel> work(new BankTxModel(*f.model));
    SuggestDoc invoice;
    invoice.id = QStringLiteral("inv-3");
    invoice.clientId = QStringLiteral("c-2");
    // Two levels: the outer optional is empty until the callback has run, the inner one is empty
    // when it ran without a draft. A single level could not tell "still waiting" from "refused".
    std::optional<std::optional<QString>> made;
    work->receiptFor(creditTx(), invoice, [&](std::optional<QString> id) { made = id; });
    QVERIFY(until([&] { return made.has_value(); }));
    QCOMPARE(*made, std::optional<QString>("d-9"));
    // The client comes from the invoice, as the transaction carries none. The body ties the
    // receipt to both sides: bankTxId is the payment and basedOnId the invoice it settles.
    const QJsonObject body = f.server.requestsTo("POST", "/api/documents").first().json();
    QCOMPARE(body.value("type").toString(), QStringLiteral("receipt"));
    QCOMPARE(body.value("clientId").toString(), QStringLiteral("c-2"));
    QCOMPARE(body.value("bankTxId").toString(), QStringLiteral("t5"));
    QCOMPARE(body.value("basedOnId").toString(), QStringLiteral("inv-3"));

    // Refused: the server's words, and no draft.
    f.server.on("POST", "/api/documents", ScriptedReply::error(409, "invoice_paid", "החשבונית כבר שולמה"));
    // Emptied again so that the wait below is for the second call's answer and does not pass on
    // the first one's.
    made.reset();
    work->receiptFor(creditTx(), invoice, [&](std::optional<QString> id) { made = id; });
    QVERIFY(until([&] { return made.has_value(); }));
    QCOMPARE(*made, std::nullopt);
    QCOMPARE(toastText(*f.model), QStringLiteral("החשבונית כבר שולמה"));
}

void TestBankWork::txWindowGoneMidRead()
{
    Fixture f;
    QVERIFY(readyModel(f, MAKER));
    // A read that gets no answer stays under way for as long as the test needs, so the next one is
    // sure to overlap with it.
    f.server.on("GET", "/api/bank/transactions/t5/suggest", ScriptedReply::never());
    f.server.on("GET", "/api/bank/transactions/t6/suggest",
                json(R"({"client":{"id":"c-1","name":"לקוח","why":"remembered"},"invoices":[]})"));
    ModelPtr<BankTxModel> work(new BankTxModel(*f.model));
    QStringList answered;
    // Builds a callback that notes which transaction was answered and with which client, like
    // "t6:c-1". The id is captured by value because the parameter is gone by the time the answer
    // comes; the list is shared by reference.
    const auto note = [&](const QString &id) {
        return [&answered, id](const std::optional<BankSuggest> &s) {
            answered.append(id + u':' + (s && s->client ? s->client->id : QStringLiteral("none")));
        };
    };
    // Another transaction's read replaces the one under way.
    const int before = f.server.requestCount();
    work->suggest(QStringLiteral("t5"), note(QStringLiteral("t5")));
    // The first read must have reached the server before the second starts, otherwise there would
    // be nothing to replace.
    QVERIFY(f.server.waitForRequests(before + 1));
    work->suggest(QStringLiteral("t6"), note(QStringLiteral("t6")));
    QVERIFY(until([&] { return !answered.isEmpty(); }));
    // The callback given for t5 was dropped, not called with an empty result, which would have
    // left a "t5:none" here.
    QCOMPARE(answered, QStringList{"t6:c-1"});

    // The window goes with its read on the wire: nothing is handed on.
    work->suggest(QStringLiteral("t5"), note(QStringLiteral("t5")));
    // The first read of t5 was the one replaced above, so the second request to this path is the
    // one on the wire now.
    QVERIFY(until([&] { return f.count("GET", "/api/bank/transactions/t5/suggest") == 2; }));
    // Destroys the model. Its callback refers to local state, just as a window's would to the
    // window, so it must not run afterwards.
    work.reset();
    QVERIFY(settle());
    QCOMPARE(answered, QStringList{"t6:c-1"});
}

void TestBankWork::documentWindowReads_data()
{
    QTest::addColumn<bool>("ask");
    QTest::addColumn<QByteArray>("suggestion");
    QTest::addColumn<QString>("suggested"); // empty: none

    QTest::newRow("a client of the list") << true << QByteArray(R"({"client":{"id":"c-2","name":"ב","why":"remembered"}})")
                                          << QStringLiteral("c-2");
    QTest::newRow("one the list does not hold")
        << true << QByteArray(R"({"client":{"id":"c-9","name":"ט","why":"name"}})") << QString();
    QTest::newRow("no client") << true << QByteArray(R"({})") << QString();
    // This client is in the list and would be picked if asked for, so the flag alone explains why
    // nothing is suggested.
    QTest::newRow("suggested already: not asked") << false << QByteArray(R"({"client":{"id":"c-2"}})") << QString();
}

void TestBankWork::documentWindowReads()
{
    QFETCH(bool, ask);
    QFETCH(QByteArray, suggestion);
    QFETCH(QString, suggested);

    Fixture f;
    QVERIFY(readyModel(f, MAKER));
    // The list has to arrive before the suggestion, which is checked against it: c-2 is one of the
    // two, c-9 is not.
    f.server.on("GET", "/api/clients",
                json(R"({"clients":[{"id":"c-1","name":"א","status":"active"},{"id":"c-2","name":"ב","status":"active"}]})"));
    f.server.on("GET", "/api/bank/transactions/t5/suggest", json(suggestion));
    f.server.on("GET", "/api/documents",
                json(R"({"documents":[{"id":"inv-1","type":"tax_invoice","status":"issued","clientId":"c-2"}]})"));
    ModelPtr<BankDocModel> m(new BankDocModel(*f.model));
    QSignalSpy clients(m.get(), &BankDocModel::clientsChanged);
    QSignalSpy docs(m.get(), &BankDocModel::docsChanged);
    QStringList picked;
    connect(m.get(), &BankDocModel::suggested, this, [&](const SuggestClient &c) { picked.append(c.id); });
    const int first = f.server.requestCount();
    m->load(QStringLiteral("t5"), ask);
    // The documents are the last of the reads, so one signal from them means that the clients and
    // the suggestion are already dealt with.
    QVERIFY(until([&] { return docs.count() == 1; }));
    QCOMPARE(clients.count(), 1);
    QCOMPARE(m->clients().size(), 2);
    QCOMPARE(m->docs().size(), 1);
    QCOMPARE(picked, suggested.isEmpty() ? QStringList() : QStringList{suggested});
    // The position of each request proves the order. Without the question about a suggestion its
    // entry, the second, falls away and the other two keep their order.
    QList<QByteArray> order{"GET /api/clients", "GET /api/bank/transactions/t5/suggest", "GET /api/documents"};
    if (!ask)
        order.removeAt(1);
    QCOMPARE(pathsFrom(f, first), order);
}

// Clients and documents of thousands left in the recent answers are decoded in
// the pool: the new document's model holds neither when made, then both; the
// lists its own load reads first stay over them.
void TestBankWork::documentWindowRecallsLargeLists()
{
    Fixture f;
    QVERIFY(readyModel(f, MAKER));
    // Thousands of rows, so that decoding them goes to the pool and the result comes later than
    // the constructor.
    const QByteArray clients = ModelTest::largeList("clients", 5000, [](const QByteArray &n) -> QByteArray {
        return R"({"id":"c-)" + n + R"(","name":"לקוח )" + n + R"(","status":"active"})";
    });
    const QByteArray docs = ModelTest::largeList("documents", 5000, [](const QByteArray &n) -> QByteArray {
        return R"({"id":"inv-)" + n + R"(","type":"tax_invoice","status":"issued","clientId":"c-2"})";
    });
    QVERIFY(!clients.isEmpty() && !docs.isEmpty());
    f.server.on("GET", "/api/clients", json(clients));
    f.server.on("GET", "/api/documents", json(docs));
    {
        // Fills the recent answers through a model of its own, which ends with this block;
        // whatever the next model shows has to come from those answers.
        ModelPtr<BankDocModel> first(new BankDocModel(*f.model));
        QSignalSpy read(first.get(), &BankDocModel::docsChanged);
        first->load(QStringLiteral("t5"), false);
        QVERIFY(until([&] { return read.count() == 1; }));
    }
    QVERIFY(f.server.waitForIdle());
    // The count has to be the same at the end of this part: the lists are recalled and not asked
    // for again.
    const int before = f.server.requestCount();

    ModelPtr<BankDocModel> again(new BankDocModel(*f.model));
    QSignalSpy clientsSet(again.get(), &BankDocModel::clientsChanged);
    QSignalSpy docsSet(again.get(), &BankDocModel::docsChanged);
    // Checked before the event loop runs, when a list decoded in the pool cannot have been
    // delivered yet.
    QVERIFY(again->clients().isEmpty() && again->docs().isEmpty());
    QVERIFY(until([&] { return clientsSet.count() == 1 && docsSet.count() == 1; }));
    QCOMPARE(again->clients().size(), 5000);
    QCOMPARE(again->docs().size(), 5000);
    // The last of the 5000 rows, numbered from 0, shows that the list is complete and in order.
    QCOMPARE(again->docs().at(4999).id, QStringLiteral("inv-4999"));
    QCOMPARE(f.server.requestCount(), before);

    f.server.on("GET", "/api/clients", json(R"({"clients":[{"id":"c-1","name":"א","status":"active"}]})"));
    f.server.on("GET", "/api/documents", json(R"({"documents":[{"id":"inv-1","type":"tax_invoice","status":"issued"}]})"));
    // Held before the model is made, so the recalled lists cannot be finished before the model's
    // own load. The order in which the two sources arrive is then fixed: the short new lists
    // first, the long old ones last.
    ModelTest::PoolHold hold;
    ModelPtr<BankDocModel> m(new BankDocModel(*f.model));
    QSignalSpy clientsRead(m.get(), &BankDocModel::clientsChanged);
    QSignalSpy docsRead(m.get(), &BankDocModel::docsChanged);
    m->load(QStringLiteral("t5"), false);
    QVERIFY(until([&] { return docsRead.count() == 1; }));
    hold.release();
    // With no task of the model left running, a recalled list has had its chance to overwrite the
    // new one.
    QVERIFY(until([&] { return m->taskScope().running() == 0; }));
    QCOMPARE(m->clients().size(), 1);
    QCOMPARE(m->docs().size(), 1);
    // One signal for each list: the late results were dropped without being announced.
    QCOMPARE(clientsRead.count(), 1);
    QCOMPARE(docsRead.count(), 1);
}

void TestBankWork::draftMadeAfterWindowGone()
{
    Fixture f;
    QVERIFY(readyModel(f, MAKER));
    // Fails, and late enough for the window to be gone before the answer arrives.
    f.server.on("PUT", "/api/bank/payers", ScriptedReply::error(500, "server_error", "תקלה").after(200));
    f.server.on("POST", "/api/documents", json(R"({"id":"d-4"})"));
    f.server.on("GET", "/api/documents/d-4", json(R"({"document":{"id":"d-4","type":"tax_receipt"}})"));
    ModelPtr<BankDocModel> m(new BankDocModel(*f.model));
    std::optional<std::optional<QString>> made;
    // The flag asks for the payer to be remembered, which is a request of its own sent ahead of
    // the draft.
    m->make(creditTx(), QStringLiteral("tax_receipt"), QStringLiteral("c-2"), true,
            [&](std::optional<QString> id) { made = id; });
    // The window goes while the payer is being remembered: the draft is made all
    // the same, though remembering failed.
    QVERIFY(until([&] { return f.count("PUT", "/api/bank/payers") == 1; }));
    // The work has to outlive the model here, unlike a read in BankTxModel: the callback still
    // runs and hands over the draft's id.
    m.reset();
    QVERIFY(until([&] { return made.has_value(); }));
    QCOMPARE(*made, std::optional<QString>("d-4"));
    const QJsonObject remembered = f.server.requestsTo("PUT", "/api/bank/payers").first().json();
    // What is remembered is the name on the transaction together with the client chosen for it.
    QCOMPARE(remembered, (QJsonObject{{"name", "לקוח הדגמה"}, {"clientId", "c-2"}}));
    const QList<RecordedRequest> drafts = f.server.requestsTo("POST", "/api/documents");
    QCOMPARE(drafts.size(), 1);
    QCOMPARE(drafts.first().json().value("type").toString(), QStringLiteral("tax_receipt"));
    QCOMPARE(drafts.first().json().value("clientId").toString(), QStringLiteral("c-2"));
    QCOMPARE(drafts.first().json().value("bankTxId").toString(), QStringLiteral("t5"));
    // The arrival index shows that the draft was sent after the payer and not side by side with
    // it.
    QVERIFY(drafts.first().index > f.server.requestsTo("PUT", "/api/bank/payers").first().index);
    // Remembering is a side matter, so its failure is not shown to the user.
    QCOMPARE(toastText(*f.model), QStringLiteral("<none>"));
}

void TestBankWork::draftRefused()
{
    Fixture f;
    QVERIFY(readyModel(f, MAKER));
    f.server.on("POST", "/api/documents", ScriptedReply::error(422, "closed_year", "השנה סגורה למסמכים"));
    ModelPtr<BankDocModel> m(new BankDocModel(*f.model));
    std::optional<std::optional<QString>> made;
    // With the flag off the payer is left alone, and the draft is the first write.
    m->make(creditTx(), QStringLiteral("receipt"), QStringLiteral("c-1"), false,
            [&](std::optional<QString> id) { made = id; });
    QVERIFY(until([&] { return made.has_value(); }));
    // The callback runs on a refusal too, with no id, so that a caller waiting for the end is
    // released.
    QCOMPARE(*made, std::nullopt);
    QCOMPARE(toastText(*f.model), QStringLiteral("השנה סגורה למסמכים"));
    QCOMPARE(f.count("PUT", "/api/bank/payers"), 0); // not asked to remember
}

// A write held on the wire while another business opens: what would follow it
// (the draft after the payer, the archives after the lock check) is not sent to
// the business now open, and nothing is said.
void TestBankWork::switchStopsTheDraftAndTheImport()
{
    Fixture f;
    AppModel *app = readyDemo(f);
    QVERIFY(app);
    const QString law = QString::fromLatin1(DemoService::LAW_BUSINESS);
    // Opens the second business and waits until it is really the current one: the app is ready, a
    // business is set and its id matches. business() is tested before it is read, as there may be
    // none during the change. settle() then lets the reads of the newly opened business finish, so
    // they cannot be mistaken for the work under test.
    const auto switched = [&] {
        BusinessStore::of(*app).switchBusiness(law);
        return until([&] { return app->phase() == Phase::ready && BusinessStore::of(*app).business() && BusinessStore::of(*app).business()->id == law; })
               && settle();
    };
    // The index of the latest request to a route, or -1 when none has come. It serves both to wait
    // for a held request and to name it when it is finally answered.
    const auto held = [&](const QByteArray &method, const QByteArray &path) {
        const QList<RecordedRequest> seen = f.server.requestsTo(method, path);
        return seen.isEmpty() ? -1 : seen.last().index;
    };

    // The draft.
    f.server.queue("PUT", "/api/bank/payers", {ScriptedReply::never()});
    const int drafts = f.count("POST", "/api/documents");
    ModelPtr<BankDocModel> m(new BankDocModel(*app));
    std::optional<std::optional<QString>> made;
    m->make(creditTx(), QStringLiteral("receipt"), QStringLiteral("c-demo-1"), true,
            [&](std::optional<QString> id) { made = id; });
    QVERIFY(until([&] { return held("PUT", "/api/bank/payers") >= 0; }));
    // The window is gone as in draftMadeAfterWindowGone(), where the draft was still made, so the
    // change of business is what stops it here.
    m.reset();
    QVERIFY(switched());
    // Answered with success, so a failed write cannot be the reason that no draft follows.
    QVERIFY(f.server.respond(held("PUT", "/api/bank/payers"), json("{}")));
    QVERIFY(until([&] { return made.has_value(); }));
    // The caller is told that there is no draft; it is not left waiting.
    QCOMPARE(*made, std::nullopt);
    QVERIFY(settle());
    QCOMPARE(f.count("POST", "/api/documents"), drafts);

    // The import, back in the first business.
    const QString first = QString::fromLatin1(DemoService::FIRST_BUSINESS);
    // Back to the business the test started with, so that the second change is again one from the
    // first business to the other.
    BusinessStore::of(*app).switchBusiness(first);
    QVERIFY(until([&] { return app->phase() == Phase::ready && BusinessStore::of(*app).business() && BusinessStore::of(*app).business()->id == first; }));
    QVERIFY(settle());
    QTemporaryDir dir;
    QFile zip(dir.filePath(QStringLiteral("bank.zip")));
    // A result of 4 confirms that all the bytes were taken; closing the file then flushes them, so
    // the upload finds them on disk.
    QVERIFY(zip.open(QIODevice::WriteOnly) && zip.write("PK\x03\x04") == 4);
    zip.close();
    // The import asks for the keys before it sends an archive, so holding this request keeps it
    // just short of the upload.
    f.server.queue("GET", "/api/bank/keys", {ScriptedReply::never()});
    const int imports = f.count("POST", "/api/bank/import");
    std::optional<bool> ended;
    // A static call on the app with no model to keep alive, which reports its end through the
    // callback alone.
    BankImportModel::upload(*app, {QUrl::fromLocalFile(zip.fileName())}, {}, [&](bool ok) { ended = ok; });
    QVERIFY(until([&] { return held("GET", "/api/bank/keys") >= 0; }));
    QVERIFY(switched());
    const QString before = toastText(*app); // the switch's own
    QVERIFY(f.server.respond(held("GET", "/api/bank/keys"), json(R"({"enabled":false})")));
    // The import still reports its end, as not done, although it sent nothing.
    QVERIFY(until([&] { return ended.has_value(); }));
    QCOMPARE(*ended, false);
    QVERIFY(settle());
    QCOMPARE(f.count("POST", "/api/bank/import"), imports);
    // Compared with the toast left by the change of business, because that one may still be
    // showing; the stopped import must not replace it.
    QCOMPARE(toastText(*app), before);
}

void TestBankWork::chequePicture()
{
    Fixture f;
    QVERIFY(readyModel(f, {"bank.view"}));
    f.server.on("GET", "/api/bank/cheques/ch-1/image", ScriptedReply::bytes(200, "PNG-BYTES", "image/png"));
    f.server.on("GET", "/api/bank/cheques/ch-2/image", ScriptedReply::error(500, "server_error", "תקלה"));
    // Late enough for the card to hide while the picture is still on its way.
    f.server.on("GET", "/api/bank/cheques/ch-3/image", ScriptedReply::bytes(200, "LATE", "image/png").after(300));
    ModelPtr<ChequeImageModel> m(new ChequeImageModel(*f.model));
    QList<QByteArray> got;
    // The callback has no way to report a failure, so a picture that does not come shows up simply
    // as no call.
    const auto keep = [&](const QByteArray &bytes) { got.append(bytes); };
    m->load(QStringLiteral("ch-1"), keep);
    QVERIFY(until([&] { return !got.isEmpty(); }));
    QCOMPARE(got, QList<QByteArray>{"PNG-BYTES"});
    // A failed picture, or one whose card hid before it came, says nothing.
    m->load(QStringLiteral("ch-2"), keep);
    QVERIFY(until([&] { return f.count("GET", "/api/bank/cheques/ch-2/image") == 1; }));
    m->load(QStringLiteral("ch-3"), keep);
    // Waits until the request has reached the server, so that cancel() is tried on a read whose
    // answer is still to come and not on one that was not sent.
    QVERIFY(until([&] { return f.count("GET", "/api/bank/cheques/ch-3/image") == 1; }));
    m->cancel();
    // Gives the late picture time to arrive; checked any earlier, the single entry would prove
    // nothing.
    QVERIFY(settle());
    QCOMPARE(got.size(), 1);
    QCOMPARE(toastText(*f.model), QStringLiteral("<none>"));
}

PELVO_TEST_GUILESS_MAIN(TestBankWork)
#include "tst_bankwork.moc"
