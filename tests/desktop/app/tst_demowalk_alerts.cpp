// The side bar's alerts badge against the alerts panel it opens, over the demo in
// the whole window: opening the panel leaves the badge counting only the rows
// still unread there.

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
};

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
    AppModel *app = readyDemoIn(f, business);
    QVERIFY(app);
    MRouter router;
    auto root = std::make_unique<MRoot>(*app, router);
    root->resize(1280, 800);
    root->show();
    QVERIFY(QTest::qWaitForWindowExposed(root.get()));
    QVERIFY(until([&] { return root->findChild<MShell *>() != nullptr; }));
    QVERIFY(settle());
    MSideNav *nav = root->findChild<MSideNav *>();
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
