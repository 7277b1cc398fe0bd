// The search lists over real sockets: the page's three reads with the server's
// search for documents past the first page, a failed read with its message, the
// drop-down's lists taken from the remembered answers (read only when missing),
// and the delayed server search of the typed text (on a fake clock); large
// remembered lists decoded in the pool, a fresh read that came first kept; the
// hits shown from the kept texts the same as matched afresh, also once the
// lists were read again.

#include "core/ui/AppModelTestSupport.h"

#include "Core/FakeClock.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/api/DocsApi.h"
#include "Core/ui/search/FoundModel.h"
#include "Core/ui/search/SearchLogic.h"
#include "Core/data/api/ItemsApi.h"
#include "tests/TestMain.h"
#include "tests/core/ui/LargeLists.h"

#include <QSignalSpy>

using namespace ModelTest;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

QByteArray docsJson(std::initializer_list<const char *> ids, bool more)
{
    QByteArrayList docs;
    for (const char *id : ids)
        docs.append(QByteArray(R"({"id":")") + id + R"(","type":"tax_invoice","status":"issued","total":"100"})");
    return R"({"documents":[)" + docs.join(',') + R"(],"more":)" + (more ? "true" : "false")
           + R"(,"next":"p2"})";
}

const QByteArray CLIENTS = R"({"clients":[{"id":"c1","name":"נגרות השרון"}]})";
const QByteArray ITEMS = R"({"items":[{"id":"i1","name":"ייעוץ","unitPrice":"100"}]})";

QStringList idsOf(const std::optional<QList<Doc>> &docs)
{
    QStringList ids;
    for (const Doc &d : docs.value_or(QList<Doc>()))
        ids.append(d.id);
    return ids;
}

template<class Record>
QStringList idsOf(const QList<Record> &records)
{
    QStringList ids;
    for (const Record &r : records)
        ids.append(r.id);
    return ids;
}

// Clients of whom more answer "כהן" than a drop-down shows, archived ones among
// them, with a Latin name, a phone and a tax number; `name` is the family name.
QByteArray clientsNamed(const QString &name)
{
    QByteArrayList rows;
    for (int i = 0; i < 8; ++i) {
        rows.append(QStringLiteral(R"({"id":"c%1","name":"%2 %1","taxId":"5100000%1","status":"%3"})")
                        .arg(i)
                        .arg(name, i % 3 == 0 ? QStringLiteral("archived") : QStringLiteral("active"))
                        .toUtf8());
    }
    rows.append(R"({"id":"l1","name":"ACME Ltd","phone":"050-1234567","taxId":"512345678","status":"active"})");
    rows.append(R"({"id":"l2","name":"לוי שיווק","email":"levi@example.com","status":"active"})");
    return R"({"clients":[)" + rows.join(',') + "]}";
}

// A first page of documents (the server holds older ones) for clients of the family `name`.
QByteArray docsNamed(const QString &name)
{
    QByteArrayList rows;
    for (int i = 0; i < 8; ++i) {
        rows.append(QStringLiteral(R"({"id":"d%1","type":"tax_invoice","typeName":"חשבונית מס","status":"%3",)"
                                   R"("numberText":"10%1","issueDate":"2025-03-0%1","clientName":"%2 %1",)"
                                   R"("title":"עיצוב לוגו","total":"1%1"})")
                        .arg(i + 1)
                        .arg(name, i % 4 == 0 ? QStringLiteral("draft") : QStringLiteral("issued"))
                        .toUtf8());
    }
    rows.append(R"({"id":"e1","type":"quote","typeName":"הצעת מחיר","status":"issued","clientName":"ACME Ltd","total":"500"})");
    return R"({"documents":[)" + rows.join(',') + R"(],"more":true,"next":"p2"})";
}

struct Lists
{
    Fixture f;
    AppModel *app = nullptr;

    bool start(bool more = true)
    {
        f.server.on("GET", "/api/clients", json(CLIENTS));
        f.server.on("GET", "/api/items", json(ITEMS));
        f.server.on("GET", "/api/documents", json(docsJson({"d1", "d2"}, more)));
        f.server.on("GET", "/api/documents?q=ab", json(docsJson({"d2", "d9"}, false)));
        if (!f.start())
            return false;
        app = &f.make();
        return true;
    }

    int count(const QByteArray &target) const { return f.count("GET", target); }
};

} // namespace

class TstFoundModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }

    void pageReadsAllAndAsksTheServerForOlder()
    {
        Lists s;
        QVERIFY(s.start());
        ModelPtr<FoundModel> m(new FoundModel(*s.app, true));
        m->load(QStringLiteral(" ab "));
        QVERIFY(until([&] { return idsOf(m->docs()) == QStringList{"d1", "d2", "d9"}; }));
        QCOMPARE(m->clients()->size(), 1);
        QCOMPARE(m->items()->size(), 1);
        QVERIFY(!m->loading());
        QVERIFY(!m->error());
        QCOMPARE(s.count("/api/documents?q=ab"), 1);
        // Without older documents the server's search is not asked.
        Lists t;
        QVERIFY(t.start(false));
        ModelPtr<FoundModel> n(new FoundModel(*t.app, true));
        n->load(QStringLiteral("ab"));
        QVERIFY(until([&] { return !n->loading() && n->items(); }));
        QVERIFY(t.f.server.waitForIdle());
        QCOMPARE(t.count("/api/documents?q=ab"), 0);
    }

    void failedReadGivesItsMessageAndKeepsTheOthers()
    {
        Lists s;
        QVERIFY(s.start());
        s.f.server.on("GET", "/api/clients",
                      ScriptedReply::error(500, QStringLiteral("server"), QStringLiteral("השרת אינו זמין כעת.")));
        ModelPtr<FoundModel> m(new FoundModel(*s.app, true));
        m->load(QStringLiteral("zz"));
        QVERIFY(until([&] { return !m->loading() && m->items(); }));
        QCOMPARE(m->error(), std::optional<QString>(QStringLiteral("השרת אינו זמין כעת.")));
        QVERIFY(!m->clients());
        QCOMPARE(idsOf(m->docs()), (QStringList{"d1", "d2"}));
        // A new load clears the message; a good answer leaves none.
        s.f.server.on("GET", "/api/clients", json(CLIENTS));
        m->load(QStringLiteral("zz"));
        QVERIFY(!m->error());
        QVERIFY(until([&] { return m->clients().has_value(); }));
        QVERIFY(until([&] { return !m->loading(); }));
        QVERIFY(!m->error());
    }

    void dropDownReadsOnlyWhatIsMissing()
    {
        Lists s;
        QVERIFY(s.start());
        // Remember the clients' answer; the documents are not remembered.
        QVERIFY(outcomeOf(s.f.api->client<ClientsApi>().clients()).isEmpty());
        ModelPtr<FoundModel> m(new FoundModel(*s.app, false));
        m->open(true);
        QCOMPARE(m->clients()->size(), 1); // at once, from the remembered answer
        QVERIFY(!m->docs());
        QVERIFY(until([&] { return m->docs().has_value() && !m->loading(); }));
        QCOMPARE(s.count("/api/clients"), 1);
        QCOMPARE(s.count("/api/documents"), 1);
        QVERIFY(!m->items());

        // The typed text goes to the server's search 0.4 s later, once.
        FakeClock clock;
        m->find(QStringLiteral("ab"));
        m->find(QStringLiteral("ab "));
        clock.advance(399ms);
        QVERIFY(s.f.server.waitForIdle());
        QCOMPARE(s.count("/api/documents?q=ab"), 0);
        clock.advance(1ms);
        QVERIFY(until([&] { return idsOf(m->docs()).contains(QStringLiteral("d9")); }));
        QCOMPARE(s.count("/api/documents?q=ab"), 1);
    }

    void emptyRememberedListReadAgainOnlyWhenAsked()
    {
        Lists s;
        QVERIFY(s.start());
        s.f.server.on("GET", "/api/clients", json(R"({"clients":[]})"));
        QVERIFY(outcomeOf(s.f.api->client<ClientsApi>().clients()).isEmpty());
        QVERIFY(outcomeOf(s.f.api->client<DocsApi>().documents()).isEmpty());
        ModelPtr<FoundModel> recent(new FoundModel(*s.app, false));
        recent->open(false);
        QVERIFY(s.f.server.waitForIdle());
        QCOMPARE(s.count("/api/clients"), 1);
        ModelPtr<FoundModel> typed(new FoundModel(*s.app, false));
        typed->open(true);
        QVERIFY(until([&] { return s.count("/api/clients") == 2; }));
        QVERIFY(until([&] { return !typed->loading(); }));
        QCOMPARE(s.count("/api/documents"), 1); // not empty: not read again
    }

    // Large remembered lists are parsed and decoded in the pool, side by side, and
    // shown together when they have come, with no read of their own; a fresh load
    // that came first meanwhile is not replaced by them.
    void largeRememberedListsOffTheEventLoop()
    {
        Lists s;
        QVERIFY(s.start(false));
        const QByteArray clients = manyClients(5000);
        const QByteArray docs = manyDocs(5000);
        const QByteArray items = manyItems(5000);
        QVERIFY(decodedInPool(clients) && decodedInPool(docs) && decodedInPool(items));
        s.f.server.on("GET", "/api/clients", json(clients));
        s.f.server.on("GET", "/api/documents", json(docs));
        s.f.server.on("GET", "/api/items", json(items));
        QVERIFY(outcomeOf(s.f.api->client<ClientsApi>().clients()).isEmpty());
        QVERIFY(outcomeOf(s.f.api->client<DocsApi>().documents()).isEmpty());
        QVERIFY(outcomeOf(s.f.api->client<ItemsApi>().items()).isEmpty());
        const int reads = s.f.server.requestCount();
        {
            PoolHold hold;
            QVERIFY(hold.started());
            ModelPtr<FoundModel> m(new FoundModel(*s.app, true));
            QSignalSpy lists(m.get(), &FoundModel::listsChanged);
            m->open(true);
            QVERIFY(!m->clients() && !m->docs() && !m->items()); // not decoded on the event loop
            QVERIFY(m->loading());
            hold.release();
            QVERIFY(until([&] { return !m->loading(); }));
            QCOMPARE(lists.size(), 1);
            QCOMPARE(m->clients()->size(), 5000);
            QCOMPARE(m->docs()->size(), 5000);
            QCOMPARE(m->items()->size(), 5000);
            QVERIFY(s.f.server.waitForIdle());
            QCOMPARE(s.f.server.requestCount(), reads);
        }

        s.f.server.queue("GET", "/api/clients", {json(CLIENTS)});
        s.f.server.queue("GET", "/api/documents", {json(docsJson({"d1"}, false))});
        s.f.server.queue("GET", "/api/items", {json(ITEMS)});
        PoolHold hold;
        QVERIFY(hold.started());
        ModelPtr<FoundModel> m(new FoundModel(*s.app, true));
        m->open(true);
        m->load(QStringLiteral("zz"));
        QVERIFY(until([&] { return !m->loading(); }));
        hold.release();
        QVERIFY(until([] { return Async::jobsInPool() == 0; }));
        Async::drain();
        QCOMPARE(m->clients()->size(), 1);
        QCOMPARE(idsOf(m->docs()), QStringList{"d1"});
        QCOMPARE(m->items()->size(), 1);
    }

    // The hits a drop-down shows come from the lists' kept texts: the same as the
    // lists matched afresh for every kind of query, and again once both lists were
    // read anew with other names (of the same sizes), where a text kept from the
    // lists before would still find the old names.
    void keptTextsShowWhatTheListsShow()
    {
        Lists s;
        QVERIFY(s.start());
        // The lists of clients and documents of the family; only the server's
        // search finds the older receipt.
        const auto script = [&s](const QString &family) {
            s.f.server.on("GET", "/api/clients", json(clientsNamed(family)));
            s.f.server.on("GET", "/api/documents", [page = docsNamed(family)](const RecordedRequest &r) {
                const QString q = r.queryItem(QStringLiteral("q"));
                if (q == u"קבלה")
                    return json(R"({"documents":[{"id":"o1","type":"receipt","typeName":"קבלה","status":"issued",)"
                                R"("numberText":"7","issueDate":"2023-01-10","clientName":"ישן","total":"300"}]})");
                return json(q.isEmpty() ? page : QByteArray(R"({"documents":[]})"));
            });
        };
        script(QStringLiteral("כהן"));
        ModelPtr<FoundModel> m(new FoundModel(*s.app, false));
        m->load(QStringLiteral("קבלה"));
        QVERIFY(until([&] { return idsOf(m->docs()).contains(QStringLiteral("o1")) && !m->loading(); }));

        struct Case
        {
            const char *what;
            QString query;
            qsizetype clients; // shown of each kind over the first lists
            qsizetype docs;
        };
        const QList<Case> cases = {
            {"a Hebrew name more clients and documents answer than are shown", QStringLiteral("כהן"), 5, 5},
            {"the same name with spaces around it", QStringLiteral("  כהן "), 5, 5},
            {"a Hebrew name with a number", QStringLiteral("כהן 7"), 1, 1},
            {"a Latin name in another case", QStringLiteral("acme"), 1, 1},
            {"a phone's digits", QStringLiteral("0501234"), 1, 0},
            {"a phone as typed", QStringLiteral("050-123"), 1, 0},
            {"a tax number", QStringLiteral("512345678"), 1, 0},
            {"a document's amount", QStringLiteral("500"), 0, 1},
            {"a document's date", QStringLiteral("05/03"), 0, 1},
            {"a document's title", QStringLiteral("לוגו"), 0, 5},
            {"only the older documents the server found", QStringLiteral("קבלה"), 0, 1},
            {"nothing", QStringLiteral("xq"), 0, 0},
            {"a blank query", QStringLiteral("  "), 5, 5},
        };
        // Each kind's kept hits against the hits matched afresh, with the row told on a difference.
        const auto same = [](const char *kind, const Case &c, const QStringList &kept, const QStringList &matched) {
            return kept == matched ? QString()
                                   : kind + u", "_s + QString::fromUtf8(c.what) + u": "_s + kept.join(u',')
                                         + u" for "_s + matched.join(u',');
        };
        const auto check = [&](bool counted) {
            for (const Case &c : cases) {
                const QStringList shown = idsOf(m->shownClients(c.query, SearchLogic::DROP_LIMIT));
                const QStringList docs = idsOf(m->shownDocs(c.query, SearchLogic::DROP_LIMIT));
                const QString differ =
                    same("clients", c, shown, idsOf(SearchLogic::clients(*m->clients(), c.query, SearchLogic::DROP_LIMIT)))
                    + same("documents", c, docs, idsOf(SearchLogic::docs(*m->docs(), c.query, SearchLogic::DROP_LIMIT)));
                QVERIFY2(differ.isEmpty(), qPrintable(differ));
                if (counted) {
                    QVERIFY2(shown.size() == c.clients, c.what);
                    QVERIFY2(docs.size() == c.docs, c.what);
                }
            }
        };
        check(true);
        if (QTest::currentTestFailed())
            return;

        // Both lists read again: the same sizes, other names.
        script(QStringLiteral("לוי"));
        m->load(QStringLiteral("קבלה"));
        QVERIFY(until([&] {
            return !m->loading() && m->clients()->first().name.startsWith(u"לוי")
                   && m->docs()->first().clientName.startsWith(u"לוי");
        }));
        QVERIFY(m->shownClients(QStringLiteral("כהן"), SearchLogic::DROP_LIMIT).isEmpty());
        QVERIFY(m->shownDocs(QStringLiteral("כהן"), SearchLogic::DROP_LIMIT).isEmpty());
        check(false);
    }
};

PELVO_TEST_MAIN(TstFoundModel)
#include "tst_foundmodel.moc"
