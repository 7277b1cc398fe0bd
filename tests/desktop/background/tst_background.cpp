// The tray agent without a tray (the offscreen platform has none): the switch,
// the open-at-login entry, what follows the model (count, folder watching, the
// widget feed), tell(), the window brought back; and the tray panel itself: what
// it shows by phase, permission and alerts, its actions, its drop zone, and its
// pictures in Hebrew and English, light and dark.

#include "desktop/DesktopTest.h"
#include "Core/ui/AppStores.h"
#include "desktop/LangCheck.h"
#include "Core/ui/alerts/AlertsStore.h"
#include "Core/ui/integrations/IntegrationsStore.h"
#include "Desktop/Background/MMenuAlertRow.h"
#include "Desktop/Background/MMenuDropZone.h"
#include "Desktop/Background/MMenuPanel.h"
#include "Desktop/Background/Background.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MLink.h"
#include "Core/ui/docs/ShipLogic.h"
#include "Desktop/WidgetFeed/WidgetFeedFile.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QScopeGuard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>

using namespace ModelTest;

namespace {

QString stamp(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs);
}

// A quote the client decided on, `ago` ms before now.
Doc decidedQuote(const QString &id, qint64 now, qint64 ago, const QString &decision)
{
    Doc d;
    d.id = id;
    d.type = QStringLiteral("quote");
    d.typeName = QStringLiteral("הצעת מחיר");
    d.status = QStringLiteral("issued");
    d.rareToWrite().decision = decision;
    d.rareToWrite().decidedAt = stamp(now - ago);
    d.clientName = QStringLiteral("לקוח ") + id;
    return d;
}

QString placeName(WindowPlace place)
{
    static const QStringList names{"home", "due", "docs", "doc", "wclient", "expenses",
                                   "newExpense", "newPhoto", "received", "folder"};
    return names.at(int(place));
}

} // namespace

class TestBackground : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void switchValue_data();
    void switchValue();
    void autostartFollowsSwitch();
    void execQuoting_data();
    void execQuoting();
    void followsModel();
    void signOutForgetsFolderOnce();
    void tellToastOrNotification();
    void windowBroughtBack();
    void noTrayNoPanel();
    void glyphMarks();
    void notificationActions();
    void panelByPhase();
    void panelPermissions();
    void panelAlerts();
    void panelActions();
    void panelFollowsBusiness_data();
    void panelFollowsBusiness();
    void panelDropZone();
    void panelDirection();
    void panelShots();

private:
    MMenuPanel *panel();
    MMenuPanel *panelWithMail(const std::optional<Mailbox> &mail);

    QTemporaryDir home;
    std::unique_ptr<Fixture> f;
    std::unique_ptr<WidgetFeedFile> feed;
    std::unique_ptr<Background> agent;
    std::unique_ptr<MMenuPanel> shown;
    QStringList went;
    int closed = 0;
    qint64 now = 1'800'000'000'000;
};

void TestBackground::initTestCase()
{
    QVERIFY(home.isValid());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    QGuiApplication::setDesktopFileName(QStringLiteral("co.pelvo.app"));
    RubikFont::registerFont();
    DesktopTest::useLang(QStringLiteral("he"));
}

void TestBackground::init()
{
    useMemoryDefaults();
    f = std::make_unique<Fixture>();
    QVERIFY(f->start());
    f->server.on("GET", "/api/widget", json(R"({"open":1})"));
    f->server.on("GET", "/api/expenses/mailbox", json(R"({"available":true,"waiting":0})"));
    f->server.on("GET", "/api/documents", json(R"({"documents":[]})"));
    DesktopTest::settledStore(*f);
    feed = std::make_unique<WidgetFeedFile>(*f->model);
    agent = std::make_unique<Background>(*f->model, *feed, true);
    agent->navigator = [this](WindowPlace place, const QString &id) {
        went.append(placeName(place) + (id.isEmpty() ? QString() : u':' + id));
    };
    went.clear();
    closed = 0;
}

void TestBackground::cleanup()
{
    // The hooks of a test hold its locals: an apply still on its way must not
    // reach them after the test function has returned.
    if (agent) {
        agent->folder = {};
        agent->openWindow = {};
        agent->intakeDrop = {};
    }
    // No request may outlive the transport it runs on.
    if (feed)
        QVERIFY(until([this] { return !feed->busy(); }));
    settle();
    shown.reset();
    agent.reset();
    feed.reset();
    f.reset();
    QFile::remove(Background::autostartPath());
}

MMenuPanel *TestBackground::panel()
{
    shown = std::make_unique<MMenuPanel>(*f->model, *agent, false, [this] { ++closed; });
    shown->clock = [this] { return now; };
    // Not a main window, as the agent's popup is not.
    shown->setWindowFlags(Qt::Tool);
    shown->show();
    return shown.get();
}

// The panel reads the mailbox as it shows (the server's: nothing waits). The store is
// given `mail` once that read has landed: on a busy machine its answer would otherwise
// clear what the test set, whenever the loop first ran.
MMenuPanel *TestBackground::panelWithMail(const std::optional<Mailbox> &mail)
{
    IntegrationsStore &stores = AppStores::of(*f->model).integrations();
    Mailbox unread;
    unread.available = true;
    unread.waiting = 9;
    stores.setMailAlert(unread);
    MMenuPanel *p = panel();
    if (!until([&stores, p] { return !stores.mailAlert() && !p->alertsHeading(); }))
        return nullptr;
    stores.setMailAlert(mail);
    return p;
}

void TestBackground::switchValue_data()
{
    QTest::addColumn<QJsonValue>("stored");
    QTest::addColumn<bool>("earlierEntry"); // a log-in entry an earlier version wrote
    QTest::addColumn<bool>("on");
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << false << false;
    QTest::newRow("absent, an earlier log-in entry") << QJsonValue(QJsonValue::Undefined) << true << true;
    QTest::newRow("true") << QJsonValue(true) << false << true;
    QTest::newRow("false") << QJsonValue(false) << false << false;
    QTest::newRow("false, an earlier log-in entry") << QJsonValue(false) << true << false;
    QTest::newRow("a string") << QJsonValue(QStringLiteral("true")) << false << false;
    QTest::newRow("a number, an earlier log-in entry") << QJsonValue(1) << true << true;
}

void TestBackground::switchValue()
{
    QFETCH(QJsonValue, stored);
    QFETCH(bool, earlierEntry);
    if (!stored.isUndefined())
        UserDefaults::standard()->setValue(Background::MENUBAR_KEY, stored);
    const QString path = Background::autostartPath();
    if (earlierEntry) {
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("[Desktop Entry]\nType=Application\nName=Pelvo\nExec=pelvo --background\n");
    }
    const auto gone = qScopeGuard([&path] { QFile::remove(path); });
    QTEST(Background::menuBarOn(), "on");
}

void TestBackground::autostartFollowsSwitch()
{
    const QString path = Background::autostartPath();
    QCOMPARE(path, home.path() + QStringLiteral("/config/autostart/co.pelvo.app.desktop"));
    // The first launch, the switch never set: off, and nothing is added to the
    // session's autostart.
    QVERIFY(!Background::menuBarOn());
    agent->applyMenuBar();
    QVERIFY(!QFileInfo::exists(path));
    // An entry of an earlier version stays what it is while the switch is unset,
    // and keeps the switch on.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    {
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("[Desktop Entry]\nType=Application\nName=Pelvo\nExec=pelvo --background\n");
    }
    QVERIFY(Background::menuBarOn());
    agent->applyMenuBar();
    {
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("[Desktop Entry]\nType=Application\nName=Pelvo\nExec=pelvo --background\n"));
    }
    // Set by the user, the entry follows the switch.
    UserDefaults::standard()->setValue(Background::MENUBAR_KEY, true);
    agent->applyMenuBar();
    QVERIFY(QFileInfo::exists(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray entry = file.readAll();
    QVERIFY(entry.startsWith("[Desktop Entry]\n"));
    QVERIFY(entry.contains("Type=Application\n"));
    QVERIFY(entry.contains(" --background\n"));
    QVERIFY(entry.contains(QCoreApplication::applicationFilePath().toUtf8()));

    UserDefaults::standard()->setValue(Background::MENUBAR_KEY, false);
    agent->applyMenuBar();
    QVERIFY(!QFileInfo::exists(path));
    agent->applyMenuBar(); // nothing to remove: nothing happens
    QVERIFY(!QFileInfo::exists(path));
    UserDefaults::standard()->setValue(Background::MENUBAR_KEY, true);
    agent->applyMenuBar();
    QVERIFY(QFileInfo::exists(path));
}

void TestBackground::execQuoting_data()
{
    QTest::addColumn<QString>("arg");
    QTest::addColumn<QString>("quoted");
    QTest::newRow("plain") << "/usr/bin/pelvo" << "/usr/bin/pelvo";
    QTest::newRow("space") << "/opt/My Apps/pelvo" << "\"/opt/My Apps/pelvo\"";
    QTest::newRow("dollar") << "/opt/a$b/pelvo" << "\"/opt/a\\\\$b/pelvo\"";
    QTest::newRow("percent") << "/opt/100%/pelvo" << "/opt/100%%/pelvo";
    QTest::newRow("quote") << "/opt/a\"b" << "\"/opt/a\\\\\"b\"";
}

void TestBackground::execQuoting()
{
    QFETCH(QString, arg);
    QTEST(Background::execQuoted(arg), "quoted");
}

void TestBackground::followsModel()
{
    int runs = 0, stops = 0, forgets = 0;
    agent->folder.run = [&runs] { ++runs; };
    agent->folder.stop = [&stops] { ++stops; };
    agent->folder.signedOut = [&forgets] { ++forgets; };
    agent->isActive = [] { return true; };
    agent->start();
    QCOMPARE(agent->shownCount(), 0);
    QCOMPARE(stops, 1);
    QCOMPARE(feed->lastChanges(), WidgetFeedFile::SIGNED_OUT); // the first apply fed the widget

    AppStores::of(*f->model).alerts().setAlerts(12);
    settle();
    QCOMPARE(agent->shownCount(), 0); // not ready: no count

    DesktopTest::ready(*f->model);
    QVERIFY(until([this] { return agent->shownCount() == 12; }));
    QCOMPARE(runs, 1); // the burst of changes applied once
    QVERIFY(until([this] { return !feed->busy() && feed->lastChanges() == feed->changesSeen(); }));

    AppStores::of(*f->model).alerts().setAlerts(0);
    QVERIFY(until([this] { return agent->shownCount() == 0; }));
    AppModelTest::setPhase(*f->model, Phase::pickBusiness);
    QVERIFY(until([&stops] { return stops == 2; }));
    QCOMPARE(forgets, 0); // leaving ready for the picker only stops watching
}

void TestBackground::signOutForgetsFolderOnce()
{
    int stops = 0, forgets = 0;
    agent->folder.stop = [&stops] { ++stops; };
    agent->folder.signedOut = [&forgets] { ++forgets; };
    DesktopTest::ready(*f->model);
    agent->apply();
    AppModelTest::setPhase(*f->model, Phase::signedOut);
    agent->apply();
    agent->apply();
    QCOMPARE(forgets, 1);
    QCOMPARE(stops, 2);
}

void TestBackground::tellToastOrNotification()
{
    QWidget window;
    bool active = true;
    agent->isActive = [&active] { return active; };
    // Active without a window shown: no toast (a notification, which this bus-less
    // test cannot see).
    agent->tell(QStringLiteral("הקובץ נשלח לקריאה"));
    QVERIFY(!f->model->toast());
    window.show();
    agent->tell(QStringLiteral("הקובץ נשלח לקריאה"));
    QVERIFY(f->model->toast());
    QCOMPARE(f->model->toast()->text, QStringLiteral("הקובץ נשלח לקריאה"));
    AppModelTest::setToast(*f->model, std::nullopt);
    active = false;
    agent->tell(QStringLiteral("שוב"));
    QVERIFY(!f->model->toast());
}

void TestBackground::windowBroughtBack()
{
    int opened = 0;
    agent->showMainWindow(); // no window, no opener: nothing
    agent->openWindow = [&opened] { ++opened; };
    agent->showMainWindow();
    QCOMPARE(opened, 1);
    QWidget window;
    window.show();
    window.showMinimized();
    QCOMPARE(agent->mainWindow(), &window);
    agent->showMainWindow();
    QCOMPARE(opened, 1);
    QVERIFY(window.isVisible());
    QVERIFY(!window.isMinimized());
    window.hide();
    QCOMPARE(agent->mainWindow(), nullptr);

    // A dialog without a parent shown while the window is hidden (closed to the
    // background) is not the window: the window is opened again.
    QMessageBox box;
    box.setText(QStringLiteral("?"));
    box.show();
    QFileDialog panel;
    panel.show();
    QCOMPARE(agent->mainWindow(), nullptr);
    agent->showMainWindow();
    QCOMPARE(opened, 2);
    window.show();
    QCOMPARE(agent->mainWindow(), &window);
}

void TestBackground::noTrayNoPanel()
{
    QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
    agent->start();
    QVERIFY(!agent->status());
    agent->togglePanel();
    QVERIFY(!agent->panel());
    // No top-level window was made that nobody could reach.
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(!w->isVisible());
}

void TestBackground::glyphMarks()
{
    const QImage plain = Background::glyph(0, false, 72);
    const QImage dev = Background::glyph(0, true, 72);
    const QImage counted = Background::glyph(12, false, 72);
    // The yellow dot sits in the top-right corner of a development build only.
    const QColor dot = dev.pixelColor(72 - int(3.2 * 4), int(3.6 * 4));
    QVERIFY2(dot.red() > 240 && dot.green() > 180 && dot.blue() < 60, qPrintable(dot.name()));
    QVERIFY(plain.pixelColor(72 - int(3.2 * 4), int(3.6 * 4)).blue() > 200);
    // The count's red capsule in the lower corner.
    const QColor badge = counted.pixelColor(68, 53);
    QVERIFY2(badge.red() > 180 && badge.green() < 80, qPrintable(badge.name()));
    QVERIFY(plain.pixelColor(68, 53) != badge);
}

void TestBackground::notificationActions()
{
    QStringList added, ignored;
    agent->folder.add = [&added](const QString &key) {
        added.append(key);
        return key != QLatin1String("gone");
    };
    agent->folder.ignore = [&ignored](const QString &key) {
        ignored.append(key);
        return key != QLatin1String("gone");
    };
    int opened = 0;
    agent->openWindow = [&opened] { ++opened; };
    agent->notificationAction(QStringLiteral("folder_add"), QStringLiteral("k1"));
    agent->notificationAction(QStringLiteral("folder_ignore"), QStringLiteral("k2"));
    QCOMPARE(added, QStringList{"k1"});
    QCOMPARE(ignored, QStringList{"k2"});
    QCOMPARE(opened, 0); // buttons do not bring the program forward
    QVERIFY(went.isEmpty());
    agent->notificationAction(QStringLiteral("folder_add"), QStringLiteral("gone"));
    QVERIFY(went.isEmpty());
    QCOMPARE(opened, 0);
    agent->notificationAction(QStringLiteral("default"), QStringLiteral("k1"));
    QCOMPARE(opened, 1);
    QCOMPARE(went, QStringList{"folder"});
    agent->notificationAction(QStringLiteral("default"), QString());
    QCOMPARE(opened, 2);
    QCOMPARE(went, QStringList{"folder"});
    agent->notificationAction(QStringLiteral("folder_add"), QString());
    QCOMPARE(opened, 2);
}

void TestBackground::panelByPhase()
{
    MMenuPanel *p = panel();
    QVERIFY(p->businessName().isEmpty());
    QVERIFY(!p->newDocButton());
    QVERIFY(!p->dropZone());
    QVERIFY(!p->logoutButton());
    QVERIFY(p->openLink());
    QCOMPARE(p->width(), 320);

    Business b = DesktopTest::business();
    b.tradeName = QStringLiteral("   ");
    DesktopTest::ready(*f->model, DesktopTest::user(), b);
    QVERIFY(until([p] { return p->newDocButton() != nullptr; }));
    QCOMPARE(p->businessName(), QStringLiteral("דנה לוי")); // blank trade name: the legal name
    QVERIFY(p->logoutButton());
    AppModelTest::setPhase(*f->model, Phase::pickBusiness);
    QVERIFY(until([p] { return p->newDocButton() == nullptr; }));
    QVERIFY(p->businessName().isEmpty());
}

void TestBackground::panelPermissions()
{
    DesktopTest::ready(*f->model, DesktopTest::user(false));
    MMenuPanel *p = panel();
    QVERIFY(p->newDocButton());
    QVERIFY(!p->newExpenseButton());
    QVERIFY(!p->dropZone());
    QVERIFY(!p->alertsHeading());
    AppModelTest::setMe(*f->model, DesktopTest::user(true));
    QVERIFY(until([p] { return p->newExpenseButton() != nullptr; }));
    QVERIFY(p->dropZone());
    QCOMPARE(p->businessName(), QStringLiteral("סטודיו דנה"));
}

void TestBackground::panelAlerts()
{
    DesktopTest::ready(*f->model);
    MMenuPanel *p = panelWithMail(std::nullopt);
    QVERIFY(p);
    QVERIFY(!p->alertsHeading());
    QList<Doc> docs;
    for (int i = 0; i < 5; ++i)
        docs.append(decidedQuote(QString::number(i), now, (i + 1) * 3600'000, i == 1 ? "declined" : "approved"));
    docs[0].numberText = QStringLiteral("1042");
    docs[1].number = 77;
    Mailbox mail;
    mail.available = true;
    mail.waiting = 3;
    AppStores::of(*f->model).integrations().setMailAlert(mail);
    p->setDocs(docs);
    QVERIFY(p->alertsHeading());
    const auto rows = p->alertRows();
    QCOMPARE(rows.size(), 4); // the mailbox and the three newest
    QCOMPARE(rows[0]->title(), QStringLiteral("3 חשבוניות שהתקבלו"));
    QCOMPARE(rows[0]->sub(), QStringLiteral("מחכות להשלמה"));
    QCOMPARE(rows[1]->title(), QStringLiteral("ההצעה אושרה"));
    QCOMPARE(rows[1]->sub(), QStringLiteral("הצעת מחיר | 1042 · לקוח 0"));
    QCOMPARE(rows[2]->title(), QStringLiteral("ההצעה נדחתה"));
    QCOMPARE(rows[2]->sub(), QStringLiteral("הצעת מחיר | 77 · לקוח 1"));
    QCOMPARE(rows[3]->sub(), QStringLiteral("הצעת מחיר | טיוטה · לקוח 2"));

    mail.waiting = 1;
    AppStores::of(*f->model).integrations().setMailAlert(mail);
    QVERIFY(until([p] { return p->alertRows().value(0) && p->alertRows()[0]->title() == QStringLiteral("חשבונית אחת שהתקבלה"); }));
    AppStores::of(*f->model).integrations().setMailAlert(std::nullopt);
    p->setDocs(QList<Doc>{});
    QVERIFY(!p->alertsHeading());

    ShipAlert other;
    other.kind = QStringLiteral("opened");
    QCOMPARE(MMenuPanel::shipTitle(other), QStringLiteral("המסמך נפתח"));
    other.kind = QStringLiteral("bounced");
    QCOMPARE(MMenuPanel::shipTitle(other), QStringLiteral("המייל חזר"));
    other.kind = QStringLiteral("sent");
    QCOMPARE(MMenuPanel::shipTitle(other), QStringLiteral("נמסר ועוד לא נפתח"));
}

void TestBackground::panelActions()
{
    DesktopTest::ready(*f->model);
    int opened = 0;
    agent->openWindow = [&opened] { ++opened; };
    Mailbox mail;
    mail.waiting = 2;
    MMenuPanel *p = panelWithMail(mail);
    QVERIFY(p);
    p->setDocs(QList<Doc>{decidedQuote(QStringLiteral("d9"), now, 1000, QStringLiteral("approved"))});

    QTest::mouseClick(p->newDocButton(), Qt::LeftButton);
    QCOMPARE(closed, 1);
    QCOMPARE(went, QStringList{"wclient"});
    QTest::mouseClick(p->newExpenseButton(), Qt::LeftButton);
    QCOMPARE(went.last(), QStringLiteral("newExpense"));
    QTest::mouseClick(p->alertRows()[0], Qt::LeftButton);
    QCOMPARE(went.last(), QStringLiteral("received"));
    QTest::mouseClick(p->alertRows()[1], Qt::LeftButton);
    QCOMPARE(went.last(), QStringLiteral("doc:d9"));
    QTest::mouseClick(p->openLink(), Qt::LeftButton);
    QCOMPARE(went.size(), 4); // opening goes nowhere in particular
    QCOMPARE(closed, 5);
    QCOMPARE(opened, 5);

    f->server.on("POST", "/api/auth/logout", json("{}"));
    QTest::mouseClick(p->logoutButton(), Qt::LeftButton);
    QCOMPARE(closed, 6);
    QCOMPARE(opened, 5); // signing out does not bring the window back
    QVERIFY(until([this] { return f->model->phase() == Phase::signedOut; }));
}

void TestBackground::panelFollowsBusiness_data()
{
    QTest::addColumn<bool>("readAcross"); // the first business's read still on the wire as the other opens
    QTest::addColumn<bool>("answerFirst"); // its answer written before the switch, not yet taken
    QTest::newRow("read before the switch") << false << false;
    QTest::newRow("read across the switch") << true << false;
    QTest::newRow("read across the switch, its answer on its way") << true << true;
}

// The panel reads the documents of the business open when it shows. Another
// business opened while it stays open (a link's hand-off switches without closing
// it) takes the first business's alerts away and brings its own: an alert left
// over would open a document the new business does not have. A read of the first
// business answered after the switch shows nothing of it.
void TestBackground::panelFollowsBusiness()
{
    QFETCH(bool, readAcross);
    QFETCH(bool, answerFirst);
    const auto decided = [this](const QString &id) {
        return json(QStringLiteral(R"({"documents":[{"id":"%1","type":"quote","typeName":"הצעת מחיר","status":"issued",)"
                                   R"("decision":"approved",)"
                                   R"("decidedAt":"%2","clientName":"לקוח %1"}]})")
                        .arg(id, stamp(now - 3600'000))
                        .toUtf8());
    };
    const auto subs = [this] {
        QStringList found;
        for (const MMenuAlertRow *row : shown->alertRows())
            found.append(row->sub());
        return found;
    };
    const QString first = QStringLiteral("הצעת מחיר | טיוטה · לקוח a1");
    const QString other = QStringLiteral("הצעת מחיר | טיוטה · לקוח b1");

    DesktopTest::ready(*f->model);
    const int before = int(f->server.requestsTo("GET", "/api/documents").size());
    if (readAcross)
        f->server.queue("GET", "/api/documents", {ScriptedReply::never()});
    else
        f->server.on("GET", "/api/documents", decided(QStringLiteral("a1")));
    shown = std::make_unique<MMenuPanel>(*f->model, *agent, true, [this] { ++closed; });
    shown->clock = [this] { return now; };
    shown->setWindowFlags(Qt::Tool);
    shown->show();
    QVERIFY(f->server.waitForRequests(before + 1));
    if (!readAcross)
        QVERIFY2(until([&] { return subs() == QStringList{first}; }), qPrintable(subs().join(u'/')));
    const int held = f->server.requestsTo("GET", "/api/documents").at(before).index;

    if (answerFirst) // written: the program takes it only once its event loop turns, after the switch
        QVERIFY(f->server.respond(held, decided(QStringLiteral("a1"))));

    // The switch as the session makes it: the business let go, then the other one ready.
    f->server.on("GET", "/api/documents", decided(QStringLiteral("b1")));
    AppModelTest::setPhase(*f->model, Phase::entering);
    AppModelTest::setBusiness(*f->model, std::nullopt);
    AppModelTest::setBusiness(*f->model, DesktopTest::business(QStringLiteral("b2")));
    AppModelTest::setPhase(*f->model, Phase::ready);
    if (readAcross && !answerFirst)
        f->server.respond(held, decided(QStringLiteral("a1"))); // unless the panel has let go of the read
    QVERIFY2(until([&] { return subs() == QStringList{other}; }), qPrintable(subs().join(u'/')));
    QVERIFY(f->server.waitForIdle());
    settle();
    QCOMPARE(subs(), QStringList{other});
}

void TestBackground::panelDropZone()
{
    DesktopTest::ready(*f->model);
    QList<QList<QUrl>> drops;
    agent->intakeDrop = [&drops](const QList<QUrl> &files) { drops.append(files); };
    MMenuPanel *p = panel();
    MMenuDropZone *zone = p->dropZone();
    QVERIFY(zone);
    QCOMPARE(zone->height(), 64);

    QMimeData data;
    const QList<QUrl> files{QUrl::fromLocalFile(QStringLiteral("/tmp/a.pdf")),
                            QUrl::fromLocalFile(QStringLiteral("/tmp/b.pdf")),
                            QUrl(QStringLiteral("https://example.com/c.pdf"))};
    data.setUrls(files);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(zone, &enter);
    QVERIFY(enter.isAccepted());
    QVERIFY(zone->dropping());
    QVERIFY(until([zone] { return zone->height() == 118; }));

    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(zone, &leave);
    QVERIFY(!zone->dropping());
    QVERIFY(until([zone] { return zone->height() == 64; }));

    QCoreApplication::sendEvent(zone, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(zone, &drop);
    QCOMPARE(drops.size(), 1);
    QCOMPARE(drops.first(), files.mid(0, 2));
    QVERIFY(!zone->dropping());
}

void TestBackground::panelDirection()
{
    DesktopTest::ready(*f->model);
    DesktopTest::useLang(QStringLiteral("en"));
    QCOMPARE(panel()->layoutDirection(), Qt::LeftToRight);
    DesktopTest::useLang(QStringLiteral("ar"));
    QCOMPARE(panel()->layoutDirection(), Qt::RightToLeft);
    DesktopTest::useLang(QStringLiteral("he"));
    QCOMPARE(panel()->layoutDirection(), Qt::RightToLeft);
}

void TestBackground::panelShots()
{
    Mailbox mail;
    mail.waiting = 3;
    for (const bool dark : {false, true}) {
        for (const QString &lang : QStringList{QStringLiteral("he"), QStringLiteral("en")} + ViewkitTest::MORE_LANGS) {
            if (dark && ViewkitTest::MORE_LANGS.contains(lang))
                continue;
            DesktopTest::useLang(lang);
            Theme::shared().setChoice(dark ? QStringLiteral("dark") : QStringLiteral("light"));
            const QString tag = lang + (dark ? QStringLiteral("-dark") : QStringLiteral("-light"));
            AppModelTest::setPhase(*f->model, Phase::signedOut);
            QVERIFY(DesktopTest::shoot(panel(), QStringLiteral("menupanel-signedout-") + tag, W::c().card));
            const QString signedOut = ViewkitTest::hebrewReport(panel(), lang, QStringLiteral("menupanel-signedout-") + tag, ViewkitTest::DEMO_DATA);
            QVERIFY2(signedOut.isEmpty(), qPrintable(signedOut));
            DesktopTest::ready(*f->model);
            MMenuPanel *p = panelWithMail(mail);
            QVERIFY(p);
            p->setDocs(QList<Doc>{decidedQuote(QStringLiteral("1"), now, 1000, QStringLiteral("approved")),
                                  decidedQuote(QStringLiteral("2"), now, 2000, QStringLiteral("declined"))});
            QVERIFY(DesktopTest::shoot(p, QStringLiteral("menupanel-") + tag, W::c().card));
            // The business the panel is ready in is named as it is.
            const QString ready = ViewkitTest::hebrewReport(p, lang, QStringLiteral("menupanel-") + tag, ViewkitTest::DEMO_DATA + QStringList{QStringLiteral("סטודיו דנה")});
            QVERIFY2(ready.isEmpty(), qPrintable(ready));
            AppStores::of(*f->model).integrations().setMailAlert(std::nullopt);
        }
    }
    DesktopTest::useLang(QStringLiteral("he"));
    Theme::shared().setChoice(QStringLiteral("light"));
}

PELVO_TEST_MAIN(TestBackground)
#include "tst_background.moc"
