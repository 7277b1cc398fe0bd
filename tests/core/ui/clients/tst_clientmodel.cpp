// The client page model over the test server: the client found in the list or
// alone, the failures it shows and the data it keeps, the notes autosave with its
// wait, its flush, its trimming and its order, and the bulk actions: a receipt
// draft, a refused credit, a download's names and count, and the page going while
// a draft is made.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/FakeClock.h"
#include "Core/ui/clients/ClientModel.h"
#include "tests/TestMain.h"
#include "tests/core/ui/LargeLists.h"

#include <QSignalSpy>
#include <QTimer>

#include <chrono>

using namespace ModelTest;
using namespace std::chrono_literals;

namespace {

const QByteArray CLIENTS = R"({"clients":[{"id":"c1","name":"נגרות השרון","notes":"ישן"},{"id":"c2","name":"גן ורד"}]})";
const QByteArray DOCS = R"({"documents":[{"id":"d1","type":"tax_invoice","status":"issued","clientId":"c1","total":"100"}]})";

// Two open invoices of one client, both named alike by the server's PDFs.
QList<Doc> invoices()
{
    return {Doc::of(parsed(R"({"id":"i1","type":"tax_invoice","status":"issued","number":1,"clientId":"c1","currency":"ILS","total":"100"})")),
            Doc::of(parsed(R"({"id":"i2","type":"tax_invoice","status":"issued","number":2,"clientId":"c1","currency":"ILS","total":"50","paidTotal":"20"})"))};
}

struct Page : AppFixture
{
    QStringList notesSent() const
    {
        QStringList sent;
        for (const RecordedRequest &r : f.server.requestsTo("PUT", "/api/clients/*"))
            sent.append(parsed(r.body).text("notes"));
        return sent;
    }
};

} // namespace

class TstClientModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void load_data();
    void load();
    void failedRefreshKeepsData();
    void largeRememberedLists();
    void notesWaitForTheLastKeystroke();
    void leavingSendsAtOnceAndOnce();
    void notesTrimmedOnTheWire();
    void notesCutToTheirFirstCharacters();
    void newerTextKeepsSaving();
    void savesRunInOrder();
    void failedSaveToasts();
    void notesAnsweredAfterTheSwitchTellNothing_data();
    void notesAnsweredAfterTheSwitchTellNothing();
    void demoBusiness();
    void bulkActions();
    void goneWhileMakingDraft();
};

void TstClientModel::load_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<QList<ScriptedReply>>("list");
    QTest::addColumn<QList<ScriptedReply>>("single");
    QTest::addColumn<QList<ScriptedReply>>("docs");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("docCount");

    const auto ok = [](const QByteArray &body) { return QList<ScriptedReply>{json(body)}; };
    const QList<ScriptedReply> none;
    QTest::newRow("in the list") << QByteArray("c1") << ok(CLIENTS) << none << ok(DOCS) << "נגרות השרון" << ""
                                 << 1;
    QTest::newRow("occasional client found alone")
        << QByteArray("c9") << ok(CLIENTS) << ok(R"({"client":{"id":"c9","name":"מזדמן"}})") << ok(DOCS)
        << "מזדמן" << "" << 1;
    QTest::newRow("unknown client") << QByteArray("c9") << ok(CLIENTS)
                                    << QList<ScriptedReply>{ScriptedReply::error(404, "not_found", "אין")}
                                    << ok(DOCS) << "" << "הלקוח לא נמצא" << 1;
    QTest::newRow("single read fails for the network")
        << QByteArray("c9") << ok(CLIENTS) << QList<ScriptedReply>{ScriptedReply::closeConnection()} << ok(DOCS)
        << "" << "הלקוח לא נמצא" << 1;
    QTest::newRow("list fails: its message, documents still applied")
        << QByteArray("c1") << QList<ScriptedReply>{ScriptedReply::error(500, "server", "תקלה ברשימה")} << none
        << ok(DOCS) << "" << "תקלה ברשימה" << 1;
    QTest::newRow("documents fail: their message")
        << QByteArray("c1") << ok(CLIENTS) << none
        << QList<ScriptedReply>{ScriptedReply::error(500, "server", "תקלה במסמכים")} << "נגרות השרון"
        << "תקלה במסמכים" << -1;
    QTest::newRow("both fail: the client's message stays")
        << QByteArray("c1") << QList<ScriptedReply>{ScriptedReply::error(500, "server", "תקלה ברשימה")} << none
        << QList<ScriptedReply>{ScriptedReply::error(500, "server", "תקלה במסמכים")} << "" << "תקלה ברשימה" << -1;
}

void TstClientModel::load()
{
    QFETCH(QByteArray, id);
    QFETCH(QList<ScriptedReply>, list);
    QFETCH(QList<ScriptedReply>, single);
    QFETCH(QList<ScriptedReply>, docs);
    QFETCH(QString, name);
    QFETCH(QString, error);
    QFETCH(int, docCount);

    Page page;
    QVERIFY(page.start());
    page.f.server.queue("GET", "/api/clients?status=all", list);
    if (!single.isEmpty())
        page.f.server.queue("GET", "/api/clients/" + id, single);
    page.f.server.queue("GET", "/api/documents", docs);

    ModelPtr<ClientModel> modelHeld(new ClientModel(*page.app, QString::fromUtf8(id)));
    ClientModel &model = *modelHeld;
    QVERIFY(!model.client());
    QVERIFY(!model.docs());
    QSignalSpy errors(&model, &ClientModel::errorChanged);
    model.load();
    QVERIFY(until([&] { return page.f.count("GET", "/api/documents") == 1 && page.f.server.requestCount() >= 2; }));
    // The outcome the row expects, once its answers have all come: a cut connection
    // is told by the transport's own thread, after the server is already at rest,
    // and a busy machine may tell it late. A wrong outcome shows below, at the hang.
    until([&] {
        return model.error().value_or(QString()) == error && (model.client() ? model.client()->name : QString()) == name
            && (model.docs() ? int(model.docs()->size()) : -1) == docCount;
    });
    QVERIFY(settle());

    QCOMPARE(model.client() ? model.client()->name : QString(), name);
    QCOMPARE(model.error().value_or(QString()), error);
    QCOMPARE(model.docs() ? int(model.docs()->size()) : -1, docCount);
    QCOMPARE(page.f.server.requestsTo("GET", "/api/documents").first().target,
             QByteArray("/api/documents?clientId=") + id);
    if (!error.isEmpty())
        QCOMPARE(errors.count(), 1);
}

void TstClientModel::failedRefreshKeepsData()
{
    Page page;
    QVERIFY(page.start());
    page.f.server.queue("GET", "/api/clients?status=all", {json(CLIENTS), ScriptedReply::error(500, "server", "נפל")});
    page.f.server.queue("GET", "/api/documents", {json(DOCS), ScriptedReply::error(500, "server", "נפל")});

    // The second page of the same client starts from the caches the first filled.
    ModelPtr<ClientModel> firstHeld(new ClientModel(*page.app, QStringLiteral("c1")));
    ClientModel &first = *firstHeld;
    first.load();
    QVERIFY(until([&] { return first.docs().has_value(); }));
    ModelPtr<ClientModel> secondHeld(new ClientModel(*page.app, QStringLiteral("c1")));
    ClientModel &second = *secondHeld;
    QCOMPARE(second.client()->name, QStringLiteral("נגרות השרון"));
    QCOMPARE(second.docs()->size(), 1);

    second.load();
    QVERIFY(until([&] { return second.error().has_value(); }));
    settle();
    QCOMPARE(*second.error(), QStringLiteral("נפל"));
    QCOMPARE(second.client()->name, QStringLiteral("נגרות השרון"));
    QCOMPARE(second.docs()->size(), 1);

    // A new load clears the error first.
    page.f.server.on("GET", "/api/clients?status=all", json(CLIENTS));
    page.f.server.on("GET", "/api/documents", json(DOCS));
    second.load();
    QVERIFY(until([&] { return !second.error().has_value(); }));
}

// A client list and a client's documents of thousands, remembered from an
// earlier page, are decoded in the pool: a new page's model holds neither when
// made, then both; what its own load sets first stays over them.
void TstClientModel::largeRememberedLists()
{
    Page page;
    QVERIFY(page.start());
    const QByteArray clients = largeList("clients", 5000, [](const QByteArray &n) -> QByteArray {
        return R"({"id":"c)" + n + R"(","name":"לקוח )" + n + R"(","status":"active"})";
    });
    const QByteArray docs = largeList("documents", 5000, [](const QByteArray &n) -> QByteArray {
        return R"({"id":"d)" + n + R"(","type":"tax_invoice","status":"issued","clientId":"c7","total":"100"})";
    });
    QVERIFY(!clients.isEmpty() && !docs.isEmpty());
    page.f.server.on("GET", "/api/clients?status=all", json(clients));
    page.f.server.on("GET", "/api/documents", json(docs));
    {
        ModelPtr<ClientModel> first(new ClientModel(*page.app, QStringLiteral("c7")));
        first->load();
        QVERIFY(until([&] { return first->docs().has_value() && first->client().has_value(); }));
        QVERIFY(settle());
    }
    const int before = page.f.server.requestCount();

    ModelPtr<ClientModel> again(new ClientModel(*page.app, QStringLiteral("c7")));
    QVERIFY(!again->client() && !again->docs());
    QVERIFY(until([&] { return again->client().has_value() && again->docs().has_value(); }));
    QCOMPARE(again->client()->name, QStringLiteral("לקוח 7"));
    QCOMPARE(again->docs()->size(), 5000);
    QCOMPARE(again->docs()->at(4999).id, QStringLiteral("d4999"));
    QCOMPARE(page.f.server.requestCount(), before);

    page.f.server.on("GET", "/api/clients?status=all", json(R"({"clients":[{"id":"c7","name":"שם חדש"}]})"));
    page.f.server.on("GET", "/api/documents", json(DOCS));
    PoolHold hold;
    ModelPtr<ClientModel> model(new ClientModel(*page.app, QStringLiteral("c7")));
    QSignalSpy clientSet(model.get(), &ClientModel::clientChanged);
    QSignalSpy docsSet(model.get(), &ClientModel::docsChanged);
    model->load();
    QVERIFY(until([&] { return model->docs().has_value(); })); // applied after the client
    hold.release();
    QVERIFY(until([&] { return model->taskScope().running() == 0; }));
    QCOMPARE(model->client()->name, QStringLiteral("שם חדש"));
    QCOMPARE(model->docs()->size(), 1);
    QCOMPARE(clientSet.count(), 1);
    QCOMPARE(docsSet.count(), 1);
}

void TstClientModel::notesWaitForTheLastKeystroke()
{
    Page page;
    QVERIFY(page.start());
    page.f.server.on("PUT", "/api/clients/*", json("{}"));
    FakeClock clock;
    ModelPtr<ClientModel> modelHeld(new ClientModel(*page.app, QStringLiteral("c1")));
    ClientModel &model = *modelHeld;

    model.editNotes(QStringLiteral("א"));
    model.editNotes(QStringLiteral("אב"));
    model.editNotes(QStringLiteral("אבג"));
    QCOMPARE(model.notesNote().value_or(QString()), QStringLiteral("שומר…"));
    clock.advance(500ms);
    model.editNotes(QStringLiteral("אבגד"));
    clock.advance(699ms);
    settle();
    QCOMPARE(page.notesSent(), QStringList());
    QCOMPARE(*model.notesPending(), QStringLiteral("אבגד"));

    clock.advance(1ms);
    QVERIFY(until([&] { return model.notesNote() == QStringLiteral("נשמר"); }));
    QCOMPARE(page.notesSent(), QStringList{QStringLiteral("אבגד")});
    QCOMPARE(page.f.server.requestsTo("PUT", "/api/clients/*").first().path(), QByteArray("/api/clients/c1/notes"));
    QVERIFY(!model.notesPending());

    // Nothing pending: nothing sent.
    model.flushNotes();
    settle();
    QCOMPARE(page.notesSent().size(), 1);
}

void TstClientModel::leavingSendsAtOnceAndOnce()
{
    Page page;
    QVERIFY(page.start());
    page.f.server.on("PUT", "/api/clients/*", json("{}"));
    FakeClock clock;
    {
        ModelPtr<ClientModel> modelHeld(new ClientModel(*page.app, QStringLiteral("c1")));
        ClientModel &model = *modelHeld;
        model.editNotes(QStringLiteral("לחזור ביום ראשון"));
        clock.advance(200ms);
        model.flushNotes(); // the page goes away
    }
    QVERIFY(until([&] { return page.notesSent().size() == 1; }));
    clock.advance(2000ms);
    settle();
    QCOMPARE(page.notesSent(), QStringList{QStringLiteral("לחזור ביום ראשון")});
}

void TstClientModel::notesTrimmedOnTheWire()
{
    Page page;
    QVERIFY(page.start());
    page.f.server.queue("GET", "/api/clients?status=all", {json(CLIENTS)});
    page.f.server.queue("GET", "/api/documents", {json(DOCS)});
    page.f.server.on("PUT", "/api/clients/*", json("{}"));
    ModelPtr<ClientModel> modelHeld(new ClientModel(*page.app, QStringLiteral("c1")));
    ClientModel &model = *modelHeld;
    model.load();
    QVERIFY(until([&] { return model.client().has_value(); }));

    QSignalSpy clients(&model, &ClientModel::clientChanged);
    model.editNotes(QStringLiteral("  לתאם מראש\n"));
    QCOMPARE(clients.count(), 1);
    QCOMPARE(model.client()->notes, QStringLiteral("  לתאם מראש\n"));
    model.flushNotes();
    QVERIFY(until([&] { return page.notesSent().size() == 1; }));
    QCOMPARE(page.notesSent().first(), QStringLiteral("לתאם מראש"));
    QCOMPARE(model.client()->notes, QStringLiteral("  לתאם מראש\n"));
}

// Notes keep their first 10,000 characters: whole characters, so an emoji or a
// letter with its marks at the cut is never split.
void TstClientModel::notesCutToTheirFirstCharacters()
{
    const QString flag = QStringLiteral("\U0001F1EE\U0001F1F1"); // one character, four code units
    struct Row
    {
        QString typed;
        QString kept;
    };
    const QString tenThousand(ClientModel::MAX_NOTES, u'א');
    const QList<Row> rows = {
        {tenThousand, tenThousand},
        {tenThousand + u'ב', tenThousand},
        {QString(ClientModel::MAX_NOTES - 1, u'א') + flag + flag, QString(ClientModel::MAX_NOTES - 1, u'א') + flag},
        {QString(ClientModel::MAX_NOTES * 3, u'x'), QString(ClientModel::MAX_NOTES, u'x')},
    };
    Page page;
    QVERIFY(page.start());
    page.f.server.queue("GET", "/api/clients?status=all", {json(CLIENTS)});
    page.f.server.queue("GET", "/api/documents", {json(DOCS)});
    page.f.server.on("PUT", "/api/clients/*", json("{}"));
    // Retired, not destroyed: on a loaded machine the documents' read may still be running.
    ModelPtr<ClientModel> modelHeld(new ClientModel(*page.app, QStringLiteral("c1")));
    ClientModel &model = *modelHeld;
    model.load();
    QVERIFY(until([&] { return model.client().has_value(); }));
    for (const Row &row : rows) {
        QCOMPARE(ClientModel::notesCut(row.typed), row.kept);
        model.editNotes(row.typed);
        QCOMPARE(model.client()->notes, row.kept);
        QCOMPARE(model.notesPending(), std::optional<QString>(row.kept));
    }
    model.flushNotes();
    QVERIFY(until([&] { return page.notesSent().size() == 1; }));
    QCOMPARE(page.notesSent().first(), rows.last().kept);
}

void TstClientModel::newerTextKeepsSaving()
{
    Page page;
    QVERIFY(page.start());
    page.f.server.on("PUT", "/api/clients/*", json("{}").after(300));
    FakeClock clock;
    ModelPtr<ClientModel> modelHeld(new ClientModel(*page.app, QStringLiteral("c1")));
    ClientModel &model = *modelHeld;
    model.editNotes(QStringLiteral("ראשון"));
    model.flushNotes();
    QVERIFY(until([&] { return page.notesSent().size() == 1; }));
    model.editNotes(QStringLiteral("ראשון ושני")); // typed while the save is in flight
    QVERIFY(until([&] { return page.f.server.requestCount() >= 1; }));
    settle(); // the first save has ended
    QCOMPARE(model.notesNote().value_or(QString()), QStringLiteral("שומר…"));
    clock.advance(700ms);
    QVERIFY(until([&] { return model.notesNote() == QStringLiteral("נשמר"); }));
    QCOMPARE(page.notesSent(), (QStringList{QStringLiteral("ראשון"), QStringLiteral("ראשון ושני")}));
}

void TstClientModel::savesRunInOrder()
{
    Page page;
    QVERIFY(page.start());
    // The first save is slow (held until the test answers it); those behind it
    // wait, and only the newest is sent.
    page.f.server.queue("PUT", "/api/clients/*", {ScriptedReply::never()});
    page.f.server.on("PUT", "/api/clients/*", json("{}"));
    ModelPtr<ClientModel> modelHeld(new ClientModel(*page.app, QStringLiteral("c1")));
    ClientModel &model = *modelHeld;
    model.editNotes(QStringLiteral("1"));
    model.flushNotes();
    QVERIFY(until([&] { return page.notesSent().size() == 1; }));
    model.editNotes(QStringLiteral("12"));
    model.flushNotes();
    model.editNotes(QStringLiteral("123"));
    model.flushNotes();
    settle();
    QCOMPARE(page.notesSent(), QStringList{QStringLiteral("1")});
    QVERIFY(page.f.server.respond(page.f.server.requestsTo("PUT", "/api/clients/*").first().index, json("{}")));
    QVERIFY(until([&] { return page.notesSent().size() == 2; }));
    QVERIFY(until([&] { return model.notesNote() == QStringLiteral("נשמר"); }));
    settle();
    QCOMPARE(page.notesSent(), (QStringList{QStringLiteral("1"), QStringLiteral("123")}));
}

void TstClientModel::failedSaveToasts()
{
    Page page;
    QVERIFY(page.start());
    page.f.server.queue("PUT", "/api/clients/*", {ScriptedReply::error(500, "server", "השרת עמוס")});
    page.f.server.on("PUT", "/api/clients/*", json("{}"));
    ModelPtr<ClientModel> modelHeld(new ClientModel(*page.app, QStringLiteral("c1")));
    ClientModel &model = *modelHeld;
    model.editNotes(QStringLiteral("הערה"));
    model.flushNotes();
    QVERIFY(until([&] { return toastText(*page.app) != QStringLiteral("<none>"); }));
    QCOMPARE(toastText(*page.app), QStringLiteral("ההערות לא נשמרו: השרת עמוס"));
    QVERIFY(!model.notesNote());

    // Not retried until the next edit.
    settle();
    QCOMPARE(page.notesSent().size(), 1);
    model.editNotes(QStringLiteral("הערה"));
    model.flushNotes();
    QVERIFY(until([&] { return model.notesNote() == QStringLiteral("נשמר"); }));
    QCOMPARE(page.notesSent().size(), 2);
}

// The notes saved on a slow server, the user switching to another business before
// the answer comes: a refusal, of the business left, is not told over the one open,
// and a text typed while the save was on the wire is not sent to it.
void TstClientModel::notesAnsweredAfterTheSwitchTellNothing_data()
{
    QTest::addColumn<bool>("typedMore"); // more typed, and the page left, before the answer
    QTest::newRow("refused") << false;
    QTest::newRow("more typed meanwhile") << true;
}

void TstClientModel::notesAnsweredAfterTheSwitchTellNothing()
{
    QFETCH(bool, typedMore);
    std::unique_ptr<Fixture> f;
    beginDemoCase(f, QDateTime(QDate(2027, 1, 14), QTime(7, 0), Qt::UTC));
    const QString left = QString::fromLatin1(DemoService::FIRST_BUSINESS);
    const QString open = QString::fromLatin1(DemoService::SECOND_BUSINESS);
    AppModel *app = readyDemoIn(*f, left);
    QVERIFY(app);
    auto model = std::make_unique<ClientModel>(*app, QStringLiteral("c-demo-1"));
    f->server.holdAnswers("PUT", "/api/clients/");
    model->editNotes(QStringLiteral("לקוח ותיק"));
    model->flushNotes();
    QVERIFY(until([&] { return f->server.heldAnswers().size() == 1; }));
    const int index = f->server.heldAnswers().constFirst();
    if (typedMore) {
        model->editNotes(QStringLiteral("לקוח ותיק מאוד"));
        model->flushNotes(); // waits for the save on the wire
    }

    BusinessStore::of(*app).switchBusiness(open);
    // The client's page goes with the business it showed, its notes going on.
    QVERIFY(until([&] { return BusinessStore::of(*app).openBusinessId() != left; }));
    model.reset();
    QVERIFY(until([&] { return app->phase() == Phase::ready && BusinessStore::of(*app).openBusinessId() == open; }));
    QVERIFY(f->server.waitForIdle());
    settle();
    const QString shown = toastText(*app);

    QVERIFY(f->server.respond(index, ScriptedReply::error(500, "server", "השרת עמוס")));
    QVERIFY(settle());
    QCOMPARE(toastText(*app), shown);
    QVERIFY(f->server.waitForIdle());
    QCOMPARE(f->server.requestsTo("PUT", "/api/clients/*").size(), 1);
    QVERIFY(endDemoCase(f, app));
}

void TstClientModel::demoBusiness()
{
    Fixture f;
    useMemoryDefaults();
    QVERIFY(f.startDemo());
    AppModel &app = f.make();
    QCOMPARE(outcomeOf(app.demoLogin()), QString());
    QVERIFY(until([&] { return BusinessStore::of(app).business().has_value(); }));
    ModelPtr<ClientModel> modelHeld(new ClientModel(app, QStringLiteral("c-demo-1")));
    ClientModel &model = *modelHeld;
    model.load();
    QVERIFY(until([&] { return model.client().has_value() && model.docs().has_value(); }));
    QCOMPARE(model.client()->name, QStringLiteral("לקוח הדגמה"));
    QVERIFY(!model.error());
    model.editNotes(QStringLiteral("לקוח ותיק"));
    model.flushNotes();
    QVERIFY(until([&] { return model.notesNote() == QStringLiteral("נשמר"); }));
}

void TstClientModel::bulkActions()
{
    Page page;
    QVERIFY(page.start());
    page.f.server.on("GET", "/api/clients/c1/last-payment", json(R"({"methodKey":"nosuch"})"));
    page.f.server.on("POST", "/api/documents", json(R"({"id":"r9"})"));
    page.f.server.on("POST", "/api/documents/credit",
                     ScriptedReply::error(422, QStringLiteral("refused"), QStringLiteral("אי אפשר לזכות")));
    const QByteArray pdf = "%PDF-1.4";
    page.f.server.on("POST", "/api/documents/i1/pdf",
                     ScriptedReply::bytes(200, pdf, "application/pdf").header("Content-Disposition", "attachment; filename=\"a.pdf\""));
    page.f.server.on("POST", "/api/documents/i2/pdf",
                     ScriptedReply::bytes(200, pdf, "application/pdf").header("Content-Disposition", "attachment; filename=\"a.pdf\""));
    ModelPtr<ClientModel> modelHeld(new ClientModel(*page.app, QStringLiteral("c1")));
    ClientModel &model = *modelHeld;
    QSignalSpy drafts(&model, &ClientModel::draftMade);

    // The receipt: one draft, paid by transfer for the open amounts; a second press
    // while it is made does nothing.
    const ChangeLog changes(*page.app);
    model.receiptFor(invoices());
    model.receiptFor(invoices());
    QVERIFY(model.receipting());
    QVERIFY(until([&] { return !model.receipting(); }));
    QCOMPARE(drafts.size(), 1);
    QCOMPARE(drafts.first().first().toString(), QStringLiteral("r9"));
    QCOMPARE(changes.count(ApiRoot::DOCUMENTS), 1); // the draft's write told the lists once
    const QList<RecordedRequest> made = page.f.server.requestsTo("POST", "/api/documents");
    QCOMPARE(made.size(), 1);
    const JObj payment = parsed(made.first().body).objs("payments").value(0);
    QCOMPARE(payment.text("methodKey"), QStringLiteral("transfer"));
    QCOMPARE(payment.text("amount"), QStringLiteral("130"));

    // The credit is refused: the server's words, no draft.
    model.creditFor(invoices());
    QVERIFY(until([&] { return !model.crediting(); }));
    QCOMPARE(toastText(*page.app), QStringLiteral("אי אפשר לזכות"));
    QCOMPARE(drafts.size(), 1);

    // The download: each PDF under a name of its own; the toast counts.
    QStringList names;
    model.download(invoices(), [&](const QByteArray &bytes, const QString &name) {
        names.append(name);
        return bytes == pdf && names.size() == 1; // the second write fails
    });
    QVERIFY(model.saving().has_value());
    QVERIFY(until([&] { return !model.saving(); }));
    QCOMPARE(names, QStringList({QStringLiteral("a.pdf"), QStringLiteral("a (2).pdf")}));
    QCOMPARE(toastText(*page.app), QStringLiteral("נשמרו 1 מתוך 2 מסמכים"));
}

void TstClientModel::goneWhileMakingDraft()
{
    Page page;
    QVERIFY(page.start());
    page.f.server.on("POST", "/api/documents/credit", ScriptedReply::never());
    ModelPtr<ClientModel> model(new ClientModel(*page.app, QStringLiteral("c1")));
    bool made = false;
    connect(model.get(), &ClientModel::draftMade, this, [&] { made = true; });
    model->creditFor(invoices());
    QVERIFY(until([&] { return page.f.count("POST", "/api/documents/credit") == 1; }));
    const int held = page.f.server.requestsTo("POST", "/api/documents/credit").first().index;
    // The page goes while the draft is made; the server answers meanwhile.
    QTimer::singleShot(0, this, [&] { page.f.server.respond(held, json(R"({"id":"cr1"})")); });
    const ChangeLog changes(*page.app);
    model.reset();
    Async::drain();
    QVERIFY(page.f.server.waitForIdle());
    // The draft exists all the same: its answer, read after the server sent it, says so.
    QVERIFY(until([&] { return changes.count(ApiRoot::DOCUMENTS) >= 1; }));
    settle();
    QVERIFY(!made);
    QCOMPARE(changes.count(ApiRoot::DOCUMENTS), 1);
    QCOMPARE(page.f.count("POST", "/api/documents/credit"), 1);
}

PELVO_TEST_GUILESS_MAIN(TstClientModel)
#include "tst_clientmodel.moc"
