// The law office's fee paid less the tax its client withheld at source, walked
// through the program against the demo: the case page's bill sheet sends the
// amount, the fee's invoice-receipt opens in the editor with the tax on a row of
// its own beside the money, is issued paid in full (the case waits for nothing
// more of it), and the advances report's sheet counts the tax in its month and
// asks for that much less. A percent case's bill sheet, given the compensation
// received, opens the fee's invoice-receipt at the case's percent of it (or the
// agreement's minimum) with VAT, and the server's refusal of a bad amount shows
// under the sheet.

#include "core/ui/AppModelTestSupport.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"
#include "tests/server/DemoService.h"

#include "Core/data/DateTexts.h"
#include "Core/data/Money.h"
#include "Core/data/api/CasesApi.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/records/DocDetail.h"
#include "Core/data/records/LegalCase.h"
#include "Core/ui/cases/CaseModel.h"
#include "Core/ui/cases/CaseSheets.h"
#include "Core/ui/cases/CaseWork.h"
#include "Core/ui/docs/DocScreenLogic.h"
#include "Core/ui/editor/EditorModel.h"
#include "Core/ui/reports/ReportSheetModel.h"
#include "Desktop/Reports/MReportSheet.h"
#include "Desktop/Reports/MReports.h"
#include "Desktop/Reports/ReportBoxes.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"

#include <QDateTime>

#include <algorithm>

using namespace ModelTest;

namespace {

// 28 December 2026, ten in the morning in Israel.
const QDateTime WITHHOLD_DAY(QDate(2026, 12, 28), QTime(8, 0), Qt::UTC);

// The value a report sheet shows on its row of that label; empty when it has none.
QString withholdRow(MReportSheet &sheet, const QString &label)
{
    const ReportSum *sum = sheet.findChild<ReportSum *>();
    if (!sum)
        return QString();
    for (const ReportSum::Row &row : sum->rows()) {
        if (row.label == label)
            return row.value;
    }
    return QString();
}

} // namespace

class TestLawWithholdingWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void withheldTaxReachesTheAdvancesSheet_data();
    void withheldTaxReachesTheAdvancesSheet();
    void percentFeeBilledFromTheCompensation_data();
    void percentFeeBilledFromTheCompensation();

private:
    std::unique_ptr<Fixture> f;
    AppModel *app = nullptr;
};

void TestLawWithholdingWalk::init()
{
    beginDemoCase(f, WITHHOLD_DAY);
}

void TestLawWithholdingWalk::cleanup()
{
    QVERIFY(endDemoCase(f, app));
}

void TestLawWithholdingWalk::withheldTaxReachesTheAdvancesSheet_data()
{
    QTest::addColumn<QString>("wh"); // typed in the sheet's field
    QTest::addColumn<QString>("issueDate");
    QTest::addColumn<QString>("month"); // the advances sheet's period, a month
    QTest::addColumn<QString>("withheld"); // its row "ניכוי במקור" then
    // Case 1's fee comes to 3,858.60 with VAT. The office's company clients withheld
    // 210 on December's receipts and 325 on November's before.
    QTest::newRow("withheld, this month") << "163.50" << "2026-12-28" << "2026-12" << "373.5";
    QTest::newRow("withheld, typed with a comma") << "163,5" << "2026-12-28" << "2026-12" << "373.5";
    QTest::newRow("nothing withheld") << "" << "2026-12-28" << "2026-12" << "210";
    QTest::newRow("withheld, issued last month") << "163.50" << "2026-11-30" << "2026-11" << "488.5";
    QTest::newRow("withheld last month, this month's sheet") << "163.50" << "2026-11-30" << "2026-12" << "210";
}

void TestLawWithholdingWalk::withheldTaxReachesTheAdvancesSheet()
{
    QFETCH(QString, wh);
    QFETCH(QString, issueDate);
    QFETCH(QString, month);
    QFETCH(QString, withheld);
    useMemoryDefaults();
    app = readyDemoIn(*f, QString::fromLatin1(DemoService::LAW_BUSINESS));
    QVERIFY(app);
    ApiCore &api = *f->api;

    // The case page's bill sheet, paid by transfer with the tax typed in.
    ModelPtr<CaseModel> page(new CaseModel(*app, QStringLiteral("case-1")));
    page->load();
    QVERIFY(until([&] { return page->lcase().has_value(); }));
    const LegalCase before = *page->lcase();
    std::optional<CaseReply> billed;
    ModelPtr<IssueSheetModel> sheet(new IssueSheetModel(*app, before));
    sheet->onDone = [&](const CaseReply &reply) { billed = reply; };
    sheet->go(issueBody(before, QStringLiteral("paid"), QStringLiteral("transfer"), israelToday(), wh, QString(), false));
    QVERIFY(until([&] { return billed.has_value() || sheet->error().has_value(); }));
    QVERIFY2(billed, qPrintable(sheet->error().value_or(QString())));
    QVERIFY(!billed->docs.isEmpty());
    const QString fee = billed->docs.first();

    // The editor opens the fee's draft with the money and the tax, which together pay it.
    const Decimal tax = wh.isEmpty() ? Decimal(0) : *Decimal::strict(QString(wh).replace(u',', u'.'));
    auto editor = std::make_shared<EditorModel>(*app, fee);
    editor->start();
    QVERIFY(until([&] { return editor->detail().has_value() || editor->loadError().has_value(); }));
    QVERIFY(editor->detail());
    const Decimal total = editor->detail()->doc.total;
    QCOMPARE(plainAmount(total), QStringLiteral("3858.6"));
    QCOMPARE(editor->paymentsPart().payments().size(), wh.isEmpty() ? 1 : 2);
    QCOMPARE(plainAmount(editor->paymentsPart().payments().first().amount.value_or(Decimal())), plainAmount(total - tax));
    if (!wh.isEmpty()) {
        QCOMPARE(plainAmount(editor->paymentsPart().payments().last().amount.value_or(Decimal())), plainAmount(tax));
        QVERIFY2(payLabel(editor->paymentsPart().payments().last(), false).startsWith(u"ניכוי במקור"),
                 qPrintable(payLabel(editor->paymentsPart().payments().last(), false)));
    }
    editor->numberingPart().setIssueDate(parseIso(issueDate));
    editor->mailPart().setSendEmail(false);
    const EditorModel::IssueOutcome outcome = Async::waitFor(editor->issue());
    QCOMPARE(int(outcome.kind), int(EditorModel::IssueOutcome::Kind::Issued));
    editor.reset();

    // Issued, it is paid in full and keeps the tax's row under its name; the case
    // waits for nothing more of it.
    const DocDetail issued = Async::waitFor(api.client<DocsApi>().document(fee));
    QCOMPARE(issued.doc.status, QStringLiteral("issued"));
    QCOMPARE(plainAmount(issued.doc.paidTotal), plainAmount(total));
    QCOMPARE(issued.payments.size(), wh.isEmpty() ? 1 : 2);
    if (!wh.isEmpty())
        QVERIFY(payLabel(issued.payments.last(), false).startsWith(u"ניכוי במקור"));
    const CaseReply after = Async::waitFor(api.client<CasesApi>().legalCase(QStringLiteral("case-1")));
    QCOMPARE(plainAmount(after.lcase->waiting), plainAmount(before.waiting));
    QCOMPARE(plainAmount(after.lcase->unbilled), QStringLiteral("0"));

    // The advances report's sheet of the month counts it.
    MRouter router;
    MReports hub(*app, router, MScreen::reports(QStringLiteral("advance")));
    hub.resize(1200, 1000);
    hub.show();
    MReportSheet *report = hub.sheet();
    QVERIFY(report);
    const QDate first = QDate::fromString(month + QStringLiteral("-01"), Qt::ISODate);
    report->model().setPeriod(first.toString(Qt::ISODate), first.addMonths(1).addDays(-1).toString(Qt::ISODate));
    const QString shown = money(*Decimal::strict(withheld), u"ILS");
    QVERIFY2(until([&] { return withholdRow(*report, QStringLiteral("ניכוי במקור")) == shown; }),
             qPrintable(withholdRow(*report, QStringLiteral("ניכוי במקור")) + u" / " + shown));
    const std::optional<AdvanceReport> &adv = report->model().adv();
    QVERIFY(adv);
    const Decimal due = adv->advance - adv->withheld;
    QCOMPARE(plainAmount(adv->due), plainAmount(due < Decimal(0) ? Decimal(0) : due));
    QCOMPARE(withholdRow(*report, QStringLiteral("מקדמות לתשלום")), money(adv->due, u"ILS"));
}

void TestLawWithholdingWalk::percentFeeBilledFromTheCompensation_data()
{
    QTest::addColumn<QString>("comp"); // typed in the sheet's compensation field
    QTest::addColumn<QString>("wh");
    QTest::addColumn<QString>("total"); // the fee's invoice-receipt; empty: refused
    QTest::addColumn<QString>("error"); // the sheet's error then
    // Case 4 takes 25% with VAT, at least its 15,000 minimum.
    QTest::newRow("a quarter of it") << "100000" << "" << "29500" << "";
    QTest::newRow("typed with a comma") << "100000,40" << "" << "29500.12" << "";
    QTest::newRow("the minimum") << "40000" << "" << "17700" << "";
    QTest::newRow("less the tax withheld") << "100000" << "1250" << "29500" << "";
    QTest::newRow("not a number") << QStringLiteral("מאה אלף") << "" << ""
                                  << QStringLiteral("סכום הפיצוי צריך להיות מספר, אפס או יותר.");
}

void TestLawWithholdingWalk::percentFeeBilledFromTheCompensation()
{
    QFETCH(QString, comp);
    QFETCH(QString, wh);
    QFETCH(QString, total);
    QFETCH(QString, error);
    useMemoryDefaults();
    app = readyDemoIn(*f, QString::fromLatin1(DemoService::LAW_BUSINESS));
    QVERIFY(app);

    ModelPtr<CaseModel> page(new CaseModel(*app, QStringLiteral("case-4")));
    page->load();
    QVERIFY(until([&] { return page->lcase().has_value(); }));
    const LegalCase before = *page->lcase();
    QCOMPARE(before.feeKind, QStringLiteral("percent"));
    std::optional<CaseReply> billed;
    ModelPtr<IssueSheetModel> sheet(new IssueSheetModel(*app, before));
    sheet->onDone = [&](const CaseReply &reply) { billed = reply; };
    sheet->go(issueBody(before, QStringLiteral("paid"), QStringLiteral("transfer"), israelToday(), wh, comp, false));
    QVERIFY(until([&] { return billed.has_value() || sheet->error().has_value(); }));
    if (total.isEmpty()) {
        QVERIFY(!billed);
        QCOMPARE(sheet->error().value_or(QString()), error);
        return;
    }
    QVERIFY2(billed, qPrintable(sheet->error().value_or(QString())));
    // The fee's invoice-receipt first, then the receipt refunding the client's appraisal.
    QCOMPARE(billed->docs.size(), 2);
    auto editor = std::make_shared<EditorModel>(*app, billed->docs.first());
    editor->start();
    QVERIFY(until([&] { return editor->detail().has_value() || editor->loadError().has_value(); }));
    QVERIFY(editor->detail());
    QCOMPARE(editor->detail()->doc.type, QStringLiteral("tax_receipt"));
    QCOMPARE(plainAmount(editor->detail()->doc.total), total);
    const Decimal tax = wh.isEmpty() ? Decimal(0) : *Decimal::strict(wh);
    QCOMPARE(editor->paymentsPart().payments().size(), wh.isEmpty() ? 1 : 2);
    QCOMPARE(plainAmount(editor->paymentsPart().payments().first().amount.value_or(Decimal())),
             plainAmount(*Decimal::strict(total) - tax));
    editor->numberingPart().setIssueDate(israelToday());
    editor->mailPart().setSendEmail(false);
    const EditorModel::IssueOutcome outcome = Async::waitFor(editor->issue());
    QCOMPARE(int(outcome.kind), int(EditorModel::IssueOutcome::Kind::Issued));
    editor.reset();
    const DocDetail issued = Async::waitFor(f->api->client<DocsApi>().document(billed->docs.first()));
    QCOMPARE(plainAmount(issued.doc.paidTotal), total);
}

PELVO_TEST_MAIN(TestLawWithholdingWalk)
#include "tst_demowalk_lawwithholding.moc"
