// The new-document wizard's models against the test server, and one draft made by
// the wizard, edited and issued by the editor model against the demo business.

#include "core/ui/EditorTestSupport.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/data/AnswerDecode.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/api/DocsApi.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/editor/WizardDocsModel.h"
#include "Core/ui/editor/WizardLogic.h"
#include "Core/data/Http.h"
#include "Core/data/records/RecordSupport.h"
#include "tests/TestMain.h"
#include "tests/core/ui/LargeLists.h"

#include <QPointer>
#include <QTest>

using namespace EditorTest;

class TestEditorWizard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }

    void clientsInNameOrder();
    void longListInNameOrder_data();
    void longListInNameOrder();
    void firstPageOfDocuments_data();
    void firstPageOfDocuments();
    void typeStepResolvesClient();
    void largeRememberedClients();
    void createsOneDraft();
    void demoDraftIssued();
};

void TestEditorWizard::clientsInNameOrder()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.f.server.on("GET", "/api/clients",
                   json(R"({"clients":[{"id":"c3","name":"תמר"},{"id":"c1","name":"אבי"},{"id":"c2","name":"אבי"}]})"));
    ClientsModel clients(fx.app());
    clients.load();
    QVERIFY(until([&] { return clients.clients() && clients.clients()->size() == 3; }));
    QStringList ids;
    for (const Client &c : *clients.clients())
        ids.append(c.id);
    QCOMPARE(ids, QStringList({"c1", "c2", "c3"}));
    // The list is now remembered: a new model starts from it.
    ClientsModel again(fx.app());
    QCOMPARE(again.clients()->size(), 3);
    fx.f.server.queue("GET", "/api/clients", {ScriptedReply::error(500, "boom", QStringLiteral("הרשימה לא נטענה"))});
    clients.load();
    QVERIFY(until([&] { return clients.error().has_value(); }));
    QCOMPARE(*clients.error(), QStringLiteral("הרשימה לא נטענה"));
    QCOMPARE(clients.clients()->size(), 3);
    clients.load();
    QVERIFY(!clients.error()); // cleared as a load starts
}

void TestEditorWizard::longListInNameOrder_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("inPool"); // the answer is large enough to be decoded in the pool

    QTest::newRow("decoded at once") << int(BY_NAME_AT_ONCE) + 5 << false;
    QTest::newRow("decoded and ordered in the answer's pool job") << 12000 << true;
}

// A list long enough to be put in order away from the event loop comes in the
// same order, from the server and from the recent answers: Hebrew names in the
// alphabet's order, Latin ones after them, equal names in the server's order;
// also when the list is put in order in the pool job that decodes its answer,
// in parts side by side.
void TestEditorWizard::longListInNameOrder()
{
    QFETCH(int, count);
    QFETCH(bool, inPool);
    EditorFixture fx;
    QVERIFY(fx.ready());
    const QStringList names = {QStringLiteral("תמר"), QStringLiteral("Acme"), QStringLiteral("אבי"),
                               QStringLiteral("בני"), QStringLiteral("אבי")};
    QByteArray body = R"({"clients":[)";
    for (int i = 0; i < count; ++i) {
        if (i)
            body += ',';
        body += QStringLiteral(R"({"id":"c%1","name":"%2"})").arg(i).arg(names.at(i % names.size())).toUtf8();
    }
    body += "]}";
    QCOMPARE(body.size() >= AnswerDecode::POOL_BYTES, inPool);
    fx.f.server.on("GET", "/api/clients", json(body));
    const auto ordered = [&](const QList<Client> &list) {
        if (list.size() != count)
            return QStringLiteral("%1 clients").arg(list.size());
        const QStringList order = {QStringLiteral("אבי"), QStringLiteral("בני"), QStringLiteral("תמר"),
                                   QStringLiteral("Acme")};
        for (int i = 1; i < list.size(); ++i) {
            const Client &a = list.at(i - 1);
            const Client &b = list.at(i);
            const qsizetype ra = order.indexOf(a.name);
            const qsizetype rb = order.indexOf(b.name);
            if (ra > rb || (ra == rb && a.id.mid(1).toInt() > b.id.mid(1).toInt()))
                return QStringLiteral("%1 before %2").arg(a.id, b.id);
        }
        return QString();
    };
    // The sign-in's own answers may have left a shorter list to start from.
    const auto whole = [&](const ClientsModel &m) { return m.clients() && m.clients()->size() == count; };
    ClientsModel clients(fx.app());
    clients.load();
    QVERIFY(until([&] { return whole(clients); }));
    QCOMPARE(ordered(*clients.clients()), QString());

    ClientsModel again(fx.app());
    QVERIFY(until([&] { return whole(again); }));
    QCOMPARE(ordered(*again.clients()), QString());

    // The endpoint's own ordered read, and the plain one of the same answer in
    // the server's order for every other screen.
    QCOMPARE(ordered(Async::waitFor(apiOf<ClientsApi>(fx.app()).clientsByName())), QString());
    const QList<Client> plain = Async::waitFor(apiOf<ClientsApi>(fx.app()).clients());
    QCOMPARE(plain.size(), count);
    QCOMPARE(plain.first().id, QStringLiteral("c0"));
    QCOMPARE(plain.last().id, QStringLiteral("c%1").arg(count - 1));
}

void TestEditorWizard::firstPageOfDocuments_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<int>("docs");

    QTest::newRow("read") << json(R"({"documents":[{"id":"a","clientId":"c1"},{"id":"b","clientId":"c2"}]})") << 2;
    QTest::newRow("failed: none, unreported") << ScriptedReply::error(500, "boom", QStringLiteral("לא נטען")) << 0;
}

void TestEditorWizard::firstPageOfDocuments()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(int, docs);
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.f.server.on("GET", "/api/documents", reply);
    const int before = fx.count("GET", "/api/documents");
    ModelPtr<WizardDocsModel> model(new WizardDocsModel(fx.app()));
    int told = 0;
    QObject context;
    QObject::connect(model.get(), &WizardDocsModel::docsChanged, &context, [&] { ++told; });
    QVERIFY(!model->loaded());
    model->load();
    QVERIFY(until([&] { return model->loaded(); }));
    QCOMPARE(model->docs().size(), docs);
    QCOMPARE(told, 1);
    QCOMPARE(fx.count("GET", "/api/documents"), before + 1);
    QCOMPARE(toastText(fx.app()), QStringLiteral("<none>"));

    // A step that goes while the page is asked for hears nothing of it.
    fx.f.server.on("GET", "/api/documents", ScriptedReply::never());
    ModelPtr<WizardDocsModel> gone(new WizardDocsModel(fx.app()));
    QPointer<WizardDocsModel> watch(gone.get());
    int heard = 0;
    QObject::connect(gone.get(), &WizardDocsModel::docsChanged, &context, [&] { ++heard; });
    gone->load();
    QVERIFY(until([&] { return fx.count("GET", "/api/documents") == before + 2; }));
    gone.reset();
    QVERIFY(until([&] { return watch.isNull(); }));
    QCOMPARE(heard, 0);
}

void TestEditorWizard::typeStepResolvesClient()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.f.server.on("GET", "/api/clients", json(R"({"clients":[{"id":"c9","name":"עוזב"}]})"));
    ClientsModel warm(fx.app());
    warm.load();
    QVERIFY(until([&] { return warm.clients() && warm.clients()->size() == 1; }));

    WizTypeModel none(fx.app(), QStringLiteral("none"));
    const int before = fx.count("GET", "/api/clients");
    none.load();
    settle();
    QCOMPARE(fx.count("GET", "/api/clients"), before);
    QVERIFY(!none.client());

    // Cached, but gone from the fresh list and from the server.
    WizTypeModel gone(fx.app(), QStringLiteral("c9"));
    QCOMPARE(gone.client()->name, QStringLiteral("עוזב"));
    fx.f.server.queue("GET", "/api/clients", {json(R"({"clients":[]})")});
    gone.load();
    QVERIFY(until([&] { return gone.error().has_value(); }));
    QCOMPARE(*gone.error(), QStringLiteral("הלקוח לא נמצא"));
    QVERIFY(!gone.client());
    QCOMPARE(fx.count("GET", "/api/clients/c9"), 1);
}

// A large remembered client list is parsed and decoded in the pool: the client
// step's list and the type step's client are absent right after their models are
// made, and there once it has come; a fresh answer that came first stays.
void TestEditorWizard::largeRememberedClients()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    const QByteArray answer = manyClients(5000);
    QVERIFY(decodedInPool(answer));
    fx.f.server.on("GET", "/api/clients", json(answer));
    QCOMPARE(Async::waitFor(apiOf<ClientsApi>(fx.app()).clients()).size(), 5000);
    {
        PoolHold hold;
        QVERIFY(hold.started());
        ClientsModel clients(fx.app());
        WizTypeModel type(fx.app(), QStringLiteral("c7"));
        QVERIFY(!clients.clients()); // not decoded on the event loop
        QVERIFY(!type.client());
        hold.release();
        QVERIFY(until([&] { return clients.clients() && type.client(); }));
        QCOMPARE(clients.clients()->size(), 5000);
        QCOMPARE(type.client()->name, QStringLiteral("לקוח 7"));
    }
    QVERIFY(fx.f.server.waitForIdle());

    const ScriptedReply fresh = json(R"({"clients":[{"id":"c7","name":"שם חדש"}]})");
    fx.f.server.queue("GET", "/api/clients", {fresh, fresh}); // the type step's read, the list's
    PoolHold hold;
    QVERIFY(hold.started());
    ClientsModel clients(fx.app());
    WizTypeModel type(fx.app(), QStringLiteral("c7"));
    type.load();
    QVERIFY(until([&] { return type.client().has_value(); }));
    clients.load();
    QVERIFY(until([&] { return clients.clients().has_value(); }));
    hold.release();
    QVERIFY(until([] { return Async::jobsInPool() == 0; }));
    Async::drain();
    QCOMPARE(type.client()->name, QStringLiteral("שם חדש"));
    QCOMPARE(clients.clients()->size(), 1);
}

void TestEditorWizard::createsOneDraft()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.f.server.on("GET", "/api/clients",
                   json(R"({"clients":[{"id":"c1","name":"חו״ל","kind":"foreign","currency":"USD","paymentTermsDays":30}]})"));
    WizTypeModel model(fx.app(), QStringLiteral("c1"));
    model.load();
    QVERIFY(until([&] { return model.client().has_value(); }));
    QStringList created;
    const ChangeLog changes(fx.app());
    model.create(typeOf("tax_invoice", true, false), [&](QString id) { created.append(id); });
    model.create(typeOf("tax_invoice", true, false), [&](QString id) { created.append(id); });
    QVERIFY(model.busy());
    QVERIFY(until([&] { return !model.busy(); }));
    QCOMPARE(created, QStringList({"dr-1"}));
    QCOMPARE(changes.count(ApiRoot::DOCUMENTS), 1);
    const auto posts = fx.sent("POST", "/api/documents");
    QCOMPARE(posts.size(), 1);
    const QByteArray expected = "{\"type\":\"tax_invoice\",\"clientId\":\"c1\",\"currency\":\"USD\",\"lang\":\"en\","
                                "\"dueDate\":\""
                                + israelToday().plusDays(30).toString().toUtf8() + "\"}";
    QCOMPARE(posts[0].body, expected);

    fx.f.server.queue("POST", "/api/documents", {ScriptedReply::error(422, "no", QStringLiteral("לא ניתן ליצור"))});
    model.create(typeOf("receipt", false, true), [&](QString id) { created.append(id); });
    QVERIFY(until([&] { return !model.busy(); }));
    QCOMPARE(model.error(), std::optional<QString>(QStringLiteral("לא ניתן ליצור")));
    QCOMPARE(created.size(), 1);
    QVERIFY(!bodyOf(fx.sent("POST", "/api/documents").last()).contains("dueDate"));
}

void TestEditorWizard::demoDraftIssued()
{
    Fixture f;
    QVERIFY(f.startDemo());
    AppModel &app = f.make();
    QCOMPARE(outcomeOf(app.demoLogin()), QString());
    QVERIFY(until([&] { return app.phase() == Phase::ready && BusinessStore::of(app).catalog().has_value(); }));
    QString id;
    {
        WizTypeModel wizard(app, QStringLiteral("c-demo-1"));
        wizard.load();
        QVERIFY(until([&] { return wizard.client().has_value(); }));
        wizard.create(*BusinessStore::of(app).catalog()->type(u"tax_invoice"), [&](QString made) { id = made; });
        QVERIFY(until([&] { return !id.isEmpty(); }));
    }
    auto m = std::make_shared<EditorModel>(app, id);
    m->start();
    QVERIFY(until([&] { return m->detail().has_value() && m->client().has_value(); }));
    QCOMPARE(m->mailPart().emailTo(), QStringLiteral("client@example.com"));
    m->linesPart().openLine(0);
    m->linesPart().editLineDesc(QStringLiteral("שעת עיצוב")); // the catalog item: its price
    m->linesPart().commitLine();
    QVERIFY(until([&] { return !m->dirty() && m->linesPart().lines().size() == 1 && m->linesPart().lines()[0].net.has_value(); }));
    QCOMPARE(m->detail()->doc.total, *Decimal::strict(u"295"));
    m->numberingPart().setIssueDate(israelToday());
    QCOMPARE(m->issueBlocker(), std::nullopt);
    // The invoice goes on from the business's series of tax invoices.
    const qint64 next = Records::integer(
        Async::waitFor(apiCoreOf(app).http().get(QStringLiteral("/api/numbering/next?type=tax_invoice"))), "nextNumber");
    QVERIFY(next > 1);
    const ChangeLog changes(app);
    const auto outcome = Async::waitFor(m->issue());
    QCOMPARE(int(outcome.kind), int(EditorModel::IssueOutcome::Kind::Issued));
    QCOMPARE(outcome.text, QStringLiteral("חשבונית מס | %1 הופקה · נשלח אל client@example.com").arg(next));
    QVERIFY(changes.count(ApiRoot::DOCUMENTS) > 0);
    const DocDetail issued = Async::waitFor(apiOf<DocsApi>(app).document(id));
    QCOMPARE(issued.doc.status, QStringLiteral("issued"));
    QCOMPARE(issued.doc.number, std::optional<qint64>(next));
    m.reset();
    settle();
}

PELVO_TEST_GUILESS_MAIN(TestEditorWizard)
#include "tst_editorwizard.moc"
