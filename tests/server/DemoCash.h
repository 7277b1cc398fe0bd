#pragma once

#include "tests/server/ScriptedReply.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QDate;
class TestServer;
struct RecordedRequest;

// The demo's bank, in Hebrew, for the first business (the others have none):
//
//   GET  /api/bank/accounts                  two accounts (Bank Hapoalim and Leumi)
//   GET  /api/bank/transactions              about 300 transactions over the last
//                                            year, newest first, filtered by from, to,
//                                            accounts, status, class, type and q, paged
//                                            by offset and limit, with the filter's
//                                            count, sums and days
//   GET  /api/bank/transactions/<id>/suggest an open invoice (or part payments) for a
//                                            credit, receipts to link, expenses for a debit
//   POST /api/bank/transactions/<id>         a change: documentId, expenseId (null
//                                            unlinks), handled, classification; a
//                                            transaction whose name holds "נעול" refuses
//   GET  /api/bank/transactions.csv          the filtered list as CSV with its file name
//
// Some transactions are documented, linked to expenses, handled, personal, carry
// drafts or cheques, so every state of the page shows.
class DemoCash
{
public:
    using BusinessOf = std::function<std::optional<QString>(const RecordedRequest &)>;
    void install(TestServer &server, BusinessOf businessOf, QString business);

    static constexpr int COUNT = 300;
    // Today's balance of the business account (Bank Hapoalim 12-600-123456), in
    // agorot, when no books tell theirs.
    static constexpr qint64 BUSINESS_BALANCE = 8432150;
    // The business account's balance today as the business's books come to it,
    // asked at every read of the bank, so what the books pay or take in since (a
    // day moved on, a record written) shows there too: the running balances of the
    // account's transactions follow it.
    std::function<qint64()> booksBalance;
    // Payer names remembered for clients (name -> client id); the suggestions say so.
    QHash<QString, QString> payers;
    // The business's own document of an id (one issued in the demo), for a link to
    // name it as its list does; nothing when there is none.
    std::function<std::optional<QJsonObject>(const QString &id)> documentOf;
    // The business's issued receipts, newest first: the newest that no transaction
    // is linked to are offered for linking as well.
    std::function<QList<QJsonObject>()> receipts;
    // The business's client a payer's name names (the client's name within it);
    // nothing when none does.
    std::function<std::optional<QJsonObject>(const QString &payer)> clientNamed;
    static constexpr int OWN_RECEIPTS_OFFERED = 3;
    // The business's transactions dated within a range that nothing took care of
    // yet: no document or expense linked, not marked handled, not set aside as personal.
    qint64 openWithin(const QDate &from, const QDate &to) const;

private:
    bool mine(const RecordedRequest &request) const;
    QList<QJsonObject> filtered(const RecordedRequest &request) const;
    ScriptedReply accounts(const RecordedRequest &request) const;
    ScriptedReply page(const RecordedRequest &request) const;
    ScriptedReply suggest(const RecordedRequest &request) const;
    // What the suggestions offer for a transaction (the answer of …/suggest).
    QJsonObject suggestionsFor(const QJsonObject &t) const;
    // The document a link names: the business's own, else one the transaction's
    // suggestions offered; empty when neither knows the id.
    QJsonObject linkedDocument(const QJsonObject &t, const QString &id) const;
    // The newest issued receipts no transaction is linked to (at most OWN_RECEIPTS_OFFERED).
    QList<QJsonObject> ownReceipts() const;
    ScriptedReply change(const RecordedRequest &request);
    ScriptedReply csv(const RecordedRequest &request) const;
    QJsonObject tx(const QString &id) const;

    BusinessOf businessOf;
    QString business;
    QList<QJsonObject> txs; // newest first
    QHash<QString, int> index;
    // Takes the books' balance as the bank is read.
    void settle();
    qint64 businessBalance = BUSINESS_BALANCE;
};
