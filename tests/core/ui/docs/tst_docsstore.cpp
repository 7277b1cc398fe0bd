// The documents' store over the test server: the writes the sheets and the list
// start and may leave behind (a receipt cancelled three ways, linking, an e-mail,
// one receipt over several invoices, PDFs saved into a folder), what each sends,
// the toast it ends with (the server's words, else the fallback), what its caller
// hears, and a business switch ending a write under way without a word.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/data/StepAsk.h"
#include "Core/data/records/Catalog.h"
#include "Core/ui/docs/DocsListActions.h"
#include "Core/ui/docs/DocsStore.h"
#include "tests/AppModelTest.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/ScriptedReply.h"
#include "tests/TestMain.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace ModelTest;

namespace {

// What one write told its caller.
struct Heard
{
    // Counts calls instead of noting that one happened, so a callback fired twice fails the
    // comparison with 1.
    int ended = 0;
    // Stays 0 on a refusal, a declined password step or a business switch, while ended still
    // reaches 1 in those cases.
    int done = 0;
    QString made; // the id handed on with success, if any
};

// Brings a fixture to the point where the stores can be used. It returns a bool because QVERIFY
// can only end the function it stands in: each test wraps the call in its own QVERIFY, so a server
// that does not start or a model that does not open stops that test at once.
bool storeReady(Fixture &f)
{
    useMemoryDefaults();
    if (!f.start())
        return false;
    // The opening answers have to be scripted before the model is made, since making it starts the
    // loading that asks for them. Later routes can be added by the tests at any point before the
    // call that needs them.
    scriptOpening(f.server);
    f.signedIn();
    AppModel &m = f.make();
    // Opening is asynchronous, so the phase is polled. A wait that runs out gives false, which the
    // caller's QVERIFY reports.
    return until([&] { return m.phase() == Phase::ready; });
}

// Parses a request's body as a JSON object. A body that is no JSON object gives an empty one, and
// a key that is absent reads as "" or false, so comparing with false cannot tell a false that was
// sent from a key left out.
QJsonObject sentBody(const RecordedRequest &r)
{
    return QJsonDocument::fromJson(r.body).object();
}

// An issued invoice of client c1, numbered 7, with 100 open.
Doc openInvoice(const QByteArray &id)
{
    // The id is spliced into the JSON text as it stands, so it must hold nothing that needs
    // escaping, such as a quote or a backslash. Two invoices made here differ in their id alone:
    // same type, number, client and amounts, which the folder and the joint receipt tests rely on.
    return Doc::of(ModelTest::parsed(R"({"id":")" + id
                          + R"(","type":"tax_invoice","typeName":"חשבונית מס","status":"issued","number":"7",)"
                            R"("clientId":"c1","total":"100","openAmount":"100","issueDate":"2025-03-01"})"));
}

} // namespace

// QtTest runs the private slots as tests, so a new test has to be declared here to run at all. A
// slot named with _data fills the rows for the slot of the same name without it, which then runs
// once for each row with init state of its own: each test builds a new Fixture, so no scripted
// route or toast carries over.
class TstDocsStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void receiptCancellations_data();
    void receiptCancellations();
    void declinedStepIsSaid();
    void businessSwitchEndsAWriteSilently();
    void linking_data();
    void linking();
    void emails_data();
    void emails();
    void listReceipt_data();
    void listReceipt();
    void savedIntoAFolder();
    void oneCallWrites_data();
    void oneCallWrites();
    void sheetReadsTellTheirFailure_data();
    void sheetReadsTellTheirFailure();
    void sheetReadsAnswerTheSheet_data();
    void sheetReadsAnswerTheSheet();
    void sheetGoneMidRead();
};

void TstDocsStore::receiptCancellations_data()
{
    // The kind picks the call in the test body: the first two go through voidReceipt and differ in
    // its donation flag, the last two go through minusReceipt and differ in its send flag.
    QTest::addColumn<QString>("kind"); // void, donation, minus, minus+send
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("made");

    // Kept as QByteArray values because QtTest turns a plain character literal in a row into a
    // QString, which would not fit the QByteArray column.
    const QByteArray voidPath = "/api/documents/R1/void-receipt";
    const QByteArray donationPath = "/api/documents/R1/donation-cancel";
    const QByteArray minusPath = "/api/documents/R1/minus-receipt";
    const QString failed = QStringLiteral("הביטול נכשל. אפשר לנסות שוב.");
    QTest::newRow("a plain receipt voided") << "void" << voidPath << json("{}") << "הקבלה בוטלה" << true << "";
    QTest::newRow("a donation receipt cancelled by its document")
        << "donation" << donationPath << json(R"({"document":{"id":"C9","type":"donation_cancel"}})")
        << "הקבלה בוטלה" << true << "C9";
    QTest::newRow("refused in words") << "void" << voidPath
                                      << ScriptedReply::error(422, "already_void", QStringLiteral("הקבלה כבר בוטלה"))
                                      << "הקבלה כבר בוטלה" << false << "";
    // The message is two spaces, not an empty text: blank words have to count as no words, or the
    // user would be shown an empty toast.
    QTest::newRow("refused without words: the fallback")
        << "donation" << donationPath << ScriptedReply::error(422, "refused", QStringLiteral("  ")) << failed << false
        << "";
    QTest::newRow("a minus receipt, kept") << "minus" << minusPath << json(R"({"document":{"id":"M1"}})")
                                           << "הקבלה בוטלה בקבלה במינוס" << true << "M1";
    QTest::newRow("a minus receipt, sent")
        << "minus+send" << minusPath << json(R"({"document":{"id":"M1"},"email":{"status":"sent"}})")
        << "הקבלה במינוס הופקה ונשלחה ללקוח" << true << "M1";
    // The receipt exists even though the mail did not go, so the write still counts as done and
    // hands on M1. Only the toast changes, to the mail's own words.
    QTest::newRow("a minus receipt whose mail failed, in words")
        << "minus+send" << minusPath
        << json(R"({"document":{"id":"M1"},"email":{"status":"failed","message":"הכתובת נדחתה"}})")
        << "הכתובת נדחתה" << true << "M1";
    // With no words from the mail, the toast is that of a receipt made but not sent. It claims
    // neither a sending nor a failed cancellation.
    QTest::newRow("a minus receipt whose mail failed without words")
        << "minus+send" << minusPath << json(R"({"document":{"id":"M1"},"email":{"status":"failed","message":""}})")
        << "הקבלה בוטלה בקבלה במינוס" << true << "M1";
    QTest::newRow("a minus receipt refused without words: the fallback")
        << "minus" << minusPath << ScriptedReply::error(409, "refused", QString()) << failed << false << "";
}

void TstDocsStore::receiptCancellations()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, path);
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, toast);
    QFETCH(bool, done);
    QFETCH(QString, made);
    Fixture f;
    QVERIFY(storeReady(f));
    AppModel &app = *f.model;
    f.server.on("POST", path, reply);
    DocsStore &store = AppStores::of(app).feature<DocsStore>();

    Heard heard;
    // The spaces around the reason are deliberate: the body is compared further down with the same
    // words without them, so the store has to trim before it sends.
    const QString why = QStringLiteral("  נרשם סכום שגוי ");
    if (kind == u"void" || kind == u"donation") {
        store.voidReceipt(
            QStringLiteral("R1"), why, kind == u"donation",
            [&](std::optional<QString> id) {
                // A plain void succeeds without an id, so the optional is empty and made becomes
                // "". The counter is what tells that success from a refusal, where made is "" as
                // well.
                ++heard.done;
                heard.made = id.value_or(QString());
            },
            [&] { ++heard.ended; });
    } else {
        store.minusReceipt(
            QStringLiteral("R1"), why, kind == u"minus+send",
            [&](const Doc &minus) {
                ++heard.done;
                heard.made = minus.id;
            },
            [&] { ++heard.ended; });
    }
    // ended is the one callback that comes on success and on refusal alike, so it is what the test
    // waits for. The success count is read straight after, so success has to be told no later than
    // the end.
    QVERIFY(until([&] { return heard.ended == 1; }));
    QCOMPARE(toastText(app), toast);
    QCOMPARE(heard.done, done ? 1 : 0);
    QCOMPARE(heard.made, made);
    const QList<RecordedRequest> sent = f.server.requestsTo("POST", path);
    QCOMPARE(sent.size(), 1); // never sent twice on its own
    QCOMPARE(sentBody(sent.first()).value(QStringLiteral("reason")).toString(), QStringLiteral("נרשם סכום שגוי"));
    // Both minus kinds check the flag. For "minus" the expected value is false, for "minus+send"
    // it is true.
    if (kind.startsWith(u"minus"))
        QCOMPARE(sentBody(sent.first()).value(QStringLiteral("send")).toBool(), kind == u"minus+send");
    // Lets events still waiting run before ended is read again; without this, a second call
    // arriving late would go unnoticed.
    settle();
    QCOMPARE(heard.ended, 1);
}

// A write answered with password_step_required makes the model ask for the password. Turning that
// ask down has to end the write: the caller hears the end but no success, and the toast says why.
void TstDocsStore::declinedStepIsSaid()
{
    Fixture f;
    QVERIFY(storeReady(f));
    AppModel &app = *f.model;
    f.server.on("POST", "/api/documents/R1/void-receipt",
                ScriptedReply::error(403, "password_step_required", QStringLiteral("נדרשת סיסמה")));
    Heard heard;
    AppStores::of(app).feature<DocsStore>().voidReceipt(
        QStringLiteral("R1"), QStringLiteral("טעות"), false, [&](std::optional<QString>) { ++heard.done; },
        [&] { ++heard.ended; });
    // The ask appears only once the 403 has come back, so the pointer is null until then and must
    // not be followed earlier.
    QVERIFY(until([&] { return app.pwAsk() != nullptr; }));
    // Completing with false stands for the user closing the ask without a password.
    app.pwAsk()->result.complete(false);
    QVERIFY(until([&] { return heard.ended == 1; }));
    QCOMPARE(heard.done, 0);
    QCOMPARE(toastText(app), QStringLiteral("הפעולה לא בוצעה, לא הוזנה סיסמה."));
    // One request in all: the first attempt. A second would mean the write was repeated although
    // no password was given.
    QCOMPARE(f.count("POST", "/api/documents/R1/void-receipt"), 1);
}

void TstDocsStore::businessSwitchEndsAWriteSilently()
{
    Fixture f;
    QVERIFY(storeReady(f));
    AppModel &app = *f.model;
    // The route takes the request but holds its answer back, which keeps the write open until the
    // test answers it by hand after the switch.
    f.server.on("POST", "/api/documents/R1/minus-receipt", ScriptedReply::never());
    Heard heard;
    AppStores::of(app).feature<DocsStore>().minusReceipt(
        QStringLiteral("R1"), QStringLiteral("טעות"), false, [&](const Doc &) { ++heard.done; },
        [&] { ++heard.ended; });
    // Waits until the write has reached the server. Switching earlier could end it before it was
    // sent, which is a different case from the one tested here.
    QVERIFY(until([&] { return f.count("POST", "/api/documents/R1/minus-receipt") == 1; }));

    // The switch posts the choice and then reads the user and the business again. Both reads
    // answer as b2, which is the id the wait below looks for.
    f.server.on("POST", "/api/session/business", json("{}"));
    f.server.on("GET", "/api/me", json(meJson("b2")));
    f.server.on("GET", "/api/business", json(businessJson("b2")));
    BusinessStore::of(app).switchBusiness(QStringLiteral("b2"));
    // Both conditions are needed: the new business must be loaded and the switch must be over.
    // business() is tested first because it may be empty and its id is read next.
    QVERIFY(until([&] { return BusinessStore::of(app).business() && BusinessStore::of(app).business()->id == u"b2" && !BusinessStore::of(app).switchingBusiness(); }));
    // The write went out: its answer still comes, to a business no longer open.
    int held = -1;
    // respond takes the position of a request in the whole list, across all routes, so the held
    // write is looked up among the requests of the opening and of the switch.
    const QList<RecordedRequest> all = f.server.requests();
    for (int i = 0; i < all.size(); ++i) {
        if (all.at(i).path() == "/api/documents/R1/minus-receipt")
            held = i;
    }
    QVERIFY(f.server.respond(held, json(R"({"document":{"id":"M1"}})")));
    // The late answer is a success carrying M1, yet it may only produce the end: done has to stay
    // 0, as the receipt belongs to the business just left.
    QVERIFY(until([&] { return heard.ended == 1; }));
    settle();
    QCOMPARE(heard.done, 0);
    QCOMPARE(heard.ended, 1);
    QVERIFY(toastText(app) != QStringLiteral("הקבלה בוטלה בקבלה במינוס"));
    QVERIFY(toastText(app) != QStringLiteral("הביטול נכשל. אפשר לנסות שוב."));
}

void TstDocsStore::linking_data()
{
    // The queue is used up in order, one answer to a request. A row with two answers covers the
    // link itself and then the trial run that fetches a new plan over the same route.
    QTest::addColumn<QList<ScriptedReply>>("answers"); // to POST /api/documents/link, in order
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("linked");
    QTest::addColumn<QString>("remark"); // with a fresh plan handed back; "-" for none
    QTest::addColumn<int>("posts");

    const ScriptedReply changed =
        ScriptedReply::error(409, "link_changed", QStringLiteral("אחת החשבוניות שולמה בינתיים"));
    const ScriptedReply fresh = json(R"({"plan":{"token":"t2","action":"קישור","clientName":"דנה"}})");
    QTest::newRow("linked, the server's words") << QList<ScriptedReply>{json(R"({"toast":"3 מסמכים קושרו"})")}
                                                << "3 מסמכים קושרו" << true << "-" << 1;
    QTest::newRow("linked, no words") << QList<ScriptedReply>{json("{}")} << "המסמכים קושרו" << true << "-" << 1;
    // Traced: the link with t1 gets the 409, the trial run gets the plan with t2, and the caller
    // receives that plan together with the 409's words. No toast is shown, since the words are
    // already in the caller's hands, and two posts were made.
    QTest::newRow("the plan changed: the fresh one with the words")
        << QList<ScriptedReply>{changed, fresh} << "<none>" << false << "אחת החשבוניות שולמה בינתיים" << 2;
    // Without a new plan there is nothing to hand back, so the 409's words go to the toast. The
    // second error does not replace them.
    QTest::newRow("the plan changed and the fresh plan failed: the words in a toast")
        << QList<ScriptedReply>{changed, ScriptedReply::error(500, "down", QString())}
        << "אחת החשבוניות שולמה בינתיים" << false << "-" << 2;
    QTest::newRow("refused without words: the fallback")
        << QList<ScriptedReply>{ScriptedReply::error(422, "refused", QString())} << "הפעולה נכשלה. נסו שוב." << false
        << "-" << 1;
}

void TstDocsStore::linking()
{
    QFETCH(QList<ScriptedReply>, answers);
    QFETCH(QString, toast);
    QFETCH(bool, linked);
    QFETCH(QString, remark);
    QFETCH(int, posts);
    Fixture f;
    QVERIFY(storeReady(f));
    AppModel &app = *f.model;
    f.server.queue("POST", "/api/documents/link", answers);
    int linkedCalls = 0;
    int ended = 0;
    // Starts as the mark for "not called", so a call with empty words would still differ from no
    // call at all.
    QString heardRemark = QStringLiteral("-");
    QString freshToken;
    AppStores::of(app).feature<DocsStore>().link(
        {QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("t1"), [&] { ++linkedCalls; },
        [&](const LinkPlan &plan, const QString &words) {
            heardRemark = words;
            freshToken = plan.token;
        },
        [&] { ++ended; });
    QVERIFY(until([&] { return ended == 1; }));
    QCOMPARE(toastText(app), toast);
    QCOMPARE(linkedCalls, linked ? 1 : 0);
    QCOMPARE(heardRemark, remark);
    // The first request carried t1, so t2 can only have come from the second answer: the caller is
    // given the new plan and not the outdated one.
    if (remark != u"-")
        QCOMPARE(freshToken, QStringLiteral("t2"));
    const QList<RecordedRequest> sent = f.server.requestsTo("POST", "/api/documents/link");
    // Checked before first() and last() are used, which need a list that is not empty.
    QCOMPARE(sent.size(), posts);
    QCOMPARE(sentBody(sent.first()).value(QStringLiteral("token")).toString(), QStringLiteral("t1"));
    if (posts == 2) // the fresh plan is a trial run, never a second link
        QVERIFY(sentBody(sent.last()).value(QStringLiteral("dryRun")).toBool());
}

void TstDocsStore::emails_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("toast");
    // Whether the mail really went, which is not the same as the request succeeding: "skipped" and
    // "failed" arrive in successful replies and still count as not sent.
    QTest::addColumn<bool>("went");

    QTest::newRow("sent") << json(R"({"email":{"status":"sent"}})") << "המסמך נשלח" << true;
    QTest::newRow("skipped, in words") << json(R"({"email":{"status":"skipped","message":"הלקוח ביקש לא לקבל"}})")
                                       << "הלקוח ביקש לא לקבל" << false;
    QTest::newRow("failed without words") << json(R"({"email":{"status":"failed","message":""}})")
                                          << "הפעולה נכשלה. נסו שוב." << false;
    QTest::newRow("refused without words") << ScriptedReply::error(422, "bad_address", QString())
                                           << "הפעולה נכשלה. נסו שוב." << false;
}

void TstDocsStore::emails()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, toast);
    QFETCH(bool, went);
    Fixture f;
    QVERIFY(storeReady(f));
    AppModel &app = *f.model;
    f.server.on("POST", "/api/documents/d1/send", reply);
    QList<Delivery> sent;
    // Optional, so that "not ended yet" differs from "ended, not sent". A plain bool starting at
    // false could not be waited on.
    std::optional<bool> ended;
    AppStores::of(app).feature<DocsStore>().sendEmail(
        QStringLiteral("d1"), QStringLiteral("dana@example.com"), true, QStringLiteral("תזכורת"),
        [&](const Delivery &d) { sent.append(d); }, [&](bool w) { ended = w; });
    QVERIFY(until([&] { return ended.has_value(); }));
    QCOMPARE(*ended, went);
    QCOMPARE(toastText(app), toast);
    // A delivery is handed on only for a mail that went. A skipped or failed one ends with false
    // and no delivery.
    QCOMPARE(sent.size(), went ? 1 : 0);
    if (went) {
        // The scripted reply holds just a status, so the channel and the recipient cannot come
        // from it. The recipient has to be the address the caller passed in.
        QCOMPARE(sent.first().channel, QStringLiteral("email"));
        QCOMPARE(sent.first().recipient, QStringLiteral("dana@example.com"));
        QCOMPARE(sent.first().status, QStringLiteral("sent"));
    }
    // Read for the refused and skipped rows too: what is sent does not depend on how the server
    // answers.
    const QJsonObject body = sentBody(f.server.requestsTo("POST", "/api/documents/d1/send").first());
    QCOMPARE(body.value(QStringLiteral("to")).toString(), QStringLiteral("dana@example.com"));
    QVERIFY(body.value(QStringLiteral("reminder")).toBool());
    QCOMPARE(body.value(QStringLiteral("message")).toString(), QStringLiteral("תזכורת"));
}

void TstDocsStore::listReceipt_data()
{
    QTest::addColumn<ScriptedReply>("lastPayment");
    QTest::addColumn<ScriptedReply>("created");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("made");
    QTest::addColumn<QString>("toast");

    QTest::newRow("the client's last method") << json(R"({"methodKey":"cash"})") << json(R"({"id":"N1"})") << "cash"
                                              << "N1" << "<none>";
    // Failing to read the last payment must not stop the receipt. It is made by transfer instead,
    // and the failed read shows no toast.
    QTest::newRow("no last method: by transfer") << ScriptedReply::error(500, "down", QString())
                                                 << json(R"({"id":"N2"})") << "transfer" << "N2" << "<none>";
    // Here the read succeeds but names no method, which leads to transfer as well. The refusal
    // that follows is of the receipt itself, so its words reach the toast and no id is handed on.
    QTest::newRow("refused, in words") << json("{}")
                                       << ScriptedReply::error(422, "mixed", QStringLiteral("לקוחות שונים"))
                                       << "transfer" << "" << "לקוחות שונים";
}

void TstDocsStore::listReceipt()
{
    QFETCH(ScriptedReply, lastPayment);
    QFETCH(ScriptedReply, created);
    QFETCH(QString, method);
    QFETCH(QString, made);
    QFETCH(QString, toast);
    Fixture f;
    QVERIFY(storeReady(f));
    AppModel &app = *f.model;
    Catalog catalog = *BusinessStore::of(app).catalog();
    // Changed on a copy of the loaded catalog, then put back whole, so the rest of it stays as the
    // opening left it. Cash stands first, so the transfer rows cannot pass by simply taking the
    // first method.
    catalog.methods = {PayMethod{QStringLiteral("cash"), QStringLiteral("מזומן")},
                       PayMethod{QStringLiteral("transfer"), QStringLiteral("העברה")}};
    AppModelTest::setCatalog(app, catalog);
    f.server.on("GET", "/api/clients/c1/last-payment", lastPayment);
    f.server.on("POST", "/api/documents", created);
    // Two levels: the outer one says whether the callback has run, the inner one whether it
    // brought an id. A refusal sets the outer and leaves the inner empty, so the wait still ends.
    std::optional<std::optional<QString>> ended;
    // Both invoices are of client c1, so one last-payment route is enough, and the two have to end
    // in a single post.
    AppStores::of(app).feature<DocsStore>().receipt({openInvoice("i1"), openInvoice("i2")},
                                     [&](std::optional<QString> id) { ended = id; });
    QVERIFY(until([&] { return ended.has_value(); }));
    QCOMPARE(ended->value_or(QString()), made);
    QCOMPARE(toastText(app), toast);
    const QList<RecordedRequest> posts = f.server.requestsTo("POST", "/api/documents");
    QCOMPARE(posts.size(), 1);
    const QJsonObject body = sentBody(posts.first());
    QCOMPARE(body.value(QStringLiteral("type")).toString(), QStringLiteral("receipt"));
    // Looks for the method as a quoted word anywhere in the body, so the test does not depend on
    // where the lines of payment keep it. The quotes stop it from matching part of a longer word.
    QVERIFY(QString::fromUtf8(posts.first().body).contains(u'"' + method + u'"'));
}

void TstDocsStore::savedIntoAFolder()
{
    Fixture f;
    QVERIFY(storeReady(f));
    AppModel &app = *f.model;
    const QByteArray pdf = "%PDF-1.4 x %%EOF\n";
    f.server.on("POST", "/api/documents/a/pdf", ScriptedReply::bytes(200, pdf, "application/pdf"));
    f.server.on("POST", "/api/documents/b/pdf", ScriptedReply::bytes(200, pdf, "application/pdf"));
    f.server.on("POST", "/api/documents/c/pdf", ScriptedReply::error(500, "down", QString()));
    QStringList written;
    int ended = 0;
    // Two documents of one name and a third that cannot be read.
    AppStores::of(app).feature<DocsStore>().saveAll(
        {openInvoice("a"), openInvoice("b"), openInvoice("c")},
        [&](const QByteArray &bytes, const QString &name) {
            // Returning false reports the file as not written and adds no name, so wrong bytes
            // would show up both in the size of the list and in the toast.
            if (bytes != pdf)
                return false;
            written.append(name);
            return true;
        },
        [&] { ++ended; });
    QVERIFY(until([&] { return ended == 1; }));
    QCOMPARE(written.size(), 2);
    // Two equal names in one folder would let the second file overwrite the first. Documents a and
    // b share type and number, so the store has to make the names differ.
    QVERIFY(written.at(0) != written.at(1));
    // Two written out of three asked for: the document whose PDF failed counts in the total but
    // not among the saved.
    QCOMPARE(toastText(app), DocsListActions::savedToast(2, 3));
}

void TstDocsStore::oneCallWrites_data()
{
    // Each of these writes has a single end callback without a result, so the toast is what tells
    // success from refusal in the rows below.
    QTest::addColumn<QString>("action"); // approve, decline, unlink
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("toast");

    QTest::newRow("a quote approved") << "approve" << json("{}") << "נרשם שההצעה אושרה";
    QTest::newRow("a quote declined") << "decline" << json("{}") << "נרשם שההצעה נדחתה";
    QTest::newRow("a decision refused without words")
        << "approve" << ScriptedReply::error(409, "decided", QString()) << "הפעולה נכשלה. נסו שוב.";
    QTest::newRow("unlinked, the server's words") << "unlink" << json(R"({"toast":"הקישור לקבלה בוטל"})")
                                                  << "הקישור לקבלה בוטל";
    QTest::newRow("unlinked, no words") << "unlink" << json("{}") << "הקישור בוטל";
    QTest::newRow("unlinking refused in words")
        << "unlink" << ScriptedReply::error(422, "locked", QStringLiteral("התקופה נעולה")) << "התקופה נעולה";
}

void TstDocsStore::oneCallWrites()
{
    QFETCH(QString, action);
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, toast);
    Fixture f;
    QVERIFY(storeReady(f));
    AppModel &app = *f.model;
    DocsStore &store = AppStores::of(app).feature<DocsStore>();
    int ended = 0;
    if (action == u"unlink") {
        // The path holds both ids, the document first and the linked one after it. Swapping them
        // would ask for a route that is not scripted here.
        f.server.on("DELETE", "/api/documents/d1/links/r7", reply);
        store.unlink(QStringLiteral("d1"), QStringLiteral("r7"), [&] { ++ended; });
    } else {
        f.server.on("POST", "/api/documents/q1/quote-decision", reply);
        store.decide(QStringLiteral("q1"), action == u"approve" ? QStringLiteral("approved") : QStringLiteral("declined"),
                     [&] { ++ended; });
    }
    QVERIFY(until([&] { return ended == 1; }));
    QCOMPARE(toastText(app), toast);
    if (action != u"unlink") {
        const QList<RecordedRequest> sent = f.server.requestsTo("POST", "/api/documents/q1/quote-decision");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sentBody(sent.first()).value(QStringLiteral("decision")).toString(),
                 action == u"approve" ? QStringLiteral("approved") : QStringLiteral("declined"));
    }
}

void TstDocsStore::sheetReadsTellTheirFailure_data()
{
    QTest::addColumn<QString>("read"); // minus, notes
    QTest::addColumn<ScriptedReply>("reply");
    // Whether the read yields a value. An empty list of invoices or notes is a value, so those
    // rows expect true.
    QTest::addColumn<bool>("value");
    QTest::addColumn<QString>("told"); // the toast, or the notes' failure words

    // The refusal comes inside a successful reply, as an object in the body, and still has to give
    // no preview. A check that failed altogether has a fallback text of its own, two rows down.
    QTest::newRow("a minus receipt refused, in words")
        << "minus" << json(R"({"refused":{"message":"הקבלה דווחה"}})") << false << "הקבלה דווחה";
    QTest::newRow("a minus receipt refused without words")
        << "minus" << json(R"({"refused":{"message":" "}})") << false << "אי אפשר לבטל את הקבלה הזו";
    QTest::newRow("the minus receipt check failed without words")
        << "minus" << ScriptedReply::error(500, "down", QString()) << false
        << "לא ניתן לבדוק את הקבלה. אפשר לנסות שוב.";
    QTest::newRow("a minus receipt allowed") << "minus" << json(R"({"invoices":[]})") << true << "<none>";
    QTest::newRow("the notes failed without words")
        << "notes" << ScriptedReply::error(500, "down", QString()) << false << "התעודות לא נטענו";
    QTest::newRow("the notes failed in words")
        << "notes" << ScriptedReply::error(403, "forbidden", QStringLiteral("אין הרשאה")) << false << "אין הרשאה";
    QTest::newRow("the notes read") << "notes" << json(R"({"documents":[]})") << true << "";
}

void TstDocsStore::sheetReadsTellTheirFailure()
{
    QFETCH(QString, read);
    QFETCH(ScriptedReply, reply);
    QFETCH(bool, value);
    QFETCH(QString, told);
    Fixture f;
    QVERIFY(storeReady(f));
    AppModel &app = *f.model;
    DocsStore &store = AppStores::of(app).feature<DocsStore>();
    if (read == u"minus") {
        f.server.on("GET", "/api/documents/R1/minus-receipt", reply);
        // Waits for the task's own result, unlike the tests below, which pass a sheet and a
        // callback.
        const std::optional<MinusPreview> got = Async::waitFor(store.minusPreview(QStringLiteral("R1")));
        QCOMPARE(got.has_value(), value);
        QCOMPARE(toastText(app), told);
    } else {
        f.server.on("GET", "/api/documents/uninvoiced", reply);
        // The caller passes the fallback text for the notes, so the wordless failure has to come
        // back with exactly this text, while the 403 keeps the server's words.
        const DocsStore::Notes got =
            Async::waitFor(store.openNotes(QStringLiteral("c1"), QStringLiteral("התעודות לא נטענו")));
        QCOMPARE(got.notes.has_value(), value);
        QCOMPARE(got.failure.value_or(QString()), told);
        QCOMPARE(f.server.requestsTo("GET", "/api/documents/uninvoiced").first().queryItem(QStringLiteral("client")),
                 QStringLiteral("c1"));
    }
}

void TstDocsStore::sheetReadsAnswerTheSheet_data()
{
    QTest::addColumn<QString>("read"); // share, plan, minus, notes
    QTest::addColumn<bool>("refused");
    // For a refusal the reads differ: share and plan do not call back at all, so this stays "",
    // while minus calls back with an empty preview and notes with its failure words.
    QTest::addColumn<QString>("heard"); // what the sheet was handed, "" for nothing
    QTest::addColumn<QString>("toast");
    QTest::newRow("a link") << "share" << false << "https://l.example/d1" << "<none>";
    QTest::newRow("a link refused") << "share" << true << "" << "אין הרשאה";
    QTest::newRow("a plan") << "plan" << false << "קישור" << "<none>";
    QTest::newRow("a plan refused") << "plan" << true << "" << "אין הרשאה";
    QTest::newRow("a preview") << "minus" << false << "preview" << "<none>";
    QTest::newRow("a preview refused") << "minus" << true << "none" << "אין הרשאה";
    QTest::newRow("notes") << "notes" << false << "notes:0" << "<none>";
    QTest::newRow("notes refused") << "notes" << true << "failure:אין הרשאה" << "<none>";
}

// The reads a sheet shows, asked for it: the sheet is handed the outcome (a
// refusal told as the Task's forms tell it).
void TstDocsStore::sheetReadsAnswerTheSheet()
{
    QFETCH(QString, read);
    QFETCH(bool, refused);
    QFETCH(QString, heard);
    QFETCH(QString, toast);
    Fixture f;
    QVERIFY(storeReady(f));
    AppModel &app = *f.model;
    DocsStore &store = AppStores::of(app).feature<DocsStore>();
    const ScriptedReply no = ScriptedReply::error(403, "forbidden", QStringLiteral("אין הרשאה"));
    // All four routes are scripted whatever the row, but only the read it names is asked for, so
    // the others stay unused.
    f.server.on("POST", "/api/documents/d1/share",
                refused ? no : json(R"({"text":"הנה","url":"https://l.example/d1"})"));
    f.server.on("POST", "/api/documents/link", refused ? no : json(R"({"plan":{"action":"קישור","token":"t1"}})"));
    f.server.on("GET", "/api/documents/R1/minus-receipt", refused ? no : json(R"({"invoices":[]})"));
    f.server.on("GET", "/api/documents/uninvoiced", refused ? no : json(R"({"documents":[]})"));
    QObject sheet;
    std::optional<QString> got;
    if (read == u"share")
        store.shareLink(QStringLiteral("d1"), &sheet, [&](const DocsStore::ShareLink &l) { got = l.url; });
    else if (read == u"plan")
        store.linkPlan({QStringLiteral("d1"), QStringLiteral("d2")}, &sheet, [&](const LinkPlan &p) { got = p.action; });
    else if (read == u"minus")
        store.minusPreview(QStringLiteral("R1"), &sheet, [&](const std::optional<MinusPreview> &p) {
            got = p ? QStringLiteral("preview") : QStringLiteral("none");
        });
    else
        store.openNotes(QStringLiteral("c1"), QStringLiteral("התעודות לא נטענו"), &sheet, [&](const DocsStore::Notes &n) {
            // Both arms are made a QString so that the conditional has one type. An empty list
            // gives "notes:0", which keeps it apart from a failure.
            got = n.notes ? QString(u"notes:" + QString::number(n.notes->size()))
                          : QString(u"failure:" + n.failure.value_or(QString()));
        });
    // A refused share or plan gives no callback to wait for, so the test waits for the server to
    // fall idle and then lets the remaining events run before it looks at what was heard.
    QVERIFY(f.server.waitForIdle());
    QVERIFY(settle());
    QCOMPARE(got.value_or(QString()), heard);
    QCOMPARE(toastText(app), toast);
}

// The sheet goes while its read is on the wire: the read is dropped, nothing is
// handed to it and nothing is told.
void TstDocsStore::sheetGoneMidRead()
{
    Fixture f;
    QVERIFY(storeReady(f));
    AppModel &app = *f.model;
    f.server.on("GET", "/api/documents/R1/minus-receipt", ScriptedReply::never());
    // Declared outside the block because it is read after the sheet is destroyed at the block's
    // end.
    int heard = 0;
    {
        QObject sheet;
        AppStores::of(app).feature<DocsStore>().minusPreview(QStringLiteral("R1"), &sheet,
                                              [&](const std::optional<MinusPreview> &) { ++heard; });
        // The sheet may only go once the request has arrived; otherwise the test would cover a
        // read that was never sent.
        QVERIFY(until([&] { return f.count("GET", "/api/documents/R1/minus-receipt") == 1; }));
    }
    QVERIFY(settle());
    QCOMPARE(heard, 0);
    QCOMPARE(toastText(app), QStringLiteral("<none>"));
}

// Supplies main for this test class without a GUI. The moc file is included after it because a
// class with Q_OBJECT declared in a .cpp file needs its generated code in the same unit.
PELVO_TEST_GUILESS_MAIN(TstDocsStore)
#include "tst_docsstore.moc"
