/*
 * Builds the list of records that a walk over the program's screens goes through, each with a
 * screen, the business to sign in to and two optional hooks. One hook makes a sheet over the
 * shell's screens, the other acts on the shell once the screen is up. The helpers come first and
 * mostly return closures for these hooks; the lists use them, and walkedScreens() joins the lists.
 * Closures for the shell find their page by type and, where they need its data, wait for the model
 * before acting; a missing page fails the running test. Those that make a sheet return null
 * instead.
 */
#pragma once

// The screens the reader tree's walk opens, each signed in to the demo's business
// it belongs to, with the sheet it opens and what the user does there first.

#include "Core/ui/accountant/AccountantMineModel.h"
#include "Core/ui/accountant/YearEndModel.h"
#include "Core/ui/cases/CaseModel.h"
#include "Core/ui/cases/RegisterModel.h"
#include "Core/ui/import/ImportModel.h"
#include "Core/ui/rentals/LeasePane.h"
#include "Core/ui/settings/UsersModel.h"
#include "Desktop/Accountant/MAccountantMine.h"
#include "Desktop/Accountant/MYearEnd.h"
#include "Desktop/Cases/MCase.h"
#include "Desktop/Cases/MCaseTrust.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Import/MImport.h"
#include "Desktop/Rentals/MRentalPane.h"
#include "Desktop/Reports/MReportSheet.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Settings/MAppSettings.h"
#include "Desktop/Settings/MBusinessSettings.h"
#include "Desktop/Settings/MPermSheet.h"
#include "Desktop/Settings/MUsers.h"
#include "Desktop/Support/MSupportSheet.h"
#include "Desktop/Window/MShell.h"
#include "desktop/AppTestSupport.h"
#include "desktop/window/WindowLayers.h"
#include "tests/server/DemoService.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QTest>

#include <functional>

namespace ReaderScreens {

using namespace AppTest;

// The screens of the demo's accountant, signed in as the accountant of its businesses.
inline constexpr const char *ACCOUNTANT = "accountant";

// An aggregate filled by position. An entry may stop after the sheet, since the members behind it
// have defaults; to give prepare, it first writes {} for both the sheet and the blank columns. A
// new member belongs at the end, or the existing entries would shift.
struct Screen
{
    // A bare pointer that owns nothing, so it has to be a literal or other text that outlives the
    // list.
    const char *name;
    // The accountant's mark shares this field with real business ids, so code that signs in has to
    // test for it before using the value as an id.
    const char *business; // the demo's business the screen belongs to (null: the first), or ACCOUNTANT
    MScreen screen;
    // A sheet the screen opens, over the shell's screens; none for the screen alone.
    WindowLayers::Make sheet;
    // The heads of its table's columns that the demo's data leaves empty.
    QStringList blankColumns{};
    // What the user does on the screen before a reader looks (none: nothing).
    std::function<void(MShell &)> prepare{};
};

// The first row of the list on the screen picked, as a reader picks it: the top
// bar shows the row's actions.
inline void pickFirstRow(MShell &shell)
{
    // Hidden tables and tables without rows are passed over. Nothing waits here, so the list must
    // be filled by the time this runs; with no row to pick it returns and nothing is selected.
    for (MDeskTable *table : shell.screensArea()->findChildren<MDeskTable *>())
        if (table->isVisible() && table->rowCount() > 0) {
            // Goes through the accessibility interface, not the widget's own selection, so that
            // the path a screen reader takes is the one that runs.
            QAccessible::queryAccessibleInterface(table)->tableInterface()->selectRow(0);
            // One table is enough: without this, a page with two lists would end with a row picked
            // in both.
            return;
        }
}

// A tab of the screen picked, as a reader presses it: the page's own tab strips
// name their tabs "tab:<key>" or "tab-<key>".
inline std::function<void(MShell &)> openTab(const char *key)
{
    // Keeps the pointer, not a copy of the text, and runs long after openTab() has returned, so
    // the key must be a literal.
    return [key](MShell &shell) {
        const QString name = QString::fromLatin1(key);
        // Hidden buttons are skipped, as a page out of sight may hold a tab of the same name. For
        // the key "docs" either "tab:docs" or "tab-docs" matches.
        for (auto *tab : shell.screensArea()->findChildren<QAbstractButton *>())
            if (tab->isVisible() && (tab->objectName() == u"tab:" + name || tab->objectName() == u"tab-" + name)) {
                QAccessibleInterface *face = QAccessible::queryAccessibleInterface(tab);
                // The press is the accessible action, the one a reader would send, and not a mouse
                // click.
                if (QAccessibleActionInterface *act = face->actionInterface())
                    act->doAction(QAccessibleActionInterface::pressAction());
                // Leaves at the first match, so the failure below is reached just when no visible
                // tab has the name.
                return;
            }
        // QFAIL returns from this closure alone: the test is marked as failed, but the caller goes
        // on and has to look at the result itself if it wants to stop.
        QFAIL(qPrintable(QStringLiteral("no tab ") + name));
    };
}

// The import's step of a source, picked as its row is pressed, once it shows.
inline std::function<void(MShell &)> importStep(const char *key)
{
    return [key](MShell &shell) {
        // Searched by type below the shell's screens, so the screen must already be up when the
        // hook runs.
        auto *page = shell.screensArea()->findChild<MImport *>();
        QVERIFY(page);
        // The list of sources comes with a read. The key names one of them, so picking waits until
        // the list is there.
        QVERIFY(until([&] { return page->model().sources().has_value(); }));
        page->setPick(QString::fromLatin1(key));
        // The colon is part of the match: for the key "sheet" the shown case must end in ":sheet",
        // so a longer key that merely ends in the same letters does not pass. On a timeout the key
        // is printed, which tells which entry failed.
        QVERIFY2(until([&] { return page->shownCase().endsWith(u':' + QString::fromLatin1(key)); }), key);
    };
}

// A sheet of the lease's pane, opened as its button opens it.
inline std::function<void(MShell &)> leaseSheet(void (*open)(LeasePaneModel &))
{
    // Takes a plain function pointer, which a lambda without captures converts to; the lists below
    // pass lambdas that set one member of the pane's model.
    return [open](MShell &shell) {
        auto *pane = shell.screensArea()->findChild<MRentalPane *>();
        QVERIFY(pane);
        // The sheets belong to a lease, so nothing is opened until the pane's model holds one.
        QVERIFY(until([&] { return pane->model().lease().has_value(); }));
        // The change is handed to the model's sheet() and not made here, so it takes the model's
        // own way of opening a sheet.
        pane->model().sheet(open);
    };
}

// A sheet of the case's page, opened as its button opens it once the case is read.
inline std::function<void(MShell &)> caseSheet(const char *key)
{
    return [key](MShell &shell) {
        auto *page = shell.screensArea()->findChild<MCase *>();
        QVERIFY(page);
        // First wait: the key is set on a case that has been read, not on an empty page.
        QVERIFY(until([&] { return page->model().lcase().has_value(); }));
        page->model().setSheet(QString::fromLatin1(key));
        // Second wait: setting the key changes the model, and the widget may follow later.
        // Returning before it exists would let the walk look at the page without its sheet.
        QVERIFY2(until([&] { return page->sheetShown() != nullptr; }), key);
    };
}

// The register's reconciliation with the bank's balance typed as the cases'
// total: the line of a difference of nothing shows.
inline void typeTheTrustTotal(MShell &shell)
{
    auto *page = shell.screensArea()->findChild<MCaseTrust *>();
    QVERIFY(page);
    // The order of the two tests matters: the book is absent until it is read, and its check is
    // looked at only once the book is there.
    QVERIFY(until([&] { return page->model().book() && page->model().book()->check; }));
    auto *bal = page->findChild<MField *>(QStringLiteral("checkBal"));
    QVERIFY(bal);
    // Taken from the model, not written out as a figure, so the difference comes to nothing
    // whatever amounts the demo's cases hold.
    const QString total = page->model().book()->check->casesTotal.normalized().toString();
    bal->edit()->setText(total);
    // setText() changes the text without sending textEdited, which Qt keeps for typing by the
    // user. Sending it by hand lets the page react as if the balance had been typed.
    Q_EMIT bal->edit()->textEdited(total);
}

// A report's sheet over the reports.
inline WindowLayers::Make reportSheet(const char *kind)
{
    // The kind is kept as a pointer until the sheet is made, so it must be a literal like those in
    // the list below.
    return [kind](AppModel &app, MRouter &router, QWidget *layer) -> QWidget * {
        // The callback does nothing, as the walk has no use for it; the layer goes in as the last
        // argument, the usual place of a Qt widget's parent.
        return new MReportSheet(app, router, QString::fromLatin1(kind), [] {}, layer);
    };
}

// A layer the page on the screen opens over itself, as its button opens it, once
// the page has read what it shows; null when the page does not open it.
template <typename Page>
inline WindowLayers::Make pageLayer(QWidget *(*open)(Page &))
{
    // The page's type is named at each use, as in pageLayer<MUsers>(...), because it cannot be
    // deduced from a lambda; once it is named, a lambda without captures converts to the function
    // pointer. The model and the router are not needed, as the page has its own.
    return [open](AppModel &, MRouter &, QWidget *layer) -> QWidget * {
        // Looks below the layer, so this works for a layer that contains the page, not for one
        // laid beside it.
        auto *page = layer->findChild<Page *>();
        // Null means two things here: no such page below the layer, or a page that had nothing to
        // open.
        return page ? open(*page) : nullptr;
    };
}

inline QWidget *businessLayer(MBusinessSettings &page, const char *which)
{
    // Opened by its key and fetched right after, with no wait between, so the page has to build
    // the layer within the call; the caller gets whatever the page holds then.
    page.openLayer(QString::fromLatin1(which));
    return page.layerWidget();
}

inline QWidget *accountDialog(MAppSettings &page, const char *kind)
{
    // Same pattern as businessLayer(): open by kind, then hand back the view the page holds.
    page.openDialog(QString::fromLatin1(kind));
    return page.dialogView();
}

// The support chat's sheet, as the top bar's button opens it.
inline QWidget *supportSheet(AppModel &app, MRouter &, QWidget *layer)
{
    // Has the signature of a sheet's maker, so the list names the function itself; the router is
    // there for the signature alone.
    return new MSupportSheet(app, [] {}, layer);
}

// The screens of the demo's small business walked first: its documents, clients,
// expenses and reports.
inline QList<Screen> firstScreens()
{
    // Ids such as "c-demo-1" and "d-demo-e1" must exist in the demo's data. The expenses entry
    // names a column by its heading as shown on the screen, so that text has to change together
    // with the heading. The reports' sheets all lie over the same screen and differ in their maker
    // alone.
    return {
        {"home", nullptr, MScreen(MScreen::Kind::home), {}},
        {"income documents", nullptr, MScreen(MScreen::Kind::docs), {}},
        {"income documents, a row picked", nullptr, MScreen(MScreen::Kind::docs), {}, {}, pickFirstRow},
        {"new document, client step", nullptr, MScreen(MScreen::Kind::wclient), {}},
        {"new document, type step", nullptr, MScreen::wtype(), {}},
        {"document editor", nullptr, MScreen::editor(), {}},
        {"document editor, a draft", nullptr, MScreen::editor(QStringLiteral("d-demo-e1")), {}},
        {"clients", nullptr, MScreen(MScreen::Kind::clients), {}},
        {"new-client sheet", nullptr, MScreen(MScreen::Kind::clients), WindowLayers::newClient},
        {"client page", nullptr, MScreen::client(QStringLiteral("c-demo-1")), {}},
        {"client page, its tab pressed again", nullptr, MScreen::client(QStringLiteral("c-demo-1")), {}, {}, openTab("overview")},
        {"client page, documents", nullptr, MScreen::client(QStringLiteral("c-demo-1")), {}, {}, openTab("docs")},
        {"client page, contact", nullptr, MScreen::client(QStringLiteral("c-demo-1")), {}, {}, openTab("contact")},
        {"client page, notes", nullptr, MScreen::client(QStringLiteral("c-demo-1")), {}, {}, openTab("notes")},
        {"statement sheet", nullptr, MScreen(MScreen::Kind::clients), WindowLayers::statement},
        {"bank's document window", nullptr, MScreen(MScreen::Kind::cash), WindowLayers::bankDocument},
        {"drafts", nullptr, MScreen(MScreen::Kind::drafts), {}},
        {"catalogue", nullptr, MScreen(MScreen::Kind::items), {}},
        {"expenses", nullptr, MScreen(MScreen::Kind::expenses), {}, {QStringLiteral("תיאור")}},
        {"receipts", nullptr, MScreen(MScreen::Kind::receipts), {}},
        {"suppliers", nullptr, MScreen(MScreen::Kind::suppliers), {}},
        {"expense classes", nullptr, MScreen(MScreen::Kind::classes), {}},
        {"open charges", nullptr, MScreen(MScreen::Kind::due), {}},
        {"reports", nullptr, MScreen::reports(), {}},
        {"VAT report sheet", nullptr, MScreen::reports(), WindowLayers::vatSheet},
        {"income report sheet", nullptr, MScreen::reports(), reportSheet("income")},
        {"expenses report sheet", nullptr, MScreen::reports(), reportSheet("expenses")},
        {"profit and loss sheet", nullptr, MScreen::reports(), reportSheet("pnl")},
        {"advances report sheet", nullptr, MScreen::reports(), reportSheet("advance")},
        {"detailed VAT report sheet", nullptr, MScreen::reports(), reportSheet("pcn")},
        {"receipts and payments book sheet", nullptr, MScreen::reports(), reportSheet("book")},
        {"numbering continuity sheet", nullptr, MScreen::reports(), reportSheet("continuity")},
    };
}

// The settings' pages of the demo's small business, with the sheets and dialogs
// they open over themselves, the add-ons' accountant and the support chat.
inline QList<Screen> settingsScreens()
{
    // Sheets that a page opens over itself go through pageLayer(), with a small lambda that adds
    // the key; tabs go through openTab() as the last member, after two empty ones.
    return {
        {"e-mail dialog", nullptr, MScreen(MScreen::Kind::appsettings), WindowLayers::emailDialog},
        {"business settings", nullptr, MScreen(MScreen::Kind::settings), {}},
        {"business settings, new business sheet", nullptr, MScreen(MScreen::Kind::settings),
         pageLayer<MBusinessSettings>([](MBusinessSettings &p) { return businessLayer(p, "newBiz"); })},
        {"business settings, inactive business sheet", nullptr, MScreen(MScreen::Kind::settings),
         pageLayer<MBusinessSettings>([](MBusinessSettings &p) { return businessLayer(p, "off"); })},
        {"business settings, leaving sheet", nullptr, MScreen(MScreen::Kind::settings),
         pageLayer<MBusinessSettings>([](MBusinessSettings &p) { return businessLayer(p, "leave"); })},
        {"support chat sheet", nullptr, MScreen(MScreen::Kind::home), supportSheet},
        {"recurring documents", nullptr, MScreen(MScreen::Kind::recurring), {}},
        {"licensed dealer", nullptr, MScreen(MScreen::Kind::settings), WindowLayers::licensedDialog},
        {"account and app settings", nullptr, MScreen(MScreen::Kind::appsettings), {}},
        {"account and app settings, the app's tab", nullptr, MScreen(MScreen::Kind::appsettings), {}, {},
         [](MShell &shell) {
             // The page is asked for its tab directly here, by key and without a press, unlike the
             // entries that use openTab().
             auto *page = shell.screensArea()->findChild<MAppSettings *>();
             QVERIFY(page);
             page->setTab(QStringLiteral("app"));
         }},
        {"account settings, phone dialog", nullptr, MScreen(MScreen::Kind::appsettings),
         pageLayer<MAppSettings>([](MAppSettings &p) { return accountDialog(p, "phone"); })},
        {"account settings, Google link dialog", nullptr, MScreen(MScreen::Kind::appsettings),
         pageLayer<MAppSettings>([](MAppSettings &p) { return accountDialog(p, "google"); })},
        {"account settings, Google removal dialog", nullptr, MScreen(MScreen::Kind::appsettings),
         pageLayer<MAppSettings>([](MAppSettings &p) { return accountDialog(p, "gremove"); })},
        {"account settings, a trusted device's sheet", nullptr, MScreen(MScreen::Kind::appsettings),
         pageLayer<MAppSettings>([](MAppSettings &p) -> QWidget * {
             // Two cases to rule out before first(): the devices not read yet, and a list that is
             // read but empty. Either gives null, so no sheet is made.
             if (!p.trusted() || p.trusted()->isEmpty())
                 return nullptr;
             p.openTrusted(p.trusted()->first());
             return p.trustSheet();
         })},
        {"document settings", nullptr, MScreen(MScreen::Kind::docsettings), {}},
        {"document settings, its tab pressed again", nullptr, MScreen(MScreen::Kind::docsettings), {}, {}, openTab("design")},
        {"document settings, content", nullptr, MScreen(MScreen::Kind::docsettings), {}, {}, openTab("content")},
        {"document settings, mail", nullptr, MScreen(MScreen::Kind::docsettings), {}, {}, openTab("mail")},
        {"document settings, numbering", nullptr, MScreen(MScreen::Kind::docsettings), {}, {}, openTab("numbering")},
        {"document settings, remind", nullptr, MScreen(MScreen::Kind::docsettings), {}, {}, openTab("remind")},
        {"document settings, general", nullptr, MScreen(MScreen::Kind::docsettings), {}, {}, openTab("general")},
        {"books settings", nullptr, MScreen(MScreen::Kind::acctsettings), {}},
        {"users", nullptr, MScreen(MScreen::Kind::users), {}},
        {"users, a permission sheet", nullptr, MScreen(MScreen::Kind::users),
         pageLayer<MUsers>([](MUsers &p) -> QWidget * {
             // Takes the first row that is not the signed-in user's own. With nobody else in the
             // list the loop runs out and the entry gets no sheet.
             for (const auto &row : p.model().rows())
                 if (!row.isMe) {
                     // The model is told which row is open, and the page then gives the widget it
                     // made for it, within the same call.
                     p.model().setOpen(row);
                     return p.sheet();
                 }
             return nullptr;
         })},
        {"business names", nullptr, MScreen(MScreen::Kind::names), {}},
        {"year summary", nullptr, MScreen(MScreen::Kind::yearend), {}},
        {"year summary, settings sheet", nullptr, MScreen(MScreen::Kind::yearend),
         pageLayer<MYearEnd>([](MYearEnd &p) -> QWidget * {
             // Opened through the model, while the widget is asked of the page.
             p.model().openSettings();
             return p.settingsSheet();
         })},
        {"add-on cpa", nullptr, MScreen::addon(QStringLiteral("cpa")), {}},
        {"add-on cpa, an accountant's sheet", nullptr, MScreen::addon(QStringLiteral("cpa")),
         pageLayer<MAccountantMine>([](MAccountantMine &p) -> QWidget * {
             // The state is absent until it is read, and first() must not be called on an empty
             // list, so both are tested before a key is made.
             if (!p.model().state() || p.model().state()->accountants.isEmpty())
                 return nullptr;
             // One "opened" value serves both kinds of row, told apart by its prefix: "a:" and the
             // user's id for an accountant, "i:" and the invitation's id in the next entry.
             p.model().setOpened(u"a:" + p.model().state()->accountants.first().userId);
             return p.sheet();
         })},
        {"add-on cpa, an invitation's sheet", nullptr, MScreen::addon(QStringLiteral("cpa")),
         pageLayer<MAccountantMine>([](MAccountantMine &p) -> QWidget * {
             // Tested apart from the accountants: the demo may have one list filled and the other
             // empty, and each entry then stands or falls alone.
             if (!p.model().state() || p.model().state()->invitations.isEmpty())
                 return nullptr;
             p.model().setOpened(u"i:" + p.model().state()->invitations.first().id);
             return p.sheet();
         })},
        {"new name", nullptr, MScreen::nameform(QString()), {}},
    };
}

// The rest of the demo's small business: the bank, the books, payroll, the add-ons.
inline QList<Screen> moreScreens()
{
    // No entry names a business, so all stay with the first one. Ids, months and the year 2026 are
    // fixed texts that must fit the demo's data. The importer comes once bare and then once for
    // each source key, each of which must be among the sources the model reads.
    return {
        {"bank", nullptr, MScreen(MScreen::Kind::cash), {}},
        {"VAT report", nullptr, MScreen(MScreen::Kind::vat), {}},
        {"tax authority", nullptr, MScreen(MScreen::Kind::itaconnect), {}},
        {"received invoices", nullptr, MScreen(MScreen::Kind::received), {}},
        {"allocation check", nullptr, MScreen(MScreen::Kind::allocheck), {}},
        {"importer", nullptr, MScreen(MScreen::Kind::importer), {}},
        {"importer, a backup's step", nullptr, MScreen(MScreen::Kind::importer), {}, {}, importStep("greeninvoice-backup")},
        {"importer, a spreadsheet's step", nullptr, MScreen(MScreen::Kind::importer), {}, {}, importStep("sheet")},
        {"importer, a source's sign-in", nullptr, MScreen(MScreen::Kind::importer), {}, {}, importStep("icount")},
        {"payroll", nullptr, MScreen(MScreen::Kind::payroll), {}},
        {"books", nullptr, MScreen(MScreen::Kind::books), {}},
        {"new journal entry", nullptr, MScreen(MScreen::Kind::bookNew), {}},
        {"opening balances", nullptr, MScreen::bookOpen(2026), {}},
        {"search", nullptr, MScreen::search(QStringLiteral("דנה")), {}},
        {"a document", nullptr, MScreen::doc(QStringLiteral("d-0001")), {}},
        {"add-ons", nullptr, MScreen::market(QStringLiteral("all")), {}},
        {"add-on drive", nullptr, MScreen::addon(QStringLiteral("gdrive")), {}},
        {"add-on ai", nullptr, MScreen::addon(QStringLiteral("ai")), {}},
        {"add-on api", nullptr, MScreen::addon(QStringLiteral("api")), {}},
        {"add-on zap", nullptr, MScreen::addon(QStringLiteral("zap")), {}},
        {"add-on shopify", nullptr, MScreen::addon(QStringLiteral("shopify")), {}},
        {"folder", nullptr, MScreen(MScreen::Kind::folder), {}},
        {"payroll month", nullptr, MScreen::payrollMonth(QStringLiteral("2026-11")), {}},
        {"book entries", nullptr, MScreen::bookList(QStringLiteral("entries")), {}},
        {"book accounts", nullptr, MScreen::bookList(QStringLiteral("accounts")), {}},
        {"book trial", nullptr, MScreen::bookList(QStringLiteral("trial")), {}},
        {"book pnl", nullptr, MScreen::bookList(QStringLiteral("pnl")), {}},
        {"book balance", nullptr, MScreen::bookList(QStringLiteral("balance")), {}},
        {"book close", nullptr, MScreen::bookList(QStringLiteral("close")), {}},
        {"book bank", nullptr, MScreen::bookList(QStringLiteral("bank")), {}},
        {"ledger", nullptr, MScreen::bookLedger(QStringLiteral("a-bank")), {}},
        {"entry", nullptr, MScreen::bookEntry(QStringLiteral("je-1")), {}},
        {"income report", nullptr, MScreen::reports(QStringLiteral("income")), {}},
        {"pnl report", nullptr, MScreen::reports(QStringLiteral("pnl")), {}},
        {"export", nullptr, MScreen::reports(QStringLiteral("export")), {}},
        {"alerts", nullptr, MScreen(MScreen::Kind::alerts), {}},
    };
}

// The law office's, the landlord's and the accountant's screens.
inline QList<Screen> otherBusinessScreens()
{
    // Kept in runs, the law office, then the landlord, then the accountant, so put a new entry
    // inside its run. The sheets of a case and of a lease are opened in prepare and not as the
    // entry's sheet, since the page shows them itself. Most case sheets use case-1, while the
    // offset and the settlement need case-5 and case-11. For a lease the lambdas set a flag,
    // except the month's mark, which takes the month "2026-12" itself as its value.
    return {
        {"cases", DemoService::LAW_BUSINESS, MScreen(MScreen::Kind::cases), {}},
        {"trust book", DemoService::LAW_BUSINESS, MScreen(MScreen::Kind::caseTrust), {}},
        {"trust book, the bank's balance typed", DemoService::LAW_BUSINESS, MScreen(MScreen::Kind::caseTrust), {}, {},
         typeTheTrustTotal},
        {"a case, hours sheet", DemoService::LAW_BUSINESS, MScreen::lcase(QStringLiteral("case-1")), {}, {}, caseSheet("hours")},
        {"a case, cost sheet", DemoService::LAW_BUSINESS, MScreen::lcase(QStringLiteral("case-1")), {}, {}, caseSheet("cost")},
        {"a case, billing sheet", DemoService::LAW_BUSINESS, MScreen::lcase(QStringLiteral("case-1")), {}, {}, caseSheet("issue")},
        {"a case, deposit sheet", DemoService::LAW_BUSINESS, MScreen::lcase(QStringLiteral("case-1")), {}, {}, caseSheet("deposit")},
        {"a case, withdrawal sheet", DemoService::LAW_BUSINESS, MScreen::lcase(QStringLiteral("case-1")), {}, {},
         caseSheet("withdraw")},
        {"a case, closing sheet", DemoService::LAW_BUSINESS, MScreen::lcase(QStringLiteral("case-1")), {}, {}, caseSheet("close")},
        {"a case, offset sheet", DemoService::LAW_BUSINESS, MScreen::lcase(QStringLiteral("case-5")), {}, {}, caseSheet("offset")},
        {"a case, settlement sheet", DemoService::LAW_BUSINESS, MScreen::lcase(QStringLiteral("case-11")), {}, {},
         caseSheet("settle")},
        {"a case", DemoService::LAW_BUSINESS, MScreen::lcase(QStringLiteral("case-1")), {}},
        {"a case, case", DemoService::LAW_BUSINESS, MScreen::lcase(QStringLiteral("case-1")), {}, {}, openTab("case")},
        {"a case, costs", DemoService::LAW_BUSINESS, MScreen::lcase(QStringLiteral("case-1")), {}, {}, openTab("costs")},
        {"a case, trust", DemoService::LAW_BUSINESS, MScreen::lcase(QStringLiteral("case-1")), {}, {}, openTab("trust")},
        {"a case, its tab pressed again", DemoService::LAW_BUSINESS, MScreen::lcase(QStringLiteral("case-1")), {}, {}, openTab("work")},
        {"new case", DemoService::LAW_BUSINESS, MScreen::caseForm(QString()), {}},
        {"edit case", DemoService::LAW_BUSINESS, MScreen::caseForm(QStringLiteral("case-1")), {}},
        {"rentals", DemoService::LANDLORD_BUSINESS, MScreen(MScreen::Kind::rentals), {}},
        {"new tenant", DemoService::LANDLORD_BUSINESS, MScreen::rentalForm(QString()), {}},
        {"new building", DemoService::LANDLORD_BUSINESS, MScreen::rentalBuilding(QStringLiteral("new")), {}},
        {"a lease", DemoService::LANDLORD_BUSINESS, MScreen::rental(QStringLiteral("rg-1")), {}},
        {"a lease, the lease's tab", DemoService::LANDLORD_BUSINESS, MScreen::rental(QStringLiteral("rg-1")), {}, {},
         openTab("lease")},
        {"another lease", DemoService::LANDLORD_BUSINESS, MScreen::rental(QStringLiteral("rg-2")), {}},
        {"a lease, renewal sheet", DemoService::LANDLORD_BUSINESS, MScreen::rental(QStringLiteral("rg-1")), {}, {},
         leaseSheet([](LeasePaneModel &m) { m.renewing = true; })},
        {"a lease, rent step sheet", DemoService::LANDLORD_BUSINESS, MScreen::rental(QStringLiteral("rg-1")), {}, {},
         leaseSheet([](LeasePaneModel &m) { m.stepping = true; })},
        {"a lease, charge sheet", DemoService::LANDLORD_BUSINESS, MScreen::rental(QStringLiteral("rg-1")), {}, {},
         leaseSheet([](LeasePaneModel &m) { m.charging = true; })},
        {"a lease, month's mark sheet", DemoService::LANDLORD_BUSINESS, MScreen::rental(QStringLiteral("rg-1")), {}, {},
         leaseSheet([](LeasePaneModel &m) { m.marking = QStringLiteral("2026-12"); })},
        {"a lease, building sheet", DemoService::LANDLORD_BUSINESS, MScreen::rental(QStringLiteral("rg-1")), {}, {},
         leaseSheet([](LeasePaneModel &m) { m.making = true; })},
        {"a building", DemoService::LANDLORD_BUSINESS, MScreen::rentalBuilding(QStringLiteral("bg1")), {}},
        {"edit lease", DemoService::LANDLORD_BUSINESS, MScreen::rentalForm(QStringLiteral("rg-1")), {}},
        {"accountant's files", ACCOUNTANT, MScreen(MScreen::Kind::cpafiles), {}},
        {"a client file", ACCOUNTANT, MScreen::cpafile(QStringLiteral("cf-001"), QStringLiteral("2026-11")), {}},
    };
}

// The screens walked, each with the sheet it opens and what the user does there
// first; grouped by the demo's business (a business is signed in once).
inline QList<Screen> walkedScreens()
{
    // The first three lists all use the first business, so joining them in this order keeps its
    // screens in one run; moving the last list between them would split that run and mean signing
    // in to it twice. The list is built anew at each call, so a caller should keep the result.
    return firstScreens() + settingsScreens() + moreScreens() + otherBusinessScreens();
}

} // namespace ReaderScreens
