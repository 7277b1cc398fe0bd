#include "Desktop/Window/MScreenView.h"

#include "Desktop/Accountant/MAccountantFile.h"
#include "Desktop/Integrations/MAIConnect.h"
#include "Desktop/Integrations/MApiKeys.h"
#include "Desktop/AllocCheck/MAllocCheck.h"
#include "Desktop/Accountant/MAccountantFiles.h"
#include "Desktop/Books/MBookEntry.h"
#include "Desktop/Books/MBookLedger.h"
#include "Desktop/Books/MBookList.h"
#include "Desktop/Books/MBookNew.h"
#include "Desktop/Books/MBookOpen.h"
#include "Desktop/Books/MBooks.h"
#include "Desktop/Clients/MClientPage.h"
#include "Desktop/Accountant/MAccountantMine.h"
#include "Desktop/Reports/MExport.h"
#include "Desktop/Clients/MClientsList.h"
#include "Desktop/Rentals/MRental.h"
#include "Desktop/Rentals/MRentals.h"
#include "Desktop/Rentals/MRentalBuilding.h"
#include "Desktop/Rentals/MRentalDocCard.h"
#include "Desktop/Rentals/MRentalForm.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Docs/MDocPage.h"
#include "Desktop/DocSettings/MDocSettings.h"
#include "Desktop/Docs/MDocsList.h"
#include "Desktop/Integrations/MDriveAddon.h"
#include "Desktop/Editor/MEditor.h"
#include "Desktop/Watch/MFolder.h"
#include "Desktop/ItaConnect/MItaConnect.h"
#include "Desktop/Cases/MCase.h"
#include "Desktop/Cases/MCaseForm.h"
#include "Desktop/Cases/MCaseTrust.h"
#include "Desktop/Cases/MCases.h"
#include "Desktop/Import/MImport.h"
#include "Desktop/Expenses/MClasses.h"
#include "Desktop/Docs/MDue.h"
#include "Desktop/Bank/MBank.h"
#include "Desktop/Expenses/MExpenses.h"
#include "Desktop/Items/MItems.h"
#include "Desktop/Bank/MReceipts.h"
#include "Desktop/Expenses/MSuppliers.h"
#include "Desktop/Home/MHome.h"
#include "Desktop/Market/MMarket.h"
#include "Desktop/Names/MNameForm.h"
#include "Desktop/Names/MNames.h"
#include "Desktop/Payroll/MPayroll.h"
#include "Desktop/Payroll/MPayrollMonth.h"
#include "Desktop/Received/MReceived.h"
#include "Desktop/Reports/MReports.h"
#include "Desktop/Window/MNotBuilt.h"
#include "Desktop/Search/MSearch.h"
#include "Desktop/Window/MScreenPlaceholder.h"
#include "Desktop/Settings/MAcctSettings.h"
#include "Desktop/Settings/MAppSettings.h"
#include "Desktop/Integrations/MStoreAddon.h"
#include "Desktop/Settings/MBusinessSettings.h"
#include "Desktop/Settings/MUsers.h"
#include "Desktop/Editor/Wizard/MWizClient.h"
#include "Desktop/Editor/Wizard/MWizType.h"
#include "Desktop/Accountant/MYearEnd.h"
#include "Desktop/Integrations/MZapAddon.h"

#include <QVBoxLayout>

#include <iterator>
#include <type_traits>

namespace {

using Factory = QWidget *(*)(AppModel &, MRouter &, const MScreen &);

// Stands in for a screen not delivered yet, naming it.
QWidget *placeholder(AppModel &, MRouter &router, const MScreen &screen)
{
    return new MScreenPlaceholder(router, screen, MScreenView::screenName(screen));
}

// A delivered screen: made from the model and the router, and from the route when
// it reads its payload.
template<typename View>
QWidget *view(AppModel &app, MRouter &router, const MScreen &screen)
{
    if constexpr (std::is_constructible_v<View, AppModel &, MRouter &, const MScreen &>)
        return new View(app, router, screen);
    else
        return new View(app, router);
}

// The document page, given the rent card that a rent document shows under its
// header: the page knows nothing of leases, this factory knows both.
template<>
QWidget *view<MDocPage>(AppModel &app, MRouter &router, const MScreen &screen)
{
    auto *page = new MDocPage(app, router, screen);
    page->setCardMaker([](MDocPage &on, const QString &status, QWidget *parent) -> QWidget * {
        return new MRentalDocCard(on.appModel(), on.routerRef(), on.id(), status, &on, parent);
    });
    return page;
}

// The add-on kinds with a page of their own; any other kind is an online store.
QString addonScreen(const MScreen &screen)
{
    const QString kind = screen.id();
    if (kind == u"gdrive")
        return QStringLiteral("MDriveAddon");
    if (kind == u"ai")
        return QStringLiteral("MAIConnect");
    if (kind == u"api")
        return QStringLiteral("MApiKeys");
    if (kind == u"cpa")
        return QStringLiteral("MAccountantMine");
    if (kind == u"zap")
        return QStringLiteral("MZapAddon");
    return QStringLiteral("MStoreAddon");
}

// Each add-on kind has its page; any other kind is an online store.
QWidget *addonView(AppModel &app, MRouter &router, const MScreen &screen)
{
    const QString page = addonScreen(screen);
    if (page == u"MAccountantMine")
        return new MAccountantMine(app, router);
    if (page == u"MApiKeys")
        return new MApiKeys(app, router);
    if (page == u"MDriveAddon")
        return new MDriveAddon(app, router);
    if (page == u"MAIConnect")
        return new MAIConnect(app, router);
    if (page == u"MZapAddon")
        return new MZapAddon(app, router);
    if (page == u"MStoreAddon")
        return new MStoreAddon(app, router, screen.id());
    return placeholder(app, router, screen);
}

// The add-on pages delivered so far.
bool addonBuilt(const QString &page)
{
    return page == u"MAccountantMine" || page == u"MApiKeys" || page == u"MStoreAddon" || page == u"MDriveAddon"
           || page == u"MAIConnect" || page == u"MZapAddon";
}

// A draft opens in the editor; a new document starts in the wizard.
QWidget *editorView(AppModel &app, MRouter &router, const MScreen &screen)
{
    if (screen.text())
        return new MEditor(app, router, screen);
    return new MWizClient(app, router);
}

QString editorScreen(const MScreen &screen)
{
    return screen.text() ? QStringLiteral("MEditor") : QStringLiteral("MWizClient");
}

// The export has its screen; any other key opens the hub (on that report's sheet).
QWidget *reportsView(AppModel &app, MRouter &router, const MScreen &screen)
{
    if (screen.text() == u"export")
        return new MExport(app, router);
    return new MReports(app, router, screen);
}

QString reportsScreen(const MScreen &screen)
{
    return screen.text() == u"export" ? QStringLiteral("MExport") : QStringLiteral("MReports");
}

// What sets apart the screens of one case: nothing, the text payload after a
// prefix, or a rule.
struct Identity
{
    constexpr Identity() = default;
    constexpr Identity(MScreenCell::Rule made) : rule(made) {} // NOLINT: a rule is an identity

    QString of(const MScreen &screen) const
    {
        if (rule)
            return rule(screen);
        return prefix ? QString::fromLatin1(prefix) + screen.id() : QString();
    }

    const char *prefix = nullptr;
    MScreenCell::Rule rule = nullptr;
};

constexpr Identity noId;

constexpr Identity id(const char *prefix)
{
    Identity i;
    i.prefix = prefix;
    return i;
}

QString cpafileId(const MScreen &screen)
{
    return screen.id() + QLatin1Char('|') + screen.month();
}

// Only an online store's page is told apart by its kind.
QString storeId(const MScreen &screen)
{
    return addonScreen(screen) == u"MStoreAddon" ? screen.id() : QString();
}

struct ScreenRow
{
    MScreenCell screen;
    Identity identity;
    Factory factory;
};

#define MSCREEN_VIEW(kind, payload, title, navKey, screen, identity, factory, side) {screen, identity, factory},
constexpr ScreenRow SCREENS[] = {MSCREEN_TABLE(MSCREEN_VIEW)};
#undef MSCREEN_VIEW
static_assert(std::size(SCREENS) == MScreen::KIND_COUNT);

const ScreenRow &row(const MScreen &screen)
{
    return SCREENS[int(screen.kind())];
}

} // namespace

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
    shown->show();
    Q_EMIT rebuilt(shown);
}

QString MScreenView::screenName(const MScreen &screen)
{
    return row(screen).screen.of(screen);
}

bool MScreenView::built(const MScreen &screen)
{
    // The not-built page is the whole screen of the routes that show it.
    if (row(screen).factory == &addonView)
        return addonBuilt(addonScreen(screen));
    return row(screen).factory != &placeholder;
}

QString MScreenView::identityKey(const MScreen &screen)
{
    return row(screen).identity.of(screen);
}

QWidget *MScreenView::build(AppModel &app, MRouter &router, const MScreen &screen)
{
    return row(screen).factory(app, router, screen);
}
