// The expenses store's work for the sheets and the pages job, over the test
// server: the requests sent, the toasts and the words of refusals (the fallback
// for a refusal without words), the changes announced, the sheets' reads
// ending with the object that asked or with the business, and the sheets' writes
// answered once another business has opened telling nothing there.

#include "core/ui/expenses/ExpensesTestSupport.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"

#include "Core/data/UserMessage.h"
#include "Core/data/api/ItemIdeas.h"
#include "Core/data/api/TaxSection.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/expenses/ExpensesStore.h"

#include <QJsonArray>
#include <QJsonObject>

#include <memory>
#include <vector>

using namespace ModelTest;


namespace {

using StoreHost = ExpensesTest::Host;

// The words are passed on untouched, so a null, empty or blank string plays a refusal that gives
// the user nothing to read. The tables below use that to reach the fallback texts.
ScriptedReply refusedWith(int status, const char *code, const QString &words)
{
    return ScriptedReply::error(status, QString::fromLatin1(code), words);
}

// The arrival index of the first request to the path.
int storeRequestIndex(const TestServer &server, const QByteArray &path)
{
    // The position in this list is the number that respond() and waitForDisconnect() take. A path
    // not requested yet gives -1, so callers first wait until the request has been counted.
    const QList<RecordedRequest> all = server.requests();
    for (int i = 0; i < all.size(); ++i)
        if (all[i].path() == path)
            return i;
    return -1;
}

// Lets a plain test function use the store's coroutine-style calls: the task is moved in, run to
// its end, and its result is returned by value.
template<class T>
T awaited(Task<T> task)
{
    return Async::waitFor(std::move(task));
}

} // namespace

// Each test builds its own host or fixture, so scripted replies and request counts start fresh. Qt
// Test pairs a slot with the slot of the same name ending in _data and runs it once for each row;
// the names and types in QFETCH have to match the columns declared there.
class TestExpensesStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once before the first test, so the in-memory defaults are in place before
    // a host starts.
    void initTestCase() { useMemoryDefaults(); }

    // A sheet's write on a slow server, the user switching to another business
    // before its answer comes (the sheet gone with the business it showed): the
    // answer is of the business left, and nothing of it is told in the one open, nor
    // handed to its lists, nor its catalog read again.
    void sheetWritesAnsweredAfterTheSwitchTellNothing_data()
    {
        // The write column picks the store call, while method and target name the request whose
        // answer is held back. They have to match what that call sends, or the wait for one held
        // answer fails.
        QTest::addColumn<QString>("write"); // save, delete, remove, catalog, items, category or uncategory
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("answer"); // empty: refused
        // The answer carries a whole expense, so a store that still listened after the switch
        // would have something real to announce through its saved signal.
        QTest::newRow("saved") << "save" << QByteArray("POST") << QByteArray("/api/expenses")
                               << QByteArray(R"({"expense":{"id":"e9","date":"2027-01-10","supplier":"ספק","total":"100"}})");
        QTest::newRow("deleted") << "delete" << QByteArray("DELETE") << QByteArray("/api/expenses/e9") << QByteArray("{}");
        QTest::newRow("removed from the list") << "remove" << QByteArray("DELETE") << QByteArray("/api/expenses/mail/m9")
                                               << QByteArray(R"({"ok":true})");
        QTest::newRow("lines to the catalog refused") << "catalog" << QByteArray("POST") << QByteArray("/api/items/from-invoice")
                                                      << QByteArray();
        // Outside a switch this same answer makes the store read the catalog again, as
        // addItemsRefreshOrTell checks. Here it must not.
        QTest::newRow("names added to the catalog") << "items" << QByteArray("POST") << QByteArray("/api/items/bulk")
                                                    << QByteArray(R"({"added":2})");
        QTest::newRow("names to the catalog refused") << "items" << QByteArray("POST") << QByteArray("/api/items/bulk")
                                                      << QByteArray();
        QTest::newRow("category added") << "category" << QByteArray("POST") << QByteArray("/api/expense-categories")
                                        << QByteArray(R"({"id":"c9"})");
        QTest::newRow("category deleted") << "uncategory" << QByteArray("DELETE")
                                          << QByteArray("/api/expense-categories/c9") << QByteArray("{}");
    }
    void sheetWritesAnsweredAfterTheSwitchTellNothing()
    {
        QFETCH(QString, write);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, answer);
        std::unique_ptr<Fixture> f;
        beginDemoCase(f, QDateTime(QDate(2027, 1, 14), QTime(7, 0), Qt::UTC));
        const QString left = QString::fromLatin1(DemoService::SECOND_BUSINESS);
        const QString open = QString::fromLatin1(DemoService::FIRST_BUSINESS);
        // The case starts in the second business so that the later move to the first is a real
        // switch.
        AppModel *app = readyDemoIn(*f, left);
        QVERIFY(app);
        ExpensesStore &store = AppStores::of(*app).feature<ExpensesStore>();
        // One counter serves both signals, since neither may fire. The context object is declared
        // after the counter and so destroyed before it, which cuts the connections while the
        // captured reference is still valid.
        int told = 0;
        QObject lists;
        connect(&store, &ExpensesStore::saved, &lists, [&told] { ++told; });
        connect(&store, &ExpensesStore::deleted, &lists, [&told] { ++told; });
        // Unset means that the callback has not run, true that the write went through, and false
        // that it failed. The catalog and items calls report a value instead of an exception, so
        // their lambdas map has_value() onto the same flag.
        std::optional<bool> ended;
        const ExpensesStore::Done done = [&ended](std::exception_ptr failure) { ended = !failure; };
        // The hold has to be in place before the write is sent, otherwise the answer could arrive
        // while the first business is still open.
        f->server.holdAnswers(method, target);
        // The last branch takes the remaining row, uncategory; a new kind of write needs its own
        // branch before it.
        if (write == u"save")
            store.save(std::nullopt, ExpenseInput{}, done);
        else if (write == u"delete")
            store.remove(QStringLiteral("e9"), QStringLiteral("2027-01-10"), done);
        else if (write == u"remove")
            store.removeMailItem(QStringLiteral("m9"), done);
        else if (write == u"catalog")
            store.toCatalog(obj({{"expenseId", QStringLiteral("e9")}}), [&ended](std::optional<CatalogResult> added) { ended = added.has_value(); });
        else if (write == u"items")
            store.addItems({QStringLiteral("מיתוג")}, [&ended](std::optional<qint64> added) { ended = added.has_value(); });
        else if (write == u"category")
            store.saveCategory(std::nullopt, QStringLiteral("דלק"), 0, QStringLiteral("100"), QStringLiteral("100"), done);
        else
            store.removeCategory(QStringLiteral("c9"), done);
        // Switching before the request has reached the server would test a write that was never
        // sent. The index kept here is what releases this answer later.
        QVERIFY(until([&] { return f->server.heldAnswers().size() == 1; }));
        const int index = f->server.heldAnswers().constFirst();

        // The toast of the switch is awaited together with the ready phase and the open business,
        // because it serves as the marker below: a later toast from the old write would replace
        // it.
        BusinessStore::of(*app).switchBusiness(open);
        const QString switched = QStringLiteral("עברת לעסק סטודיו הדגמה");
        QVERIFY(until([&] {
            return app->phase() == Phase::ready && BusinessStore::of(*app).openBusinessId() == open && toastIs(*app, switched);
        }));
        // Opening a business causes requests of its own. They have to finish before the catalog
        // reads are counted, or a late one would look like a refresh caused by the write.
        QVERIFY(f->server.waitForIdle());
        settle();

        const int catalogReads = f->count("GET", "/api/catalog");
        // An empty answer becomes a 422 with words of its own, so a leaked refusal would show up
        // as a different toast.
        QVERIFY(f->server.respond(index, answer.isEmpty() ? refusedWith(422, "bad", QStringLiteral("הפריטים לא נוספו")) : json(answer)));
        // The caller's callback still runs after the switch; silence is required of toasts,
        // signals and the catalog, not of it. Which result it gets is not checked here.
        QVERIFY(until([&] { return ended.has_value(); }));
        // Proving that nothing happens needs time for it to happen, so pending work and requests
        // are let through before the comparisons.
        QVERIFY(settle());
        QVERIFY(f->server.waitForIdle());
        QCOMPARE(toastText(*app), switched);
        QCOMPARE(f->count("GET", "/api/catalog"), catalogReads); // the catalog of the business open is not the one written
        QCOMPARE(told, 0);
        QVERIFY(endDemoCase(f, app));
    }

    void categoryWrites_data()
    {
        // For the edit and delete rows the path holds the id "c 1" with its space encoded as %20,
        // which shows that the store escapes ids when it builds the address.
        QTest::addColumn<QString>("write"); // add, edit or delete
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("status");     // 200, else refused
        QTest::addColumn<QString>("words");  // the refusal's own words
        QTest::addColumn<QString>("shown");  // toast on success, the sheet's line on a refusal
        QTest::newRow("added") << "add" << QByteArray("POST") << QByteArray("/api/expense-categories") << 200
                               << QString() << "הסיווג נוסף";
        QTest::newRow("edited") << "edit" << QByteArray("PUT") << QByteArray("/api/expense-categories/c%201") << 200
                                << QString() << "הסיווג נשמר";
        QTest::newRow("deleted") << "delete" << QByteArray("DELETE") << QByteArray("/api/expense-categories/c%201")
                                 << 200 << QString() << "הסיווג נמחק";
        QTest::newRow("edit refused") << "edit" << QByteArray("PUT") << QByteArray("/api/expense-categories/c%201")
                                      << 409 << "השם כבר קיים" << "השם כבר קיים";
        // Two spaces count as no words: the refusal is blank rather than empty, and the generic
        // text is still expected.
        QTest::newRow("delete refused without words")
            << "delete" << QByteArray("DELETE") << QByteArray("/api/expense-categories/c%201") << 409 << "  "
            << GENERIC_FAILURE;
    }
    void categoryWrites()
    {
        QFETCH(QString, write);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(int, status);
        QFETCH(QString, words);
        QFETCH(QString, shown);
        StoreHost h;
        QVERIFY(h.start());
        // A bare object is enough as a success answer, even for an added category: the store needs
        // no id back to finish the write.
        h.f.server.on(method, path, status == 200 ? json("{}") : refusedWith(status, "taken", words));
        // The log has to exist before the write, since it can count only the changes announced
        // while it is listening.
        const ChangeLog changes(*h.app);
        // Two levels are needed: the outer optional tells whether the callback ran, and the
        // exception pointer inside is null on success. Hence !*ended below means success, not a
        // missing answer.
        std::optional<std::exception_ptr> ended;
        const auto done = [&ended](std::exception_ptr failure) { ended = failure; };
        // Adding and editing share one call, told apart by the id: none for a new category, "c 1"
        // for an existing one. The add also passes tax code 0, to see how a missing code is sent.
        if (write == u"delete")
            h.store().removeCategory(QStringLiteral("c 1"), done);
        else
            h.store().saveCategory(write == u"add" ? std::nullopt : std::optional<QString>(QStringLiteral("c 1")),
                                   QStringLiteral("דלק"), write == u"add" ? 0 : 3545, QStringLiteral("50"),
                                   QStringLiteral("66.67"), done);
        QVERIFY(until([&] { return ended.has_value(); }));
        QCOMPARE(h.f.count(method, path), 1);
        // The body is compared byte for byte, so key order and spacing count too. Tax code 0 goes
        // out as null while 3545 stays a number, and the shares stay strings, so "66.67" is not
        // rounded on the way. A delete has its body left unchecked.
        if (write != u"delete")
            QCOMPARE(h.f.server.requestsTo(method, path).first().body,
                     write == u"add" ? QByteArray(R"({"name":"דלק","taxCode":null,"taxShare":"50","vatShare":"66.67"})")
                                     : QByteArray(R"({"name":"דלק","taxCode":3545,"taxShare":"50","vatShare":"66.67"})"));
        if (status == 200) {
            QVERIFY(!*ended);
            QCOMPARE(toastText(*h.app), shown);
            QCOMPARE(changes.count(ApiRoot::EXPENSES), 1); // the expenses carry its name
        } else {
            // A refused write raises no toast and announces no change. Its words reach the screen
            // through the exception given to the callback, which refusal() turns into text.
            QVERIFY(*ended);
            QCOMPARE(ExpensesStore::refusal(*ended), std::optional<QString>(shown));
            QCOMPARE(toastText(*h.app), QStringLiteral("<none>"));
            QCOMPARE(changes.count(ApiRoot::EXPENSES), 0);
        }
    }

    // A refusal has words for the screen; a cancellation or a failure that is
    // no answer of the server has none.
    void refusalOnlyForTheServersWords()
    {
        // A null pointer stands for success, as in the done callbacks. No value here is different
        // from a server refusal without words, which yields the generic text.
        QCOMPARE(ExpensesStore::refusal(nullptr), std::nullopt);
        QCOMPARE(ExpensesStore::refusal(std::make_exception_ptr(CancelledError())), std::nullopt);
        QCOMPARE(ExpensesStore::refusal(std::make_exception_ptr(std::runtime_error("x"))), std::nullopt);
    }

    void addItemsRefreshOrTell_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("toast");
        QTest::newRow("added") << 200 << QString() << "<none>";
        QTest::newRow("refused") << 422 << "הקטלוג מלא" << "הקטלוג מלא";
        QTest::newRow("refused without words") << 422 << "" << GENERIC_FAILURE;
    }
    void addItemsRefreshOrTell()
    {
        QFETCH(int, status);
        QFETCH(QString, words);
        QFETCH(QString, toast);
        StoreHost h;
        QVERIFY(h.start());
        h.f.server.on("POST", "/api/items/bulk", status == 200 ? json(R"({"added":2})") : refusedWith(status, "full", words));
        // The refresh after a successful add needs a route to answer it. Starting the host may
        // already have read the catalog, so the test compares with the count taken before the
        // call.
        h.f.server.on("GET", "/api/catalog", json("{}"));
        const int catalogReads = h.f.count("GET", "/api/catalog");
        // The inner optional is the call's result and the outer one tells whether the callback
        // ran. Assigning an empty result still sets the outer level, so the wait also ends for a
        // refusal.
        std::optional<std::optional<qint64>> added;
        h.store().addItems({QStringLiteral("עיצוב לוגו"), QStringLiteral("מיתוג")},
                           [&added](std::optional<qint64> n) { added = n; });
        QVERIFY(until([&] { return added.has_value(); }));
        // The names have to arrive in the order given.
        QCOMPARE(parsed(h.f.server.requestsTo("POST", "/api/items/bulk").first().body).strings("names"),
                 QStringList({"עיצוב לוגו", "מיתוג"}));
        // On success the caller gets the number from the server's answer, here 2; on a refusal it
        // gets no number, and the words go to the toast.
        QCOMPARE(*added, status == 200 ? std::optional<qint64>(2) : std::nullopt);
        // The catalog reads again only after an add that went through.
        QCOMPARE(h.f.count("GET", "/api/catalog") - catalogReads, status == 200 ? 1 : 0);
        QCOMPARE(toastText(*h.app), toast);
    }

    void pageReads_data()
    {
        // Refused is true for each failure in this table, while transient marks those worth
        // another try: 503 and 429 are, 400 is not.
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("transient");
        QTest::newRow("read") << json(R"({"upload":"u1","pages":1})") << true << QString() << false << false;
        QTest::newRow("busy server") << refusedWith(503, "busy", QStringLiteral("השרת עמוס")) << false << "השרת עמוס"
                                     << true << true;
        QTest::newRow("too many") << refusedWith(429, "slow_down", QStringLiteral("לאט יותר")) << false << "לאט יותר"
                                  << true << true;
        // Reading a page has a fallback text of its own, not the generic one used by the category
        // writes.
        QTest::newRow("refused without words") << refusedWith(400, "bad", QString()) << false
                                               << "לא הצלחנו לקרוא את הקובץ" << true << false;
    }
    void pageReads()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(bool, read);
        QFETCH(QString, error);
        QFETCH(bool, refused);
        QFETCH(bool, transient);
        StoreHost h;
        QVERIFY(h.start());
        h.f.server.on("POST", "/api/expenses/read", reply);
        // The last argument limits the follow-up reads. These replies do not ask for more, so the
        // limit of 60 plays no part here.
        const ExpensesStore::PageRead got = awaited(h.store().readPage("photo", QStringLiteral("p1.jpg"), 60));
        QCOMPARE(got.file.has_value(), read);
        QCOMPARE(got.error, error);
        QCOMPARE(got.refused, refused);
        QCOMPARE(got.transient, transient);
        const QJsonObject sent = h.f.server.requestsTo("POST", "/api/expenses/read").first().json();
        QCOMPARE(sent.value("name").toString(), QStringLiteral("p1.jpg"));
    }

    // An upload the server is still reading is asked to read on, as often as
    // the caller allows.
    void pageReadFollowsUp()
    {
        StoreHost h;
        QVERIFY(h.start());
        // The first reply sets more, which starts the follow-ups on the address of upload u1. The
        // queued replies are used up in turn: the first asks for more again, the second ends the
        // reading with 3 pages, making two follow-ups.
        h.f.server.on("POST", "/api/expenses/read", json(R"({"upload":"u1","more":true})"));
        h.f.server.queue("POST", "/api/expense-uploads/u1/read",
                         {json(R"({"upload":"u1","more":true})"), json(R"({"upload":"u1","pages":3})")});
        const ExpensesStore::PageRead got = awaited(h.store().readPage("photo", QStringLiteral("p.jpg"), 60));
        QVERIFY(got.file);
        QCOMPARE(got.file->pages, 3);
        QCOMPARE(h.f.count("POST", "/api/expense-uploads/u1/read"), 2);
        // Now the upload never finishes. With a limit of 1 the store asks once more and stops, so
        // the total goes from 2 to 3.
        h.f.server.on("POST", "/api/expense-uploads/u1/read", json(R"({"upload":"u1","more":true})"));
        const ExpensesStore::PageRead capped = awaited(h.store().readPage("photo", QStringLiteral("p.jpg"), 1));
        // Running into the limit is not an error: the caller still gets the file, with more set to
        // show that the reading is incomplete.
        QVERIFY(capped.file && capped.file->more);
        QCOMPARE(h.f.count("POST", "/api/expense-uploads/u1/read"), 3);
    }

    void joins_data()
    {
        using Next = ExpensesStore::Joined::Next;
        // Next tells the caller how to go on after a join: a lost upload (410) has to be read
        // again, server trouble (500) calls for waiting, and a plain refusal (422) ends it. A
        // successful join also gives stop, so next has to be read together with file.
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<bool>("joined");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("next");
        QTest::newRow("joined") << json(R"({"upload":"j1","pages":2})") << true << QString() << int(Next::stop);
        QTest::newRow("an upload lost") << refusedWith(410, "upload_gone", QStringLiteral("הקובץ נמחק")) << false
                                        << "הקובץ נמחק" << int(Next::readAgain);
        QTest::newRow("server trouble") << refusedWith(500, "oops", QStringLiteral("תקלה")) << false << "תקלה"
                                        << int(Next::wait);
        QTest::newRow("refused without words") << refusedWith(422, "bad", QString()) << false
                                               << "לא הצלחנו לחבר את הצילומים" << int(Next::stop);
    }
    void joins()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(bool, joined);
        QFETCH(QString, refusal);
        QFETCH(int, next);
        StoreHost h;
        QVERIFY(h.start());
        h.f.server.on("POST", "/api/expense-uploads/join", reply);
        // The store reports a refusal as a value in the result, so awaiting the task does not
        // throw for the failing rows.
        const ExpensesStore::Joined got = awaited(h.store().joinUploads({QStringLiteral("u1"), QStringLiteral("u2")}));
        QCOMPARE(got.file.has_value(), joined);
        // A missing refusal is compared as an empty string, which lets the joined row share this
        // check.
        QCOMPARE(got.refusal.value_or(QString()), refusal);
        QCOMPARE(int(got.next), next);
        const QJsonObject sent = h.f.server.requestsTo("POST", "/api/expense-uploads/join").first().json();
        // The order of the uploads is part of the request: u1 has to stay before u2.
        QCOMPARE(sent.value("uploads").toArray(), QJsonArray({"u1", "u2"}));
    }

    // The suggestions answer their asker with the list or the refusal's words.
    void ideasAnswerTheirAsker_data()
    {
        // No toast is involved: the error column holds the text handed to the asker's callback,
        // with the generic fallback when the server sends none.
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("error");
        QTest::newRow("ideas") << json(R"({"activity":"עיצוב","items":["לוגו","באנר"]})") << QStringList{"לוגו", "באנר"}
                               << QString();
        QTest::newRow("refused") << refusedWith(403, "no", QStringLiteral("אין הרשאה")) << QStringList() << "אין הרשאה";
        QTest::newRow("refused without words") << refusedWith(403, "no", QString()) << QStringList() << GENERIC_FAILURE;
    }
    void ideasAnswerTheirAsker()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QStringList, names);
        QFETCH(QString, error);
        StoreHost h;
        QVERIFY(h.start());
        h.f.server.on("POST", "/api/items/suggest", reply);
        // The asker has to outlive the answer, because the store drops the callback of an asker
        // that is gone.
        QObject asker;
        // A separate flag marks the call itself, since either of the two optionals may be empty in
        // a proper answer.
        bool answered = false;
        std::optional<ItemIdeas> ideas;
        std::optional<QString> refused;
        h.store().loadIdeas(&asker, [&](std::optional<ItemIdeas> i, std::optional<QString> e) {
            answered = true;
            ideas = i;
            refused = e;
        });
        QVERIFY(until([&] { return answered; }));
        QCOMPARE(ideas ? ideas->names : QStringList(), names);
        QCOMPARE(refused.value_or(QString()), error);
    }

    // A sheet's read ends with the sheet, and with the business: the sections'
    // request is dropped, the suggestions' answer (a POST, awaited to its end)
    // reaches nobody.
    void sheetReadsEndWithAskerOrBusiness_data()
    {
        QTest::addColumn<bool>("askerGoes"); // else the business changes
        QTest::newRow("the sheet goes") << true;
        QTest::newRow("another business") << false;
    }
    void sheetReadsEndWithAskerOrBusiness()
    {
        QFETCH(bool, askerGoes);
        StoreHost h;
        QVERIFY(h.start());
        // Neither request is answered by itself, so both are surely still open when the sheet or
        // the business goes.
        h.f.server.on("GET", "/api/expense-categories/tax-codes", ScriptedReply::never());
        h.f.server.on("POST", "/api/items/suggest", ScriptedReply::never());
        // Held by pointer so that it can be destroyed in the middle of the test, as a closing
        // sheet would be.
        auto asker = std::make_unique<QObject>();
        int heard = 0;
        h.store().loadTaxSections(asker.get(), [&heard](const QList<TaxSection> &) { ++heard; });
        h.store().loadIdeas(asker.get(), [&heard](std::optional<ItemIdeas>, std::optional<QString>) { ++heard; });
        // Both requests have to have arrived before their indexes are looked up. Which came first
        // is not assumed, so each is found by its path.
        QVERIFY(until([&] { return h.f.count("GET", "/api/expense-categories/tax-codes") == 1
                                   && h.f.count("POST", "/api/items/suggest") == 1; }));
        const int sections = storeRequestIndex(h.f.server, "/api/expense-categories/tax-codes");
        const int ideas = storeRequestIndex(h.f.server, "/api/items/suggest");
        // In the second case the asker stays alive, so any silence there comes from forget() alone
        // and not from the object's end.
        if (askerGoes)
            asker.reset();
        else
            h.store().forget();
        // The two reads end differently: the GET is cut off and the server sees the connection
        // close, while the POST is still open and can be answered. That late answer has to be
        // swallowed.
        QVERIFY(h.f.server.waitForDisconnect(sections));
        QVERIFY(h.f.server.respond(ideas, json(R"({"activity":"עיצוב","items":["לוגו"]})")));
        // Work is drained both before and after waiting for the server, since an answer that
        // arrives in between can queue more. Without this the zero below could just mean that the
        // callback had not run yet.
        QVERIFY(until([] { return !Async::drain(); }));
        QVERIFY(h.f.server.waitForIdle());
        QVERIFY(until([] { return !Async::drain(); }));
        QCOMPARE(heard, 0);
    }

    // The thumbnails for the pictures that show them: three downloads at a time,
    // the others waiting their turn in order; a picture that goes while waiting
    // passes its turn on without a request; a failure gives none, and every turn
    // comes back.
    void thumbsTakeTurns()
    {
        StoreHost h;
        QVERIFY(h.start());
        // Unanswered downloads keep their turns, so the limit can be observed at rest.
        h.f.server.on("GET", "/api/expense-uploads/*", ScriptedReply::never());
        QStringList heard;
        // Each picture is owned separately so that one of them can be destroyed while the others
        // stay.
        std::vector<std::unique_ptr<QObject>> pictures;
        for (int i = 1; i <= 5; ++i) {
            pictures.push_back(std::make_unique<QObject>());
            const QString path = u"/api/expense-uploads/u" + QString::number(i) + u"/thumb";
            h.store().mailThumb(path, pictures.back().get(), {}, [&heard, i](std::optional<QByteArray> bytes) {
                // Entries read like "1:one" or "2:none", so a result can be traced to its picture
                // whatever order the answers come in.
                heard << QString::number(i) + u':' + (bytes ? QString::fromLatin1(*bytes) : QStringLiteral("none"));
            });
        }
        // Five pictures ask and three requests go out. Settling afterwards gives a wrongly started
        // fourth the chance to appear before the count is checked.
        QVERIFY(h.f.server.waitForRequests(3));
        QVERIFY(settle());
        QCOMPARE(h.f.server.requestCount(), 3);
        // The counters are asked of the class and not of one store, so turns not given back would
        // outlast this host. Five asked less three busy leaves two waiting.
        QCOMPARE(ExpensesStore::thumbsBusy(), 3);
        QCOMPARE(ExpensesStore::thumbsWaiting(), 2);
        pictures[3].reset(); // the fourth goes while it waits
        // Answering the first download frees one turn. The fourth picture is gone, so the turn
        // passes to the fifth, and request number 3, the fourth to arrive, is for u5.
        QVERIFY(h.f.server.respond(0, ScriptedReply::bytes(200, "one", "image/png")));
        QVERIFY(h.f.server.waitForRequests(4));
        QCOMPARE(h.f.server.request(3).path(), QByteArray("/api/expense-uploads/u5/thumb"));
        // A server error and a 404 both reach their pictures as no bytes, and both have to give
        // their turn back just as a success does.
        QVERIFY(h.f.server.respond(1, ScriptedReply::error(500, "x", "x")));
        QVERIFY(h.f.server.respond(2, ScriptedReply::bytes(404, "", "text/plain")));
        QVERIFY(h.f.server.respond(3, ScriptedReply::bytes(200, "five", "image/png")));
        QVERIFY(until([] { return ExpensesStore::thumbsBusy() == 0; }));
        QVERIFY(settle());
        QCOMPARE(ExpensesStore::thumbsWaiting(), 0);
        // The answers may be handled in any order, so the entries are sorted before comparing. The
        // fourth picture has no entry at all: its callback is not called, not even with "none".
        heard.sort();
        QCOMPARE(heard, (QStringList{"1:one", "2:none", "3:none", "5:five"}));
        // Four requests for five pictures confirm that the one destroyed while waiting never cost
        // a download.
        QCOMPARE(h.f.server.requestCount(), 4);
    }
};

// The test class is declared in a .cpp file with Q_OBJECT, so the generated moc code has to be
// included after it for the slots to be found.
PELVO_TEST_GUILESS_MAIN(TestExpensesStore)
#include "tst_expensesstore.moc"
