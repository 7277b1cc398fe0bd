#pragma once

// What a client owes as each screen beyond the documents' own tells it, shared by
// the walks that move money between a client's documents: the client's page and
// card, the clients list, home, the widget's feed and the books' clients account.

#include "desktop/AppTestSupport.h"

#include "Core/LocalDate.h"
#include "Core/data/ApiCore.h"
#include "Core/data/api/BooksApi.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/HomeApi.h"
#include "Core/data/api/SettingsApi.h"
#include "Core/data/records/Catalog.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/RecordSupport.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/clients/ClientModel.h"
#include "Core/ui/clients/ClientPageLogic.h"
#include "Core/ui/home/HomeFigures.h"
#include "Core/ui/home/HomeRules.h"

#include <QString>
#include <QStringList>

namespace WalkOwed {

using namespace AppTest;

// Each screen's line, "<screen> <figure>", read afresh as a screen opened now reads it.
inline QStringList clientWaits(Fixture &f, AppModel &app, const QString &client)
{
    ApiCore &api = apiCoreOf(app);
    const LocalDate today = israelToday();
    QStringList shown;
    {
        ModelPtr<ClientModel> page(new ClientModel(app, client));
        page->load();
        if (!until([&] { return page->docs().has_value() && page->client().has_value() && f.server.waitForIdle(); }))
            return QStringList{QStringLiteral("no client page")};
        shown << QStringLiteral("client page ")
                     + plainAmount(ClientDocsView::of(*page->docs(), false, false, {}, page->client(), today.toString()).open);
        shown << QStringLiteral("client card ") + plainAmount(page->client()->openTotal.value_or(Decimal(-1)));
    }
    for (const Client &c : Async::waitFor(api.client<ClientsApi>().clientsAll()))
        if (c.id == client)
            shown << QStringLiteral("clients list ") + plainAmount(c.openTotal.value_or(Decimal(-1)));
    const DocPage docs = Async::waitFor(api.client<DocsApi>().documents(std::nullopt));
    const Catalog catalog = Async::waitFor(api.client<SettingsApi>().catalog());
    shown << QStringLiteral("home ")
                 + plainAmount(HomeFigures::of(docs.items, std::nullopt, 1, true, HomeRules::signsOf(catalog), today,
                                               false, false)
                                   .openSum);
    shown << QStringLiteral("widget ")
                 + plainAmount(Async::waitFor(api.client<HomeApi>().widgetSummary()).dec("open").value_or(Decimal(-1)));
    const JObj ledger = Async::waitFor(api.client<BooksApi>().bookLedger(QStringLiteral("a-clients"), today.year()));
    shown << QStringLiteral("books ") + plainAmount(Records::decimal(ledger, "closing"));
    return shown;
}

// The lines of `waits` each moved down by `by`.
inline QStringList lessBy(const QStringList &waits, const Decimal &by)
{
    QStringList less;
    for (const QString &line : waits)
        less << line.section(u' ', 0, -2) + u' ' + plainAmount(*Decimal::strict(line.section(u' ', -1)) - by);
    return less;
}

} // namespace WalkOwed
