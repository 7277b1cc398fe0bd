#pragma once

#include "Core/Decimal.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/Doc.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The client page's rules, pure and safe on any thread: its tabs, the documents
// tab's figures and month groups, picking, and what the pick bar offers.

struct ClientTab
{
    QString key;
    QString title; // Hebrew source text

    friend bool operator==(const ClientTab &, const ClientTab &) = default;
};

// "docs"; "rent" and "lease" with leases or rental drafts; "checks" with a lease
// paid by cheques; then "contact", "notes", "overview".
QList<ClientTab> clientTabs(bool hasLeaseOrDraft, bool chequeLease);

// A document's amount in shekels: unchanged for "ILS", else at its rate.
Decimal inShekels(const Doc &doc, const Decimal &amount);

// The documents tab worked out from the client's documents.
struct ClientDocsView
{
    QList<Doc> allDocs;   // newest first: date key (issue date, else today) then number, higher first
    QList<Doc> nonDraft;  // allDocs without drafts
    bool hasDrafts = false;
    QList<Doc> listDocs;  // allDocs while drafts are shown, else nonDraft
    Decimal income;       // "סה״כ הכנסות"
    Decimal received;     // "סה״כ תקבולים": paid on the documents that take money, not on the invoices they pay
    Decimal open;         // open charges
    Decimal diff;         // the client's openTotal less its generalTotal, 0 without one
    QHash<QString, Decimal> receivedByMonth;
    QList<std::pair<QString, QList<Doc>>> groups; // by month key (YYYY-MM), newest month first

    // signs: the catalogue's sign per type key (empty: no catalogue).
    static ClientDocsView of(const QList<Doc> &docs, bool showDrafts, bool patur, const QHash<QString, int> &signs,
                             const std::optional<Client> &client, const QString &today);
};

// The date key of a document: its issue date, else today.
QString docDateKey(const Doc &doc, const QString &today);

// The pickable documents (no drafts) sorted newest first, as the list shows them.
QList<Doc> clientPickRows(const QList<Doc> &docs, const QString &today);

enum class PickLevel { off, some, on };
PickLevel pickLevel(const QList<Doc> &docs, const QSet<QString> &picked);
// Unpicks all of them when all are picked, else picks them all.
QSet<QString> pickGroupOf(const QList<Doc> &docs, QSet<QString> picked);
// One row's pick box: with shift and a known anchor, the range between the
// anchor and the document (both in rows) takes the clicked one's new state;
// otherwise the document alone flips.
QSet<QString> pickOneOf(const QString &id, bool shift, const std::optional<QString> &anchor,
                        const QList<Doc> &rows, QSet<QString> picked);

// What the pick bar offers for the picked documents.
struct PickOffer
{
    std::optional<QString> linkText;
    std::optional<QList<Doc>> receiptDocs;
    bool creditOk = false;
    bool download = false;

    bool anyOffer() const { return linkText || receiptDocs || creditOk; }
};
PickOffer pickOffer(const QList<Doc> &picked, const QSet<QString> &permissions, bool patur);

// The figure box's text: the amount as money in shekels without the sign, split at
// its first "." into the large and the small piece (none: the whole text large).
QStringList statPieces(const Decimal &amount);
