/*
 * Hosts one page at a time for the current MScreen and swaps it when the screen changes.
 * setScreen() stores the new route, and rebuild() turns that route into a widget through build().
 * The switches on the screen's kind have to agree: a kind given a page of its own in build() needs
 * its case in built() as well. screenName() supplies the name that a placeholder page is given.
 */
#include "Mac/Shell/MScreenView.h"

#include "Mac/Components/Kit.h"
#include "Mac/Settings/MAppSettings.h"
#include "Mac/Shell/MNotBuilt.h"
#include "Mac/Shell/MScreenPlaceholder.h"

#include <QVBoxLayout>

namespace {

using K = MScreen::Kind;

// The add-on kinds with a page of their own; any other kind is an online store.
QString addonScreen(const QString &kind)
{
    if (kind == u"gdrive")
        return QStringLiteral("MDriveAddon");
    if (kind == u"ai")
        return QStringLiteral("MAIConnect");
    if (kind == u"api")
        return QStringLiteral("MApiKeys");
    if (kind == u"cpa")
        return QStringLiteral("MCpaMine");
    if (kind == u"zap")
        return QStringLiteral("MZapAddon");
    // An empty kind ends here too. identityKey() compares with this exact name, so the two have to
    // change together.
    return QStringLiteral("MStoreAddon");
}

} // namespace

// The layout has to exist before rebuild(), which reaches it through layout(). The rebuilt signal
// for this first page goes out before a caller can connect to it.
MScreenView::MScreenView(AppModel &app, MRouter &router, MScreen screen, QWidget *parent)
    : QWidget(parent), app(app), router(router), route(std::move(screen))
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    rebuild();
}

void MScreenView::setScreen(const MScreen &screen)
{
    // An equal screen keeps the page that is up, along with the state its widgets hold.
    if (screen == route)
        return;
    route = screen;
    rebuild();
}

void MScreenView::rebuild()
{
    if (shown)
        layout()->removeWidget(shown);
    Kit::dispose(shown);
    shown = build(app, router, route);
    shown->setParent(this);
    layout()->addWidget(shown);
    // Setting a parent leaves a widget hidden until it is shown, hence the order. The signal comes
    // last, so its receivers get a page already in place.
    shown->show();
    Q_EMIT rebuilt(shown);
}

QString MScreenView::screenName(const MScreen &screen)
{
    switch (screen.kind()) {
    case K::doc: return QStringLiteral("MDocPage");
    // An editor screen that carries no text gets the same name as wclient.
    case K::editor: return screen.text() ? QStringLiteral("MEditor") : QStringLiteral("MWizClient");
    case K::wtype: return QStringLiteral("MWizType");
    case K::cpafile: return QStringLiteral("MCpaFile");
    case K::client: return QStringLiteral("MClientPage");
    case K::search: return QStringLiteral("MSearch");
    case K::reports: return screen.text() == u"export" ? QStringLiteral("MExport") : QStringLiteral("MReports");
    case K::nameform: return QStringLiteral("MNameForm");
    case K::market: return QStringLiteral("MMarket");
    case K::addon: return addonScreen(screen.id());
    case K::payrollMonth: return QStringLiteral("MPayrollMonth");
    case K::bookList: return QStringLiteral("MBookList");
    case K::bookLedger: return QStringLiteral("MBookLedger");
    case K::bookEntry: return QStringLiteral("MBookEntry");
    case K::bookOpen: return QStringLiteral("MBookOpen");
    case K::rental: return QStringLiteral("MRental");
    case K::rentalForm: return QStringLiteral("MRentalForm");
    case K::rentalBuilding: return QStringLiteral("MRentalBuilding");
    case K::lcase: return QStringLiteral("MCase");
    case K::caseForm: return QStringLiteral("MCaseForm");
    case K::lobby: return QStringLiteral("MLobby");
    case K::docs: return QStringLiteral("MDocsList");
    case K::drafts: return QStringLiteral("MDocsList");
    case K::wclient: return QStringLiteral("MWizClient");
    case K::cpafiles: return QStringLiteral("MCpaFiles");
    case K::clients: return QStringLiteral("MClientsList");
    case K::items: return QStringLiteral("MItems");
    case K::expenses: return QStringLiteral("MExpenses");
    case K::receipts: return QStringLiteral("MReceipts");
    case K::suppliers: return QStringLiteral("MSuppliers");
    case K::classes: return QStringLiteral("MClasses");
    case K::due: return QStringLiteral("MDue");
    case K::alerts: return QStringLiteral("MNotBuilt");
    case K::cash: return QStringLiteral("MCash");
    case K::vat: return QStringLiteral("MVat");
    case K::settings: return QStringLiteral("MBusinessSettings");
    case K::appsettings: return QStringLiteral("MAppSettings");
    case K::docsettings: return QStringLiteral("MDocSettings");
    case K::acctsettings: return QStringLiteral("MAcctSettings");
    case K::users: return QStringLiteral("MUsers");
    case K::names: return QStringLiteral("MNames");
    case K::recurring: return QStringLiteral("MNotBuilt");
    case K::more: return QStringLiteral("MNotBuilt");
    case K::itaconnect: return QStringLiteral("MItaConnect");
    case K::received: return QStringLiteral("MReceived");
    case K::folder: return QStringLiteral("MFolder");
    case K::allocheck: return QStringLiteral("MAllocCheck");
    case K::importer: return QStringLiteral("MImport");
    case K::payroll: return QStringLiteral("MPayroll");
    case K::yearend: return QStringLiteral("MYearEnd");
    case K::books: return QStringLiteral("MBooks");
    case K::bookNew: return QStringLiteral("MBookNew");
    case K::rentals: return QStringLiteral("MRentals");
    case K::cases: return QStringLiteral("MCases");
    case K::caseTrust: return QStringLiteral("MCaseTrust");
    }
    // Reached only by a value outside the cases above. With no default label, a compiler that
    // checks enum switches can point out a new kind.
    return QStringLiteral("MNotBuilt");
}

// True for the kinds to which build() gives something other than MScreenPlaceholder; both switches
// must list the same kinds.
bool MScreenView::built(const MScreen &screen)
{
    switch (screen.kind()) {
    case K::alerts:
    case K::recurring:
    case K::more:
        return true; // the placeholder page is their screen
    case K::appsettings:
        return true;
    default:
        return false;
    }
}

// Tells two screens of one kind apart, or is empty for kinds that need no key. Prefixes separate
// pages about the same id: 7 gives "7" for rental, "rf|7" for rentalForm and "rb|7" for
// rentalBuilding. nameform, rental and lcase all use the bare id, so compare keys only together
// with the kind.
QString MScreenView::identityKey(const MScreen &screen)
{
    switch (screen.kind()) {
    case K::cpafile: return screen.id() + QLatin1Char('|') + screen.month();
    case K::nameform: return screen.id();
    // A store is told apart by its id, while an add-on with its own page, such as "gdrive", gives
    // an empty key.
    case K::addon: return addonScreen(screen.id()) == u"MStoreAddon" ? screen.id() : QString();
    case K::rental: return screen.id();
    case K::rentalForm: return QStringLiteral("rf|") + screen.id();
    case K::rentalBuilding: return QStringLiteral("rb|") + screen.id();
    case K::lcase: return screen.id();
    case K::caseForm: return QStringLiteral("cf|") + screen.id();
    default: return QString();
    }
}

// The widget comes back without a parent, so the caller has to take it over, as rebuild() does at
// once.
QWidget *MScreenView::build(AppModel &app, MRouter &router, const MScreen &screen)
{
    switch (screen.kind()) {
    case K::alerts:
    case K::recurring:
    case K::more:
        return new MNotBuilt(app, router, screen);
    case K::appsettings:
        return new MAppSettings(app, router);
    default:
        // Screens of the other parts of the program take their place here as they land.
        return new MScreenPlaceholder(router, screen, screenName(screen));
    }
}
