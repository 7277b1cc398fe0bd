// The client overview tab and its income chart: the chart's scale, labels, bar
// corners and tip placement as tables; the hover driven by mouse moves; the tab
// over the demo business on the loopback server (the share over every page of the
// business's documents, the empty, no-charges and no-income texts, a reload on a
// change of the documents); and pictures in Hebrew and English, light and dark, under
// <build>/shots/clientextras/.

#include "Core/Json.h"
#include "Core/ui/AppChanges.h"
#include "Core/LocalDate.h"
#include "Core/data/Money.h"
#include "Core/ui/clients/ClientModel.h"
#include "Core/ui/clients/ClientOverviewLogic.h"
#include "Desktop/Clients/MClientChart.h"
#include "Desktop/Clients/MClientOverview.h"
#include "Desktop/Clients/MClientPage.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "desktop/AppTestSupport.h"
#include "desktop/lookshots.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"
#include "tests/core/ui/LargeLists.h"
#include "tests/server/DemoDocs.h"
#include "tests/server/ScriptedReply.h"
#include "Core/ui/business/BusinessStore.h"

#include <QDir>
#include <QPointer>
#include <QEvent>
#include <QTest>

using namespace AppTest;

namespace {

Doc overviewDoc(const QByteArray &json)
{
    return Doc::of(*JsonParser::parse(json).asObj());
}

QList<YearMonth> twelveMonths()
{
    QList<YearMonth> out;
    for (int m = 1; m <= 12; ++m)
        out.append(YearMonth(2024, m));
    return out;
}

QList<Decimal> amounts(const QList<const char *> &texts)
{
    QList<Decimal> out;
    for (const char *t : texts)
        out.append(*Decimal::strict(QLatin1StringView(t)));
    return out;
}

QPoint columnCentre(const MClientChart &chart, int i)
{
    const MClientChart::Style &st = MClientChart::style();
    const MClientChart::Layout l = chart.layout();
    return QPoint(int(st.left + i * l.column + l.column / 2), int(st.top + l.plotHeight / 2));
}

// The shown text of the overview's MText of that name, or nothing.
std::optional<QString> textOf(const MClientOverview &view, const char *name)
{
    if (auto *t = view.findChild<MText *>(QString::fromLatin1(name)))
        return t->shown();
    return std::nullopt;
}

const char *const DRAFT_DOC = R"({"id":"d1","type":"tax_invoice","status":"draft","clientId":"x-1","total":"100"})";

// An invoice of this month, paid in full.
Doc paidDoc(const QString &month)
{
    return overviewDoc(QByteArray(R"({"id":"p1","type":"tax_invoice","status":"issued","clientId":"x-2",)")
                       + R"("currency":"ILS","total":"100","paidTotal":"100","issueDate":")" + month.toLatin1()
                       + R"(-01"})");
}

} // namespace

class TestClientOverviewTab : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }
    void cleanup() { pinCurrentInstant(std::nullopt); }

    void niceStepAndLabels_data()
    {
        QTest::addColumn<double>("topValue");
        QTest::addColumn<double>("step");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("800") << 800.0 << 400.0 << QStringList{"0", "400", "800"};
        QTest::newRow("950") << 950.0 << 500.0 << QStringList{"0", "500", "1K"};
        QTest::newRow("3400") << 3400.0 << 2000.0 << QStringList{"0", "2K", "4K"};
        QTest::newRow("12000") << 12000.0 << 7500.0 << QStringList{"0", "8K", "15K"};
        QTest::newRow("2.2M") << 2200000.0 << 1500000.0 << QStringList{"0", "1,500K", "3,000K"};
        QTest::newRow("none") << 1.0 << 0.5 << QStringList{"0", "1", "1"};
        QTest::newRow("past 7.5") << 1600.0 << 1000.0 << QStringList{"0", "1K", "2K"};
    }

    void niceStepAndLabels()
    {
        QFETCH(double, topValue);
        QFETCH(double, step);
        QFETCH(QStringList, labels);
        const double s = MClientChart::niceStep(topValue / 2);
        QCOMPARE(s, step);
        QCOMPARE((QStringList{MClientChart::k(0), MClientChart::k(s), MClientChart::k(2 * s)}), labels);
    }

    void cornersAndShareBar()
    {
        QCOMPARE(MClientChart::cornerRadius(8, 4), 4.0);
        QCOMPARE(MClientChart::cornerRadius(10, 2), 2.0);
        QCOMPARE(MClientChart::cornerRadius(6, 20), 3.0);
        QCOMPARE(MClientChart::cornerRadius(10, 0), 0.0);
        QCOMPARE(MClientOverview::shareFraction(0.2), 0.015);
        QCOMPARE(MClientOverview::shareFraction(100), 1.0);
        QCOMPARE(MClientOverview::shareFraction(250), 1.0);
        // Percents rounded each on its own (here 33 + 67 of 1/3 and 2/3); the mark
        // left-to-right stays only before a negative amount.
        const Decimal total = amounts({"300"}).first();
        QCOMPARE(MClientOverview::ageingText(QStringLiteral("שוטף"), amounts({"100"}).first(), total),
                 u"שוטף: " + money0(amounts({"100"}).first(), u"ILS").remove(QChar(0x200E)) + u" (33%)");
        QCOMPARE(MClientOverview::ageingText(QStringLiteral("שוטף"), Decimal(), total),
                 u"שוטף: " + money0(Decimal(), u"ILS").remove(QChar(0x200E)) + u" (0%)");
        QVERIFY(!MClientOverview::ageingText(QStringLiteral("x"), amounts({"250"}).first(), total).contains(QChar(0x200E)));
    }

    void chartLayoutAndHover()
    {
        useLang(QStringLiteral("he"));
        const QList<Decimal> income = amounts({"100", "0", "-50", "3400", "100", "100", "100", "100", "100", "100", "100", "100"});
        // Receipts shorter than the months: the last month has no receipts line.
        const QList<Decimal> receipts = amounts({"50", "0", "0", "3400", "0", "0", "0", "0", "0", "0", "0"});
        MClientChart chart(twelveMonths(), income, receipts);
        chart.resize(200, 220); // laid out as if 280 wide
        MClientChart::Layout l = chart.layout();
        QCOMPARE(l.width, 280.0);
        chart.resize(610, 220);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        l = chart.layout();
        QCOMPARE(l.axisTop, 4000.0);
        QCOMPARE(l.column, (610.0 - 62) / 12);
        QCOMPARE(l.bar, (l.column - std::min(0.3 * l.column, 18.0) - 4) / 2);
        QCOMPARE(l.baseline, 194.0);
        QVERIFY(!chart.hover());

        // The pointer across the columns: the tip follows the column under it.
        QTest::mouseMove(&chart, columnCentre(chart, 3));
        QTRY_COMPARE(chart.hover(), std::optional<int>(3));
        QTest::mouseMove(&chart, columnCentre(chart, 4));
        QTRY_COMPARE(chart.hover(), std::optional<int>(4));
        QTest::mouseMove(&chart, QPoint(columnCentre(chart, 4).x(), 205)); // over the month labels
        QTRY_VERIFY(!chart.hover());
        QTest::mouseMove(&chart, columnCentre(chart, 11));
        QTRY_COMPARE(chart.hover(), std::optional<int>(11));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&chart, &leave);
        QVERIFY(!chart.hover());

        const QList<double> inc = chart.incomeNumbers();
        const QList<double> rec = chart.receiptsNumbers();
        // The first and last tips keep 80 from the sides; a bar to the top puts the tip at 30.
        auto first = chart.tip(0, inc, rec);
        QVERIFY(first);
        QCOMPARE(first->centre.x(), 80.0);
        QVERIFY(first->rtl);
        QCOMPARE(first->lines.size(), 3);
        QCOMPARE(first->lines[1], u"הכנסות " + money0(income[0], u"ILS"));
        QCOMPARE(chart.tip(11, inc, rec)->centre.x(), 610.0 - 80);
        QCOMPARE(chart.tip(11, inc, rec)->lines.size(), 2);
        QCOMPARE(chart.tip(3, inc, rec)->centre.y(), 30.0);
        // A negative month sits as 0 and shows its minus sign.
        auto negative = chart.tip(2, inc, rec);
        QCOMPARE(negative->centre.y(), l.baseline - 34);
        QVERIFY(negative->lines[1].contains(u'-'));
        QVERIFY(!chart.tip(12, inc, rec));

        // Income only: one bar a column, at most 34 wide, no receipts line.
        MClientChart single(twelveMonths(), income, std::nullopt);
        single.resize(1400, 220);
        QCOMPARE(single.layout().bar, 34.0);
        QVERIFY(single.receiptsNumbers().isEmpty());
        QCOMPARE(single.tip(0, single.incomeNumbers(), {})->lines.size(), 2);
        useLang(QStringLiteral("en"));
        QVERIFY(!single.tip(0, single.incomeNumbers(), {})->rtl);
        useLang(QStringLiteral("he"));

        // No months: nothing to hover, an axis of 0 to 1.
        MClientChart empty({}, {}, std::nullopt);
        empty.resize(400, 220);
        QCOMPARE(empty.layout().axisTop, 1.0);
        QVERIFY(!empty.tip(0, {}, {}));
    }

    void overviewOverDemo()
    {
        useLang(QStringLiteral("he"));
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        QList<Doc> own; // the client's own documents, as the page hands them over
        MClientOverview probe(*app, QStringLiteral("c-demo-1"), {});
        // The whole business list arrives page by page; the share counts all of it.
        QVERIFY(until([&] { return probe.listComplete(); }));
        QVERIFY(probe.allDocs()->size() > DemoDocs::FIRST_PAGE);
        for (const Doc &d : *probe.allDocs()) {
            if (d.clientId == u"c-demo-1")
                own.append(d);
        }
        QVERIFY(!own.isEmpty());

        MClientOverview view(*app, QStringLiteral("c-demo-1"), own);
        view.resize(900, 700);
        view.show();
        QVERIFY(until([&] { return view.listComplete(); }));
        QVERIFY(settle()); // the sections drawn before the last page are gone
        QCOMPARE(view.allDocs()->size(), probe.allDocs()->size());
        const ClientShare expected = ClientShare::of(*view.allDocs(), QStringLiteral("c-demo-1"), view.signs(),
                                                     israelToday(), view.patur());
        QCOMPARE(view.share(), expected);
        if (expected.amount.signum() > 0) {
            QCOMPARE(textOf(view, "sharePercent"), std::optional<QString>(QString::asprintf("%.1f", expected.percent())));
            QCOMPARE(*textOf(view, "shareRank"), QStringLiteral("מקום %1 מתוך %2 לקוחות").arg(expected.rank).arg(expected.count));
        }
        QVERIFY(view.chart());
        QCOMPARE(view.chart()->receiptsNumbers().size(), 12);
        QVERIFY(view.findChild<QWidget *>(QStringLiteral("chartLegend")));

        // A change of the documents reads the list again; the shown list stays meanwhile.
        const qsizetype before = f.server.requestsTo("GET", "/api/documents").size();
        AppChanges::of(*app).announce(ApiChange::on({ApiRoot::DOCUMENTS}));
        QVERIFY(view.allDocs());
        QVERIFY(until([&] { return f.server.requestsTo("GET", "/api/documents").size() > before; }));
    }

    // A business list of thousands left in the recent answers is decoded in the
    // pool: the tab is made without it and draws it once it comes; a first page
    // that its own read brings first stays over it.
    void largeRememberedList()
    {
        useLang(QStringLiteral("he"));
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        const QByteArray page = ModelTest::largeList(
            "documents", 5000,
            [](const QByteArray &n) -> QByteArray {
                return R"({"id":"d)" + n + R"(","type":"tax_invoice","status":"issued","clientId":"c-demo-1","total":"100"})";
            },
            R"(,"more":false,"next":"")");
        QVERIFY(!page.isEmpty());
        f.server.on("GET", "/api/documents", json(page));
        {
            MClientOverview probe(*app, QStringLiteral("c-demo-1"), {});
            QVERIFY(until([&] { return probe.listComplete(); }));
            QCOMPARE(probe.allDocs()->size(), 5000);
        }
        QVERIFY(settle());

        MClientOverview view(*app, QStringLiteral("c-demo-1"), {});
        QVERIFY(!view.allDocs());
        QVERIFY(until([&] { return view.allDocs().has_value(); }));
        QCOMPARE(view.allDocs()->size(), 5000);
        QVERIFY(until([&] { return view.listComplete(); })); // its own read, which a new one would join
        QVERIFY(settle());

        f.server.on("GET", "/api/documents",
                    json(R"({"documents":[{"id":"n1","type":"tax_invoice","status":"issued","clientId":"c-demo-1","total":"100"}],"more":false,"next":""})"));
        ModelTest::PoolHold hold;
        MClientOverview fresh(*app, QStringLiteral("c-demo-1"), {});
        QVERIFY(until([&] { return fresh.listComplete(); }));
        hold.release();
        QVERIFY(settle());
        QCOMPARE(fresh.allDocs()->size(), 1);
    }

    void emptyNoChargesNoIncome()
    {
        useLang(QStringLiteral("he"));
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        const QString month = israelToday().toString().left(7);
        // Drafts only: the one text, nothing else.
        MClientOverview drafts(*app, QStringLiteral("x-1"),
                               {overviewDoc(DRAFT_DOC)});
        QVERIFY(textOf(drafts, "noDocs"));
        QVERIFY(!drafts.chart());
        QVERIFY(!drafts.findChild<QWidget *>(QStringLiteral("ageingSection")));

        // Paid in full, and a client the business list does not know (once known):
        // nothing open, and no income in the share.
        const Doc paid = paidDoc(month);
        MClientOverview settled(*app, QStringLiteral("x-2"), {paid});
        QVERIFY(until([&] { return settled.listComplete() && settled.allDocs(); }));
        QVERIFY(textOf(settled, "noCharges"));
        QVERIFY(textOf(settled, "noIncome"));
        QVERIFY(settled.chart());
        // The share over the client's own documents while no list is known.
        const ClientShare alone = ClientShare::of({paid}, QStringLiteral("x-2"), settled.signs(),
                                                  israelToday(), false);
        QCOMPARE(alone.rank, 1);
        QCOMPARE(alone.percent(), 100.0);
    }

    void clientPageTab()
    {
        useLang(QStringLiteral("he"));
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MClientPage page(*app, router, MScreen::of(MScreen::Kind::client, QStringLiteral("c-demo-3")));
        page.resize(1200, 900);
        page.show();
        QVERIFY(until([&] {
            page.flush();
            return page.model().client().has_value() && page.model().docs().has_value();
        }));
        QVERIFY(!page.findChild<MClientOverview *>());
        page.setTab(QStringLiteral("overview"));
        page.flush();
        QPointer<MClientOverview> tab = page.findChild<MClientOverview *>();
        QVERIFY(tab);
        QVERIFY(until([&] {
            page.flush();
            return tab && tab->isVisibleTo(&page);
        }));
        QVERIFY(until([&] { return tab->listComplete(); }));
        QVERIFY(tab->chart());
        QCOMPARE(tab->figures(), ClientOverviewFigures::of(*page.model().docs(), tab->signs(), israelToday(), 12,
                                                           tab->patur()));
        // Leaving the tab ends the overview and its reads.
        page.setTab(QStringLiteral("docs"));
        page.flush();
        QVERIFY(until([&] { return tab.isNull(); }));
    }

    void exemptDealerAndFailedReload()
    {
        useLang(QStringLiteral("he"));
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MClientOverview probe(*app, QStringLiteral("c-demo-1"), {});
        QVERIFY(until([&] { return probe.listComplete(); }));
        QList<Doc> own;
        for (const Doc &d : *probe.allDocs()) {
            if (d.clientId == u"c-demo-1")
                own.append(d);
        }
        const qsizetype known = probe.allDocs()->size();

        // A failed read after a change keeps the list the tab had.
        f.server.on("GET", "/api/documents", ScriptedReply::error(500, QStringLiteral("boom"), QStringLiteral("boom")));
        const qsizetype asked = f.server.requestsTo("GET", "/api/documents").size();
        AppChanges::of(*app).announce(ApiChange::on({ApiRoot::DOCUMENTS}));
        QVERIFY(until([&] { return probe.listComplete() && f.server.requestsTo("GET", "/api/documents").size() > asked; }));
        QCOMPARE(probe.allDocs()->size(), known);

        // An exempt dealer: income is what receipts brought in, no receipts series, no legend.
        Business b = *BusinessStore::of(*app).business();
        b.entityType = QStringLiteral("osek_patur");
        AppModelTest::setBusiness(*app, b);
        MClientOverview patur(*app, QStringLiteral("c-demo-1"), own);
        QVERIFY(patur.patur());
        QVERIFY(patur.chart());
        QVERIFY(!patur.chart()->hasReceipts());
        QVERIFY(!patur.findChild<QWidget *>(QStringLiteral("chartLegend")));
        QVERIFY(patur.findChild<MText *>(QStringLiteral("incomeTitle")));
        QCOMPARE(patur.findChild<MText *>(QStringLiteral("incomeTitle"))->text(), QStringLiteral("הכנסות לפי חודש"));
        const ClientOverviewFigures figures = ClientOverviewFigures::of(own, patur.signs(), israelToday(), 12, true);
        QCOMPARE(patur.figures(), figures);
    }

    void shots()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MClientOverview probe(*app, QStringLiteral("c-demo-3"), {});
        QVERIFY(until([&] { return probe.listComplete(); }));
        QList<Doc> own;
        for (const Doc &d : *probe.allDocs()) {
            if (d.clientId == u"c-demo-3")
                own.append(d);
        }
        const QDir dir = ViewkitTest::shotsDir(QStringLiteral("clientextras"));
        QVERIFY(dir.exists());
        for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
            for (const bool dark : {false, true}) {
                ViewkitTest::useLang(lang);
                ViewkitTest::useDark(dark);
                MClientOverview view(*app, QStringLiteral("c-demo-3"), own);
                view.resize(900, 560);
                view.show();
                QVERIFY(until([&] { return view.listComplete(); }));
                QVERIFY(QTest::qWaitForWindowExposed(&view));
                view.layout()->activate();
                QVERIFY(view.chart());
                // From another column: a move to where the pointer already is is no move.
                QTest::mouseMove(view.chart(), columnCentre(*view.chart(), 0));
                QTest::mouseMove(view.chart(), columnCentre(*view.chart(), 10));
                QTRY_COMPARE(view.chart()->hover(), std::optional<int>(10));
                QTRY_VERIFY(view.chart()->hover());
                const QImage image = LookShots::grab(&view);
                QVERIFY(ViewkitTest::sampledColours(image) > 8);
                QVERIFY(image.save(ViewkitTest::shotFile(dir, QStringLiteral("clientoverview"), lang, dark)));
            }
        }
        ViewkitTest::useDark(false);
        ViewkitTest::useLang(QStringLiteral("he"));
    }
};

PELVO_TEST_MAIN(TestClientOverviewTab)
#include "tst_clientoverviewtab.moc"
