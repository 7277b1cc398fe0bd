// The interface's language switched while pages are open: every page of the demo's
// businesses opened in Hebrew, each in a tab of its own as a user keeps them, then
// the language switched to English as the app settings switch it. Each page, shown
// again, has no Hebrew of the program's own left, neither in what it shows (its
// texts, counts, tool tips, placeholders, what its painter draws) nor in what a
// reader hears of it (every name, value and description in the tree of accessible
// objects); the businesses' data, which the server handed out, stays as it is.
// The switch keeps what the pages hold: the editor's document with the words
// typed into it, a list's picked row and where it is scrolled to.

#include "Core/data/I18n.h"
#include "Core/LocalDate.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/cases/CaseWork.h"
#include "Core/ui/home/Sample.h"
#include "Desktop/App/MRoot.h"
#include "Core/ui/editor/EditorModel.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Editor/MEditor.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Window/MMainWindow.h"
#include "Desktop/Window/MScreenView.h"
#include "Desktop/Window/MShell.h"
#include "desktop/AppTestSupport.h"
#include "desktop/LangCheck.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"
#include "tests/server/DemoAccountant.h"
#include "tests/server/DemoService.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace AppTest;

namespace {

// What the search page is opened on: the user's words.
const QString SEARCHED = QStringLiteral("דנה");

// The demo's accountant, signed in to the files of the businesses it keeps.
constexpr const char *ACCOUNTANT = "accountant";

struct Page
{
    const char *name;
    MScreen screen;
    // What the user does on the page before the switch (none: nothing).
    std::function<void(QWidget &)> prepare{};
};

struct Group
{
    const char *business; // null: the demo's first business
    QList<Page> pages;
};

// A tab of a page picked, as a reader presses it: the pages' own tab strips name
// their tabs "tab:<key>" or "tab-<key>".
std::function<void(QWidget &)> openTab(const char *key)
{
    return [key](QWidget &page) {
        const QString name = QString::fromLatin1(key);
        for (auto *tab : page.findChildren<QAbstractButton *>())
            if (tab->objectName() == u"tab:" + name || tab->objectName() == u"tab-" + name) {
                QAccessibleInterface *face = QAccessible::queryAccessibleInterface(tab);
                if (QAccessibleActionInterface *act = face->actionInterface())
                    act->doAction(QAccessibleActionInterface::pressAction());
                return;
            }
        QFAIL(qPrintable(QStringLiteral("no tab ") + name));
    };
}

// The controls shown under `face` that a reader can press.
void pressables(QAccessibleInterface *face, QList<QAccessibleInterface *> &out, int depth = 0)
{
    if (!face || !face->isValid() || depth > 60 || face->state().invisible)
        return;
    if (auto *w = qobject_cast<QWidget *>(face->object()); w && !w->isVisible())
        return;
    if (QAccessibleActionInterface *act = face->actionInterface();
        act && act->actionNames().contains(QAccessibleActionInterface::pressAction()))
        out.append(face);
    for (int i = 0; i < face->childCount(); ++i)
        pressables(face->child(i), out, depth + 1);
}

// The page's controls named so pressed one after the other, as a reader presses
// them, each once it shows (a sheet opened by the one before, a form's next step);
// a name is the Hebrew source of the control's words, and a row's name may go on
// past them (its detail line). Where one never shows, the names the page offers
// are told.
std::function<void(QWidget &)> press(QStringList names)
{
    return [names](QWidget &page) {
        for (const QString &name : names) {
            const QString said = I18n::t(name);
            QAccessibleInterface *found = nullptr;
            const auto seek = [&] {
                QList<QAccessibleInterface *> all;
                pressables(QAccessible::queryAccessibleInterface(&page), all);
                QStringList offered;
                for (QAccessibleInterface *face : std::as_const(all)) {
                    const QString heard = face->text(QAccessible::Name).trimmed();
                    if (heard == said || heard.startsWith(said + u' ')) {
                        found = face;
                        break;
                    }
                    offered.append(heard);
                }
                return offered;
            };
            const bool shown = until([&] {
                seek();
                return found != nullptr;
            });
            if (!shown)
                QFAIL(qPrintable(QStringLiteral("nothing to press named \"%1\"; offered: %2").arg(name, seek().join(u" | "))));
            found->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            QVERIFY(settle());
            QVERIFY(ViewkitTest::atRest());
        }
    };
}

// The importer's review of a run read from another program by its credentials
// (the demo's iCount account).
void importReview(QWidget &page)
{
    press({"iCount"})(page);
    const std::pair<const char *, const char *> typed[] = {{"field:email", "dana@studio.co.il"}, {"field:password", "demo1234"}};
    for (const auto &[key, text] : typed) {
        auto *field = page.findChild<QWidget *>(QString::fromLatin1(key));
        QVERIFY2(field, key);
        auto *edit = field->findChild<QLineEdit *>();
        QVERIFY2(edit, key);
        QTest::keyClicks(edit, QString::fromLatin1(text));
    }
    press({"התחברות וקריאה"})(page);
    QVERIFY(until([&] { return page.findChild<QWidget *>(QStringLiteral("reviewSummary")) != nullptr; }));
    QVERIFY(settle());
}

// The first row of the page's list picked, as a reader picks it.
void pickFirstRow(QWidget &page)
{
    for (MDeskTable *table : page.findChildren<MDeskTable *>())
        if (table->isVisible() && table->rowCount() > 0) {
            QAccessible::queryAccessibleInterface(table)->tableInterface()->selectRow(0);
            return;
        }
}

QList<Group> groups()
{
    return {
        {nullptr,
         {
             {"home", MScreen(MScreen::Kind::home)},
             {"income documents", MScreen(MScreen::Kind::docs), pickFirstRow},
             {"new document, client step", MScreen(MScreen::Kind::wclient)},
             {"new document, type step", MScreen::wtype()},
             {"document editor", MScreen::editor()},
             {"document editor, a draft", MScreen::editor(QStringLiteral("d-demo-e1"))},
             {"clients", MScreen(MScreen::Kind::clients)},
             {"client page", MScreen::client(QStringLiteral("c-demo-1"))},
             {"client page, documents", MScreen::client(QStringLiteral("c-demo-1")), openTab("docs")},
             {"client page, contact", MScreen::client(QStringLiteral("c-demo-1")), openTab("contact")},
             {"business settings", MScreen(MScreen::Kind::settings)},
             {"drafts", MScreen(MScreen::Kind::drafts)},
             {"catalogue", MScreen(MScreen::Kind::items)},
             {"expenses", MScreen(MScreen::Kind::expenses)},
             {"receipts", MScreen(MScreen::Kind::receipts)},
             {"suppliers", MScreen(MScreen::Kind::suppliers)},
             {"expense classes", MScreen(MScreen::Kind::classes)},
             {"open charges", MScreen(MScreen::Kind::due)},
             {"reports", MScreen::reports()},
             {"income report", MScreen::reports(QStringLiteral("income"))},
             {"pnl report", MScreen::reports(QStringLiteral("pnl"))},
             {"export", MScreen::reports(QStringLiteral("export"))},
             {"bank", MScreen(MScreen::Kind::cash)},
             {"VAT report", MScreen(MScreen::Kind::vat)},
             {"account and app settings", MScreen(MScreen::Kind::appsettings)},
             {"document settings", MScreen(MScreen::Kind::docsettings)},
             {"document settings, numbering", MScreen(MScreen::Kind::docsettings), openTab("numbering")},
             {"books settings", MScreen(MScreen::Kind::acctsettings)},
             {"users", MScreen(MScreen::Kind::users)},
             {"business names", MScreen(MScreen::Kind::names)},
             {"tax authority", MScreen(MScreen::Kind::itaconnect)},
             {"received invoices", MScreen(MScreen::Kind::received)},
             {"allocation check", MScreen(MScreen::Kind::allocheck)},
             {"importer", MScreen(MScreen::Kind::importer)},
             {"payroll", MScreen(MScreen::Kind::payroll)},
             {"payroll month", MScreen::payrollMonth(QStringLiteral("2026-11"))},
             {"year summary", MScreen(MScreen::Kind::yearend)},
             {"books", MScreen(MScreen::Kind::books)},
             {"book entries", MScreen::bookList(QStringLiteral("entries"))},
             {"book trial", MScreen::bookList(QStringLiteral("trial"))},
             {"ledger", MScreen::bookLedger(QStringLiteral("a-bank"))},
             {"search", MScreen::search(SEARCHED)},
             {"a document", MScreen::doc(QStringLiteral("d-0001"))},
             {"add-ons", MScreen::market(QStringLiteral("all"))},
             {"add-on api", MScreen::addon(QStringLiteral("api"))},
             {"folder", MScreen(MScreen::Kind::folder)},
             {"alerts", MScreen(MScreen::Kind::alerts)},
             // Pages not among the above, and parts of pages that show only after
             // a step: a later tab, a sheet left open, a wizard's or a form's next step.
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
         }},
        {DemoService::SECOND_BUSINESS,
         {
             {"home, the guide's window", MScreen(MScreen::Kind::home), press({"המשך"})},
         }},
        {DemoService::LAW_BUSINESS,
         {
             {"cases", MScreen(MScreen::Kind::cases)},
             {"trust book", MScreen(MScreen::Kind::caseTrust)},
             {"a case", MScreen::lcase(QStringLiteral("case-1"))},
             {"a case, costs", MScreen::lcase(QStringLiteral("case-1")), openTab("costs")},
             {"a case, trust", MScreen::lcase(QStringLiteral("case-1")), openTab("trust")},
             {"new case", MScreen::caseForm(QString())},
             {"edit case", MScreen::caseForm(QStringLiteral("case-1"))},
             {"clients", MScreen(MScreen::Kind::clients)},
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
             {"rentals", MScreen(MScreen::Kind::rentals)},
             {"new tenant", MScreen::rentalForm(QString())},
             {"new building", MScreen::rentalBuilding(QStringLiteral("new"))},
             {"a lease", MScreen::rental(QStringLiteral("rg-1"))},
             {"a building", MScreen::rentalBuilding(QStringLiteral("bg1"))},
             {"edit lease", MScreen::rentalForm(QStringLiteral("rg-1"))},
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
             {"accountant's files", MScreen(MScreen::Kind::cpafiles)},
             {"a client file", MScreen::cpafile(QStringLiteral("cf-001"), QStringLiteral("2026-11"))},
             {"accountant's files, invite", MScreen(MScreen::Kind::cpafiles), press({"הזמנת לקוח ל-Pelvo"})},
             {"accountant's files, second part", MScreen(MScreen::Kind::cpafiles), press({"חלק 2 מתוך 3"})},
         }},
    };
}

// Names that stay as they are in every language: the languages' own names (the
// language menu lists each in its own), the demo's people and businesses, the
// names the security lists give devices, which stay Hebrew in every language, and
// the name of the hours report a case's billing attaches to the client's document,
// which is part of that document, and the made-up clients of the home's sample
// documents, which the guide's preview shows too.
QStringList keptNames()
{
    QStringList names;
    for (const I18n::LangName &n : I18n::NAMES)
        names.append(n.name.toString());
    for (int i = 1; i <= 5; ++i)
        names.append(Sample::clientName(QStringLiteral("sample-c%1").arg(i)));
    return names + ViewkitTest::DEMO_DATA
           + QStringList{QStringLiteral("נועם"), QStringLiteral("האפליקציה"), QStringLiteral("דפדפן"), SEARCHED,
                         issueReportName(israelToday())};
}

// What a reader hears of every object shown in the tree under `face`: its name,
// its description and the value it gives (a text box's value is what was typed
// or read from the server, and is left to the data's own check), each with what
// says it.
void heard(QAccessibleInterface *face, QList<std::pair<QString, QString>> &out, int depth = 0)
{
    if (!face || !face->isValid() || depth > 60 || face->state().invisible)
        return;
    if (auto *w = qobject_cast<QWidget *>(face->object()); w && !w->isVisible())
        return;
    const QString cls = face->object() ? QString::fromLatin1(face->object()->metaObject()->className()) : QStringLiteral("?");
    const auto add = [&](const char *what, const QString &text) {
        if (!text.trimmed().isEmpty())
            out.append({QStringLiteral("reader's %1 of %2").arg(QString::fromLatin1(what), cls), text});
    };
    add("name", face->text(QAccessible::Name));
    add("description", face->text(QAccessible::Description));
    if (face->role() != QAccessible::EditableText)
        add("value", face->text(QAccessible::Value));
    // A table's cells are its children too.
    for (int i = 0; i < face->childCount(); ++i)
        heard(face->child(i), out, depth + 1);
}

QStringList readerFaults(QWidget *root, const QStringList &kept)
{
    using namespace ViewkitTest::LangCheckInternal;
    QList<std::pair<QString, QString>> said;
    heard(QAccessible::queryAccessibleInterface(root), said);
    const QStringList allowed = kept + AnsweredTexts::hebrew();
    QStringList faults;
    for (const auto &[what, text] : std::as_const(said)) {
        // A piece of a name (an avatar's initial) is the name.
        if (pieceOf(text, allowed))
            continue;
        const QString rest = withoutAllowed(text, allowed);
        const QString fault = QStringLiteral("Hebrew: %1: \"%2\"").arg(what, text);
        if (std::any_of(rest.cbegin(), rest.cend(), hebrewLetter) && !faults.contains(fault))
            faults.append(fault);
    }
    return faults;
}

// The demo signed in for a group's business, brought to ready; null when it fails.
AppModel *signedIn(Fixture &f, const char *business)
{
    if (business && QLatin1String(business) == QLatin1String(ACCOUNTANT)) {
        if (!f.startDemo())
            return nullptr;
        AppModel &m = f.make();
        if (!outcomeOf(m.login(QString::fromLatin1(DemoAccountant::ACCOUNTANT_EMAIL), QStringLiteral("x"))).isEmpty())
            return nullptr;
        if (!until([&] { return m.phase() == Phase::ready && BusinessStore::of(m).business(); }))
            return nullptr;
        return &m;
    }
    return business ? readyDemoIn(f, QString::fromLatin1(business)) : readyDemo(f);
}

// The page a tab shows, once it has been made.
QWidget *pageOf(MShell &shell, const QUuid &tab)
{
    MScreenView *view = shell.screenOf(tab);
    return view ? view->current() : nullptr;
}

} // namespace

class TestLangSwitch : public QObject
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
    void cleanup() { useLang(QStringLiteral("he")); }

    void openPagesFollowTheSwitch_data()
    {
        QTest::addColumn<int>("group");
        const QList<Group> all = groups();
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(all.at(i).business ? all.at(i).business : "first business") << i;
    }
    void openPagesFollowTheSwitch();

    // The switch draws what the pages show again and keeps what they hold: the
    // editor's document (its model, its page, the words typed into a field) and
    // the documents list's picked row and scroll.
    void whatPagesHoldStays();
};

void TestLangSwitch::openPagesFollowTheSwitch()
{
    QFETCH(int, group);
    const Group g = groups().at(group);
    Fixture f;
    AppModel *app = signedIn(f, g.business);
    QVERIFY(app);
    MRouter router;
    // In the program's own frame, as the program shows it: a question box stands
    // over the frame, not over the root view.
    MMainWindow frame;
    auto *view = new MRoot(*app, router, &frame);
    frame.setCentralWidget(view);
    MRoot &root = *view;
    frame.resize(1280, 820);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QVERIFY(until([&] { return root.screen() == MRoot::Screen::shell && root.findChild<MShell *>(); }));
    MShell &shell = *root.findChild<MShell *>();
    QCOMPARE(I18n::lang(), QStringLiteral("he"));

    // Every page opened in Hebrew, each in a tab of its own.
    QList<QUuid> tabs;
    for (const Page &p : g.pages) {
        router.newTab(p.screen);
        const QUuid tab = router.active();
        QVERIFY2(until([&] { return pageOf(shell, tab); }), p.name);
        QVERIFY(settle());
        if (p.prepare) {
            p.prepare(*pageOf(shell, tab));
            QVERIFY(settle());
        }
        tabs.append(tab);
    }

    // The switch, as the app settings make it; the pages stay as they are.
    QList<QPointer<QWidget>> before;
    for (const QUuid &tab : std::as_const(tabs))
        before.append(pageOf(shell, tab));
    app->chooseLang(QStringLiteral("en"));
    QVERIFY(until([&] { return I18n::lang() == u"en"; }));
    // The application's own direction follows, as the program's start has it do.
    QApplication::setLayoutDirection(Theme::direction());
    QVERIFY(settle());

    const QStringList kept = keptNames();
    QStringList faults;
    for (qsizetype i = 0; i < tabs.size(); ++i) {
        const Page &p = g.pages.at(i);
        QVERIFY2(pageOf(shell, tabs.at(i)) == before.at(i).data(), p.name);
        router.select(tabs.at(i));
        QVERIFY(settle());
        QVERIFY(ViewkitTest::atRest());
        const QString where = QString::fromLatin1(p.name) + QStringLiteral(": ");
        for (const QString &fault : ViewkitTest::hebrewFaults(&frame, kept) + readerFaults(&frame, kept))
            faults.append(where + fault);
    }
    app->chooseLang(QStringLiteral("he"));
    QVERIFY(until([&] { return I18n::lang() == u"he"; }));
    faults.removeDuplicates();
    for (const QString &fault : std::as_const(faults))
        qWarning("%s", qPrintable(fault)); // the whole list: the failure's own message is cut short
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

void TestLangSwitch::whatPagesHoldStays()
{
    Fixture f;
    AppModel *app = readyDemo(f);
    QVERIFY(app);
    MRouter router;
    MRoot root(*app, router);
    root.resize(1280, 820);
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    QVERIFY(until([&] { return root.screen() == MRoot::Screen::shell && root.findChild<MShell *>(); }));
    MShell &shell = *root.findChild<MShell *>();

    // A draft open in the editor, words typed into its first free text field.
    router.newTab(MScreen::editor(QStringLiteral("d-demo-e1")));
    const QUuid editorTab = router.active();
    QVERIFY(until([&] { return qobject_cast<MEditor *>(pageOf(shell, editorTab)); }));
    QPointer<MEditor> editor = qobject_cast<MEditor *>(pageOf(shell, editorTab));
    QVERIFY(until([&] { return editor->model()->detail().has_value(); }));
    QVERIFY(settle());
    const std::shared_ptr<EditorModel> model = editor->model();
    QPointer<QLineEdit> typedIn;
    for (QLineEdit *e : editor->findChildren<QLineEdit *>())
        if (e->isVisible() && e->isEnabled() && !e->isReadOnly() && e->text().isEmpty()) {
            typedIn = e;
            break;
        }
    QVERIFY(typedIn);
    typedIn->setFocus();
    QTest::keyClicks(typedIn, QStringLiteral("kept words"));
    QCOMPARE(typedIn->text(), QStringLiteral("kept words"));

    // The documents list, a row picked and scrolled down.
    router.newTab(MScreen(MScreen::Kind::docs));
    const QUuid docsTab = router.active();
    QVERIFY(until([&] { return pageOf(shell, docsTab) && pageOf(shell, docsTab)->findChild<MDeskTable *>(); }));
    QVERIFY(until([&] { return pageOf(shell, docsTab)->findChild<MDeskTable *>()->rowCount() > 0; }));
    QVERIFY(settle());
    QPointer<MDeskTable> table = pageOf(shell, docsTab)->findChild<MDeskTable *>();
    QAccessible::queryAccessibleInterface(table)->tableInterface()->selectRow(1);
    QVERIFY(settle());
    const QSet<QString> picked = table->sel();
    QVERIFY(!picked.isEmpty());
    QScrollBar *bar = table->verticalScrollBar();
    QVERIFY2(bar->maximum() > 0, "the list is too short to scroll");
    bar->setValue(bar->maximum() / 2);
    const int scrolled = bar->value();

    app->chooseLang(QStringLiteral("en"));
    QVERIFY(until([&] { return I18n::lang() == u"en"; }));
    QApplication::setLayoutDirection(Theme::direction());
    QVERIFY(settle());
    QVERIFY(ViewkitTest::atRest());

    QVERIFY(table);
    QCOMPARE(table->sel(), picked);
    QCOMPARE(table->verticalScrollBar()->value(), scrolled);
    router.select(editorTab);
    QVERIFY(settle());
    QVERIFY(editor);
    QCOMPARE(pageOf(shell, editorTab), editor.data());
    QCOMPARE(editor->model().get(), model.get());
    QVERIFY(typedIn);
    QCOMPARE(typedIn->text(), QStringLiteral("kept words"));
    app->chooseLang(QStringLiteral("he"));
    QVERIFY(until([&] { return I18n::lang() == u"he"; }));
}

PELVO_TEST_MAIN(TestLangSwitch)
#include "tst_langswitch.moc"
