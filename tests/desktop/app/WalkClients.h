#pragma once

// What the demo businesses' walks share about clients: every client of the list is
// the client of the documents on its page.

#include "Core/data/ApiCore.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/records/Client.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/records/Doc.h"
#include "Core/Task.h"
#include "Core/ui/docs/DocStatus.h"

#include <QList>
#include <QSet>
#include <QString>

namespace WalkClients {

// A document's amount in shekels, at its own rate.
inline Decimal inShekels(const Doc &d, const Decimal &amount)
{
    return d.currency == u"ILS" ? amount : amount * d.rare().currencyRate;
}

// What the documents still wait for, in shekels, each rounded to the agora as the
// server's figures are.
inline Decimal openOf(const QList<Doc> &docs)
{
    Decimal open;
    for (const Doc &d : docs)
        open += WalkClients::inShekels(d, openAmountOf(d)).rounded(2);
    return open;
}

// Empty when one name stands for one client, each document on a client's page is
// named for that client and the open balance the list gives a client is what its
// issued documents there still wait for (in shekels, to the agora, as the server
// rounds); else what is wrong.
inline QString ownDocuments(ApiCore &api, const QList<Client> &clients)
{
    QString wrong;
    QSet<QString> names;
    for (const Client &c : clients) {
        if (names.contains(c.name))
            wrong += QStringLiteral("two clients named %1; ").arg(c.name);
        names.insert(c.name);
        const DocPage page = Async::waitFor(api.client<DocsApi>().documents(c.id));
        if (page.more)
            wrong += QStringLiteral("%1's page is not whole; ").arg(c.name);
        QList<Doc> issued;
        for (const Doc &d : page.items) {
            if (d.clientName != c.name)
                wrong += QStringLiteral("%1 on %2's page is %3's; ").arg(d.id, c.name, d.clientName);
            if (d.status != u"draft")
                issued.append(d);
        }
        const Decimal open = openOf(issued);
        if (c.openTotal && *c.openTotal != open)
            wrong += QStringLiteral("%1 owes %2 in the list, %3 on its page; ").arg(c.name, c.openTotal->toString(), open.toString());
    }
    return wrong;
}

} // namespace WalkClients
