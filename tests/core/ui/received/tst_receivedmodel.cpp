// The received-documents page's state over real sockets: loading and its
// failures, what may be picked, clicks, and the four writes (save keys kept,
// page ranges sent, the counts and the left-for-review words, failures in order);
// a save or removal of several papers stopping when another business opens
// meanwhile.

#include "core/ui/AppModelTestSupport.h"
#include "core/ui/LargeLists.h"
#include "Core/ui/AppChanges.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"

#include "Core/ui/received/ReceivedModel.h"

#include <QJsonArray>

using namespace ModelTest;


namespace {

QByteArray readyDoc(const QByteArray &ref)
{
    return R"("doc":{"supplierName":"חשמל","supplierTaxId":"514000009","date":"2026-03-01","reference":")" + ref
           + R"(","total":"117","vat":"17","currency":"ILS"})";
}

QByteArray receivedItem(const QByteArray &id, const QByteArray &extra)
{
    return R"({"id":")" + id + R"(","state":"new")" + (extra.isEmpty() ? QByteArray() : "," + extra) + "}";
}

// Five papers: a, b ready; c without a supplier; d still read; s saved.
QByteArray mails()
{
    return R"({"mails":[{"id":"g1","subject":"חשבוניות","channel":"mail","items":[)" + receivedItem("a", readyDoc("1")) + ","
           + receivedItem("b", readyDoc("2")) + ","
           + receivedItem("c", R"("doc":{"date":"2026-03-01","total":"5","currency":"ILS"})") + ","
           + receivedItem("d", R"("doc":{"reading":true,"supplierName":"x","total":"1"})") + R"(,{"id":"s","state":"saved","expense":{"id":"e1","total":"1","vat":"0"}}]}]})";
}

MailItem ranged(qint64 from, qint64 to, std::optional<qint64> filePages, const QString &upload = QStringLiteral("u1"))
{
    MailItem i;
    i.id = QStringLiteral("x");
    i.upload = upload;
    i.pageFrom = from;
    i.pageTo = to;
    if (filePages)
        i.file = MailFile{QStringLiteral("f.pdf"), QStringLiteral("application/pdf"), 1, *filePages};
    return i;
}

// Messages written short: messages split by '|', papers by spaces, each paper
// "id:kind" with kind r (ready, its own invoice number), t (ready, the same
// supplier and number as the paper before it: a twin), u (nothing read), w
// (still read) or s (saved).
QList<MailGroup> shortGroups(const QString &text)
{
    QList<MailGroup> out;
    int ref = 0;
    const QStringList messages = text.split(u'|', Qt::SkipEmptyParts);
    for (qsizetype g = 0; g < messages.size(); ++g) {
        MailGroup group;
        group.id = QStringLiteral("g%1").arg(g);
        for (const QString &paper : messages[g].split(u' ', Qt::SkipEmptyParts)) {
            const QStringList parts = paper.split(u':');
            MailItem item;
            item.id = parts[0];
            const QChar kind = parts[1].at(0);
            item.state = kind == u's' ? QStringLiteral("saved") : QStringLiteral("new");
            if (kind == u'r' || kind == u't' || kind == u'w') {
                ReceiptDoc doc;
                doc.read.supplierName = QStringLiteral("ספק");
                doc.read.supplierTaxId = QStringLiteral("514000009");
                doc.read.reference = QString::number(kind == u't' ? ref : ++ref);
                doc.read.date = QStringLiteral("2026-03-01");
                doc.read.total = QStringLiteral("117");
                doc.read.currency = QStringLiteral("ILS");
                doc.read.reading = kind == u'w';
                item.doc = doc;
            }
            group.items.append(item);
        }
        out.append(group);
    }
    return out;
}

QStringList idsOf(const QList<MailItem> &items)
{
    QStringList out;
    for (const MailItem &i : items)
        out.append(i.id);
    return out;
}

} // namespace

class TestReceivedModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void loadsAndKeepsOnFailure();
    void longListDerivedInThePool();
    void pickRules();
    void answersFollowChanges_data();
    void answersFollowChanges();
    void originalRange_data();
    void originalRange();
    void saveKeysAndCounts();
    void stopsWhenAnotherBusinessOpens_data();
    void stopsWhenAnotherBusinessOpens();
    void approveLeavesForReview();
    void removeTellsLastFailure();
    void joinRefusedAndDone();

private:
    bool loaded();
    std::unique_ptr<Fixture> f;
    AppModel *app = nullptr;
    std::shared_ptr<ReceivedModel> m;
};

void TestReceivedModel::init()
{
    useMemoryDefaults();
    f = std::make_unique<Fixture>();
    QVERIFY(f->start());
    f->server.on("GET", "/api/expenses/mail", json(mails()));
    f->server.on("GET", "/api/expenses/mailbox", json(R"({"available":true})"));
    f->server.on("POST", "/api/expenses", json(R"({"expense":{"id":"new"}})"));
    f->server.on("GET", "/api/expense-shares/*", json(R"({"done":true})"));
    app = &f->make();
    ModelTest::until([this] { return app->phase() == Phase::signedOut; });
    Me me;
    me.permissions = {QStringLiteral("expenses.edit")};
    AppModelTest::setMe(*app, me);
    m = std::make_shared<ReceivedModel>(*app);
    m->start();
    QVERIFY(loaded());
}

void TestReceivedModel::cleanup()
{
    QVERIFY(f->server.waitForIdle());
    settle();
    m.reset();
    f.reset();
}

bool TestReceivedModel::loaded()
{
    return until([this] { return m->groups().has_value(); });
}

void TestReceivedModel::loadsAndKeepsOnFailure()
{
    QCOMPARE(m->waiting().size(), 4);
    QCOMPARE(m->ready().size(), 2);
    // A failed reload keeps the list; a first load that fails shows the message.
    f->server.on("GET", "/api/expenses/mail", ScriptedReply::error(500, "down", "השרת לא זמין"));
    const int before = f->count("GET", "/api/expenses/mail");
    m->bumpReload();
    QVERIFY(until([&] { return m->error().has_value(); }));
    QCOMPARE(f->count("GET", "/api/expenses/mail"), before + 1);
    QVERIFY(m->groups().has_value());
    auto fresh = std::make_shared<ReceivedModel>(*app);
    fresh->start();
    QVERIFY(until([&] { return fresh->error().has_value(); }));
    QCOMPARE(*fresh->error(), QStringLiteral("השרת לא זמין"));
    QVERIFY(!fresh->groups());
    // A change of the expenses reloads it; another change does not.
    f->server.on("GET", "/api/expenses/mail", json(mails()));
    const int reads = f->count("GET", "/api/expenses/mail");
    AppChanges::of(*app).announce(ApiChange::on({ApiRoot::CLIENTS}));
    QVERIFY(f->server.waitForIdle());
    QCOMPARE(f->count("GET", "/api/expenses/mail"), reads);
    AppChanges::of(*app).announce(ApiChange::on({ApiRoot::EXPENSES}));
    QVERIFY(until([&] { return fresh->groups().has_value(); }));
}

// A long list read from the server has its lists (a copy of every paper)
// derived in the pool, not on the main thread: while the pool is held the page
// keeps the list before, though the answer itself, small enough, came decoded
// on the main thread. Then the page shows what the list derives to there.
void TestReceivedModel::longListDerivedInThePool()
{
    const QByteArray answer = ModelTest::listAnswer("mails", 200, [](int g) -> QByteArray {
        const QByteArray n = QByteArray::number(g);
        return R"({"id":"g)" + n + R"(","subject":"חשבונית","channel":"mail","items":[)"
               + receivedItem("a" + n, readyDoc("1" + n)) + "," + receivedItem("b" + n, readyDoc("2" + n)) + ","
               + receivedItem("c" + n, {}) + R"(,{"id":"s)" + n + R"(","state":"saved"}]})";
    });
    QVERIFY(!ModelTest::decodedInPool(answer));
    f->server.on("GET", "/api/expenses/mail", json(answer));
    QCOMPARE(m->waiting().size(), 4); // the first list's
    {
        ModelTest::PoolHold hold;
        QVERIFY(hold.started());
        const int before = f->count("GET", "/api/expenses/mail");
        m->bumpReload();
        // The list shown, or its derivation handed to the pool.
        QVERIFY(until([&] {
            return f->count("GET", "/api/expenses/mail") == before + 1
                   && (m->groups()->size() != 1 || Async::jobsInPool() > 0);
        }));
        QCOMPARE(m->groups()->size(), 1);
        QCOMPARE(m->waiting().size(), 4);
    }
    QVERIFY(until([&] { return m->groups()->size() == 200; }));
    auto plain = std::make_shared<ReceivedModel>(*app);
    plain->setGroups(*m->groups());
    QCOMPARE(m->waiting().size(), 600);
    QCOMPARE(idsOf(m->waiting()), idsOf(plain->waiting()));
    QCOMPARE(idsOf(m->ready()), idsOf(plain->ready()));
    QCOMPARE(m->states(), plain->states());
    QCOMPARE(m->choosable(), plain->choosable());
    QVERIFY(!m->openPlace());
    m->setOpen(m->waiting().at(5));
    QVERIFY(m->openPlace() == (std::pair{6, 600}));
}

void TestReceivedModel::pickRules()
{
    QCOMPARE(m->choosable(), (QStringList{"a", "b", "c"})); // not the one still read
    const QList<MailItem> w = m->waiting();
    m->click(w[0]);
    QCOMPARE(m->open()->id, QStringLiteral("a"));
    QCOMPARE(m->openPlace(), (std::optional<std::pair<int, int>>({1, 4})));
    m->editorDone(false);
    QVERIFY(!m->open());
    m->click(w[3]); // still read: a toast, not opened
    QCOMPARE(toastText(*app), QStringLiteral("עדיין קוראים את המסמך הזה"));
    QVERIFY(!m->open());
    m->longPress(w[3]);
    QVERIFY(m->pick().on().isEmpty());
    m->longPress(w[1]);
    m->longPress(w[0]); // a long press while picking does nothing
    QCOMPARE(m->pick().on(), QStringList{"b"});
    m->click(w[0]); // a click toggles now
    QCOMPARE(m->pick().on(), (QStringList{"b", "a"}));
    m->menuJoin();
    QCOMPARE(m->asking(), QStringLiteral("join"));
    m->setAsking(QString());
    m->pick().setOn({"a"});
    m->menuJoin();
    QCOMPARE(toastText(*app), QStringLiteral("לאיחוד צריך לבחור לפחות 2"));
    QVERIFY(m->asking().isEmpty());
    // A picked paper that is saved on the next load leaves the pick.
    QByteArray later = mails();
    later.replace(R"({"id":"a","state":"new")", R"({"id":"a","state":"saved")");
    f->server.on("GET", "/api/expenses/mail", json(later));
    m->bumpReload();
    QVERIFY(until([&] { return m->pick().on().isEmpty(); }));
}

void TestReceivedModel::answersFollowChanges_data()
{
    // Each row: the list first shown and picked in, then the list loaded next;
    // the answers are those of the second list with what stays of the pick.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QStringList>("picks"); // ticked in this order on the first list
    QTest::addColumn<QString>("next");
    QTest::addColumn<QStringList>("waiting");
    QTest::addColumn<QStringList>("ready");
    QTest::addColumn<QStringList>("choosable");
    QTest::addColumn<QStringList>("picked");
    QTest::addColumn<QString>("open");  // the paper opened on the second list
    QTest::addColumn<int>("place");     // its place among the waiting ones, 0 for none
    QTest::addColumn<QString>("states"); // each waiting paper's state: r ready, d twin, u unread, w read

    QTest::newRow("same list, pick kept in its order")
        << "a:r b:r|c:u d:w" << QStringList{"c", "a"} << "a:r b:r|c:u d:w" << QStringList{"a", "b", "c", "d"}
        << QStringList{"a", "b"} << QStringList{"a", "b", "c"} << QStringList{"c", "a"} << "c" << 3 << "rruw";
    QTest::newRow("a picked paper saved leaves the pick and the waiting")
        << "a:r b:r c:r" << QStringList{"a", "b"} << "a:s b:r c:r" << QStringList{"b", "c"} << QStringList{"b", "c"}
        << QStringList{"b", "c"} << QStringList{"b"} << "a" << 0 << "rr";
    QTest::newRow("a picked paper now read again leaves the pick")
        << "a:r b:r" << QStringList{"b", "a"} << "a:r b:w" << QStringList{"a", "b"} << QStringList{"a"}
        << QStringList{"a"} << QStringList{"a"} << "b" << 2 << "rw";
    QTest::newRow("a second copy of an invoice is a twin, and a twin is not ready")
        << "a:r" << QStringList{"a"} << "a:r|b:t c:r" << QStringList{"a", "b", "c"} << QStringList{"a", "c"}
        << QStringList{"a", "b", "c"} << QStringList{"a"} << "c" << 3 << "rdr";
    QTest::newRow("papers come and go between messages")
        << "a:r|b:r|c:r" << QStringList{"c", "b", "a"} << "x:r|c:r y:u|a:s" << QStringList{"x", "c", "y"}
        << QStringList{"x", "c"} << QStringList{"x", "c", "y"} << QStringList{"c"} << "y" << 3 << "rru";
    QTest::newRow("an empty list ends the pick")
        << "a:r b:u" << QStringList{"b"} << "" << QStringList{} << QStringList{} << QStringList{} << QStringList{}
        << "a" << 0 << "";
    QTest::newRow("only saved ones")
        << "a:r" << QStringList{"a"} << "a:s b:s" << QStringList{} << QStringList{} << QStringList{}
        << QStringList{} << "b" << 0 << "";
}

void TestReceivedModel::answersFollowChanges()
{
    QFETCH(QString, first);
    QFETCH(QStringList, picks);
    QFETCH(QString, next);
    QFETCH(QStringList, waiting);
    QFETCH(QStringList, ready);
    QFETCH(QStringList, choosable);
    QFETCH(QStringList, picked);
    QFETCH(QString, open);
    QFETCH(int, place);
    QFETCH(QString, states);

    m->setGroups(shortGroups(first));
    for (const QString &id : picks) {
        for (const MailItem &i : m->waiting())
            if (i.id == id)
                m->tickClick(i);
        // Every read between two changes: a stale answer would show below.
        QVERIFY(m->picked().size() == m->pick().on().size());
    }
    QCOMPARE(m->pick().on(), picks);
    (void)m->ready();
    (void)m->choosable();
    (void)m->states();

    m->setGroups(shortGroups(next));
    QCOMPARE(idsOf(m->waiting()), waiting);
    QCOMPARE(idsOf(m->ready()), ready);
    QCOMPARE(m->choosable(), choosable);
    QCOMPARE(m->pick().on(), picked);
    QCOMPARE(idsOf(m->picked()), picked);
    for (qsizetype k = 0; k < picked.size(); ++k)
        QCOMPARE(m->pick().number(picked[k]), int(k) + 1);
    QString shown;
    const QHash<QString, DocState> st = m->states();
    QCOMPARE(st.size(), waiting.size());
    for (const MailItem &i : m->waiting()) {
        const auto s = st.constFind(i.id);
        QVERIFY2(s != st.cend(), qPrintable(i.id));
        shown += *s == DocState::ready       ? u'r'
                 : *s == DocState::duplicate ? u'd'
                 : *s == DocState::unread    ? u'u'
                 : *s == DocState::reading   ? u'w'
                                             : u'?';
        QCOMPARE(m->can(i), *s != DocState::reading);
    }
    QCOMPARE(shown, states);
    MailItem opened;
    opened.id = open;
    m->setOpen(opened);
    const auto at = m->openPlace();
    QCOMPARE(at ? at->first : 0, place);
    if (at)
        QCOMPARE(at->second, int(waiting.size()));

    // Unpicking the first and picking the rest in list order renumbers them.
    if (!picked.isEmpty()) {
        m->pick().toggle(picked.first());
        QCOMPARE(idsOf(m->picked()), picked.mid(1));
        m->pick().toggleAll(choosable);
        QStringList all = picked.mid(1);
        for (const QString &id : choosable)
            if (!all.contains(id))
                all.append(id);
        QCOMPARE(idsOf(m->picked()), all);
        QCOMPARE(m->pick().number(all.last()), int(all.size()));
    }
    m->setOpen(std::nullopt);
}

void TestReceivedModel::originalRange_data()
{
    QTest::addColumn<MailItem>("item");
    QTest::addColumn<QString>("original"); // "from-to", "null"
    QTest::addColumn<qint64>("pages");
    QTest::newRow("the whole file") << ranged(1, 3, 3) << "0-0" << qint64(3);
    QTest::newRow("first two of three") << ranged(1, 2, 3) << "1-2" << qint64(3);
    QTest::newRow("last two of three") << ranged(2, 3, 3) << "2-3" << qint64(3);
    QTest::newRow("backwards") << ranged(3, 2, 3) << "0-0" << qint64(3);
    QTest::newRow("no file") << ranged(1, 1, std::nullopt) << "null" << qint64(1);
    QTest::newRow("no upload") << ranged(1, 1, 2, QString()) << "null" << qint64(2);
}

void TestReceivedModel::originalRange()
{
    QFETCH(MailItem, item);
    QFETCH(QString, original);
    QFETCH(qint64, pages);
    const ExpenseInput in = ReceivedModel::inputOf(item);
    QCOMPARE(in.pages, pages);
    QCOMPARE(in.mailItem, QStringLiteral("x"));
    QVERIFY(in.saveKey.isEmpty()); // keyed by its content where it is sent
    const QString got = in.original ? QString::number(in.original->pageFrom) + u'-' + QString::number(in.original->pageTo)
                                    : QStringLiteral("null");
    QCOMPARE(got, original);
    if (in.original)
        QVERIFY(!in.original->pending);
}

void TestReceivedModel::saveKeysAndCounts()
{
    // Of two ready papers one fails: counted, the failure under the list, the
    // same key sent again on a second save.
    f->server.queue("POST", "/api/expenses", {json(R"({"expense":{"id":"e"}})"),
                                              ScriptedReply::error(422, "bad", "חסר תאריך תקין")});
    const ChangeLog changes(*app);
    const QList<MailItem> ready = m->ready();
    m->save(ready, 0);
    QVERIFY(m->saving());
    QVERIFY(m->choosable().isEmpty());
    m->save(ready, 0); // ignored while saving
    QVERIFY(until([&] { return !m->saving() && !m->listErr().isEmpty(); }));
    QCOMPARE(m->listErr(), QStringLiteral("חסר תאריך תקין"));
    QCOMPARE(toastText(*app), QStringLiteral("נשמרה הוצאה אחת"));
    QCOMPARE(changes.total(), 1); // the two writes announced as one
    QVERIFY(f->server.waitForIdle());
    const QList<RecordedRequest> first = f->server.requestsTo("POST", "/api/expenses");
    QCOMPARE(first.size(), 2);
    const QByteArray keyB = first[1].header("Idempotency-Key");
    QCOMPARE(keyB.size(), 36);
    QVERIFY(first[0].header("Idempotency-Key") != keyB);
    QCOMPARE(first[0].json().value("mailItem").toString(), QStringLiteral("a"));

    f->server.queue("POST", "/api/expenses", {ScriptedReply::error(422, "bad", "עדיין לא")});
    m->save({ready[1]}, 0);
    QVERIFY(until([&] { return !m->saving() && m->listErr() == u"עדיין לא"; }));
    QVERIFY(f->server.waitForIdle());
    QCOMPARE(f->server.requestsTo("POST", "/api/expenses").last().header("Idempotency-Key"), keyB);
    QCOMPARE(changes.total(), 1); // nothing saved: nothing announced

    // Papers without a reading: nothing sent, the list reloads.
    MailItem bare;
    bare.id = QStringLiteral("bare");
    const qint64 reloads = m->reload();
    m->save({bare}, 0);
    QVERIFY(until([&] { return !m->saving(); }));
    QVERIFY(f->server.waitForIdle());
    QCOMPARE(f->server.requestsTo("POST", "/api/expenses").size(), 3);
    QCOMPARE(m->reload(), reloads + 1);
    QVERIFY(m->listErr().isEmpty());
}

void TestReceivedModel::stopsWhenAnotherBusinessOpens_data()
{
    QTest::addColumn<QString>("act"); // "save", "remove" or "join"
    QTest::newRow("saved") << "save";
    QTest::newRow("removed") << "remove";
    QTest::newRow("joined") << "join";
}

// Two ready papers saved (or removed) on a slow server, the user switching business
// while the first one's answer is out: the second is never sent, to the business
// now open (the server's session is that business's), and nothing is told there.
// Two joined are told nothing there either, and the joined paper is not awaited there.
void TestReceivedModel::stopsWhenAnotherBusinessOpens()
{
    QFETCH(QString, act);
    const bool removing = act == u"remove";
    const bool joining = act == u"join";
    Business first;
    first.id = QStringLiteral("b1");
    AppModelTest::setBusiness(*app, first);
    const QList<MailItem> ready = m->ready();
    QCOMPARE(ready.size(), 2);
    const QByteArray method = removing ? "DELETE" : "POST";
    const QByteArray target = removing ? "/api/expenses/mail/" : joining ? "/api/expenses/mail/join" : "/api/expenses";
    if (removing)
        f->server.on("DELETE", "/api/expenses/mail/*", json("{}"));
    if (joining)
        f->server.on("POST", "/api/expenses/mail/join", json(R"({"share":"sh1"})"));
    f->server.holdAnswers(method, target);
    if (removing)
        m->remove(ready);
    else if (joining)
        m->join(ready);
    else
        m->save(ready, 0);
    QVERIFY(until([&] { return f->server.heldAnswers().size() == 1; }));
    Business other;
    other.id = QStringLiteral("b2");
    AppModelTest::setBusiness(*app, other);
    QCOMPARE(f->server.releaseHeld(), 1);
    QVERIFY(until([&] { return !m->saving() && !m->acting(); }));
    QVERIFY(settle());
    QCOMPARE(f->server.requestsTo(method, target + (removing ? "*" : "")).size(), 1);
    QCOMPARE(toastText(*app), QStringLiteral("<none>"));
    QCOMPARE(f->count("GET", "/api/expense-shares/*"), 0);
}

void TestReceivedModel::approveLeavesForReview()
{
    const QList<MailItem> w = m->waiting();
    m->pick().setOn({"c"});
    m->approve(m->picked());
    QCOMPARE(toastText(*app), QStringLiteral("אף אחת מהנבחרות לא מוכנה. פתחו אותה כדי להשלים"));
    QCOMPARE(m->pick().on(), QStringList{"c"}); // the pick stays
    m->pick().setOn({"a", "c", "b"});
    m->menuOk();
    QVERIFY(m->pick().on().isEmpty());
    QVERIFY(until([&] { return !m->saving(); }));
    QCOMPARE(toastText(*app), QStringLiteral("נשמרו 2 הוצאות. אחת נשארה לבדיקה"));
}

void TestReceivedModel::removeTellsLastFailure()
{
    f->server.queue("DELETE", "/api/expenses/mail/*",
                    {json("{}"), ScriptedReply::error(404, "gone", "כבר נמחקה")});
    m->pick().setOn({"a", "b"});
    m->menuDelete();
    QCOMPARE(m->asking(), QStringLiteral("del"));
    m->confirm();
    QVERIFY(m->asking().isEmpty());
    QVERIFY(m->acting());
    QVERIFY(until([&] { return !m->acting(); }));
    QCOMPARE(toastText(*app), QStringLiteral("כבר נמחקה")); // replaces "נמחקה מהרשימה"
    QVERIFY(m->pick().on().isEmpty());
    const QList<RecordedRequest> gone = f->server.requestsTo("DELETE", "/api/expenses/mail/*");
    QCOMPARE(gone.size(), 2);
    QCOMPARE(gone[0].path(), QByteArray("/api/expenses/mail/a"));
}

void TestReceivedModel::joinRefusedAndDone()
{
    f->server.queue("POST", "/api/expenses/mail/join", {ScriptedReply::error(409, "mixed", "אי אפשר לאחד")});
    m->pick().setOn({"b", "a"});
    m->join(m->picked());
    QVERIFY(until([&] { return !m->acting() && toastText(*app) == u"אי אפשר לאחד"; }));
    QCOMPARE(m->pick().on(), (QStringList{"b", "a"})); // the pick stays

    f->server.on("POST", "/api/expenses/mail/join", json(R"({"share":"sh1"})"));
    f->server.on("GET", "/api/expense-shares/*", json(R"({"done":false})"));
    const qint64 reloads = m->reload();
    m->join(m->picked());
    QVERIFY(until([&] { return m->reload() >= reloads + 2; }));
    QCOMPARE(toastText(*app), QStringLiteral("אוחדו למסמך אחד"));
    QVERIFY(m->pick().on().isEmpty());
    const QList<RecordedRequest> joins = f->server.requestsTo("POST", "/api/expenses/mail/join");
    QCOMPARE(joins.last().json().value("items").toArray(), (QJsonArray{"b", "a"}));
    QCOMPARE(f->count("GET", "/api/expense-shares/*"), 8);
    m->join({m->waiting().first()}); // one alone: nothing
    QVERIFY(!m->acting());
}

PELVO_TEST_MAIN(TestReceivedModel)
#include "tst_receivedmodel.moc"
