// The cases list and the case page driven through their widgets over real
// sockets against the demo's law office: the filter, the figures, the empty and
// suggestion cards, a row opening its case through the store, the clock buttons
// reading again, a user without "documents.draft"; the case page drawing the
// stored case at once, going back on 404, the tabs, close refused and accepted,
// a movement deleted, the report through the hooked save panel; and the pictures
// in Hebrew and English, light and dark, under the layout check: the full list,
// the case tabs, the suggestions, the empty list, the refused first read and the
// clock's question whether work goes on.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/AppStores.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "desktop/ViewkitTest.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/LocalDate.h"
#include "Core/data/UserMessage.h"
#include "Core/ui/cases/CaseModel.h"
#include "Core/ui/cases/CasesModel.h"
#include "Core/ui/cases/CasesStore.h"
#include "Core/ui/cases/RegisterModel.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MSelect.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Desk/DeskTableStyle.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Cases/MCase.h"
#include "Desktop/Cases/MCases.h"
#include "Desktop/Cases/MCaseKit.h"
#include "Desktop/Cases/MCaseSettleSheet.h"
#include "Desktop/Cases/MCaseTrust.h"
#include "Desktop/Cases/MCaseWorkSheets.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Window/MMainWindow.h"
#include "Desktop/Window/MShell.h"

#include <QAccessible>
#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QPalette>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTemporaryDir>
#include <QTest>

using namespace ModelTest;

namespace {

const QString LAW_OFFICE = QString::fromLatin1(DemoService::LAW_BUSINESS);

// Saves a picture of the host under <build>/shots/cases and gives its layout
// faults, headed by its name; empty when there are none.
QString shootCases(QWidget &host, const QString &name, const QString &lang, bool dark)
{
    settle();
    const QString file = ViewkitTest::shotFile(ViewkitTest::shotsDir(QStringLiteral("cases")), name, lang, dark);
    if (!host.grab().toImage().save(file))
        return QStringLiteral("not saved: ") + file;
    return ViewkitTest::screenReport(&host, name);
}

} // namespace

namespace {

// The cases table's rows: which cases it shows, in order.
QStringList rowIds(MCases *p)
{
    MDeskTable *t = p ? p->casesTable() : nullptr;
    return t ? t->flatIds() : QStringList();
}

bool hasRow(MCases *p, const QString &id)
{
    return rowIds(p).contains(id);
}

// The clock cell of a case's row: its state ("השעון רץ" or "השעון עצור"),
// empty when the row has no clock.
QString clockOf(MCases *p, const QString &id)
{
    MDeskTable *t = p->casesTable();
    return t ? t->cellText(t->rowNumber(id), t->columnIndex(QStringLiteral("clock"))) : QString();
}

void clickRow(MCases *p, const QString &id)
{
    MDeskTable *t = p->casesTable();
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->rowRect(t->rowNumber(id)).center());
}

void clickClock(MCases *p, const QString &id)
{
    MDeskTable *t = p->casesTable();
    const QPoint at(int(t->columnRect(t->columnIndex(QStringLiteral("clock"))).center().x()),
                    t->rowRect(t->rowNumber(id)).center().y());
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

class TestCasesPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void trackAndFileTypes();
    void listFilterTilesAndRows();
    void clockButtonsShowTheirAnswer();
    void suggestionsAndEmpty();
    void stillOnTheCase();
    void withoutDraftPermission();
    void pageDrawsAtOnceAndWalksTabs();
    void pageGoesBackOn404();
    void closeRefusedAndAccepted();
    void deleteMoveAndReport();
    void shots();
    void namesWholeInTheWindow();
    void failedReadOffersARetry_data();
    void failedReadOffersARetry();
    void emptyAndFailedShots();
    void stillSheetShots();

private:
    bool open(const QString &business = LAW_OFFICE);
    // The cases list shown in a pictured host of the window's size.
    MCases *showCases(QWidget &host);
    MCases *list();
    MCase *casePage(const QString &id);
    template<class W>
    W *child(QWidget *in, const QString &name) const
    {
        return in ? in->findChild<W *>(name) : nullptr;
    }

    std::unique_ptr<Fixture> f;
    AppModel *app = nullptr;
    std::unique_ptr<MRouter> router;
    std::unique_ptr<QWidget> shown;
    QTemporaryDir saves;
    QStringList saved;
};

void TestCasesPages::initTestCase()
{
    ViewkitTest::setUp();
    ViewkitTest::useLang(QStringLiteral("he"));
}

void TestCasesPages::init()
{
    f = std::make_unique<Fixture>();
    router = std::make_unique<MRouter>();
    saved.clear();
    FilePanels::hooks().saveAt = [this](const QString &name) {
        saved.append(name);
        return saves.filePath(QStringLiteral("report.pdf"));
    };
}

void TestCasesPages::cleanup()
{
    pinCurrentInstant(std::nullopt); // a failed check leaves no pinned clock to the next test
    shown.reset();
    FilePanels::hooks() = {};
    QVERIFY(f->server.waitForIdle());
    settle();
    router.reset();
    f.reset();
    app = nullptr;
}

bool TestCasesPages::open(const QString &business)
{
    useMemoryDefaults();
    app = readyDemo(*f);
    if (!app)
        return false;
    FilePanels::hooks().model = app;
    if (BusinessStore::of(*app).business()->id == business)
        return true;
    BusinessStore::of(*app).switchBusiness(business);
    return until([&] { return app->phase() == Phase::ready && BusinessStore::of(*app).business() && BusinessStore::of(*app).business()->id == business; });
}

MCases *TestCasesPages::list()
{
    auto *p = new MCases(*app, *router);
    shown.reset(p);
    p->resize(1100, 900);
    p->show();
    return p;
}

MCase *TestCasesPages::casePage(const QString &id)
{
    auto *p = new MCase(*app, *router, MScreen::lcase(id));
    shown.reset(p);
    p->resize(1100, 900);
    p->show();
    return p;
}

void TestCasesPages::trackAndFileTypes()
{
    MCaseTrack full(1.4, false);
    full.resize(200, 6);
    QCOMPARE(full.fillRect().width(), 200.0);
    MCaseTrack none(-0.2, true);
    none.resize(200, 6);
    QCOMPARE(none.fillRect().width(), 0.0);
    // The fill grows from the leading edge of the interface language.
    MCaseTrack quarter(0.25, false);
    quarter.resize(200, 6);
    QCOMPARE(quarter.fillRect().left(), 150.0);
    ViewkitTest::useLang(QStringLiteral("en"));
    QCOMPARE(quarter.fillRect().left(), 0.0);
    ViewkitTest::useLang(QStringLiteral("he"));
    const QStringList types = CASE_FILE_TYPES();
    QCOMPARE(types.mid(0, 3), (QStringList{"application/pdf", "image/jpeg", "image/png"}));
    for (const QString &t : types.mid(3))
        QVERIFY(t.contains(u"word") || t == u"application/msword");
}

void TestCasesPages::listFilterTilesAndRows()
{
    QVERIFY(open());
    MCases *p = list();
    QVERIFY(until([&] { return child<QWidget>(p, QStringLiteral("casesTable")) != nullptr; }));
    QVERIFY(child<QWidget>(p, QStringLiteral("casesFigs")));
    QVERIFY(child<QWidget>(p, QStringLiteral("timerBar"))); // the clock runs on case-6
    auto *filter = child<MSelect>(p, QStringLiteral("casesFilter"));
    QCOMPARE(filter->options().first().second, QStringLiteral("פתוחים (14)"));
    QCOMPARE(filter->options()[1].second, QStringLiteral("סגורים (6)"));
    QVERIFY(hasRow(p, QStringLiteral("case-1")));
    QVERIFY(!hasRow(p, QStringLiteral("case-16")));
    QCOMPARE(rowIds(p).size(), 14);
    filter->setValue(QStringLiteral("closed"));
    Q_EMIT filter->valueChanged(QStringLiteral("closed"));
    QVERIFY(until([&] { return hasRow(p, QStringLiteral("case-16")); }));
    QVERIFY(!hasRow(p, QStringLiteral("case-1")));
    QVERIFY(clockOf(p, QStringLiteral("case-16")).isEmpty()); // a closed case has no clock
    // All twenty, in the page's order, every one in the table at once.
    filter = child<MSelect>(p, QStringLiteral("casesFilter")); // the bar was drawn again
    filter->setValue(QStringLiteral("all"));
    Q_EMIT filter->valueChanged(QStringLiteral("all"));
    QCOMPARE(rowIds(p).size(), 20);
    QCOMPARE(rowIds(p).first(), p->model().page()->cases.first().id);
    // The case's name, cut in its line when long, is whole in the tooltip and in
    // what a reader hears of the cell.
    {
        MDeskTable *t = p->casesTable();
        const int col = t->columnIndex(QStringLiteral("case"));
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(t);
        QVERIFY(face && face->tableInterface());
        for (const LegalCase &c : p->model().page()->cases) {
            const int row = t->rowNumber(c.id);
            QVERIFY(!c.name.isEmpty());
            QVERIFY2(t->cellTip(row, col).startsWith(c.name), qPrintable(c.id));
            QVERIFY2(face->tableInterface()->cellAt(row, col)->text(QAccessible::Description).startsWith(c.name),
                     qPrintable(c.id));
        }
    }
    // The table shows every row without a scroll of its own: the page scrolls.
    MDeskTable *t = p->casesTable();
    QCOMPARE(t->height(), t->contentHeight());
    QVERIFY(t->rowRect(19).bottom() < t->viewport()->height());
    // The wheel over the table scrolls the page.
    QScrollBar *pageBar = p->findChild<MPage *>()->scrollArea()->verticalScrollBar();
    QVERIFY(until([&] { return pageBar->maximum() > 0; }));
    const int scrolledFrom = pageBar->value();
    const QPointF over = t->rowRect(2).center();
    QWheelEvent wheel(over, t->viewport()->mapToGlobal(over), QPoint(), QPoint(0, -240), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(t->viewport(), &wheel);
    QVERIFY(pageBar->value() > scrolledFrom);
    filter = child<MSelect>(p, QStringLiteral("casesFilter"));
    filter->setValue(QStringLiteral("closed"));
    Q_EMIT filter->valueChanged(QStringLiteral("closed"));
    QVERIFY(until([&] { return rowIds(p).size() == 6; }));
    // A click on a row opens its case, handing the case to the store first.
    clickRow(p, QStringLiteral("case-16"));
    QCOMPARE(router->current().top().kind(), MScreen::Kind::lcase);
    QCOMPARE(router->current().top().id(), QStringLiteral("case-16"));
    QCOMPARE(AppStores::of(*app).cases().shared().one()->id, QStringLiteral("case-16"));
}

void TestCasesPages::clockButtonsShowTheirAnswer()
{
    QVERIFY(open());
    MCases *p = list();
    QVERIFY(until([&] { return !clockOf(p, QStringLiteral("case-1")).isEmpty(); }));
    QCOMPARE(clockOf(p, QStringLiteral("case-6")), QStringLiteral("השעון רץ"));
    QVERIFY(clockOf(p, QStringLiteral("case-2")).isEmpty()); // milestones: no clock
    // The list shows the clock's answer without reading every case again.
    QVERIFY(f->server.waitForIdle());
    const int reads = f->count("GET", "/api/cases");
    clickClock(p, QStringLiteral("case-1"));
    QVERIFY(until([&] { return clockOf(p, QStringLiteral("case-1")) == u"השעון רץ"; }));
    QCOMPARE(clockOf(p, QStringLiteral("case-6")), QStringLiteral("השעון עצור"));
    QVERIFY(f->server.waitForIdle());
    QCOMPARE(f->count("GET", "/api/cases"), reads);
    // The clock's press starts the clock without opening the case.
    QVERIFY(router->current().top().kind() != MScreen::Kind::lcase);
    // From the keyboard: down to the case's row, along it to its clock (the last
    // column, to the left in Hebrew), and Space starts it.
    MDeskTable *t = p->casesTable();
    for (int i = 0; i <= t->rowNumber(QStringLiteral("case-6")); ++i)
        QTest::keyClick(t, Qt::Key_Down);
    for (int i = 0; i < t->columnCount(); ++i)
        QTest::keyClick(t, Qt::Key_Left);
    QCOMPARE(t->currentColumn(), t->columnIndex(QStringLiteral("clock")));
    QTest::keyClick(t, Qt::Key_Space);
    QVERIFY(until([&] { return clockOf(p, QStringLiteral("case-6")) == u"השעון רץ"; }));
    QCOMPARE(clockOf(p, QStringLiteral("case-1")), QStringLiteral("השעון עצור"));
    QVERIFY(f->server.waitForIdle());
    QCOMPARE(f->count("GET", "/api/cases"), reads);
    QVERIFY(router->current().top().kind() != MScreen::Kind::lcase);
    // A failed stop from the timer bar: the toast, and the page read again.
    f->server.queue("POST", "/api/case-timer/stop",
                    {ScriptedReply::error(500, QStringLiteral("x"), QStringLiteral("השעון לא נעצר"))});
    const int before = f->count("GET", "/api/cases");
    child<MBtn>(p, QStringLiteral("timerStop"))->click();
    QVERIFY(until([&] { return toastIs(*app, QStringLiteral("השעון לא נעצר")) && f->count("GET", "/api/cases") > before; }));
    QVERIFY(child<QWidget>(p, QStringLiteral("timerBar")));
}

void TestCasesPages::stillOnTheCase()
{
    QVERIFY(open());
    // Four hours on: the running clock asks once whether the lawyer is still on it.
    pinCurrentInstant(QDateTime::currentDateTimeUtc().addSecs(4 * 3600));
    MCases *p = list();
    QVERIFY(until([&] { return child<MSheet>(p, QStringLiteral("stillSheet")) != nullptr; }));
    QVERIFY(AppStores::of(*app).cases().shared().asking());
    pinCurrentInstant(std::nullopt);
    child<MBtn>(p, QStringLiteral("stillOn"))->click();
    QVERIFY(until([&] { return f->count("POST", "/api/case-timer/keep") == 1; }));
    QVERIFY(until([&] { return !AppStores::of(*app).cases().shared().asking() && !AppStores::of(*app).cases().shared().timer()->checkedAt.isEmpty(); }));
    QVERIFY(until([&] { return child<MSheet>(p, QStringLiteral("stillSheet")) == nullptr; }));
    settle();
    QVERIFY(!AppStores::of(*app).cases().shared().asking());
}

void TestCasesPages::suggestionsAndEmpty()
{
    QVERIFY(open(QString::fromLatin1(DemoService::FIRST_BUSINESS)));
    MCases *p = list();
    QVERIFY(until([&] { return child<QWidget>(p, QStringLiteral("suggestCard")) != nullptr; }));
    QCOMPARE(p->findChildren<QWidget *>(QStringLiteral("suggestRow")).size(), 5);
    auto *more = child<MBtn>(p, QStringLiteral("moreSuggest"));
    QCOMPARE(more->title(), QStringLiteral("עוד 2 לקוחות"));
    more->click();
    QVERIFY(until([&] { return p->findChildren<QWidget *>(QStringLiteral("suggestRow")).size() == 7; }));
    QVERIFY(!child<MBtn>(p, QStringLiteral("moreSuggest")));
    child<MBtn>(p, QStringLiteral("openSuggest:1"))->click();
    QCOMPARE(router->current().top().kind(), MScreen::Kind::caseForm);
    QCOMPARE(AppStores::of(*app).cases().shared().suggest()->clientName, QStringLiteral("אלון ברגר"));
    QVERIFY(!AppStores::of(*app).cases().shared().edit());
    // No suggestions: the empty card.
    f->server.on("GET", "/api/cases/suggest", json(R"({"suggestions":[]})"));
    MCases *again = list();
    QVERIFY(until([&] { return child<QWidget>(again, QStringLiteral("casesEmpty")) != nullptr; }));
    settle();
    QVERIFY(child<QWidget>(again, QStringLiteral("casesEmpty")));
    // A failed first read shows its words.
    f->server.on("GET", "/api/cases", ScriptedReply::error(503, QStringLiteral("down"), QStringLiteral("השרת לא זמין")));
    AppStores::of(*app).cases().setCases(std::nullopt);
    MCases *failed = list();
    QVERIFY(until([&] { return failed->model().error().has_value(); }));
    QCOMPARE(*failed->model().error(), QStringLiteral("השרת לא זמין"));
}

void TestCasesPages::withoutDraftPermission()
{
    QVERIFY(open());
    // The same user, without the right to draft.
    Me me = *app->me();
    me.permissions.remove(QStringLiteral("documents.draft"));
    AppModelTest::setMe(*app, me);
    MCases *p = list();
    QVERIFY(until([&] { return child<QWidget>(p, QStringLiteral("casesTable")) != nullptr; }));
    QVERIFY(!child<MBtn>(p, QStringLiteral("newCase")));
    QVERIFY(child<MBtn>(p, QStringLiteral("trustBook")));
    QVERIFY(hasRow(p, QStringLiteral("case-1")));
    QVERIFY(clockOf(p, QStringLiteral("case-1")).isEmpty());
    MCase *page = casePage(QStringLiteral("case-1"));
    QVERIFY(until([&] { return page->model().lcase().has_value(); }));
    QVERIFY(!child<QWidget>(page, QStringLiteral("caseActions")));
}

void TestCasesPages::pageDrawsAtOnceAndWalksTabs()
{
    QVERIFY(open());
    MCases *l = list();
    QVERIFY(until([&] { return hasRow(l, QStringLiteral("case-1")); }));
    clickRow(l, QStringLiteral("case-1"));
    MCase *p = casePage(QStringLiteral("case-1"));
    // At once, from the store, before any answer.
    QVERIFY(p->model().lcase().has_value());
    QVERIFY(child<QWidget>(p, QStringLiteral("caseActions")));
    QVERIFY(child<QWidget>(p, QStringLiteral("body:work")));
    QVERIFY(until([&] { return f->count("GET", "/api/cases/case-1") == 1; }));
    for (const QString &tab : {QStringLiteral("costs"), QStringLiteral("trust"), QStringLiteral("case"), QStringLiteral("work")}) {
        child<MHandButton>(p, u"tab:" + tab)->click();
        QVERIFY2(until([&] { return child<QWidget>(p, u"body:" + tab) != nullptr; }), qPrintable(tab));
    }
    child<MHandButton>(p, QStringLiteral("tab:trust"))->click();
    QVERIFY(until([&] { return child<QWidget>(p, QStringLiteral("moves")) != nullptr; }));
    QVERIFY(child<QWidget>(p, QStringLiteral("purposes"))); // lawyersChecked
    // The hours button opens its sheet; closing it empties the key.
    child<MBtn>(p, QStringLiteral("hoursBtn"))->click();
    QVERIFY(until([&] { return qobject_cast<MCaseHoursSheet *>(p->sheetShown()) != nullptr; }));
    p->model().closeSheet();
    QVERIFY(until([&] { return p->sheetShown() == nullptr; }));
    // A finished issue opens the first document made.
    p->model().setSheet(QStringLiteral("issue"));
    QVERIFY(until([&] { return qobject_cast<MCaseIssueSheet *>(p->sheetShown()) != nullptr; }));
    CaseReply reply;
    reply.lcase = p->model().lcase();
    reply.docs = {QStringLiteral("d-9"), QStringLiteral("d-10")};
    qobject_cast<MCaseIssueSheet *>(p->sheetShown())->model().onDone(reply);
    QCOMPARE(router->current().top().kind(), MScreen::Kind::doc);
    QCOMPARE(router->current().top().id(), QStringLiteral("d-9"));
}

void TestCasesPages::pageGoesBackOn404()
{
    QVERIFY(open());
    router->go(MScreen(MScreen::Kind::cases));
    router->go(MScreen::lcase(QStringLiteral("gone")));
    MCase *p = casePage(QStringLiteral("gone"));
    QVERIFY(!p->model().lcase());
    QVERIFY(until([&] { return router->current().top().kind() == MScreen::Kind::cases; }));
}

void TestCasesPages::closeRefusedAndAccepted()
{
    QVERIFY(open());
    MCase *p = casePage(QStringLiteral("case-refuse"));
    QVERIFY(until([&] { return p->model().lcase().has_value(); }));
    child<MHandButton>(p, QStringLiteral("tab:case"))->click();
    QVERIFY(until([&] { return child<MBtn>(p, QStringLiteral("closeCase")) != nullptr; }));
    child<MBtn>(p, QStringLiteral("closeCase"))->click();
    QVERIFY(until([&] { return p->sheetShown() != nullptr; }));
    child<MBtn>(p->sheetShown(), QStringLiteral("confirm"))->click();
    QVERIFY(until([&] { return toastIs(*app, QStringLiteral("יש בתיק שעות פתוחות. צריך לחייב אותן לפני הסגירה.")); }));
    QVERIFY(until([&] { return !p->model().busy(); }));
    QVERIFY(p->sheetShown() != nullptr); // stays open
    child<MBtn>(p->sheetShown(), QStringLiteral("cancel"))->click();
    QVERIFY(until([&] { return p->sheetShown() == nullptr; }));

    MCase *ok = casePage(QStringLiteral("case-13"));
    QVERIFY(until([&] { return ok->model().lcase().has_value(); }));
    ok->model().setSheet(QStringLiteral("close"));
    QVERIFY(until([&] { return ok->sheetShown() != nullptr; }));
    child<MBtn>(ok->sheetShown(), QStringLiteral("confirm"))->click();
    QVERIFY(until([&] { return child<QWidget>(ok, QStringLiteral("closedBanner")) != nullptr; }));
    QVERIFY(until([&] { return ok->sheetShown() == nullptr; }));
    QVERIFY(!child<QWidget>(ok, QStringLiteral("caseActions")));
    QCOMPARE(toastText(*app), QStringLiteral("התיק נסגר"));
}

void TestCasesPages::deleteMoveAndReport()
{
    QVERIFY(open());
    // Without the fuller client-money rules a movement is deleted from its row.
    Me me = *app->me();
    me.lawyersChecked = false;
    AppModelTest::setMe(*app, me);
    AppStores::of(*app).cases().shared().setTab(QStringLiteral("trust"));
    MCase *p = casePage(QStringLiteral("case-1"));
    QVERIFY(until([&] { return child<QWidget>(p, QStringLiteral("moves")) != nullptr; }));
    QCOMPARE(p->model().tab(), QStringLiteral("trust"));
    auto *row = child<QWidget>(p, QStringLiteral("move:m-2"));
    QVERIFY(row);
    child<MHandButton>(row, QStringLiteral("lwDelete"))->click();
    QVERIFY(until([&] { return p->deleteShown() != nullptr; }));
    child<MBtn>(p->deleteShown(), QStringLiteral("confirm"))->click();
    QVERIFY(until([&] { return p->deleteShown() == nullptr && toastIs(*app, QStringLiteral("התנועה נמחקה")); }));
    QVERIFY(!child<QWidget>(p, QStringLiteral("move:m-2")));
    QCOMPARE(f->count("DELETE", "/api/case-trust/m-2"), 1);

    // The settlement's report, through the hooked save panel, under its file's name.
    MCase *settle4 = casePage(QStringLiteral("case-4"));
    QVERIFY(until([&] { return settle4->model().lcase().has_value(); }));
    settle4->model().setSheet(QStringLiteral("settle"));
    QVERIFY(until([&] { return qobject_cast<MCaseSettleSheet *>(settle4->sheetShown()) != nullptr; }));
    qobject_cast<MCaseSettleSheet *>(settle4->sheetShown())->onReport(QStringLiteral("f-report"));
    QVERIFY(until([&] { return !saved.isEmpty(); }));
    QCOMPARE(saved, QStringList{QStringLiteral("דו״ח התחשבנות ברק.pdf")});
    QVERIFY(QFileInfo(saves.filePath(QStringLiteral("report.pdf"))).size() > 0);
    QVERIFY(settle4->sheetShown() != nullptr); // the settlement sheet stays
}

void TestCasesPages::shots()
{
    QVERIFY(open());
    QStringList faults;
    const auto shoot = [&](QWidget &host, const QString &name, const QString &lang, bool dark) {
        const QString report = shootCases(host, name, lang, dark);
        if (!report.isEmpty())
            faults.append(report);
    };
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
        for (bool dark : {false, true}) {
            ViewkitTest::useLang(lang);
            ViewkitTest::useDark(dark);
            {
                QWidget host;
                ViewkitTest::pageHost(host);
                auto *p = new MCases(*app, *router, &host);
                host.resize(1200, 1300);
                p->resize(host.size());
                host.show();
                QVERIFY(until([&] { return child<QWidget>(p, QStringLiteral("casesTable")) != nullptr; }));
                shoot(host, QStringLiteral("cases"), lang, dark);
            }
            for (const auto &[id, tab] : {std::pair{"case-1", "work"}, std::pair{"case-3", "work"},
                                          std::pair{"case-2", "work"}, std::pair{"case-1", "costs"},
                                          std::pair{"case-1", "trust"}, std::pair{"case-1", "case"},
                                          std::pair{"case-16", "work"}}) {
                QWidget host;
                ViewkitTest::pageHost(host);
                AppStores::of(*app).cases().shared().setTab(QString::fromLatin1(tab));
                auto *p = new MCase(*app, *router, MScreen::lcase(QString::fromLatin1(id)), &host);
                host.resize(1200, 1300);
                p->resize(host.size());
                host.show();
                QVERIFY(until([&] { return p->model().lcase().has_value() && f->server.waitForIdle(); }));
                shoot(host, QStringLiteral("case-%1-%2").arg(QString::fromLatin1(id), QString::fromLatin1(tab)), lang, dark);
            }
        }
    }
    // The empty list and the suggestions, from the first business.
    BusinessStore::of(*app).switchBusiness(QString::fromLatin1(DemoService::FIRST_BUSINESS));
    QVERIFY(until([&] { return BusinessStore::of(*app).business() && BusinessStore::of(*app).business()->id != LAW_OFFICE && app->phase() == Phase::ready; }));
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
        for (bool dark : {false, true}) {
            ViewkitTest::useLang(lang);
            ViewkitTest::useDark(dark);
            QWidget host;
            MCases *p = showCases(host);
            QVERIFY(until([&] { return child<QWidget>(p, QStringLiteral("suggestCard")) != nullptr; }));
            shoot(host, QStringLiteral("cases-suggest"), lang, dark);
        }
    }
    ViewkitTest::useLang(QStringLiteral("he"));
    ViewkitTest::useDark(false);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

// The window at the size it opens in: every open case's client is named whole in
// its row, in Hebrew and in English; only the line of the case's name and field
// under it may be cut (its tooltip says it whole).
void TestCasesPages::namesWholeInTheWindow()
{
    QVERIFY(open());
    QStringList faults;
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
        ViewkitTest::useLang(lang);
        MShell shell(*app, *router);
        shell.setLayoutDirection(QApplication::layoutDirection());
        shell.resize(MMainWindow::WIDTH, MMainWindow::HEIGHT);
        shell.show();
        router->go(MScreen(MScreen::Kind::cases));
        MCases *p = nullptr;
        QVERIFY(until([&] {
            p = shell.findChild<MCases *>();
            return p && p->casesTable() && p->model().page() && !p->casesTable()->flatIds().isEmpty();
        }));
        settle();
        MDeskTable *t = p->casesTable();
        QStringList unders;
        for (const LegalCase &c : p->model().page()->cases)
            unders.append(t->cellTip(t->rowNumber(c.id), t->columnIndex(QStringLiteral("case"))));
        const QList<ViewkitTest::DrawnText> drawn = ViewkitTest::drawnTexts(t->viewport());
        for (const LegalCase &c : p->model().page()->cases) {
            if (t->rowNumber(c.id) < 0)
                continue;
            const bool whole = std::any_of(drawn.cbegin(), drawn.cend(), [&](const ViewkitTest::DrawnText &d) {
                return d.text == c.clientName;
            });
            if (!whole)
                faults.append(lang + QStringLiteral(": the client of ") + c.id + QStringLiteral(" is not drawn whole: ")
                              + c.clientName);
            // A status chip is drawn whole or not at all: it needs its column.
            const int status = t->columnIndex(QStringLiteral("status"));
            const QString chip = t->cellText(t->rowNumber(c.id), status);
            if (caseChipSize(chip).width() > t->columnRect(status).width() - 2 * DESKTABLE.cellPad)
                faults.append(lang + QStringLiteral(": the status of ") + c.id + QStringLiteral(" is wider than its column: ")
                              + chip);
        }
        ViewkitTest::LayoutAllow allow;
        // A cut line of Hebrew in an English row is drawn in runs: the ellipsis and
        // a separator may stand alone; the client's line is checked above.
        allow.mayCut = [&unders](const QString &text, const QWidget *) {
            QString head = text.left(text.indexOf(QChar(0x2026)));
            head.remove(QChar(0x00B7));
            head = head.trimmed();
            return head.isEmpty() || std::any_of(unders.cbegin(), unders.cend(), [&](const QString &u) {
                return u.startsWith(head);
            });
        };
        const QString report = ViewkitTest::layoutReport(t, lang + QStringLiteral(" cases table"), allow);
        if (!report.isEmpty())
            faults.append(report);
    }
    ViewkitTest::useLang(QStringLiteral("he"));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

// A first read the server refuses leaves the screen with its message and a way to
// read again, on the list, a case's page and the trust register alike; the list's
// tabs show no count until one is read.
void TestCasesPages::failedReadOffersARetry_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QString>("screen");
    QTest::newRow("cases list") << QByteArray("/api/cases") << QStringLiteral("list");
    QTest::newRow("a case") << QByteArray("/api/cases/case-2") << QStringLiteral("case");
    QTest::newRow("trust register") << QByteArray("/api/cases/register") << QStringLiteral("register");
}

void TestCasesPages::failedReadOffersARetry()
{
    QFETCH(QByteArray, path);
    QFETCH(QString, screen);
    QVERIFY(open());
    // The business's opening reads are answered and applied first: what they
    // announce would otherwise read the screen again past the refusal.
    QVERIFY(f->server.waitForIdle());
    settle();
    AppStores::of(*app).cases().setCases(std::nullopt);
    f->server.queue("GET", path, {ScriptedReply::error(503, QStringLiteral("unavailable"), QString())});
    QWidget *p = nullptr;
    std::function<bool()> read;
    if (screen == u"list") {
        MCases *cases = list();
        p = cases;
        read = [this, cases] { return child<QWidget>(cases, QStringLiteral("casesTable")) != nullptr; };
    } else if (screen == u"case") {
        MCase *one = casePage(QStringLiteral("case-2"));
        p = one;
        read = [one] { return one->model().lcase().has_value(); };
    } else {
        auto *book = new MCaseTrust(*app, *router);
        shown.reset(book);
        book->resize(1100, 900);
        book->show();
        p = book;
        read = [book] { return book->model().book().has_value(); };
    }
    MError *said = nullptr;
    QVERIFY(until([&] {
        said = p->findChild<MError *>();
        return said && said->isVisibleTo(p);
    }));
    QVERIFY(!read());
    // Counts that were never read are not shown as zero.
    const auto filterTitles = [this, p] {
        QStringList titles;
        for (const MSelect::Option &o : child<MSelect>(p, QStringLiteral("casesFilter"))->options())
            titles.append(o.second);
        return titles;
    };
    if (screen == u"list")
        QCOMPARE(filterTitles(), (QStringList{QStringLiteral("פתוחים"), QStringLiteral("סגורים"), QStringLiteral("הכול")}));
    QVERIFY2(said->retryButton(), "the refused read offers no way to read again");
    QTest::mouseClick(said->retryButton(), Qt::LeftButton);
    QVERIFY(until(read));
    if (screen == u"list")
        QCOMPARE(filterTitles().first(), QStringLiteral("פתוחים (14)"));
}

MCases *TestCasesPages::showCases(QWidget &host)
{
    ViewkitTest::pageHost(host);
    auto *p = new MCases(*app, *router, &host);
    host.resize(1200, 900);
    p->resize(host.size());
    host.show();
    return p;
}

void TestCasesPages::emptyAndFailedShots()
{
    // The first business has no cases; with no clients to suggest, the empty card.
    QVERIFY(open(QString::fromLatin1(DemoService::FIRST_BUSINESS)));
    f->server.on("GET", "/api/cases/suggest", json(R"({"suggestions":[]})"));
    QStringList faults;
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
        for (bool dark : {false, true}) {
            ViewkitTest::useLang(lang);
            ViewkitTest::useDark(dark);
            QWidget host;
            MCases *p = showCases(host);
            QVERIFY(until([&] { return child<QWidget>(p, QStringLiteral("casesEmpty")) != nullptr && f->server.waitForIdle(); }));
            QVERIFY(!child<QWidget>(p, QStringLiteral("suggestCard")));
            const QString report = shootCases(host, QStringLiteral("cases-empty"), lang, dark);
            if (!report.isEmpty())
                faults.append(report);
        }
    }
    // The law office's first read refused: the failure in the words of the
    // screen's language, as a refusal without a message of its own.
    BusinessStore::of(*app).switchBusiness(LAW_OFFICE);
    QVERIFY(until([&] { return app->phase() == Phase::ready && BusinessStore::of(*app).business() && BusinessStore::of(*app).business()->id == LAW_OFFICE; }));
    f->server.on("GET", "/api/cases", ScriptedReply::error(503, QStringLiteral("unavailable"), QString()));
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
        for (bool dark : {false, true}) {
            ViewkitTest::useLang(lang);
            ViewkitTest::useDark(dark);
            AppStores::of(*app).cases().setCases(std::nullopt);
            QWidget host;
            MCases *p = showCases(host);
            QVERIFY(until([&] { return p->model().error().has_value(); }));
            QCOMPARE(*p->model().error(), I18n::t(GENERIC_FAILURE)); // in the screen's language
            QVERIFY(!child<QWidget>(p, QStringLiteral("casesTable")));
            // The screen's own words, in its language.
            auto *said = p->findChild<MError *>();
            QVERIFY(said);
            if (lang == u"en")
                QCOMPARE(said->messageText()->shown(), QStringLiteral("The action failed. Try again."));
            const QString report = shootCases(host, QStringLiteral("cases-failed"), lang, dark);
            if (!report.isEmpty())
                faults.append(report);
        }
    }
    ViewkitTest::useLang(QStringLiteral("he"));
    ViewkitTest::useDark(false);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

void TestCasesPages::stillSheetShots()
{
    QVERIFY(open());
    // Four hours into the clock running on case-6: the question over the cases list,
    // raised by the timer bar itself or, once asked for this stamp, by its link.
    pinCurrentInstant(QDateTime::currentDateTimeUtc().addSecs(4 * 3600));
    QStringList faults;
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
        for (bool dark : {false, true}) {
            ViewkitTest::useLang(lang);
            ViewkitTest::useDark(dark);
            QWidget host;
            MCases *p = showCases(host);
            QVERIFY(until([&] {
                auto *ask = child<MHandButton>(p, QStringLiteral("stillAsk"));
                return child<QWidget>(p, QStringLiteral("casesTable")) != nullptr && ask && ask->isVisible();
            }));
            if (!child<MSheet>(p, QStringLiteral("stillSheet")))
                child<MHandButton>(p, QStringLiteral("stillAsk"))->click();
            QVERIFY(until([&] { return child<MSheet>(p, QStringLiteral("stillSheet")) != nullptr; }));
            const QString report = shootCases(host, QStringLiteral("cases-still"), lang, dark);
            if (!report.isEmpty())
                faults.append(report);
        }
    }
    AppStores::of(*app).cases().shared().setAsking(false);
    ViewkitTest::useLang(QStringLiteral("he"));
    ViewkitTest::useDark(false);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

PELVO_TEST_MAIN(TestCasesPages)
#include "tst_casespages.moc"
