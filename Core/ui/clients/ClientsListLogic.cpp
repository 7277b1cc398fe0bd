#include "Core/ui/clients/ClientsListLogic.h"

#include "Core/data/ClientSearch.h"
#include "Core/data/Csv.h"
#include "Core/data/DateTexts.h"
#include "Core/ui/docs/DocStatus.h"

#include <QStringList>

#include <algorithm>
#include <vector>

bool clientInactive(const Client &client)
{
    return client.status == u"archived";
}

namespace {

// The positions in `all` of the candidates, inactive ones only with
// `withInactive`: the active ones, then the inactive ones, each in the list's order.
QList<qsizetype> candidatesAt(const QList<Client> &all, const QString &query, bool withInactive)
{
    const bool blank = searchBare(query).trimmed().isEmpty();
    const ClientQuery search(blank ? QString() : query);
    QList<qsizetype> active;
    std::vector<qsizetype> inactive;
    active.reserve(all.size());
    for (qsizetype i = 0; i < all.size(); ++i) {
        const Client &c = all.at(i);
        if (!blank && !search.matches(c))
            continue;
        if (!clientInactive(c))
            active.append(i);
        else if (withInactive)
            inactive.push_back(i);
    }
    active.append(QList<qsizetype>(inactive.begin(), inactive.end()));
    return active;
}

// The candidates. The kept clients are copied once into a list of their number
// (a list of thousands is not grown copy by copy nor joined from two), and the
// given list itself is handed back, shared, when it keeps them all in its order.
QList<Client> candidates(const QList<Client> &all, const QString &query, bool withInactive)
{
    const QList<qsizetype> at = candidatesAt(all, query, withInactive);
    if (at.size() == all.size() && std::is_sorted(at.cbegin(), at.cend()))
        return all; // every client, each at its own place
    QList<Client> out;
    out.reserve(at.size());
    for (const qsizetype i : at)
        out.append(all.at(i));
    return out;
}

} // namespace

QList<Client> clientCandidates(const QList<Client> &all, const QString &query)
{
    return candidates(all, query, true);
}

QList<Client> shownClients(const QList<Client> &all, const QString &query, bool inactive)
{
    const bool typed = !query.trimmed().isEmpty();
    return candidates(all, query, inactive || typed);
}

QList<qsizetype> shownClientsAt(const QList<Client> &all, const QString &query, bool inactive)
{
    const bool typed = !query.trimmed().isEmpty();
    return candidatesAt(all, query, inactive || typed);
}

QList<Client> exportedClients(const QList<Client> &all, const QString &query, bool inactive)
{
    return candidates(all, query, inactive);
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
            bal[client] += d.currency == u"ILS" ? open : open * d.rare().currencyRate;
    }
}

QString clientDateText(const QString &iso)
{
    const auto date = parseIso(iso);
    if (!date)
        return QStringLiteral("—");
    return pad0(date->dayOfMonth(), 2) + u'/' + pad0(date->monthValue(), 2) + u'/' + pad0(date->year(), 4);
}
