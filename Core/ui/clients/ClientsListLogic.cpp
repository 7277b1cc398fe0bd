#include "Core/ui/clients/ClientsListLogic.h"

#include "Core/data/ClientSearch.h"
#include "Core/data/Csv.h"
#include "Core/data/DateTexts.h"
#include "Core/ui/docs/DocStatus.h"

#include <QStringList>

bool clientInactive(const Client &client)
{
    return client.status == u"archived";
}

QList<Client> clientCandidates(const QList<Client> &all, const QString &query)
{
    const bool blank = searchBare(query).trimmed().isEmpty();
    const ClientQuery search(blank ? QString() : query);
    QList<Client> active;
    QList<Client> inactive;
    for (const Client &c : all) {
        if (!blank && !search.matches(c))
            continue;
        (clientInactive(c) ? inactive : active).append(c);
    }
    return active + inactive;
}

QList<Client> shownClients(const QList<Client> &all, const QString &query, bool inactive)
{
    const bool typed = !query.trimmed().isEmpty();
    QList<Client> out = clientCandidates(all, query);
    if (!inactive && !typed)
        out.removeIf([](const Client &c) { return clientInactive(c); });
    return out;
}

QList<Client> exportedClients(const QList<Client> &all, const QString &query, bool inactive)
{
    QList<Client> out = clientCandidates(all, query);
    if (!inactive)
        out.removeIf([](const Client &c) { return clientInactive(c); });
    return out;
}

QByteArray clientsCsv(const QList<Client> &clients)
{
    Csv::Table table({QStringLiteral("שם"), QStringLiteral("מספר עוסק"), QStringLiteral("דוא״ל"), QStringLiteral("טלפון"),
                      QStringLiteral("עיר")});
    for (const Client &c : clients) {
        table.add({Csv::text(c.name), Csv::text(c.taxId), Csv::text(c.email), Csv::text(c.phone),
                   Csv::text(c.address.city)});
    }
    return table.bytes();
}

ClientStats ClientStats::of(const QList<Doc> &docs)
{
    ClientStats s;
    s.add(docs);
    return s;
}

void ClientStats::add(const QList<Doc> &docs)
{
    for (const Doc &d : docs) {
        if (d.status == u"draft" || !d.clientId || d.clientId->isEmpty())
            continue;
        const QString &client = *d.clientId;
        if (d.issueDate && !d.issueDate->isEmpty()) {
            const QString &date = *d.issueDate;
            auto at = last.find(client);
            if (at == last.end() || at->issueDate < date)
                last.insert(client, Last{d.id, d.typeName, date, d.number, d.numberText});
            auto from = first.find(client);
            if (from == first.end())
                first.insert(client, date);
            else if (date < *from)
                *from = date;
        }
        const Decimal open = openAmountOf(d);
        if (open > Decimal())
            bal[client] += d.currency == u"ILS" ? open : open * d.currencyRate;
    }
}

QString clientDateText(const QString &iso)
{
    const auto date = parseIso(iso);
    if (!date)
        return QStringLiteral("—");
    return pad0(date->dayOfMonth(), 2) + u'/' + pad0(date->monthValue(), 2) + u'/' + pad0(date->year(), 4);
}
