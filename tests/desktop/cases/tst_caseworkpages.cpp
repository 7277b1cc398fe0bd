// The case page's contents and its work sheets driven through their widgets
// over real sockets against the demo's law office: a milestone reached, a cost
// deleted, movement rows by the fuller rules, the trust statement through the
// hooked save panel; the details' switches saved and refused; files picked,
// uploaded, refused, saved and removed; the clock bar and its check-in on the
// fake clock; the issue, hours, cost and client-link sheets; and the pictures
// in Hebrew and English, light and dark, under the layout check.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/AppStores.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "desktop/ViewkitTest.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/FakeClock.h"
#include "Core/LocalDate.h"
#include "Core/ui/cases/CaseModel.h"
#include "Core/ui/cases/CasesStore.h"
#include "Core/ui/cases/CaseWork.h"
#include "Desktop/Components/MAmount.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MRowButton.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Cases/MCase.h"
#include "Desktop/Cases/MCaseChoice.h"
#include "Desktop/Cases/MCaseTimerBar.h"
#include "Desktop/Cases/MCaseWorkSheets.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Components/WebOpen.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QLineEdit>
#include <QPalette>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace ModelTest;

namespace {

const QString WORK_OFFICE = QString::fromLatin1(DemoService::LAW_BUSINESS);

// Typed through the keyboard when it can be (ASCII), else set as a paste would.
void typeInto(MField *field, const QString &text)
{
    field->edit()->clear();
    bool ascii = true;
    for (const QChar ch : text)
        ascii = ascii && ch.unicode() < 128;
    if (ascii)
        QTest::keyClicks(field->edit(), text);
    else
        field->setText(text);
}

} // namespace

class TestCaseWork : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void milestoneReachedAndReadOnly();
    void costDeletedAndMovesByRules();
    void pressableRowsSpanTheList_data();
    void pressableRowsSpanTheList();
    void statementSavedAndMissing();
    void switchesSavedAndRefused();
    void filesAddedSavedRemoved();
    void clockBarAndCheckIn();
    void keepWorking_data();
    void keepWorking();
    void hoursSheet();
    void costSheetWithVoucher();
    void issueEachMode_data();
    void issueEachMode();
    void issueChoiceFromTheKeyboardKeepsTheFocus_data();
    void issueChoiceFromTheKeyboardKeepsTheFocus();
    void pageLinkSheet();
    void shots();

private:
    bool open();
    MCase *casePage(const QString &id, const QString &tab = QStringLiteral("work"));
    QString file(const QString &name, qint64 size);
    // Every button of these names tells a reader its own row's title, no two the same.
    bool rowsTold(QWidget *page, const QStringList &buttons);
    template<class W>
    W *child(QWidget *in, const QString &name) const
    {
        return in ? in->findChild<W *>(name) : nullptr;
    }

    std::unique_ptr<Fixture> f;
    AppModel *app = nullptr;
    std::unique_ptr<MRouter> router;
    std::unique_ptr<QWidget> shown;
    QTemporaryDir dir;
    QStringList saved;
    QStringList picks;
    QList<QUrl> opened;
};

void TestCaseWork::initTestCase()
{
    ViewkitTest::setUp();
    ViewkitTest::useLang(QStringLiteral("he"));
}

void TestCaseWork::init()
{
    f = std::make_unique<Fixture>();
    router = std::make_unique<MRouter>();
    saved.clear();
    picks.clear();
    opened.clear();
    FilePanels::hooks().saveAt = [this](const QString &name) {
        saved.append(name);
        return dir.filePath(QStringLiteral("saved.bin"));
    };
    FilePanels::hooks().openFiles = [this](const QStringList &, bool) { return picks; };
    WebOpen::setOpener([this](const QUrl &url) { opened.append(url); });
}

void TestCaseWork::cleanup()
{
    shown.reset();
    FilePanels::hooks() = {};
    WebOpen::setOpener(nullptr);
    pinCurrentInstant(std::nullopt);
    QVERIFY(f->server.waitForIdle());
    settle();
    router.reset();
    f.reset();
    app = nullptr;
}

bool TestCaseWork::open()
{
    useMemoryDefaults();
    app = readyDemo(*f);
    if (!app)
        return false;
    FilePanels::hooks().model = app;
    if (BusinessStore::of(*app).business()->id == WORK_OFFICE)
        return true;
    BusinessStore::of(*app).switchBusiness(WORK_OFFICE);
    return until([&] { return app->phase() == Phase::ready && BusinessStore::of(*app).business() && BusinessStore::of(*app).business()->id == WORK_OFFICE; });
}

MCase *TestCaseWork::casePage(const QString &id, const QString &tab)
{
    AppStores::of(*app).cases().shared().setTab(tab);
    auto *p = new MCase(*app, *router, MScreen::lcase(id));
    shown.reset(p);
    p->resize(1100, 1000);
    p->show();
    if (!until([&] { return p->model().lcase().has_value() && f->count("GET", (u"/api/cases/" + id).toUtf8()) >= 1; }))
        return nullptr;
    until([&] { return f->server.waitForIdle(); });
    return p;
}

bool TestCaseWork::rowsTold(QWidget *page, const QStringList &buttons)
{
    QStringList heard;
    for (const QString &name : buttons) {
        for (QWidget *button : page->findChildren<QWidget *>(name)) {
            const auto *title = button->parentWidget()->findChild<MText *>(QStringLiteral("lwRowTitle"));
            const QString told = QAccessible::queryAccessibleInterface(button)->text(QAccessible::Description);
            if (!title || !told.contains(title->shown()) || heard.contains(told)) {
                qWarning("%s: \"%s\"", qPrintable(name), qPrintable(told));
                return false;
            }
            heard.append(told);
        }
    }
    return !heard.isEmpty();
}

QString TestCaseWork::file(const QString &name, qint64 size)
{
    const QString path = dir.filePath(name);
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(QByteArray(size, 'x'));
    return path;
}

void TestCaseWork::milestoneReachedAndReadOnly()
{
    QVERIFY(open());
    MCase *p = casePage(QStringLiteral("case-2"));
    QVERIFY(p);
    QVERIFY(child<QWidget>(p, QStringLiteral("milestones")));
    QVERIFY(child<MBtn>(p, QStringLiteral("demand:s-2")));
    // A reader on a milestone's button hears which milestone it moves on.
    QVERIFY(rowsTold(p, {QStringLiteral("demand:s-2"), QStringLiteral("reach:s-3")}));
    child<MBtn>(p, QStringLiteral("reach:s-3"))->click();
    QVERIFY(until([&] { return toastIs(*app, QStringLiteral("אבן הדרך מוכנה לחיוב")); }));
    QCOMPARE(f->count("POST", "/api/case-milestones/s-3/reach"), 1);
    QVERIFY(until([&] { return child<MBtn>(p, QStringLiteral("demand:s-3")) != nullptr; }));
    // "חשבון עסקה" only sets the key: the issue sheet opens as a demand.
    child<MBtn>(p, QStringLiteral("demand:s-2"))->click();
    QVERIFY(until([&] { return qobject_cast<MCaseIssueSheet *>(p->sheetShown()) != nullptr; }));
    QCOMPARE(qobject_cast<MCaseIssueSheet *>(p->sheetShown())->mode(), QStringLiteral("demand"));
    // Without the right to draft: chips, no buttons.
    Me me = *app->me();
    me.permissions.remove(QStringLiteral("documents.draft"));
    AppModelTest::setMe(*app, me);
    MCase *ro = casePage(QStringLiteral("case-2"));
    QVERIFY(ro);
    QVERIFY(!child<MBtn>(ro, QStringLiteral("reach:s-3")));
    QVERIFY(!child<MBtn>(ro, QStringLiteral("demand:s-2")));
}

void TestCaseWork::costDeletedAndMovesByRules()
{
    QVERIFY(open());
    MCase *p = casePage(QStringLiteral("case-1"), QStringLiteral("costs"));
    QVERIFY(p);
    QVERIFY(child<MBtn>(p, QStringLiteral("addCost")));
    const int dels = p->findChildren<QWidget *>(QStringLiteral("lwDelete")).size();
    QCOMPARE(dels, 2); // both costs are open
    // A reader on a row's delete hears which row it removes.
    QVERIFY(rowsTold(p, {QStringLiteral("lwDelete")}));
    p->findChildren<MHandButton *>(QStringLiteral("lwDelete")).first()->click();
    QVERIFY(until([&] { return p->findChildren<QWidget *>(QStringLiteral("lwDelete")).size() == 1; }));
    QCOMPARE(f->count("DELETE", "/api/case-expenses/*"), 1);
    // The fuller rules: rows open the movement sheet and carry no delete.
    MCase *t = casePage(QStringLiteral("case-1"), QStringLiteral("trust"));
    QVERIFY(t);
    QVERIFY(qobject_cast<MRowButton *>(child<QWidget>(t, QStringLiteral("move:m-1"))));
    QVERIFY(!child<QWidget>(child<QWidget>(t, QStringLiteral("move:m-1")), QStringLiteral("lwDelete")));
    QVERIFY(child<QWidget>(t, QStringLiteral("statementBtn")));
    // Without them: plain rows with their delete, no statement.
    Me me = *app->me();
    me.lawyersChecked = false;
    AppModelTest::setMe(*app, me);
    MCase *plain = casePage(QStringLiteral("case-1"), QStringLiteral("trust"));
    QVERIFY(plain);
    QVERIFY(!qobject_cast<MRowButton *>(child<QWidget>(plain, QStringLiteral("move:m-1"))));
    QVERIFY(child<QWidget>(child<QWidget>(plain, QStringLiteral("move:m-1")), QStringLiteral("lwDelete")));
    QVERIFY(!child<QWidget>(plain, QStringLiteral("statementBtn")));
    QVERIFY(!child<QWidget>(plain, QStringLiteral("purposes")));
}

void TestCaseWork::pressableRowsSpanTheList_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("lang");
    QTest::newRow("a movement, Hebrew") << "trust" << "move:m-1" << "he";
    QTest::newRow("a movement, English") << "trust" << "move:m-1" << "en";
    QTest::newRow("a document of the case, Hebrew") << "work" << "doc:d-c1" << "he";
    QTest::newRow("a document of the case, English") << "work" << "doc:d-c1" << "en";
}

// A row that opens something (a movement's sheet, a document) is as wide as the
// list, as the rows beside it are: its amount stands at the row's trailing end, not
// beside its title.
void TestCaseWork::pressableRowsSpanTheList()
{
    QFETCH(QString, tab);
    QFETCH(QString, row);
    QFETCH(QString, lang);
    ViewkitTest::useLang(lang);
    QVERIFY(open());
    MCase *p = casePage(QStringLiteral("case-1"), tab);
    QVERIFY(p);
    auto *button = qobject_cast<MRowButton *>(child<QWidget>(p, row));
    QVERIFY(button);
    const QList<MAmount *> amounts = button->findChildren<MAmount *>();
    QVERIFY(!amounts.isEmpty());
    const MAmount *amount = amounts.first();
    const int start = amount->mapTo(button, QPoint(0, 0)).x();
    const int trailingGap = p->isRightToLeft() ? start : button->width() - (start + amount->width());
    QVERIFY2(trailingGap < button->width() / 8,
             qPrintable(QStringLiteral("the amount is %1 of %2 from the trailing end").arg(trailingGap).arg(button->width())));
    ViewkitTest::useLang(QStringLiteral("he"));
}

void TestCaseWork::statementSavedAndMissing()
{
    QVERIFY(open());
    MCase *p = casePage(QStringLiteral("case-1"), QStringLiteral("trust"));
    QVERIFY(p);
    child<MBtn>(p, QStringLiteral("statementBtn"))->click();
    QVERIFY(until([&] { return !saved.isEmpty(); }));
    QCOMPARE(saved, QStringList{QStringLiteral("דף חשבון פיקדון.pdf")});
    MCase *none = casePage(QStringLiteral("case-5"), QStringLiteral("trust"));
    QVERIFY(none);
    child<MBtn>(none, QStringLiteral("statementBtn"))->click();
    QVERIFY(until([&] { return toastIs(*app, QStringLiteral("הדף לא נמצא")); }));
    QCOMPARE(saved.size(), 1);
}

void TestCaseWork::switchesSavedAndRefused()
{
    QVERIFY(open());
    MCase *p = casePage(QStringLiteral("case-1"), QStringLiteral("case"));
    QVERIFY(p);
    QVERIFY(child<QWidget>(p, QStringLiteral("pageTrust"))); // trustOn: three switches
    auto *remind = child<MSwitch>(child<QWidget>(p, QStringLiteral("remind")), QStringLiteral("switch"));
    QVERIFY(!remind->isOn());
    remind->click();
    QVERIFY(until([&] { return toastIs(*app, QStringLiteral("נשמר")); }));
    const auto puts = f->server.requestsTo("PUT", "/api/cases/case-1");
    QCOMPARE(puts.size(), 1);
    QCOMPARE(puts.first().json().value("remind").toBool(), true);
    QCOMPARE(puts.first().json().value("trustOn").toBool(), true);
    QVERIFY(until([&] { return p->model().lcase()->remind; }));
    // Refused: the server's words, the switch as it was.
    f->server.queue("PUT", "/api/cases/case-1", {ScriptedReply::error(422, QStringLiteral("x"), QStringLiteral("לא ניתן לשמור"))});
    child<MSwitch>(child<QWidget>(p, QStringLiteral("trustOn")), QStringLiteral("switch"))->click();
    QVERIFY(until([&] { return toastIs(*app, QStringLiteral("לא ניתן לשמור")); }));
    QVERIFY(p->model().lcase()->trustOn);
    // Without "clients.edit" the reminder is inert and sends nothing.
    Me me = *app->me();
    me.permissions.remove(QStringLiteral("clients.edit"));
    AppModelTest::setMe(*app, me);
    MCase *q = casePage(QStringLiteral("case-1"), QStringLiteral("case"));
    QVERIFY(q);
    const int before = f->count("PUT", "/api/cases/case-1");
    child<MSwitch>(child<QWidget>(q, QStringLiteral("remind")), QStringLiteral("switch"))->click();
    settle();
    QCOMPARE(f->count("PUT", "/api/cases/case-1"), before);
}

void TestCaseWork::filesAddedSavedRemoved()
{
    QVERIFY(open());
    MCase *p = casePage(QStringLiteral("case-1"), QStringLiteral("case"));
    QVERIFY(p);
    // One file: no progress toast, then "הקובץ צורף".
    picks = {file(QStringLiteral("כתב תביעה.pdf"), 2000)};
    child<MBtn>(p, QStringLiteral("addFile"))->click();
    QVERIFY(until([&] { return toastIs(*app, QStringLiteral("הקובץ צורף")); }));
    const auto ups = f->server.requestsTo("POST", "/api/cases/case-1/files");
    QCOMPARE(ups.size(), 1);
    // The name goes in the query byte by byte, the space encoded too.
    QVERIFY2(ups.first().target.startsWith("/api/cases/case-1/files?name=%D7%9B%D7%AA%D7%91")
                 && ups.first().target.endsWith("%D7%AA%D7%91%D7%99%D7%A2%D7%94.pdf")
                 && !ups.first().target.contains(' '),
             ups.first().target.constData());
    QCOMPARE(ups.first().header("content-type"), QByteArray("application/pdf"));
    QCOMPARE(ups.first().body.size(), 2000);
    QVERIFY(until([&] { return p->findChildren<QWidget *>().size() && p->model().lcase()->files.size() >= 1; }));
    // Three: one over the limit, one refused by the server, one that goes.
    picks = {file(QStringLiteral("big.png"), 20LL * 1024 * 1024 + 1), file(QStringLiteral("refuse.pdf"), 10),
             file(QStringLiteral("ok.jpg"), 10)};
    child<MBtn>(p, QStringLiteral("addFile"))->click();
    QVERIFY(toastIs(*app, QStringLiteral("מעלים 3 קבצים…")));
    QVERIFY(until([&] { return toastIs(*app, QStringLiteral("צורפו 1 מתוך 3. refuse.pdf: השרת לא קיבל את הקובץ.")); }));
    QCOMPARE(f->server.requestsTo("POST", "/api/cases/case-1/files").last().header("content-type"),
             QByteArray("application/octet-stream"));
    // Saved through the panel under a safe name; then removed.
    const CaseFile up = p->model().lcase()->files.last();
    QVERIFY(until([&] { return child<QWidget>(p, u"file:" + up.id) != nullptr; }));
    child<MHandButton>(child<QWidget>(p, u"file:" + up.id), QStringLiteral("save"))->click();
    QVERIFY(until([&] { return saved == QStringList{QStringLiteral("ok.jpg")}; }));
    child<MHandButton>(child<QWidget>(p, u"file:" + up.id), QStringLiteral("remove"))->click();
    QVERIFY(until([&] { return toastIs(*app, QStringLiteral("הקובץ הוסר")); }));
    QVERIFY(until([&] { return child<QWidget>(p, u"file:" + up.id) == nullptr; }));
    // A closed case: no add, no remove.
    MCase *closed = casePage(QStringLiteral("case-16"), QStringLiteral("case"));
    QVERIFY(closed);
    QVERIFY(!child<MBtn>(closed, QStringLiteral("addFile")));
    QVERIFY(closed->findChildren<QWidget *>(QStringLiteral("remove")).isEmpty());
}

void TestCaseWork::clockBarAndCheckIn()
{
    QVERIFY(open());
    QVERIFY(casePage(QStringLiteral("case-6"))); // its read brings the running clock
    shown.reset();
    QVERIFY(AppStores::of(*app).cases().shared().timer());
    const CaseTimer t = *AppStores::of(*app).cases().shared().timer();
    const qint64 start = QDateTime::fromString(t.startedAt, Qt::ISODate).toMSecsSinceEpoch();
    pinCurrentInstant(QDateTime::fromMSecsSinceEpoch(start + (3 * 3600 - 2) * 1000, Qt::UTC));
    FakeClock clock;
    MCaseTimerBar bar(*app, t, [] {});
    bar.show();
    QCOMPARE(bar.elapsedText(), QStringLiteral("02:59:58"));
    QVERIFY(!bar.due());
    QVERIFY(!AppStores::of(*app).cases().shared().asking());
    // The bar redraws every second; at three hours the question is raised, once.
    pinCurrentInstant(QDateTime::fromMSecsSinceEpoch(start + 3 * 3600 * 1000, Qt::UTC));
    clock.advance(std::chrono::seconds(1));
    QCOMPARE(bar.elapsedText(), QStringLiteral("03:00:00"));
    QVERIFY(bar.due());
    QVERIFY(AppStores::of(*app).cases().shared().asking());
    AppStores::of(*app).cases().shared().setAsking(false);
    pinCurrentInstant(QDateTime::fromMSecsSinceEpoch(start + (3 * 3600 + 5) * 1000, Qt::UTC));
    clock.advance(std::chrono::seconds(1));
    QVERIFY(!AppStores::of(*app).cases().shared().asking()); // not again for the same stamp
    QVERIFY(bar.findChild<QWidget *>(QStringLiteral("stillAsk"))->isVisible());
    // The still-at-work sheet over a host: stopped at a typed time, the reply folded in.
    QWidget host;
    host.resize(900, 700);
    host.show();
    MCaseStillHost still(*app, &host);
    AppStores::of(*app).cases().shared().setAsking(true);
    QVERIFY(still.shown());
    // Half an hour after the start, in Israel's hours as the sheet shows them: a time
    // the demo takes whatever the hour of the run.
    const QString halfHourIn = clockHm(start + 1800 * 1000);
    typeInto(still.shown()->atField(), u' ' + halfHourIn + u' ');
    child<MBtn>(still.shown(), QStringLiteral("stillStop"))->click();
    QVERIFY(until([&] { return f->count("POST", "/api/case-timer/stop") == 1; }));
    QCOMPARE(f->server.requestsTo("POST", "/api/case-timer/stop").first().json().value("stoppedAt").toString(),
             halfHourIn);
    QVERIFY(until([&] { return !AppStores::of(*app).cases().shared().timer() && !AppStores::of(*app).cases().shared().asking(); }));
    QVERIFY(toastText(*app).startsWith(u"נרשמו 0.5"));
}

void TestCaseWork::keepWorking_data()
{
    QTest::addColumn<QString>("reply"); // "clock", "none" or "refused"
    QTest::newRow("a new stamp") << QStringLiteral("clock");
    QTest::newRow("no clock in the reply") << QStringLiteral("none");
    QTest::newRow("refused") << QStringLiteral("refused");
}

// "ממשיכים לעבוד" closes the question at once and tells the server. A reply with
// the clock brings its new stamp, asked about again three hours later; a reply
// without one, or a refusal (its message as a toast), keeps the old stamp, which
// is not asked about again.
void TestCaseWork::keepWorking()
{
    QFETCH(QString, reply);
    const QString refusal = QStringLiteral("השעון כבר לא רץ");
    QVERIFY(open());
    if (reply == u"none")
        f->server.queue("POST", "/api/case-timer/keep", {json("{}")});
    else if (reply == u"refused")
        f->server.queue("POST", "/api/case-timer/keep",
                        {ScriptedReply::error(409, QStringLiteral("conflict"), refusal)});
    QVERIFY(casePage(QStringLiteral("case-6")));
    shown.reset();
    QVERIFY(AppStores::of(*app).cases().shared().timer());
    const CaseTimer before = *AppStores::of(*app).cases().shared().timer();
    const auto stampAt = [](const QString &iso, qint64 secs) {
        return QDateTime::fromMSecsSinceEpoch(QDateTime::fromString(iso, Qt::ISODate).toMSecsSinceEpoch() + secs * 1000,
                                              Qt::UTC);
    };
    FakeClock clock;
    {
        // The bar at three hours raises the question for this stamp.
        pinCurrentInstant(stampAt(clockStampKey(before), 3 * 3600));
        MCaseTimerBar due(*app, before, [] {});
        due.show();
        QVERIFY(due.due());
    }
    AppStores::of(*app).cases().shared().setAsking(true);
    QWidget host;
    host.resize(900, 700);
    host.show();
    MCaseStillHost still(*app, &host);
    QVERIFY(still.shown());
    const QString toastBefore = toastText(*app);
    child<MBtn>(still.shown(), QStringLiteral("stillOn"))->click();
    QVERIFY(!AppStores::of(*app).cases().shared().asking());
    QVERIFY(until([&] { return still.shown() == nullptr; }));
    QVERIFY(until([&] { return f->count("POST", "/api/case-timer/keep") == 1; }));
    QVERIFY(f->server.waitForIdle());
    settle();
    QVERIFY(AppStores::of(*app).cases().shared().timer());
    const CaseTimer after = *AppStores::of(*app).cases().shared().timer();
    QCOMPARE(after.startedAt, before.startedAt);
    if (reply == u"clock") {
        QVERIFY(!after.checkedAt.isEmpty());
        QVERIFY(after.checkedAt != before.checkedAt);
    } else {
        QCOMPARE(after.checkedAt, before.checkedAt);
    }
    QCOMPARE(toastText(*app), reply == u"refused" ? refusal : toastBefore);
    // A bar drawn afresh from the clock the store holds, three hours after its stamp.
    pinCurrentInstant(stampAt(clockStampKey(after), 3 * 3600 - 1));
    MCaseTimerBar bar(*app, after, [] {});
    bar.show();
    QVERIFY(!bar.due());
    pinCurrentInstant(stampAt(clockStampKey(after), 3 * 3600));
    clock.advance(std::chrono::seconds(1));
    QVERIFY(bar.due());
    QCOMPARE(AppStores::of(*app).cases().shared().asking(), reply == u"clock");
    QCOMPARE(still.shown() != nullptr, reply == u"clock");
}

void TestCaseWork::hoursSheet()
{
    QVERIFY(open());
    MCase *p = casePage(QStringLiteral("case-1"));
    QVERIFY(p);
    p->model().setSheet(QStringLiteral("hours"));
    QVERIFY(until([&] { return qobject_cast<MCaseHoursSheet *>(p->sheetShown()) != nullptr; }));
    auto *sheet = qobject_cast<MCaseHoursSheet *>(p->sheetShown());
    QVERIFY(until([&] { return sheet->model().lawyers().size() == 3; }));
    QVERIFY(until([&] { return child<MCaseChoiceChip>(sheet, QStringLiteral("chip:u-law-2")) != nullptr; }));
    child<MCaseChoiceChip>(sheet, QStringLiteral("chip:u-law-2"))->click();
    // The empty field's example says it is one: no figure that reads as typed in.
    auto *hoursField = child<MField>(sheet, QStringLiteral("hours"));
    QVERIFY(hoursField->text().isEmpty());
    const QString example = hoursField->edit()->placeholderText();
    QVERIFY2(!example.isEmpty() && !Decimal::strict(example.trimmed()), qPrintable(example));
    typeInto(child<MField>(sheet, QStringLiteral("hours")), QStringLiteral("abc"));
    sheet->primary()->click();
    QVERIFY(until([&] { return sheet->model().error() == QStringLiteral("יש לכתוב כמה שעות"); }));
    QCOMPARE(f->count("POST", "/api/cases/case-1/time"), 0);
    // A failure keeps the sheet and its key; the retry sends the same key.
    f->server.queue("POST", "/api/cases/case-1/time", {ScriptedReply::error(503, QStringLiteral("down"), QStringLiteral("השרת לא זמין"))});
    typeInto(child<MField>(sheet, QStringLiteral("hours")), QStringLiteral("1,5"));
    sheet->primary()->click();
    QVERIFY(until([&] { return sheet->model().error() == QStringLiteral("השרת לא זמין"); }));
    sheet->primary()->click();
    QVERIFY(until([&] { return toastIs(*app, QStringLiteral("השעות נרשמו")); }));
    const auto sent = f->server.requestsTo("POST", "/api/cases/case-1/time");
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[0].json().value("key"), sent[1].json().value("key"));
    QCOMPARE(sent[1].json().value("hours").toString(), QStringLiteral("1.5"));
    QCOMPARE(sent[1].json().value("workerId").toString(), QStringLiteral("u-law-2"));
    QVERIFY(until([&] { return p->sheetShown() == nullptr; }));
    QCOMPARE(p->model().lcase()->time.first().hours, *Decimal::strict(u"1.5"));
}

void TestCaseWork::costSheetWithVoucher()
{
    QVERIFY(open());
    MCase *p = casePage(QStringLiteral("case-1"), QStringLiteral("costs"));
    QVERIFY(p);
    child<MBtn>(p, QStringLiteral("addCost"))->click();
    QVERIFY(until([&] { return qobject_cast<MCaseCostSheet *>(p->sheetShown()) != nullptr; }));
    auto *sheet = qobject_cast<MCaseCostSheet *>(p->sheetShown());
    // The fuller rules: a client's receipt waits for its voucher.
    QVERIFY(sheet->primary()->disabled());
    QVERIFY(child<QWidget>(sheet, QStringLiteral("needVoucher")));
    child<MCaseChoiceChip>(sheet, QStringLiteral("chip:courier"))->click();
    QVERIFY(!sheet->client());
    QVERIFY(!sheet->primary()->disabled());
    child<MCaseChoiceChip>(sheet, QStringLiteral("chip:court"))->click();
    QVERIFY(sheet->client());
    // A voucher over 20 MiB is not taken (the check runs in the pool).
    picks = {file(QStringLiteral("huge.pdf"), 20LL * 1024 * 1024 + 1)};
    child<MBtn>(sheet, QStringLiteral("voucherFile"))->click();
    QVERIFY(until([&] { return sheet->model().error() == QStringLiteral("הקובץ גדול מ-20MB"); }));
    QVERIFY(sheet->primary()->disabled());
    picks = {file(QStringLiteral("שובר.pdf"), 20LL * 1024 * 1024)};
    child<MBtn>(sheet, QStringLiteral("voucherFile"))->click();
    QVERIFY(until([&] { return !sheet->primary()->disabled(); }));
    QVERIFY(!sheet->model().error());
    typeInto(child<MField>(sheet, QStringLiteral("desc")), QStringLiteral("אגרת ערעור"));
    typeInto(child<MField>(sheet, QStringLiteral("amount")), QStringLiteral("1,234.50"));
    // The upload fails: the cost stays on the server, the sheet open; the retry
    // sends the voucher again alone, as the same upload.
    f->server.queue("POST", "/api/cases/case-1/files", {ScriptedReply::error(500, QStringLiteral("x"), QStringLiteral("ההעלאה נכשלה"))});
    sheet->primary()->click();
    QVERIFY(until([&] { return sheet->model().error() == QStringLiteral("ההעלאה נכשלה"); }));
    QVERIFY(p->sheetShown() == sheet);
    sheet->primary()->click();
    QVERIFY(until([&] { return toastIs(*app, QStringLiteral("נוסף לתיק")); }));
    const auto costs = f->server.requestsTo("POST", "/api/cases/case-1/expenses");
    QCOMPARE(costs.size(), 1);
    QCOMPARE(costs[0].json().value("amount").toString(), QStringLiteral("1234.50"));
    const auto ups = f->server.requestsTo("POST", "/api/cases/case-1/files");
    QCOMPARE(ups.size(), 2);
    QCOMPARE(ups[1].header("Idempotency-Key"), ups[0].header("Idempotency-Key"));
    QVERIFY(ups[1].target.contains("&expense=x-hand-"));
    QCOMPARE(ups[1].body.size(), 20 * 1024 * 1024);
    QVERIFY(until([&] { return p->sheetShown() == nullptr; }));
    // An amount that is no number sends nothing.
    p->model().setSheet(QStringLiteral("cost"));
    QVERIFY(until([&] { return qobject_cast<MCaseCostSheet *>(p->sheetShown()) != nullptr; }));
    auto *again = qobject_cast<MCaseCostSheet *>(p->sheetShown());
    child<MCaseChoiceChip>(again, QStringLiteral("chip:office"))->click();
    typeInto(child<MField>(again, QStringLiteral("amount")), QStringLiteral("0"));
    again->primary()->click();
    QCOMPARE(again->model().error(), QStringLiteral("יש לכתוב סכום"));
    QCOMPARE(f->count("POST", "/api/cases/case-1/expenses"), 1);
}

void TestCaseWork::issueEachMode_data()
{
    // Each mode on a fresh office: a bill takes what it drafts, so a second one finds less.
    QTest::addColumn<QString>("mode");
    for (const char *mode : {"paid", "demand", "costs"})
        QTest::newRow(mode) << QString::fromLatin1(mode);
}

void TestCaseWork::issueEachMode()
{
    QFETCH(QString, mode);
    QVERIFY(open());
    MCase *p = casePage(QStringLiteral("case-1"));
    QVERIFY(p);
    child<MBtn>(p, QStringLiteral("issueBtn"))->click();
    QVERIFY(until([&] { return qobject_cast<MCaseIssueSheet *>(p->sheetShown()) != nullptr; }));
    auto *sheet = qobject_cast<MCaseIssueSheet *>(p->sheetShown());
    QCOMPARE(sheet->mode(), QStringLiteral("paid")); // case-1 has a fee to bill
    child<MCaseChoiceChip>(sheet, u"chip:" + mode)->click();
    QCOMPARE(sheet->mode(), mode);
    QVERIFY(!sheet->findChildren<QWidget *>(QStringLiteral("docCard")).isEmpty());
    sheet->primary()->click();
    QVERIFY(until([&] { return router->current().top().kind() == MScreen::Kind::doc; }));
    QCOMPARE(f->count("POST", "/api/cases/case-1/bill"), 1);
    QCOMPARE(f->server.requestsTo("POST", "/api/cases/case-1/bill").last().json().value("mode").toString(), mode);
    QVERIFY(router->current().top().id().startsWith(u"d-bill-"));
}

void TestCaseWork::issueChoiceFromTheKeyboardKeepsTheFocus_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("kind"); // "chip": chosen once pressed; "switch": turned
    QTest::newRow("a mode's chip") << "chip:demand" << "chip";
    QTest::newRow("another mode's chip") << "chip:costs" << "chip";
    QTest::newRow("the hours report's switch") << "report" << "switch";
}

// The issue sheet is drawn again for each choice; one made from the keyboard (Space
// on a mode's chip or on the hours report's switch) leaves the focus on its control,
// not at the sheet's close button.
void TestCaseWork::issueChoiceFromTheKeyboardKeepsTheFocus()
{
    QFETCH(QString, control);
    QFETCH(QString, kind);
    QVERIFY(open());
    MCase *p = casePage(QStringLiteral("case-1"));
    QVERIFY(p);
    QVERIFY(QTest::qWaitForWindowActive(p));
    p->model().setSheet(QStringLiteral("issue"));
    auto *sheet = qobject_cast<MCaseIssueSheet *>(p->sheetShown());
    QVERIFY(sheet);
    QWidget *before = sheet->findChild<QWidget *>(control);
    QVERIFY(before);
    before->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), before);
    const bool was = kind == u"switch" ? qobject_cast<MSwitch *>(before)->isOn() : false;
    QTest::keyClick(before, Qt::Key_Space);
    const auto drawnAgain = [&]() -> QWidget * {
        for (QWidget *w : sheet->findChildren<QWidget *>(control)) {
            if (w == before || !w->isVisible())
                continue;
            if (kind == u"chip" ? qobject_cast<MCaseChoiceChip *>(w)->chosen() : qobject_cast<MSwitch *>(w)->isOn() != was)
                return w;
        }
        return nullptr;
    };
    QVERIFY(until([&] { return drawnAgain() != nullptr; }));
    settle();
    QWidget *focus = QApplication::focusWidget();
    QVERIFY2(focus == drawnAgain(), qPrintable(focus ? focus->objectName() : QStringLiteral("<none>")));
}

void TestCaseWork::pageLinkSheet()
{
    QVERIFY(open());
    MCase *p = casePage(QStringLiteral("case-6"), QStringLiteral("case"));
    QVERIFY(p);
    child<MBtn>(p, QStringLiteral("casePage"))->click();
    QVERIFY(until([&] { return qobject_cast<MCasePageSheet *>(p->sheetShown()) != nullptr; }));
    auto *sheet = qobject_cast<MCasePageSheet *>(p->sheetShown());
    QVERIFY(until([&] { return !sheet->model().url().isEmpty() && !sheet->model().phone().isEmpty(); }));
    QCOMPARE(f->count("POST", "/api/cases/case-6/link"), 1);
    QVERIFY(until([&] { return !p->model().lcase()->rare().linkUntil.isEmpty(); })); // the case read again
    const QString url = sheet->model().url();
    QVERIFY(until([&] { return child<MBtn>(sheet, QStringLiteral("copy")) != nullptr; }));
    child<MBtn>(sheet, QStringLiteral("copy"))->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), url);
    QVERIFY(toastIs(*app, QStringLiteral("הועתק")));
    child<MBtn>(sheet, QStringLiteral("whatsApp"))->click();
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().path(), u'/' + sheet->model().phone());
    const QUrlQuery q(opened.first());
    QCOMPARE(q.queryItems(QUrl::FullyDecoded).size(), 1);
    QVERIFY(q.queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded).endsWith(u": " + url));
    child<MBtn>(sheet, QStringLiteral("linksOff"))->click();
    QVERIFY(until([&] { return toastIs(*app, QStringLiteral("הקישור בוטל")) && p->sheetShown() == nullptr; }));
    QCOMPARE(f->count("DELETE", "/api/cases/case-6/link"), 1);
    // A case with a live link asks for nothing until a new one is wanted.
    MCase *live = casePage(QStringLiteral("case-1"), QStringLiteral("case"));
    QVERIFY(live);
    live->model().setSheet(QStringLiteral("page"));
    QVERIFY(until([&] { return qobject_cast<MCasePageSheet *>(live->sheetShown()) != nullptr; }));
    auto *kept = qobject_cast<MCasePageSheet *>(live->sheetShown());
    settle();
    QCOMPARE(f->count("POST", "/api/cases/case-1/link"), 0);
    QVERIFY(child<MBtn>(kept, QStringLiteral("newLink")));
    child<MBtn>(kept, QStringLiteral("newLink"))->click();
    QVERIFY(until([&] { return !kept->model().url().isEmpty(); }));
    // Refused: the words in the sheet, no actions.
    MCase *refused = casePage(QStringLiteral("case-13"), QStringLiteral("case"));
    QVERIFY(refused);
    refused->model().setSheet(QStringLiteral("page"));
    QVERIFY(until([&] { return qobject_cast<MCasePageSheet *>(refused->sheetShown()) != nullptr; }));
    auto *bad = qobject_cast<MCasePageSheet *>(refused->sheetShown());
    QVERIFY(until([&] { return bad->model().error().has_value(); }));
    QVERIFY(!bad->hasActions());
}

void TestCaseWork::shots()
{
    QVERIFY(open());
    const QDir out = ViewkitTest::shotsDir(QStringLiteral("casework"));
    QStringList faults;
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
        for (bool dark : {false, true}) {
            ViewkitTest::useLang(lang);
            ViewkitTest::useDark(dark);
            for (const auto &[id, key] : {std::pair{"case-1", "issue"}, std::pair{"case-1", "hours"},
                                          std::pair{"case-1", "cost"}, std::pair{"case-6", "page"},
                                          std::pair{"case-2", "issue-demand"}, std::pair{"case-1", "details"}}) {
                const bool details = QString::fromLatin1(key) == u"details";
                MCase *p = casePage(QString::fromLatin1(id), details ? QStringLiteral("case") : QStringLiteral("work"));
                QVERIFY(p);
                p->resize(1200, 1400);
                if (!details) {
                    p->model().setSheet(QString::fromLatin1(key));
                    QVERIFY(until([&] { return p->sheetShown() != nullptr; }));
                }
                settle();
                QVERIFY(until([&] { return f->server.waitForIdle(); }));
                settle();
                const QString name = QStringLiteral("%1-%2").arg(QString::fromLatin1(id), QString::fromLatin1(key));
                QVERIFY(p->grab().toImage().save(ViewkitTest::shotFile(out, name, lang, dark)));
                // The hours report goes to the client with the Hebrew documents it comes
                // with: the note names the file as the client gets it.
                const QString report = ViewkitTest::screenReport(p, name, {}, {issueReportName(israelToday())});
                if (!report.isEmpty())
                    faults.append(report);
            }
        }
    }
    ViewkitTest::useLang(QStringLiteral("he"));
    ViewkitTest::useDark(false);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

PELVO_TEST_MAIN(TestCaseWork)
#include "tst_caseworkpages.moc"
