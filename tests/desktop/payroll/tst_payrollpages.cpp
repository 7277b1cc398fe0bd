// The payroll pages driven through their widgets over real sockets against the
// demo: the months page and a row opening its month; uploads through the hooked
// open panel (PDF, PNG, HEIC, a file too large); the month sheet reading an
// upload, typed amounts, saving with the refusals confirmed or declined through
// the hooked question, deleting; payslips attached, downloaded and removed; form
// 102 marked paid and its reminder switched; and the pictures in Hebrew and
// English, light and dark.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/AppStores.h"
#include "desktop/accountant/AccountantTestSupport.h"
#include "desktop/platform/HeicFixture.h"
#include "desktop/platform/IntakeFixtures.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"
#include "tests/server/DemoClock.h"

#include "Core/data/I18n.h"
#include "Core/ui/payroll/PayrollRules.h"
#include "Core/ui/payroll/PayrollStore.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MFloatField.h"
#include "Desktop/Payroll/MPayroll.h"
#include "Desktop/Payroll/MPayrollMonth.h"
#include "Desktop/Payroll/MPayrollTick.h"
#include "Desktop/Payroll/PayrollAsk.h"
#include "Desktop/Payroll/PayrollFilePick.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Screens/MTab.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

#include <sys/stat.h>

using namespace ModelTest;

namespace {

// The file names the pages show as they are, in any language, each with the mark
// before its extension: the one picked, and the demo's stored ones, named by their
// months, which run up to the demo's day.
QStringList payrollData()
{
    QStringList data = ViewkitTest::DEMO_DATA + QStringList{QStringLiteral("סיכום-שכר\u200E.pdf")};
    for (int back = 0; back <= 13; ++back)
        data.append(QStringLiteral("סיכום-שכר-%1\u200E.pdf").arg(demoToday().addMonths(-back).toString(u"yyyy-MM")));
    return data;
}

void click(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
}

// The check box a reader finds in a status line: the line or a part of it.
QAccessibleInterface *checkBoxIn(QWidget *line)
{
    const std::function<QAccessibleInterface *(QAccessibleInterface *, int)> find =
        [&](QAccessibleInterface *face, int depth) -> QAccessibleInterface * {
        if (!face || depth > 6)
            return nullptr;
        if (face->role() == QAccessible::CheckBox)
            return face;
        for (int i = 0; i < face->childCount(); ++i)
            if (QAccessibleInterface *found = find(face->child(i), depth + 1))
                return found;
        return nullptr;
    };
    return find(QAccessible::queryAccessibleInterface(line), 0);
}

bool shows(QWidget *root, const QString &text)
{
    for (MText *t : root->findChildren<MText *>()) {
        if (t->isVisibleTo(root) && (t->text() == text || t->shown() == text))
            return true;
    }
    return false;
}

} // namespace

class TestPayrollPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void prepare_data();
    void prepare();
    void monthsAndUpload();
    void unopenedUploadSaysWhy_data();
    void unopenedUploadSaysWhy();
    void dueBadgeReadsInEnglish();
    void sheetEditAndSave();
    void savedMonthActions();
    void ticksAreHeard_data();
    void ticksAreHeard();
    void reminderSwitchedByTheKeys();
    void amountsEditedByTheKeys();
    void shots();

private:
    QString file(const QString &name, const QByteArray &bytes);
    MPayrollMonth *openSheet(const QString &month);
    MPayrollMonth *newestSheet(PayrollMonth &m, bool active = false);
    std::unique_ptr<Fixture> f;
    AppModel *app = nullptr;
    std::unique_ptr<MRouter> router;
    std::unique_ptr<QWidget> shown;
    std::unique_ptr<QTemporaryDir> dir;
    QList<PayrollAsk::Question> asked;
    QList<bool> answers;
};

void TestPayrollPages::initTestCase()
{
    ViewkitTest::setUp();
    ViewkitTest::useLang(QStringLiteral("he"));
}

void TestPayrollPages::init()
{
    useMemoryDefaults();
    f = std::make_unique<Fixture>();
    app = readyDemo(*f);
    QVERIFY(app);
    router = std::make_unique<MRouter>();
    dir = std::make_unique<QTemporaryDir>();
    asked.clear();
    answers.clear();
    PayrollAsk::hook() = [this](QWidget *, const PayrollAsk::Question &q) {
        asked.append(q);
        return answers.isEmpty() ? false : answers.takeFirst();
    };
}

void TestPayrollPages::cleanup()
{
    shown.reset();
    FilePanels::hooks().openFiles = nullptr;
    FilePanels::hooks().saveAt = nullptr;
    QVERIFY(f->server.waitForIdle());
    settle();
    router.reset();
    f.reset();
}

QString TestPayrollPages::file(const QString &name, const QByteArray &bytes)
{
    const QString path = dir->filePath(name);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return {};
    return path;
}

void TestPayrollPages::prepare_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("sentName");
    QTest::addColumn<QByteArray>("head"); // the sent bytes start so; "" when refused
    const QImage photo = IntakeFixtures::picture(64, 48);
    const QByteArray png = IntakeFixtures::encoded(photo, "png");
    QTest::newRow("pdf as is") << "report.pdf" << QByteArray("%PDF-1.4 x") << "report.pdf" << QByteArray("%PDF");
    QTest::newRow("png as is") << "scan.png" << png << "scan.png" << png.left(8);
    QTest::newRow("csv as is") << "payroll.csv" << QByteArray("a,b\n1,2\n") << "payroll.csv" << QByteArray("a,b");
    QTest::newRow("bad image as is") << "broken.jpg" << QByteArray("not a photo") << "broken.jpg" << QByteArray("not a");
    const QByteArray heif = IntakeFixtures::heic(photo);
    if (!heif.isEmpty())
        QTest::newRow("heic to jpeg") << "scan.heic" << heif << "scan.jpg" << QByteArray("\xFF\xD8\xFF");
    const QByteArray limit(int(PayrollFilePick::MAX_BYTES), 'a');
    QTest::newRow("20 MiB exactly") << "big.csv" << limit << "big.csv" << QByteArray("aaa");
    QTest::newRow("one byte more") << "big.csv" << (limit + 'a') << "" << QByteArray();
}

void TestPayrollPages::prepare()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, sentName);
    QFETCH(QByteArray, head);
    const PayrollFilePick::Prepared p = PayrollFilePick::prepare(file(name, bytes));
    QCOMPARE(p.tooLarge, head.isEmpty());
    QCOMPARE(p.ready.has_value(), !head.isEmpty());
    if (p.ready) {
        QCOMPARE(p.ready->name, sentName);
        QVERIFY(p.ready->bytes.startsWith(head));
    }
}

void TestPayrollPages::monthsAndUpload()
{
    auto *page = new MPayroll(*app, *router);
    shown.reset(page);
    page->resize(1000, 800);
    page->show();
    PayrollStore &store = AppStores::of(*app).feature<PayrollStore>();
    QVERIFY(until([&] { return store.list().has_value(); }));
    QVERIFY(until([&] { return page->findChild<QWidget *>(QStringLiteral("monthsCard")) != nullptr; }));
    const PayrollMonth latest = store.list()->first();
    QWidget *row = page->row(latest.id);
    QVERIFY(row);
    QVERIFY(shows(row, u"102 עד " + PayrollRules::prDayMonth(latest.due102Date)));
    QVERIFY(shows(page->row(store.list()->last().id), QStringLiteral("102 שולם")));
    // A too large file is refused before anything is sent.
    const QString big = file(QStringLiteral("big.pdf"), QByteArray(int(PayrollFilePick::MAX_BYTES) + 1, '%'));
    FilePanels::hooks().openFiles = [&](const QStringList &, bool) { return QStringList{big}; };
    page->findChild<MBtn *>(QStringLiteral("uploadSummary"))->click();
    QVERIFY(until([&] { return toastIs(*app, QStringLiteral("הקובץ גדול מ-20MB")); }));
    QCOMPARE(f->count("POST", "/api/payroll/uploads"), 0);
    // A cancelled panel does nothing.
    FilePanels::hooks().openFiles = [&](const QStringList &, bool) { return QStringList(); };
    page->findChild<MBtn *>(QStringLiteral("uploadSummary"))->click();
    settle();
    QCOMPARE(f->count("POST", "/api/payroll/uploads"), 0);
    // A PDF is read, and the month sheet is asked for with the month read.
    const QString pdf = file(QStringLiteral("סיכום.pdf"), QByteArray("%PDF-1.4 summary"));
    FilePanels::hooks().openFiles = [&](const QStringList &types, bool many) {
        return types.contains(QStringLiteral("*.pdf")) && !many ? QStringList{pdf} : QStringList();
    };
    page->findChild<MBtn *>(QStringLiteral("uploadSummary"))->click();
    QVERIFY(until([&] { return router->current().top().kind() == MScreen::Kind::payrollMonth; }));
    QVERIFY(store.edit());
    QCOMPARE(router->current().top().text().value_or(QString()), store.edit()->month);
    QCOMPARE(toastText(*app), QStringLiteral("הדוח נקרא. בודקים את הסכומים ושומרים."));
    // A row opens its saved month, dropping the edit.
    click(page->row(latest.id));
    QVERIFY(!store.edit());
    QCOMPARE(store.month()->id, latest.id);
    QCOMPARE(router->current().top(), MScreen::payrollMonth(latest.month));
}

// A picked file that cannot be opened is refused in words, and nothing is sent:
// a FIFO nobody writes (the window goes on), a folder.
void TestPayrollPages::unopenedUploadSaysWhy_data()
{
    QTest::addColumn<bool>("fifo");
    QTest::newRow("fifo") << true;
    QTest::newRow("folder") << false;
}

void TestPayrollPages::unopenedUploadSaysWhy()
{
    QFETCH(bool, fifo);
    const QString path = dir->filePath(QStringLiteral("סיכום.pdf"));
    if (fifo)
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("סיכום.pdf")));
    auto *page = new MPayroll(*app, *router);
    shown.reset(page);
    page->resize(1000, 800);
    page->show();
    QVERIFY(until([&] { return page->findChild<MBtn *>(QStringLiteral("uploadSummary")) != nullptr; }));
    FilePanels::hooks().openFiles = [&](const QStringList &, bool) { return QStringList{path}; };
    page->findChild<MBtn *>(QStringLiteral("uploadSummary"))->click();
    QVERIFY(until([&] { return toastIs(*app, QStringLiteral("לא הצלחנו לפתוח את הקובץ")); }));
    QVERIFY(f->server.waitForIdle());
    QCOMPARE(f->count("POST", "/api/payroll/uploads"), 0);
    QVERIFY(router->current().top().kind() != MScreen::Kind::payrollMonth);
}

MPayrollMonth *TestPayrollPages::openSheet(const QString &month)
{
    auto *sheet = new MPayrollMonth(*app, *router, MScreen::payrollMonth(month));
    shown.reset(sheet);
    sheet->resize(1000, 1400);
    sheet->show();
    return sheet;
}

// The newest month listed, put in `m`, on its own sheet once the sheet shows it
// (its window active first when `active`); null when any of it does not come.
MPayrollMonth *TestPayrollPages::newestSheet(PayrollMonth &m, bool active)
{
    PayrollStore &store = AppStores::of(*app).feature<PayrollStore>();
    store.loadList({});
    if (!until([&] { return store.list().has_value(); }))
        return nullptr;
    m = store.list()->first();
    MPayrollMonth *sheet = openSheet(m.month);
    if (active) {
        sheet->activateWindow();
        if (!QTest::qWaitForWindowActive(sheet))
            return nullptr;
    }
    return until([&] { return store.month() && store.month()->id == m.id; }) ? sheet : nullptr;
}

// The form 102 badge of a month still to pay reads as one phrase in English, not
// as the Hebrew put together word by word.
void TestPayrollPages::dueBadgeReadsInEnglish()
{
    ViewkitTest::useLang(QStringLiteral("en"));
    const auto hebrew = qScopeGuard([] { ViewkitTest::useLang(QStringLiteral("he")); });
    auto *page = new MPayroll(*app, *router);
    shown.reset(page);
    page->resize(1000, 800);
    page->show();
    PayrollStore &store = AppStores::of(*app).feature<PayrollStore>();
    QVERIFY(until([&] { return store.list().has_value() && page->row(store.list()->first().id) != nullptr; }));
    const PayrollMonth latest = store.list()->first();
    QVERIFY(latest.paid102At.isEmpty());
    QVERIFY(shows(page->row(latest.id), u"102 due " + PayrollRules::prDayMonth(latest.due102Date)));
}

void TestPayrollPages::sheetEditAndSave()
{
    PayrollStore &store = AppStores::of(*app).feature<PayrollStore>();
    store.uploadSummary(QByteArray("%PDF-1.4 x"), QStringLiteral("a.pdf"));
    QVERIFY(until([&] { return store.edit().has_value(); }));
    MPayrollMonth *sheet = openSheet(store.edit()->month);
    QVERIFY(until([&] { return sheet->field(QStringLiteral("month")) != nullptr; }));
    QCOMPARE(sheet->field(QStringLiteral("month"))->text(), PayrollRules::shownOf(store.edit()->month));
    // The unsure amount shows its note while empty.
    QVERIFY(shows(sheet, QStringLiteral("לא נקרא בבירור, מלאו מהדוח")));
    // Typing a month: letters go, the edit's month follows.
    QLineEdit *monthLine = sheet->field(QStringLiteral("month"))->edit();
    monthLine->setFocus();
    monthLine->selectAll();
    QTest::keyClicks(monthLine, QStringLiteral("3/2031"));
    QVERIFY(until([&] { return store.edit()->month == u"2031-03"; }));
    // Typing an amount keeps the focus in its field while the form follows.
    QLineEdit *other = sheet->field(QStringLiteral("employerOther"))->edit();
    other->setFocus();
    QTest::keyClicks(other, QStringLiteral("120"));
    QVERIFY(until([&] { return store.edit()->amounts.value(QStringLiteral("employerOther")) == u"120"; }));
    settle();
    QCOMPARE(sheet->field(QStringLiteral("employerOther"))->text(), QStringLiteral("120"));
    QCOMPARE(sheet->window()->focusWidget(), sheet->field(QStringLiteral("employerOther"))->edit());
    QVERIFY(until([&] { return !shows(sheet, QStringLiteral("לא נקרא בבירור, מלאו מהדוח")); }));
    // A needed amount emptied: the save stops and marks it.
    QLineEdit *gross = sheet->field(QStringLiteral("gross"))->edit();
    gross->setFocus();
    gross->selectAll();
    QTest::keyClick(gross, Qt::Key_Backspace);
    QVERIFY(until([&] { return store.edit()->amounts.value(QStringLiteral("gross")).isEmpty(); }));
    sheet->findChild<MBtn *>(QStringLiteral("savePayroll"))->click();
    QVERIFY(until([&] { return shows(sheet, QStringLiteral("חסר. מלאו מהדוח, גם אפס.")); }));
    QCOMPARE(f->count("PUT", "/api/payroll/*"), 0);
    QTest::keyClicks(sheet->field(QStringLiteral("gross"))->edit(), QStringLiteral("48500"));
    QVERIFY(until([&] { return !shows(sheet, QStringLiteral("חסר. מלאו מהדוח, גם אפס.")); }));
    // Saving onto a recorded month: declined first, then confirmed.
    store.loadList({});
    QVERIFY(until([&] { return store.list().has_value(); }));
    PayrollEdit e = *store.edit();
    e.month = store.list()->first().month;
    store.setEdit(e);
    answers = {false};
    sheet->findChild<MBtn *>(QStringLiteral("savePayroll"))->click();
    QVERIFY(until([&] { return asked.size() == 1; }));
    QCOMPARE(asked[0].yes, QStringLiteral("החלפה"));
    QCOMPARE(asked[0].no, QStringLiteral("ביטול"));
    QVERIFY(until([&] { return !store.saving(); }));
    QCOMPARE(f->count("PUT", "/api/payroll/*"), 1);
    QVERIFY(store.edit());
    answers = {true};
    sheet->findChild<MBtn *>(QStringLiteral("savePayroll"))->click();
    QVERIFY(until([&] { return !store.edit(); }));
    QCOMPARE(f->count("PUT", "/api/payroll/*"), 3);
    QVERIFY(f->server.requestsTo("PUT", "/api/payroll/*").last().json().value("replace").toBool());
    QVERIFY(until([&] { return sheet->findChild<MBtn *>(QStringLiteral("deleteMonth")) != nullptr; }));
    // The saved month is deleted after its question; the sheet goes back.
    router->go(MScreen(MScreen::Kind::payroll));
    router->go(MScreen::payrollMonth(e.month));
    answers = {true};
    sheet->findChild<MBtn *>(QStringLiteral("deleteMonth"))->click();
    QVERIFY(until([&] { return toastIs(*app, QStringLiteral("השכר של החודש נמחק")); }));
    QCOMPARE(asked.last().yes, QStringLiteral("מחיקה"));
    QCOMPARE(asked.last().message, u"למחוק את השכר של " + PayrollRules::monthName(e.month) + u"?");
    QCOMPARE(router->current().top().kind(), MScreen::Kind::payroll);
}

void TestPayrollPages::savedMonthActions()
{
    PayrollStore &store = AppStores::of(*app).feature<PayrollStore>();
    PayrollMonth m; // form 102 due, not paid
    MPayrollMonth *sheet = newestSheet(m);
    QVERIFY(sheet);
    QVERIFY(until([&] { return sheet->findChild<MBtn *>(QStringLiteral("paid102")) != nullptr; }));
    // The reminder line switches it on the server; the tick follows the answer.
    auto *remind = sheet->findChild<MPayrollTick *>(QStringLiteral("remindLine"));
    QCOMPARE(remind->on(), m.remind102);
    click(remind);
    QVERIFY(until([&] { return store.month()->remind102 != m.remind102; }));
    QVERIFY(until([&] {
        auto *r = sheet->findChild<MPayrollTick *>(QStringLiteral("remindLine"));
        return r && r->on() != m.remind102;
    }));
    sheet->findChild<MBtn *>(QStringLiteral("paid102"))->click();
    QVERIFY(until([&] { return sheet->findChild<MPayrollTick *>(QStringLiteral("paid102Line")) != nullptr; }));
    sheet->findChild<MBtn *>(QStringLiteral("unpaid102"))->click();
    QVERIFY(until([&] { return sheet->findChild<MPayrollTick *>(QStringLiteral("remindLine")) != nullptr; }));
    // Payslips attached at once to the saved month.
    const QString slip = file(QStringLiteral("תלושים.pdf"), QByteArray("%PDF slips"));
    FilePanels::hooks().openFiles = [&](const QStringList &, bool) { return QStringList{slip}; };
    sheet->findChild<MBtn *>(QStringLiteral("addPayslips"))->click();
    QVERIFY(until([&] { return toastIs(*app, QStringLiteral("התלושים צורפו")); }));
    QVERIFY(until([&] {
        auto *line = sheet->findChild<MPayrollTick *>(QStringLiteral("payslipsLine"));
        return line && line->on();
    }));
    // Downloading a file: the save panel gets a safe name.
    const PayrollFile summary = store.month()->files.first();
    QString proposed;
    const QString target = dir->filePath(QStringLiteral("saved.pdf"));
    FilePanels::hooks().saveAt = [&](const QString &name) {
        proposed = name;
        return target;
    };
    QWidget *row = sheet->findChild<QWidget *>(u"file:" + summary.id);
    QVERIFY(row);
    // A reader on a file's buttons hears which file they act on.
    for (const char *control : {"download", "removeFile"}) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(row->findChild<QWidget *>(QLatin1String(control)));
        QVERIFY2(face->text(QAccessible::Description).contains(PayrollRules::shownName(summary.name)),
                 qPrintable(face->text(QAccessible::Name) + u'|' + face->text(QAccessible::Description)));
    }
    row->findChild<MBtn *>(QStringLiteral("download"))->click();
    QVERIFY(until([&] { return QFile::exists(target); }));
    QCOMPARE(proposed, summary.name);
    // Removing it asks first; declined, nothing is sent.
    answers = {false};
    click(row->findChild<QWidget *>(QStringLiteral("removeFile")));
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].message, u"להסיר את " + summary.name + u" מ" + PayrollRules::monthName(m.month) + u"?");
    QCOMPARE(f->count("DELETE", "/api/payroll/files/*"), 0);
    answers = {true};
    click(row->findChild<QWidget *>(QStringLiteral("removeFile")));
    QVERIFY(until([&] { return toastIs(*app, QStringLiteral("הקובץ הוסר מהחודש")); }));
    QVERIFY(until([&] { return sheet->findChild<QWidget *>(u"file:" + summary.id) == nullptr; }));
    // Editing the saved month: a locked edit, no month field, the saved files listed.
    sheet->findChild<MBtn *>(QStringLiteral("editAmounts"))->click();
    QVERIFY(until([&] { return store.edit() && store.edit()->monthLocked; }));
    QVERIFY(until([&] { return sheet->field(QStringLiteral("gross")) != nullptr; }));
    QVERIFY(!sheet->field(QStringLiteral("month")));
    QVERIFY(sheet->findChild<MPayrollTick *>(QStringLiteral("remindLine")));
}

// Each status line of a saved month tells a reader its tick in words a reader
// hears: a check box named by the line's words, checked as the tick is drawn.
// The reminder, which the user switches there, is a stop of Tab; the lines that
// only tell are not.
void TestPayrollPages::ticksAreHeard_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("switched");
    QTest::newRow("booked as payroll costs") << QStringLiteral("bookedLine") << false;
    QTest::newRow("payslips") << QStringLiteral("payslipsLine") << false;
    QTest::newRow("reminder of form 102") << QStringLiteral("remindLine") << true;
}

void TestPayrollPages::ticksAreHeard()
{
    QFETCH(QString, line);
    QFETCH(bool, switched);
    PayrollMonth m; // form 102 due, not paid
    MPayrollMonth *sheet = newestSheet(m);
    QVERIFY(sheet);
    QVERIFY(until([&] { return sheet->findChild<MPayrollTick *>(line) != nullptr; }));
    auto *tick = sheet->findChild<MPayrollTick *>(line);
    QAccessibleInterface *box = checkBoxIn(tick);
    QVERIFY2(box, "no check box a reader finds");
    QCOMPARE(box->text(QAccessible::Name), tick->label()->shown());
    QVERIFY(box->state().checkable);
    QCOMPARE(bool(box->state().checked), tick->on());
    auto *widget = qobject_cast<QWidget *>(box->object());
    QVERIFY(widget);
    QCOMPARE(widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) != 0, switched);
    if (switched) {
        QVERIFY(box->actionInterface());
        QVERIFY(!box->actionInterface()->actionNames().isEmpty());
    }
}

// Space on the reminder switches it on the server, and the keyboard stays on
// the reminder once the month's answer draws it again, told with its new state.
void TestPayrollPages::reminderSwitchedByTheKeys()
{
    PayrollStore &store = AppStores::of(*app).feature<PayrollStore>();
    PayrollMonth m;
    MPayrollMonth *sheet = newestSheet(m, true);
    QVERIFY(sheet);
    QVERIFY(until([&] { return sheet->findChild<MPayrollTick *>(QStringLiteral("remindLine")) != nullptr; }));
    for (const bool next : {!m.remind102, m.remind102}) {
        QAccessibleInterface *box = checkBoxIn(sheet->findChild<MPayrollTick *>(QStringLiteral("remindLine")));
        QVERIFY(box);
        QPointer<QWidget> was = qobject_cast<QWidget *>(box->object());
        QVERIFY(was);
        was->setFocus(Qt::TabFocusReason);
        QVERIFY(until([&] { return was->hasFocus(); }));
        QTest::keyClick(was, Qt::Key_Space);
        QVERIFY(until([&] { return store.month()->remind102 == next; }));
        QVERIFY(until([&] {
            auto *now = sheet->findChild<MPayrollTick *>(QStringLiteral("remindLine"));
            return now && now->on() == next;
        }));
        QVERIFY(settle());
        auto *now = sheet->findChild<MPayrollTick *>(QStringLiteral("remindLine"));
        QAccessibleInterface *told = checkBoxIn(now);
        QVERIFY(told);
        QCOMPARE(bool(told->state().checked), next);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(focus && (focus == now || now->isAncestorOf(focus)), "the keyboard fell off the reminder");
    }
}

// "עריכת הסכומים" pressed from the keys opens the amounts in place: the keyboard
// lands on the first amount, where the user came to type, rather than on the
// page's first control (a file's download) once the page is drawn anew.
void TestPayrollPages::amountsEditedByTheKeys()
{
    PayrollStore &store = AppStores::of(*app).feature<PayrollStore>();
    PayrollMonth m;
    MPayrollMonth *sheet = newestSheet(m, true);
    QVERIFY(sheet);
    QVERIFY(until([&] { return sheet->findChild<MBtn *>(QStringLiteral("editAmounts")) != nullptr; }));
    auto *edit = sheet->findChild<MBtn *>(QStringLiteral("editAmounts"));
    edit->setFocus(Qt::TabFocusReason);
    QVERIFY(until([&] { return edit->hasFocus(); }));
    QTest::keyClick(edit, Qt::Key_Space);
    QVERIFY(until([&] { return store.edit() && store.edit()->monthLocked; }));
    QVERIFY(until([&] { return !sheet->findChildren<MFloatField *>().isEmpty(); }));
    QVERIFY(settle());
    MFloatField *first = nullptr;
    for (MFloatField *field : sheet->findChildren<MFloatField *>())
        if (field->objectName().startsWith(u"field:") && field->isVisible()) {
            first = field;
            break;
        }
    QVERIFY(first);
    QWidget *focus = QApplication::focusWidget();
    QVERIFY2(focus == first->edit(), focus ? focus->metaObject()->className() : "nothing");
}

void TestPayrollPages::shots()
{
    const QDir out = ViewkitTest::shotsDir(QStringLiteral("payroll"));
    PayrollStore &store = AppStores::of(*app).feature<PayrollStore>();
    store.loadList({});
    QVERIFY(until([&] { return store.list().has_value(); }));
    const PayrollMonth saved = store.list()->first();
    QStringList faults;
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
        for (bool dark : {false, true}) {
            ViewkitTest::useLang(lang);
            ViewkitTest::useDark(dark);
            const auto take = [&](QWidget *view, const QString &name, const std::function<bool()> &ready) {
                QWidget host;
                ViewkitTest::pageHost(host);
                view->setParent(&host);
                host.resize(1000, 1300);
                view->resize(host.size());
                host.show();
                QVERIFY(until(ready));
                settle();
                QVERIFY(host.grab().toImage().save(ViewkitTest::shotFile(out, name, lang, dark)));
                const QString report = ViewkitTest::layoutReport(&host, name);
                if (!report.isEmpty())
                    faults.append(report);
                const QString hebrew = ViewkitTest::hebrewReport(&host, lang, name, payrollData());
                if (!hebrew.isEmpty())
                    faults.append(hebrew);
                delete view;
            };
            auto *months = new MPayroll(*app, *router);
            take(months, QStringLiteral("payroll"), [&] { return months->row(saved.id) != nullptr; });
            store.setEdit(std::nullopt);
            store.setMonth(saved);
            auto *month = new MPayrollMonth(*app, *router, MScreen::payrollMonth(saved.month));
            take(month, QStringLiteral("payroll-month"), [&] { return month->findChild<QWidget *>(QStringLiteral("statusCard")) != nullptr; });
            store.uploadSummary(QByteArray("%PDF-1.4 x"), QStringLiteral("סיכום-שכר.pdf"));
            QVERIFY(until([&] { return store.edit().has_value(); }));
            auto *edit = new MPayrollMonth(*app, *router, MScreen::payrollMonth(store.edit()->month));
            take(edit, QStringLiteral("payroll-edit"), [&] { return edit->field(QStringLiteral("gross")) != nullptr; });
        }
    }
    ViewkitTest::useLang(QStringLiteral("he"));
    ViewkitTest::useDark(false);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

PELVO_TEST_MAIN(TestPayrollPages)
#include "tst_payrollpages.moc"
