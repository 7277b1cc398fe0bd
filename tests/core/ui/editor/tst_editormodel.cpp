// The editor model against the test server over real sockets, with the fake clock
// for its waits: loading, the debounced save and its lock, the edit-count race,
// bad_brand, the scratch copy, the release paths, the page's flows and their
// refusals, the late answers it drops and the preview's cache. Its parts' flows
// are in tst_editormodellines, tst_editormodelpayments and tst_editormodelissue.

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

// Every slot builds its own EditorFixture, so scripted replies, stored preferences and request
// counts start afresh in each. make() hands out an editor that has asked for nothing yet, while
// open() hands out one already started. Where a FakeClock stands, debounces fire only on
// advance(), so a test can stop one millisecond short of a deadline. Delays given to scripted
// replies run out without it. A request count therefore covers the whole slot, the load included,
// and a request added early in a slot shifts the later counts.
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
    // Qt Test pairs a slot ending in _data with the slot of the same name and runs the latter once
    // per row, so the two names must stay in step and each QFETCH must match a column's name and
    // type.
    void scratchOfAnotherOwnerIgnored_data();
    void scratchOfAnotherOwnerIgnored();
    void releaseDeletesEmptyDraft();
    void releaseFinishesWaitingSave();
    void leaveTimeSave();
    void refusalsWithoutWords_data();
    void refusalsWithoutWords();
    void pageFlowsTellTheirEnd_data();
    void pageFlowsTellTheirEnd();
    void pageGoneMidSave();
    void sessionEndWaitsForItsEditors_data();
    void sessionEndWaitsForItsEditors();
    void lateAnswersDropped();
    void previewCaches();
};

void TestEditorModel::newModelDefaults()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    // No draft has this id and start() is never called, so what follows reads the values a model
    // is built with, not values that some answer brought.
    auto m = fx.make(QStringLiteral("nothing"));
    QVERIFY(!m->detail());
    QCOMPARE(m->linesPart().editLine(), -1);
    QCOMPARE(m->paymentsPart().editPay(), -1);
    QVERIFY(m->mailPart().sendEmail());
    QCOMPARE(m->totalsPart().currency(), QStringLiteral("ILS"));
    QCOMPARE(m->totalsPart().rate(), QStringLiteral("1"));
    QCOMPARE(m->lang(), QStringLiteral("he"));
    QCOMPARE(m->paymentsPart().payBuf().method, QStringLiteral("transfer"));
    QCOMPARE(m->paymentsPart().payBuf().date, israelToday().toString());
    // One counter hears both signals. Setting notDraft to the false it already has leaves it at 0.
    // Of the two identical line buffers only the first differs from the current one, so the count
    // ends at 1: a setter that signalled without a change would give 2 or more.
    int changes = 0;
    connect(m.get(), &EditorModel::notDraftChanged, [&] { ++changes; });
    connect(&m->linesPart(), &EditorLinesPart::lineBufChanged, [&] { ++changes; });
    EditorModelTest::setNotDraft(*m, false);
    QCOMPARE(changes, 0);
    LineBuf buf = m->linesPart().lineBuf();
    buf.incVat = true;
    EditorModelTest::setLineBuf(*m, buf);
    EditorModelTest::setLineBuf(*m, buf);
    QCOMPARE(changes, 1);
    // Taken before the release, because letting go of a started editor can itself send a DELETE or
    // a pending state, as releaseDeletesEmptyDraft shows.
    const int before = fx.f.server.requestCount();
    m.reset(); // never started: nothing sent, nothing registered
    settle();
    QCOMPARE(fx.f.server.requestCount(), before);
}

void TestEditorModel::loadsDraft()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    // The draft seeded below names no client of its own, and the fixture's default client id is
    // c1. The terms and the email address checked further down therefore have to come from this
    // record.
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
    // The count stays at one although start() ran twice. A second pass would also risk putting
    // loaded values over what the user has typed since.
    QCOMPARE(fx.count("GET", "/api/documents/d1"), 1);
    QCOMPARE(m->title(), QStringLiteral("כותרת"));
    // The stored "1.50" is shown in its shortest form, so comparisons with the rate field have to
    // use "1.5".
    QCOMPARE(m->totalsPart().rate(), QStringLiteral("1.5"));
    QVERIFY(!m->creditPart().creditOther());
    QVERIFY(m->totalsPart().roundAgorot());
    QCOMPARE(m->linesPart().lines().size(), 1);
    // The client comes from a request of its own and may arrive after the draft, so it is waited
    // for before the values derived from it are read.
    QVERIFY(net([&] { return m->client().has_value(); }));
    QCOMPARE(m->terms(), 30);
    QCOMPARE(m->mailPart().emailTo(), QStringLiteral("c@x.co"));
    QVERIFY(m->mailPart().sendEmail());
    QCOMPARE(m->linesPart().items()->size(), 2);

    // A receipt with no payments opens its first payment with the remaining amount.
    fx.seed(QStringLiteral("r1"), QJsonObject{{"type", "receipt"}, {"clientId", "gone"}});
    // The client "gone" is not in the list scripted above, so the editor asks for it by id. That
    // brings no usable client: the terms stay at 0 and sending by email is switched off, where the
    // first draft, whose client has an address, kept it on.
    auto r = fx.open(QStringLiteral("r1"));
    QVERIFY(net([&] { return r->paymentsPart().editPay() == 0; }));
    QCOMPARE(r->paymentsPart().payBuf().method, QStringLiteral("transfer"));
    QCOMPARE(r->paymentsPart().payBuf().amount, QString()); // a receipt without items owes nothing computed
    QVERIFY(net([&] { return fx.count("GET", "/api/clients/gone") == 1; }));
    QCOMPARE(r->terms(), 0);
    QVERIFY(!r->mailPart().sendEmail());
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
    // A guard on the test's own data. If 5000 entries were few enough to be decoded on the event
    // loop, the checks that the lists are still empty would no longer test anything about the
    // pool.
    QVERIFY(decodedInPool(clients) && decodedInPool(items));
    fx.f.server.on("GET", "/api/clients", json(clients));
    fx.f.server.on("GET", "/api/items", json(items));
    fx.seed(QStringLiteral("d1"));
    // These three reads fill the remembered copies of the draft and both lists. Without them the
    // editor below would have to wait for the server and could not show its draft straight after
    // start().
    QCOMPARE(Async::waitFor(apiOf<DocsApi>(fx.app()).document(QStringLiteral("d1"))).doc.id, QStringLiteral("d1"));
    QCOMPARE(Async::waitFor(apiOf<ClientsApi>(fx.app()).clients()).size(), 5000);
    QCOMPARE(Async::waitFor(apiOf<ItemsApi>(fx.app()).items()).size(), 5000);
    {
        // While the hold lasts the pool takes no other work, so the remembered lists cannot finish
        // decoding. That makes the state between start() and release() stable enough to check, and
        // started() confirms the hold is in place before the editor begins.
        PoolHold hold;
        QVERIFY(hold.started());
        auto m = fx.make(QStringLiteral("d1"));
        m->start();
        QVERIFY(m->detail()); // the remembered draft, at once
        QVERIFY(m->clients().isEmpty()); // the lists not decoded on the event loop
        QVERIFY(!m->linesPart().items());
        hold.release();
        QVERIFY(until([&] { return m->linesPart().items() && m->clients().size() == 5000; }));
        QCOMPARE(m->linesPart().items()->size(), 5000);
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
    // The second round reverses the order of arrival. The remembered 5000 entries are stuck behind
    // the hold while the fresh one-entry lists are answered and read, which works during the hold
    // because such short lists do not need the pool.
    PoolHold hold;
    QVERIFY(hold.started());
    auto m = fx.make(QStringLiteral("d2"));
    m->start();
    QVERIFY(m->detail());
    QCOMPARE(Async::waitFor(apiOf<ClientsApi>(fx.app()).clients()).size(), 1);
    QCOMPARE(Async::waitFor(apiOf<ItemsApi>(fx.app()).items()).size(), 1);
    // Lets the editor's own continuations take the fresh lists before the old decoding is allowed
    // to end. Releasing earlier would leave the order of the two to chance.
    Async::drain();
    hold.release();
    QVERIFY(until([&] { return m->linesPart().items().has_value(); }));
    // One entry and not 5000: the remembered list finishes last here, and finishing last must not
    // let it replace the fresh one.
    QCOMPARE(m->linesPart().items()->size(), 1);
    QCOMPARE(m->clients().size(), 1);
    QCOMPARE(m->client()->name, QStringLiteral("שם חדש"));
}

void TestEditorModel::loadFailures()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    // An issued document is not an error for the editor. It raises notDraft and leaves the detail
    // empty, so a page has to look at that flag and not only at loadError.
    fx.seed(QStringLiteral("done"), QJsonObject{{"status", "issued"}});
    auto issued = fx.open(QStringLiteral("done"));
    QVERIFY(issued->notDraft());
    QVERIFY(!issued->detail());

    // This id was never seeded. The load ends without a detail and without an error message, which
    // a caller must be able to tell apart from the 500 further down.
    auto missing = fx.open(QStringLiteral("missing"));
    settle();
    QVERIFY(!missing->detail());
    QVERIFY(!missing->loadError());

    // Queued replies are used up before the seeded answer. The first load therefore gets the 500
    // and the second, from load(), gets the draft without anything else being scripted.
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
    // Timeline of the fake clock: the first schedule at 0 would fire at 700, the second at 300
    // replaces it and moves the deadline to 1000. At 999 nothing has been sent, and the last
    // millisecond sends one body carrying the second title only.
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
    // The body is compared byte for byte, which also fixes the order of the keys, the rate as a
    // number and not a string, and empty arrays for lines and payments. A new field in the body
    // has to be added here at its exact place.
    QCOMPARE(puts[0].body,
             QByteArray(R"({"type":"tax_invoice","clientId":"c1","currency":"ILS","currencyRate":1,"title":"שני","notes":"","lang":"he","roundAgorot":false,"issueDate":")")
                 + today + QByteArray(R"(","dueDate":")") + today + QByteArray(R"(","lines":[],"payments":[]})"));
    QCOMPARE(fx.count("GET", "/api/documents/d1"), 2); // the load and the re-read

    // An edit followed by a committed line: one save, at once; a negative delay is 0.
    const ChangeLog changes(fx.app());
    m->setNotes(QStringLiteral("הערה"));
    m->scheduleSave(700);
    // The new call replaces the 700 ms wait and does not run beside it. The zero advance below is
    // enough to fire it, and the PUT count stops at 2, one for each of the slot's two saves.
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
        // The body is taken when the push is spawned, so each push carries the title of its own
        // turn and not the latest one. The list is captured by reference, which holds only because
        // the test waits for all four pushes before it goes on.
        Async::spawn([m, body = m->body(), &done, t = QString::fromUtf8(title)]() -> Task<void> {
            auto pushing = m->push(body);
            co_await std::move(pushing);
            done.append(t);
        });
    }
    // The first push holds the lock and the other three wait, 4 - 1 = 3. No event loop turn has
    // passed since the spawns, so this also shows that a push takes its place in the queue as soon
    // as it is started.
    QCOMPARE(m->saveLock().waiting(), 3);
    QVERIFY(m->saving());
    QVERIFY(net([&] { return done.size() == 4; }));
    QStringList titles;
    for (const auto &r : fx.sent("PUT", "/api/documents/d1"))
        titles.append(bodyOf(r).value("title").toString());
    // Both orders matter: the order in which the server received the bodies and, below, the order
    // in which the callers were resumed. If a later body overtook an earlier one, the server would
    // be left with an old title.
    QCOMPARE(titles, QStringList({"א", "ב", "ג", "ד"}));
    QCOMPARE(done, titles);
    QVERIFY(!m->saving());

    // A debounced save queued behind a slow one and then replaced sends nothing.
    fx.f.server.queue("PUT", "/api/documents/d1", {ScriptedReply::json(200, R"({"ok":true})").after(300)});
    Async::spawn([m] { return m->push(m->body()); });
    m->setTitle(QStringLiteral("ה"));
    m->scheduleSave(0);
    clock.advance(milliseconds(0));
    // The debounce has fired but its save is still waiting for the lock. Cancelling at this point
    // is different from cancelling a running timer: the queued save has to leave the queue without
    // sending.
    QCOMPARE(m->saveLock().waiting(), 1);
    m->setTitle(QStringLiteral("ו"));
    m->scheduleSave(0);
    clock.advance(milliseconds(0));
    QVERIFY(net([&] { return !m->dirty() && !m->saveLock().locked(); }));
    titles.clear();
    for (const auto &r : fx.sent("PUT", "/api/documents/d1"))
        titles.append(bodyOf(r).value("title").toString());
    // Skips the four titles of the first half. Of the three titles after them the middle one never
    // reaches the server, since its save was replaced while it waited behind the slow one.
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
    // Waits until the server has the first body, so that the title set next cannot be part of it.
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
    // 800 ms is past the 700 ms debounce scheduled earlier, so a wait that flush() had left
    // running would send a third PUT here.
    clock.advance(milliseconds(800));
    settle();
    QCOMPARE(fx.count("PUT", "/api/documents/d1"), 2); // the waiting save was cancelled

    // flush with nothing unsent, even while a save is in flight, sends nothing.
    fx.f.server.queue("PUT", "/api/documents/d1", {ScriptedReply::json(200, R"({"ok":true})").after(200)});
    Async::spawn([m] { return m->push(m->body()); });
    Async::waitFor(m->flush());
    // flush() has returned while the spawned push is still unanswered, so it neither waits for a
    // save that is not its own nor queues another. The third PUT counted below is that push.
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
    // Only one refusal is queued, so the repeated save meets the fixture's own answer and
    // succeeds.
    fx.f.server.queue("PUT", "/api/documents/d1",
                      {ScriptedReply::error(422, "bad_brand", QStringLiteral("השם המסחרי אינו זמין"))});
    m->scheduleSave(700);
    clock.advance(milliseconds(700));
    QVERIFY(net([&] { return m->brandId().isEmpty(); }));
    QCOMPARE(toastText(fx.app()), QStringLiteral("השם המסחרי אינו זמין"));
    // This refusal is told by a toast and the brand is dropped. saveError stays empty because the
    // editor repairs the body by itself and tries again.
    QVERIFY(!m->saveError());
    // Dropping the brand scheduled a new save with the usual delay, and nothing in the test calls
    // scheduleSave() again. Without this second advance the repaired body would never be sent.
    clock.advance(milliseconds(700));
    QVERIFY(net([&] { return !m->dirty(); }));
    const auto puts = fx.sent("PUT", "/api/documents/d1");
    QCOMPARE(puts.size(), 2);
    QCOMPARE(bodyOf(puts[0]).value("brandId").toString(), QStringLiteral("br1"));
    // value() on an absent key also yields an empty string, so the comparison below cannot tell an
    // explicit empty brand from a key left out. The key has to be there for the body to say that
    // the brand was removed.
    QVERIFY(bodyOf(puts[1]).contains("brandId"));
    QCOMPARE(bodyOf(puts[1]).value("brandId").toString(), QString());

    // Any other refusal is the save's message; the next success clears it.
    fx.f.server.queue("PUT", "/api/documents/d1", {ScriptedReply::error(500, "boom", QStringLiteral("השמירה נכשלה"))});
    m->setNotes(QStringLiteral("x"));
    m->scheduleSave(700);
    clock.advance(milliseconds(700));
    QVERIFY(net([&] { return m->saveError().has_value(); }));
    QCOMPARE(*m->saveError(), QStringLiteral("השמירה נכשלה"));
    // A failed save keeps both the text and the dirty mark, so the same content goes out again
    // with the next schedule and nothing typed is lost.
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
    // The "at" stamp comes from the wall clock, which the FakeClock does not drive. Fixing it lets
    // the whole stored text be compared below.
    AppModelTest::setWallClock(fx.app(), [] { return qint64(1700000000123); });
    m->numberingPart().setIssueDate(LocalDate(2024, 5, 1));
    m->setTerms(30);
    m->saveScratch(true);
    const QString key = fx.scratchKey(QStringLiteral("d1"));
    // Read with no advance of the clock: the local copy is written at once, and only the push to
    // the server is delayed.
    const QString first = *fx.f.prefs->text(key);
    // The full text fixes the key order and the defaults of both buffers. The rent fields are not
    // in it; they appear only once they have been set, as the second write below shows.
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
    // The second write comes at 500 and its push is due 800 ms later, at 1300. At 1299 there is
    // still no request, so the write at 0 made no push of its own at 800, and the last millisecond
    // sends exactly one.
    clock.advance(milliseconds(500));
    EditorModelTest::setRentGeneral(*m, true);
    EditorModelTest::setRentWhat(*m, QStringLiteral("דירה"));
    m->saveScratch(false);
    QVERIFY(fx.f.prefs->text(key)->contains(QStringLiteral(R"("rentGeneral":true,"rentWhat":"דירה")")));
    clock.advance(milliseconds(799));
    settle();
    QCOMPARE(fx.count("PUT", "/api/documents/d1/draft-state"), 0);
    clock.advance(milliseconds(1));
    QVERIFY(net([&] { return !m->unsentState(); }));
    const auto pushes = fx.sent("PUT", "/api/documents/d1/draft-state");
    QCOMPARE(pushes.size(), 1);
    // The server receives the same text that is kept locally, rent fields and "at" stamp included.
    // scratchRestoreNewer relies on that stamp to choose between the two copies.
    QCOMPARE(QString::fromUtf8(pushes[0].body), *fx.f.prefs->text(key));

    // A push answered after a newer state was made leaves the newer one unsent.
    fx.f.server.queue("PUT", "/api/documents/d1/draft-state", {ScriptedReply::json(200, R"({"ok":true})").after(300)});
    m->setTerms(45);
    m->saveScratch(false);
    clock.advance(milliseconds(800));
    QVERIFY(net([&] { return fx.count("PUT", "/api/documents/d1/draft-state") == 2; }));
    // The push with terms 45 is on the wire, its answer held back for 300 ms. The state made now,
    // with 60, is newer than what that answer confirms and must still be there to send after it.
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
    // The fourth push: the first state, then terms 45, then terms 60, then this refused one. The
    // unsent state is kept, so a later push or the editor's release can still deliver it.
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
    // The stamps decide: "200" here against 100 locally. Numbers are given as strings on purpose
    // of the check, and both "21" and "200" are read as numbers.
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
    // The stored index 7 lies beyond the three served lines and is brought down to 3, the position
    // just after the last one. The editor treats that as a new line being added, so the buffer's
    // text is kept and overwrites none of the lines.
    QCOMPARE(m->linesPart().editLine(), 3);
    QVERIFY(m->linesPart().lineNew());
    QCOMPARE(m->linesPart().lineBuf().desc, QStringLiteral("טיוטה"));
    QCOMPARE(m->numberingPart().issueDate(), LocalDate::parseOrNull(yesterday));
    QVERIFY(!m->mailPart().sendEmail());
    QCOMPARE(m->mailPart().emailTo(), QStringLiteral("x@y.co"));
    QCOMPARE(m->estimates(), QSet<QString>({QStringLiteral("lines.1.a")}));
    // The state names no open payment, and an absent index reads as -1, none open.
    QCOMPARE(m->paymentsPart().editPay(), -1);

    // Equal times: the local copy; a date in the future is ignored; no "attachPdf": off.
    fx.f.prefs->setText(fx.scratchKey(QStringLiteral("d2")),
                        QStringLiteral(R"({"terms":14,"docDate":")") + tomorrow + QStringLiteral(R"(","attachPdf":true,"at":300})"));
    fx.f.server.queue("GET", "/api/documents/d2",
                      {json(R"({"document":{"id":"d2","type":"tax_invoice","status":"draft"},"draftState":{"terms":21,"at":300}})")});
    auto local = fx.open(QStringLiteral("d2"));
    QCOMPARE(local->terms(), 14);
    QCOMPARE(local->numberingPart().issueDate(), std::optional<LocalDate>(israelToday())); // the load's today
    QVERIFY(local->mailPart().attachPdf());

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
    // Besides the empty value, "-" is a marker for the key made of the draft's id alone; the
    // business and user columns are not used in that row.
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
    // The parts of the key are joined with slashes, and a server address contains slashes and
    // colons itself. Encoding each part keeps the borders between them clear.
    const auto part = [](const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); };
    QString key = fx.f.store->scratchKey(business, user, QStringLiteral("d1"));
    if (server == u"-")
        key = QStringLiteral("scratch:d1");
    else if (!server.isEmpty())
        key = QStringLiteral("scratch:") + part(server) + u'/' + part(business) + u'/' + part(user) + QStringLiteral("/d1");
    // Three days back differs from today and is not in the future, so the date alone shows whether
    // the copy was applied. A future date would be ignored even in the row where the copy is the
    // draft's own.
    const LocalDate earlier = israelToday().plusDays(-3);
    fx.f.prefs->setText(key, QStringLiteral(R"({"terms":14,"docDate":")") + earlier.toString()
                                 + QStringLiteral(R"(","emailTo":"old@x.co","at":100})"));
    fx.seed(QStringLiteral("d1"), {}, oneLine());
    auto m = fx.open(QStringLiteral("d1"));
    QCOMPARE(m->numberingPart().issueDate(), std::optional<LocalDate>(applied ? earlier : israelToday()));
    QCOMPARE(m->terms(), applied ? 14 : 0);
    QCOMPARE(m->mailPart().emailTo() == u"old@x.co", applied);
    // What this draft writes goes under its own key, never over the other's.
    m->saveScratch(false);
    // In the first row this is the same key as the one planted above. In the others two entries
    // must now exist side by side, the draft's own and the foreign one that was there before.
    QVERIFY(fx.f.prefs->contains(fx.scratchKey(QStringLiteral("d1"))));
    QCOMPARE(fx.f.prefs->contains(key), true);
}

void TestEditorModel::releaseDeletesEmptyDraft()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    // Three drafts without lines. Only the untouched one may be deleted on release; the second is
    // kept by its title and the third, a credit invoice based on another document, is not counted
    // as abandoned either.
    fx.seed(QStringLiteral("empty"));
    fx.seed(QStringLiteral("titled"));
    fx.seed(QStringLiteral("credit"), QJsonObject{{"type", "credit_invoice"}, {"basedOnId", "d0"}});
    FakeClock clock;
    {
        auto m = fx.open(QStringLiteral("empty"));
        PayBuf buf = m->paymentsPart().payBuf();
        buf.amount = QStringLiteral("50"); // an amount not typed by the user keeps it abandoned
        EditorModelTest::setPayBuf(*m, buf);
        QVERIFY(m->abandonedEmpty());
    }
    // Made after the editor has gone but before the event loop runs again, so it is in place when
    // the DELETE is answered and the change is announced.
    const ChangeLog changes(fx.app());
    QVERIFY(net([&] { return fx.count("DELETE", "/api/documents/empty") == 1; }));
    QVERIFY(net([&] { return changes.count(ApiRoot::DOCUMENTS) == 1; }));
    {
        auto m = fx.open(QStringLiteral("titled"));
        m->setTitle(QStringLiteral("כותרת"));
        QVERIFY(!m->abandonedEmpty());
        m->saveScratch(false); // the state is not pushed yet when the editor goes
        // Holds when hasUnsaved() is true, as the negation binds before the comparison. The model
        // is still registered as having unsent work just before the page lets go.
        QVERIFY(!fx.app().hasUnsaved(m.get()) == false);
    }
    // The clock has not moved since saveScratch(), so this push comes from the release and not
    // from the delay running out.
    QVERIFY(net([&] { return fx.count("PUT", "/api/documents/titled/draft-state") == 1; }));
    QCOMPARE(fx.count("DELETE", "/api/documents/titled"), 0);
    {
        auto m = fx.open(QStringLiteral("credit"));
        QVERIFY(!m->abandonedEmpty());
    }
    // Gives a DELETE that should not happen the time to reach the server before the count is read.
    settle();
    QCOMPARE(fx.count("DELETE", "/api/documents/credit"), 0);
}

void TestEditorModel::releaseFinishesWaitingSave()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {}, oneLine());
    FakeClock clock;
    // Kept only as a key for hasUnsaved() and never dereferenced, so it may outlive the shared
    // pointer. Holding the pointer itself would keep the model alive and spoil the test.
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
    // This draft has both kinds of unsent work, a debounced save and a debounced state. The clock
    // is never advanced, so the two PUTs counted below can come only from saveBeforeLeaving().
    full->setNotes(QStringLiteral("לפני המעבר"));
    full->scheduleSave(700);
    full->saveScratch(false);
    Async::waitFor(empty->saveBeforeLeaving());
    Async::waitFor(full->saveBeforeLeaving());
    QVERIFY(empty->discarded());
    // Counted right after the awaited call with no further wait, so the deletion is part of what
    // saveBeforeLeaving() waits for.
    QCOMPARE(fx.count("DELETE", "/api/documents/empty"), 1);
    QCOMPARE(fx.count("PUT", "/api/documents/full"), 1);
    QCOMPARE(fx.count("PUT", "/api/documents/full/draft-state"), 1);
    QVERIFY(!full->dirty());
    empty.reset(); // discarded: the release sends nothing more
    settle();
    QCOMPARE(fx.count("DELETE", "/api/documents/empty"), 1);
}

void TestEditorModel::refusalsWithoutWords_data()
{
    QTest::addColumn<QString>("action"); // issue, preview, save, delete
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<int>("kind");      // of the issue's outcome
    QTest::addColumn<QString>("text");  // the issue's outcome text, else the toast
    QTest::addColumn<bool>("done");     // the user's action went through

    using K = EditorModel::IssueOutcome::Kind;
    // The server's message is a single space. It must count as no message, so that the user sees
    // the app's own words and not an empty toast.
    const auto blank = [](const char *code) { return ScriptedReply::error(422, QString::fromLatin1(code), QStringLiteral(" ")); };
    const QString generic = QStringLiteral("הפעולה נכשלה. נסו שוב.");
    // A refusal status that still means success: the outcome is IssuedAllocationOpen and its text
    // is built from the draft's type name. Handling every 422 as a failure would tell the user
    // that an issued document does not exist.
    QTest::newRow("issue: allocation open, issued all the same")
        << "issue" << blank("allocation_rejected") << int(K::IssuedAllocationOpen) << "חשבונית מס הופקה" << true;
    QTest::newRow("issue: consent missing") << "issue" << blank("ita_consent_missing") << int(K::Failed)
                                            << "ההפקה נכשלה" << false;
    // The text equals that of the plain failures, and only the kind sets this case apart. A page
    // that reads the text alone could not tell that a tax number is needed.
    QTest::newRow("issue: tax number needed") << "issue" << blank("client_tax_id_required") << int(K::NoVat)
                                              << "ההפקה נכשלה" << false;
    QTest::newRow("issue: another code") << "issue" << blank("whatever") << int(K::Failed) << "ההפקה נכשלה" << false;
    // The answer lost, and the draft read back still a draft: the issue was not made,
    // and the outcome is known now (no longer "checking").
    QTest::newRow("issue: answer lost, read back a draft")
        << "issue" << ScriptedReply::closeConnection() << int(K::Failed) << "ההפקה נכשלה" << false;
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
    // Derived from the expected toast. For the two success texts no reply is queued and the
    // fixture's own answer is used; for the others the row's refusal goes in first.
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
        // The schedule leaves an edit unsent, so that saveByUser() has something to send. With
        // nothing unsent, flush() sends no request, as editDuringSaveStaysDirty shows.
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
    // Unlike the blank refusals above, this one has words, and the toast must repeat them
    // unchanged.
    const ScriptedReply no = ScriptedReply::error(422, QStringLiteral("boom"), QStringLiteral("לא הפעם"));
    QTest::newRow("issue refused, the number's attempt given up")
        << "issue" << ScriptedReply::error(422, QStringLiteral("ita_consent_missing"), QStringLiteral("נדחה"))
        << "issue:failed:נדחה" << "<none>" << false;
    // The number is the size of the bytes handed to the page: "%PDF-1.4 p" is 8 characters, a
    // space and a letter, 10 in all.
    QTest::newRow("preview made") << "preview" << ScriptedReply::bytes(200, "%PDF-1.4 p", "application/pdf")
                                  << "preview:10" << "<none>" << false;
    QTest::newRow("preview refused") << "preview" << no << "preview:none" << "לא הפעם" << false;
    QTest::newRow("saved") << "save" << ScriptedReply() << "save:1" << "הטיוטה נשמרה" << true;
    QTest::newRow("save refused") << "save" << no << "save:0" << "לא הפעם" << false;
    QTest::newRow("deleted") << "delete" << ScriptedReply() << "delete:1" << "הטיוטה נמחקה" << true;
    QTest::newRow("delete refused: the confirmation stays") << "delete" << no << "delete:0" << "לא הפעם" << false;
    // The connection closes without a reply, so the document may or may not be gone. The page
    // hears 0 and keeps its confirmation, yet a change is announced so that lists showing the
    // draft ask the server what is true.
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
    // The context object of the connections. Locals go in reverse order, so it is destroyed first
    // and cuts them before the list goes, and both go before the model. A signal sent while the
    // model is released can then no longer reach the captured list.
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
    // The first signal ends this wait, but the server's idle state and a settled event loop are
    // awaited too before the list is compared. A second signal for the same flow would then appear
    // as an extra entry.
    QVERIFY(net([&] { return !told.isEmpty(); }));
    QVERIFY(fx.f.server.waitForIdle());
    settle();
    QCOMPARE(told, QStringList{heard});
    QCOMPARE(toastText(fx.app()), toast);
    QCOMPARE(changes.total() > 0, readAgain);
    // The choice to issue without an allocation number belongs to one attempt. After the refusal
    // it is off again, so the next attempt does not inherit it silently.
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
    // The reply is held until respond() below, which gives the test a definite moment with the
    // request received and the answer still open.
    fx.f.server.queue("PUT", "/api/documents/d1", {ScriptedReply::never()});
    m->setTitle(QStringLiteral("ייעוץ"));
    m->scheduleSave(700);
    m->runSave();
    QVERIFY(net([&] { return fx.count("PUT", "/api/documents/d1") == 1; }));
    // A QPointer does not own the object and turns null when it is destroyed. That lets the test
    // see first that the save keeps the model alive and later that nothing holds it any more.
    const QPointer<EditorModel> kept(m.get());
    m.reset();
    QVERIFY(!kept.isNull());
    // The answer is matched to the request by its recorded index, so the request has to have
    // arrived before this call; the wait above makes sure of it.
    QVERIFY(fx.f.server.respond(fx.sent("PUT", "/api/documents/d1").last().index,
                                json(R"({"document":{"id":"d1","type":"tax_invoice","status":"draft","title":"ייעוץ"}})")));
    QVERIFY(net([&] { return kept.isNull(); }));
    QCOMPARE(toastText(fx.app()), QStringLiteral("הטיוטה נשמרה"));
}

void TestEditorModel::sessionEndWaitsForItsEditors_data()
{
    QTest::addColumn<QString>("work"); // what still holds the editor when its page has gone
    QTest::newRow("its load, the draft not answered yet") << QStringLiteral("load");
    QTest::newRow("a save waiting for the typing to pause") << QStringLiteral("save");
    QTest::newRow("a line's save waiting likewise") << QStringLiteral("line");
}

// An editor whose page has gone lives on while its own work runs; the session's end
// cancels that work and waits for it, so the editor goes while the session's model it
// reads is still whole, not later inside some other event loop.
void TestEditorModel::sessionEndWaitsForItsEditors()
{
    QFETCH(QString, work);
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {}, oneLine());
    // Never advanced in this slot, so neither debounce can run out on its own. Only the end of the
    // session can free the editor in those rows.
    FakeClock clock;
    // Observes the editor without holding it. A shared pointer here would keep it alive past the
    // session and the last check could not pass.
    std::weak_ptr<EditorModel> held;
    if (work == u"load") {
        fx.f.server.queue("GET", "/api/documents/d1", {ScriptedReply::never()});
        auto m = fx.make(QStringLiteral("d1"));
        m->start();
        QVERIFY(net([&] { return fx.count("GET", "/api/documents/d1") == 1; }));
        held = m;
    } else {
        auto m = fx.open(QStringLiteral("d1"));
        QVERIFY(m->detail());
        if (work == u"save") {
            m->setTitle(QStringLiteral("עוד לא נשלח"));
            m->scheduleSave(EditorModel::SAVE_DELAY_MS);
        } else {
            // Opens the one seeded line and changes its description, which starts the line's own
            // delayed save. It is kept apart from the save of the document's fields used in the
            // row before.
            m->linesPart().openLine(0);
            m->linesPart().editLineDesc(QStringLiteral("שעת ייעוץ"));
            QVERIFY(m->linesPart().lineSavePending());
        }
        held = m;
    }
    QVERIFY(!held.expired()); // the page let go: only the editor's own work holds it
    fx.f.model.reset();       // the session's end: its shutdown step, then the model goes
    // Checked with no event loop turn after the reset, so the cancelling and the waiting must both
    // have happened inside it. An editor that outlived this point would read a model that no
    // longer exists.
    QVERIFY(held.expired());
    settle();
}

void TestEditorModel::lateAnswersDropped()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {}, oneLine());
    auto m = fx.open(QStringLiteral("d1"));
    FakeClock clock;
    // The USD answer is held back for 300 ms and so comes after EUR has been picked. If it were
    // accepted, the rate offered would be 3.7 and not the 4.02 checked below.
    fx.f.server.queue("GET", "/api/exchange-rate?currency=USD", {ScriptedReply::json(200, R"({"rate":"3.7","date":"x"})").after(300)});
    m->totalsPart().pickCurrency(QStringLiteral("USD"));
    QCOMPARE(m->totalsPart().rate(), QString());
    QVERIFY(!m->totalsPart().rateInfo());
    m->totalsPart().pickCurrency(QStringLiteral("EUR"));
    QVERIFY(net([&] { return m->totalsPart().rateInfo().has_value(); }));
    settle();
    QCOMPARE(m->totalsPart().rateInfo()->rate, QStringLiteral("4.02"));
    // A foreign currency without a rate is not issued at the fallback.
    m->numberingPart().setIssueDate(israelToday());
    m->mailPart().setSendEmail(false);
    // The fetched rate is known by now, yet the issue is still blocked: the rate the user issues
    // with is a field of its own, filled in by setRate(). A comma is accepted there as the decimal
    // sign, so "4,02" clears the blocker.
    QCOMPARE(m->issueBlocker(), std::optional<QString>(QStringLiteral("יש להזין שער המרה")));
    m->totalsPart().setRate(QStringLiteral("4,02"));
    QCOMPARE(m->issueBlocker(), std::nullopt);
    fx.f.server.queue("GET", "/api/exchange-rate?currency=GBP", {ScriptedReply::error(503, "down", QStringLiteral("אין שער כעת"))});
    m->totalsPart().pickCurrency(QStringLiteral("GBP"));
    QVERIFY(net([&] { return m->totalsPart().rateInfo().has_value(); }));
    // The failed request still yields a RateInfo, with rate and date empty and only the message
    // filled. A page must look at the message before it offers the rate.
    QCOMPARE(m->totalsPart().rateInfo(),
             std::optional<EditorModel::RateInfo>(EditorModel::RateInfo{QString(), QString(), QStringLiteral("אין שער כעת")}));
    m->totalsPart().pickCurrency(QStringLiteral("ILS"));
    QCOMPARE(m->totalsPart().rate(), QStringLiteral("1"));
    QVERIFY(!m->totalsPart().rateInfo());

    // The numbering answer refreshes the draft's date limits when they differ.
    fx.f.server.queue("GET", "/api/numbering/next", {json(R"({"numberText":"  ","canSet":true,"booksLockedUntil":"2024-12-31"})")});
    Async::waitFor(m->loadNextNumber(QStringLiteral("tax_invoice")));
    QVERIFY(!m->numberingPart().nextNumber());
    QVERIFY(m->numberingPart().firstNumber().has_value());
    QCOMPARE(m->minIssueText(), std::optional<QString>(QStringLiteral("הספרים נעולים עד 31/12/2024")));
    int changes = 0;
    connect(m.get(), &EditorModel::detailChanged, [&] { ++changes; });
    // The lock date is the one already known, so the number changes but detailChanged stays
    // silent. Announcing it anyway would make the page rebuild for nothing each time the next
    // number is read.
    fx.f.server.queue("GET", "/api/numbering/next", {json(R"({"numberText":"7","booksLockedUntil":"2024-12-31"})")});
    Async::waitFor(m->loadNextNumber(QStringLiteral("tax_invoice")));
    QCOMPARE(m->numberingPart().nextNumber(), std::optional<QString>(QStringLiteral("7")));
    QVERIFY(!m->numberingPart().firstNumber());
    QCOMPARE(changes, 0);
}

void TestEditorModel::previewCaches()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {}, oneLine());
    auto m = fx.open(QStringLiteral("d1"));
    // With no date chosen the request has no date parameter. Choosing one further down changes the
    // request, and the PDF made before no longer fits it.
    m->numberingPart().setIssueDate(std::nullopt);
    const DocPdf first = Async::waitFor(m->previewPdf());
    QVERIFY(first.bytes.startsWith("%PDF"));
    QCOMPARE(fx.sent("POST", "/api/documents/d1/preview-pdf")[0].target, QByteArray("/api/documents/d1/preview-pdf"));
    Async::waitFor(m->previewPdf());
    // The second call with nothing changed is answered from the kept PDF, so the count stays at
    // one. Only the new date brings it to two.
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
    // The preview sends the unsent title first, since the server makes the PDF from the draft it
    // has stored. When that save fails, its error code becomes the preview's outcome and the count
    // of PDF requests stays at two.
    QCOMPARE(outcomeOf(m->previewPdf()), QStringLiteral("boom"));
    QCOMPARE(fx.count("POST", "/api/documents/d1/preview-pdf"), 2);
}

// The generated moc file has to be included after it because the class with Q_OBJECT is defined in
// this source file and not in a header. Without that include the class would have no meta-object
// and the program would not link.
PELVO_TEST_GUILESS_MAIN(TestEditorModel)
#include "tst_editormodel.moc"
