#pragma once

#include "Core/data/records/Client.h"
#include "Core/data/records/Doc.h"
#include "Core/data/records/Item.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the global search shows, worked out from lists already held: the rule a
// page's Hebrew title answers a query by, the hits of each kind with their limits,
// the texts of a document hit, and how a highlight moves over a list of hits. Pure
// functions; the translation in force is read where a text is translated.
namespace SearchLogic {

// Hits shown of each kind on the search page and in the top bar's drop-down.
inline constexpr qsizetype PAGE_CLIENTS = 8;
inline constexpr qsizetype PAGE_DOCS = 10;
inline constexpr qsizetype PAGE_ITEMS = 6;
inline constexpr qsizetype DROP_LIMIT = 5; // clients, documents and add-ons of the drop-down

// Whether a Hebrew title answers the query's search forms (searchQs): a form
// occurs in the title as stored (letter case kept), or in its translation in any
// case. The title is taken as stored, quote marks and all.
bool titleHit(const QString &title, const QStringList &forms);

// The clients shown for the query (visibleClients: not archived first), at most limit.
QList<Client> clients(const QList<Client> &all, const QString &query, qsizetype limit);
// The documents in the given order, drafts among them, that answer the query
// (docSearchHit), at most limit.
QList<Doc> docs(const QList<Doc> &all, const QString &query, qsizetype limit);
// The kind a document found is remembered by among the recent searches: "e" for
// a draft, which opens in the editor, "d" for any other, which opens on its page.
QString docKind(const Doc &doc);
// The first items that answer the query (matching), at most limit.
QList<Item> items(const QList<Item> &all, const QString &query, qsizetype limit);

// The document's number as shown: the server's text, else the number, else "טיוטה"
// (translated).
QString docNumber(const Doc &doc);
// The translated type name, " | " and the number: the title a recent entry keeps.
QString docHeading(const Doc &doc);
// The heading, " · " and the client's name: the hit's title.
QString docTitle(const Doc &doc);
// The issue date (dd/mm/yyyy, "—" when none reads), " · " and the shown total.
QString docSub(const Doc &doc);
// An item's price with VAT when it has one, else before VAT, in shekels.
QString itemPrice(const Item &item);

// Where the highlight goes on a move over `rows` hits: +1 to the next hit
// (from none to the first; the last stays), -1 to the previous one (from the
// first to none); nothing when there is no hit. Nothing wraps.
std::optional<int> moved(std::optional<int> at, int step, int rows);

} // namespace SearchLogic
