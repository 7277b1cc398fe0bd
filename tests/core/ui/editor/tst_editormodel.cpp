// The editor model against the test server over real sockets, with the fake clock
// for its waits: loading, the debounced save and its lock, the edit-count race,
// bad_brand, the scratch copy, the release paths, lines, payments, issuing and the
// late answers it drops.

#include "core/ui/EditorTestSupport.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/data/I18n.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/ItemsApi.h"
#include "Core/ui/ModelApi.h"
#include "Core/data/records/Integrations.h"
#include "tests/AppModelTest.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"
#include "tests/core/ui/LargeLists.h"

#include <QPointer>
#include <QTest>
#include <QUrl>

#include <algorithm>

using namespace EditorTest;
using std::chrono::milliseconds;

namespace {

QJsonArray oneLine(const char *description = "שעת עבודה", const char *price = "100")
{
    return QJsonArray{QJsonObject{{"description", QString::fromUtf8(description)}, {"quantity", 1},
                                  {"unitPrice", QString::fromLatin1(price)}, {"discountPct", 0},
                                  {"vatKind", "standard"}}};
}

// Waits for the network while the fake clock stands still.
bool net(const std::function<bool()> &condition)
{
    return until(condition);
}

} // namespace

class TestEditorModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }

    void newModelDefaults();
    void loadsDraft();
    void loadFailures();
    void largeRememberedLists();
    void debounceSendsOnce();
    void saveLockOrderAndCancel();
    void editDuringSaveStaysDirty();
    void failedSaveAndBadBrand();
    void scratchWriteAndPush();
    void scratchRestoreNewer();
    void scratchOfAnotherOwnerIgnored_data();
    void scratchOfAnotherOwnerIgnored();
    void releaseDeletesEmptyDraft();
    void releaseFinishesWaitingSave();
    void leaveTimeSave();
    void linesCommitAndAutosave();
    void lineMessagesAndRemoval();
    void paymentsCommitAndDelete();
    void issueSucceeds();
    void issueOutcomes_data();
    void issueOutcomes();
    void issueRereadAfterTransportFailure();
    void issueDateStartsTodayAndTyped();
    void refusalsWithoutWords_data();
    void refusalsWithoutWords();
    void pageFlowsTellTheirEnd_data();
    void pageFlowsTellTheirEnd();
    void pageGoneMidSave();
    void issueCreditCancelsOriginal();
    void issuedLineInEnglish_data();
    void issuedLineInEnglish();
    void lateAnswersDropped();
    void typeChangeAndClientChange();
    void previewCaches();
    void headerRules();
    void rentMonth();
    void brandAndVatFromClient();
    void receiptSuggestion();
};

void TestEditorModel::newModelDefaults()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    auto m = fx.make(QStringLiteral("nothing"));
    QVERIFY(!m->detail());
    QCOMPARE(m->editLine(), -1);
    QCOMPARE(m->editPay(), -1);
    QVERIFY(m->sendEmail());
    QCOMPARE(m->currency(), QStringLiteral("ILS"));
    QCOMPARE(m->rate(), QStringLiteral("1"));
    QCOMPARE(m->lang(), QStringLiteral("he"));
    QCOMPARE(m->payBuf().method, QStringLiteral("transfer"));
    QCOMPARE(m->payBuf().date, israelToday().toString());
    int changes = 0;
    connect(m.get(), &EditorModel::notDraftChanged, [&] { ++changes; });
    connect(&m->linesPart(), &EditorLinesPart::lineBufChanged, [&] { ++changes; });
    m->setNotDraft(false);
    QCOMPARE(changes, 0);
    LineBuf buf = m->lineBuf();
    buf.incVat = true;
    m->linesPart().setLineBuf(buf);
    m->linesPart().setLineBuf(buf);
    QCOMPARE(changes, 1);
    const int before = fx.f.server.requestCount();
    m.reset(); // never started: nothing sent, nothing registered
    settle();
    QCOMPARE(fx.f.server.requestCount(), before);
}

void TestEditorModel::loadsDraft()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.f.server.on("GET", "/api/clients",
                   json(R"({"clients":[{"id":"c1","name":"לקוח","email":"c@x.co","paymentTermsDays":30}]})"));
    fx.seed(QStringLiteral("d1"),
            QJsonObject{{"creditReason", QStringLiteral("החזרת סחורה")}, {"currencyRate", "1.50"},
                        {"title", QStringLiteral("כותרת")}, {"roundAgorot", true}},
            oneLine());
    auto m = fx.open(QStringLiteral("d1"));
    m->start(); // a second start does nothing
    QVERIFY(m->detail());
    QVERIFY(fx.app().hasUnsaved(m.get()));
    QCOMPARE(fx.count("GET", "/api/documents/d1"), 1);
    QCOMPARE(m->title(), QStringLiteral("כותרת"));
    QCOMPARE(m->rate(), QStringLiteral("1.5"));
    QVERIFY(!m->creditOther());
    QVERIFY(m->roundAgorot());
    QCOMPARE(m->lines().size(), 1);
    QVERIFY(net([&] { return m->client().has_value(); }));
    QCOMPARE(m->terms(), 30);
    QCOMPARE(m->emailTo(), QStringLiteral("c@x.co"));
    QVERIFY(m->sendEmail());
    QCOMPARE(m->items()->size(), 2);

    // A receipt with no payments opens its first payment with the remaining amount.
    fx.seed(QStringLiteral("r1"), QJsonObject{{"type", "receipt"}, {"clientId", "gone"}});
    auto r = fx.open(QStringLiteral("r1"));
    QVERIFY(net([&] { return r->editPay() == 0; }));
    QCOMPARE(r->payBuf().method, QStringLiteral("transfer"));
    QCOMPARE(r->payBuf().amount, QString()); // a receipt without items owes nothing computed
    QVERIFY(net([&] { return fx.count("GET", "/api/clients/gone") == 1; }));
    QCOMPARE(r->terms(), 0);
    QVERIFY(!r->sendEmail());
}

// Large remembered client and item lists are parsed and decoded in the pool: the
// editor shows the remembered draft at once and the lists once they have come;
// fresh lists that came meanwhile are the ones it shows.
void TestEditorModel::largeRememberedLists()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    const QByteArray clients = manyClients(5000);
    const QByteArray items = manyItems(5000);
    QVERIFY(decodedInPool(clients) && decodedInPool(items));
    fx.f.server.on("GET", "/api/clients", json(clients));
    fx.f.server.on("GET", "/api/items", json(items));
    fx.seed(QStringLiteral("d1"));
    QCOMPARE(Async::waitFor(apiOf<DocsApi>(fx.app()).document(QStringLiteral("d1"))).doc.id, QStringLiteral("d1"));
    QCOMPARE(Async::waitFor(apiOf<ClientsApi>(fx.app()).clients()).size(), 5000);
    QCOMPARE(Async::waitFor(apiOf<ItemsApi>(fx.app()).items()).size(), 5000);
    {
        PoolHold hold;
        QVERIFY(hold.started());
        auto m = fx.make(QStringLiteral("d1"));
        m->start();
        QVERIFY(m->detail()); // the remembered draft, at once
        QVERIFY(m->clients().isEmpty()); // the lists not decoded on the event loop
        QVERIFY(!m->items());
        hold.release();
        QVERIFY(until([&] { return m->items() && m->clients().size() == 5000; }));
        QCOMPARE(m->items()->size(), 5000);
        QCOMPARE(m->client()->name, QStringLiteral("לקוח 1"));
    }
    QVERIFY(settle());

    // An empty draft goes with its editor: the next one opens another.
    fx.seed(QStringLiteral("d2"));
    QCOMPARE(Async::waitFor(apiOf<DocsApi>(fx.app()).document(QStringLiteral("d2"))).doc.id, QStringLiteral("d2"));
    // Twice each: the test's own reads below join the editor's when still in flight.
    const ScriptedReply freshClients = json(R"({"clients":[{"id":"c1","name":"שם חדש"}]})");
    const ScriptedReply freshItems = json(R"({"items":[{"id":"fresh","name":"ייעוץ"}]})");
    fx.f.server.queue("GET", "/api/clients", {freshClients, freshClients});
    fx.f.server.queue("GET", "/api/items", {freshItems, freshItems});
    PoolHold hold;
    QVERIFY(hold.started());
    auto m = fx.make(QStringLiteral("d2"));
    m->start();
    QVERIFY(m->detail());
    QCOMPARE(Async::waitFor(apiOf<ClientsApi>(fx.app()).clients()).size(), 1);
    QCOMPARE(Async::waitFor(apiOf<ItemsApi>(fx.app()).items()).size(), 1);
    Async::drain();
    hold.release();
    QVERIFY(until([&] { return m->items().has_value(); }));
    QCOMPARE(m->items()->size(), 1);
    QCOMPARE(m->clients().size(), 1);
    QCOMPARE(m->client()->name, QStringLiteral("שם חדש"));
}

void TestEditorModel::loadFailures()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("done"), QJsonObject{{"status", "issued"}});
    auto issued = fx.open(QStringLiteral("done"));
    QVERIFY(issued->notDraft());
    QVERIFY(!issued->detail());

    auto missing = fx.open(QStringLiteral("missing"));
    settle();
    QVERIFY(!missing->detail());
    QVERIFY(!missing->loadError());

    fx.f.server.queue("GET", "/api/documents/broken", {ScriptedReply::error(500, "boom", QStringLiteral("תקלה בשרת"))});
    fx.seed(QStringLiteral("broken"));
    auto broken = fx.make(QStringLiteral("broken"));
    broken->start();
    QVERIFY(net([&] { return broken->loadError().has_value(); }));
    QCOMPARE(*broken->loadError(), QStringLiteral("תקלה בשרת"));
    broken->load();
    QVERIFY(!broken->loadError()); // cleared as the pass begins
    QVERIFY(net([&] { return broken->detail().has_value(); }));
}

void TestEditorModel::debounceSendsOnce()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"));
    auto m = fx.open(QStringLiteral("d1"));
    FakeClock clock;
    m->setTitle(QStringLiteral(" ראשון "));
    m->scheduleSave(700);
    clock.advance(milliseconds(300));
    m->setTitle(QStringLiteral("שני"));
    m->scheduleSave(700);
    clock.advance(milliseconds(699));
    settle();
    QCOMPARE(fx.count("PUT", "/api/documents/d1"), 0);
    clock.advance(milliseconds(1));
    QVERIFY(net([&] { return !m->dirty(); }));
    const auto puts = fx.sent("PUT", "/api/documents/d1");
    QCOMPARE(puts.size(), 1);
    // The new draft starts on today: that is its date, and its due date is today plus no terms.
    const QByteArray today = israelToday().toString().toUtf8();
    QCOMPARE(puts[0].body,
             QByteArray(R"({"type":"tax_invoice","clientId":"c1","currency":"ILS","currencyRate":1,"title":"שני","notes":"","lang":"he","roundAgorot":false,"issueDate":")")
                 + today + QByteArray(R"(","dueDate":")") + today + QByteArray(R"(","lines":[],"payments":[]})"));
    QCOMPARE(fx.count("GET", "/api/documents/d1"), 2); // the load and the re-read

    // An edit followed by a committed line: one save, at once; a negative delay is 0.
    const ChangeLog changes(fx.app());
    m->setNotes(QStringLiteral("הערה"));
    m->scheduleSave(700);
    m->scheduleSave(-5);
    clock.advance(milliseconds(0));
    QVERIFY(net([&] { return fx.count("PUT", "/api/documents/d1") == 2 && !m->dirty(); }));
    QCOMPARE(changes.count(ApiRoot::DOCUMENTS), 1);
}

void TestEditorModel::saveLockOrderAndCancel()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"));
    auto m = fx.open(QStringLiteral("d1"));
    FakeClock clock;
    // The first replace takes a while; three more saves queue behind it in order.
    fx.f.server.queue("PUT", "/api/documents/d1", {ScriptedReply::json(200, R"({"ok":true})").after(300)});
    QStringList done;
    for (const char *title : {"א", "ב", "ג", "ד"}) {
        m->setTitle(QString::fromUtf8(title));
        Async::spawn([m, body = m->body(), &done, t = QString::fromUtf8(title)]() -> Task<void> {
            auto pushing = m->push(body);
            co_await std::move(pushing);
            done.append(t);
        });
    }
    QCOMPARE(m->saveLock().waiting(), 3);
    QVERIFY(m->saving());
    QVERIFY(net([&] { return done.size() == 4; }));
    QStringList titles;
    for (const auto &r : fx.sent("PUT", "/api/documents/d1"))
        titles.append(bodyOf(r).value("title").toString());
    QCOMPARE(titles, QStringList({"א", "ב", "ג", "ד"}));
    QCOMPARE(done, titles);
    QVERIFY(!m->saving());

    // A debounced save queued behind a slow one and then replaced sends nothing.
    fx.f.server.queue("PUT", "/api/documents/d1", {ScriptedReply::json(200, R"({"ok":true})").after(300)});
    Async::spawn([m] { return m->push(m->body()); });
    m->setTitle(QStringLiteral("ה"));
    m->scheduleSave(0);
    clock.advance(milliseconds(0));
    QCOMPARE(m->saveLock().waiting(), 1);
    m->setTitle(QStringLiteral("ו"));
    m->scheduleSave(0);
    clock.advance(milliseconds(0));
    QVERIFY(net([&] { return !m->dirty() && !m->saveLock().locked(); }));
    titles.clear();
    for (const auto &r : fx.sent("PUT", "/api/documents/d1"))
        titles.append(bodyOf(r).value("title").toString());
    QCOMPARE(titles.mid(4), QStringList({"ד", "ו"}));
}

void TestEditorModel::editDuringSaveStaysDirty()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"));
    auto m = fx.open(QStringLiteral("d1"));
    FakeClock clock;
    fx.f.server.queue("PUT", "/api/documents/d1", {ScriptedReply::json(200, R"({"ok":true})").after(300)});
    m->setTitle(QStringLiteral("לפני"));
    Async::spawn([m] { return m->push(m->body()); });
    QVERIFY(net([&] { return fx.count("PUT", "/api/documents/d1") == 1; }));
    m->setTitle(QStringLiteral("אחרי")); // typed while the first body is on the wire
    m->scheduleSave(700);
    // A push of another operation answers first: it does not clear the newer edit.
    QVERIFY(net([&] { return !m->saving() && fx.count("GET", "/api/documents/d1") == 2; }));
    QVERIFY(m->dirty());
    // The save button: flush sends the edit although its debounce still waits.
    Async::waitFor(m->flush());
    QVERIFY(!m->dirty());
    const auto puts = fx.sent("PUT", "/api/documents/d1");
    QCOMPARE(puts.size(), 2);
    QCOMPARE(bodyOf(puts[1]).value("title").toString(), QStringLiteral("אחרי"));
    clock.advance(milliseconds(800));
    settle();
    QCOMPARE(fx.count("PUT", "/api/documents/d1"), 2); // the waiting save was cancelled

    // flush with nothing unsent, even while a save is in flight, sends nothing.
    fx.f.server.queue("PUT", "/api/documents/d1", {ScriptedReply::json(200, R"({"ok":true})").after(200)});
    Async::spawn([m] { return m->push(m->body()); });
    Async::waitFor(m->flush());
    QVERIFY(m->saving());
    QVERIFY(net([&] { return !m->saving(); }));
    QCOMPARE(fx.count("PUT", "/api/documents/d1"), 3);
}

void TestEditorModel::failedSaveAndBadBrand()
{
    EditorFixture fx;
    QVERIFY(fx.ready(true));
    fx.seed(QStringLiteral("d1"), QJsonObject{{"brandId", "br1"}}, oneLine());
    auto m = fx.open(QStringLiteral("d1"));
    FakeClock clock;
    QCOMPARE(m->brandId(), QStringLiteral("br1"));
    fx.f.server.queue("PUT", "/api/documents/d1",
                      {ScriptedReply::error(422, "bad_brand", QStringLiteral("השם המסחרי אינו זמין"))});
    m->scheduleSave(700);
    clock.advance(milliseconds(700));
    QVERIFY(net([&] { return m->brandId().isEmpty(); }));
    QCOMPARE(toastText(fx.app()), QStringLiteral("השם המסחרי אינו זמין"));
    QVERIFY(!m->saveError());
    clock.advance(milliseconds(700));
    QVERIFY(net([&] { return !m->dirty(); }));
    const auto puts = fx.sent("PUT", "/api/documents/d1");
    QCOMPARE(puts.size(), 2);
    QCOMPARE(bodyOf(puts[0]).value("brandId").toString(), QStringLiteral("br1"));
    QVERIFY(bodyOf(puts[1]).contains("brandId"));
    QCOMPARE(bodyOf(puts[1]).value("brandId").toString(), QString());

    // Any other refusal is the save's message; the next success clears it.
    fx.f.server.queue("PUT", "/api/documents/d1", {ScriptedReply::error(500, "boom", QStringLiteral("השמירה נכשלה"))});
    m->setNotes(QStringLiteral("x"));
    m->scheduleSave(700);
    clock.advance(milliseconds(700));
    QVERIFY(net([&] { return m->saveError().has_value(); }));
    QCOMPARE(*m->saveError(), QStringLiteral("השמירה נכשלה"));
    QVERIFY(m->dirty());
    QCOMPARE(m->notes(), QStringLiteral("x"));
    m->scheduleSave(0);
    clock.advance(milliseconds(0));
    QVERIFY(net([&] { return !m->saveError() && !m->dirty(); }));
}

void TestEditorModel::scratchWriteAndPush()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"));
    auto m = fx.open(QStringLiteral("d1"));
    FakeClock clock;
    AppModelTest::setWallClock(fx.app(), [] { return qint64(1700000000123); });
    m->numberingPart().setIssueDate(LocalDate(2024, 5, 1));
    m->setTerms(30);
    m->saveScratch(true);
    const QString key = fx.scratchKey(QStringLiteral("d1"));
    const QString first = *fx.f.prefs->text(key);
    const QString expected = QStringLiteral("{\"editLine\":-1,\"line\":{\"desc\":\"\",\"qty\":\"1\",\"price\":\"\","
                                            "\"disc\":\"\",\"vat\":\"standard\",\"sku\":\"\",\"unit\":\"\","
                                            "\"incVat\":false,\"exact\":\"\"},\"editPay\":-1,\"pay\":{\"method\":"
                                            "\"transfer\",\"date\":\"")
                             + israelToday().toString()
                             + QStringLiteral("\",\"amount\":\"\",\"bank\":\"\",\"branch\":\"\",\"account\":\"\","
                                              "\"cheque\":\"\",\"chequeDue\":\"\",\"last4\":\"\",\"brand\":\"\","
                                              "\"installments\":\"\",\"reference\":\"\",\"touched\":false,"
                                              "\"acctFilled\":false,\"picked\":false},\"docDate\":\"2024-05-01\","
                                              "\"terms\":30,\"sendEmail\":false,\"emailTo\":\"\",\"attachPdf\":false,"
                                              "\"estimates\":[],\"at\":1700000000123}");
    QCOMPARE(first, expected);
    clock.advance(milliseconds(500));
    m->setRentGeneral(true);
    m->setRentWhat(QStringLiteral("דירה"));
    m->saveScratch(false);
    QVERIFY(fx.f.prefs->text(key)->contains(QStringLiteral(R"("rentGeneral":true,"rentWhat":"דירה")")));
    clock.advance(milliseconds(799));
    settle();
    QCOMPARE(fx.count("PUT", "/api/documents/d1/draft-state"), 0);
    clock.advance(milliseconds(1));
    QVERIFY(net([&] { return !m->unsentState(); }));
    const auto pushes = fx.sent("PUT", "/api/documents/d1/draft-state");
    QCOMPARE(pushes.size(), 1);
    QCOMPARE(QString::fromUtf8(pushes[0].body), *fx.f.prefs->text(key));

    // A push answered after a newer state was made leaves the newer one unsent.
    fx.f.server.queue("PUT", "/api/documents/d1/draft-state", {ScriptedReply::json(200, R"({"ok":true})").after(300)});
    m->setTerms(45);
    m->saveScratch(false);
    clock.advance(milliseconds(800));
    QVERIFY(net([&] { return fx.count("PUT", "/api/documents/d1/draft-state") == 2; }));
    m->setTerms(60);
    m->saveScratch(false);
    settle();
    QVERIFY(m->unsentState().has_value());
    clock.advance(milliseconds(800));
    QVERIFY(net([&] { return !m->unsentState(); }));

    // A failed push changes nothing the screen sees and keeps the state unsent.
    fx.f.server.queue("PUT", "/api/documents/d1/draft-state", {ScriptedReply::error(500, "x", QStringLiteral("x"))});
    m->saveScratch(false);
    clock.advance(milliseconds(800));
    QVERIFY(net([&] { return fx.count("PUT", "/api/documents/d1/draft-state") == 4; }));
    settle();
    QVERIFY(m->unsentState().has_value());
}

void TestEditorModel::scratchRestoreNewer()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    const QString key = fx.scratchKey(QStringLiteral("d1"));
    const QString yesterday = israelToday().plusDays(-1).toString();
    const QString tomorrow = israelToday().plusDays(1).toString();
    // The server's copy is newer: it wins; the local copy is ignored.
    fx.seed(QStringLiteral("d1"), {}, oneLine());
    fx.f.prefs->setText(key, QStringLiteral(R"({"terms":14,"at":100})"));
    const QJsonObject served{
        {"document", QJsonObject{{"id", "d1"}, {"type", "tax_invoice"}, {"status", "draft"}, {"clientId", "c1"}}},
        {"lines", QJsonArray{oneLine("a", "1").at(0), oneLine("b", "2").at(0), oneLine("c", "3").at(0)}},
        {"draftState", QJsonObject{{"editLine", 7}, {"line", QJsonObject{{"desc", QStringLiteral("טיוטה")}}},
                                   {"docDate", yesterday}, {"terms", "21"}, {"sendEmail", false},
                                   {"emailTo", "x@y.co"}, {"estimates", QJsonArray{"lines.1.a"}}, {"at", "200"}}},
    };
    fx.f.server.queue("GET", "/api/documents/d1", {ScriptedReply::json(200, served)});
    auto m = fx.open(QStringLiteral("d1"));
    QCOMPARE(m->terms(), 21);
    QCOMPARE(m->editLine(), 3);
    QVERIFY(m->lineNew());
    QCOMPARE(m->lineBuf().desc, QStringLiteral("טיוטה"));
    QCOMPARE(m->issueDate(), LocalDate::parseOrNull(yesterday));
    QVERIFY(!m->sendEmail());
    QCOMPARE(m->emailTo(), QStringLiteral("x@y.co"));
    QCOMPARE(m->estimates(), QSet<QString>({QStringLiteral("lines.1.a")}));
    QCOMPARE(m->editPay(), -1);

    // Equal times: the local copy; a date in the future is ignored; no "attachPdf": off.
    fx.f.prefs->setText(fx.scratchKey(QStringLiteral("d2")),
                        QStringLiteral(R"({"terms":14,"docDate":")") + tomorrow + QStringLiteral(R"(","attachPdf":true,"at":300})"));
    fx.f.server.queue("GET", "/api/documents/d2",
                      {json(R"({"document":{"id":"d2","type":"tax_invoice","status":"draft"},"draftState":{"terms":21,"at":300}})")});
    auto local = fx.open(QStringLiteral("d2"));
    QCOMPARE(local->terms(), 14);
    QCOMPARE(local->issueDate(), std::optional<LocalDate>(israelToday())); // the load's today
    QVERIFY(local->attachPdf());

    // A broken local entry counts as none.
    fx.f.prefs->setText(fx.scratchKey(QStringLiteral("d3")), QStringLiteral("[1,2"));
    fx.f.server.queue("GET", "/api/documents/d3", {json(R"({"document":{"id":"d3","type":"tax_invoice","status":"draft"}})")});
    auto none = fx.open(QStringLiteral("d3"));
    QCOMPARE(none->terms(), 0);
}

// A copy kept on this computer for draft d1 is this server's, business's and
// user's: the demo numbers its drafts again on each run, so a copy of another d1
// (another server, business or user, or one kept under the id alone before copies
// had an owner) is never applied, and the draft opens on today's date.
void TestEditorModel::scratchOfAnotherOwnerIgnored_data()
{
    QTest::addColumn<QString>("server");   // "" for this one
    QTest::addColumn<QString>("business");
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("applied");
    QTest::newRow("this server, business and user") << "" << "b1" << "u1" << true;
    QTest::newRow("another server") << "http://127.0.0.1:1" << "b1" << "u1" << false;
    QTest::newRow("another business") << "" << "b2" << "u1" << false;
    QTest::newRow("another user") << "" << "b1" << "u2" << false;
    QTest::newRow("kept under the draft's id alone") << "-" << "" << "" << false;
}

void TestEditorModel::scratchOfAnotherOwnerIgnored()
{
    QFETCH(QString, server);
    QFETCH(QString, business);
    QFETCH(QString, user);
    QFETCH(bool, applied);
    EditorFixture fx;
    QVERIFY(fx.ready());
    QCOMPARE(BusinessStore::of(fx.app()).business()->id, QStringLiteral("b1"));
    QCOMPARE(fx.app().me()->userId, QStringLiteral("u1"));
    const auto part = [](const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); };
    QString key = fx.f.store->scratchKey(business, user, QStringLiteral("d1"));
    if (server == u"-")
        key = QStringLiteral("scratch:d1");
    else if (!server.isEmpty())
        key = QStringLiteral("scratch:") + part(server) + u'/' + part(business) + u'/' + part(user) + QStringLiteral("/d1");
    const LocalDate earlier = israelToday().plusDays(-3);
    fx.f.prefs->setText(key, QStringLiteral(R"({"terms":14,"docDate":")") + earlier.toString()
                                 + QStringLiteral(R"(","emailTo":"old@x.co","at":100})"));
    fx.seed(QStringLiteral("d1"), {}, oneLine());
    auto m = fx.open(QStringLiteral("d1"));
    QCOMPARE(m->issueDate(), std::optional<LocalDate>(applied ? earlier : israelToday()));
    QCOMPARE(m->terms(), applied ? 14 : 0);
    QCOMPARE(m->emailTo() == u"old@x.co", applied);
    // What this draft writes goes under its own key, never over the other's.
    m->saveScratch(false);
    QVERIFY(fx.f.prefs->contains(fx.scratchKey(QStringLiteral("d1"))));
    QCOMPARE(fx.f.prefs->contains(key), true);
}

void TestEditorModel::releaseDeletesEmptyDraft()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("empty"));
    fx.seed(QStringLiteral("titled"));
    fx.seed(QStringLiteral("credit"), QJsonObject{{"type", "credit_invoice"}, {"basedOnId", "d0"}});
    FakeClock clock;
    {
        auto m = fx.open(QStringLiteral("empty"));
        PayBuf buf = m->payBuf();
        buf.amount = QStringLiteral("50"); // an amount not typed by the user keeps it abandoned
        m->paymentsPart().setPayBuf(buf);
        QVERIFY(m->abandonedEmpty());
    }
    const ChangeLog changes(fx.app());
    QVERIFY(net([&] { return fx.count("DELETE", "/api/documents/empty") == 1; }));
    QVERIFY(net([&] { return changes.count(ApiRoot::DOCUMENTS) == 1; }));
    {
        auto m = fx.open(QStringLiteral("titled"));
        m->setTitle(QStringLiteral("כותרת"));
        QVERIFY(!m->abandonedEmpty());
        m->saveScratch(false); // the state is not pushed yet when the editor goes
        QVERIFY(!fx.app().hasUnsaved(m.get()) == false);
    }
    QVERIFY(net([&] { return fx.count("PUT", "/api/documents/titled/draft-state") == 1; }));
    QCOMPARE(fx.count("DELETE", "/api/documents/titled"), 0);
    {
        auto m = fx.open(QStringLiteral("credit"));
        QVERIFY(!m->abandonedEmpty());
    }
    settle();
    QCOMPARE(fx.count("DELETE", "/api/documents/credit"), 0);
}

void TestEditorModel::releaseFinishesWaitingSave()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {}, oneLine());
    FakeClock clock;
    const void *identity = nullptr;
    {
        auto m = fx.open(QStringLiteral("d1"));
        identity = m.get();
        m->setTitle(QStringLiteral("נשמר בכל זאת"));
        m->scheduleSave(700);
    }
    // The page let go; the waiting save still holds the model and sends.
    QVERIFY(fx.app().hasUnsaved(identity));
    clock.advance(milliseconds(700));
    QVERIFY(net([&] { return fx.count("PUT", "/api/documents/d1") == 1; }));
    QCOMPARE(bodyOf(fx.sent("PUT", "/api/documents/d1")[0]).value("title").toString(), QStringLiteral("נשמר בכל זאת"));
    QVERIFY(net([&] { return !fx.app().hasUnsaved(identity); })); // released after it sent
}

void TestEditorModel::leaveTimeSave()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("empty"));
    fx.seed(QStringLiteral("full"), {}, oneLine());
    FakeClock clock;
    auto empty = fx.open(QStringLiteral("empty"));
    auto full = fx.open(QStringLiteral("full"));
    full->setNotes(QStringLiteral("לפני המעבר"));
    full->scheduleSave(700);
    full->saveScratch(false);
    Async::waitFor(empty->saveBeforeLeaving());
    Async::waitFor(full->saveBeforeLeaving());
    QVERIFY(empty->discarded());
    QCOMPARE(fx.count("DELETE", "/api/documents/empty"), 1);
    QCOMPARE(fx.count("PUT", "/api/documents/full"), 1);
    QCOMPARE(fx.count("PUT", "/api/documents/full/draft-state"), 1);
    QVERIFY(!full->dirty());
    empty.reset(); // discarded: the release sends nothing more
    settle();
    QCOMPARE(fx.count("DELETE", "/api/documents/empty"), 1);
}

void TestEditorModel::linesCommitAndAutosave()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {}, oneLine());
    auto m = fx.open(QStringLiteral("d1"));
    FakeClock clock;
    // A new line with only a price commits as "פריט כללי" and saves at once.
    m->openLine(1);
    QVERIFY(m->lineNew());
    LineBuf buf = m->lineBuf();
    buf.price = QStringLiteral("10");
    m->editLineBuf(buf);
    m->commitLine();
    QCOMPARE(m->editLine(), -1);
    QCOMPARE(m->lines().size(), 2);
    clock.advance(milliseconds(0));
    QVERIFY(net([&] { return fx.count("PUT", "/api/documents/d1") == 1 && !m->dirty(); }));
    const QJsonArray sentLines = bodyOf(fx.sent("PUT", "/api/documents/d1")[0]).value("lines").toArray();
    QCOMPARE(sentLines.size(), 2);
    QCOMPARE(sentLines[1].toObject().value("description").toString(), QStringLiteral("פריט כללי"));
    QVERIFY(m->lines()[1].net.has_value()); // the server's answer replaced the lines
    clock.advance(milliseconds(700));
    settle();
    QCOMPARE(fx.count("PUT", "/api/documents/d1"), 1); // the commit cancelled the autosave

    // Typing within 0.7 s: one line save, the line stays open.
    m->openLine(0);
    m->editLineDesc(QStringLiteral("שעת"));
    clock.advance(milliseconds(300));
    m->editLineDesc(QStringLiteral("שעת עיצוב")); // an item's name: its sku and price
    QCOMPARE(m->lineBuf().sku, QStringLiteral("D-1"));
    QCOMPARE(m->lineBuf().price, QStringLiteral("250"));
    clock.advance(milliseconds(700));
    QVERIFY(net([&] { return fx.count("PUT", "/api/documents/d1") == 2; }));
    QCOMPARE(m->editLine(), 0);
    const QJsonObject saved = bodyOf(fx.sent("PUT", "/api/documents/d1")[1]).value("lines").toArray()[0].toObject();
    QCOMPARE(saved.value("catalogKey").toString(), QStringLiteral("D-1"));
    m->editLineDesc(QStringLiteral("משהו אחר"));
    QCOMPARE(m->lineBuf().sku, QString());
    QCOMPARE(m->lineBuf().price, QStringLiteral("250"));

    // Leaving the line by another row settles its waiting autosave at once.
    m->openLine(1);
    QVERIFY(net([&] { return fx.count("PUT", "/api/documents/d1") == 3; }));
    QCOMPARE(bodyOf(fx.sent("PUT", "/api/documents/d1")[2]).value("lines").toArray()[0].toObject().value("description").toString(),
             QStringLiteral("משהו אחר"));
    clock.advance(milliseconds(700));
    settle();
    QCOMPARE(fx.count("PUT", "/api/documents/d1"), 3);
    // Return on an empty new line closes it without a save.
    m->openLine(m->lines().size());
    m->commitLine();
    QCOMPARE(m->editLine(), -1);
    settle();
    QCOMPARE(fx.count("PUT", "/api/documents/d1"), 3);
}

void TestEditorModel::lineMessagesAndRemoval()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {}, QJsonArray{oneLine().at(0), oneLine("שנייה", "5").at(0)});
    auto m = fx.open(QStringLiteral("d1"));
    FakeClock clock;
    m->openLine(2);
    LineBuf buf = m->lineBuf();
    buf.desc = QStringLiteral("x");
    buf.qty = QStringLiteral("0");
    m->editLineBuf(buf);
    m->commitLine();
    QCOMPARE(m->lineError(), std::optional<QString>(QStringLiteral("יש להזין מחיר ליחידה")));
    buf.price = QStringLiteral("3");
    m->editLineBuf(buf);
    QVERIFY(!m->lineError()); // a change clears it
    m->commitLine();
    QCOMPARE(m->lineError(), std::optional<QString>(QStringLiteral("הכמות אינה תקינה")));
    m->cancelLine();
    QCOMPARE(m->editLine(), -1);

    // A line autosave the server refuses shows its message under the line.
    m->openLine(0);
    fx.f.server.queue("PUT", "/api/documents/d1", {ScriptedReply::error(422, "bad_line", QStringLiteral("השורה נדחתה"))});
    m->editLineDesc(QStringLiteral("חדש"));
    clock.advance(milliseconds(700));
    QVERIFY(net([&] { return m->lineError().has_value(); }));
    QCOMPARE(*m->lineError(), QStringLiteral("השורה נדחתה"));
    m->cancelLine(); // an existing line: removed, saved at once
    QCOMPARE(m->lines().size(), 1);
    clock.advance(milliseconds(0));
    QVERIFY(net([&] { return !m->dirty(); }));

    // removeLine goes through the server; a refusal is a toast and the list stays.
    m->openLine(0);
    m->removeLine(0); // a line is open: nothing
    m->openLine(0);
    const int puts = fx.count("PUT", "/api/documents/d1");
    fx.f.server.queue("PUT", "/api/documents/d1", {ScriptedReply::error(409, "locked", QStringLiteral("המסמך נעול"))});
    m->removeLine(5);
    m->removeLine(0);
    QVERIFY(net([&] { return toastText(fx.app()) == QStringLiteral("המסמך נעול"); }));
    QCOMPARE(m->lines().size(), 1);
    QCOMPARE(fx.count("PUT", "/api/documents/d1"), puts + 1);
    m->removeLine(0);
    QVERIFY(net([&] { return m->lines().isEmpty(); }));
}

void TestEditorModel::paymentsCommitAndDelete()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.f.server.on("GET", "/api/clients",
                   json(R"({"clients":[{"id":"c1","name":"לקוח","bank":{"bank":"12","branch":"345","account":"678"}}]})"));
    fx.seed(QStringLiteral("r1"), QJsonObject{{"type", "tax_receipt"}}, oneLine("שעה", "100"));
    auto m = fx.open(QStringLiteral("r1"));
    QVERIFY(net([&] { return m->client().has_value(); }));
    FakeClock clock;
    QCOMPARE(m->editPay(), 0);
    QCOMPARE(m->payBuf().amount, QStringLiteral("118"));
    m->openPay(0); // the open row again: closes
    QCOMPARE(m->editPay(), -1);
    m->openPay(0);
    QCOMPARE(m->payBuf().bank, QStringLiteral("12")); // the client's account, once
    m->editPayAmount(QStringLiteral("0"));
    m->commitPay();
    QCOMPARE(m->payError(), std::optional<QString>(QStringLiteral("יש להזין סכום")));
    m->editPayAmount(QStringLiteral("1,5"));
    QVERIFY(m->payBuf().touched);
    PayBuf buf = m->payBuf();
    buf.account = QStringLiteral("999");
    m->editPayBuf(buf);
    m->commitPay();
    QVERIFY(net([&] { return m->payments().size() == 1 && m->editPay() == -1; }));
    QCOMPARE(m->payBuf(), PayBuf::fresh());
    const QJsonObject sent = bodyOf(fx.sent("PUT", "/api/documents/r1").last()).value("payments").toArray()[0].toObject();
    QCOMPARE(sent.value("amount").toDouble(), 1.5);
    QCOMPARE(sent.value("accountNumber").toString(), QStringLiteral("999"));
    // A new account for the client: the offer, then its saving.
    QVERIFY(m->bankOffer().has_value());
    QCOMPARE(m->bankOffer()->entered.account, QStringLiteral("999"));
    QCOMPARE(m->bankOffer()->saved->account, QStringLiteral("678"));
    m->saveBankOffer();
    QVERIFY(net([&] { return m->bankOffer() && m->bankOffer()->done; }));
    QCOMPARE(m->client()->bank.account, QStringLiteral("999"));
    QCOMPARE(fx.count("PUT", "/api/clients/c1/bank"), 1);
    clock.advance(milliseconds(3200));
    QVERIFY(net([&] { return !m->bankOffer(); }));

    // A refused save keeps the editor open with its message; a delete goes through the server.
    m->openPay(0);
    fx.f.server.queue("PUT", "/api/documents/r1", {ScriptedReply::error(422, "bad_pay", QStringLiteral("התשלום נדחה"))});
    m->commitPay();
    QVERIFY(net([&] { return m->payError().has_value(); }));
    QCOMPARE(*m->payError(), QStringLiteral("התשלום נדחה"));
    QCOMPARE(m->editPay(), 0);
    m->deletePay();
    QVERIFY(net([&] { return m->payments().isEmpty() && m->editPay() == -1; }));
    const int puts = fx.count("PUT", "/api/documents/r1");
    m->openPay(0);
    m->deletePay(); // a new payment: no server call
    QCOMPARE(m->editPay(), -1);
    settle();
    QCOMPARE(fx.count("PUT", "/api/documents/r1"), puts);
}

void TestEditorModel::issueSucceeds()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {}, oneLine("עיצוב", "20000"));
    auto m = fx.open(QStringLiteral("d1"));
    FakeClock clock;
    m->numberingPart().setIssueDate(israelToday());
    m->mailPart().setSendEmail(true);
    m->mailPart().setEmailTo(QStringLiteral("c@x.co"));
    m->setTitle(QStringLiteral("לא נשמר עדיין"));
    m->scheduleSave(700);
    QCOMPARE(m->issueBlocker(), std::nullopt);
    const ChangeLog changes(fx.app());
    auto issuing = m->issue();
    const auto second = Async::waitFor(m->issue());
    QCOMPARE(second.text, QStringLiteral("ההפקה כבר בדרך"));
    QVERIFY(m->issuing());
    const auto outcome = Async::waitFor(std::move(issuing));
    QCOMPARE(int(outcome.kind), int(EditorModel::IssueOutcome::Kind::Issued));
    QCOMPARE(outcome.text, QStringLiteral("חשבונית מס | 1001 הופקה · מספר הקצאה 000000001 · נשלח אל c@x.co"));
    QVERIFY(!m->issuing());
    QVERIFY(changes.count(ApiRoot::DOCUMENTS) > 0);
    // The pending edit went first, then the issue request.
    const auto puts = fx.sent("PUT", "/api/documents/d1");
    QCOMPARE(bodyOf(puts.last()).value("title").toString(), QStringLiteral("לא נשמר עדיין"));
    const auto issues = fx.sent("POST", "/api/documents/d1/issue");
    QCOMPARE(issues.size(), 1);
    const QByteArray issueBody = "{\"issueDate\":\"" + israelToday().toString().toUtf8()
                                 + "\",\"allocateLater\":false,\"sendEmail\":true,\"emailTo\":\"c@x.co\","
                                   "\"attachPdf\":false,\"cancelOriginal\":false,\"earlierDate\":false}";
    QCOMPARE(issues[0].body, issueBody);
    QVERIFY(issues[0].index > puts.last().index);
    QVERIFY(net([&] { return fx.count("POST", "/api/documents/d1/pdf") == 1; })); // warmed quietly
    QVERIFY(!fx.f.prefs->contains(fx.scratchKey(QStringLiteral("d1"))));
}

void TestEditorModel::issueOutcomes_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<bool>("noAllocation");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("offerLater");
    QTest::addColumn<bool>("revised");

    using K = EditorModel::IssueOutcome::Kind;
    QTest::newRow("allocation rejected") << QByteArray("allocation_rejected") << false << int(K::IssuedAllocationOpen)
                                         << "נדחה" << false << true;
    QTest::newRow("consent missing") << QByteArray("ita_consent_missing") << false << int(K::Failed) << "נדחה" << true << false;
    QTest::newRow("tax number needed") << QByteArray("client_tax_id_required") << false << int(K::NoVat) << "נדחה" << false << false;
    QTest::newRow("tax number, without allocation") << QByteArray("client_tax_id_required") << true << int(K::Failed)
                                                    << "נדחה" << false << false;
    QTest::newRow("other code") << QByteArray("whatever") << false << int(K::Failed) << "נדחה" << false << false;
    QTest::newRow("still a draft after not_draft") << QByteArray("not_draft") << false << int(K::Failed) << "נדחה" << false << false;
}

void TestEditorModel::issueOutcomes()
{
    QFETCH(QByteArray, code);
    QFETCH(bool, noAllocation);
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(bool, offerLater);
    QFETCH(bool, revised);
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {}, oneLine());
    auto m = fx.open(QStringLiteral("d1"));
    m->numberingPart().setIssueDate(israelToday());
    m->mailPart().setSendEmail(false);
    m->numberingPart().setNoAllocation(noAllocation);
    m->saveScratch(false);
    fx.f.server.queue("POST", "/api/documents/d1/issue",
                      {ScriptedReply::error(422, QString::fromLatin1(code), QStringLiteral("נדחה"))});
    const ChangeLog changes(fx.app());
    const auto outcome = Async::waitFor(m->issue());
    QCOMPARE(int(outcome.kind), kind);
    QCOMPARE(outcome.text, text);
    QCOMPARE(outcome.offerLater, offerLater);
    QVERIFY(!m->issuing());
    QCOMPARE(changes.count(ApiRoot::DOCUMENTS) > 0, revised);
    // The scratch copy stays after every one of these.
    QVERIFY(fx.f.prefs->contains(fx.scratchKey(QStringLiteral("d1"))));
    QCOMPARE(bodyOf(fx.sent("POST", "/api/documents/d1/issue")[0]).contains("noAllocation"), noAllocation);
}

void TestEditorModel::refusalsWithoutWords_data()
{
    QTest::addColumn<QString>("action"); // issue, preview, save, delete
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<int>("kind");      // of the issue's outcome
    QTest::addColumn<QString>("text");  // the issue's outcome text, else the toast
    QTest::addColumn<bool>("done");     // the user's action went through

    using K = EditorModel::IssueOutcome::Kind;
    const auto blank = [](const char *code) { return ScriptedReply::error(422, QString::fromLatin1(code), QStringLiteral(" ")); };
    const QString generic = QStringLiteral("הפעולה נכשלה. נסו שוב.");
    QTest::newRow("issue: allocation open, issued all the same")
        << "issue" << blank("allocation_rejected") << int(K::IssuedAllocationOpen) << "חשבונית מס הופקה" << true;
    QTest::newRow("issue: consent missing") << "issue" << blank("ita_consent_missing") << int(K::Failed)
                                            << "ההפקה נכשלה" << false;
    QTest::newRow("issue: tax number needed") << "issue" << blank("client_tax_id_required") << int(K::NoVat)
                                              << "ההפקה נכשלה" << false;
    QTest::newRow("issue: another code") << "issue" << blank("whatever") << int(K::Failed) << "ההפקה נכשלה" << false;
    QTest::newRow("preview refused") << "preview" << blank("boom") << 0 << generic << false;
    QTest::newRow("save refused") << "save" << blank("boom") << 0 << generic << false;
    QTest::newRow("delete refused") << "delete" << blank("boom") << 0 << generic << false;
    QTest::newRow("saved") << "save" << ScriptedReply() << 0 << "הטיוטה נשמרה" << true;
    QTest::newRow("deleted") << "delete" << ScriptedReply() << 0 << "הטיוטה נמחקה" << true;
}

void TestEditorModel::refusalsWithoutWords()
{
    QFETCH(QString, action);
    QFETCH(ScriptedReply, reply);
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(bool, done);
    const bool refused = text != u"הטיוטה נשמרה" && text != u"הטיוטה נמחקה";
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), QJsonObject{{"typeName", "חשבונית מס"}}, oneLine());
    auto m = fx.open(QStringLiteral("d1"));
    if (action == u"issue") {
        m->numberingPart().setIssueDate(israelToday());
        m->mailPart().setSendEmail(false);
        fx.f.server.queue("POST", "/api/documents/d1/issue", {reply});
        const auto outcome = Async::waitFor(m->issue());
        QCOMPARE(int(outcome.kind), kind);
        QCOMPARE(outcome.text, text);
        return;
    }
    if (action == u"preview") {
        fx.f.server.queue("POST", "/api/documents/d1/preview-pdf", {reply});
        QVERIFY(!Async::waitFor(m->previewForUser()));
    } else if (action == u"save") {
        if (refused)
            fx.f.server.queue("PUT", "/api/documents/d1", {reply});
        m->setTitle(QStringLiteral("ייעוץ"));
        m->scheduleSave(700);
        QCOMPARE(Async::waitFor(m->saveByUser()), done);
        QVERIFY(fx.count("PUT", "/api/documents/d1") >= 1);
    } else {
        if (refused)
            fx.f.server.queue("DELETE", "/api/documents/d1", {reply});
        QCOMPARE(Async::waitFor(m->deleteByUser()), done);
        QCOMPARE(fx.count("DELETE", "/api/documents/d1"), 1);
    }
    QCOMPARE(toastText(fx.app()), text);
}

void TestEditorModel::pageFlowsTellTheirEnd_data()
{
    QTest::addColumn<QString>("action"); // issue, preview, save, delete
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("heard"); // what the page was told
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("readAgain"); // a change announced: the screens showing it read again
    const ScriptedReply no = ScriptedReply::error(422, QStringLiteral("boom"), QStringLiteral("לא הפעם"));
    QTest::newRow("issue refused, the number's attempt given up")
        << "issue" << ScriptedReply::error(422, QStringLiteral("ita_consent_missing"), QStringLiteral("נדחה"))
        << "issue:failed:נדחה" << "<none>" << false;
    QTest::newRow("preview made") << "preview" << ScriptedReply::bytes(200, "%PDF-1.4 p", "application/pdf")
                                  << "preview:10" << "<none>" << false;
    QTest::newRow("preview refused") << "preview" << no << "preview:none" << "לא הפעם" << false;
    QTest::newRow("saved") << "save" << ScriptedReply() << "save:1" << "הטיוטה נשמרה" << true;
    QTest::newRow("save refused") << "save" << no << "save:0" << "לא הפעם" << false;
    QTest::newRow("deleted") << "delete" << ScriptedReply() << "delete:1" << "הטיוטה נמחקה" << true;
    QTest::newRow("delete refused: the confirmation stays") << "delete" << no << "delete:0" << "לא הפעם" << false;
    QTest::newRow("delete without an answer: said so, read again")
        << "delete" << ScriptedReply::closeConnection() << "delete:0" << "ייתכן שהפעולה נרשמה: בודקים…" << true;
}

// The page's forms of the user's flows: each tells its end through its signal, once.
void TestEditorModel::pageFlowsTellTheirEnd()
{
    QFETCH(QString, action);
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, heard);
    QFETCH(QString, toast);
    QFETCH(bool, readAgain);
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), QJsonObject{{"typeName", "חשבונית מס"}}, oneLine());
    auto m = fx.open(QStringLiteral("d1"));
    QStringList told;
    QObject page;
    QObject::connect(m.get(), &EditorModel::issueEnded, &page, [&](const EditorIssueOutcome &o) {
        const QString kind = o.kind == EditorIssueOutcome::Kind::Failed ? QStringLiteral("failed") : QStringLiteral("other");
        told << u"issue:" + kind + u':' + o.text;
    });
    QObject::connect(m.get(), &EditorModel::previewEnded, &page, [&](const std::optional<QByteArray> &bytes) {
        told << u"preview:" + (bytes ? QString::number(bytes->size()) : QStringLiteral("none"));
    });
    QObject::connect(m.get(), &EditorModel::userSaveEnded, &page, [&](bool saved) { told << u"save:" + QString::number(saved); });
    QObject::connect(m.get(), &EditorModel::userDeleteEnded, &page,
                     [&](bool deleted) { told << u"delete:" + QString::number(deleted); });
    // The fixture's own answer takes a plain success; any other is scripted.
    const bool scripted = reply.kind() != ScriptedReply::Kind::Answer || reply.status() != 200;
    const ChangeLog changes(fx.app());
    if (action == u"issue") {
        m->numberingPart().setIssueDate(israelToday());
        m->mailPart().setSendEmail(false);
        m->numberingPart().setNoAllocation(true);
        fx.f.server.queue("POST", "/api/documents/d1/issue", {reply});
        m->runIssue();
    } else if (action == u"preview") {
        fx.f.server.queue("POST", "/api/documents/d1/preview-pdf", {reply});
        m->runPreview();
    } else if (action == u"save") {
        if (scripted)
            fx.f.server.queue("PUT", "/api/documents/d1", {reply});
        m->setTitle(QStringLiteral("ייעוץ"));
        m->scheduleSave(700);
        m->runSave();
    } else {
        if (scripted)
            fx.f.server.queue("DELETE", "/api/documents/d1", {reply});
        m->runDelete();
    }
    QVERIFY(net([&] { return !told.isEmpty(); }));
    QVERIFY(fx.f.server.waitForIdle());
    settle();
    QCOMPARE(told, QStringList{heard});
    QCOMPARE(toastText(fx.app()), toast);
    QCOMPARE(changes.total() > 0, readAgain);
    if (action == u"issue")
        QVERIFY(!m->numberingPart().noAllocation());
}

// The page lets go of the model while the user's save is on the wire: the save
// still ends with its toast, and the model goes after it.
void TestEditorModel::pageGoneMidSave()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {}, oneLine());
    auto m = fx.open(QStringLiteral("d1"));
    fx.f.server.queue("PUT", "/api/documents/d1", {ScriptedReply::never()});
    m->setTitle(QStringLiteral("ייעוץ"));
    m->scheduleSave(700);
    m->runSave();
    QVERIFY(net([&] { return fx.count("PUT", "/api/documents/d1") == 1; }));
    const QPointer<EditorModel> kept(m.get());
    m.reset();
    QVERIFY(!kept.isNull());
    QVERIFY(fx.f.server.respond(fx.sent("PUT", "/api/documents/d1").last().index,
                                json(R"({"document":{"id":"d1","type":"tax_invoice","status":"draft","title":"ייעוץ"}})")));
    QVERIFY(net([&] { return kept.isNull(); }));
    QCOMPARE(toastText(fx.app()), QStringLiteral("הטיוטה נשמרה"));
}

void TestEditorModel::issueRereadAfterTransportFailure()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {}, oneLine());
    auto m = fx.open(QStringLiteral("d1"));
    m->numberingPart().setIssueDate(israelToday());
    m->mailPart().setSendEmail(false);
    // The answer timed out, yet the server had issued it: the re-read says so.
    fx.f.server.queue("POST", "/api/documents/d1/issue", {ScriptedReply::error(504, "timeout", QStringLiteral("זמן ההמתנה עבר"))});
    fx.f.server.queue("GET", "/api/documents/d1",
                      {json(R"({"document":{"id":"d1","type":"tax_invoice","typeName":"חשבונית מס","status":"issued","number":1005}})")});
    auto outcome = Async::waitFor(m->issue());
    QCOMPARE(int(outcome.kind), int(EditorModel::IssueOutcome::Kind::Issued));
    QCOMPARE(outcome.text, QStringLiteral("חשבונית מס | 1005 הופקה"));

    // The connection cut once the server had the request: it is not sent again,
    // and the re-read finds the document issued.
    const qsizetype sentBefore = fx.sent("POST", "/api/documents/d1/issue").size();
    fx.f.server.queue("POST", "/api/documents/d1/issue", {ScriptedReply::closeConnection()});
    fx.f.server.queue("GET", "/api/documents/d1",
                      {json(R"({"document":{"id":"d1","type":"tax_invoice","typeName":"חשבונית מס","status":"issued","number":1007}})")});
    outcome = Async::waitFor(m->issue());
    QCOMPARE(int(outcome.kind), int(EditorModel::IssueOutcome::Kind::Issued));
    QCOMPARE(outcome.text, QStringLiteral("חשבונית מס | 1007 הופקה"));
    QCOMPARE(fx.sent("POST", "/api/documents/d1/issue").size(), sentBefore + 1);

    // A 2xx answer that does not read goes to the re-read too: still issuing there.
    fx.f.server.queue("POST", "/api/documents/d1/issue", {ScriptedReply::json(200, R"({"ok":true})")});
    fx.f.server.queue("GET", "/api/documents/d1",
                      {json(R"({"document":{"id":"d1","type":"tax_invoice","typeName":"חשבונית מס","status":"issuing","numberText":"1006"}})")});
    outcome = Async::waitFor(m->issue());
    QCOMPARE(int(outcome.kind), int(EditorModel::IssueOutcome::Kind::IssuedAllocationOpen));
    QCOMPARE(outcome.text, QStringLiteral("חשבונית מס | 1006 הופקה"));

    // Neither: a page that is not JSON, and the draft is still a draft.
    fx.f.server.queue("POST", "/api/documents/d1/issue", {ScriptedReply::bytes(200, "<html>", "text/html")});
    outcome = Async::waitFor(m->issue());
    QCOMPARE(int(outcome.kind), int(EditorModel::IssueOutcome::Kind::Failed));
    QCOMPARE(outcome.text, QStringLiteral("ההפקה נכשלה"));

    // No issue date: refused before anything is sent.
    const int posts = fx.count("POST", "/api/documents/d1/issue");
    m->numberingPart().setIssueDate(std::nullopt);
    outcome = Async::waitFor(m->issue());
    QCOMPARE(outcome.text, QStringLiteral("לא נבחר תאריך למסמך. בוחרים אותו ב״פרטי מסמך״"));
    QCOMPARE(fx.count("POST", "/api/documents/d1/issue"), posts);
}

void TestEditorModel::issueDateStartsTodayAndTyped()
{
    // 10 March 2031 in Israel, whatever the day the test runs.
    DemoCalendar day(QDateTime(QDate(2031, 3, 10), QTime(9, 0), Qt::UTC));
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {}, oneLine());
    const QString key = fx.scratchKey(QStringLiteral("d1"));
    {
        auto m = fx.open(QStringLiteral("d1"));
        m->mailPart().setSendEmail(false);
        QCOMPARE(m->issueDate(), std::optional<LocalDate>(LocalDate(2031, 3, 10)));
        QVERIFY(!m->dateBlocker());
        // Today by default is not a chosen date: the scratch copy does not keep it.
        m->saveScratch(false);
        QVERIFY(!fx.f.prefs->text(key)->contains(QStringLiteral("docDate")));

        // Each keystroke's text: a date is the issue date at once, anything else
        // stops the issue and leaves the date from before the typing.
        struct Typed
        {
            const char *text;
            std::optional<LocalDate> date;
            const char *blocker; // "" for none
        };
        const LocalDate before(2031, 3, 10);
        const Typed steps[] = {
            {"0", before, "התאריך אינו תקין"},
            {"09/03/20", LocalDate(2020, 3, 9), ""}, // a year of two digits is a date too
            {"09/03/203", before, "התאריך אינו תקין"},
            {"09/03/2031", LocalDate(2031, 3, 9), ""},
            {"", before, "לא נבחר תאריך למסמך. בוחרים אותו ב״פרטי מסמך״"},
            {"31/02/2031", before, "התאריך אינו תקין"},
        };
        for (const Typed &step : steps) {
            m->numberingPart().setDateTyping(QString::fromUtf8(step.text));
            QCOMPARE(m->issueDate(), step.date);
            QCOMPARE(m->dateBlocker().value_or(QString()), QString::fromUtf8(step.blocker));
        }
        // Issued while the text is no date: refused with what is wrong, nothing sent.
        const auto outcome = Async::waitFor(m->issue());
        QCOMPARE(int(outcome.kind), int(EditorModel::IssueOutcome::Kind::Failed));
        QCOMPARE(outcome.text, QStringLiteral("התאריך אינו תקין"));
        QCOMPARE(fx.count("POST", "/api/documents/d1/issue"), 0);
        // The typing ends: the date from before it, and nothing stops the issue.
        m->numberingPart().setDateTyping(std::nullopt);
        QCOMPARE(m->issueDate(), std::optional<LocalDate>(before));
        QVERIFY(!m->dateBlocker());
        m->saveScratch(false);
        QVERIFY(!fx.f.prefs->text(key)->contains(QStringLiteral("docDate")));
    }
    // Opened two days later, it starts on that day.
    DemoCalendar::set(QDateTime(QDate(2031, 3, 12), QTime(9, 0), Qt::UTC));
    auto again = fx.open(QStringLiteral("d1"));
    QCOMPARE(again->issueDate(), std::optional<LocalDate>(LocalDate(2031, 3, 12)));
}

void TestEditorModel::issueCreditCancelsOriginal()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("base"), QJsonObject{{"status", "issued"}}, oneLine("שעה", "1000"));
    fx.seed(QStringLiteral("cr"), QJsonObject{{"type", "credit_invoice"}, {"basedOnId", "base"},
                                              {"creditReason", QStringLiteral("טעות בחשבונית ")}},
            oneLine("שעה", "1000"));
    auto m = fx.open(QStringLiteral("cr"));
    QVERIFY(m->creditOther()); // a preset followed by a space is the user's own words
    Async::waitFor(m->cancelOriginalDefault());
    QVERIFY(m->cancelOriginal());
    m->numberingPart().setIssueDate(israelToday());
    m->mailPart().setSendEmail(false);
    const auto outcome = Async::waitFor(m->issue());
    QCOMPARE(int(outcome.kind), int(EditorModel::IssueOutcome::Kind::Issued));
    QVERIFY2(outcome.text.endsWith(QStringLiteral(" · המסמך המקורי סומן כמבוטל")), qPrintable(outcome.text));
    const auto cancels = fx.sent("POST", "/api/documents/base/cancel");
    QCOMPARE(cancels.size(), 1);
    QCOMPARE(cancels[0].body, QByteArray(R"({"creditDocumentId":"cr"})"));
    QCOMPARE(bodyOf(fx.sent("POST", "/api/documents/cr/issue")[0]).value("cancelOriginal").toBool(), true);
}

// The issued line in English: the type, its number and every note after it in the
// language in force, each part found in the tables whole.
void TestEditorModel::issuedLineInEnglish_data()
{
    QTest::addColumn<bool>("credit");
    QTest::addColumn<QString>("expected");
    QTest::newRow("tax invoice with its allocation number and mail")
        << false << QStringLiteral("Tax invoice | 1001 issued · Allocation number 000000001 · Sent to c@x.co");
    QTest::newRow("credit that cancels its original")
        << true << QStringLiteral(" · The original document was marked as cancelled");
}

void TestEditorModel::issuedLineInEnglish()
{
    QFETCH(bool, credit);
    QFETCH(QString, expected);
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("base"), QJsonObject{{"status", "issued"}}, oneLine("שעה", "1000"));
    if (credit)
        fx.seed(QStringLiteral("d1"), QJsonObject{{"type", "credit_invoice"}, {"basedOnId", "base"}}, oneLine("שעה", "1000"));
    else
        fx.seed(QStringLiteral("d1"), {}, oneLine("עיצוב", "20000"));
    auto m = fx.open(QStringLiteral("d1"));
    if (credit) {
        Async::waitFor(m->cancelOriginalDefault());
        QVERIFY(m->cancelOriginal());
    }
    m->numberingPart().setIssueDate(israelToday());
    m->mailPart().setSendEmail(!credit);
    if (!credit)
        m->mailPart().setEmailTo(QStringLiteral("c@x.co"));
    I18n::use(QStringLiteral("en"));
    const auto outcome = Async::waitFor(m->issue());
    I18n::use(QStringLiteral("he"));
    QCOMPARE(int(outcome.kind), int(EditorModel::IssueOutcome::Kind::Issued));
    if (credit)
        QVERIFY2(outcome.text.endsWith(expected), qPrintable(outcome.text));
    else
        QCOMPARE(outcome.text, expected);
    const bool hebrew = std::any_of(outcome.text.cbegin(), outcome.text.cend(),
                                    [](QChar c) { return c.unicode() >= 0x0590 && c.unicode() <= 0x05FF; });
    QVERIFY2(!hebrew, qPrintable(outcome.text));
}

void TestEditorModel::lateAnswersDropped()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {}, oneLine());
    auto m = fx.open(QStringLiteral("d1"));
    FakeClock clock;
    fx.f.server.queue("GET", "/api/exchange-rate?currency=USD", {ScriptedReply::json(200, R"({"rate":"3.7","date":"x"})").after(300)});
    m->pickCurrency(QStringLiteral("USD"));
    QCOMPARE(m->rate(), QString());
    QVERIFY(!m->rateInfo());
    m->pickCurrency(QStringLiteral("EUR"));
    QVERIFY(net([&] { return m->rateInfo().has_value(); }));
    settle();
    QCOMPARE(m->rateInfo()->rate, QStringLiteral("4.02"));
    // A foreign currency without a rate is not issued at the fallback.
    m->numberingPart().setIssueDate(israelToday());
    m->mailPart().setSendEmail(false);
    QCOMPARE(m->issueBlocker(), std::optional<QString>(QStringLiteral("יש להזין שער המרה")));
    m->totalsPart().setRate(QStringLiteral("4,02"));
    QCOMPARE(m->issueBlocker(), std::nullopt);
    fx.f.server.queue("GET", "/api/exchange-rate?currency=GBP", {ScriptedReply::error(503, "down", QStringLiteral("אין שער כעת"))});
    m->pickCurrency(QStringLiteral("GBP"));
    QVERIFY(net([&] { return m->rateInfo().has_value(); }));
    QCOMPARE(m->rateInfo(), std::optional<EditorModel::RateInfo>(EditorModel::RateInfo{QString(), QString(), QStringLiteral("אין שער כעת")}));
    m->pickCurrency(QStringLiteral("ILS"));
    QCOMPARE(m->rate(), QStringLiteral("1"));
    QVERIFY(!m->rateInfo());

    // The numbering answer refreshes the draft's date limits when they differ.
    fx.f.server.queue("GET", "/api/numbering/next", {json(R"({"numberText":"  ","canSet":true,"booksLockedUntil":"2024-12-31"})")});
    Async::waitFor(m->loadNextNumber(QStringLiteral("tax_invoice")));
    QVERIFY(!m->nextNumber());
    QVERIFY(m->firstNumber().has_value());
    QCOMPARE(m->minIssueText(), std::optional<QString>(QStringLiteral("הספרים נעולים עד 31/12/2024")));
    int changes = 0;
    connect(m.get(), &EditorModel::detailChanged, [&] { ++changes; });
    fx.f.server.queue("GET", "/api/numbering/next", {json(R"({"numberText":"7","booksLockedUntil":"2024-12-31"})")});
    Async::waitFor(m->loadNextNumber(QStringLiteral("tax_invoice")));
    QCOMPARE(m->nextNumber(), std::optional<QString>(QStringLiteral("7")));
    QVERIFY(!m->firstNumber());
    QCOMPARE(changes, 0);
}

void TestEditorModel::typeChangeAndClientChange()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {}, oneLine());
    auto m = fx.open(QStringLiteral("d1"));
    fx.f.server.queue("PUT", "/api/documents/d1", {ScriptedReply::error(422, "bad_type", QStringLiteral("אי אפשר להחליף סוג"))});
    Async::waitFor(m->changeType(typeOf("receipt", false, true)));
    QCOMPARE(toastText(fx.app()), QStringLiteral("אי אפשר להחליף סוג"));
    QCOMPARE(m->type()->key, QStringLiteral("tax_invoice"));
    Async::waitFor(m->changeType(typeOf("receipt", false, true)));
    QCOMPARE(m->type()->key, QStringLiteral("receipt"));
    const QJsonObject sent = bodyOf(fx.sent("PUT", "/api/documents/d1").last());
    QCOMPARE(sent.value("type").toString(), QStringLiteral("receipt"));
    QVERIFY(sent.value("lines").toArray().isEmpty()); // the new type holds no lines

    Client other;
    other.id = QStringLiteral("c2");
    other.name = QStringLiteral("אחר");
    other.paymentTermsDays = 14;
    Async::waitFor(m->changeClient(other));
    QCOMPARE(m->client()->id, QStringLiteral("c2"));
    QCOMPARE(m->terms(), 14);
    QCOMPARE(m->emailTo(), QString());
    QVERIFY(!m->sendEmail());
    QCOMPARE(bodyOf(fx.sent("PUT", "/api/documents/d1").last()).value("clientId").toString(), QStringLiteral("c2"));
    QCOMPARE(editorTerms(m->terms()).first().first, 14);
}

void TestEditorModel::previewCaches()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {}, oneLine());
    auto m = fx.open(QStringLiteral("d1"));
    m->numberingPart().setIssueDate(std::nullopt);
    const DocPdf first = Async::waitFor(m->previewPdf());
    QVERIFY(first.bytes.startsWith("%PDF"));
    QCOMPARE(fx.sent("POST", "/api/documents/d1/preview-pdf")[0].target, QByteArray("/api/documents/d1/preview-pdf"));
    Async::waitFor(m->previewPdf());
    QCOMPARE(fx.count("POST", "/api/documents/d1/preview-pdf"), 1);
    m->numberingPart().setIssueDate(israelToday());
    Async::waitFor(m->previewPdf());
    QCOMPARE(fx.count("POST", "/api/documents/d1/preview-pdf"), 2);
    QCOMPARE(fx.sent("POST", "/api/documents/d1/preview-pdf")[1].target,
             "/api/documents/d1/preview-pdf?date=" + israelToday().toString().toUtf8());
    // A failed save before the preview: no PDF asked for.
    fx.f.server.queue("PUT", "/api/documents/d1", {ScriptedReply::error(500, "boom", QStringLiteral("השמירה נכשלה"))});
    m->setTitle(QStringLiteral("x"));
    m->scheduleSave(700);
    QCOMPARE(outcomeOf(m->previewPdf()), QStringLiteral("boom"));
    QCOMPARE(fx.count("POST", "/api/documents/d1/preview-pdf"), 2);
}

void TestEditorModel::headerRules()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), QJsonObject{{"type", "credit_invoice"}, {"clientId", QJsonValue()}});
    fx.f.server.queue("GET", "/api/documents/d1",
                      {json(R"({"document":{"id":"d1","type":"credit_invoice","status":"draft","basedOnId":"a","creditOf":[{"id":"a"},{"id":"b"}]},"minIssueDate":"2020-03-10","canIssueEarlier":true,"earlierMinIssueDate":"2020-02-01"})")});
    auto m = fx.open(QStringLiteral("d1"));
    FakeClock clock;
    QCOMPARE(m->issueBlocker(), std::optional<QString>(QStringLiteral("אין שורות במסמך")));
    m->openLine(0);
    QCOMPARE(m->issueBlocker(), std::optional<QString>(QStringLiteral("יש שורה פתוחה לעריכה. לחצו ״עדכן״ או סגרו אותה")));
    m->cancelLine();

    // Credit reasons: "other" empties a preset, keeps free words.
    m->creditPart().setCreditReason(QStringLiteral("טעות בחשבונית"));
    m->pickCreditReason(std::nullopt);
    QVERIFY(m->creditOther());
    QCOMPARE(m->creditReason(), QString());
    QVERIFY(m->dirty());
    m->creditPart().setCreditReason(QStringLiteral("מילים שלי"));
    m->pickCreditReason(std::nullopt);
    QCOMPARE(m->creditReason(), QStringLiteral("מילים שלי"));
    m->pickCreditReason(QStringLiteral("החזרת סחורה"));
    QVERIFY(!m->creditOther());
    QCOMPARE(m->creditReason(), QStringLiteral("החזרת סחורה"));
    // Several credited invoices: switched on at once, without a request.
    Async::waitFor(m->cancelOriginalDefault());
    QVERIFY(m->cancelOriginal());
    QCOMPARE(m->creditBaseText(LocalDate(2024, 3, 5)),
             QStringLiteral("האחרונה מהחשבוניות שהזיכוי מזכה הופקה ב-05/03/2024"));

    // The earlier-date switch: off again, the date it allowed is cleared and saved.
    m->setEarlierDate(true);
    m->numberingPart().setIssueDate(LocalDate(2020, 3, 1));
    QCOMPARE(m->dateBlocker(), std::nullopt);
    const int writes = fx.count("PUT", "/api/documents/d1");
    m->setEarlierDate(false);
    QVERIFY(!m->issueDate());
    clock.advance(milliseconds(700));
    QVERIFY(net([&] { return fx.count("PUT", "/api/documents/d1") > writes; }));

    // Recipients are the user's change: each writes the scratch copy.
    const QString key = fx.scratchKey(QStringLiteral("d1"));
    m->mailPart().setSendEmail(false);
    QVERIFY(m->addEmails(QStringLiteral("a@x.co; b@y.co"), true));
    QVERIFY(m->sendEmail());
    QCOMPARE(m->emailTo(), QStringLiteral("a@x.co, b@y.co"));
    QVERIFY(fx.f.prefs->text(key)->contains(QStringLiteral("a@x.co, b@y.co")));
    QVERIFY(!m->addEmails(QStringLiteral("c@z.co nope"), true));
    m->removeEmail(0);
    QCOMPARE(m->emailTo(), QStringLiteral("b@y.co"));
    QVERIFY(fx.f.prefs->text(key)->contains(QStringLiteral(R"("emailTo":"b@y.co")")));
}

void TestEditorModel::rentMonth()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"));
    auto m = fx.open(QStringLiteral("d1"));
    const QString title = QStringLiteral("שכר דירה לחודש מאי 2024");
    m->setRentMonth(title, Decimal(3000), true, false, 2, {});
    QCOMPARE(m->title(), title);
    QVERIFY(net([&] { return m->lines().size() == 1; }));
    const QJsonObject sent = bodyOf(fx.sent("PUT", "/api/documents/d1").last());
    QCOMPARE(sent.value("title").toString(), title);
    const QJsonObject rent = sent.value("lines").toArray().at(0).toObject();
    QCOMPARE(rent.value("description").toString(), QStringLiteral("שכר דירה"));
    QCOMPARE(rent.value("quantity").toInt(), 2);
    QCOMPARE(rent.value("unitPrice").toInt(), 3000);
    QVERIFY(rent.value("priceIncludesVat").toBool());
    // The same month again with the rent line priced: nothing to do.
    const int puts = fx.count("PUT", "/api/documents/d1");
    m->setRentMonth(title, Decimal(3000), true, false, 2, {});
    settle();
    QCOMPARE(fx.count("PUT", "/api/documents/d1"), puts);
    // Another title that is not a rent title: the automatic call does nothing.
    m->setTitle(QStringLiteral("משהו אחר"));
    m->setRentMonth(QStringLiteral("שכר דירה לחודש יוני 2024"), Decimal(3000), false, false, 1, {});
    QCOMPARE(m->title(), QStringLiteral("משהו אחר"));
}

void TestEditorModel::brandAndVatFromClient()
{
    EditorFixture fx;
    QVERIFY(fx.ready(true));
    fx.seed(QStringLiteral("d1"));
    fx.f.server.on("GET", "/api/business/names/for-client/c2", json(R"({"brandId":"br1"})"));
    fx.f.server.on("GET", "/api/documents?clientId=c2",
                   json(R"({"documents":[{"id":"old","type":"tax_invoice","status":"issued","issueDate":"2024-01-01"},{"id":"new","type":"tax_invoice","status":"issued","issueDate":"2024-06-01"},{"id":"dr","type":"tax_invoice","status":"draft","issueDate":"2025-01-01"}]})"));
    fx.f.server.on("GET", "/api/documents/new",
                   json(R"({"document":{"id":"new","type":"tax_invoice","status":"issued"},"lines":[{"description":"x","unitPrice":"1","vatKind":"exempt"}]})"));
    auto m = fx.open(QStringLiteral("d1"));
    FakeClock clock;
    Client abroad;
    abroad.id = QStringLiteral("c2");
    abroad.kind = QStringLiteral("foreign");
    abroad.email = QStringLiteral("abroad@x.co");
    Async::waitFor(m->changeClient(abroad));
    QVERIFY(m->sendEmail());
    QVERIFY(net([&] { return m->brandId() == u"br1"; }));
    QVERIFY(m->dirty()); // the derived trading name is saved 700 ms later
    QVERIFY(net([&] { return m->clientVat() == u"exempt"; }));
    QCOMPARE(fx.count("GET", "/api/documents/old"), 0);
    m->openLine(0);
    QCOMPARE(m->lineBuf().vat, QStringLiteral("exempt"));
    m->cancelLine();
    // Picked by hand: a new client asks for no trading name.
    m->setBrandTouched(true);
    const int asked = fx.count("GET", "/api/business/names/for-client/c2");
    Async::waitFor(m->changeClient(abroad));
    settle();
    QCOMPARE(fx.count("GET", "/api/business/names/for-client/c2"), asked);
}

void TestEditorModel::receiptSuggestion()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("inv"), QJsonObject{{"status", "issued"}, {"openAmount", "250"}}, oneLine("שעה", "1000"));
    fx.seed(QStringLiteral("rc"), QJsonObject{{"type", "receipt"}, {"basedOnId", "inv"}});
    fx.f.server.on("GET", "/api/clients/c1/last-payment", json(R"({"methodKey":"cash"})"));
    auto m = fx.open(QStringLiteral("rc"));
    QVERIFY(net([&] { return m->payBuf().suggested; }));
    QCOMPARE(m->editPay(), 0);
    QCOMPARE(m->payBuf().amount, QStringLiteral("250"));
    QCOMPARE(m->payBuf().method, QStringLiteral("cash"));
    QVERIFY(!m->abandonedEmpty()); // made from another document: never deleted as empty

    // A base that is a quote: nothing to suggest, the buffer is still marked; an
    // unknown last method leaves the method alone.
    fx.seed(QStringLiteral("q"), QJsonObject{{"status", "issued"}, {"type", "quote"}});
    fx.seed(QStringLiteral("rc2"), QJsonObject{{"type", "receipt"}, {"basedOnId", "q"}, {"clientId", "c5"}});
    fx.f.server.on("GET", "/api/clients/c5/last-payment", json(R"({"methodKey":"crypto"})"));
    auto other = fx.open(QStringLiteral("rc2"));
    QVERIFY(net([&] { return other->payBuf().suggested; }));
    QCOMPARE(other->payBuf().amount, QString());
    QCOMPARE(other->payBuf().method, QStringLiteral("transfer"));
}

PELVO_TEST_GUILESS_MAIN(TestEditorModel)
#include "tst_editormodel.moc"
