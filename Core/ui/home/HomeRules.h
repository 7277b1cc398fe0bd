#pragma once

#include "Core/Decimal.h"
#include "Core/LocalDate.h"
#include "Core/data/ClientFrequency.h"
#include "Core/data/ClientsAt.h"
#include "Core/data/records/Catalog.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/Doc.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The home screen's rules that need no widget: how many rows the two upper cards
// show, which rows they list, the search keys of a card, the chart's axis and
// short amounts and the percentages of the lower cards. Pure; main thread or any.

// The search state of one home card: open in its title row, the query as typed and
// the row chosen with the arrow keys (from 0, display order).
struct CardSearch
{
    bool open = false;
    QString q;
    std::optional<qint64> at;

    // Open with a query that is not blank once its quote marks are dropped.
    bool searching() const;

    friend bool operator==(const CardSearch &, const CardSearch &) = default;
};

// The keys a card's search field handles itself.
enum class CardKey { down, up, enter, escape };

// What a key did to the search: whether the field consumed it, and the row to
// open (Return only).
struct CardKeyResult
{
    bool handled = false;
    std::optional<qint64> pick;
};

// Applies a key to the search state, given the number of rows the card lists now.
// Down and Up move the choice without wrapping (Up from the first row gives the
// arrows back to the text field); Return opens the chosen row (the first when none,
// the last when the choice lies past it); Escape clears the query, then closes.
CardKeyResult cardSearchKey(CardSearch &s, CardKey key, qint64 found);

// The query changed (typing, or Escape on a query): the choice goes.
void cardSearchTyped(CardSearch &s, const QString &q);

// What the clients card reads of a list of documents, per client, in one pass:
// where its last document lies (HomeRules::lastDocs), what it owes
// (HomeRules::balances), and the clients whose last document has a date, latest
// first. Worked out with the home's board, so for a long list in the pool job
// that decodes it. Any thread.
struct HomeClientDocs
{
    struct Of
    {
        qsizetype last = -1;         // the position of the last document; -1 when none has an issue date
        std::optional<Decimal> owed; // absent when nothing is open
    };
    QHash<QString, Of> byClient;
    QList<qsizetype> byLatest; // the positions of the last documents that have a date, the latest first (ties in no set order)

    static HomeClientDocs of(const QList<Doc> &docs);
};

// What the clients card reads of the client list outside a search, worked out
// once for a list where it is decoded: where each client not archived lies by
// its id, and the first rows by number. Any thread.
struct HomeClientsIndex
{
    static constexpr qsizetype ROWS = 8; // the most rows HomeRules::fitRows gives

    QList<Client> clients;            // the list it was worked out for, held shared
    ClientPlaces active;              // where each client lies by its id, archived clients left out
    bool unique = true;               // no two clients not archived share an id
    QList<qsizetype> byNumber;        // the first ROWS positions not archived, greatest number first, ties in order
    qint64 count = 0;                 // the clients not archived

    static HomeClientsIndex of(const QList<Client> &clients);
    bool serves(const QList<Client> &list) const;
};

namespace HomeRules {

// Rows of the two upper cards for the visible page height: 8 without a height, else
// (h - 401) / 57.5 truncated, kept within 2 to 8.
qint64 fitRows(qreal pageHeight);

// The catalog's document type signs; a repeated key keeps its first sign.
QHash<QString, qint64> signsOf(const std::optional<Catalog> &catalog);

// The documents card: non-drafts newest first (issue moment, then number), the
// first `rows`, or while searching the first six that match the query.
QList<Doc> docsCardRows(const QList<Doc> &source, const CardSearch &s, qint64 rows);
// The same from the order newestFirst gave for that source.
QList<Doc> docsCardRows(const QList<Doc> &source, const QList<qsizetype> &order, const CardSearch &s, qint64 rows);
// The non-drafts of source in the documents card's order, as positions in it;
// worked out once for a list, it serves every query.
QList<qsizetype> newestFirst(const QList<Doc> &source);

// The clients card: while searching, the first six matching clients (archived ones
// left out) in the match order; otherwise the frequent clients, else the active
// clients by number greatest first, the first `rows`.
QList<Client> clientsCardRows(const QList<Client> &clients, const FreqMap &freq, const QList<Doc> &docs,
                              const CardSearch &s, qint64 rows, qint64 now);
// The same rows outside a search from the two lists' indexes (`of` worked out
// from docs), without a pass over either list; nothing when the indexes cannot
// tell (clients sharing an id, more rows than HomeClientsIndex::ROWS).
std::optional<QList<Client>> clientsCardRows(const HomeClientsIndex &clients, const QList<Doc> &docs,
                                             const HomeClientDocs &of, const FreqMap &freq, qint64 rows, qint64 now);

// Each client's latest non-draft document with an issue date; ties keep the first.
QHash<QString, Doc> lastDocs(const QList<Doc> &docs);
// What each client owes in shekels over issued payable documents; no entry when
// nothing is open.
QHash<QString, Decimal> balances(const QList<Doc> &docs);
// The same two for the given clients alone (the rows a card shows).
QHash<QString, Doc> lastDocs(const QList<Doc> &docs, const QList<Client> &of);
QHash<QString, Decimal> balances(const QList<Doc> &docs, const QList<Client> &of);
// The same two from the documents' index (`index` worked out from docs).
QHash<QString, Doc> lastDocs(const QList<Doc> &docs, const HomeClientDocs &index, const QList<Client> &of);
QHash<QString, Decimal> balances(const HomeClientDocs &index, const QList<Client> &of);

// "DD/MM/YYYY" of an ISO date text, or "—" when it does not read.
QString shortDate(const std::optional<QString> &iso);

// The chart's axis top: the first of 1, 2, 4, 5, 8, 10 times the power of ten at
// or below x that reaches x (x of at least 1).
double niceTop(double x);
// An axis value cut short: "2M", "20K", "950".
QString shortAmount(double x);

// The decimal's value as a double, 0 when its text does not read as one.
double toDouble(const Decimal &d);

// The ageing legend's whole percentage of part in total; "0" when total is not positive.
QString pct(const Decimal &part, const Decimal &total);
// The main clients' percentage: whole from 10 up, else one decimal without ".0".
QString pctText(const Decimal &part, const Decimal &total);

// Days late of a charge row: today minus its due date (else issue date); none
// when neither reads.
std::optional<qint64> daysLate(const Doc &doc, const LocalDate &today);

} // namespace HomeRules
