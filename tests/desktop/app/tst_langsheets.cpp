// The interface's language switched while parts of pages that show only after a
// step are open (the walk: LangSwitchWalk.h): a later tab, a sheet, question
// box, pop-up menu or calendar left open, a form's later choices, an import's
// review, the first-steps guide and its later pages, and the pages the main walk
// leaves out.

#include "Core/ui/home/GuideModel.h"
#include "Core/ui/home/GuideStore.h"
#include "Core/ui/support/SupportChat.h"
#include "Desktop/Components/MDateField.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Home/Guide/MGuideWindow.h"
#include "Desktop/Payroll/MPayrollMonth.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Support/MSupportSheet.h"
#include "desktop/app/LangSwitchWalk.h"

#include <QMenu>
#include <QTemporaryDir>

using namespace AppTest;
using namespace LangSwitchWalk;

namespace {

// The guide's pages after the first, as the user reaches them from the home's
// card: the first page answered and sent, then the business's details (when the
// server lacks them), then the document issued. to: the page to stop at (2, 3, 4
// for the done page, or 0: the tax authority's, for an invoice that needs an
// allocation number).
std::function<void(QWidget &)> guideTo(int to)
{
    return [to](QWidget &page) {
        press({"המשך"})(page);
        QVERIFY(until([&] { return page.findChild<MGuideWindow *>() != nullptr; }));
        GuideModel &g = page.findChild<MGuideWindow *>()->guide();
        // The answers as the page's fields take them, then its button's own call
        // (the card's button of the same name stands under the window).
        GuideState s = g.st();
        s.name = QStringLiteral("Guide client");
        s.desc = QStringLiteral("Advice");
        s.amount = to == 0 ? QStringLiteral("30000") : QStringLiteral("100");
        s.paidAsked = true;
        s.ent = QStringLiteral("company");
        g.set(s);
        g.next1(false);
        QVERIFY(until([&] { return !g.busy() && g.step() != 1; }));
        QVERIFY2(!g.err(), qPrintable(g.err().value_or(QString())));
        if (g.step() == 2 && to > 2) {
            GuideState b = g.st();
            b.legal = QStringLiteral("Guide Ltd");
            b.tax = QStringLiteral("123456782");
            g.set(b);
            g.numTyped(QStringLiteral("5001")); // the first number, which the page asks for
            if (g.askTerms())
                g.termsChanged(true);
            g.next2();
            QVERIFY(until([&] { return !g.busy(); }));
            QVERIFY2(!g.err(), qPrintable(g.err().value_or(QString())));
            QVERIFY(!g.taken() && !g.taxLeft() && !g.termsMissing());
        }
        QCOMPARE(g.step(), qint64(to == 0 ? 3 : std::min(to, 3)));
        if (to == 0) {
            QVERIFY(g.needs());
            GuideState a = g.st();
            a.alloc = QStringLiteral("connect");
            a.clientTax = QStringLiteral("123456782");
            g.set(a);
            g.go();
            QVERIFY(until([&] { return !g.busy(); }));
            QVERIFY2(!g.err(), qPrintable(g.err().value_or(QString())));
            QCOMPARE(g.step(), qint64(0));
        }
        if (to == 4) {
            // The first number, where the page asks for it.
            g.numTyped(QStringLiteral("5001"));
            g.issue();
            QVERIFY(until([&] { return !g.busy() && g.done(); }));
        }
        QVERIFY(settle());
    };
}

// A month's summary report uploaded from the payroll page, as its file panel picks
// it: the tab goes on to the month read, its amounts to be checked before saving.
void payrollUploaded(QWidget &page)
{
    static const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("summary.pdf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4 x");
    file.close();
    FilePanels::hooks().openFiles = [path](const QStringList &, bool) { return QStringList{path}; };
    QWidget *frame = page.window();
    press({"העלאת דוח הסיכום"})(page);
    QVERIFY(until([&] {
        const QList<MPayrollMonth *> months = frame->findChildren<MPayrollMonth *>();
        return std::any_of(months.cbegin(), months.cend(),
                           [](MPayrollMonth *m) { return m->isVisible() && m->field(QStringLiteral("gross")); });
    }));
    QVERIFY(settle());
}

// The row menu of the page's list opened from the keys on its first row, and left
// open.
void rowMenuOpen(QWidget &page)
{
    MDeskTable *table = nullptr;
    QVERIFY(until([&] {
        for (MDeskTable *t : page.findChildren<MDeskTable *>())
            if (t->isVisible() && t->rowCount() > 0)
                table = t;
        return table != nullptr;
    }));
    QApplication::setActiveWindow(page.window());
    table->setFocus();
    QVERIFY(until([&] { return table->hasFocus(); }));
    QTest::keyClick(table, Qt::Key_Down);
    QTest::keyClick(table, Qt::Key_F10, Qt::ShiftModifier);
    QVERIFY(until([&] {
        const QList<QMenu *> menus = table->findChildren<QMenu *>();
        return std::any_of(menus.cbegin(), menus.cend(), [](const QMenu *m) { return m->isVisible(); });
    }));
}

// The calendar of the page's first date field opened, as a click on the field
// opens it, and left open.
void calendarOpen(QWidget &page)
{
    MDateField *field = nullptr;
    QVERIFY(until([&] {
        for (MDateField *d : page.findChildren<MDateField *>())
            if (d->isVisible() && !field)
                field = d;
        return field != nullptr;
    }));
    QApplication::setActiveWindow(page.window());
    QTest::mouseClick(field, Qt::LeftButton);
    QVERIFY(until([&] { return field->isOpen(); }));
}

QList<Group> sheetGroups()
{
    return {
        {nullptr,
         {
             {"client page, notes", MScreen::client(QStringLiteral("c-demo-1")), openTab("notes")},
             {"client page, overview", MScreen::client(QStringLiteral("c-demo-1")), openTab("overview")},
             {"client page, statement sheet", MScreen::client(QStringLiteral("c-demo-1")), press({"שליחת מצב חשבון"})},
             {"document settings, design", MScreen(MScreen::Kind::docsettings), openTab("design")},
             {"document settings, content", MScreen(MScreen::Kind::docsettings), openTab("content")},
             {"document settings, mail", MScreen(MScreen::Kind::docsettings), openTab("mail")},
             {"document settings, reminders", MScreen(MScreen::Kind::docsettings), openTab("remind")},
             {"document settings, general", MScreen(MScreen::Kind::docsettings), openTab("general")},
             {"clients, new client sheet", MScreen(MScreen::Kind::clients), press({"לקוח חדש"})},
             {"new document, new client sheet", MScreen(MScreen::Kind::wclient), press({"+ לקוח חדש"})},
             {"new document, type step of a client", MScreen::wtype(QStringLiteral("c-demo-1"))},
             {"catalogue, new item sheet", MScreen(MScreen::Kind::items), press({"פריט חדש"})},
             {"catalogue, suggestions", MScreen(MScreen::Kind::items), press({"הצעות לפי תחום העיסוק"})},
             {"expenses, new expense sheet", MScreen(MScreen::Kind::expenses), press({"הוצאה חדשה"})},
             {"expenses, by mail", MScreen(MScreen::Kind::expenses), press({"מייל"})},
             {"expenses, by WhatsApp", MScreen(MScreen::Kind::expenses), press({"וואטסאפ"})},
             {"business settings, new business", MScreen(MScreen::Kind::settings), press({"הוספת עסק חדש"})},
             {"business settings, data transfer", MScreen(MScreen::Kind::settings), press({"העברת הנתונים"})},
             {"app settings, the app's tab", MScreen(MScreen::Kind::appsettings), press({"הגדרות האפליקציה"})},
             {"app settings, password", MScreen(MScreen::Kind::appsettings), press({"שינוי הסיסמה"})},
             {"app settings, mail", MScreen(MScreen::Kind::appsettings), press({"עריכת אימייל החשבון"})},
             {"users, permission sheet", MScreen(MScreen::Kind::users), press({"הרשאה"})},
             {"importer, the review", MScreen(MScreen::Kind::importer), importReview},
             {"payroll month, amounts", MScreen::payrollMonth(QStringLiteral("2026-11")), press({"עריכת הסכומים"})},
             {"payroll month, slips", MScreen::payrollMonth(QStringLiteral("2026-11")), press({"צירוף תלושים"})},
             {"a document, send sheet", MScreen::doc(QStringLiteral("d-0001")), press({"שליחה ללקוח"})},
             {"a document, void sheet", MScreen::doc(QStringLiteral("d-0001")), press({"ביטול הקבלה"})},
             {"a document, send settings", MScreen::doc(QStringLiteral("d-0001")), press({"הגדרות שליחה"})},
             {"books, new entry", MScreen(MScreen::Kind::books), press({"פקודת יומן חדשה"})},
             {"books, opening balances", MScreen(MScreen::Kind::books), press({"תיקון יתרות הפתיחה"})},
             {"books, year close", MScreen(MScreen::Kind::books), press({"סגירת שנה"})},
             {"editor, a line edited", MScreen::editor(QStringLiteral("d-demo-e1")), press({"עריכת השורה"})},
             {"editor, more options", MScreen::editor(QStringLiteral("d-demo-e1")), press({"אפשרויות נוספות"})},
             {"editor, preview", MScreen::editor(QStringLiteral("d-demo-e1")), press({"תצוגה מקדימה"})},
             {"editor, issue summary", MScreen::editor(QStringLiteral("d-demo-e1")), press({"הפקת מסמך"})},
             {"business names, new name", MScreen(MScreen::Kind::names), press({"הוספת שם"})},
             {"bank, new expense sheet", MScreen(MScreen::Kind::cash), press({"הוספת הוצאה"})},
             {"tax authority, check", MScreen(MScreen::Kind::itaconnect), press({"בדיקת חיבור"})},
             // A question box left open: a window of its own over the main one.
             {"tax authority, disconnect asked", MScreen(MScreen::Kind::itaconnect), press({"ניתוק"})},
             {"recurring documents", MScreen(MScreen::Kind::recurring)},
             {"add-on AI, the connect guide", MScreen::addon(QStringLiteral("ai")), press({"חיבור אפליקציה"})},
         }},
        // The add-ons' pages and payroll's check of an uploaded report.
        {nullptr,
         {
             {"add-on Google Drive", MScreen::addon(QStringLiteral("gdrive"))},
             {"add-on Zapier and Make", MScreen::addon(QStringLiteral("zap"))},
             {"add-on Shopify", MScreen::addon(QStringLiteral("shopify"))},
             {"add-on WooCommerce", MScreen::addon(QStringLiteral("woo"))},
             {"add-on Wix", MScreen::addon(QStringLiteral("wix"))},
             {"add-on my accountant", MScreen::addon(QStringLiteral("cpa"))},
             {"payroll, an uploaded report's check", MScreen(MScreen::Kind::payroll), payrollUploaded},
         }},
        // A pop-up menu left open: a window of its own, which takes the keys.
        {nullptr, {{"income documents, a row's menu", MScreen(MScreen::Kind::docs), rowMenuOpen}}},
        // A form left on screen at the switch, never hidden and shown again.
        {nullptr, {{"editor, a draft left on screen", MScreen::editor(QStringLiteral("d-demo-e1"))}}},
        // A calendar left open over a form: a window of its own too.
        {nullptr, {{"editor, the date's calendar", MScreen::editor(QStringLiteral("d-demo-e1")), calendarOpen}}},
        {DemoService::SECOND_BUSINESS,
         {
             {"home, the guide's window", MScreen(MScreen::Kind::home), press({"המשך"})},
         }},
        // The support chat's sheet, opened from its button over the whole frame.
        {nullptr,
         {{"home, the support chat", MScreen(MScreen::Kind::home),
           // As the business menu's entry opens it.
           [](QWidget &page) {
               SupportChat::shared().setOpen(true);
               QVERIFY(until([&] {
                   auto *sheet = page.window()->findChild<MSupportSheet *>();
                   return sheet && sheet->isVisible();
               }));
           }}}},
        // The guide's later pages, each in a business of its own: one guide at a time.
        {DemoService::THIRD_BUSINESS, {{"home, the guide's business page", MScreen(MScreen::Kind::home), guideTo(2)}}},
        {DemoService::SECOND_BUSINESS, {{"home, the guide's issue page", MScreen(MScreen::Kind::home), guideTo(3)}}},
        {DemoService::SECOND_BUSINESS, {{"home, the guide's tax authority page", MScreen(MScreen::Kind::home), guideTo(0)}}},
        {DemoService::SECOND_BUSINESS, {{"home, the guide's done page", MScreen(MScreen::Kind::home), guideTo(4)}}},
        {DemoService::THIRD_BUSINESS, {{"home, the guide's done page after the business page", MScreen(MScreen::Kind::home), guideTo(4)}}},
        {DemoService::LAW_BUSINESS,
         {
             {"a case, the case", MScreen::lcase(QStringLiteral("case-1")), openTab("case")},
             {"a case, documents", MScreen::lcase(QStringLiteral("case-1")), press({"הפקת מסמכים"})},
             {"a case, hours sheet", MScreen::lcase(QStringLiteral("case-1")), press({"רישום שעות"})},
             {"a case, cost sheet", MScreen::lcase(QStringLiteral("case-1")), press({"אגרות", "אגרה או הוצאה בתיק"})},
             {"a case, trust sheet", MScreen::lcase(QStringLiteral("case-1")), press({"פיקדון"})},
             {"trust book, new movement", MScreen(MScreen::Kind::caseTrust), press({"הוספה"})},
             {"new case, retainer", MScreen::caseForm(QString()), press({"ריטיינר"})},
             {"new case, milestones", MScreen::caseForm(QString()), press({"אבני דרך"})},
             {"new case, contingent", MScreen::caseForm(QString()), press({"מותנה בתוצאה"})},
             {"new case, new client sheet", MScreen::caseForm(QString()), press({"+ לקוח חדש"})},
         }},
        {DemoService::LANDLORD_BUSINESS,
         {
             {"a lease, the lease", MScreen::rental(QStringLiteral("rg-1")), press({"החוזה"})},
             {"a lease, another charge", MScreen::rental(QStringLiteral("rg-1")), press({"+ חיוב נוסף"})},
             {"a building, new unit", MScreen::rentalBuilding(QStringLiteral("bg1")), press({"+ יחידה"})},
             {"a building, a unit edited", MScreen::rentalBuilding(QStringLiteral("bg1")), press({"עריכת יחידה"})},
             {"rentals, new building", MScreen(MScreen::Kind::rentals), press({"בניין חדש"})},
             {"rentals, details to complete", MScreen(MScreen::Kind::rentals), press({"השלמת הפרטים"})},
             {"new tenant, a shop yearly", MScreen::rentalForm(QString()), press({"חנות", "שנתי"})},
         }},
        {ACCOUNTANT,
         {
             {"accountant's files, invite", MScreen(MScreen::Kind::cpafiles), press({"הזמנת לקוח ל-Pelvo"})},
             {"accountant's files, second part", MScreen(MScreen::Kind::cpafiles), press({"חלק 2 מתוך 3"})},
         }},
    };
}

} // namespace

class TestLangSheets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        DemoCalendar::set(QDateTime(QDate(2026, 12, 15), QTime(10, 0), Qt::UTC));
        setUp();
    }
    void cleanupTestCase() { DemoCalendar::clear(); }
    void init() { useLang(QStringLiteral("he")); }
    void cleanup()
    {
        useLang(QStringLiteral("he"));
        SupportChat::shared().setOpen(false); // the chat's sheet is the program's, not one page's
        FilePanels::hooks().openFiles = nullptr;
    }

    void openPartsFollowTheSwitch_data()
    {
        QTest::addColumn<int>("group");
        const QList<Group> all = sheetGroups();
        QStringList named;
        for (int i = 0; i < all.size(); ++i) {
            QString name = QString::fromLatin1(all.at(i).business ? all.at(i).business : "first business");
            // A business walked again, for a page that needs one of its own.
            if (named.contains(name))
                name += QStringLiteral(", ") + QString::fromLatin1(all.at(i).pages.first().name);
            named.append(name);
            QTest::newRow(qPrintable(name)) << i;
        }
    }
    void openPartsFollowTheSwitch()
    {
        QFETCH(int, group);
        walkGroup(sheetGroups().at(group));
    }
};

PELVO_TEST_MAIN(TestLangSheets)
#include "tst_langsheets.moc"
