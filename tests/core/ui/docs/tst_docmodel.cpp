// The document page model over the test server: the first draw from the caches,
// loading with its attention entry, the received PDF once per document state, the
// original file of an imported document, the one-at-a-time action runner and the
// allocation-number request with its resend offer.

#include "core/ui/AppModelTestSupport.h"
#include "core/ui/LargeLists.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/Task.h"
#include "Core/data/ApiException.h"
#include "Core/data/Http.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/records/DocDetail.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/docs/DocModel.h"
#include "tests/AppModelTest.h"
#include "tests/server/DemoPages.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/ScriptedReply.h"
#include "tests/TestMain.h"

#include <QPointer>
#include <QSignalSpy>

using namespace ModelTest;

namespace {

// 2025-03-01T10:05:00Z
constexpr qint64 NOW = 1740823500000;

// The members are raw JSON text put after the fixed ones, without a leading comma; empty text adds
// nothing. A member may repeat a fixed one: with "status":"draft" the object holds status twice,
// and the tests that change the status count on the later value winning.
QByteArray docJson(const QByteArray &members)
{
    return R"({"document":{"id":"d1","type":"tax_invoice","typeName":"חשבונית מס","status":"issued","total":"100")"
           + (members.isEmpty() ? QByteArray() : "," + members) + "}}";
}

Me user(const QStringList &permissions)
{
    Me me;
    me.userId = QStringLiteral("u1");
    me.permissions = QSet<QString>(permissions.cbegin(), permissions.cend());
    return me;
}

// Goes through the same JSON as a server answer, so a Doc handed straight to the model has the
// shape of a loaded one. The dereference holds because docJson always writes the "document"
// object.
Doc docOf(const QByteArray &members)
{
    return Doc::of(*parsed(docJson(members)).obj("document"));
}

// One test's server and app. The app pointer is null until start() has returned true, so each test
// checks that first. The defaults go to memory before the fixture starts and the app is made. The
// user is set directly, with no login, which lets a test choose the exact permissions.
struct Page
{
    Fixture f;
    AppModel *app = nullptr;

    bool start(const QStringList &permissions = {QStringLiteral("documents.view")})
    {
        useMemoryDefaults();
        if (!f.start())
            return false;
        app = &f.make();
        // A fixed clock keeps the age of a delivery the same on every run; allocate_data() chooses
        // its times around it.
        AppModelTest::setWallClock(*app, [] { return NOW; });
        AppModelTest::setMe(*app, user(permissions));
        return true;
    }
};

} // namespace

// Qt Test runs the private slots in the order declared, and a slot named with _data fills the
// table for the slot of the same name, which then runs once per row. Each test builds its own
// server, app and model, so no row depends on what an earlier one loaded.
class TstDocModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstDrawFromTheCache();
    void attention_data();
    void attention();
    void failedLoadKeepsTheDocument();
    void receivedPdfOncePerState();
    void receivedPdfFailures();
    void missingOriginalTurnsToTheReceivedPdf();
    void actions();
    void failedActions_data();
    void failedActions();
    void leavingEndsAnActionSilently();
    void allocate_data();
    void allocate();
    void voidCopy_data();
    void voidCopy();
    void draftsMade_data();
    void draftsMade();
    void monthlyFromTheFirstNote_data();
    void monthlyFromTheFirstNote();
    void leavingDropsTheDraftsOpening();
    void demoBusiness();
};

void TstDocModel::firstDrawFromTheCache()
{
    Page page;
    QVERIFY(page.start());
    page.f.server.on("GET", "/api/documents/d1", json(docJson(R"("title":"ייעוץ")")));

    ModelPtr<DocModel> coldHeld(new DocModel(*page.app, QStringLiteral("d1")));
    DocModel &cold = *coldHeld;
    QVERIFY(!cold.detail());
    QVERIFY(!cold.loaded());
    // Building the model must send nothing; settle() gives a stray request time to show before the
    // zero is checked. The read starts with load().
    settle();
    QCOMPARE(page.f.count("GET", "/api/documents/d1"), 0);

    cold.load();
    QVERIFY(until([&] { return cold.loaded(); }));
    QCOMPARE(cold.detail()->doc.title, QStringLiteral("ייעוץ"));

    // The next page of the same document draws from the answer just read.
    ModelPtr<DocModel> warmHeld(new DocModel(*page.app, QStringLiteral("d1")));
    DocModel &warm = *warmHeld;
    // No waiting here: the remembered document has to be there as soon as the constructor returns,
    // so that the first draw is not empty.
    QVERIFY(warm.detail());
    QCOMPARE(warm.detail()->doc.title, QStringLiteral("ייעוץ"));
    // loaded() speaks of this model's own read, not of having something to draw, so it is still
    // false while detail() is already filled. The count of 1 is the cold model's request.
    QVERIFY(!warm.loaded());
    QCOMPARE(page.f.count("GET", "/api/documents/d1"), 1);
}

void TstDocModel::attention_data()
{
    QTest::addColumn<QByteArray>("members");
    QTest::addColumn<QStringList>("permissions");
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<int>("asked");
    QTest::addColumn<QString>("entry");

    const QStringList view{QStringLiteral("documents.view")};
    // The entry for another document comes first and has no errorText, so taking the first entry
    // instead of matching documentId would fail the row that expects the text.
    const QByteArray listed = R"({"documents":[{"documentId":"d7"},{"documentId":"d1","errorText":"עיכוב"}]})";
    QTest::newRow("deferred: entry found") << QByteArray(R"("allocationState":"deferred")") << view << listed << 1
                                           << "עיכוב";
    QTest::newRow("held, list without it") << QByteArray(R"("allocationState":"held")") << view
                                           << QByteArray(R"({"documents":[{"documentId":"d7"}]})") << 1 << "";
    QTest::newRow("list fails") << QByteArray(R"("allocationState":"failed")") << view << QByteArray("500") << 1
                                << "";
    QTest::newRow("no documents.view: not asked") << QByteArray(R"("allocationState":"deferred")")
                                                  << QStringList{QStringLiteral("documents.draft")} << listed << 0
                                                  << "";
    QTest::newRow("allocated: not asked") << QByteArray(R"("allocationState":"allocated")") << view << listed << 0
                                          << "";
    QTest::newRow("required while issued: not asked")
        << QByteArray(R"("allocationState":"required")") << view << listed << 0 << "";
    // The same allocation state as the row before, but the status member overrides the fixed
    // "issued". The two rows together show that "required" leads to a read while the document is
    // being issued and not once it is issued.
    QTest::newRow("required while issuing: asked")
        << QByteArray(R"("allocationState":"required","status":"issuing")") << view << listed << 1 << "עיכוב";
}

// The attention list is a second read beside the document itself. A failure of it must not keep
// the document from loading: the "list fails" row still reaches loaded() and ends with no entry.
void TstDocModel::attention()
{
    QFETCH(QByteArray, members);
    QFETCH(QStringList, permissions);
    QFETCH(QByteArray, list);
    QFETCH(int, asked);
    QFETCH(QString, entry);

    Page page;
    QVERIFY(page.start(permissions));
    page.f.server.on("GET", "/api/documents/d1", json(docJson(members)));
    // The text "500" in the list column is a marker for a failing answer, not a body to send.
    page.f.server.on("GET", "/api/ita/attention",
                     list == "500" ? ScriptedReply::error(500, "server", "x") : json(list));
    ModelPtr<DocModel> modelHeld(new DocModel(*page.app, QStringLiteral("d1")));
    DocModel &model = *modelHeld;
    model.load();
    QVERIFY(until([&] { return model.loaded(); }));
    // Gives the attention read time to be answered in the rows that expect it, and time to show up
    // in the rows that expect none.
    settle();
    QCOMPARE(page.f.count("GET", "/api/ita/attention"), asked);
    QCOMPARE(model.attention() ? model.attention()->errorText.value_or(QString()) : QString(), entry);
    // The text alone could not tell a missing entry from an entry without errorText, since both
    // compare as an empty string; this line checks that the entry itself is there or not.
    QCOMPARE(model.attention().has_value(), !entry.isEmpty());
}

void TstDocModel::failedLoadKeepsTheDocument()
{
    Page page;
    QVERIFY(page.start());
    page.f.server.queue("GET", "/api/documents/d1",
                        {json(docJson({})), ScriptedReply::error(500, "server", "המסמך לא נטען")});
    ModelPtr<DocModel> modelHeld(new DocModel(*page.app, QStringLiteral("d1")));
    DocModel &model = *modelHeld;
    model.load();
    QVERIFY(until([&] { return model.loaded(); }));
    // Made after the first load has ended, so it counts just what the failing reload emits. Zero
    // signals means that loaded() did not drop to false and come back, which a page would show as
    // a flicker.
    QSignalSpy loaded(&model, &DocModel::loadedChanged);
    model.load();
    QVERIFY(until([&] { return model.error().has_value(); }));
    QCOMPARE(*model.error(), QStringLiteral("המסמך לא נטען"));
    QVERIFY(model.detail());
    QVERIFY(model.loaded());
    QCOMPARE(loaded.count(), 0);
}

// The state that decides on a new read includes the status: the same issued document asked for
// twice is read once, while the cancelled one is read again although businessOriginalAt has not
// changed. Passing true as the second argument reads again even for an unchanged state.
void TstDocModel::receivedPdfOncePerState()
{
    Page page;
    QVERIFY(page.start());
    // The third answer is held open until respond() is called further down, which gives the test a
    // moment where the new rendering is asked for but not yet there.
    page.f.server.queue("POST", "/api/documents/d1/view-pdf",
                        {ScriptedReply::bytes(200, "%PDF-one", "application/pdf"),
                         ScriptedReply::bytes(200, "%PDF-two", "application/pdf"),
                         ScriptedReply::never()});
    ModelPtr<DocModel> modelHeld(new DocModel(*page.app, QStringLiteral("d1")));
    DocModel &model = *modelHeld;

    // A draft has no received PDF to ask for, so this call must not reach the server.
    model.loadReal(docOf(R"("status":"draft")"), false);
    settle();
    QCOMPARE(page.f.count("POST", "/api/documents/d1/view-pdf"), 0);

    const Doc issued = docOf(R"("businessOriginalAt":"2025-03-01T10:00:00Z")");
    model.loadReal(issued, false);
    // Comes while the first request is still open, so the state has to be noted when the request
    // starts and not when it is answered; otherwise two requests would go out.
    model.loadReal(issued, false);
    QVERIFY(until([&] { return model.real() == QByteArray("%PDF-one"); }));
    settle();
    QCOMPARE(page.f.count("POST", "/api/documents/d1/view-pdf"), 1);

    model.loadReal(issued, true);
    QVERIFY(until([&] { return model.real() == QByteArray("%PDF-two"); }));

    // A cancelled document loads its new rendering; the old one stays meanwhile.
    model.loadReal(docOf(R"("status":"cancelled","businessOriginalAt":"2025-03-01T10:00:00Z")"), false);
    QVERIFY(until([&] { return page.f.count("POST", "/api/documents/d1/view-pdf") == 3; }));
    settle();
    QCOMPARE(*model.real(), QByteArray("%PDF-two"));
    // Answers the held request by its index in the server's record; the last one sent to this path
    // is the one for the cancelled document.
    QVERIFY(page.f.server.respond(page.f.server.requestsTo("POST", "/api/documents/d1/view-pdf").last().index,
                                  ScriptedReply::bytes(200, "%PDF-three", "application/pdf")));
    QVERIFY(until([&] { return model.real() == QByteArray("%PDF-three"); }));
    QCOMPARE(page.f.count("POST", "/api/documents/d1/view-pdf"), 3);
}

// An error is shown when there is no PDF to show in its place. The three queued answers go through
// failure, success and failure again, so the same server message is first reported and later left
// out.
void TstDocModel::receivedPdfFailures()
{
    Page page;
    QVERIFY(page.start());
    page.f.server.queue("POST", "/api/documents/d1/view-pdf",
                        {ScriptedReply::error(500, "server", "אין קובץ"),
                         ScriptedReply::bytes(200, "%PDF-one", "application/pdf"),
                         ScriptedReply::error(500, "server", "אין קובץ")});
    ModelPtr<DocModel> modelHeld(new DocModel(*page.app, QStringLiteral("d1")));
    DocModel &model = *modelHeld;
    const Doc issued = docOf({});
    model.loadReal(issued, false);
    QVERIFY(until([&] { return model.realError().has_value(); }));
    QCOMPARE(*model.realError(), QStringLiteral("אין קובץ"));

    // The state is the same as in the failed call, yet the request goes out: a retry is not held
    // back by the once-per-state rule. Success also clears the earlier error.
    model.retryPdf(issued);
    QVERIFY(until([&] { return model.real().has_value(); }));
    QVERIFY(!model.realError());

    // A failed reload leaves the PDF on screen with no error.
    model.retryPdf(issued);
    QVERIFY(until([&] { return page.f.count("POST", "/api/documents/d1/view-pdf") == 3; }));
    // The count reaches 3 when the request arrives at the server, which is before the model has
    // handled the failure. Without this wait the checks below could pass too early.
    settle();
    QCOMPARE(*model.real(), QByteArray("%PDF-one"));
    QVERIFY(!model.realError());
}

// For an imported document with its original, the received PDF is the fallback. No second
// loadReal() call is made here: the failed read of the original has to start the request for the
// received PDF by itself.
void TstDocModel::missingOriginalTurnsToTheReceivedPdf()
{
    Page page;
    QVERIFY(page.start());
    page.f.server.on("GET", "/api/documents/d1/imported-file", ScriptedReply::error(404, "not_found", "אין"));
    page.f.server.on("POST", "/api/documents/d1/view-pdf", ScriptedReply::bytes(200, "%PDF-real", "application/pdf"));
    ModelPtr<DocModel> modelHeld(new DocModel(*page.app, QStringLiteral("d1")));
    DocModel &model = *modelHeld;
    const Doc imported = docOf(R"("origin":"imported","imported":{"original":true})");

    // While the original is expected, the received PDF is not asked for.
    model.loadReal(imported, false);
    model.loadOriginal(imported);
    model.loadOriginal(imported); // once per model
    QVERIFY(until([&] { return model.originalFailed(); }));
    QVERIFY(until([&] { return model.real().has_value(); }));
    QCOMPARE(*model.real(), QByteArray("%PDF-real"));
    QVERIFY(!model.original());
    // Two loadOriginal() calls made one request, and the early loadReal() did not add one to the
    // single request for the received PDF.
    QCOMPARE(page.f.count("GET", "/api/documents/d1/imported-file"), 1);
    QCOMPARE(page.f.count("POST", "/api/documents/d1/view-pdf"), 1);
}

// Drives act() through its outcomes: a text from the block becomes the toast, a missing text falls
// back to the label, and with neither there is no toast. The title tells the reloads apart, since
// the queued answers carry "1" and then "2".
void TstDocModel::actions()
{
    Page page;
    QVERIFY(page.start());
    page.f.server.queue("GET", "/api/documents/d1",
                        {json(docJson(R"("title":"1")")), json(docJson(R"("title":"2")"))});
    ModelPtr<DocModel> modelHeld(new DocModel(*page.app, QStringLiteral("d1")));
    DocModel &model = *modelHeld;
    const auto title = [&] { return model.detail() ? model.detail()->doc.title : QString(); };

    // Holds the first block in the middle of its work for as long as the test needs. It is
    // declared before the actions that refer to it.
    Deferred<std::optional<QString>> gate;
    int runs = 0;
    model.act(std::nullopt, false, [&]() -> Task<std::optional<QString>> {
        ++runs;
        std::optional<QString> text = co_await gate.get();
        co_return text;
    });
    QVERIFY(model.busy());
    // Called while the first action waits, this block is dropped, not kept for later. The count of
    // 1 right after, with no event loop in between, also shows that the first block began running
    // inside the act() call.
    model.act(std::nullopt, false, [&]() -> Task<std::optional<QString>> {
        ++runs;
        co_return QStringLiteral("שני");
    });
    QCOMPARE(runs, 1);
    gate.complete(QStringLiteral("המסמכים נשלחו"));
    QVERIFY(until([&] { return !model.busy(); }));
    QCOMPARE(toastText(*page.app), QStringLiteral("המסמכים נשלחו"));
    QVERIFY(until([&] { return title() == QStringLiteral("1"); }));

    // Nothing to say and no label: no toast, yet a reload.
    page.app->toast(QStringLiteral("קודם"));
    // The toast set just before is a marker: if the action showed anything, even an empty text,
    // the marker would be replaced. The title "2" then proves that the reload still took place.
    model.act(std::nullopt, false, []() -> Task<std::optional<QString>> { co_return std::nullopt; });
    QVERIFY(until([&] { return !model.busy(); }));
    QCOMPARE(toastText(*page.app), QStringLiteral("קודם"));
    QVERIFY(until([&] { return title() == QStringLiteral("2"); }));

    // The label stands in for a missing text.
    model.act(QStringLiteral("בוצע"), false, []() -> Task<std::optional<QString>> { co_return std::nullopt; });
    QVERIFY(until([&] { return !model.busy(); }));
    QCOMPARE(toastText(*page.app), QStringLiteral("בוצע"));
}

// The toast column is what the user reads. The server's words are shown when there are any; an
// empty message and an exception of another kind both lead to the same general sentence.
void TstDocModel::failedActions_data()
{
    QTest::addColumn<bool>("api");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("toast");
    QTest::newRow("server message") << true << "אין הרשאה" << "אין הרשאה";
    QTest::newRow("server without a message") << true << "" << "הפעולה נכשלה. נסו שוב.";
    QTest::newRow("another failure") << false << "" << "הפעולה נכשלה. נסו שוב.";
}

// A failed action reports no change to the other screens, but the document is still read again,
// because the failure does not tell what state the server is in.
void TstDocModel::failedActions()
{
    QFETCH(bool, api);
    QFETCH(QString, message);
    QFETCH(QString, toast);
    Page page;
    QVERIFY(page.start());
    page.f.server.on("GET", "/api/documents/d1", json(docJson({})));
    ModelPtr<DocModel> modelHeld(new DocModel(*page.app, QStringLiteral("d1")));
    DocModel &model = *modelHeld;
    const ChangeLog changes(*page.app);
    // The values are captured by copy, so the block does not depend on this function's variables.
    // The label is given on purpose: it speaks of success and must not appear after a failure.
    model.act(QStringLiteral("בוצע"), false, [api, message]() -> Task<std::optional<QString>> {
        if (api)
            throw ApiException(403, QStringLiteral("forbidden"), message);
        // This text is internal and must not reach the toast; the row for it expects the general
        // sentence.
        throw std::runtime_error("inner detail");
        // Not reached, but needed: a co_return makes the lambda a coroutine. Without it the lambda
        // would be a plain function and the exception would leave the call itself instead of being
        // carried by the Task.
        co_return std::nullopt;
    });
    QVERIFY(until([&] { return !model.busy(); }));
    QCOMPARE(toastText(*page.app), toast);
    QCOMPARE(changes.total(), 0);
    QVERIFY(until([&] { return page.f.count("GET", "/api/documents/d1") == 1; }));
}

// The block is cancelled from outside while it waits, and then its gate opens with a text that
// would normally be shown. The model must still leave the busy state, but without the toast and
// without the reload that end an ordinary action.
void TstDocModel::leavingEndsAnActionSilently()
{
    Page page;
    QVERIFY(page.start());
    ModelPtr<DocModel> modelHeld(new DocModel(*page.app, QStringLiteral("d1")));
    DocModel &model = *modelHeld;
    Deferred<std::optional<QString>> gate;
    model.act(std::nullopt, false, [&]() -> Task<std::optional<QString>> {
        std::optional<QString> text = co_await gate.get();
        co_return text;
    });
    QVERIFY(model.busy());
    model.cancelJob();
    gate.complete(QStringLiteral("נשלח")); // the block ends after the page has gone
    QVERIFY(until([&] { return !model.busy(); }));
    settle();
    QCOMPARE(toastText(*page.app), QStringLiteral("<none>"));
    QCOMPARE(page.f.count("GET", "/api/documents/d1"), 0);
}

// The clock stands at 10:05:00Z. A delivery at 10:00:00Z is 300 seconds old and brings the offer;
// one at 10:04:59.500Z is half a second old and does not. The offer also needs an issued document,
// a number that is not blank and a time that can be read.
void TstDocModel::allocate_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("resend");

    const auto answer = [](const QByteArray &members) -> QByteArray {
        return R"({"document":{"id":"d1","status":"issued","allocationNumber":"123456789")"
               + (members.isEmpty() ? QByteArray() : "," + members) + "}}";
    };
    QTest::newRow("sent five minutes before: resend offer")
        << answer(R"("delivery":{"sentAt":"2025-03-01T10:00:00Z"})") << true;
    // 12:00:00.123456 at +02:00 is 10:00:00.123456Z, a little under five minutes before the clock.
    // Ignoring the offset would put the delivery in the future, and refusing six fraction digits
    // would lose the time.
    QTest::newRow("fraction and offset read alike")
        << answer(R"("delivery":{"sentAt":"2025-03-01T12:00:00.123456+02:00"})") << true;
    QTest::newRow("sent under a second before: toast")
        << answer(R"("delivery":{"sentAt":"2025-03-01T10:04:59.500Z"})") << false;
    QTest::newRow("not sent") << answer({}) << false;
    QTest::newRow("unreadable time") << answer(R"("delivery":{"sentAt":"yesterday"})") << false;
    // Read as UTC this would be five minutes old and bring the offer, so the false here shows that
    // a time without a zone counts as unreadable and is not guessed.
    QTest::newRow("time without a zone") << answer(R"("delivery":{"sentAt":"2025-03-01T10:00:00"})") << false;
    QTest::newRow("blank number")
        << QByteArray(R"({"document":{"id":"d1","status":"issued","allocationNumber":" ","delivery":{"sentAt":"2025-03-01T10:00:00Z"}}})")
        << false;
    QTest::newRow("not issued")
        << QByteArray(R"({"document":{"id":"d1","status":"cancelled","allocationNumber":"1","delivery":{"sentAt":"2025-03-01T10:00:00Z"}}})")
        << false;
}

// The outcome is either the resend offer or the toast, not both. Whichever it is, the change is
// announced once and the document is read again once.
void TstDocModel::allocate()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, resend);
    Page page;
    QVERIFY(page.start());
    page.f.server.on("POST", "/api/documents/d1/allocate", json(answer));
    page.f.server.on("GET", "/api/documents/d1", json(docJson({})));
    ModelPtr<DocModel> modelHeld(new DocModel(*page.app, QStringLiteral("d1")));
    DocModel &model = *modelHeld;
    // Has to exist before the call, so that the change announced during the action is counted.
    const ChangeLog changes(*page.app);
    model.allocate(QStringLiteral("d1"));
    QVERIFY(until([&] { return !model.busy(); }));
    QCOMPARE(model.allocResend(), resend);
    QCOMPARE(toastText(*page.app), resend ? QStringLiteral("<none>") : QStringLiteral("התקבל מספר הקצאה"));
    QCOMPARE(changes.count(ApiRoot::DOCUMENTS), 1); // the other screens read again
    QVERIFY(until([&] { return page.f.count("GET", "/api/documents/d1") == 1; }));
}

// The last row queues two answers and so loads twice; its expected values describe the end, after
// the second load. A copy already held wins over the later failure, which leaves no error behind.
void TstDocModel::voidCopy_data()
{
    QTest::addColumn<QList<ScriptedReply>>("answers"); // one load each
    QTest::addColumn<bool>("held");
    QTest::addColumn<QString>("error");

    const ScriptedReply pdf = ScriptedReply::bytes(200, "%PDF-1.4 copy %%EOF\n", "application/pdf");
    QTest::newRow("read") << QList<ScriptedReply>{pdf} << true << "";
    QTest::newRow("failed in words") << QList<ScriptedReply>{ScriptedReply::error(500, "down", QStringLiteral("אין עותק"))}
                                     << false << "אין עותק";
    // The message is a single space, which counts as no words, just like an empty one.
    QTest::newRow("failed without words: the fallback")
        << QList<ScriptedReply>{ScriptedReply::error(500, "down", QStringLiteral(" "))} << false
        << "הפעולה נכשלה. נסו שוב.";
    QTest::newRow("a later failure keeps the copy held")
        << QList<ScriptedReply>{pdf, ScriptedReply::error(500, "down", QStringLiteral("אין עותק"))} << true << "";
}

// Each load emits voidPdfChanged twice: once inside the call, when it starts, and once when it
// ends, whether it succeeded or failed. The test waits for the second signal before it loads
// again, so the loads do not overlap.
void TstDocModel::voidCopy()
{
    QFETCH(QList<ScriptedReply>, answers);
    QFETCH(bool, held);
    QFETCH(QString, error);
    Page page;
    QVERIFY(page.start());
    page.f.server.queue("POST", "/api/documents/d1/pdf", answers);
    ModelPtr<DocModel> modelHeld(new DocModel(*page.app, QStringLiteral("d1")));
    DocModel &model = *modelHeld;
    QSignalSpy changed(&model, &DocModel::voidPdfChanged);
    const Doc doc = docOf(R"("status":"cancelled")");
    for (qsizetype i = 0; i < answers.size(); ++i) {
        const qsizetype before = changed.size();
        model.loadVoidPdf(doc);
        QCOMPARE(changed.size(), before + 1); // the start of a load is told at once
        QVERIFY(until([&] { return changed.size() == before + 2; }));
    }
    QCOMPARE(model.voidPdf().has_value(), held);
    QCOMPARE(model.voidPdfError().value_or(QString()), error);
    // Unlike the received PDF, this copy is asked for on each call, even when one is already held.
    QCOMPARE(page.f.count("POST", "/api/documents/d1/pdf"), int(answers.size()));
}

// The type column shows what the draft becomes: a copy keeps the document's own type, a credit
// note and a receipt get theirs, and a quote turns into a tax invoice. An empty toast means that
// the toast is not checked in that row.
void TstDocModel::draftsMade_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<QString>("type"); // of the draft asked for; "" when none is made

    QTest::newRow("a copy") << "copy" << "עותק של חשבונית מס | 12: טיוטה חדשה" << "tax_invoice";
    QTest::newRow("a credit note") << "credit" << "חשבונית זיכוי לחשבונית מס | 12. בדקו והפיקו כדי לבטל"
                                   << "credit_invoice";
    QTest::newRow("a receipt") << "receipt" << "קבלה מתוך חשבונית מס | 12" << "receipt";
    QTest::newRow("a quote's free lines") << "quote" << "" << "tax_invoice";
    QTest::newRow("a quote fully invoiced") << "quote done" << "על כל השורות בהצעה כבר יצאה חשבונית" << "";
}

// The new draft's id travels from the server's answer to draftMade, once per draft. When nothing
// is left to invoice, the action still turns busy and ends with a toast, but sends no POST and
// emits no signal.
void TstDocModel::draftsMade()
{
    QFETCH(QString, action);
    QFETCH(QString, toast);
    QFETCH(QString, type);
    Page page;
    QVERIFY(page.start({QStringLiteral("documents.view"), QStringLiteral("documents.draft")}));
    const QByteArray members = R"("number":"12","clientId":"c1","issueDate":"2025-03-01")";
    // The coveredBy entry marks the line as already invoiced by another document. It is the only
    // line, so nothing free remains in the "quote done" case.
    const QByteArray line = action == u"quote done" ? R"({"description":"שעה","quantity":"1","unitPrice":"100","coveredBy":[{"id":"t9","number":"5"}]})"
                                                    : R"({"description":"שעה","quantity":"1","unitPrice":"100"})";
    // Written out instead of using docJson(), because the lines stand beside the document object
    // and not inside it.
    const QByteArray read = R"({"document":{"id":"d1","type":"tax_invoice","typeName":"חשבונית מס","status":"issued","total":"100",)"
                            + members + R"(},"lines":[)" + line + "]}";
    page.f.server.on("GET", "/api/documents/d1", json(read));
    page.f.server.on("POST", "/api/documents", json(R"({"id":"n1"})"));
    page.f.server.on("GET", "/api/documents/n1", json(R"({"document":{"id":"n1","status":"draft"}})"));
    ModelPtr<DocModel> modelHeld(new DocModel(*page.app, QStringLiteral("d1")));
    DocModel &model = *modelHeld;
    model.load();
    QVERIFY(until([&] { return model.loaded(); }));
    QSignalSpy made(&model, &DocModel::draftMade);
    // A copy, so the value passed to the action does not hang on the detail the model holds and
    // replaces when it reloads.
    const DocDetail detail = *model.detail();
    if (action == u"copy")
        model.copyDoc(detail);
    else if (action == u"credit")
        model.creditDoc(detail);
    else if (action == u"receipt")
        model.receiptDoc(detail);
    else
        model.invoiceFromQuote(detail.doc);
    QVERIFY(model.busy());
    QVERIFY(until([&] { return !model.busy(); }));
    const QList<RecordedRequest> posts = page.f.server.requestsTo("POST", "/api/documents");
    QCOMPARE(posts.size(), type.isEmpty() ? 0 : 1);
    QCOMPARE(made.size(), type.isEmpty() ? 0 : 1);
    if (!type.isEmpty()) {
        QCOMPARE(made.first().first().toString(), QStringLiteral("n1"));
        QCOMPARE(ModelTest::parsed(posts.first().body).text("type"), type);
    }
    if (!toast.isEmpty())
        QCOMPARE(toastText(*page.app), toast);
}

void TstDocModel::monthlyFromTheFirstNote_data()
{
    QTest::addColumn<int>("others"); // remembered documents before the first note; -1: none remembered
    QTest::addColumn<QString>("client");
    QTest::newRow("a short remembered list") << 1 << "c9";
    QTest::newRow("a long remembered list") << 6000 << "c9";
    QTest::newRow("nothing remembered: the open document's") << -1 << "c1";
}

// The draft takes its client from the oldest note, which may be another document
// than the one open: its summary comes from the remembered lists, and a long one
// is searched in the pool, not on the main thread, before anything is sent.
void TstDocModel::monthlyFromTheFirstNote()
{
    QFETCH(int, others);
    QFETCH(QString, client);
    Page page;
    QVERIFY(page.start({QStringLiteral("documents.view"), QStringLiteral("documents.draft")}));
    page.f.server.on("POST", "/api/documents", json(R"({"id":"n1"})"));
    page.f.server.on("GET", "/api/documents/n1", json(R"({"document":{"id":"n1","status":"draft"}})"));
    // Separates the rows: 1 is a short list, 6000 a long one, and -1 counts as short because there
    // is nothing to search.
    const bool large = others > 1000;
    // The sheet's own read of the open notes, remembered first: its rows carry no
    // client, and are no document list to take the first note's summary from.
    page.f.server.on("GET", "/api/documents/uninvoiced?client=c1",
                     json(R"({"documents":[{"id":"t0","type":"delivery_note","number":"3","date":"2025-02-01"}]})"));
    // Waits for the answer, so that these rows are remembered before the model looks for a
    // summary. They include t0 without a client, which would mislead a search that accepted them.
    QCOMPARE(Async::waitFor(apiOf<DocsApi>(*page.app).uninvoiced(QStringLiteral("c1"))).size(), 1);
    if (others >= 0) {
        const QByteArray list = ModelTest::listAnswer(
            "documents", others + 1,
            [others](int i) -> QByteArray {
                // The wanted note is the last element: with 6000 others it stands at index 6000 of
                // 6001, so the search has to go through the whole list.
                if (i == others)
                    return R"({"id":"t0","type":"delivery_note","clientId":"c9","currency":"USD"})";
                return R"({"id":"o)" + QByteArray::number(i) + R"(","type":"tax_invoice","clientId":"c2"})";
            },
            R"(,"more":false,"next":"")");
        // Checks the premise of the row: the list really is on the intended side of the size at
        // which decoding moves to the pool. If that limit moves, this fails first and points to
        // the test data.
        QCOMPARE(ModelTest::decodedInPool(list), large);
        page.f.server.on("GET", "/api/documents", json(list));
        Async::waitFor(apiOf<DocsApi>(*page.app).documents());
    }
    ModelPtr<DocModel> modelHeld(new DocModel(*page.app, QStringLiteral("d1")));
    DocModel &model = *modelHeld;
    QSignalSpy made(&model, &DocModel::draftMade);
    // Client c1 and currency ILS differ from the c9 and USD of the remembered t0, so the body sent
    // shows which document the draft was taken from.
    Doc open;
    open.id = QStringLiteral("d1");
    open.type = QStringLiteral("delivery_note");
    open.clientId = QStringLiteral("c1");
    open.currency = QStringLiteral("ILS");
    OpenNote first, second;
    first.id = QStringLiteral("t0");
    first.number = QStringLiteral("3");
    first.date = QStringLiteral("2025-02-01");
    second.id = QStringLiteral("d1");
    second.number = QStringLiteral("4");
    second.date = QStringLiteral("2025-03-01");
    {
        // Keeps the pool occupied until the end of this block. The braces matter: the long search
        // can run only after the hold is gone, so waiting for the action inside them would not
        // end.
        ModelTest::PoolHold hold;
        QVERIFY(hold.started());
        // The newer note is passed first, so the model has to pick the oldest by date, 2025-02-01
        // before 2025-03-01, and not by position.
        model.monthly(open, {second, first});
        QVERIFY(model.busy());
        // While a long list waits for the pool, nothing is sent yet.
        QCOMPARE(Http::repliesInFlight() == 0, large);
    }
    QVERIFY(until([&] { return !model.busy(); }));
    const QList<RecordedRequest> posts = page.f.server.requestsTo("POST", "/api/documents");
    QCOMPARE(posts.size(), 1);
    const JObj body = ModelTest::parsed(posts.first().body);
    QCOMPARE(body.text("clientId"), client);
    QCOMPARE(body.text("currency"), client == u"c9" ? QStringLiteral("USD") : QStringLiteral("ILS"));
    // The draft is based on the oldest note in each row, even where client and currency fall back
    // to the open document.
    QCOMPARE(body.text("basedOnId"), QStringLiteral("t0"));
    QCOMPARE(made.size(), 1);
    QCOMPARE(toastText(*page.app), QStringLiteral("חשבונית מס על 2 תעודות משלוח. בדקו והפיקו"));
}

// The page is closed between the request for a draft and its answer. The server still makes the
// draft, but the model must neither emit draftMade, which would open a page, nor show the toast.
void TstDocModel::leavingDropsTheDraftsOpening()
{
    Page page;
    QVERIFY(page.start());
    page.f.server.on("POST", "/api/documents", ScriptedReply::never());
    auto *model = new DocModel(*page.app, QStringLiteral("d1"));
    ModelPtr<DocModel> modelHeld(model);
    int opened = 0;
    QObject context;
    connect(model, &DocModel::draftMade, &context, [&] { ++opened; });
    model->draft(ModelTest::parsed(R"({"type":"receipt","lines":[]})"), QStringLiteral("טיוטה חדשה"));
    QVERIFY(until([&] { return page.f.count("POST", "/api/documents") == 1; }));
    // Turns null when the model is really destroyed. Releasing the holder need not do that at
    // once, so the test waits for it before checking that nothing was opened.
    QPointer<DocModel> watch(model);
    modelHeld.reset(); // the page goes while the draft is being made
    // Indexes count from zero, so this is the latest request, the held POST.
    QVERIFY(page.f.server.respond(page.f.server.requestCount() - 1, json(R"({"id":"n1"})")));
    QVERIFY(until([&] { return watch.isNull(); }));
    settle();
    QCOMPARE(opened, 0);
    QCOMPARE(toastText(*page.app), QStringLiteral("<none>"));
}

void TstDocModel::demoBusiness()
{
    // The demo business as a person sees it: the issued invoice waiting for its
    // number, its PDF, and the number asked for (sent long before: the resend offer).
    Fixture f;
    useMemoryDefaults();
    QVERIFY(f.startDemo());
    AppModel &app = f.make();
    // An empty outcome means that the login succeeded.
    QCOMPARE(outcomeOf(app.demoLogin()), QString());
    // Both the user and the business have to be known before the model is made, since its reads
    // depend on who is signed in.
    QVERIFY(until([&] { return app.me().has_value() && BusinessStore::of(app).business().has_value(); }));

    ModelPtr<DocModel> modelHeld(new DocModel(app, QString::fromLatin1(DemoPages::INVOICE)));
    DocModel &model = *modelHeld;
    model.load();
    QVERIFY(until([&] { return model.loaded() && model.attention().has_value(); }));
    QCOMPARE(model.detail()->lines.size(), 1);
    model.loadReal(model.detail()->doc, false);
    QVERIFY(until([&] { return model.real().has_value(); }));
    // The start and the end of the file are both checked, so a PDF cut short would not pass.
    QVERIFY(model.real()->startsWith("%PDF-1.4"));
    QVERIFY(model.real()->endsWith("%%EOF\n"));

    model.allocate(model.id());
    QVERIFY(until([&] { return model.allocResend() && !model.busy(); }));
    // After the number arrives, the reload has to bring it into the detail and drop the attention
    // entry that the test waited for at the start.
    QVERIFY(until([&] { return model.detail()->doc.allocationNumber.has_value() && !model.attention(); }));
}

// The class has Q_OBJECT inside a .cpp file, so its generated meta-object code is included below;
// without it the test slots could not be found.
PELVO_TEST_GUILESS_MAIN(TstDocModel)
#include "tst_docmodel.moc"
