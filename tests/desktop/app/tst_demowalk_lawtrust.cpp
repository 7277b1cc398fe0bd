// Client money set off against a fee document, walked through the program's models
// against the demo's law office on real sockets: the compensation settlement's fee
// and costs, and a fee offset, wait in the trust for their drafts, marked so on the
// case's page, in the cases list and in the register, and leave it as each document
// is issued (a draft deleted takes its offset with it), under a lost answer too; an
// offset pays what the case's invoice waits for by a receipt for it, and the case is
// paid and no longer late on every screen that shows it; an offset's document (the
// settlement's fee invoice among them) or a cost refund's receipt cancelled or
// voided gives the money back to the trust by a counter entry.

#include "core/ui/AppModelTestSupport.h"
#include "tests/DemoCalendar.h"
#include "desktop/app/WalkLaw.h"
#include "desktop/app/WalkCredit.h"
#include "desktop/app/WalkFirstPdf.h"
#include "tests/TestMain.h"
#include "tests/server/CutRelay.h"

#include "Core/data/ApiException.h"
#include "Core/data/api/CasesApi.h"
#include "Core/data/api/DocIssue.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/HomeApi.h"
#include "Core/data/records/CasesPage.h"
#include "Core/data/records/LegalCase.h"
#include "Core/data/records/TrustBook.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/cases/CaseModel.h"
#include "Core/ui/cases/CaseRules.h"
#include "Core/ui/cases/CaseWork.h"
#include "Core/ui/cases/CasesModel.h"
#include "Core/ui/cases/RegisterModel.h"
#include "Core/ui/cases/SettleModel.h"
#include "Core/ui/cases/TrustModel.h"
#include "Core/ui/cases/TrustRules.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/editor/EditorModel.h"
#include "Core/ui/home/HomeFigures.h"
#include "Core/ui/home/HomeModel.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <functional>

using namespace ModelTest;

namespace {

const QString TRUST_LAW = QString::fromLatin1(DemoService::LAW_BUSINESS);
// 28 December 2026, ten in the morning in Israel.
const QDateTime TRUST_DAY(QDate(2026, 12, 28), QTime(8, 0), Qt::UTC);



} // namespace

class TestLawTrustWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { beginDemoCase(f, TRUST_DAY); }
    void cleanup();
    void settlementLeavesTrustWithItsDocuments_data();
    void settlementLeavesTrustWithItsDocuments();
    void offsetGoesWithItsDraft();
    void offsetPaysWhatTheCaseWaitsFor_data();
    void offsetPaysWhatTheCaseWaitsFor();
    void offsetUndoneWithItsDocument_data();
    void offsetUndoneWithItsDocument();
    void offsetBillsTheWorkItTakes_data();
    void offsetBillsTheWorkItTakes();
    void movementCancelledWhileTheCaseHoldsIt_data();
    void movementCancelledWhileTheCaseHoldsIt();
    void depositPapersNameItsMoney();

private:
    bool open(CutRelay *relay = nullptr);
    // What each screen that shows a case's client money says of it: its page, its
    // row in the cases list and its entry in the register, with the movements still
    // waiting for their documents on the page and in the register.
    struct TrustShown
    {
        Decimal page, listed, registered;
        QStringList pendingOnPage, pendingInRegister; // kind=amount, newest first
    };
    TrustShown trustShown(const QString &caseId);
    // The case's trust and its purposes are what its movements left, a set-off still
    // waiting for its document aside.
    bool movesAddUp(const QString &caseId);
    // What each screen says the case waits for and how much of it is late: its page,
    // its row in the cases list, its client's documents, home's open charges and the
    // widget's, as "waiting/late" each, and whether the alerts hold its late alert.
    QString waitsShown(const QString &caseId);
    // The case's work as its page lists it: the states of its open hours, of its
    // office's open costs, and how many earlier hours, as "hours/costs/earlier".
    QString workShown(const QString &caseId);
    // The case's page opened, and its trust set off on the offset sheet with the fee
    // agreement attached and the client not told, the form as `fill` leaves it; `done`
    // holds the server's answer.
    void setOff(const QString &caseId, ModelPtr<CaseModel> &page, std::optional<CaseReply> &done,
                const std::function<void(TrustForm &)> &fill = {});

    std::unique_ptr<Fixture> f;
    AppModel *app = nullptr;
    WalkLaw::Editors editors;
};

void TestLawTrustWalk::cleanup()
{
    QVERIFY(editors.gone());
    QVERIFY(endDemoCase(f, app));
}

bool TestLawTrustWalk::open(CutRelay *relay)
{
    useMemoryDefaults();
    app = relay ? readyDemoThroughIn(*f, *relay, TRUST_LAW) : readyDemoIn(*f, TRUST_LAW);
    return app != nullptr;
}

TestLawTrustWalk::TrustShown TestLawTrustWalk::trustShown(const QString &caseId)
{
    TrustShown shown;
    ModelPtr<CaseModel> page(new CaseModel(*app, caseId));
    page->load();
    ModelPtr<RegisterModel> reg(new RegisterModel(*app));
    reg->load();
    // The list draws the page it holds at once, then reads it again: the page read now.
    // What was already on its way ends first (the cases store reads the page it holds
    // again after a change): a read of the list's own joins none of it.
    settle();
    const int lists = f->count("GET", "/api/cases");
    ModelPtr<CasesModel> list(new CasesModel(*app));
    list->load();
    if (!until([&] {
            return page->lcase().has_value() && reg->book().has_value() && f->count("GET", "/api/cases") > lists
                   && f->server.waitForIdle();
        }))
        return shown;
    settle();
    shown.page = page->lcase()->trust;
    for (const CaseMove &mv : page->lcase()->moves)
        if (mv.pending)
            shown.pendingOnPage << mv.kind + u'=' + plainAmount(mv.amount);
    for (const TrustByCase &c : reg->book()->byCase)
        if (c.caseId == caseId)
            shown.registered = c.total;
    const QList<RegisterRow> &rows = reg->book()->rows;
    for (auto r = rows.crbegin(); r != rows.crend(); ++r)
        if (r->caseId == caseId && r->pending)
            shown.pendingInRegister << r->kind + u'=' + plainAmount(r->amount);
    for (const LegalCase &row : list->page().value_or(CasesPage()).cases)
        if (row.id == caseId)
            shown.listed = row.trust;
    return shown;
}

bool TestLawTrustWalk::movesAddUp(const QString &caseId)
{
    const CaseReply one = Async::waitFor(apiOf<CasesApi>(*app).legalCase(caseId));
    if (!one.lcase)
        return false;
    const Decimal moved = WalkLaw::trustMoved(*one.lcase);
    const Decimal byPurpose = WalkLaw::trustByPurpose(*one.lcase);
    if (moved != one.lcase->trust || (!one.lcase->trustBy.isEmpty() && byPurpose != one.lcase->trust)) {
        qWarning("%s: moves %s, purposes %s, trust %s", qPrintable(caseId), qPrintable(plainAmount(moved)),
                 qPrintable(plainAmount(byPurpose)), qPrintable(plainAmount(one.lcase->trust)));
        return false;
    }
    return true;
}

QString TestLawTrustWalk::waitsShown(const QString &caseId)
{
    ApiCore &api = *f->api;
    ModelPtr<CaseModel> page(new CaseModel(*app, caseId));
    page->load();
    ModelPtr<HomeModel> home(new HomeModel(*app));
    home->load();
    settle();
    const int lists = f->count("GET", "/api/cases");
    ModelPtr<CasesModel> list(new CasesModel(*app));
    list->load();
    if (!until([&] {
            return page->lcase().has_value() && home->docs().has_value() && f->count("GET", "/api/cases") > lists
                   && f->server.waitForIdle();
        }))
        return QStringLiteral("<not read>");
    settle();
    const LegalCase &shown = *page->lcase();
    const auto pair = [](const Decimal &waiting, const Decimal &late) -> QString { return plainAmount(waiting) + u'/' + plainAmount(late); };
    QStringList said{QStringLiteral("page ") + pair(shown.waiting, shown.late)};
    const CasesPage cases = list->page().value_or(CasesPage());
    for (const LegalCase &row : cases.cases)
        if (row.id == caseId)
            said << QStringLiteral("list ") + pair(row.waiting, row.late);
    const bool alerted = std::any_of(cases.alerts.cbegin(), cases.alerts.cend(),
                                     [&](const CaseAlert &a) { return a.kind != u"month" && a.caseId == caseId; });
    said << QStringLiteral("alert ") + (alerted ? QStringLiteral("yes") : QStringLiteral("no"));
    Decimal owed;
    for (const Doc &d : Async::waitFor(api.client<DocsApi>().documents(shown.clientId)).items)
        owed += openAmountOf(d);
    said << QStringLiteral("client ") + plainAmount(owed);
    // Home and the widget sum every client's open charges: what the case waits for
    // is the office's only change here, so they say the sum less what it paid.
    const HomeFigures figures = HomeFigures::of(*home->docs(), std::nullopt, 12, true, {}, israelToday(), false, false);
    said << QStringLiteral("home ") + plainAmount(figures.openSum);
    const JObj widget = Async::waitFor(api.client<HomeApi>().widgetSummary());
    said << QStringLiteral("widget ") + widget.member(u"open")->literal();
    return said.join(u' ');
}

void TestLawTrustWalk::settlementLeavesTrustWithItsDocuments_data()
{
    QTest::addColumn<bool>("settleLost");
    QTest::addColumn<bool>("issueLost");
    QTest::newRow("answered") << false << false;
    QTest::newRow("the settlement's answer lost") << true << false;
    QTest::newRow("the invoice's answer lost") << false << true;
}

// Yael Barak's compensation of 185,000 settled: the fee (25 % and its VAT, 54,575)
// and the costs (1,200) are set off against it as drafts, and the money stays in
// the trust, the set-offs marked as waiting, on the case's page, the cases list and
// the register alike. Each leaves the trust when its own document is issued, and
// the client's share offered for the transfer is 129,225 throughout. A lost answer
// of either write ends in the same state once the screens read again, the
// settlement's sheet ending as answered once it finds the settlement made. The fee's
// invoice then cancelled by a credit note gives its set-off back to the trust, and
// the client's share holds it; the costs' receipt cancelled gives their refund back,
// the costs owed again.
void TestLawTrustWalk::settlementLeavesTrustWithItsDocuments()
{
    QFETCH(bool, settleLost);
    QFETCH(bool, issueLost);
    CutRelay relay;
    QVERIFY(open(&relay));
    const QString id = QStringLiteral("case-4");
    const auto shows = [&](const char *trust, const QStringList &pending) {
        const TrustShown s = trustShown(id);
        const QString seen = plainAmount(s.page) + u'/' + plainAmount(s.listed) + u'/' + plainAmount(s.registered) + u' '
                             + s.pendingOnPage.join(u',') + u'/' + s.pendingInRegister.join(u',');
        const QString want = QStringLiteral("%1/%1/%1 %2/%2").arg(QLatin1String(trust), pending.join(u','));
        if (seen != want)
            qWarning("%s shown, %s wanted", qPrintable(seen), qPrintable(want));
        return seen == want;
    };
    QVERIFY(shows("185000", {}));

    ModelPtr<CaseModel> page(new CaseModel(*app, id));
    page->load();
    QVERIFY(until([&] { return page->lcase().has_value(); }));
    ModelPtr<SettleModel> sheet(new SettleModel(*app, *page->lcase()));
    sheet->attach(QByteArray("%PDF-1.4\n%%EOF\n"), QStringLiteral("הסכם ברק.pdf"), [](const CaseReply &) {});
    QVERIFY(until([&] { return !sheet->busy() && sheet->agreement().has_value(); }));
    if (settleLost)
        relay.cutNextWrite();
    std::optional<CaseReply> done;
    sheet->settle([&](const CaseReply &r) { done = r; });
    QVERIFY(until([&] { return !sheet->busy(); }));
    QCOMPARE(relay.cuts(), settleLost ? 1 : 0);
    // Its answer lost, the sheet read the case again, found the settlement and
    // ended as an answered one does, with the same two drafts.
    QCOMPARE(sheet->error(), std::optional<QString>());
    QVERIFY(done && done->docs.size() == 2);
    QCOMPARE(done->docs.first(), done->lcase->settle->last->feeDocId);
    // The page reads again after the settlement, answered or not.
    QVERIFY(until([&] { return page->lcase() && page->lcase()->settle && page->lcase()->settle->last; }));
    QCOMPARE(f->count("POST", "/api/cases/case-4/settle"), 1);
    QVERIFY(shows("185000", {"costs=1200", "offset=54575"}));
    const LegalCase drafted = *page->lcase();
    QCOMPARE(plainAmount(caseReleased(drafted)), QStringLiteral("0"));
    QCOMPARE(plainAmount(drafted.settle->transfer), QStringLiteral("129225"));
    QString receiptId;
    for (const CaseMove &mv : drafted.moves) {
        QCOMPARE(trustMoveNote(mv, QStringLiteral("יתרה {0}")) == trustPendingNote(), mv.pending);
        if (mv.kind == u"costs")
            receiptId = mv.docId;
        if (mv.kind == u"offset")
            QCOMPARE(mv.docId, drafted.settle->last->feeDocId);
    }
    QVERIFY(!receiptId.isEmpty());
    QVERIFY(movesAddUp(id));

    // The fee's tax invoice issued: its set-off leaves the trust, the costs still wait.
    const auto invoice = editors.open(*app, drafted.settle->last->feeDocId);
    QVERIFY(invoice);
    invoice->numberingPart().setIssueDate(israelToday());
    invoice->mailPart().setSendEmail(false);
    if (issueLost)
        relay.cutNextWrite();
    const EditorModel::IssueOutcome issued = Async::waitFor(invoice->issue());
    QCOMPARE(relay.cuts(), (settleLost ? 1 : 0) + (issueLost ? 1 : 0));
    // Its answer lost, the editor reads the document again and finds it issued.
    QVERIFY2(issued.kind == EditorModel::IssueOutcome::Kind::Issued, qPrintable(issued.text));
    QVERIFY(until([&] { return page->lcase() && page->lcase()->trust == WalkLaw::dec("130425"); }));
    QVERIFY(shows("130425", {"costs=1200"}));
    const auto posted = std::find_if(page->lcase()->moves.cbegin(), page->lcase()->moves.cend(),
                                     [](const CaseMove &mv) { return mv.kind == u"offset"; });
    QVERIFY(posted != page->lcase()->moves.cend());
    QCOMPARE(plainAmount(posted->balance), QStringLiteral("130425"));
    QCOMPARE(posted->date, israelToday().toString());
    QCOMPARE(plainAmount(page->lcase()->settle->transfer), QStringLiteral("129225"));
    QVERIFY(movesAddUp(id));

    // The costs' receipt issued: what is left is the client's share.
    const auto receipt = editors.open(*app, receiptId);
    QVERIFY(receipt);
    receipt->numberingPart().setIssueDate(israelToday());
    receipt->mailPart().setSendEmail(false);
    QCOMPARE(int(Async::waitFor(receipt->issue()).kind), int(EditorModel::IssueOutcome::Kind::Issued));
    QVERIFY(until([&] { return page->lcase() && page->lcase()->trust == WalkLaw::dec("129225"); }));
    QVERIFY(shows("129225", {}));
    QCOMPARE(plainAmount(caseReleased(*page->lcase())), QStringLiteral("55775"));
    QCOMPARE(plainAmount(page->lcase()->settle->transfer), QStringLiteral("129225"));
    QVERIFY(movesAddUp(id));

    // The fee's tax invoice cancelled by a credit note: its set-off comes back to the
    // trust by a counter entry, and what the client is to be paid holds it too.
    QString note;
    QVERIFY2(!WalkCredit::cancelWithCredit(*app, *f->api, drafted.settle->last->feeDocId, &note).isEmpty(), qPrintable(note));
    // The case's page, open all along, follows.
    QVERIFY(until([&] { return page->lcase() && page->lcase()->trust == WalkLaw::dec("183800"); }));
    QVERIFY(shows("183800", {}));
    const CaseReply undone = Async::waitFor(apiOf<CasesApi>(*app).legalCase(id));
    QVERIFY(undone.lcase && undone.lcase->settle);
    QStringList offsets;
    for (const CaseMove &mv : undone.lcase->moves)
        if (mv.kind == u"offset" || mv.kind == u"reverse")
            offsets << mv.kind + u'=' + plainAmount(mv.amount) + (mv.reversed ? QStringLiteral(" reversed") : QString());
    QCOMPARE(offsets, (QStringList{QStringLiteral("reverse=54575"), QStringLiteral("offset=54575 reversed")}));
    QCOMPARE(plainAmount(undone.lcase->settle->transfer), QStringLiteral("183800"));
    QVERIFY(movesAddUp(id));

    // The costs' receipt cancelled by a minus receipt: their refund comes back to the
    // trust the same way, and the client owes the costs again.
    Async::waitFor(f->api->client<DocsApi>().minusReceipt(receiptId, QStringLiteral("ההוצאות לא שולמו מהפיצויים"), false));
    QVERIFY(until([&] { return page->lcase() && page->lcase()->trust == WalkLaw::dec("185000"); }));
    QVERIFY(shows("185000", {}));
    const CaseReply costsBack = Async::waitFor(apiOf<CasesApi>(*app).legalCase(id));
    QVERIFY(costsBack.lcase);
    QCOMPARE(plainAmount(costsBack.lcase->costs), QStringLiteral("1200"));
    QCOMPARE(std::count_if(costsBack.lcase->moves.cbegin(), costsBack.lcase->moves.cend(),
                           [](const CaseMove &mv) { return mv.kind == u"costs" && mv.reversed; }),
             qsizetype(1));
    QVERIFY(movesAddUp(id));
}

void TestLawTrustWalk::setOff(const QString &caseId, ModelPtr<CaseModel> &page, std::optional<CaseReply> &done,
                              const std::function<void(TrustForm &)> &fill)
{
    page.reset(new CaseModel(*app, caseId));
    page->load();
    QVERIFY(until([&] { return page->lcase().has_value(); }));
    ModelPtr<TrustModel> sheet(new TrustModel(*app, *page->lcase(), false, QStringLiteral("offset")));
    sheet->attach(QByteArray("%PDF-1.4\n%%EOF\n"), QStringLiteral("הסכם כהן.pdf"), [](const CaseReply &) {});
    QVERIFY(until([&] { return !sheet->busy() && sheet->form().agreement.has_value(); }));
    TrustForm form = sheet->form();
    if (fill)
        fill(form);
    form.notify = false;
    sheet->setForm(form);
    sheet->save([&](const CaseReply &r) { done = r; });
    QVERIFY(until([&] { return !sheet->busy(); }));
    QVERIFY2(done && done->lcase, qPrintable(sheet->error().value_or(QString())));
}

// A fee offset opens its draft and waits for it: the money stays in the trust until
// the draft is issued, and a draft deleted takes its offset with it.
void TestLawTrustWalk::offsetGoesWithItsDraft()
{
    QVERIFY(open());
    ApiCore &api = *f->api;
    const QString id = QStringLiteral("case-1");
    Async::waitFor(api.client<CasesApi>().caseFileUpload(id, QStringLiteral("הסכם כהן.pdf"), QString(),
                                                         QStringLiteral("application/pdf"), QByteArray("%PDF-1.4\n%%EOF\n"),
                                                         QStringLiteral("agreement")));
    const auto offset = [&](const char *key) {
        const CaseReply r = Async::waitFor(api.client<CasesApi>().caseTrust(
            id, obj({{"kind", "offset"}, {"amount", "1000"}, {"notify", false}, {"key", QString::fromLatin1(key)}})));
        return r.docs.value(0);
    };
    const auto shown = [&]() -> QString {
        const TrustShown s = trustShown(id);
        return plainAmount(s.page) + u'/' + plainAmount(s.listed) + u'/' + plainAmount(s.registered) + u' '
               + s.pendingOnPage.join(u',') + u'/' + s.pendingInRegister.join(u',');
    };
    const QString first = offset("walk-offset-1");
    QVERIFY(!first.isEmpty());
    QCOMPARE(shown(), QStringLiteral("12000/12000/12000 offset=1000/offset=1000"));
    // Only what no set-off waits for may be drawn.
    QCOMPARE(WalkLaw::refusal(api.client<CasesApi>().caseTrust(id, obj({{"kind", "refund"}, {"amount", "11500"},
                                                                   {"purpose", "fees"}, {"key", "walk-refund-all"}}))),
             QStringLiteral("אין מספיק כסף בפיקדון לתנועה הזאת (יתרה \u200E₪11,000)."));
    QVERIFY(movesAddUp(id));
    Async::waitFor(api.client<DocsApi>().deleteDocument(first));
    QCOMPARE(shown(), QStringLiteral("12000/12000/12000 /"));
    QVERIFY(movesAddUp(id));
    const QString second = offset("walk-offset-2");
    Async::waitFor(issueDocument(api.client<DocsApi>(), second, obj({{"issueDate", israelToday().toString()}})));
    QCOMPARE(shown(), QStringLiteral("11000/11000/11000 /"));
    QVERIFY(movesAddUp(id));
}

void TestLawTrustWalk::offsetPaysWhatTheCaseWaitsFor_data()
{
    QTest::addColumn<QString>("offered"); // empty: the fees to bill the sheet proposes
    QTest::addColumn<QStringList>("made"); // type=total, in the answer's order
    QTest::addColumn<QString>("waitingAfter");
    QTest::addColumn<QString>("unbilledAfter");
    QTest::addColumn<QString>("trustAfter");
    // Case 1 holds 12,000 for fees and waits for its late invoice of 4,680 and for
    // 3,858.60 of fees no document holds yet.
    QTest::newRow("the whole fees to bill") << QString() << QStringList{"tax_receipt=3858.6", "receipt=4680"} << "0"
                                            << "0" << "3461.4";
    QTest::newRow("the invoice and part of the fee") << "6000" << QStringList{"tax_receipt=1320", "receipt=4680"} << "0"
                                                     << "2538.6" << "6000";
    QTest::newRow("part of the invoice") << "1000" << QStringList{"receipt=1000"} << "3680" << "3858.6" << "11000";
}

// The client's money in trust set off against the fees on the sheet, as the lawyer
// fills it: what the case's issued invoice still waits for is paid by a receipt for
// it (the invoice holds its VAT already), and only the fee no document holds yet
// goes on a tax invoice-receipt. The money waits in the trust until the drafts are
// issued, each with the next number of its series; then the case waits for what is
// left, late while anything is, on its page, in the cases list and its alerts, on its
// client's page, home and the widget alike.
void TestLawTrustWalk::offsetPaysWhatTheCaseWaitsFor()
{
    QFETCH(QString, offered);
    QFETCH(QStringList, made);
    QFETCH(QString, waitingAfter);
    QFETCH(QString, unbilledAfter);
    QFETCH(QString, trustAfter);
    QVERIFY(open());
    ApiCore &api = *f->api;
    const QString id = QStringLiteral("case-1");
    const QString before = waitsShown(id);
    // Home and the widget count the other clients' charges too.
    const QString home = before.section(QStringLiteral("home "), 1).section(u' ', 0, 0);
    QCOMPARE(before, QStringLiteral("page 4680/4680 list 4680/4680 alert yes client 4680 home %1 widget %1").arg(home));

    ModelPtr<CaseModel> page;
    std::optional<CaseReply> done;
    setOff(id, page, done, [&](TrustForm &form) {
        form.offAmt = offered.isEmpty() ? std::nullopt : std::optional<QString>(offered);
    });
    if (QTest::currentTestFailed())
        return;
    QStringList drafts;
    for (const QString &doc : done->docs) {
        const DocDetail d = Async::waitFor(api.client<DocsApi>().document(doc));
        QCOMPARE(d.doc.status, QStringLiteral("draft"));
        drafts << d.doc.type + u'=' + plainAmount(d.doc.total);
    }
    QCOMPARE(drafts, made);
    QCOMPARE(plainAmount(done->lcase->trust), QStringLiteral("12000"));
    QCOMPARE(waitsShown(id), before);

    for (const QString &doc : done->docs) {
        const auto draft = editors.open(*app, doc);
        QVERIFY(draft);
        draft->numberingPart().setIssueDate(israelToday());
        draft->mailPart().setSendEmail(false);
        const EditorModel::IssueOutcome issued = Async::waitFor(draft->issue());
        QVERIFY2(issued.kind == EditorModel::IssueOutcome::Kind::Issued, qPrintable(issued.text));
    }
    // Each took the next number of its series: the documents list has no number of a
    // type twice.
    QStringList numbers;
    for (const Doc &d : Async::waitFor(api.client<DocsApi>().documents()).items) {
        const QString number = d.type + u' ' + d.numberText.value_or(QString::number(d.number.value_or(0)));
        QVERIFY2(d.status == u"draft" || !numbers.contains(number), qPrintable(number + QStringLiteral(" twice")));
        numbers << number;
    }
    const QString left = plainAmount(*Decimal::strict(home) - WalkLaw::dec("4680") + *Decimal::strict(waitingAfter));
    QCOMPARE(waitsShown(id), QStringLiteral("page %1/%1 list %1/%1 alert %2 client %1 home %3 widget %3")
                                 .arg(waitingAfter, waitingAfter == u"0" ? QStringLiteral("no") : QStringLiteral("yes"), left));
    const TrustShown trust = trustShown(id);
    QCOMPARE(plainAmount(trust.page) + u'/' + plainAmount(trust.listed) + u'/' + plainAmount(trust.registered),
             QStringLiteral("%1/%1/%1").arg(trustAfter));
    QVERIFY(movesAddUp(id));
    const CaseReply after = Async::waitFor(apiOf<CasesApi>(*app).legalCase(id));
    QVERIFY(after.lcase);
    QCOMPARE(plainAmount(after.lcase->unbilled), unbilledAfter);
}

void TestLawTrustWalk::offsetUndoneWithItsDocument_data()
{
    QTest::addColumn<QString>("undo");      // "credit": the fee's invoice-receipt; "minus", "void": the receipt
    QTest::addColumn<QString>("trustAfter");
    QTest::addColumn<QString>("counter");   // the counter entry's amount
    QTest::addColumn<QString>("unbilledAfter");
    QTest::addColumn<QString>("waitingAfter");
    // Case 1's whole fees set off: 3,858.60 of fee on a tax invoice-receipt and its
    // invoice's 4,680 by a receipt, leaving 3,461.40 in the trust.
    QTest::newRow("the fee's invoice-receipt credited") << "credit" << "7320" << "3858.6" << "3858.6" << "0";
    QTest::newRow("the receipt cancelled by a minus receipt") << "minus" << "8141.4" << "4680" << "0" << "4680";
    QTest::newRow("the receipt voided") << "void" << "8141.4" << "4680" << "0" << "4680";
}

// A fee offset issued is undone with its document, as its sheet tells the lawyer:
// the fee's invoice-receipt cancelled by a credit note, or the receipt that paid the
// case's invoice cancelled or voided, gives the money back to the trust by a counter
// entry beside the offset (both stay in the register), and what the document billed
// or paid waits again: the fee to be billed, or the invoice to be paid, late as it
// was. The case's page, the cases list, the register, the client's page, home and
// the widget all say so.
void TestLawTrustWalk::offsetUndoneWithItsDocument()
{
    QFETCH(QString, undo);
    QFETCH(QString, trustAfter);
    QFETCH(QString, counter);
    QFETCH(QString, unbilledAfter);
    QFETCH(QString, waitingAfter);
    QVERIFY(open());
    ApiCore &api = *f->api;
    const QString id = QStringLiteral("case-1");
    const QString before = waitsShown(id);
    const QString home = before.section(QStringLiteral("home "), 1).section(u' ', 0, 0);

    ModelPtr<CaseModel> page;
    std::optional<CaseReply> done;
    setOff(id, page, done);
    if (QTest::currentTestFailed())
        return;
    QString feeDoc, receipt;
    for (const QString &doc : done->docs) {
        const auto draft = editors.open(*app, doc);
        QVERIFY(draft);
        (draft->detail()->doc.type == u"receipt" ? receipt : feeDoc) = doc;
        draft->numberingPart().setIssueDate(israelToday());
        draft->mailPart().setSendEmail(false);
        const EditorModel::IssueOutcome issued = Async::waitFor(draft->issue());
        QVERIFY2(issued.kind == EditorModel::IssueOutcome::Kind::Issued, qPrintable(issued.text));
    }
    QVERIFY(!feeDoc.isEmpty() && !receipt.isEmpty());
    const TrustShown paid = trustShown(id);
    QCOMPARE(plainAmount(paid.page) + u'/' + plainAmount(paid.listed) + u'/' + plainAmount(paid.registered),
             QStringLiteral("3461.4/3461.4/3461.4"));

    if (undo == u"credit") {
        QString note;
        QVERIFY2(!WalkCredit::cancelWithCredit(*app, api, feeDoc, &note).isEmpty(), qPrintable(note));
    } else if (undo == u"minus") {
        Async::waitFor(api.client<DocsApi>().minusReceipt(receipt, QStringLiteral("הכסף הוחזר לפיקדון"), false));
    } else {
        Async::waitFor(api.client<DocsApi>().voidReceipt(receipt, QStringLiteral("נרשמה בטעות")));
    }
    const QString undone = undo == u"credit" ? feeDoc : receipt;
    // The case's page, open all along, follows.
    QVERIFY(until([&] { return page->lcase() && plainAmount(page->lcase()->trust) == trustAfter; }));

    const TrustShown trust = trustShown(id);
    QCOMPARE(plainAmount(trust.page) + u'/' + plainAmount(trust.listed) + u'/' + plainAmount(trust.registered),
             QStringLiteral("%1/%1/%1").arg(trustAfter));
    QVERIFY(movesAddUp(id));
    const CaseReply after = Async::waitFor(apiOf<CasesApi>(*app).legalCase(id));
    QVERIFY(after.lcase);
    QStringList offsets;
    for (const CaseMove &mv : after.lcase->moves) {
        if (mv.kind == u"offset")
            offsets << plainAmount(mv.amount) + (mv.reversed ? QStringLiteral(" reversed") : QString());
        if (mv.kind == u"reverse")
            offsets << QStringLiteral("counter ") + plainAmount(mv.amount) + u' ' + mv.reversesKind;
    }
    const QString feeLine = QStringLiteral("3858.6") + (undo == u"credit" ? QStringLiteral(" reversed") : QString());
    const QString payLine = QStringLiteral("4680") + (undo == u"credit" ? QString() : QStringLiteral(" reversed"));
    QCOMPARE(offsets, (QStringList{QStringLiteral("counter %1 offset").arg(counter), payLine, feeLine}));
    // The register lists the counter entry once, beside the offset it cancels.
    ModelPtr<RegisterModel> reg(new RegisterModel(*app));
    reg->load();
    QVERIFY(until([&] { return reg->book().has_value(); }));
    const QList<RegisterRow> &rows = reg->book()->rows;
    QCOMPARE(std::count_if(rows.cbegin(), rows.cend(),
                           [&](const RegisterRow &r) { return r.caseId == id && r.kind == u"reverse"; }),
             qsizetype(1));
    QCOMPARE(plainAmount(after.lcase->unbilled), unbilledAfter);
    const QString left = plainAmount(*Decimal::strict(home) - WalkLaw::dec("4680") + *Decimal::strict(waitingAfter));
    QCOMPARE(waitsShown(id), QStringLiteral("page %1/%1 list %1/%1 alert %2 client %1 home %3 widget %3")
                                 .arg(waitingAfter, waitingAfter == u"0" ? QStringLiteral("no") : QStringLiteral("yes"), left));
    // Read again, the case undoes the offset no second time.
    QCOMPARE(plainAmount(Async::waitFor(apiOf<CasesApi>(*app).legalCase(id)).lcase->trust), trustAfter);
    QCOMPARE(Async::waitFor(api.client<DocsApi>().document(undone)).doc.status, undo == u"void" ? QStringLiteral("void") : QStringLiteral("cancelled"));
}

QString TestLawTrustWalk::workShown(const QString &caseId)
{
    // A read already on its way may have left before the last write: it ends first,
    // so that this page's read is its own.
    if (!settle())
        return QString();
    ModelPtr<CaseModel> page(new CaseModel(*app, caseId));
    page->load();
    if (!until([&] { return page->lcase().has_value(); }))
        return QString();
    QStringList hours, costs;
    for (const CaseTime &t : caseOpenHours(*page->lcase()))
        hours << t.state;
    for (const CaseCost &x : caseOfficeCosts(*page->lcase()))
        costs << x.state;
    return hours.join(u' ') + u'/' + costs.join(u' ') + u'/' + QString::number(caseEarlierHours(*page->lcase()).size());
}

void TestLawTrustWalk::offsetBillsTheWorkItTakes_data()
{
    QTest::addColumn<QString>("then"); // "issue", "delete", "credit": what becomes of the fee's draft
    QTest::addColumn<QString>("workAfter");
    QTest::addColumn<QString>("unbilledAfter");
    // Case 1's fees to bill are three open hours and the office's courier cost, and
    // it has one hour billed before.
    QTest::newRow("its draft issued") << "issue" << "//4" << "0";
    QTest::newRow("its draft deleted") << "delete" << "open open open/open/1" << "3858.6";
    QTest::newRow("its invoice-receipt credited") << "credit" << "open open open/open/1" << "3858.6";
}

// The whole fees to bill set off from the trust: the fee's draft bills the case's
// open hours and its office's cost, so its page lists them as the draft's, no longer
// to delete nor to bill again, and once the draft is issued among the earlier hours,
// billed. The draft deleted, or its invoice-receipt cancelled by a credit note, gives
// them back to be billed, with the fee they make counted once.
void TestLawTrustWalk::offsetBillsTheWorkItTakes()
{
    QFETCH(QString, then);
    QFETCH(QString, workAfter);
    QFETCH(QString, unbilledAfter);
    QVERIFY(open());
    ApiCore &api = *f->api;
    const QString id = QStringLiteral("case-1");
    QCOMPARE(workShown(id), QStringLiteral("open open open/open/1"));
    ModelPtr<CaseModel> page;
    std::optional<CaseReply> done;
    setOff(id, page, done);
    if (QTest::currentTestFailed())
        return;
    QString feeDoc;
    for (const QString &doc : done->docs) {
        if (Async::waitFor(api.client<DocsApi>().document(doc)).doc.type == u"tax_receipt")
            feeDoc = doc;
    }
    QVERIFY(!feeDoc.isEmpty());
    QCOMPARE(workShown(id), QStringLiteral("draft draft draft/draft/1"));
    // Nothing is left for a bill of its own.
    QVERIFY(issueOpenHours(*Async::waitFor(apiOf<CasesApi>(*app).legalCase(id)).lcase).isEmpty());

    if (then == u"delete") {
        Async::waitFor(api.client<DocsApi>().deleteDocument(feeDoc));
    } else {
        const auto draft = editors.open(*app, feeDoc);
        QVERIFY(draft);
        draft->numberingPart().setIssueDate(israelToday());
        draft->mailPart().setSendEmail(false);
        const EditorModel::IssueOutcome issued = Async::waitFor(draft->issue());
        QVERIFY2(issued.kind == EditorModel::IssueOutcome::Kind::Issued, qPrintable(issued.text));
        if (then == u"credit") {
            QString note;
            QVERIFY2(!WalkCredit::cancelWithCredit(*app, api, feeDoc, &note).isEmpty(), qPrintable(note));
        }
    }
    QCOMPARE(workShown(id), workAfter);
    const CaseReply after = Async::waitFor(apiOf<CasesApi>(*app).legalCase(id));
    QVERIFY(after.lcase);
    QCOMPARE(plainAmount(after.lcase->unbilled), unbilledAfter);
    QVERIFY(movesAddUp(id));
}

void TestLawTrustWalk::movementCancelledWhileTheCaseHoldsIt_data()
{
    QTest::addColumn<QString>("deposited"); // a deposit made first, "" for none
    QTest::addColumn<QString>("cancelled"); // "new": that deposit; else a seeded movement's id
    QTest::addColumn<QString>("refusal");   // "" when the counter entry is made
    QTest::addColumn<QString>("trustAfter");
    // Case 1 holds 12,000 of fees: its deposit of 15,000 less the court fee of 3,000
    // paid from it.
    QTest::newRow("a deposit the case holds whole") << "2500" << "new" << "" << "12000";
    QTest::newRow("the court fee paid from it comes back") << "" << "m-2" << "" << "15000";
    QTest::newRow("a deposit the case holds exactly") << "3000" << "m-1" << "" << "0";
    QTest::newRow("a deposit part of which went out")
        << "" << "m-1" << QStringLiteral("אין מספיק כסף בפיקדון לביטול ההפקדה (יתרה \u200E₪12,000).") << "12000";
    QTest::newRow("a deposit the case holds but for an agora")
        << "2999.99" << "m-1" << QStringLiteral("אין מספיק כסף בפיקדון לביטול ההפקדה (יתרה \u200E₪14,999.99).")
        << "14999.99";
}

// A movement cancelled by a counter entry from its sheet, as the lawyer cancels one
// recorded by mistake: money that went out comes back, and money that came in goes
// out again only while the case still holds it. A deposit part of which was already
// paid out is refused with the balance the case holds, and the case's page, the cases
// list and the register keep that balance, never one below nothing.
void TestLawTrustWalk::movementCancelledWhileTheCaseHoldsIt()
{
    QFETCH(QString, deposited);
    QFETCH(QString, cancelled);
    QFETCH(QString, refusal);
    QFETCH(QString, trustAfter);
    QVERIFY(open());
    ApiCore &api = *f->api;
    const QString id = QStringLiteral("case-1");
    QString moveId = cancelled;
    if (!deposited.isEmpty()) {
        const CaseReply made = Async::waitFor(api.client<CasesApi>().caseTrust(
            id, obj({{"kind", "deposit"}, {"amount", deposited}, {"movedOn", israelToday().toString()},
                     {"party", QStringLiteral("משה כהן")}, {"purpose", "fees"}, {"key", "walk-deposit"}})));
        QVERIFY(made.lcase && !made.lcase->moves.isEmpty());
        if (cancelled == u"new")
            moveId = made.lcase->moves.first().id;
    }
    ModelPtr<CaseModel> page(new CaseModel(*app, id));
    page->load();
    QVERIFY(until([&] { return page->lcase().has_value(); }));
    const auto move = std::find_if(page->lcase()->moves.cbegin(), page->lcase()->moves.cend(),
                                   [&](const CaseMove &mv) { return mv.id == moveId; });
    QVERIFY(move != page->lcase()->moves.cend());
    ModelPtr<TrustLineModel> sheet(new TrustLineModel(*app, *page->lcase(), *move));
    QVERIFY(sheet->canUndo());
    sheet->setWhy(QStringLiteral("נרשם בטעות"));
    std::optional<CaseReply> done;
    sheet->reverse([&](const CaseReply &r) { done = r; });
    QVERIFY(until([&] { return !sheet->busy(); }));
    if (refusal.isEmpty()) {
        QVERIFY2(done && done->lcase, qPrintable(sheet->error().value_or(QString())));
        QVERIFY(trustReversedIn(*done->lcase, moveId));
    } else {
        QVERIFY(!done);
        QCOMPARE(sheet->error(), std::optional<QString>(refusal));
    }
    const TrustShown shown = trustShown(id);
    QCOMPARE(plainAmount(shown.page) + u'/' + plainAmount(shown.listed) + u'/' + plainAmount(shown.registered),
             QStringLiteral("%1/%1/%1").arg(trustAfter));
    QVERIFY(movesAddUp(id));
    const CaseReply after = Async::waitFor(apiOf<CasesApi>(*app).legalCase(id));
    QVERIFY(after.lcase);
    QCOMPARE(plainAmount(after.lcase->trustBy.value(QStringLiteral("fees"))), trustAfter);
    QCOMPARE(std::count_if(after.lcase->moves.cbegin(), after.lcase->moves.cend(),
                           [](const CaseMove &mv) { return mv.kind == u"reverse"; }),
             qsizetype(refusal.isEmpty() ? 1 : 0));
}

// A deposit taken on the case's sheet, then its confirmation and the client's
// statement saved from the case's page, as the lawyer hands them to the client: the
// confirmation is the law office's own and names the deposit (who paid it, the
// client, the case, its day, reference, purpose and amount) and the office's trust
// account, and says the money is neither income nor under VAT; the statement lists
// the case's movements with the balances its page shows, and the balance in trust.
void TestLawTrustWalk::depositPapersNameItsMoney()
{
    QVERIFY(open());
    const QString id = QStringLiteral("case-1");
    ModelPtr<RegisterModel> reg(new RegisterModel(*app));
    reg->load();
    QVERIFY(until([&] { return reg->book().has_value(); }));
    bool saved = false;
    reg->saveAccount(QStringLiteral("12"), QStringLiteral("600"), QStringLiteral("778899"), [&] { saved = true; });
    QVERIFY(until([&] { return saved; }));

    ModelPtr<CaseModel> page(new CaseModel(*app, id));
    page->load();
    QVERIFY(until([&] { return page->lcase().has_value(); }));
    ModelPtr<TrustModel> sheet(new TrustModel(*app, *page->lcase(), true, QString()));
    TrustForm form = sheet->form();
    form.amount = QStringLiteral("2,500.50");
    form.party = QStringLiteral("רות כהן");
    form.ref = QStringLiteral("A-5521");
    sheet->setForm(form);
    std::optional<CaseReply> done;
    sheet->save([&](const CaseReply &r) { done = r; });
    QVERIFY(until([&] { return !sheet->busy(); }));
    QVERIFY2(done && done->lcase, qPrintable(sheet->error().value_or(QString())));
    QVERIFY(until([&] { return page->lcase() && page->lcase()->trust == WalkLaw::dec("14500.5"); }));
    const LegalCase lcase = *page->lcase();
    const CaseMove deposit = lcase.moves.first();
    QCOMPARE(deposit.kind, QStringLiteral("deposit"));

    std::optional<QByteArray> ack;
    ModelPtr<TrustLineModel> line(new TrustLineModel(*app, lcase, deposit));
    line->ack([&](const QByteArray &bytes, const QString &) { ack = bytes; });
    QVERIFY(until([&] { return ack.has_value() || line->error().has_value(); }));
    QVERIFY2(ack, qPrintable(line->error().value_or(QString())));
    const std::optional<QString> ackText = walkFirstText(*ack, QStringLiteral("walklaw-deposit-ack"));
    QVERIFY(ackText);
    const QString ackLetters = walkFirstLetters(*ackText);
    const QString day = QDate::fromString(deposit.date, Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"));
    for (const QString &said :
         {QStringLiteral("אישור הפקדה"), QStringLiteral("שחר ושות׳ עורכי דין"), QStringLiteral("רות כהן"),
          lcase.clientName, lcase.name, lcase.caseNumber, day, QStringLiteral("A-5521"),
          QStringLiteral("לשכר טרחה ולהוצאות"), QStringLiteral("₪2,500.50"), QStringLiteral("778899"),
          QStringLiteral("ואינו חייב במע״מ")})
        QVERIFY2(walkFirstHolds(ackLetters, said), qPrintable(said + QStringLiteral(" not in: ") + *ackText));
    // Nobody else's paper, and nothing that reads as income.
    for (const QString &unsaid : {QStringLiteral("העסק לדוגמה"), QStringLiteral("שירות מקצועי"), QStringLiteral("חשבונית")})
        QVERIFY2(!ackLetters.contains(walkFirstLetters(unsaid)), qPrintable(unsaid + QStringLiteral(" in: ") + *ackText));

    std::optional<QByteArray> statement;
    page->statement([&](const QByteArray &bytes, const QString &) { statement = bytes; });
    QVERIFY(until([&] { return statement.has_value(); }));
    const std::optional<QString> text = walkFirstText(*statement, QStringLiteral("walklaw-trust-statement"));
    QVERIFY(text);
    const QString letters = walkFirstLetters(*text);
    QStringList said{QStringLiteral("דף חשבון פיקדון"), lcase.clientName, lcase.name, QStringLiteral("778899"),
                     QStringLiteral("₪14,500.50")};
    for (const CaseMove &mv : lcase.moves)
        said << QStringLiteral("₪%1").arg(QLocale(QLocale::English).toString(plainAmount(mv.balance).toDouble(), 'f', 2));
    for (const QString &s : said)
        QVERIFY2(walkFirstHolds(letters, s), qPrintable(s + QStringLiteral(" not in: ") + *text));
    QVERIFY2(!letters.contains(walkFirstLetters(QStringLiteral("העסק לדוגמה"))), qPrintable(*text));
}

PELVO_TEST_MAIN(TestLawTrustWalk)
#include "tst_demowalk_lawtrust.moc"
