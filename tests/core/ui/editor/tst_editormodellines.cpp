// The editor model's lines against the test server over real sockets, with the
// fake clock for its waits: committing a line and its autosave, a line's messages
// and removal, the rent month's line, and what a type or a client change brings
// into the lines (no lines for a type without them, the client's VAT kind).

#include "core/ui/EditorTestSupport.h"

#include "tests/TestMain.h"

#include <QTest>

using namespace EditorTest;
using std::chrono::milliseconds;

class TestEditorModelLines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }

    void linesCommitAndAutosave();
    void lineMessagesAndRemoval();
    void typeChangeAndClientChange();
    void rentMonth();
    void brandAndVatFromClient();
};

void TestEditorModelLines::linesCommitAndAutosave()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {}, oneLine());
    auto m = fx.open(QStringLiteral("d1"));
    FakeClock clock;
    // A new line with only a price commits as "פריט כללי" and saves at once.
    m->linesPart().openLine(1);
    QVERIFY(m->linesPart().lineNew());
    LineBuf buf = m->linesPart().lineBuf();
    buf.price = QStringLiteral("10");
    m->linesPart().editLineBuf(buf);
    m->linesPart().commitLine();
    QCOMPARE(m->linesPart().editLine(), -1);
    QCOMPARE(m->linesPart().lines().size(), 2);
    clock.advance(milliseconds(0));
    QVERIFY(net([&] { return fx.count("PUT", "/api/documents/d1") == 1 && !m->dirty(); }));
    const QJsonArray sentLines = bodyOf(fx.sent("PUT", "/api/documents/d1")[0]).value("lines").toArray();
    QCOMPARE(sentLines.size(), 2);
    QCOMPARE(sentLines[1].toObject().value("description").toString(), QStringLiteral("פריט כללי"));
    QVERIFY(m->linesPart().lines()[1].net.has_value()); // the server's answer replaced the lines
    clock.advance(milliseconds(700));
    settle();
    QCOMPARE(fx.count("PUT", "/api/documents/d1"), 1); // the commit cancelled the autosave

    // Typing within 0.7 s: one line save, the line stays open.
    m->linesPart().openLine(0);
    m->linesPart().editLineDesc(QStringLiteral("שעת"));
    clock.advance(milliseconds(300));
    m->linesPart().editLineDesc(QStringLiteral("שעת עיצוב")); // an item's name: its sku and price
    QCOMPARE(m->linesPart().lineBuf().sku, QStringLiteral("D-1"));
    QCOMPARE(m->linesPart().lineBuf().price, QStringLiteral("250"));
    clock.advance(milliseconds(700));
    QVERIFY(net([&] { return fx.count("PUT", "/api/documents/d1") == 2; }));
    QCOMPARE(m->linesPart().editLine(), 0);
    const QJsonObject saved = bodyOf(fx.sent("PUT", "/api/documents/d1")[1]).value("lines").toArray()[0].toObject();
    QCOMPARE(saved.value("catalogKey").toString(), QStringLiteral("D-1"));
    m->linesPart().editLineDesc(QStringLiteral("משהו אחר"));
    QCOMPARE(m->linesPart().lineBuf().sku, QString());
    QCOMPARE(m->linesPart().lineBuf().price, QStringLiteral("250"));

    // Leaving the line by another row settles its waiting autosave at once.
    m->linesPart().openLine(1);
    QVERIFY(net([&] { return fx.count("PUT", "/api/documents/d1") == 3; }));
    QCOMPARE(bodyOf(fx.sent("PUT", "/api/documents/d1")[2]).value("lines").toArray()[0].toObject().value("description").toString(),
             QStringLiteral("משהו אחר"));
    clock.advance(milliseconds(700));
    settle();
    QCOMPARE(fx.count("PUT", "/api/documents/d1"), 3);
    // Return on an empty new line closes it without a save.
    m->linesPart().openLine(m->linesPart().lines().size());
    m->linesPart().commitLine();
    QCOMPARE(m->linesPart().editLine(), -1);
    settle();
    QCOMPARE(fx.count("PUT", "/api/documents/d1"), 3);
}

void TestEditorModelLines::lineMessagesAndRemoval()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {}, QJsonArray{oneLine().at(0), oneLine("שנייה", "5").at(0)});
    auto m = fx.open(QStringLiteral("d1"));
    FakeClock clock;
    m->linesPart().openLine(2);
    LineBuf buf = m->linesPart().lineBuf();
    buf.desc = QStringLiteral("x");
    buf.qty = QStringLiteral("0");
    m->linesPart().editLineBuf(buf);
    m->linesPart().commitLine();
    QCOMPARE(m->linesPart().lineError(), std::optional<QString>(QStringLiteral("יש להזין מחיר ליחידה")));
    buf.price = QStringLiteral("3");
    m->linesPart().editLineBuf(buf);
    QVERIFY(!m->linesPart().lineError()); // a change clears it
    m->linesPart().commitLine();
    QCOMPARE(m->linesPart().lineError(), std::optional<QString>(QStringLiteral("הכמות אינה תקינה")));
    m->linesPart().cancelLine();
    QCOMPARE(m->linesPart().editLine(), -1);

    // A line autosave the server refuses shows its message under the line.
    m->linesPart().openLine(0);
    fx.f.server.queue("PUT", "/api/documents/d1", {ScriptedReply::error(422, "bad_line", QStringLiteral("השורה נדחתה"))});
    m->linesPart().editLineDesc(QStringLiteral("חדש"));
    clock.advance(milliseconds(700));
    QVERIFY(net([&] { return m->linesPart().lineError().has_value(); }));
    QCOMPARE(*m->linesPart().lineError(), QStringLiteral("השורה נדחתה"));
    m->linesPart().cancelLine(); // an existing line: removed, saved at once
    QCOMPARE(m->linesPart().lines().size(), 1);
    clock.advance(milliseconds(0));
    QVERIFY(net([&] { return !m->dirty(); }));

    // removeLine goes through the server; a refusal is a toast and the list stays.
    m->linesPart().openLine(0);
    m->linesPart().removeLine(0); // a line is open: nothing
    m->linesPart().openLine(0);
    const int puts = fx.count("PUT", "/api/documents/d1");
    fx.f.server.queue("PUT", "/api/documents/d1", {ScriptedReply::error(409, "locked", QStringLiteral("המסמך נעול"))});
    m->linesPart().removeLine(5);
    m->linesPart().removeLine(0);
    QVERIFY(net([&] { return toastText(fx.app()) == QStringLiteral("המסמך נעול"); }));
    QCOMPARE(m->linesPart().lines().size(), 1);
    QCOMPARE(fx.count("PUT", "/api/documents/d1"), puts + 1);
    m->linesPart().removeLine(0);
    QVERIFY(net([&] { return m->linesPart().lines().isEmpty(); }));
}

void TestEditorModelLines::typeChangeAndClientChange()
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
    QCOMPARE(m->mailPart().emailTo(), QString());
    QVERIFY(!m->mailPart().sendEmail());
    QCOMPARE(bodyOf(fx.sent("PUT", "/api/documents/d1").last()).value("clientId").toString(), QStringLiteral("c2"));
    QCOMPARE(editorTerms(m->terms()).first().first, 14);
}

void TestEditorModelLines::rentMonth()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"));
    auto m = fx.open(QStringLiteral("d1"));
    const QString title = QStringLiteral("שכר דירה לחודש מאי 2024");
    m->setRentMonth(title, Decimal(3000), true, false, 2, {});
    QCOMPARE(m->title(), title);
    QVERIFY(net([&] { return m->linesPart().lines().size() == 1; }));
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

void TestEditorModelLines::brandAndVatFromClient()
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
    QVERIFY(m->mailPart().sendEmail());
    QVERIFY(net([&] { return m->brandId() == u"br1"; }));
    QVERIFY(m->dirty()); // the derived trading name is saved 700 ms later
    QVERIFY(net([&] { return m->clientVat() == u"exempt"; }));
    QCOMPARE(fx.count("GET", "/api/documents/old"), 0);
    m->linesPart().openLine(0);
    QCOMPARE(m->linesPart().lineBuf().vat, QStringLiteral("exempt"));
    m->linesPart().cancelLine();
    // Picked by hand: a new client asks for no trading name.
    m->setBrandTouched(true);
    const int asked = fx.count("GET", "/api/business/names/for-client/c2");
    Async::waitFor(m->changeClient(abroad));
    settle();
    QCOMPARE(fx.count("GET", "/api/business/names/for-client/c2"), asked);
}

PELVO_TEST_GUILESS_MAIN(TestEditorModelLines)
#include "tst_editormodellines.moc"
