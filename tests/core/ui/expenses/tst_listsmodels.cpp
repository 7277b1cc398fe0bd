// The lists area's models over the test server: the suppliers in their order and
// a failed read that keeps them, the expense classes with their sections and the
// adding of one (the body sent, a refusal in words), the item writes (the path,
// the catalog read again, the toasts) and a page that goes while its read waits.

#include "core/ui/AppModelTestSupport.h"

#include "Core/ui/expenses/ClassesModel.h"
#include "Core/ui/items/ItemsModel.h"
#include "Core/ui/expenses/SuppliersModel.h"
#include "tests/TestMain.h"

#include <QPointer>
#include <QSignalSpy>

using namespace ModelTest;

namespace {

const QByteArray SUPPLIERS = R"({"suppliers":[{"name":"חשמל","taxId":"1","count":2,"net":"100"},)"
                             R"({"name":"מים","taxId":"2","count":1,"net":"300"},{"name":"גז","taxId":"3","count":4,"net":"100"}]})";

QStringList namesOf(const QList<Supplier> &list)
{
    QStringList out;
    for (const Supplier &s : list)
        out.append(s.name);
    return out;
}

} // namespace

class TstListsModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void suppliersOrderAndKeep();
    void pageGoesWhileReading();
    void classesReadAndSections();
    void addClass_data();
    void addClass();
    void itemWrites_data();
    void itemWrites();
    void removeLost_data();
    void removeLost();

private:
    std::unique_ptr<AppFixture> a;
};

void TstListsModels::init()
{
    a = std::make_unique<AppFixture>();
    QVERIFY(a->start());
}

void TstListsModels::cleanup()
{
    QVERIFY(a->f.server.waitForIdle());
    settle();
    a.reset();
}

void TstListsModels::suppliersOrderAndKeep()
{
    a->f.server.on("GET", "/api/suppliers", json(SUPPLIERS));
    ModelPtr<SuppliersModel> m(new SuppliersModel(*a->app));
    QSignalSpy changed(m.get(), &SuppliersModel::changed);
    m->load();
    QVERIFY(until([&] { return m->suppliers().has_value(); }));
    // The largest net first; equal ones keep the server's order.
    QCOMPARE(namesOf(*m->suppliers()), (QStringList{"מים", "חשמל", "גז"}));
    QVERIFY(!m->error());
    // A failed read keeps the list and gives the server's words.
    a->f.server.on("GET", "/api/suppliers", ScriptedReply::error(500, QStringLiteral("down"), QStringLiteral("השרת לא זמין")));
    m->load();
    QVERIFY(until([&] { return m->error().has_value(); }));
    QCOMPARE(*m->error(), QStringLiteral("השרת לא זמין"));
    QCOMPARE(m->suppliers()->size(), 3);
    QCOMPARE(changed.count(), 2);
}

void TstListsModels::pageGoesWhileReading()
{
    // A read stopped when the page hides, and a model whose page went, announce nothing.
    a->f.server.on("GET", "/api/suppliers", ScriptedReply::never());
    ModelPtr<SuppliersModel> m(new SuppliersModel(*a->app));
    QSignalSpy changed(m.get(), &SuppliersModel::changed);
    m->load();
    QVERIFY(until([&] { return a->f.count("GET", "/api/suppliers") == 1; }));
    m->stop();
    m->load();
    QVERIFY(until([&] { return a->f.count("GET", "/api/suppliers") == 2; }));
    QPointer<SuppliersModel> watch(m.get());
    m.reset();
    QVERIFY(until([&] { return watch.isNull(); }));
    QCOMPARE(changed.count(), 0);
}

void TstListsModels::classesReadAndSections()
{
    a->f.server.on("GET", "/api/expense-categories",
                   ScriptedReply::error(500, QStringLiteral("down"), QStringLiteral("השרת לא זמין")));
    a->f.server.on("GET", "/api/expense-categories/tax-codes", ScriptedReply::error(500, QStringLiteral("down"), QString()));
    ModelPtr<ClassesModel> m(new ClassesModel(*a->app));
    QSignalSpy sections(m.get(), &ClassesModel::sectionsChanged);
    m->load();
    m->loadSections();
    QVERIFY(until([&] { return m->error().has_value(); }));
    QCOMPARE(*m->error(), QStringLiteral("השרת לא זמין"));
    QVERIFY(!m->classes());
    QVERIFY(a->f.server.waitForIdle());
    settle();
    // The sections' failure says nothing: the labels keep the bare numbers.
    QCOMPARE(sections.count(), 0);
    QVERIFY(m->sections().isEmpty());

    a->f.server.on("GET", "/api/expense-categories",
                   json(R"({"categories":[{"id":"c1","name":"שכירות","taxCode":1010,"count":3}]})"));
    a->f.server.on("GET", "/api/expense-categories/tax-codes", json(R"({"sections":[{"code":1010,"name":"שכר דירה"}]})"));
    m->load();
    m->loadSections();
    QVERIFY(until([&] { return m->classes().has_value() && sections.count() == 1; }));
    QCOMPARE(m->classes()->first().name, QStringLiteral("שכירות"));
    QCOMPARE(m->sections().first().name, QStringLiteral("שכר דירה"));
    // A page made later starts from the sections already read, before its own read.
    ModelPtr<ClassesModel> later(new ClassesModel(*a->app));
    later->loadSections();
    QCOMPARE(later->sections().size(), 1);
}

void TstListsModels::addClass_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<bool>("added");
    QTest::addColumn<QString>("toast");
    QTest::newRow("taken") << json(R"({"category":{"id":"c2"}})") << true << "<none>";
    QTest::newRow("refused in words")
        << ScriptedReply::error(409, QStringLiteral("exists"), QStringLiteral("כבר יש סיווג בשם הזה")) << false
        << "כבר יש סיווג בשם הזה";
}

void TstListsModels::addClass()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(bool, added);
    QFETCH(QString, toast);
    a->f.server.on("POST", "/api/expense-categories", reply);
    ModelPtr<ClassesModel> m(new ClassesModel(*a->app));
    int calls = 0;
    m->add(QStringLiteral("דלק"), [&calls] { ++calls; });
    QVERIFY(until([&] { return a->f.count("POST", "/api/expense-categories") == 1; }));
    QVERIFY(a->f.server.waitForIdle());
    settle();
    QCOMPARE(calls, added ? 1 : 0);
    QCOMPARE(toastText(*a->app), toast);
    // Only the name is set; the shares and the section go as nulls.
    const JObj body = parsed(a->f.server.requestsTo("POST", "/api/expense-categories").first().body);
    QCOMPARE(body.text("name"), QStringLiteral("דלק"));
    for (const char *key : {"taxCode", "taxShare", "vatShare"})
        QVERIFY2(body.contains(key) && body.member(key)->isNull(), key);
}

void TstListsModels::itemWrites_data()
{
    QTest::addColumn<QString>("op"); // create, update, remove
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QString>("toast");
    QTest::newRow("create") << "create" << false << QByteArray("POST") << QByteArray("/api/items") << "הפריט נשמר";
    QTest::newRow("update") << "update" << false << QByteArray("PUT") << QByteArray("/api/items/i1") << "הפריט נשמר";
    QTest::newRow("update refused") << "update" << true << QByteArray("PUT") << QByteArray("/api/items/i1") << "אין הרשאה";
    QTest::newRow("remove") << "remove" << false << QByteArray("DELETE") << QByteArray("/api/items/i1") << "הפריט נמחק";
    QTest::newRow("remove refused") << "remove" << true << QByteArray("DELETE") << QByteArray("/api/items/i1") << "אין הרשאה";
}

void TstListsModels::removeLost_data()
{
    QTest::addColumn<bool>("gone"); // the catalogue read after the lost answer lacks the item
    QTest::newRow("gone") << true;
    QTest::newRow("still there") << false;
}

// An item deleted while the answer is lost: the catalogue is read again. Gone, the
// sheet ends as deleted; still there, it says it was not deleted and stays.
void TstListsModels::removeLost()
{
    QFETCH(bool, gone);
    a->f.server.on("DELETE", "/api/items/i1", ScriptedReply::closeConnection());
    a->f.server.on("GET", "/api/items",
                   json(gone ? R"({"items":[{"id":"i2","name":"שיעור","unitPrice":"80"}]})"
                             : R"({"items":[{"id":"i1","name":"ייעוץ","unitPrice":"100"}]})"));
    int done = 0;
    const int reads = a->f.count("GET", "/api/items");
    QCOMPARE(outcomeOf(ItemWrites::remove(*a->app, QStringLiteral("i1"), [&done] { ++done; })), QString());
    QCOMPARE(a->f.count("DELETE", "/api/items/i1"), 1);
    QVERIFY(a->f.count("GET", "/api/items") > reads);
    QCOMPARE(done, gone ? 1 : 0);
    QCOMPARE(toastText(*a->app), gone ? QStringLiteral("הפריט נמחק") : QStringLiteral("לא נמחק. אפשר לנסות שוב."));
}

void TstListsModels::itemWrites()
{
    QFETCH(QString, op);
    QFETCH(bool, refused);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(QString, toast);
    a->f.server.on("GET", "/api/catalog", json(R"({"documentTypes":[],"vatRate":"18"})"));
    a->f.server.on(method, path,
                   refused ? ScriptedReply::error(403, QStringLiteral("forbidden"), QStringLiteral("אין הרשאה"))
                           : json(R"({"item":{"id":"i1","name":"ייעוץ","unitPrice":"100"}})"));
    Item item;
    item.name = QStringLiteral("ייעוץ");
    item.unitPrice = Decimal::strict(QStringLiteral("100")).value();
    int done = 0;
    int ended = 0;
    const int catalogReads = a->f.count("GET", "/api/catalog");
    Task<void> running = op == u"remove"
                             ? ItemWrites::remove(*a->app, QStringLiteral("i1"), [&done] { ++done; })
                             : ItemWrites::save(*a->app, op == u"update" ? std::optional<QString>(QStringLiteral("i1")) : std::nullopt,
                                                item, [&done] { ++done; }, [&ended] { ++ended; });
    QCOMPARE(outcomeOf(std::move(running)), QString());
    QCOMPARE(a->f.count(method, path), 1);
    QCOMPARE(toastText(*a->app), toast);
    QCOMPARE(done, refused ? 0 : 1);
    if (op != u"remove") {
        QCOMPARE(ended, 1); // whatever the outcome
        // A saved item reads the catalog again before it says so.
        QCOMPARE(a->f.count("GET", "/api/catalog"), catalogReads + (refused ? 0 : 1));
    }
}

PELVO_TEST_GUILESS_MAIN(TstListsModels)
#include "tst_listsmodels.moc"
