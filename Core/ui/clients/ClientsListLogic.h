#pragma once

#include "Core/Decimal.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/Doc.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The clients list's rules, pure and safe on any thread: which clients it shows
// and exports, the per-client figures worked out from the business's documents,
// and the CSV file of the export.

// A client the business stopped working with ("archived").
bool clientInactive(const Client &client);

// The clients a search brings: all of them for a blank query (white space and
// quote marks only), else those clientMatches() finds; active ones first, each
// group in the given order.
QList<Client> clientCandidates(const QList<Client> &all, const QString &query);

// The table's rows: the candidates, inactive ones only while `inactive` is on or
// a search is typed.
QList<Client> shownClients(const QList<Client> &all, const QString &query, bool inactive);
// The same rows as their positions in `all`: a page of thousands shows them
// without a copy of each.
QList<qsizetype> shownClientsAt(const QList<Client> &all, const QString &query, bool inactive);

// The export's clients: the candidates, inactive ones only while `inactive` is on
// (a typed search does not bring them into the file).
QList<Client> exportedClients(const QList<Client> &all, const QString &query, bool inactive);

// "clients.csv": the header, then name, tax id, e-mail, phone and city per client,
// every field quoted (Core/data/Csv.h).
QByteArray clientsCsv(const QList<Client> &clients);

// The figures of every client, keyed by client id, from one list of documents:
//   last   the latest document by issue date (text order; of equal dates the one
//          met first), drafts and documents without client or date left out
//   first  the earliest issue date of those documents (the joining date)
//   bal    the open amounts in shekels (foreign ones at their rate) of issued
//          payable documents, only amounts above 0
struct ClientStats
{
    // What the list shows of a client's last document.
    struct Last
    {
        QString id;
        QString typeName;
        QString issueDate;
        std::optional<qint64> number;
        std::optional<QString> numberText;
    };

    QHash<QString, Last> last;
    QHash<QString, QString> first;
    QHash<QString, Decimal> bal;

    static ClientStats of(const QList<Doc> &docs);
    // Adds more documents (an older page) as if they had followed the earlier ones.
    void add(const QList<Doc> &docs);

    Decimal balanceOf(const QString &clientId) const { return bal.value(clientId); }
};

// DD/MM/YYYY of an ISO date, "—" when it does not read as one.
QString clientDateText(const QString &iso);
