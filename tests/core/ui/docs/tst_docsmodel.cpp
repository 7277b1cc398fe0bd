// The documents list model over real sockets: the first draw from the
// remembered page, the first page and its refresh, paging back, and the
// delayed server search with its texts asked once (the delay on a fake clock).

#include "core/ui/AppModelTestSupport.h"

#include "Core/FakeClock.h"
#include "Core/data/AnswerDecode.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/docs/DocsListIndex.h"
#include "Core/ui/docs/DocsModel.h"
#include "tests/TestMain.h"

#include <QSignalSpy>

using namespace ModelTest;
using namespace std::chrono_literals;

namespace {

QByteArray docJson(const char *id)
{
    return QByteArray(R"({"id":")") + id + R"(","type":"tax_invoice","status":"issued","total":"100"})";
}

QByteArray pageJson(std::initializer_list<const char *> ids, bool more, const char *next)
{
    QByteArrayList docs;
    for (const char *id : ids)
        docs.append(docJson(id));
    return R"({"documents":[)" + docs.join(',') + R"(],"more":)" + (more ? "true" : "false") + R"(,"next":")" + next
           + R"("})";
}

QStringList idsOf(const std::optional<QList<Doc>> &docs)
{
    QStringList ids;
    for (const Doc &d : docs.value_or(QList<Doc>()))
        ids.append(d.id);
    return ids;
}

// A page of `count` documents, shuffled, large enough to be parsed and decoded
// in the pool when it is remembered; their ids in its order go to `ids`.
QByteArray largePage(int count, QStringList &ids)
{
    QByteArrayList docs;
    for (int i = 0; i < count; ++i) {
        const QByteArray id = "d" + QByteArray::number((i * 7919) % count);
        docs.append(docJson(id.constData()));
        ids.append(QString::fromLatin1(id));
    }
    return R"({"documents":[)" + docs.join(',') + R"(],"more":false,"next":""})";
}

// A server of a page of 5,000 documents, too large to parse on the event loop,
// that a first model has read: the transport remembers it. The first model
// stays, as its screen would.
struct Remembered
{
    Fixture f;
    QStringList ids; // the page's, in its order
    AppModel *app = nullptr;
    ModelPtr<DocsModel> first;

    bool start()
    {
        const QByteArray page = largePage(5000, ids);
        if (page.size() < AnswerDecode::POOL_BYTES)
            return false;
        f.server.on("GET", "/api/documents", json(page));
        if (!f.start())
            return false;
        app = &f.make();
        first.reset(new DocsModel(*app));
        first->load();
        return until([&] { return first->docs().has_value(); }) && idsOf(first->docs()) == ids;
    }
};

// A signed-out store over a server that serves three pages of documents
// (d1 d2 | d2 d3 | d4) and answers searches for "ab" with d1 and d9.
struct Docs
{
    Fixture f;
    AppModel *app = nullptr;

    bool start()
    {
        f.server.on("GET", "/api/documents", json(pageJson({"d1", "d2"}, true, "c1")));
        f.server.on("GET", "/api/documents?limit=2000&before=c1", json(pageJson({"d2", "d3"}, true, "c2")));
        f.server.on("GET", "/api/documents?limit=2000&before=c2", json(pageJson({"d4"}, false, "")));
        f.server.on("GET", "/api/documents?q=ab", json(pageJson({"d1", "d9"}, false, "")));
        f.server.on("GET", "/api/documents?q=cd", json(pageJson({"d1", "d2"}, false, "")));
        if (!f.start())
            return false;
        app = &f.make();
        return true;
    }

    int count(const QByteArray &target) const { return f.count("GET", target); }
};

// A page of `count` documents whose figures differ from one to the next (in
// shekels and in dollars, paid in part, in whole or not at all, over two years
// of months), `shift` moving every amount and date, so that two pages of one
// size have other figures.
QByteArray figuredPage(int count, int shift)
{
    QByteArrayList docs;
    for (int i = 0; i < count; ++i) {
        const int k = i + shift;
        const QByteArray total = QByteArray::number(100 + (k * 37) % 2000) + ".50";
        const QByteArray paid = k % 3 == 0 ? "0" : k % 3 == 1 ? total : "40";
        const QByteArray month = QByteArray::number(1 + k % 12).rightJustified(2, '0');
        docs.append(R"({"id":"d)" + QByteArray::number(i) + R"(","type":"tax_invoice","status":"issued","total":")"
                    + total + R"(","paidTotal":")" + paid + R"(","currency":")" + (k % 5 == 0 ? "USD" : "ILS")
                    + R"(","currencyRate":"3.7","issueDate":")" + QByteArray::number(2025 + k % 2) + '-' + month
                    + R"(-15"})");
    }
    return R"({"documents":[)" + docs.join(',') + R"(],"more":true,"next":"c1"})";
}

// Whether the index holds, for each document of `list`, the figures worked out
// directly from it.
bool figuresOf(const DocsListIndex &index, const QList<Doc> &list)
{
    if (index.docs().constData() != list.constData() || index.docs().size() != list.size())
        return false;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const Doc &d = list.at(i);
        const Decimal shown = shownTotal(d);
        if (index.shown(i) != shown || index.shekels(i) != (d.currency == u"ILS" ? shown : shown * d.rare().currencyRate)
            || index.openShekels(i) != openShekels(d) || index.month(i) != d.issueDate.value_or(QString()).left(7))
            return false;
    }
    return true;
}

} // namespace

class TestDocsModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }

    void firstDrawFromTheRememberedPage();
    void firstDrawFromALargeRememberedPage();
    void loadAfterALargeRememberedPage();
    void pagingBack();
    void refreshKeepsPagedDocuments();
    void olderPageRefused();
    void failedLoadKeepsTheList();
    void serverSearch();
    void searchOnlyWhileMore();
    void latestLoadWins();
    void indexOfTheVeryPage();
};

void TestDocsModel::firstDrawFromTheRememberedPage()
{
    Docs s;
    QVERIFY(s.start());
    ModelPtr<DocsModel> firstHeld(new DocsModel(*s.app));
    DocsModel &first = *firstHeld;
    QVERIFY(!first.docs());
    QVERIFY(!first.shown());
    first.load();
    QVERIFY(until([&] { return first.docs().has_value(); }));
    QCOMPARE(idsOf(first.docs()), (QStringList{"d1", "d2"}));
    QVERIFY(first.more());

    ModelPtr<DocsModel> secondHeld(new DocsModel(*s.app)); // drawn before any request of its own
    DocsModel &second = *secondHeld;
    QCOMPARE(idsOf(second.docs()), (QStringList{"d1", "d2"}));
    QVERIFY(!second.more()); // known only from a load
    QCOMPARE(s.count("/api/documents"), 1);
}

// A remembered page too large to parse on the event loop is parsed and decoded
// in the pool: the model draws it when it comes, whole and in its order, and
// still without a request of its own.
void TestDocsModel::firstDrawFromALargeRememberedPage()
{
    Remembered r;
    QVERIFY(r.start());
    ModelPtr<DocsModel> secondHeld(new DocsModel(*r.app));
    DocsModel &second = *secondHeld;
    QVERIFY(until([&] { return second.docs().has_value(); }));
    QCOMPARE(idsOf(second.docs()), r.ids);
    QCOMPARE(second.docs()->at(7).total, Decimal(100));
    QCOMPARE(r.f.count("GET", "/api/documents"), 1);
}

// A load asked for while a large remembered page is decoded in the pool goes out
// once that page is shown, so that the two decodings do not share a small
// machine's processor; the fresh page follows it.
void TestDocsModel::loadAfterALargeRememberedPage()
{
    Remembered r;
    QVERIFY(r.start());
    Fixture &f = r.f;
    f.server.queue("GET", "/api/documents", {json(pageJson({"d0"}, false, ""))});

    ModelPtr<DocsModel> secondHeld(new DocsModel(*r.app));
    DocsModel &second = *secondHeld;
    QList<QStringList> shown;  // the first ids of each page shown
    QList<int> asked;          // the server's reads of the list by then
    connect(&second, &DocsModel::docsChanged, this, [&] {
        shown.append(idsOf(second.docs()).mid(0, 2));
        asked.append(f.count("GET", "/api/documents"));
    });
    second.load();
    QVERIFY(until([&] { return !shown.isEmpty() && shown.last() == QStringList{"d0"}; }));
    QCOMPARE(shown, (QList<QStringList>{r.ids.mid(0, 2), {"d0"}}));
    QCOMPARE(asked.first(), 1); // the first model's read only
    QVERIFY(f.server.waitForIdle());
    QCOMPARE(f.count("GET", "/api/documents"), 2);
}

void TestDocsModel::pagingBack()
{
    Docs s;
    QVERIFY(s.start());
    ModelPtr<DocsModel> mHeld(new DocsModel(*s.app));
    DocsModel &m = *mHeld;
    QSignalSpy loading(&m, &DocsModel::loadingOlderChanged);
    m.loadOlder(); // nothing known of older pages yet
    QCOMPARE(loading.size(), 0);
    m.load();
    QVERIFY(until([&] { return m.more(); }));
    m.loadOlder();
    m.loadOlder(); // one page back at a time
    QVERIFY(m.loadingOlder());
    QVERIFY(until([&] { return !m.loadingOlder(); }));
    QCOMPARE(s.count("/api/documents?limit=2000&before=c1"), 1);
    QCOMPARE(idsOf(m.older()), (QStringList{"d2", "d3"})); // the whole answer
    QCOMPARE(idsOf(m.shown()), (QStringList{"d1", "d2", "d3"})); // d2 once, where the first page has it
    QVERIFY(m.more());

    m.loadOlder();
    QVERIFY(until([&] { return !m.more(); }));
    QVERIFY(until([&] { return !m.loadingOlder(); }));
    QCOMPARE(idsOf(m.shown()), (QStringList{"d1", "d2", "d3", "d4"}));
    m.loadOlder();
    QVERIFY(s.f.server.waitForIdle());
    QCOMPARE(s.f.server.requestCount(), 3);
    QCOMPARE(loading.size(), 4);
}

void TestDocsModel::refreshKeepsPagedDocuments()
{
    Docs s;
    QVERIFY(s.start());
    ModelPtr<DocsModel> mHeld(new DocsModel(*s.app));
    DocsModel &m = *mHeld;
    m.load();
    QVERIFY(until([&] { return m.more(); }));
    m.loadOlder();
    QVERIFY(until([&] { return !m.older().isEmpty(); }));
    QVERIFY(until([&] { return !m.loadingOlder(); }));

    // The first page changed and says nothing is older: the paged-back list and
    // its cursor stay, so paging on does not ask for a page held already.
    s.f.server.queue("GET", "/api/documents", {json(pageJson({"d0", "d1"}, false, "c1"))});
    QSignalSpy older(&m, &DocsModel::olderChanged);
    m.load();
    QVERIFY(until([&] { return idsOf(m.docs()).first() == QLatin1String("d0"); }));
    QCOMPARE(idsOf(m.older()), (QStringList{"d2", "d3"}));
    QVERIFY(m.more());
    QCOMPARE(older.size(), 0);
    QCOMPARE(idsOf(m.shown()), (QStringList{"d0", "d1", "d2", "d3"}));
    m.loadOlder();
    QVERIFY(until([&] { return !m.more(); }));
    QCOMPARE(s.count("/api/documents?limit=2000&before=c1"), 1);
    QCOMPARE(s.count("/api/documents?limit=2000&before=c2"), 1);
}

void TestDocsModel::olderPageRefused()
{
    Docs s;
    QVERIFY(s.start());
    s.f.server.queue("GET", "/api/documents?limit=2000&before=c1",
                     {ScriptedReply::error(500, QStringLiteral("down"), QStringLiteral("השרת אינו זמין"))});
    ModelPtr<DocsModel> mHeld(new DocsModel(*s.app));
    DocsModel &m = *mHeld;
    m.load();
    QVERIFY(until([&] { return m.more(); }));
    m.loadOlder();
    QVERIFY(until([&] { return toastText(*s.app) == QStringLiteral("השרת אינו זמין"); }));
    QVERIFY(until([&] { return !m.loadingOlder(); }));
    QVERIFY(m.older().isEmpty());
    QVERIFY(m.more()); // the user may ask again
    QVERIFY(!m.error());
    m.loadOlder();
    QVERIFY(until([&] { return m.older().size() == 2; }));
}

void TestDocsModel::failedLoadKeepsTheList()
{
    Docs s;
    QVERIFY(s.start());
    ModelPtr<DocsModel> warmHeld(new DocsModel(*s.app));
    DocsModel &warm = *warmHeld;
    warm.load();
    QVERIFY(until([&] { return warm.docs().has_value(); }));

    s.f.server.queue("GET", "/api/documents",
                     {ScriptedReply::error(503, QStringLiteral("busy"), QStringLiteral("נסו שוב בעוד רגע")),
                      json(pageJson({"d5"}, false, ""))});
    ModelPtr<DocsModel> mHeld(new DocsModel(*s.app));
    DocsModel &m = *mHeld;
    QCOMPARE(idsOf(m.docs()), (QStringList{"d1", "d2"}));
    m.load();
    QVERIFY(until([&] { return m.error().has_value(); }));
    QCOMPARE(*m.error(), QStringLiteral("נסו שוב בעוד רגע"));
    QCOMPARE(idsOf(m.docs()), (QStringList{"d1", "d2"})); // shown beside the error
    QVERIFY(!m.more());

    QSignalSpy error(&m, &DocsModel::errorChanged);
    m.load();
    QVERIFY(!m.error()); // cleared as the load starts
    QCOMPARE(error.size(), 1);
    QVERIFY(until([&] { return idsOf(m.docs()) == QStringList{"d5"}; }));
    QCOMPARE(error.size(), 1);
}

void TestDocsModel::serverSearch()
{
    Docs s;
    QVERIFY(s.start());
    FakeClock clock;
    ModelPtr<DocsModel> mHeld(new DocsModel(*s.app));
    DocsModel &m = *mHeld;
    m.load();
    QVERIFY(until([&] { return m.more(); }));
    QSignalSpy older(&m, &DocsModel::olderChanged);

    m.searchServer(QStringLiteral(" ab "));
    m.searchServer(QStringLiteral("ab")); // the same text: asked once
    m.searchServer(QStringLiteral("a"));  // too short
    QCOMPARE(m.asked(), QSet<QString>{"ab"});
    clock.advance(399ms);
    QVERIFY(s.f.server.waitForIdle());
    QCOMPARE(s.count("/api/documents?q=ab"), 0);
    clock.advance(1ms);
    QVERIFY(until([&] { return older.size() == 1; }));
    QCOMPARE(s.count("/api/documents?q=ab"), 1);
    QCOMPARE(idsOf(m.older()), (QStringList{"d9"})); // d1 is on the first page already

    // Two texts each run their own search; one that finds only known documents
    // changes nothing.
    m.searchServer(QStringLiteral("cd"));
    clock.advance(200ms);
    m.searchServer(QStringLiteral("ef")); // not scripted: refused, silently
    clock.advance(400ms);
    QVERIFY(until([&] { return s.count("/api/documents?q=cd") == 1 && s.count("/api/documents?q=ef") == 1; }));
    QVERIFY(s.f.server.waitForIdle());
    QCOMPARE(older.size(), 1);
    QCOMPARE(toastText(*s.app), QStringLiteral("<none>"));
    QVERIFY(m.asked().contains(QStringLiteral("ef")));
    m.searchServer(QStringLiteral("ef"));
    clock.advance(1s);
    QVERIFY(s.f.server.waitForIdle());
    QCOMPARE(s.count("/api/documents?q=ef"), 1);
}

void TestDocsModel::searchOnlyWhileMore()
{
    Docs s;
    QVERIFY(s.start());
    s.f.server.on("GET", "/api/documents", json(pageJson({"d1"}, false, "")));
    FakeClock clock;
    ModelPtr<DocsModel> mHeld(new DocsModel(*s.app));
    DocsModel &m = *mHeld;
    m.load();
    QVERIFY(until([&] { return m.docs().has_value(); }));
    m.searchServer(QStringLiteral("ab"));
    m.loadOlder();
    clock.advance(1s);
    QVERIFY(s.f.server.waitForIdle());
    QCOMPARE(s.f.server.requestCount(), 1);
    QVERIFY(m.asked().isEmpty());
    QVERIFY(!m.loadingOlder());
}

void TestDocsModel::latestLoadWins()
{
    Docs s;
    QVERIFY(s.start());
    s.f.server.queue("GET", "/api/documents", {ScriptedReply::never()});
    ModelPtr<DocsModel> mHeld(new DocsModel(*s.app));
    DocsModel &m = *mHeld;
    QSignalSpy docs(&m, &DocsModel::docsChanged);
    m.load();
    QVERIFY(s.f.server.waitForRequests(1));
    m.load(); // replaces the first, whose read nobody waits for any more
    QVERIFY(until([&] { return m.docs().has_value(); }));
    QCOMPARE(s.count("/api/documents"), 2);
    QVERIFY(s.f.server.waitForDisconnect(0));
    QVERIFY(!s.f.server.respond(0, ScriptedReply::error(500, QStringLiteral("late"), QStringLiteral("late"))));
    QVERIFY(s.f.server.waitForIdle());
    QVERIFY(!m.error());
    QCOMPARE(docs.size(), 1);
    QCOMPARE(idsOf(m.docs()), (QStringList{"d1", "d2"}));
}

// The list's index handed over with a page is the one of that very page, as
// made directly: recalled from the remembered answer (made in the pool beside
// its decoding), read afresh, and a page that replaced it with other figures.
// It goes once, and to no list but its own: not to one with older pages merged
// in, not for a page it was not made from.
void TestDocsModel::indexOfTheVeryPage()
{
    Fixture f;
    const QByteArray first = figuredPage(3000, 0);
    QVERIFY(first.size() >= AnswerDecode::POOL_BYTES);
    f.server.on("GET", "/api/documents", json(first));
    f.server.on("GET", "/api/documents?limit=2000&before=c1", json(pageJson({"old1", "old2"}, false, "")));
    QVERIFY(f.start());
    AppModel &app = f.make();
    ModelPtr<DocsModel> reader(new DocsModel(app)); // the answer is remembered from here on
    reader->load();
    QVERIFY(until([&] { return reader->docs().has_value(); }));

    ModelPtr<DocsModel> held(new DocsModel(app));
    DocsModel &m = *held;
    QVERIFY(until([&] { return m.docs().has_value(); }));
    const QList<Doc> recalled = *m.docs();
    f.server.on("GET", "/api/documents", json(figuredPage(3000, 1)));
    m.load();
    QVERIFY(until([&] { return m.docs()->constData() != recalled.constData(); }));
    const QList<Doc> fresh = *m.docs();
    QVERIFY(fresh.at(1).total != recalled.at(1).total);
    const std::shared_ptr<DocsListIndex> freshIndex = m.takeIndex(fresh);
    const struct
    {
        const char *what;
        std::shared_ptr<DocsListIndex> index;
        const QList<Doc> *of;
    } cases[] = {
        {"the page that replaced it", freshIndex, &fresh},
        {"taken a second time", m.takeIndex(fresh), nullptr},
        {"the page it replaced", m.takeIndex(recalled), nullptr},
        {"the page read afresh, by another model", reader->takeIndex(*reader->docs()), &*reader->docs()},
    };
    for (const auto &c : cases) {
        QVERIFY2(bool(c.index) == bool(c.of), c.what);
        if (c.of)
            QVERIFY2(figuresOf(*c.index, *c.of), c.what);
    }

    // A recalled page's index, and none once older pages are merged in.
    ModelPtr<DocsModel> pagedHeld(new DocsModel(app));
    DocsModel &paged = *pagedHeld;
    QVERIFY(until([&] { return paged.docs().has_value(); }));
    const QList<Doc> page = *paged.docs();
    QCOMPARE(page.at(1).total, fresh.at(1).total);
    const std::shared_ptr<DocsListIndex> recalledIndex = paged.takeIndex(page);
    QVERIFY(recalledIndex);
    QVERIFY(figuresOf(*recalledIndex, page));
    paged.load();
    QVERIFY(until([&] { return paged.docs()->constData() != page.constData() && paged.more(); }));
    paged.loadOlder();
    QVERIFY(until([&] { return paged.older().size() == 2; }));
    QVERIFY(!paged.takeIndex(*paged.shown()));
    QVERIFY(paged.takeIndex(*paged.docs()));
}

PELVO_TEST_GUILESS_MAIN(TestDocsModel)
#include "tst_docsmodel.moc"
