// Bank lines linked to a receipt, walked against the demo's first business on real
// sockets: two client transfers are linked to one receipt (the first is booked with
// the receipt's money, the second keeps its link on the line), then the receipt is
// voided from its page, or cancelled by a minus receipt. The bank page kept open,
// the page opened again, the line's window, the lines that need a document, the
// books' bank lines and the receipt's page tell one state: a voided receipt left
// the books and documents neither line, which need one again; a receipt cancelled
// by a minus receipt stays in the books with it, and both lines keep it.

#include "desktop/app/WalkBank.h"

#include "Core/data/api/BankApi.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/records/Doc.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/bank/BankModel.h"
#include "Core/ui/bank/BankRules.h"
#include "Desktop/Bank/BankTxWindow.h"
#include "Desktop/Bank/MBank.h"
#include "Desktop/Screens/MRouter.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"

#include <QTest>

using namespace AppTest;

namespace {

const QDateTime START(QDate(2026, 5, 12), QTime(7, 0), Qt::UTC);

enum class Undo {
    voided, // from its page
    minus,  // by a minus receipt
};

// The page's row of the line, as it holds it now.
std::optional<BankTx> rowOn(const MBank &page, const QString &id)
{
    for (const BankTx &t : page.model().rows())
        if (t.id == id)
            return t;
    return std::nullopt;
}

bool shows(const std::optional<BankTx> &t, const QString &receipt)
{
    return t && t->document && t->document->id == receipt;
}

} // namespace

Q_DECLARE_METATYPE(Undo)

class TestBankCancelWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        DemoCalendar::set(START);
    }
    void cleanupTestCase() { DemoCalendar::clear(); }
    void linesOfACancelledReceipt_data();
    void linesOfACancelledReceipt();
};

void TestBankCancelWalk::linesOfACancelledReceipt_data()
{
    QTest::addColumn<bool>("made"); // issued in the program, else one the demo has
    QTest::addColumn<Undo>("undo");
    QTest::addColumn<bool>("keeps"); // the lines keep the receipt
    QTest::newRow("issued here, voided") << true << Undo::voided << false;
    QTest::newRow("issued here, minus receipt") << true << Undo::minus << true;
    QTest::newRow("the demo's, voided") << false << Undo::voided << false;
    QTest::newRow("the demo's, minus receipt") << false << Undo::minus << true;
}

void TestBankCancelWalk::linesOfACancelledReceipt()
{
    QFETCH(bool, made);
    QFETCH(Undo, undo);
    QFETCH(bool, keeps);
    Fixture f;
    AppModel *app = readyDemo(f);
    QVERIFY(app);
    DocsApi &docs = apiOf<DocsApi>(*app);
    QString receipt;
    if (made) {
        const QString today = israelToday().toString();
        const QByteArray draft = QStringLiteral(R"({"type":"receipt","clientId":"c-demo-6",
            "payments":[{"methodKey":"transfer","amount":"1234","paidDate":"%1"}]})").arg(today).toUtf8();
        receipt = Async::waitFor(docs.createDocument(*JsonParser::parse(draft).asObj()));
        const QByteArray issue = QStringLiteral(R"({"issueDate":"%1"})").arg(today).toUtf8();
        Async::waitFor(issueDocument(docs, receipt, *JsonParser::parse(issue).asObj()));
    } else {
        for (const Doc &d : Async::waitFor(docs.documents()).items)
            if (receipt.isEmpty() && d.type == u"receipt" && d.status == u"issued")
                receipt = d.id;
    }
    QVERIFY(!receipt.isEmpty());

    // Two client transfers linked to it on the bank page.
    const QList<BankTx> rows = WalkBank::businessMoves(*app);
    QStringList lines;
    for (const BankTx &t : rows)
        if (lines.size() < 2 && t.credit && !t.document && !t.handled && !t.draftId && !t.name.isEmpty()
            && t.cheques.isEmpty())
            lines.append(t.id);
    QCOMPARE(lines.size(), 2);
    const QByteArray link = QStringLiteral(R"({"documentId":"%1"})").arg(receipt).toUtf8();
    for (const QString &line : std::as_const(lines)) {
        const BankTx linked = Async::waitFor(apiOf<BankApi>(*app).updateBankTx(line, *JsonParser::parse(link).asObj()));
        QVERIFY(shows(linked, receipt));
    }

    // The bank page open on every day, its window on the line that keeps its link.
    MRouter router;
    const auto open = [&](MBank &page) {
        BankFilters every;
        every.date = QStringLiteral("all");
        page.setFilters(every);
        page.resize(1300, 760);
        page.show();
    };
    MBank kept(*app, router);
    open(kept);
    QVERIFY(until([&] {
        return kept.model().loaded() && !kept.model().loading() && shows(rowOn(kept, lines.at(1)), receipt)
               && f.server.waitForIdle();
    }));
    kept.setOpen(lines.at(1));
    QVERIFY(kept.txWindow() && shows(kept.txWindow()->tx(), receipt));

    if (undo == Undo::voided)
        Async::waitFor(docs.voidReceipt(receipt, QStringLiteral("הונפקה בטעות")));
    else
        Async::waitFor(docs.minusReceipt(receipt, QStringLiteral("הונפקה בטעות"), false));

    // The receipt's page.
    const DocDetail page = Async::waitFor(docs.document(receipt));
    QCOMPARE(page.doc.status, undo == Undo::voided ? QStringLiteral("void") : QStringLiteral("cancelled"));
    QCOMPARE(bool(page.doc.rare().cancelledBy), undo == Undo::minus);

    // What the server says of the lines, and the lines that need a document.
    const QList<BankTx> after = WalkBank::businessMoves(*app);
    CashFilter need;
    need.period = QStringLiteral("all");
    need.status = QStringLiteral("need");
    const QList<BankTx> needing = Async::waitFor(apiOf<BankApi>(*app).bankTxPage(need, 0, 1000)).rows;
    const QList<JObj> waiting = WalkBank::waitingLines(*app);
    for (const QString &line : std::as_const(lines)) {
        const std::optional<BankTx> t = WalkBank::moveOf(after, line);
        QVERIFY(t);
        QVERIFY2(shows(t, receipt) == keeps, qPrintable(line));
        QVERIFY2(bool(t->document) == keeps, qPrintable(line));
        QVERIFY2(bool(WalkBank::moveOf(needing, line)) == !keeps, qPrintable(line));
        // The books take it as waiting for its document, or as the receipt's.
        const std::optional<JObj> l = WalkBank::lineOf(waiting, line.mid(3));
        if (!keeps)
            QVERIFY2(l && !l->boolean("handled"), qPrintable(line));
    }
    WalkBank::agrees(*app, "with the receipt undone");
    if (QTest::currentTestFailed())
        return;

    // The page kept open and its window follow; a page opened now says the same.
    QVERIFY2(until([&] {
                 return !kept.model().loading() && shows(rowOn(kept, lines.at(0)), receipt) == keeps
                        && shows(rowOn(kept, lines.at(1)), receipt) == keeps && kept.txWindow()
                        && shows(kept.txWindow()->tx(), receipt) == keeps && f.server.waitForIdle();
             }),
             "the bank page kept open, or its window, tells the line's receipt of before");
    MBank again(*app, router);
    open(again);
    QVERIFY(until([&] { return again.model().loaded() && !again.model().loading() && f.server.waitForIdle(); }));
    for (const QString &line : std::as_const(lines)) {
        const std::optional<BankTx> t = rowOn(again, line);
        QVERIFY2(t && shows(t, receipt) == keeps && bool(t->document) == keeps, qPrintable(line));
    }
}

PELVO_TEST_MAIN(TestBankCancelWalk)
#include "tst_demowalk_bankcancel.moc"
