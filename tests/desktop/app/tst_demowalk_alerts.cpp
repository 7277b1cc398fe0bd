// The side bar's alerts badge against the alerts panel it opens, over the demo in
// the whole window: before the panel opens the badge counts every row it counts at
// all; opening the panel leaves it counting only the rows still unread there.

#include "desktop/AppTestSupport.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"
#include "tests/server/DemoService.h"

#include "Core/ui/alerts/AlertRows.h"
#include "Core/ui/alerts/AlertsStore.h"
#include "Desktop/Alerts/MAlertRow.h"
#include "Desktop/Alerts/MAlerts.h"
#include "Desktop/Alerts/MNoticeRow.h"
#include "Desktop/App/MRoot.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Window/MShell.h"
#include "Desktop/Window/MSideNav.h"
#include "Desktop/Window/MSideRow.h"

#include <QTest>

#include <memory>

using namespace AppTest;

namespace {

const QDateTime ALERTS_WALK_DAY(QDate(2026, 12, 29), QTime(9, 0), Qt::UTC);

// The rows the panel draws, and how many of them read as unread.
struct PanelRows
{
    qsizetype all = 0;
    qsizetype unread = 0;
    qsizetype notices = 0; // unread
    QStringList titles;
    QList<AlertRow> rows;
};

PanelRows panelRows(MAlerts *panel)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PanelRows out;
    for (QWidget *w : panel->rowWidgets()) {
        const AlertRow *row = nullptr;
        if (const auto *a = qobject_cast<MAlertRow *>(w))
            row = &a->row();
        else if (const auto *n = qobject_cast<MNoticeRow *>(w))
            row = &n->row();
        if (!row)
            continue;
        ++out.all;
        out.unread += row->unread ? 1 : 0;
        out.notices += row->unread && row->source == AlertRow::Source::notice ? 1 : 0;
        out.rows.append(*row);
        out.titles.append((row->unread ? QStringLiteral("* ") : QString()) + row->title);
    }
    return out;
}

// The whole window over the demo in the business, at rest: its side bar, or
// nothing when it did not come up.
MSideNav *shownIn(Fixture &f, const QString &business, MRouter &router, std::unique_ptr<MRoot> &root)
{
    AppModel *app = readyDemoIn(f, business);
    if (!app)
        return nullptr;
    root = std::make_unique<MRoot>(*app, router);
    root->resize(1280, 800);
    root->show();
    if (!QTest::qWaitForWindowExposed(root.get()) || !until([&] { return root->findChild<MShell *>() != nullptr; })
        || !f.server.waitForIdle() || !settle())
        return nullptr;
    return root->findChild<MSideNav *>();
}

} // namespace

class TestAlertsWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        useLang(QStringLiteral("he"));
        DemoCalendar::set(ALERTS_WALK_DAY);
    }
    void cleanupTestCase() { DemoCalendar::clear(); }

    void openPanelLeavesOnlyItsUnreadCounted_data();
    void openPanelLeavesOnlyItsUnreadCounted();
    void badgeCountsEveryRowBeforeThePanelOpens_data();
    void badgeCountsEveryRowBeforeThePanelOpens();
};

void TestAlertsWalk::badgeCountsEveryRowBeforeThePanelOpens_data()
{
    QTest::addColumn<QString>("business");
    QTest::addColumn<QString>("itaTitle");  // the tax authority's row
    QTest::addColumn<bool>("storeOrder");   // the studio shop's order to retry
    QTest::newRow("the first business") << QString::fromLatin1(DemoService::FIRST_BUSINESS)
                                        << QStringLiteral("החיבור לרשות המיסים יפוג בקרוב") << true;
    QTest::newRow("the second business") << QString::fromLatin1(DemoService::SECOND_BUSINESS)
                                         << QStringLiteral("פג תוקף החיבור לרשות המיסים") << false;
}

// Nothing seen yet, as a fresh start finds the bell: its badge counts each row
// the bell counts at all (its notices among them, before the panel ever opened),
// the tax authority's row tells of a consent about to expire or expired, and a
// store's order to retry is its own business's.
void TestAlertsWalk::badgeCountsEveryRowBeforeThePanelOpens()
{
    QFETCH(QString, business);
    QFETCH(QString, itaTitle);
    QFETCH(bool, storeOrder);
    Fixture f;
    MRouter router;
    std::unique_ptr<MRoot> root;
    MSideNav *nav = shownIn(f, business, router, root);
    QVERIFY(nav);
    const qint64 before = nav->alertsRow()->badge();

    nav->alertsRow()->click();
    QVERIFY(until([&] { return root->findChild<MAlerts *>() != nullptr; }));
    QVERIFY(f.server.waitForIdle());
    QVERIFY(settle());
    const PanelRows shown = panelRows(root->findChild<MAlerts *>());
    qsizetype counted = 0;
    bool ita = false;
    bool order = false;
    for (const AlertRow &row : shown.rows) {
        // The areas' own alerts (cases, rents) stand on their pages' figures, not in the count.
        const bool area = row.source == AlertRow::Source::lawCase || row.source == AlertRow::Source::rentCheck
                          || row.source == AlertRow::Source::rentOther;
        counted += area ? 0 : 1;
        if (row.source == AlertRow::Source::ita) {
            ita = true;
            QCOMPARE(row.title, itaTitle);
        }
        order = order || row.source == AlertRow::Source::storeOrder;
    }
    QVERIFY2(before == counted, qPrintable(QStringLiteral("badge %1, rows %2\n").arg(before).arg(counted) + shown.titles.join(u'\n')));
    QVERIFY2(ita, qPrintable(shown.titles.join(u'\n')));
    QCOMPARE(order, storeOrder);
}

void TestAlertsWalk::openPanelLeavesOnlyItsUnreadCounted_data()
{
    QTest::addColumn<QString>("business");
    QTest::newRow("the first business") << QString::fromLatin1(DemoService::FIRST_BUSINESS);
    QTest::newRow("the second business") << QString::fromLatin1(DemoService::SECOND_BUSINESS);
    QTest::newRow("the law office") << QString::fromLatin1(DemoService::LAW_BUSINESS);
    QTest::newRow("the landlord") << QString::fromLatin1(DemoService::LANDLORD_BUSINESS);
}

void TestAlertsWalk::openPanelLeavesOnlyItsUnreadCounted()
{
    QFETCH(QString, business);
    Fixture f;
    MRouter router;
    std::unique_ptr<MRoot> root;
    MSideNav *nav = shownIn(f, business, router, root);
    QVERIFY(nav);
    QVERIFY(nav->alertsRow()->badge() >= 1);

    nav->alertsRow()->click();
    QVERIFY(until([&] { return root->findChild<MAlerts *>() != nullptr; }));
    MAlerts *panel = root->findChild<MAlerts *>();
    QVERIFY(settle());
    // Open, the panel marks seen what the badge counted; what stays counted is only
    // what stays unread until opened one by one, its notices. The mailbox's row,
    // seen as the panel opened, stays seen though its read was already on the wire.
    const PanelRows shown = panelRows(panel);
    QVERIFY2(nav->alertsRow()->badge() == shown.notices,
             qPrintable(QStringLiteral("badge %1, unread notices %2\n").arg(nav->alertsRow()->badge()).arg(shown.notices)
                        + shown.titles.join(u'\n')));
    for (const AlertRow &row : shown.rows)
        if (row.source == AlertRow::Source::mail)
            QVERIFY(!row.unread);
    QVERIFY(f.server.waitForIdle());
    QVERIFY(settle());
    QCOMPARE(nav->alertsRow()->badge(), panelRows(panel).notices);
}

PELVO_TEST_MAIN(TestAlertsWalk)
#include "tst_demowalk_alerts.moc"
