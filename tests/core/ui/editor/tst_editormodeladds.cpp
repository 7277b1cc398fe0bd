// The editor model's later additions over real sockets against the test
// server's drafts: a draft the server no longer has, practice documents, the
// count of accepted payments, the line save's pending mark, previews joined for
// the same content, the receipt hint, and signing out after the unsaved work.

#include "core/ui/EditorTestSupport.h"

#include "Core/ui/AppStores.h"
#include "Core/ui/editor/EditorStore.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"

#include <QTest>

using namespace EditorTest;
using std::chrono::milliseconds;

namespace {

QJsonArray addsLine(const char *price = "100")
{
    return QJsonArray{QJsonObject{{"description", QStringLiteral("שעת עבודה")}, {"quantity", 1},
                                  {"unitPrice", QString::fromLatin1(price)}, {"discountPct", 0},
                                  {"vatKind", "standard"}}};
}

std::shared_ptr<EditorModel> openPractice(EditorFixture &fx, const QString &id)
{
    auto model = std::make_shared<EditorModel>(fx.app(), id, true);
    fx.made.push_back(model);
    model->start();
    until([&] { return model->detail().has_value(); });
    until([&] { return model->linesPart().items().has_value(); });
    settle();
    return model;
}

} // namespace

class TestEditorModelAdds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }

    void goneOn404();
    void practiceDocument();
    void payCommitsCount();
    void lineSavePendingMark();
    void previewJoinsSameContent();
    void receiptHintFirst();
    void signOutSavesFirst();
    void signOutSavesTheOpenLine();
};

void TestEditorModelAdds::goneOn404()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    auto m = fx.make(QStringLiteral("nothere"));
    m->start();
    QVERIFY(until([&] { return m->gone(); }));
    QVERIFY(!m->loadError());
    QVERIFY(!m->detail());
    // Another failure is a load error, not gone.
    fx.f.server.on("GET", "/api/documents/broken", ScriptedReply::error(500, "boom", QStringLiteral("תקלה בשרת")));
    auto broken = fx.make(QStringLiteral("broken"));
    broken->start();
    QVERIFY(until([&] { return broken->loadError().has_value(); }));
    QVERIFY(!broken->gone());
}

void TestEditorModelAdds::practiceDocument()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("p1"), {}, addsLine());
    fx.seed(QStringLiteral("pEmpty"));
    FakeClock clock;
    auto m = openPractice(fx, QStringLiteral("p1"));
    QVERIFY(m->practice());
    // No next number asked.
    Async::waitFor(m->loadNextNumber(QStringLiteral("tax_invoice")));
    QCOMPARE(fx.count("GET", "/api/numbering/next"), 0);
    QVERIFY(!m->numberingPart().nextNumber());
    // No leave-time save registered: leaving the business sends nothing for it.
    m->setTitle(QStringLiteral("תרגול"));
    m->scheduleSave(60000);
    Async::waitFor(fx.app().saveUnsaved());
    QCOMPARE(fx.count("PUT", "/api/documents/p1"), 0);
    // The preview goes through the practice preview with the draft body.
    fx.f.server.on("POST", "/api/documents/practice/pdf",
                   ScriptedReply::bytes(200, QByteArrayLiteral("%PDF-1.4 practice"), "application/pdf"));
    const DocPdf pdf = Async::waitFor(m->previewPdf());
    QVERIFY(pdf.bytes.startsWith("%PDF"));
    const auto asked = fx.sent("POST", "/api/documents/practice/pdf");
    QCOMPARE(asked.size(), 1);
    QCOMPARE(bodyOf(asked[0]).value("title").toString(), QStringLiteral("תרגול"));
    QCOMPARE(fx.count("POST", "/api/documents/p1/preview-pdf"), 0);
    // Issuing only checks.
    m->mailPart().setSendEmail(false);
    m->numberingPart().setIssueDate(std::nullopt); // it started on today: with no date it is refused
    const EditorModel::IssueOutcome blocked = Async::waitFor(m->issue());
    QCOMPARE(blocked.kind, EditorModel::IssueOutcome::Kind::Failed); // no date
    QVERIFY(!blocked.text.isEmpty());
    QVERIFY(!blocked.offerLater);
    m->numberingPart().setIssueDate(israelToday());
    const EditorModel::IssueOutcome checked = Async::waitFor(m->issue());
    QCOMPARE(checked.kind, EditorModel::IssueOutcome::Kind::PracticeChecked);
    QCOMPARE(fx.count("POST", "/api/documents/p1/issue"), 0);
    QVERIFY(!m->issuing());
    m->setTitle(QString());
    m->scheduleSave(0); // nothing more to send on release
}

void TestEditorModelAdds::payCommitsCount()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("r1"), {{"type", "receipt"}});
    auto m = fx.open(QStringLiteral("r1"));
    QCOMPARE(m->paymentsPart().payCommits(), 0);
    QCOMPARE(m->paymentsPart().editPay(), 0);
    // Refused by the check: not counted.
    m->paymentsPart().editPayAmount(QString());
    m->paymentsPart().commitPay();
    QVERIFY(m->paymentsPart().payError().has_value());
    QCOMPARE(m->paymentsPart().payCommits(), 0);
    // Refused by the server: not counted.
    fx.f.server.queue("PUT", "/api/documents/r1", {ScriptedReply::error(409, "locked", QStringLiteral("נעול"))});
    m->paymentsPart().editPayAmount(QStringLiteral("100"));
    m->paymentsPart().commitPay();
    QVERIFY(until([&] { return m->paymentsPart().payError() == std::optional<QString>(QStringLiteral("נעול")); }));
    QCOMPARE(m->paymentsPart().payCommits(), 0);
    // Accepted: counted once.
    m->paymentsPart().commitPay();
    QVERIFY(until([&] { return m->paymentsPart().payCommits() == 1; }));
    QCOMPARE(m->paymentsPart().editPay(), -1);
    m->paymentsPart().openPay(m->paymentsPart().payments().size());
    m->paymentsPart().editPayAmount(QStringLiteral("20"));
    m->paymentsPart().commitPay();
    QVERIFY(until([&] { return m->paymentsPart().payCommits() == 2; }));
}

void TestEditorModelAdds::lineSavePendingMark()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {}, addsLine());
    auto m = fx.open(QStringLiteral("d1"));
    FakeClock clock;
    m->linesPart().openLine(0);
    QVERIFY(!m->linesPart().lineSavePending());
    // Typing a valid line: pending until its save has ended.
    m->linesPart().editLineDesc(QStringLiteral("שעת ייעוץ"));
    QVERIFY(m->linesPart().lineSavePending());
    clock.advance(milliseconds(300));
    m->linesPart().editLineDesc(QStringLiteral("שעת ייעוץ ארוכה")); // a newer schedule keeps the mark
    QVERIFY(m->linesPart().lineSavePending());
    clock.advance(milliseconds(700));
    QVERIFY(until([&] { return fx.count("PUT", "/api/documents/d1") == 1 && !m->linesPart().lineSavePending(); }));
    // A buffer that is no line schedules nothing; a cancel clears the mark at once.
    LineBuf bad = m->linesPart().lineBuf();
    bad.qty = QStringLiteral("x");
    m->linesPart().editLineBuf(bad);
    QVERIFY(!m->linesPart().lineSavePending());
    m->linesPart().editLineDesc(QStringLiteral("עוד"));
    LineBuf good = m->linesPart().lineBuf();
    good.qty = QStringLiteral("2");
    m->linesPart().editLineBuf(good);
    QVERIFY(m->linesPart().lineSavePending());
    m->linesPart().cancelLine();
    QVERIFY(!m->linesPart().lineSavePending());
}

void TestEditorModelAdds::previewJoinsSameContent()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {}, addsLine());
    auto m = fx.open(QStringLiteral("d1"));
    // Two asks while the first is on its way: one request, both answered.
    auto first = m->previewPdf();
    auto second = m->previewPdf();
    const DocPdf a = Async::waitFor(std::move(first));
    const DocPdf b = Async::waitFor(std::move(second));
    QCOMPARE(a.bytes, b.bytes);
    QCOMPARE(fx.count("POST", "/api/documents/d1/preview-pdf"), 1);
    // A failure reaches the joined call too (another date: another content).
    m->numberingPart().setIssueDate(israelToday().plusDays(-1));
    fx.f.server.queue("POST", "/api/documents/d1/preview-pdf",
                      {ScriptedReply::error(500, "pdf_failed", QStringLiteral("אין תצוגה"))});
    auto failing = m->previewPdf();
    auto joined = m->previewPdf();
    QCOMPARE(outcomeOf(std::move(failing)), QStringLiteral("pdf_failed"));
    QCOMPARE(outcomeOf(std::move(joined)), QStringLiteral("pdf_failed"));
    QCOMPARE(fx.count("POST", "/api/documents/d1/preview-pdf"), 2);
}

void TestEditorModelAdds::receiptHintFirst()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("inv"), {{"status", "issued"}}, addsLine("1000"));
    fx.seed(QStringLiteral("r1"), {{"type", "receipt"}, {"basedOnId", "inv"}});
    fx.seed(QStringLiteral("r2"), {{"type", "receipt"}, {"basedOnId", "inv"}});
    // A hint for another document stays and is not used.
    AppModelTest::setReceiptHint(fx.app(), EditorStore::ReceiptHint{QStringLiteral("elsewhere"), *Decimal::strict(u"5")});
    auto other = fx.open(QStringLiteral("r2"));
    QVERIFY(until([&] { return other->paymentsPart().payBuf().suggested; }));
    QVERIFY(other->paymentsPart().payBuf().amount != u"5");
    QVERIFY(AppStores::of(fx.app()).feature<EditorStore>().receiptHint().has_value());
    // This document's hint is taken first, then cleared.
    AppModelTest::setReceiptHint(fx.app(), EditorStore::ReceiptHint{QStringLiteral("r1"), *Decimal::strict(u"250")});
    auto m = fx.open(QStringLiteral("r1"));
    QVERIFY(until([&] { return m->paymentsPart().payBuf().suggested; }));
    QCOMPARE(m->paymentsPart().payBuf().amount, QStringLiteral("250"));
    QVERIFY(!AppStores::of(fx.app()).feature<EditorStore>().receiptHint());
}

void TestEditorModelAdds::signOutSavesFirst()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {}, addsLine());
    auto m = fx.open(QStringLiteral("d1"));
    fx.f.server.on("POST", "/api/auth/logout", ScriptedReply::json(200, QByteArrayLiteral("{}")));
    m->setTitle(QStringLiteral("לפני היציאה"));
    m->scheduleSave(60000);
    fx.app().logout();
    QVERIFY(until([&] { return fx.count("POST", "/api/auth/logout") == 1; }));
    // The unsaved title went before the logout request.
    int put = -1;
    int out = -1;
    const auto all = fx.f.server.requests();
    for (int i = 0; i < all.size(); ++i) {
        if (all[i].method == "PUT" && all[i].path() == "/api/documents/d1" && put < 0)
            put = i;
        if (all[i].method == "POST" && all[i].path() == "/api/auth/logout")
            out = i;
    }
    QVERIFY(put >= 0);
    QVERIFY(put < out);
    QCOMPARE(bodyOf(all[put]).value("title").toString(), QStringLiteral("לפני היציאה"));
}

void TestEditorModelAdds::signOutSavesTheOpenLine()
{
    EditorFixture fx;
    QVERIFY(fx.ready());
    fx.seed(QStringLiteral("d1"), {}, addsLine());
    auto m = fx.open(QStringLiteral("d1"));
    fx.f.server.on("POST", "/api/auth/logout", ScriptedReply::json(200, QByteArrayLiteral("{}")));
    FakeClock clock; // the line's autosave waits for a clock that does not move
    m->linesPart().openLine(1);
    LineBuf buf = m->linesPart().lineBuf();
    buf.desc = QStringLiteral("שורה שנכתבה לפני היציאה");
    buf.price = QStringLiteral("80");
    m->linesPart().editLineBuf(buf);
    QVERIFY(m->linesPart().lineSavePending());
    fx.app().logout();
    QVERIFY(until([&] { return fx.count("POST", "/api/auth/logout") == 1; }));
    int put = -1;
    int out = -1;
    const auto all = fx.f.server.requests();
    for (int i = 0; i < all.size(); ++i) {
        if (all[i].method == "PUT" && all[i].path() == "/api/documents/d1" && put < 0)
            put = i;
        if (all[i].method == "POST" && all[i].path() == "/api/auth/logout")
            out = i;
    }
    QVERIFY2(put >= 0 && put < out, "the typed line is saved before the session ends");
    const QJsonArray lines = bodyOf(all[put]).value("lines").toArray();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(1).toObject().value("description").toString(), QStringLiteral("שורה שנכתבה לפני היציאה"));
    QVERIFY(!m->linesPart().lineSavePending());
}

PELVO_TEST_GUILESS_MAIN(TestEditorModelAdds)
#include "tst_editormodeladds.moc"
