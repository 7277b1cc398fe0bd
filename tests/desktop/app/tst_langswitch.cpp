// The interface's language switched while the demo's main pages are open (the
// walk: LangSwitchWalk.h). The switch keeps what the pages hold: the editor's
// document with the words typed into it, a list's picked row and where it is
// scrolled to.

#include "desktop/app/LangSwitchWalk.h"

using namespace AppTest;
using namespace LangSwitchWalk;

namespace {

// Each group names a business, null for the one the data rows call "first business", and lists its
// pages: a label, the screen to open and, for some, a step such as pickFirstRow or openTab. A
// label need not be unique over the groups: "clients" stands both here and under the law business.
QList<Group> mainGroups()
{
    // The list is built anew on each call. The data function numbers the groups and the test looks
    // one up by that number, so the contents must not depend on when the call is made.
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
         }},
        {DemoService::LANDLORD_BUSINESS,
         {
             {"rentals", MScreen(MScreen::Kind::rentals)},
             {"new tenant", MScreen::rentalForm(QString())},
             {"new building", MScreen::rentalBuilding(QStringLiteral("new"))},
             {"a lease", MScreen::rental(QStringLiteral("rg-1"))},
             {"a building", MScreen::rentalBuilding(QStringLiteral("bg1"))},
             {"edit lease", MScreen::rentalForm(QStringLiteral("rg-1"))},
         }},
        {ACCOUNTANT,
         {
             {"accountant's files", MScreen(MScreen::Kind::cpafiles)},
             {"a client file", MScreen::cpafile(QStringLiteral("cf-001"), QStringLiteral("2026-11"))},
         }},
    };
}

} // namespace

// The interface language and the demo calendar are shared by the whole process, so the calendar is
// set once for the run and the language is put back to Hebrew around every test.
class TestLangSwitch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A fixed day keeps the months written into mainGroups() meaningful: 2026-11 stays the
        // month just before the demo's today, whatever day the test runs on.
        DemoCalendar::set(QDateTime(QDate(2026, 12, 15), QTime(10, 0), Qt::UTC));
        setUp();
    }
    void cleanupTestCase() { DemoCalendar::clear(); }
    // Qt Test calls this before each data row too, so every group starts its walk in Hebrew.
    void init() { useLang(QStringLiteral("he")); }
    // This runs after a failed check as well, when a test may have stopped while the language was
    // still English.
    void cleanup() { useLang(QStringLiteral("he")); }

    void openPagesFollowTheSwitch_data()
    {
        // Only the group's index goes into the table: int is a type QFETCH knows already, while
        // Group would have to be declared as a meta-type.
        QTest::addColumn<int>("group");
        const QList<Group> all = mainGroups();
        // The business serves as the row's name, so one group can be run alone from the command
        // line. Index 0 has a null business and needs the spelled-out name.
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
    // at() refers into a temporary list, which lives until this whole statement ends and so
    // outlasts the walk.
    walkGroup(mainGroups().at(group));
}

void TestLangSwitch::whatPagesHoldStays()
{
    // Locals are destroyed in reverse order, so the root view goes before the router and the
    // fixture it was built on.
    Fixture f;
    AppModel *app = readyDemo(f);
    QVERIFY(app);
    MRouter router;
    MRoot root(*app, router);
    root.resize(1280, 820);
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    // Both parts are awaited, because the next line dereferences the shell without a check.
    QVERIFY(until([&] { return root.screen() == MRoot::Screen::shell && root.findChild<MShell *>(); }));
    MShell &shell = *root.findChild<MShell *>();

    // A draft open in the editor, words typed into its first free text field.
    router.newTab(MScreen::editor(QStringLiteral("d-demo-e1")));
    // A new tab becomes the active one, so its id is taken now. The documents tab opened below
    // takes its place.
    const QUuid editorTab = router.active();
    QVERIFY(until([&] { return qobject_cast<MEditor *>(pageOf(shell, editorTab)); }));
    // A QPointer turns null when its widget is deleted, which is how the checks after the switch
    // notice a page that was thrown away and built again.
    QPointer<MEditor> editor = qobject_cast<MEditor *>(pageOf(shell, editorTab));
    QVERIFY(until([&] { return editor->model()->detail().has_value(); }));
    QVERIFY(settle());
    // Holding the model keeps it alive through the switch. Without this a replacement could be
    // allocated at the same address, and the pointer comparison at the end would pass by chance.
    const std::shared_ptr<EditorModel> model = editor->model();
    QPointer<QLineEdit> typedIn;
    // The first field that is visible, writable and empty will do. It has to be empty because the
    // typed words are later compared with the field's whole text.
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
    // The tab can exist before its page does, so the page is tested for null before it is
    // searched.
    QVERIFY(until([&] { return pageOf(shell, docsTab) && pageOf(shell, docsTab)->findChild<MDeskTable *>(); }));
    QVERIFY(until([&] { return pageOf(shell, docsTab)->findChild<MDeskTable *>()->rowCount() > 0; }));
    QVERIFY(settle());
    QPointer<MDeskTable> table = pageOf(shell, docsTab)->findChild<MDeskTable *>();
    // Rows count from 0, so this picks the second one, through the interface that assistive tools
    // use and not by a click at some position.
    QAccessible::queryAccessibleInterface(table)->tableInterface()->selectRow(1);
    QVERIFY(settle());
    const QSet<QString> picked = table->sel();
    // With nothing picked, the later comparison would match two empty sets and prove nothing.
    QVERIFY(!picked.isEmpty());
    QScrollBar *bar = table->verticalScrollBar();
    // A list that fits its view has a maximum of 0, and its scroll value would be 0 before and
    // after whatever the switch did.
    QVERIFY2(bar->maximum() > 0, "the list is too short to scroll");
    // Halfway down differs from the top, where a rebuilt list would start, and from the bottom: a
    // maximum of 301 gives 150.
    bar->setValue(bar->maximum() / 2);
    const int scrolled = bar->value();

    app->chooseLang(QStringLiteral("en"));
    QVERIFY(until([&] { return I18n::lang() == u"en"; }));
    // The direction is read from the theme only after I18n reports English, and is applied to the
    // whole application.
    QApplication::setLayoutDirection(Theme::direction());
    QVERIFY(settle());
    QVERIFY(ViewkitTest::atRest());

    QVERIFY(table);
    QCOMPARE(table->sel(), picked);
    QCOMPARE(table->verticalScrollBar()->value(), scrolled);
    // The editor's tab was in the background during the switch and the list's in front, so the
    // test covers a page in either place.
    router.select(editorTab);
    QVERIFY(settle());
    QVERIFY(editor);
    // The old editor being alive is not enough: it must still be the page this tab shows.
    QCOMPARE(pageOf(shell, editorTab), editor.data());
    QCOMPARE(editor->model().get(), model.get());
    QVERIFY(typedIn);
    QCOMPARE(typedIn->text(), QStringLiteral("kept words"));
    app->chooseLang(QStringLiteral("he"));
    QVERIFY(until([&] { return I18n::lang() == u"he"; }));
}

// The class with Q_OBJECT is defined in this source file, so its moc output is included below,
// after the definition.
PELVO_TEST_MAIN(TestLangSwitch)
#include "tst_langswitch.moc"
