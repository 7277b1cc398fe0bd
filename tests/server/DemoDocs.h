#pragma once

#include "tests/server/ScriptedReply.h"

#include <QDate>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class DemoService;
class TestServer;
struct RecordedRequest;

// The demo business's documents and expenses, made once when installed and
// dated back from the day the server starts: a few hundred documents over two
// years of every type and status (late invoices, a voided receipt, a credited
// invoice, an imported original, a decided quote, a bounced delivery, a
// donation receipt), served newest first in pages with a cursor for older ones
// and searched by text; and expenses of every month with their totals.
//
//   GET /api/documents                     the first page, "more" and "next"
//   GET /api/documents?limit=N&before=C    the page after cursor C
//   GET /api/documents?q=TEXT              documents whose client, number, title
//                                          or a line holds the text (at most 50)
//   GET /api/expenses?from=D&to=D          the expenses dated within, with totals
//
// Only the first demo business has documents to begin with; besides its expenses,
// the law office and the landlord start with their own (DemoTradeExpenses), the
// others with none.
// Every document the demo makes (a draft saved, a document issued, one made by a
// sheet) is put here, into the one list its business's lists, pages and searches
// read, newest first by issue date. Handlers run on the server's thread; the
// documents change only through put(), drop(), add() and change(), which the
// demo's other parts call from their handlers on that thread (or before the
// server starts).
class DemoDocs
{
public:
    static constexpr int FIRST_PAGE = 100; // at least: the first page holds the last twelve months whole
    static constexpr int OLDER_PAGE = 120;  // when no limit is asked
    static constexpr int LIMIT_MOST = 2000; // at most, whatever the limit asked
    static constexpr int SEARCH_LIMIT = 50;

    void install(TestServer &server, const DemoService &demo);

    // The expense classes every business starts with, by id, in the classes page's
    // order, and the name of one ("office": "ציוד משרדי"); an id the demo does not
    // seed names itself.
    static const QStringList &classIds();
    static QString className(const QString &categoryId);
    // What an issued invoice (or proforma) still waits for, in its own currency's
    // agorot: its total less what was paid of it and what its credit notes took
    // back; 0 for any other document.
    static qint64 openOf(const QJsonObject &document);
    // What the credit notes made from the document took back of it, in its own
    // currency's agorot: the credit notes its "related" names (kept on the
    // document, answered with its detail).
    // An invoice-receipt a credit note cancelled: the credit note takes back its
    // income, not the money it took, which the client is owed back.
    static bool creditedAfterPaid(const QJsonObject &document);
    // What the client paid on a tax invoice or an invoice-receipt beyond what its
    // credit notes left of it, in its currency's agorot: money the client is owed back,
    // which its general balance counts as money not applied.
    static qint64 owedBackOf(const QJsonObject &document);
    static qint64 creditedOf(const QJsonObject &document);
    // The same of a business's document as its lists hold it (0 for an id they lack).
    qint64 creditedOf(const QString &business, const QString &id) const;
    // What the documents a credit note credits have left to credit, in agorot: each
    // issued one's total less the credit notes already issued for it, a cancelled one
    // nothing; nothing when it credits none the business holds.
    std::optional<qint64> creditRoom(const QString &business, const QJsonObject &note) const;
    // Names the issued credit note among the related documents of the document it
    // was made from (its "basedOnId"), or of each invoice a credit note for several
    // names ("creditOf"), with what it took off that one, or takes it off them when
    // it no longer stands; each then waits for that much less. False when the note is
    // made from no document of the business.
    bool credit(const QString &business, const QJsonObject &note);
    // An amount of a document in shekel agorot, at its rate.
    static qint64 inShekels(const QJsonObject &document, qint64 agorot);
    // Each client's "openTotal" and "generalTotal" as a clients list gives them, in
    // one pass over the business's documents: what it owes, in shekels, and that less
    // the money its receipts took and applied to no document yet (below zero when it
    // paid ahead). A client without documents owes nothing.
    QHash<QString, QJsonObject> figuresByClient(const QString &business) const;
    QJsonObject clientFigures(const QString &business, const QString &clientId) const;
    // The figures of what a client owes (0 for one owing nothing) and the money its
    // receipts applied to no document, both in shekel agorot.
    static QJsonObject figuresOf(qint64 open, qint64 unapplied);
    // The client with those figures on it.
    static QJsonObject withFigures(QJsonObject client, const QJsonObject &figures);

    // The first business's documents newest first, and its expenses oldest first.
    const QList<QJsonObject> &documents() const { return docs; }
    const QList<QJsonObject> &expenses() const { return costs; }
    // A business's expenses, oldest first: the first business's above, the law
    // office's and the landlord's their trades' and another's those its user saved (it
    // starts with none).
    const QList<QJsonObject> &expensesOf(const QString &business) const;
    // A business's documents, newest first.
    const QList<QJsonObject> &documentsOf(const QString &business) const;
    // Makes the documents another part keeps for the business (the landlord's
    // leases') on the first read of its documents, whoever reads first: the lists,
    // the search, home, the widget, the reports, the accountant's files. `make` runs
    // once and may itself read and write the documents.
    void makeOnFirstRead(const QString &business, std::function<void()> make);
    // A new document of the first business, listed before the documents of earlier days.
    void add(const QJsonObject &document);
    // Adds a business's document, or replaces the one of its id, placed by its
    // issue date (a draft without one: today) among the documents of other days.
    void put(const QString &business, const QJsonObject &document);
    // Takes a business's document out of its list; false when there was none.
    bool drop(const QString &business, const QString &id);
    // Adds many documents of a business at once (an import), newest first, each
    // after the documents of its day already there; and takes those of the ids out.
    void putMany(const QString &business, const QList<QJsonObject> &newestFirst);
    void dropMany(const QString &business, const QSet<QString> &ids);
    // The same for a business's expenses, oldest first.
    void putExpenses(const QString &business, const QList<QJsonObject> &oldestFirst);
    void dropExpenses(const QString &business, const QSet<QString> &ids);
    // Puts the first business's documents in order of issue date, newest first
    // (documents of one day keep their order).
    void sortByDate();
    // Edits the documents in place (the demo's links and unlinking).
    void change(const std::function<void(QList<QJsonObject> &)> &edit)
    {
        ++changes;
        edit(docs);
        openAgain(docs);
    }
    // Edits a business's documents in place, newest first.
    void changeDocumentsOf(const QString &business, const std::function<void(QList<QJsonObject> &)> &edit);
    // Edits the expenses in place, oldest first (the expense writes).
    void changeExpenses(const std::function<void(QList<QJsonObject> &)> &edit)
    {
        ++changes;
        edit(costs);
    }
    // Edits a business's expenses in place, oldest first: a write in one business
    // never reaches another's.
    void changeExpensesOf(const QString &business, const std::function<void(QList<QJsonObject> &)> &edit);
    // Grows with every change to the documents or the expenses: a reader that
    // derives figures from them works them out again only when it has moved.
    quint64 revision() const { return changes; }
    // The first business's document or expense of that id (the first of an id), through
    // an index of ids made again once the records changed: the bank's rows and the
    // books look theirs up one by one, many times a read. Null when there is none.
    const QJsonObject *documentById(const QString &id) const;
    const QJsonObject *expenseById(const QString &id) const;

private:
    // A credited invoice says what it still waits for as "openAmount" (its total less
    // its paid total no longer tells it): worked out again whenever the documents
    // change, whoever changed what was paid of it.
    static void openAgain(QJsonObject &document);
    static void openAgain(QList<QJsonObject> &list);
    ScriptedReply documentList(const RecordedRequest &request) const;
    ScriptedReply expenseList(const RecordedRequest &request) const;

    const DemoService *demo = nullptr;
    QList<QJsonObject> docs;
    QHash<QString, QList<QJsonObject>> others; // the other businesses' documents
    mutable QHash<QString, std::function<void()>> unmade; // by business, until its first read
    QList<QJsonObject> costs;
    // By business, all but the first. The law office's and the landlord's own are made
    // on the first read or write of that business's expenses (most runs of the demo
    // never open them), dated from the day the demo installed.
    mutable QHash<QString, QList<QJsonObject>> otherCosts;
    mutable QHash<QString, QDate> tradesUnmade;
    void makeTrade(const QString &business) const;
    quint64 changes = 0;
    struct IdIndex
    {
        quint64 revision = ~quint64(0);
        QHash<QString, qsizetype> at;
    };
    mutable IdIndex docIndex, costIndex;
    const QJsonObject *byId(const QList<QJsonObject> &records, IdIndex &index, const QString &id) const;
};
