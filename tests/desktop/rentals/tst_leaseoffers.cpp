// What the lease pane offers, over the demo landlord business "נכסי גפן": which
// buttons, links and switches each kind of lease shows to each kind of user, in
// the rent and the contract tabs; a flip of an automation switch sends the one
// flag and the switch keeps the lease's value until the answer, a faint switch
// sends nothing; each sheet closed without saving clears only its own flag and
// sends nothing; and while a sheet's request runs, a second press sends nothing
// and "ביטול" still closes it.

#include "Core/ui/rentals/LeasePane.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Rentals/MLeaseSheets.h"
#include "Desktop/Rentals/MRentalPane.h"
#include "desktop/AppTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "tests/AppModelTest.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"
#include "tests/server/DemoService.h"
#include "Core/ui/business/BusinessStore.h"

#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QTest>

using namespace AppTest;

namespace {

// The rights of the users of the table: the demo's owner has them all.
QSet<QString> rightsNamed(const QString &who)
{
    QStringList keys{QStringLiteral("documents.view")};
    if (who == u"draft")
        keys << QStringLiteral("documents.draft");
    if (who == u"send")
        keys << QStringLiteral("documents.send") << QStringLiteral("clients.edit");
    return QSet<QString>(keys.begin(), keys.end());
}

// The demo signed in on the landlord business, the rentals page read.
struct LandlordDemo
{
    Fixture f;
    AppModel *app = nullptr;
    MRouter router;
    std::unique_ptr<QWidget> layer;
    MRentalPane *pane = nullptr;

    bool start()
    {
        if (!f.startDemo())
            return false;
        app = &f.make();
        if (!outcomeOf(app->demoLogin()).isEmpty())
            return false;
        const auto openOn = [this](const char *id) {
            return app->phase() == Phase::ready && BusinessStore::of(*app).business() && BusinessStore::of(*app).business()->id == QLatin1String(id);
        };
        if (!until([&] { return openOn(DemoService::FIRST_BUSINESS); }))
            return false;
        BusinessStore::of(*app).switchBusiness(QString::fromLatin1(DemoService::LANDLORD_BUSINESS));
        if (!until([&] { return openOn(DemoService::LANDLORD_BUSINESS); }))
            return false;
        AppStores::of(*app).rentals().loadRentals(true);
        return until([&] { return AppStores::of(*app).rentals().rentals().has_value(); });
    }
    void restrictTo(const QString &who)
    {
        if (who == u"all")
            return;
        Me me = *app->me();
        me.permissions = rightsNamed(who);
        AppModelTest::setMe(*app, me);
    }
    // The pane of one demo lease in the given tab, its lease read in full.
    bool open(const QString &id, bool lease)
    {
        QList<Rental> mine;
        for (const Rental &r : AppStores::of(*app).rentals().rentals()->rentals)
            if (r.id == id)
                mine.append(r);
        if (mine.size() != 1)
            return false;
        layer = std::make_unique<QWidget>();
        layer->resize(1100, 1400);
        pane = new MRentalPane(*app, router, mine, lease, false, {}, layer.get(), layer.get());
        pane->resize(1100, 1400);
        layer->show();
        if (!until([&] { return pane->model().lease() && !pane->model().lease()->files.isEmpty(); }))
            return false;
        settle(); // the redrawn blocks are shown
        return true;
    }
    QWidget *named(const QString &name) const
    {
        const QList<QWidget *> all = pane->findChildren<QWidget *>(name);
        for (QWidget *w : all)
            if (w->isVisibleTo(pane))
                return w;
        return nullptr;
    }
    // The pane's offers in words, in a fixed order; a faint switch row ends in "~".
    QString offers() const
    {
        static const QStringList NAMES{
            QStringLiteral("monthAct"), QStringLiteral("remind"),       QStringLiteral("building"),
            QStringLiteral("makeBuilding"), QStringLiteral("renew"),    QStringLiteral("endPast"),
            QStringLiteral("addCharge"), QStringLiteral("rentStep"),    QStringLiteral("autoDraft"),
            QStringLiteral("remindSwitch"), QStringLiteral("attach"),   QStringLiteral("fileRemove"),
            QStringLiteral("editLease"), QStringLiteral("endLease"),    QStringLiteral("reopen")};
        QStringList shown;
        for (const QString &name : NAMES) {
            QWidget *w = named(name);
            if (!w)
                continue;
            auto *dim = qobject_cast<QGraphicsOpacityEffect *>(w->graphicsEffect());
            shown.append(dim && dim->opacity() < 1 ? name + u'~' : name);
        }
        return shown.join(u' ');
    }
    MSwitch *switchOf(const QString &row) const
    {
        QWidget *w = named(row);
        return w ? w->findChild<MSwitch *>() : nullptr;
    }
    int writes() const
    {
        int n = 0;
        for (const RecordedRequest &r : f.server.requests())
            n += r.method != "GET" ? 1 : 0;
        return n;
    }
    void click(QWidget *w)
    {
        QVERIFY(w);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
    }
};

} // namespace

class TestLeaseOffers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The offers follow this month's rent, which is late only after its due day.
        DemoCalendar::set(QDateTime(QDate(2026, 12, 15), QTime(10, 0), Qt::UTC));
        setUp();
        useLang(QStringLiteral("he"));
    }
    void cleanupTestCase() { DemoCalendar::clear(); }

    void offers_data()
    {
        QTest::addColumn<QString>("lease");
        QTest::addColumn<bool>("contract");
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("shown");
        // rg-1 and rg-2 are in a building, rg-2 with this month's rent open; rg-27
        // ended, in a building; rg-33 outside the buildings and rg-39 past its end,
        // outside the buildings, both with this month's rent open.
        QTest::newRow("late") << "rg-2" << false << "all" << "monthAct remind building addCharge";
        QTest::newRow("late, may send only") << "rg-2" << false << "send" << "remind building";
        QTest::newRow("late, viewer") << "rg-2" << false << "view" << "building";
        QTest::newRow("ended") << "rg-27" << false << "all" << "building";
        QTest::newRow("outside the buildings") << "rg-33" << false << "all" << "monthAct remind makeBuilding addCharge";
        QTest::newRow("past its end") << "rg-39" << false << "all"
                                      << "monthAct remind makeBuilding renew endPast addCharge";
        QTest::newRow("past its end, viewer") << "rg-39" << false << "view" << "";
        QTest::newRow("contract, running") << "rg-1" << true << "all"
                                           << "rentStep autoDraft remindSwitch attach fileRemove editLease endLease";
        QTest::newRow("contract, ended") << "rg-27" << true << "all"
                                         << "autoDraft~ remindSwitch~ attach fileRemove editLease reopen";
        QTest::newRow("contract, drafts without client edits")
            << "rg-1" << true << "draft" << "rentStep autoDraft remindSwitch~ attach fileRemove editLease endLease";
        QTest::newRow("contract, no drafts") << "rg-1" << true << "send" << "autoDraft~ remindSwitch~";
        QTest::newRow("contract, viewer") << "rg-27" << true << "view" << "autoDraft~ remindSwitch~";
    }
    void offers()
    {
        QFETCH(QString, lease);
        QFETCH(bool, contract);
        QFETCH(QString, who);
        QFETCH(QString, shown);
        LandlordDemo d;
        QVERIFY(d.start());
        d.restrictTo(who);
        QVERIFY(d.open(lease, contract));
        QCOMPARE(d.offers(), shown);
        const QStringList faults = ViewkitTest::screenFaults(d.pane);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // The contract of a user who may not make drafts: both switches faint.
    void faintContract_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("dark");
        for (const char *lang : {"he", "en"})
            for (bool dark : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(lang, dark ? "dark" : "light")))
                    << QString::fromLatin1(lang) << dark;
    }
    void faintContract()
    {
        QFETCH(QString, lang);
        QFETCH(bool, dark);
        LandlordDemo d;
        QVERIFY(d.start());
        // The shipped table, in place of the one signing in to the demo installed.
        useLang(lang);
        ViewkitTest::useDark(dark);
        d.restrictTo(QStringLiteral("send"));
        QVERIFY(d.open(QStringLiteral("rg-1"), true));
        QCOMPARE(d.offers(), QStringLiteral("autoDraft~ remindSwitch~"));
        const QDir dir = ViewkitTest::shotsDir(QStringLiteral("tenants"));
        QVERIFY(d.layer->grab().toImage().save(ViewkitTest::shotFile(dir, QStringLiteral("leasepane-faint"), lang, dark)));
        const QStringList faults = ViewkitTest::screenFaults(d.pane);
        useLang(QStringLiteral("he"));
        ViewkitTest::useDark(false);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    void switchesPassTheirFlag()
    {
        LandlordDemo d;
        QVERIFY(d.start());
        QVERIFY(d.open(QStringLiteral("rg-1"), true));
        const Rental before = *d.pane->model().lease();
        QVERIFY(before.autoDraft);
        QVERIFY(!before.remind);
        // A flip sends the lease with that one flag changed; the switch shows the
        // lease's value until the answer replaces the lease.
        d.click(d.switchOf(QStringLiteral("autoDraft")));
        QVERIFY(d.switchOf(QStringLiteral("autoDraft"))->isOn());
        QVERIFY(until([&] { return d.f.count("PUT", "/api/rentals/rg-1") == 1; }));
        const QJsonObject sent = d.f.server.requestsTo("PUT", "/api/rentals/rg-1").last().json();
        QCOMPARE(sent.value("autoDraft").toBool(true), false);
        QCOMPARE(sent.value("remind").toBool(true), false);
        QVERIFY(until([&] { return !d.pane->model().lease()->autoDraft; }));
        QCOMPARE(d.app->toast()->text, QStringLiteral("כובה"));
        QVERIFY(until([&] { return d.switchOf(QStringLiteral("autoDraft")) && !d.switchOf(QStringLiteral("autoDraft"))->isOn(); }));
        d.click(d.switchOf(QStringLiteral("remindSwitch")));
        QVERIFY(until([&] { return d.f.count("PUT", "/api/rentals/rg-1") == 2; }));
        const QJsonObject second = d.f.server.requestsTo("PUT", "/api/rentals/rg-1").last().json();
        QCOMPARE(second.value("remind").toBool(false), true);
        QCOMPARE(second.value("autoDraft").toBool(true), false);
        QVERIFY(until([&] { return d.app->toast() && d.app->toast()->text == u"הופעל"; }));
        // The toast may come before the answer's lease is drawn: wait for the switch.
        const auto remindOn = [&] {
            MSwitch *sw = d.switchOf(QStringLiteral("remindSwitch"));
            return d.pane->model().lease()->remind && sw && sw->isOn();
        };
        QVERIFY(until(remindOn));
        // Without the right to edit clients the reminder is faint and drops flips.
        d.restrictTo(QStringLiteral("draft"));
        QVERIFY(until([&] { return d.offers().contains(u"remindSwitch~") && remindOn(); }));
        settle();
        const int writes = d.writes();
        QPointer<MSwitch> faint = d.switchOf(QStringLiteral("remindSwitch"));
        d.click(faint);
        faint->click();
        settle();
        QVERIFY(remindOn());
        QCOMPARE(d.writes(), writes);
    }

    void closedSheetsSendNothing_data()
    {
        QTest::addColumn<QString>("lease");
        QTest::addColumn<bool>("contract");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("closer"); // "x": the sheet's close control; else the named button
        QTest::newRow("renew") << "rg-39" << false << "renew" << "renew" << "cancel";
        QTest::newRow("rent change") << "rg-1" << true << "rentStep" << "step" << "x";
        QTest::newRow("extra charge") << "rg-1" << false << "addCharge" << "charge" << "x";
        QTest::newRow("make a building") << "rg-31" << false << "makeBuilding" << "make" << "x";
        QTest::newRow("end, cancelled") << "rg-1" << true << "endLease" << "end" << "cancel";
        QTest::newRow("end, closed") << "rg-39" << false << "endPast" << "end" << "x";
    }
    void closedSheetsSendNothing()
    {
        QFETCH(QString, lease);
        QFETCH(bool, contract);
        QFETCH(QString, button);
        QFETCH(QString, sheet);
        QFETCH(QString, closer);
        LandlordDemo d;
        QVERIFY(d.start());
        QVERIFY(d.open(lease, contract));
        const Rental before = *d.pane->model().lease();
        // Another sheet open beneath stays open.
        const QString month = before.year.first().first;
        d.pane->model().sheet([month](LeasePaneModel &m) { m.marking = month; });
        settle();
        const int writes = d.writes();
        d.click(d.named(button));
        QVERIFY(until([&] { return d.pane->sheetShown(sheet) != nullptr; }));
        MSheet *open = d.pane->sheetShown(sheet);
        if (closer == u"x")
            d.click(open->closeButton());
        else
            d.click(open->findChild<MBtn *>(closer));
        QVERIFY(until([&] { return d.pane->sheetShown(sheet) == nullptr; }));
        settle();
        const LeasePaneModel &m = d.pane->model();
        QVERIFY(!m.renewing && !m.stepping && !m.charging && !m.making && !m.ending);
        QCOMPARE(m.marking, std::optional<QString>(month));
        QVERIFY(d.pane->sheetShown(QStringLiteral("mark")));
        QCOMPARE(d.writes(), writes);
        QCOMPARE(m.lease()->active, before.active);
        QCOMPARE(m.lease()->id, before.id);
        QVERIFY(!m.ends());
    }

    void pressesWhileSending()
    {
        LandlordDemo d;
        QVERIFY(d.start());
        QVERIFY(d.open(QStringLiteral("rg-39"), false));
        // The mark sheet of a month with no mark of its own offers no unmarking.
        const QString month = d.pane->model().lease()->year.first().first;
        const QByteArray markPath = "/api/rentals/rg-39/months/" + month.toLatin1() + "/mark";
        d.pane->model().sheet([month](LeasePaneModel &m) { m.marking = month; });
        QPointer<MMarkSheet> mark = qobject_cast<MMarkSheet *>(d.pane->sheetShown(QStringLiteral("mark")));
        QVERIFY(mark);
        QVERIFY(!mark->button(QString()));
        // A slow refusal (slow enough that a loaded machine still presses while it
        // runs): the presses meanwhile send nothing more.
        d.f.server.queue("PUT", markPath,
                         {ScriptedReply::error(422, QStringLiteral("locked"), QStringLiteral("החודש נעול")).after(1500)});
        const QString next = mark->button(QStringLiteral("paid"))->kind() == MBtnKind::blue ? QStringLiteral("open")
                                                                                             : QStringLiteral("paid");
        d.click(mark->button(next));
        QVERIFY(until([&] { return d.f.count("PUT", markPath) == 1; }));
        QVERIFY(mark);
        d.click(mark->button(QStringLiteral("paid")));
        d.click(mark->button(QStringLiteral("open")));
        QVERIFY(until([&] { return d.pane->sheetShown(QStringLiteral("mark")) == nullptr; }));
        QCOMPARE(d.f.count("PUT", markPath), 1);
        QCOMPARE(d.app->toast()->text, QStringLiteral("החודש נעול"));
        // A renewal running: only "שמירה" is busy, and "ביטול" closes at once.
        d.f.server.queue("POST", "/api/rentals/rg-39/renew",
                         {ScriptedReply::error(409, QStringLiteral("overlap"), QStringLiteral("התקופה חופפת")).after(1500)});
        // The pane may draw its blocks anew once the sheet is gone; they show a turn later.
        QVERIFY(until([&] { return d.named(QStringLiteral("renew")) != nullptr; }));
        d.click(d.named(QStringLiteral("renew")));
        QPointer<MRenewSheet> renew = qobject_cast<MRenewSheet *>(d.pane->sheetShown(QStringLiteral("renew")));
        QVERIFY(renew);
        renew->rentField()->setText(QStringLiteral("6,100"));
        d.click(renew->saveButton());
        QVERIFY(renew->saveButton()->busy());
        auto *cancel = renew->findChild<MBtn *>(QStringLiteral("cancel"));
        QVERIFY(!cancel->busy());
        d.click(renew->saveButton());
        d.click(cancel);
        QVERIFY(until([&] { return d.pane->sheetShown(QStringLiteral("renew")) == nullptr; }));
        QVERIFY(!d.pane->model().renewing);
        QVERIFY(until([&] { return d.f.count("POST", "/api/rentals/rg-39/renew") == 1; }));
        settle();
        QCOMPARE(d.f.count("POST", "/api/rentals/rg-39/renew"), 1);
        QVERIFY(d.pane->model().lease()->pastEnd);
    }
};

PELVO_TEST_MAIN(TestLeaseOffers)
#include "tst_leaseoffers.moc"
