#pragma once

#include "tests/server/DemoBooks.h"
#include "tests/server/ScriptedReply.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class QDate;
class TestServer;
struct RecordedRequest;

// The demo's bank, in Hebrew, for the first business (the others have none):
//
//   GET  /api/bank/accounts                  two accounts (Bank Hapoalim and Leumi)
//   GET  /api/bank/transactions              the business account's movements as
//                                            the books keep its bank, and a year of
//                                            the private account's, newest first,
//                                            filtered by from, to, accounts, status,
//                                            class, type and q, paged by offset and
//                                            limit, with the filter's count, sums and days
//   GET  /api/bank/transactions/<id>/suggest the business's open invoices (or part
//                                            payments) for a credit, its receipts to
//                                            link, its expense records for a debit
//   POST /api/bank/transactions/<id>         a change: documentId, expenseId (null
//                                            unlinks), handled, classification; a
//                                            transaction whose name holds "נעול" refuses
//   GET  /api/bank/transactions.csv          the filtered list as CSV with its file name
//
// The business account (Bank Hapoalim 12-600-123456) is the books' bank: one
// movement for each line of the bank's ledger up to today, linked to the document
// or expense record its entry books, and one for each bank line the books do not
// hold yet (clients' transfers and cheque deposits no receipt records yet, fees,
// the loan, tax advances…). Its running balance ends at the books' bank balance.
// A link, a mark or an unlink of a line not in the books is the books' own change
// (their bank screen shows it); one of a movement their entries make is kept here.
class DemoCash
{
public:
    using BusinessOf = std::function<std::optional<QString>(const RecordedRequest &)>;
    void install(TestServer &server, BusinessOf businessOf, QString business);

    // The private account's (Leumi) transactions over the year.
    static constexpr int PERSONAL_COUNT = 100;
    // The books' side, asked at every read and write of the bank: the business
    // account's movements newest first (DemoBooks::bankMoves()) and its balance
    // today, and the changes of a line not in the books.
    std::function<QList<DemoBooks::BankMove>()> booksMoves;
    std::function<qint64()> booksBalance;
    std::function<bool(const QString &line, const QString &documentId, const QString &expenseId)> linkLine;
    std::function<bool(const QString &line)> unlinkLine;
    std::function<bool(const QString &line, const QJsonObject &marks)> markLine;
    // Payer names remembered for clients (name -> client id); the suggestions say so.
    QHash<QString, QString> payers;
    // The business's documents (newest first) and expense records, and one of an
    // id; nothing when there is none.
    std::function<QList<QJsonObject>()> documents;
    std::function<QList<QJsonObject>()> expenses;
    std::function<std::optional<QJsonObject>(const QString &id)> documentOf;
    std::function<std::optional<QJsonObject>(const QString &id)> expenseOf;
    // The business's client a payer's name names (the client's name within it);
    // nothing when none does.
    std::function<std::optional<QJsonObject>(const QString &payer)> clientNamed;
    // Besides the payer's own, the newest issued receipts no bank line is matched
    // to are offered for linking.
    static constexpr int OWN_RECEIPTS_OFFERED = 3;
    // The business's transactions dated within a range that nothing took care of
    // yet: no document or expense linked, not marked handled, not set aside as personal.
    qint64 openWithin(const QDate &from, const QDate &to);
    // Of those, the payments that came in: each waits for an invoice.
    qint64 unbilledWithin(const QDate &from, const QDate &to);

private:
    bool mine(const RecordedRequest &request) const;
    QList<QJsonObject> filtered(const RecordedRequest &request) const;
    ScriptedReply accounts(const RecordedRequest &request) const;
    ScriptedReply page(const RecordedRequest &request) const;
    ScriptedReply suggest(const RecordedRequest &request) const;
    // What the suggestions offer for a transaction (the answer of …/suggest).
    QJsonObject suggestionsFor(const QJsonObject &t) const;
    // A document of the business as a transaction names it; empty when there is none.
    QJsonObject linkedDocument(const QString &id) const;
    QJsonObject linkedExpense(const QString &id) const;
    // The business account's movement as the page lists it, with its running balance.
    QJsonObject rowOf(const DemoBooks::BankMove &m, qint64 balance, const QHash<QString, QString> &drafts) const;
    // The documents and expense records a bank line is matched to or the page linked.
    QSet<QString> linkedIds() const;
    ScriptedReply change(const RecordedRequest &request);
    ScriptedReply csv(const RecordedRequest &request) const;
    QJsonObject tx(const QString &id) const;

    BusinessOf businessOf;
    QString business;
    QList<QJsonObject> personal; // the private account's, newest first
    QList<QJsonObject> txs;      // newest first
    QHash<QString, int> index;
    QHash<QString, DemoBooks::BankMove> moves; // the business account's, by id
    // The page's own changes to movements the books' entries make, by id: a
    // "document" or "expense" (null when unlinked), "handled", "classification".
    QHash<QString, QJsonObject> marks;
    // Reads the business account from the books again.
    void settle();
    qint64 businessBalance = 0;
};
