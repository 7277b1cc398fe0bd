// The expenses page over real sockets: a month's list with the server's totals,
// the allocation notice and pill, the panel's three forms and the selection that a
// month step empties; a year view reduced to one state and left again; the empty
// and failed first loads; a payroll expense routed to its month; the header in a
// narrow desk; a real PDF dropped on the demo, the sheet filled from its reading,
// saved and found; a saved expense in place at once and its month read once; two
// readings racing; and the page drawn in Hebrew and English, light and dark.

#include "Core/FakeClock.h"
#include "Core/Task.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/expenses/ExpensesModel.h"
#include "Core/ui/expenses/ExpensesStore.h"
#include "Desktop/Clients/MClientsList.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Expenses/ExpCatalogSheet.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Desk/MDeskEmpty.h"
#include "Desktop/Desk/MDeskList.h"
#include "Desktop/Desk/MDeskRoller.h"
#include "Desktop/Desk/MDeskSmallBtn.h"
#include "Desktop/Window/MSideNav.h"
#include "Desktop/Desk/MDeskKV.h"
#include "Desktop/Desk/MDeskPanel.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Expenses/ExpPagesJob.h"
#include "Desktop/Expenses/MExpenseSheet.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Expenses/MExpenses.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/DeskEnv.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MTab.h"
#include "desktop/AppTestSupport.h"
#include "desktop/ListsTest.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "desktop/lookshots.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QColor>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

#include <sys/stat.h>

using namespace AppTest;
using namespace ListsTest;

namespace {

// Whether the page has read a month's expenses (the month before and after the
// shown one are read ahead too, so counting the periods read tells nothing).
bool monthRead(TestServer &server, const LocalDate &inMonth)
{
    const YearMonth month(inMonth.year(), inMonth.monthValue());
    const QString from = LocalDate(month.year(), month.monthValue(), 1).toString();
    const QString to = month.atEndOfMonth().toString();
    for (const RecordedRequest &r : server.requestsTo("GET", "/api/expenses"))
        if (r.queryItem(QStringLiteral("from")) == from && r.queryItem(QStringLiteral("to")) == to)
            return true;
    return false;
}

// Three expenses: one missing its allocation number, one without a document, one
// ordinary; the totals are the server's, not the rows' sums.
QByteArray listJson()
{
    return R"({"expenses":[
 {"id":"a","date":"2025-03-05T10:00:00Z","supplierName":"נכסי הרצל","categoryName":"שכירות","total":"35400.00",
  "vat":"5400.00","vatDeductible":"5400.00","net":"30000.00","needsAllocation":true,"allocationNumber":"  ",
  "original":{"name":"a.pdf"}},
 {"id":"b","date":"2025-03-07","supplierName":"סונול","categoryName":"דלק ורכב","total":"100.00","vat":"15.25",
  "vatDeductible":"10.17","net":"84.75","missingDoc":true},
 {"id":"c","date":"2025-3-9","supplierName":"בזק","categoryName":"תקשורת","total":"-40.00","vat":"-6.10",
  "vatDeductible":"-6.10","net":"-33.90","needsAllocation":false,"original":{"name":"c.pdf"},"payrollMonth":"2025-02"}],
 "totals":{"net":"30050.85","vat":"5409.15","vatClaimed":"5404.07","count":17}})";
}

// A year with its edge cases: the first and last days of months, a bill in
// dollars, rows missing their allocation number or their document, one numbered,
// one marked for a check, and one stamped on the year's last evening, which is
// the next year's first day in Israel; each state's view holds one or more.
// Without the expense `without` (deleted meanwhile).
QByteArray yearJson(const QString &without = QString())
{
    const QList<QByteArray> rows{
        R"({"id":"jan1","date":"2024-01-01","supplierName":"חברת החשמל","total":"1180","vat":"180","vatDeductible":"180","net":"1000","needsAllocation":true,"allocationNumber":"","original":{"name":"a.pdf"}})",
        R"({"id":"jan31","date":"2024-01-31","supplierName":"בזק","total":"59","vat":"9","vatDeductible":"9","net":"50"})",
        R"({"id":"usd","date":"2024-02-01","supplierName":"Amazon","description":"USD 120.00","currency":"USD","total":"445.20","vat":"0","vatDeductible":"0","net":"445.20","missingDoc":true,"original":{"name":"u.pdf"},"mailCheck":true})",
        R"({"id":"feb29","date":"2024-02-29","supplierName":"אופיס דיפו","total":"35400","vat":"5400","vatDeductible":"5400","net":"30000","needsAllocation":true,"allocationNumber":"123456789","original":{"name":"b.pdf"},"mailCheck":true})",
        R"({"id":"jun30","date":"2024-06-30","supplierName":"סונול","total":"29500","vat":"4500","vatDeductible":"4500","net":"25000","needsAllocation":true,"allocationNumber":"  "})",
        R"({"id":"eve","date":"2024-12-31T22:30:00Z","supplierName":"KSP מחשבים","total":"-118","vat":"-18","vatDeductible":"-18","net":"-100","original":{"name":"c.pdf"},"mailCheck":true})"};
    QByteArray out = R"({"expenses":[)";
    bool first = true;
    for (const QByteArray &row : rows) {
        if (!without.isEmpty() && row.contains(QByteArray(R"("id":")" + without.toUtf8() + '"')))
            continue;
        if (!first)
            out += ',';
        out += row;
        first = false;
    }
    return out + R"(],"totals":{"net":"56395.20","vat":"10071","vatClaimed":"10071","count":6}})";
}

struct Page
{
    Fixture f;
    AppModel *app = nullptr;
    MRouter router;
    std::unique_ptr<MExpenses> page;

    bool start(const QSet<QString> &rights = {QStringLiteral("expenses.edit")})
    {
        f.server.on("GET", "/api/expenses", json(listJson()));
        f.server.on("GET", "/api/expenses/mailbox", json(R"({"available":true,"whatsapp":true,"toCheck":1,"waiting":2})"));
        f.server.on("GET", "/api/expense-categories", json(R"({"categories":[]})"));
        if (!f.start())
            return false;
        f.signedIn();
        app = &f.make();
        Me me;
        me.userId = QStringLiteral("u1");
        me.permissions = rights;
        AppModelTest::setMe(*app, me);
        page = std::make_unique<MExpenses>(*app, router);
        page->resize(1200, 700);
        page->show();
        return QTest::qWaitForWindowExposed(page.get());
    }
};

QStringList panelLines(MExpenses &page)
{
    return kvs(page);
}

// What the demo hands out on the page, shown as it is in any language: its suppliers,
// classes and descriptions, taken from the answer itself, since the demo's month (and
// with it the suppliers listed) follows the calendar.
QStringList expenseData(const QList<Expense> &expenses)
{
    QStringList data = ViewkitTest::DEMO_DATA;
    for (const Expense &e : expenses)
        for (const QString &text : {e.supplierName, e.categoryName, e.description})
            if (!text.isEmpty() && !data.contains(text))
                data.append(text);
    return data;
}

QByteArray pdfBytes()
{
    return QByteArrayLiteral("%PDF-1.4\n1 0 obj<<>>endobj\ntrailer<<>>\n%%EOF\n");
}

} // namespace

class TestExpensesPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }

    void monthList()
    {
        Page p;
        QVERIFY(p.start());
        MExpenses &page = *p.page;
        QTRY_VERIFY(page.table());
        const LocalDate today = israelToday();
        const RecordedRequest load = p.f.server.requestsTo("GET", "/api/expenses").first(); // then the neighbours warm
        QCOMPARE(load.queryItem(QStringLiteral("from")), LocalDate(today.year(), today.monthValue(), 1).toString());
        QCOMPARE(page.periodKey(), QStringLiteral("%1-%2|0").arg(today.year()).arg(today.monthValue(), 2, 10, QLatin1Char('0')));
        QCOMPARE(page.table()->rowCount(), 3);
        // The allocation notice: the one blank-numbered row, its deductible VAT isolated.
        QVERIFY(page.notice());
        QTRY_VERIFY(page.mailTile());
        QCOMPARE(page.statusText(), expStatusLine(page.model().totals(), 0));
        QVERIFY(page.statusText().startsWith(QStringLiteral("17 מסמכים")));
        // Dates: an unreadable one shows a dash; a timestamp reads as its day.
        QCOMPARE(page.table()->cellText(page.table()->rowNumber(QStringLiteral("c")), 0), QStringLiteral("—"));
        QCOMPARE(page.table()->cellText(page.table()->rowNumber(QStringLiteral("a")), 0), QStringLiteral("05/03/2025"));
        // Nothing selected: the period's totals as the server sent them.
        QVERIFY(panelLines(page).contains(QStringLiteral("מסמכים בתקופה=17")));
        // One selected: the deduction line says it will not be deducted.
        clickRow(page.table(), QStringLiteral("a"));
        QCOMPARE(page.sel(), QSet<QString>{QStringLiteral("a")});
        QVERIFY(panelLines(page).contains(u"לא ינוכה=" + money(Decimal(5400), u"ILS")));
        // Two selected: the sums.
        page.setSel({QStringLiteral("b"), QStringLiteral("c")});
        QVERIFY(panelLines(page).contains(u"סה״כ=" + money(Decimal(60), u"ILS")));
        QVERIFY(page.statusText().endsWith(I18n::t(QStringLiteral("נבחרו {0}")).replace(QStringLiteral("{0}"), QStringLiteral("2"))));
        // The next arrow is off at the current month; a step back empties the selection.
        auto *roller = page.periodControl()->findChild<MDeskRoller *>();
        QVERIFY(roller && !roller->canNext());
        roller->backButton()->click();
        QVERIFY(page.sel().isEmpty());
        QTRY_VERIFY(monthRead(p.f.server, israelToday().plusMonths(-1)));
        QTRY_VERIFY(page.periodControl()->findChild<MDeskRoller *>()->canNext());
        // A reload of the same month keeps the selection.
        page.setSel({QStringLiteral("a")});
        page.reload();
        QCOMPARE(page.sel(), QSet<QString>{QStringLiteral("a")});
    }

    // A month step taken from the keyboard keeps the keyboard on the steps, and a
    // reader resting there hears the month now shown: back, and forward again to
    // the current month, where the forward step turns off and the back one takes
    // the keyboard.
    void monthStepsKeepTheKeyboard()
    {
        Page p;
        QVERIFY(p.start());
        MExpenses &page = *p.page;
        QTRY_VERIFY(page.table());
        QApplication::setActiveWindow(page.window());
        QVERIFY(QTest::qWaitForWindowActive(page.window()));
        const auto roller = [&] { return page.periodControl()->findChild<MDeskRoller *>(); };
        const auto heard = [](QWidget *w) -> QString {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
            return face->text(QAccessible::Name) + u'|' + face->text(QAccessible::Description);
        };
        const QString back = I18n::t(QStringLiteral("החודש הקודם"));
        QVERIFY(roller());
        const QString now = roller()->labelText()->shown();
        QCOMPARE(heard(roller()->backButton()), QString(back + u'|' + now));
        roller()->backButton()->setFocus(Qt::TabFocusReason);
        QVERIFY(roller()->backButton()->hasFocus());
        QTest::keyClick(roller()->backButton(), Qt::Key_Space);
        QTRY_VERIFY(roller()->canNext());
        QVERIFY2(QApplication::focusWidget() == roller()->backButton(),
                 QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "no focus");
        const QString then = roller()->labelText()->shown();
        QVERIFY(then != now);
        QCOMPARE(heard(roller()->backButton()), QString(back + u'|' + then));
        roller()->forwardButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(roller()->forwardButton(), Qt::Key_Space);
        QTRY_VERIFY(!roller()->canNext());
        QVERIFY2(QApplication::focusWidget() == roller()->backButton(),
                 QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "no focus");
        QCOMPARE(heard(roller()->backButton()), QString(back + u'|' + now));
        QVERIFY(p.f.server.waitForIdle());
    }

    // Opening: a payroll record goes to its month; any other opens the sheet.
    void openAndPayroll()
    {
        Page p;
        QVERIFY(p.start());
        MExpenses &page = *p.page;
        QTRY_VERIFY(page.table());
        const QList<Expense> rows = page.shown();
        page.openExpense(rows.at(2));
        QCOMPARE(p.router.current().top(), MScreen::payrollMonth(QStringLiteral("2025-02")));
        QVERIFY(!page.expenseSheet());
        page.openExpense(rows.at(0));
        QTRY_VERIFY(page.expenseSheet());
        QCOMPARE(page.expenseSheet()->params().expense->id, QStringLiteral("a"));
        // The sheet's close empties it; a new expense is a fresh sheet named "new".
        page.expenseSheet()->sheet()->closeButton()->click();
        QTRY_VERIFY(!page.expenseSheet());
        page.button(QStringLiteral("הוצאה חדשה"))->click();
        QTRY_VERIFY(page.expenseSheet());
        QVERIFY(!page.expenseSheet()->params().expense);
        // The router's request opens an empty sheet even over another.
        page.openExpense(rows.at(0));
        p.router.setNewExpense(true);
        QTRY_VERIFY(page.expenseSheet() && !page.expenseSheet()->params().expense);
        QVERIFY(!p.router.newExpense());
    }

    // The year view: the whole year asked for, reduced on the device, left again.
    void yearView_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("without a document") << "nodoc" << QStringList{"b"};
        QTest::newRow("missing an allocation") << "alloc" << QStringList{"a"};
        QTest::newRow("for review: none") << "check" << QStringList{};
    }
    void yearView()
    {
        QFETCH(QString, state);
        QFETCH(QStringList, rows);
        MExpenses::openYear = ExpYearView{2024, state};
        Page p;
        QVERIFY(p.start());
        MExpenses &page = *p.page;
        QVERIFY(!MExpenses::openYear);
        QTRY_VERIFY(page.model().expenses());
        const RecordedRequest load = p.f.server.requestsTo("GET", "/api/expenses").last();
        QCOMPARE(load.queryItem(QStringLiteral("from")), QStringLiteral("2024-01-01"));
        QCOMPARE(load.queryItem(QStringLiteral("to")), QStringLiteral("2024-12-31"));
        QStringList shown;
        for (const Expense &e : page.shown())
            shown.append(e.id);
        QCOMPARE(shown, rows);
        QCOMPARE(page.subText(), QStringLiteral("2024"));
        QVERIFY(page.statusText().startsWith(QStringLiteral("17 מסמכים"))); // the year's count, not the rows'
        if (rows.isEmpty())
            QTRY_VERIFY(qobject_cast<MDeskEmpty *>(page.region()));
        const QList<MHandButton *> chips = page.periodControl()->findChildren<MHandButton *>();
        QCOMPARE(chips.size(), 2);
        chips.last()->click();
        QVERIFY(!page.yearView());
        QTRY_VERIFY(page.periodControl()->findChild<MDeskRoller *>());
        QTRY_VERIFY(monthRead(p.f.server, israelToday()));
    }

    // A year view shows what the year's list itself gives for the view (its rows
    // in order, the allocation notice, the sums of them all selected) over a year
    // with its edge cases, as the read worked them out beside its decoding: read,
    // then recalled by a second page; after a switch to another state within the
    // year (the rows made for the first state are not the second's); and after a
    // deletion replaces the list (those made from the list before are not taken).
    void yearRowsAsTheListGives_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("then");
        QTest::newRow("missing an allocation, then without a document") << "alloc" << "nodoc";
        QTest::newRow("without a document, then for a check") << "nodoc" << "check";
        QTest::newRow("for a check, then missing an allocation") << "check" << "alloc";
    }
    void yearRowsAsTheListGives()
    {
        QFETCH(QString, state);
        QFETCH(QString, then);
        Page p;
        std::atomic<bool> deleted = false;
        p.f.server.on("GET", "/api/expenses?from=2024-01-01&to=2024-12-31", [&](const RecordedRequest &) {
            return json(yearJson(deleted ? QStringLiteral("jun30") : QString()));
        });
        p.f.server.on("DELETE", "/api/expenses/jun30", [&](const RecordedRequest &) {
            deleted = true;
            return json("{}");
        });
        MExpenses::openYear = ExpYearView{2024, state};
        QVERIFY(p.start());
        MExpenses &page = *p.page;
        const auto idsOf = [](const QList<Expense> &list) {
            QStringList ids;
            for (const Expense &e : list)
                ids.append(e.id);
            return ids;
        };
        const auto tableIds = [](const MExpenses &shown) {
            QStringList ids;
            for (int i = 0; shown.table() && i < shown.table()->rowCount(); ++i)
                ids.append(shown.table()->rowId(i));
            return ids;
        };
        // The page as the list gives it for its view.
        const auto asTheListGives = [&](MExpenses &shown) {
            const ExpYearView view = *shown.yearView();
            const QList<Expense> direct = expShown(*shown.model().expenses(), view);
            QVERIFY(!direct.isEmpty());
            QCOMPARE(tableIds(shown), idsOf(direct));
            const ExpAllocMissing missing = ExpAllocMissing::of(direct);
            QCOMPARE(bool(shown.notice()), missing.count > 0);
            if (missing.count > 0) {
                QStringList texts;
                for (const MText *t : shown.notice()->findChildren<MText *>())
                    texts.append(t->text());
                const auto [title, body] = expAllocNotice(missing);
                QVERIFY2(texts.contains(title) && texts.contains(body), qPrintable(texts.join(u'|')));
            }
            if (direct.size() > 1) { // one alone shows its own panel
                Decimal total;
                for (const Expense &e : direct)
                    total += e.total;
                const QStringList all = tableIds(shown);
                shown.setSel(QSet<QString>(all.begin(), all.end()));
                QVERIFY(kvs(shown).contains(u"סה״כ=" + money(total, u"ILS")));
                shown.setSel({});
            }
        };
        const auto readWhole = [&](MExpenses &shown, qsizetype size) {
            return shown.model().expenses() && shown.model().expenses()->size() == size && shown.table();
        };
        QTRY_VERIFY(readWhole(page, 6));
        QVERIFY(page.model().shownRows() && page.model().shownRows()->madeFor(*page.model().expenses(), page.yearView()));
        asTheListGives(page);
        QVERIFY(p.f.server.waitForIdle());
        {
            MExpenses recalled(*p.app, p.router);
            recalled.setYearView(ExpYearView{2024, state});
            QTRY_VERIFY(readWhole(recalled, 6));
            QVERIFY(recalled.model().shownRows() &&
                    recalled.model().shownRows()->madeFor(*recalled.model().expenses(), recalled.yearView()));
            asTheListGives(recalled);
            QVERIFY(p.f.server.waitForIdle());
        }
        page.setYearView(ExpYearView{2024, then});
        asTheListGives(page);
        bool removed = false;
        AppStores::of(*p.app).feature<ExpensesStore>().remove(QStringLiteral("jun30"), QString(),
                                                                [&](std::exception_ptr failure) { removed = !failure; });
        QTRY_VERIFY(removed && readWhole(page, 5));
        asTheListGives(page);
        QVERIFY(!tableIds(page).contains(QStringLiteral("jun30")));
        QVERIFY(p.f.server.waitForIdle());
        QTRY_VERIFY(readWhole(page, 5));
        asTheListGives(page);
    }

    void emptyAndFailed()
    {
        Page p;
        p.f.server.queue("GET", "/api/expenses",
                         {ScriptedReply::error(503, QStringLiteral("down"), QStringLiteral("השרת אינו זמין")),
                          json(R"({"expenses":[],"totals":{}})")});
        QVERIFY(p.start());
        MExpenses &page = *p.page;
        QTRY_VERIFY(qobject_cast<MError *>(page.region()));
        page.reload();
        QTRY_VERIFY(qobject_cast<MDeskEmpty *>(page.region()));
    }

    // The pill of a row missing its allocation number takes the look in force: drawn
    // in light, then dark, then light again, the table's capsule is the fill of each.
    void pillFollowsTheLook()
    {
        Expense e;
        e.id = QStringLiteral("a");
        e.date = QStringLiteral("2024-03-05");
        e.supplierName = QStringLiteral("אופיס דיפו");
        e.needsAllocation = true;
        const auto fillOf = [](const LookShots::Look &look) {
            LookShots::apply(look);
            return W::c().expPillFill.now();
        };
        const QColor light = fillOf(LookShots::LOOKS.at(0));
        const QColor dark = fillOf(LookShots::LOOKS.at(1));
        QVERIFY(light != dark);
        const auto pixelsOf = [](const QImage &image, const QColor &c) {
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor at = image.pixelColor(x, y);
                    if (qAbs(at.red() - c.red()) <= 2 && qAbs(at.green() - c.green()) <= 2 &&
                        qAbs(at.blue() - c.blue()) <= 2)
                        ++n;
                }
            return n;
        };
        for (const int look : {0, 1, 0}) {
            LookShots::apply(LookShots::LOOKS.at(look));
            MDeskTable table(QStringLiteral("expenses"));
            table.setCols(MExpenses::columns(ExpYearView{2024, QStringLiteral("alloc")}));
            table.setRows(QList<Expense>{e});
            table.resize(900, 120);
            QImage into(table.size(), QImage::Format_ARGB32_Premultiplied);
            into.fill(Qt::transparent);
            table.viewport()->render(&into, QPoint(), QRegion(), QWidget::DrawChildren);
            QVERIFY2(pixelsOf(into, look == 0 ? light : dark) > 20, qPrintable(LookShots::LOOKS.at(look).tag()));
            QCOMPARE(pixelsOf(into, look == 0 ? dark : light), 0);
        }
        LookShots::apply(LookShots::LOOKS.first());
    }

    // A narrow desk: the secondary buttons lose their titles but keep tooltips.
    void narrowHeader()
    {
        Page p;
        QVERIFY(p.start());
        MExpenses &page = *p.page;
        QTRY_VERIFY(page.button(QStringLiteral("וואטסאפ")));
        DeskEnv::setDeskWidth(&page, 859);
        QTRY_VERIFY(page.button(QStringLiteral("צילום חשבונית"))->title().isEmpty());
        QCOMPARE(page.button(QStringLiteral("הוצאה חדשה"))->title(), QStringLiteral("הוצאה חדשה"));
        QCOMPARE(page.button(QStringLiteral("מייל"))->toolTip(), I18n::t(QStringLiteral("מייל")));
        DeskEnv::setDeskWidth(&page, 860);
        QTRY_COMPARE(page.button(QStringLiteral("צילום חשבונית"))->title(), QStringLiteral("צילום חשבונית"));
        // Without the right: no action group.
        Page q;
        QVERIFY(q.start({}));
        QTRY_VERIFY(q.page->button(QStringLiteral("ספקים")));
        QVERIFY(!q.page->button(QStringLiteral("הוצאה חדשה")));
    }

    // A real PDF dropped on the demo: the sheet opens filled from the reading, its
    // save lands in the list of the reading's month.
    void dropReadSave()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MExpenses page(*app, router);
        page.resize(1200, 700);
        page.show();
        QTRY_VERIFY(page.table());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("חשבונית.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pdfBytes());
        file.close();
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&page, &enter);
        QVERIFY(page.dropping());
        QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&page, &drop);
        QVERIFY(!page.dropping());
        QTRY_VERIFY(page.expenseSheet() && page.expenseSheet()->appeared());
        MExpenseSheet *sheet = page.expenseSheet();
        QCOMPARE(sheet->form().supplier, QStringLiteral("אופיס פלוס בע״מ"));
        QVERIFY(sheet->src() && sheet->src()->pdf);
        QCOMPARE(sheet->src()->name, QStringLiteral("חשבונית.pdf"));
        const LocalDate day = *LocalDate::parseOrNull(sheet->form().date);
        const YearMonth month(day.year(), day.monthValue());
        sheet->save();
        QTRY_VERIFY(!page.expenseSheet());
        page.setMonth(month);
        const QString key = QStringLiteral("%1-%2").arg(day.year()).arg(day.monthValue(), 2, 10, QLatin1Char('0'));
        QTRY_VERIFY(page.model().expenses() && page.model().key() == key);
        QTRY_VERIFY([&] {
            for (const Expense &e : page.shown())
                if (e.supplierName == u"אופיס פלוס בע״מ")
                    return true;
            return false;
        }());
    }

    // One save of an expense reads its month once (the write's announcement; the
    // sheet's own callback reads nothing), puts the saved record in place at once,
    // and leaves the screens that show other things alone.
    void savedExpenseReadsItsMonthOnce()
    {
        Page p;
        QVERIFY(p.start());
        MExpenses &page = *p.page;
        MClientsList clients(*p.app, p.router);
        clients.show();
        QTRY_VERIFY(page.table() && page.mailTile());
        const LocalDate today = israelToday();
        const QString from = LocalDate(today.year(), today.monthValue(), 1).toString();
        const auto monthReads = [&] {
            int n = 0;
            for (const RecordedRequest &r : p.f.server.requestsTo("GET", "/api/expenses"))
                n += r.queryItem(QStringLiteral("from")) == from ? 1 : 0;
            return n;
        };
        QTRY_VERIFY(p.f.count("GET", "/api/clients") > 0);
        QVERIFY(p.f.server.waitForIdle());
        const int reads = monthReads();
        const int mailboxReads = p.f.count("GET", "/api/expenses/mailbox");
        const int clientReads = p.f.count("GET", "/api/clients");

        const Expense row = page.model().expenses()->at(1);
        QCOMPARE(row.id, QStringLiteral("b"));
        page.openExpense(row);
        QTRY_VERIFY(page.expenseSheet() && page.expenseSheet()->appeared());
        p.f.server.on("PUT", "/api/expenses/b",
                      json(R"({"expense":{"id":"b","date":")" + today.toString().toLatin1()
                           + R"(","supplierName":"סונול תחנה 7","total":"100.00"}})"));
        // The month's answer comes late: the saved record is in place before it.
        p.f.server.on("GET", "/api/expenses", json(listJson()).after(300));
        page.expenseSheet()->save();
        QTRY_VERIFY(!page.expenseSheet());
        const auto shownSupplier = [&] {
            for (const Expense &e : *page.model().expenses())
                if (e.id == u"b")
                    return e.supplierName;
            return QString();
        };
        QCOMPARE(shownSupplier(), QStringLiteral("סונול תחנה 7"));
        QTRY_COMPARE(shownSupplier(), QStringLiteral("סונול")); // then the server's list
        QVERIFY(p.f.server.waitForIdle());
        QCOMPARE(monthReads(), reads + 1);
        QCOMPARE(p.f.count("GET", "/api/expenses/mailbox"), mailboxReads + 1);
        QCOMPARE(p.f.count("GET", "/api/clients"), clientReads);
    }

    // Two readings side by side: the first fills the sheet; the second, arriving
    // while it is open, goes to the received documents and leaves the sheet alone.
    // Answers to requests out together may come back in either order (each is
    // parsed in the pool), so the second's answer is held until the first's has
    // filled the sheet.
    void readingsRace()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MRouter router;
        MExpenses page(*app, router);
        page.resize(1200, 700);
        page.show();
        QTRY_VERIFY(page.table());
        const auto reads = [&] { return f.server.requestsTo("POST", "/api/expenses/read"); };
        page.read(pdfBytes(), QStringLiteral("first.pdf"), false);
        QVERIFY(until([&] { return reads().size() == 1; }));
        f.server.queue("POST", "/api/expenses/read", {ScriptedReply::never()});
        page.read(pdfBytes() + "2", QStringLiteral("second.pdf"), false);
        QVERIFY(page.reading());
        QVERIFY(until([&] { return reads().size() == 2 && page.expenseSheet(); }));
        QVERIFY(page.reading()); // the second's answer is still held
        QVERIFY(f.server.respond(reads().last().index,
                                 ScriptedReply::json(200, QByteArray(R"({"upload":"up-second","pages":1,"pending":0,)"
                                                                     R"("more":false,"documents":[{"supplierName":)"
                                                                     R"("אופיס דיפו","reference":"4512"}]})"))));
        QTRY_VERIFY(!page.reading() && !page.sending());
        QVERIFY(page.expenseSheet());
        QCOMPARE(page.expenseSheet()->params().attach->name, QStringLiteral("first.pdf"));
        QTRY_COMPARE(f.count("POST", "/api/expenses/share"), 1);
        QTRY_COMPARE(toastText(*app), QStringLiteral("הקובץ נשלח לקריאה. הוא יופיע בחשבוניות שהתקבלו"));
        QCOMPARE(f.server.requestsTo("POST", "/api/expenses/share").first().json().value("name").toString(),
                 QStringLiteral("second.pdf"));
    }

    // Files the server cannot read are refused; more than thirty are cut. Files
    // are read in the pool: a FIFO named like a receipt is refused, never waited on.
    void intakeGuards()
    {
        Page p;
        QVERIFY(p.start());
        MExpenses &page = *p.page;
        page.read(QByteArrayLiteral("plain text"), QStringLiteral("a.txt"), false);
        QTRY_COMPARE(toastText(*p.app), QStringLiteral("אפשר לקרוא קובץ PDF או צילום (JPEG או PNG)"));
        QTRY_VERIFY(!page.reading());
        QTemporaryDir dir;
        QList<QUrl> urls;
        for (int i = 0; i < 31; ++i) {
            const QString path = dir.filePath(QStringLiteral("f%1.txt").arg(i));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x");
            urls.append(QUrl::fromLocalFile(path));
        }
        page.take(urls);
        QCOMPARE(toastText(*p.app), QStringLiteral("אפשר עד 30 קבצים בבת אחת"));
        QVERIFY(page.reading()); // the files are being read
        // Each unreadable file says so.
        QTRY_VERIFY(!page.reading());
        QCOMPARE(toastText(*p.app), QStringLiteral("אפשר לקרוא קובץ PDF או צילום (JPEG או PNG)"));
        QVERIFY(!page.manySheet());

        const QString fifo = dir.filePath(QStringLiteral("receipt.pdf"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        AppModelTest::setToast(*p.app, std::nullopt);
        page.take({QUrl::fromLocalFile(fifo)});
        QTRY_VERIFY(!page.reading());
        QCOMPARE(toastText(*p.app), QStringLiteral("לא הצלחנו לקרוא את הקובץ"));
        QVERIFY(!page.expenseSheet());
    }


    // Photos as the pages of one receipt: more pages than the job has room for are
    // cut with a word; a job that read nothing opens the sheet with its note.
    void pagesJob()
    {
        Page p;
        p.f.server.on("POST", "/api/expenses/read", ScriptedReply::never());
        QVERIFY(p.start());
        MExpenses &page = *p.page;
        QImage image(40, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG");
        page.startPages({{jpeg, QStringLiteral("p1.jpg")}, {jpeg, QStringLiteral("p2.jpg")}});
        QTRY_VERIFY(page.pagesJob() && page.pagesSheet());
        QCOMPARE(page.pagesJob()->model().pages().size(), 2);
        QTemporaryDir dir;
        QStringList paths;
        for (int i = 0; i < 30; ++i) {
            const QString path = dir.filePath(QStringLiteral("more%1.jpg").arg(i));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(jpeg);
            paths.append(path);
        }
        FilePanels::hooks().openFiles = [paths](const QStringList &, bool) { return paths; };
        page.morePages(page.pagesJob());
        FilePanels::hooks().openFiles = nullptr;
        QTRY_COMPARE(page.pagesJob()->model().pages().size(), ExpPagesJob::MAX_PAGES);
        QCOMPARE(toastText(*p.app), I18n::t(QStringLiteral("אפשר עד {0} קבצים בבת אחת")).replace(QStringLiteral("{0}"), QStringLiteral("30")));

        // The job hands over nothing: the new sheet opens with the note and the advice.
        const QPointer<ExpPagesModel> model(&page.pagesJob()->model());
        page.pagesJob()->onReady(std::nullopt, ReceiptSrc{}, QStringLiteral("לא הצלחנו לקרוא את הקובץ"));
        QTRY_VERIFY(page.expenseSheet());
        QVERIFY(!page.pagesJob());
        const ReceiptNote note = *page.expenseSheet()->params().startNote;
        QCOMPARE(note.title, QStringLiteral("לא הצלחנו לקרוא את הקובץ"));
        QCOMPARE(note.text, QStringLiteral("נסו צילום ישר וקרוב יותר, באור טוב, או מלאו בעצמכם."));
        QVERIFY(!page.expenseSheet()->params().attach);

        // The reads held on the wire are answered as they come (one cancelled
        // before it was sent never comes): the job's model, which went with the job,
        // ends with them and sends no other.
        QVERIFY(until([&] {
            const QList<RecordedRequest> sent = p.f.server.requests();
            for (int i = 0; i < sent.size(); ++i)
                if (sent[i].path() == "/api/expenses/read")
                    p.f.server.respond(i, ScriptedReply::error(400, "bad", "")); // false once answered
            return model.isNull();
        }));
        QVERIFY(p.f.server.waitForIdle());
        QVERIFY(p.f.count("POST", "/api/expenses/read") <= ExpPagesModel::MAX_READS);
    }


    // Sending to the received documents: one refused, one sent: the count first,
    // the refusal's words 2.6 s later on the fake clock.
    void sendToReceived()
    {
        FakeClock clock;
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        f.server.queue("POST", "/api/expenses/share",
                       {ScriptedReply::error(422, QStringLiteral("bad"), QStringLiteral("הקובץ פגום"))});
        MRouter router;
        MExpenses page(*app, router);
        page.resize(1200, 700);
        page.show();
        page.toReceived({{pdfBytes(), QStringLiteral("a.pdf")}, {pdfBytes() + "b", QStringLiteral("b.pdf")}});
        QVERIFY(page.sending());
        QTRY_COMPARE(toastText(*app), QStringLiteral("הקובץ נשלח לקריאה. הוא יופיע בחשבוניות שהתקבלו"));
        QVERIFY(page.sending());
        clock.advance(std::chrono::milliseconds(2600));
        QTRY_COMPARE(toastText(*app), QStringLiteral("הקובץ פגום"));
        QVERIFY(!page.sending());
        QCOMPARE(f.count("POST", "/api/expenses/share"), 2);
    }

    // The intake buttons open their sheets over the page, and the panel leads into
    // the year view of the shown month's year.
    void inboxAndYearFromThePage()
    {
        Page p;
        QVERIFY(p.start());
        MExpenses &page = *p.page;
        QTRY_VERIFY(page.table());
        const auto button = [&](const QString &title) -> MDeskSmallBtn * {
            for (MDeskSmallBtn *b : page.findChildren<MDeskSmallBtn *>())
                if (b->title() == title && b->isVisible())
                    return b;
            return nullptr;
        };
        QTRY_VERIFY(button(QStringLiteral("מייל")));
        for (const auto &[title, kind] : {std::pair{QStringLiteral("מייל"), QStringLiteral("mail")},
                                          std::pair{QStringLiteral("וואטסאפ"), QStringLiteral("wa")}}) {
            button(title)->click();
            QCOMPARE(page.inbox(), kind);
            auto *sheet = qobject_cast<QWidget *>(page.inboxSheet());
            QVERIFY(sheet);
            QVERIFY2(sheet->isVisible(), qPrintable(kind));
            page.setInbox(QString());
            QVERIFY(!page.inboxSheet());
        }
        const int year = israelToday().year();
        auto *nodoc = page.findChild<QAbstractButton *>(QStringLiteral("year:nodoc"));
        QVERIFY(nodoc && nodoc->isVisible());
        nodoc->click();
        QVERIFY(page.yearView());
        QCOMPARE(page.yearView()->year, year);
        QCOMPARE(page.yearView()->state, QStringLiteral("nodoc"));
        QTRY_VERIFY(!page.findChild<QAbstractButton *>(QStringLiteral("year:nodoc")));
    }

    // The demo business's expenses as a window 1280 and 1600 wide shows them, in
    // every look: no cell cut or over another, the panel whole, no Hebrew left on an
    // English screen.
    void demoAtWindowWidths()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        QStringList faults;
        for (const int window : {1280, 1600}) {
            for (const LookShots::Look &look : LookShots::looks()) {
                app->chooseLang(look.lang); // the account's choice, which the model keeps
                // The account hears of it before the page reads anything, so no answer
                // from before the choice can bring the last language back.
                Async::drain();
                QVERIFY(f.server.waitForIdle());
                LookShots::apply(look);
                MRouter router;
                MExpenses page(*app, router);
                page.resize(window - MSideNav::WIDTH - 1, 760);
                page.show();
                QTRY_VERIFY(page.table() && page.model().expenses() && !page.model().expenses()->isEmpty());
                for (int i = 0; i < 5; ++i)
                    QApplication::processEvents();
                const QString file = ViewkitTest::shotsDir(QStringLiteral("expenses"))
                                         .filePath(u"demo-" + look.tag() + u'-' + QString::number(window) + u".png");
                QVERIFY(LookShots::grab(&page).save(file));
                // A long category name may shorten in its column; the description
                // and the panel may not.
                QStringList categories;
                for (const Expense &e : *page.model().expenses())
                    categories.append(I18n::t(e.categoryName));
                ViewkitTest::LayoutAllow allow;
                allow.mayCut = [&categories](const QString &text, const QWidget *) {
                    const QString start = text.left(text.indexOf(QChar(0x2026)));
                    return !start.isEmpty() && std::any_of(categories.cbegin(), categories.cend(), [&](const QString &c) {
                        return c.startsWith(start) && c != start;
                    });
                };
                for (const QString &report :
                     {ViewkitTest::layoutReport(&page, file, allow),
                      ViewkitTest::hebrewReport(&page, look.lang, file, expenseData(*page.model().expenses()))})
                    if (!report.isEmpty())
                        faults.append(report);
            }
        }
        LookShots::apply(LookShots::LOOKS.first());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"\n\n")));
    }

    void shots()
    {
        for (const LookShots::Look &look : LookShots::looks()) {
            LookShots::apply(look);
            for (const QString &kind : {QStringLiteral("month"), QStringLiteral("year"), QStringLiteral("empty"),
                                        QStringLiteral("failed")}) {
                if (kind == u"year")
                    MExpenses::openYear = ExpYearView{2024, QStringLiteral("nodoc")};
                Page p;
                if (kind == u"empty")
                    p.f.server.queue("GET", "/api/expenses", {json(R"({"expenses":[],"totals":{}})")});
                if (kind == u"failed")
                    p.f.server.queue("GET", "/api/expenses",
                                     {ScriptedReply::error(503, QStringLiteral("down"), QStringLiteral("השרת אינו זמין"))});
                QVERIFY(p.start());
                if (kind == u"failed")
                    QTRY_VERIFY(qobject_cast<MError *>(p.page->region()));
                else
                    QTRY_VERIFY(p.page->model().expenses());
                if (kind == u"month")
                    p.page->setSel({QStringLiteral("a")});
                if (const auto table = I18n::bundled(look.lang))
                    I18n::load(*table, look.lang);
                LookShots::apply(look);
                for (int i = 0; i < 5; ++i)
                    QApplication::processEvents();
                QVERIFY(LookShots::grab(p.page.get())
                            .save(ViewkitTest::shotsDir(QStringLiteral("expenses"))
                                      .filePath(u"page-" + kind + u'-' + look.tag() + u".png")));
            }
        }
    }
};

PELVO_TEST_MAIN(TestExpensesPage)
#include "tst_expensespage.moc"
