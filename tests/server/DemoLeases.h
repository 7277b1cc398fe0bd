#pragma once

#include "tests/server/DemoClock.h"
#include "tests/server/ScriptedReply.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TestServer;
struct RecordedRequest;

// A business's leases one by one, as the lease pane reads and changes them: the
// demo landlord's, seeded from its rentals page, or those another business makes
// in its rental form (it starts with none). For either: each lease of the rentals page with its year of months, documents, files
// and a rent change; ending and reopening, renewing, rent changes, month marks,
// the monthly automation switches, files added, fetched and removed, and cheque
// deposits, each making a draft of the lease's document for the month. The rent
// documents of the months and the receipts of the leases' cheques are real
// documents of the business. A month marked paid by hand gets its invoice-receipt,
// one marked not paid a credit of it, and a late month its open bill, which a
// receipt made from it pays (the rent getting its tax invoice); read on a
// later day, the leases run on to the calendar's month, each unpaid month late
// after its pay day. Each rent document's rent card names its lease and month and
// moves to another month of the lease:
//
//   GET /api/rentals/doc/<id>            the lease and month of a document ({} for
//                                        a document of no lease)
//   PUT /api/rentals/doc/<id>/month      {"period": "YYYY-MM"}, "" back to its own
//
// Kept per server run: a change shows on the next read of the lease.
class DemoLeases
{
public:
    using BusinessOf = std::function<std::optional<QString>(const RecordedRequest &)>;
    // The leases of `business`; `seeded`: it starts with the landlord's rentals page.
    DemoLeases(QString business, bool seeded);
    // Answers the requests of its business only.
    void install(TestServer &server, BusinessOf businessOf);
    // The lease as this part keeps it (null for no lease of the business), for the
    // parts that change the same record (tests/server/DemoTenantChecks.h).
    QJsonObject *record(const QString &id);
    // A tenant renamed in the client's card: its leases, and the documents they make
    // from now on, name it so.
    void renameClient(const QString &clientId, const QString &name);
    // The tenants the leases are of.
    QSet<QString> clientIds();

    // Where the leases' documents go for the document pages to read and issue.
    using SeedDocument = std::function<void(const QString &business, const QJsonObject &document,
                                            const QJsonArray &lines, const QJsonArray &payments)>;
    void setSeedDocument(SeedDocument seed) { seedDocument = std::move(seed); }
    // The number a document the leases issue takes in its type's series (taken by
    // the call), and the change of one they issued before (a bill paid or cancelled).
    using NextNumber = std::function<qint64(const QString &type)>;
    using ChangeDocument = std::function<void(const QString &id, const std::function<void(QJsonObject &)> &edit)>;
    void setNumbering(NextNumber next, ChangeDocument change)
    {
        nextNumber = std::move(next);
        changeDocument = std::move(change);
    }
    // A document of the business as it is now, for a lease to name its documents
    // (a receipt issued from its page since) as the business has them.
    using DocumentOf = std::function<std::optional<QJsonObject>(const QString &id)>;
    void setDocumentOf(DocumentOf of) { documentOf = std::move(of); }
    // The draft of a month's rent document that a deposit of its cheque leaves to
    // review and issue, put among the business's documents.
    QJsonObject monthDraft(const QJsonObject &lease, const QJsonObject &month, const QJsonValue &amount);
    // Whether this part changed the lease's months (a deposit or a mark), for the
    // rentals page to show the lease's own record.
    bool changedMonths(const QString &id) const { return changed.contains(id); }
    // A lease made in the rental form joins the seeded ones: kept here, it runs on
    // with the calendar, its late months billed, as theirs do. Answers its record.
    QJsonObject adopt(QJsonObject lease);
    // The lease's months after another part changed them (a cheque deposited or
    // taken back): each unpaid month late after its day, its bill open for what it
    // owes (dated today when `billToday`, else the day the rent fell due), and a
    // bill for rent no longer owed closed.
    void settle(QJsonObject &lease, bool billToday = false) { roll(lease, demoToday(), billToday); }
    // What the other parts keep of a lease beside its months (the extra charges
    // stopped or deleted): every answer that carries a lease shows it so.
    using Shown = std::function<QJsonObject(QJsonObject lease)>;
    void setShown(Shown s) { shown = std::move(s); }
    // The credit note that takes back an issued income document of a lease, giving
    // why; its reference, or none when the document is not issued income.
    using CreditDocument =
        std::function<std::optional<QJsonObject>(const QJsonObject &lease, const QString &docId, const QString &reason)>;
    void setCredit(CreditDocument c) { credit = std::move(c); }
    // A receipt of the business issued for open bills and invoices (the one it is
    // based on, then the ones it names) pays them in that order as far as its money
    // goes. A lease month's bill (of any month, one from before the lease was tracked
    // too): its open amount goes down by what it takes, closed once nothing is left,
    // and its month is paid as much, the receipt among its documents; a receipt is no
    // income, so the rent it took gets its tax invoice at once, based on the receipt
    // and paid by it, the month's income document. Any other invoice of the business
    // is paid as far as it owes, linked to the receipt, and is the tax document of
    // what it took. Once per receipt.
    void receiptIssued(const QJsonObject &receipt, const QStringList &bills);
    // The receipt cancelled or voided (its status, as the month's documents show it):
    // its months owe again what it paid (their bills open for it) and a credit note
    // takes back the tax invoice it was given; another invoice it paid owes that again.
    void receiptCancelled(const QString &receiptId, const QString &status);
    // A receipt naming no document whose title names a rent month of its tenant's
    // running lease ("שכר דירה, דצמבר 2026", as the editor's rent month writes it, or
    // the opening debt's "שכר דירה, חוב …") pays that month (a lease paid every few
    // months: the months of that payment), as `receiptIssued` pays the months of the
    // bills a receipt names: through the month's open bill, or the month itself while
    // it is not billed yet.
    bool namesMonth(const QJsonObject &receipt);
    // Whether a document of the list is one of the leases' months' (a bill a receipt
    // may pay), and whether the receipt paid any of them.
    bool holdsAny(const QStringList &docIds);
    bool paidLeases(const QString &receiptId) const { return receipts.contains(receiptId); }
    // A tax invoice naming no document whose title names a rent month of its
    // tenant's running lease, as the editor's rent month writes it (a new document
    // from the wizard), bills that month for what it still owes (a lease paid every
    // few months: the months of that payment): the month's own invoice, its open
    // amount what a receipt from it pays, so the month gets no second invoice and an
    // open bill of it closes. A receipt from it pays the month through it, and makes
    // no tax invoice of its own. Once per invoice; true when it billed a month.
    bool invoiceIssued(const QJsonObject &invoice);
    // The invoice cancelled: the months it billed owe on a bill of their own again.
    void invoiceCancelled(const QString &invoiceId);

private:
    QJsonObject *lease(const QString &id);
    // The id of the n-th document of a kind the leases make ("i" issued, "r" a
    // receipt's tax invoice, "d" a deposit's draft).
    QString docId(const char *kind, int n) const;
    // The lease as an answer carries it, and the answer of one.
    QJsonObject shownLease(const QJsonObject &lease) const;
    ScriptedReply answerWith(const QJsonObject &lease) const;
    std::optional<QString> leaseOfCheck(const QString &checkId);
    // Deposits, ending and reopening, renewals, rent changes and new files.
    std::optional<ScriptedReply> post(const RecordedRequest &r);
    std::optional<ScriptedReply> deposit(const QString &checkId);
    // A month marked paid or open by hand, or its mark taken back (an empty state).
    std::optional<ScriptedReply> mark(QJsonObject &lease, const QString &period, const QString &state);
    // The rent card of a document, and its move to another month.
    std::optional<ScriptedReply> docCard(const QString &docId);
    std::optional<ScriptedReply> moveDoc(const QString &docId, const QString &period);
    // The lease and the month whose documents hold the document.
    std::optional<std::pair<QString, QString>> docAt(const QString &docId);
    // A rent document of a lease's month, into the business's documents.
    void seedRentDoc(const QJsonObject &lease, const QJsonObject &month, const QJsonObject &doc,
                     const QJsonArray &payments = {});
    // The receipts of a lease's cheques, into the business's documents.
    void seedChequeReceipts(const QJsonObject &lease);
    // The tax invoices a shop's deposited cheques were given, into the business's documents.
    void seedChequeInvoices(const QJsonObject &lease);
    // The leases on the calendar's day: the months up to this one, each unpaid
    // month waiting until its day and late after it, its bill open for what it owes.
    void bringUpToDate();
    // The lease's documents named as the business has them now; true when one's
    // status moved (issued, cancelled).
    bool freshRefs(QJsonObject &lease) const;
    // `billToday`: the bills of rent already late are dated today, not its due day.
    void roll(QJsonObject &lease, const QDate &today, bool billToday = false);
    // The month's row of the ledger as it falls due, owing the rent in force then.
    static QJsonObject monthRow(const QJsonObject &lease, const QDate &first);
    // The ledger's last month ("" for none), the opening debt aside.
    static QString lastMonth(const QJsonObject &lease);
    // A month after the ledger's last one a receipt or an invoice may pay or bill
    // ahead of the calendar: the lease runs, the month is within the year the
    // editor's rent month offers and before the term's end. Made, it and the months
    // before it are in the ledger at once, each waiting for its day.
    static bool canMakeAhead(const QJsonObject &lease, const QString &period);
    static void makeAhead(QJsonObject &lease, const QString &period);
    // The months from a rent change's month on made to owe the rent in force then.
    void reprice(QJsonObject &lease, const QString &from);
    // The month's documents made to say what the month holds: its invoice-receipts
    // (with their credits) come to what it was paid, when `receipts`, and its open
    // bills to what it still owes. A bill is dated the day the rent fell due, or
    // today when a mark made the rent owed (`billToday`).
    void settleDocs(const QJsonObject &lease, QJsonObject &month, bool receipts, bool billToday);
    QJsonObject issueRentDoc(const QJsonObject &lease, const QJsonObject &month, const QString &type, qint64 amount,
                             const QString &date);

    QString business;
    bool seeded = false;
    BusinessOf businessOf;
    QHash<QString, QJsonObject> leases;
    QHash<QString, QString> fileNames; // file id → name, of every lease
    QHash<QString, QString> docHome;   // a moved document → the month it was made for
    struct Unmarked
    {
        QJsonObject cell;  // of the year
        QJsonObject month; // its row, empty when it had none
    };
    QHash<QString, Unmarked> unmarked; // "<lease>|<period>" → the month before its first mark
    QSet<QString> changed;             // leases whose months changed here
    struct ReceiptPart
    {
        QString lease, period, bill, invoice; // no lease: an invoice of no lease month
        qint64 amount = 0;
    };
    // The months the receipt's title names, in order, of the lease they are of: each
    // a month's open bill (the bill's id) or, not billed, the month (its period).
    struct Named
    {
        QString lease, period, bill;
    };
    QList<Named> monthsNamed(const QJsonObject &receipt);
    // What the receipt takes for an invoice of no lease month, paid and linked; none
    // when it is no open invoice of the business.
    std::optional<qint64> payOtherInvoice(const QString &receiptId, const QString &id, qint64 money);
    QHash<QString, QList<ReceiptPart>> receipts; // a receipt issued for bills → what it paid
    QHash<QString, QStringList> billedBy;        // an invoice that bills rent months → their leases
    // Whether the document is one the leases made themselves (never a user's invoice).
    bool ownDocument(const QString &id) const;
    // The receipt's payment of `take` of the invoice written on both, as "pays" and
    // "paidBy" links, the invoice's paid total up by it; a tax invoice takes that much
    // off what the receipt waits to invoice.
    void linkPayment(const QJsonObject &receipt, const QJsonObject &invoice, qint64 take);
    int nextFile = 1;
    int nextDraft = 1;
    int nextIssued = 1;
    QDate upTo; // the day the leases were last brought up to
    bool making = false; // the leases and their documents being made, on first use
    SeedDocument seedDocument;
    NextNumber nextNumber;
    ChangeDocument changeDocument;
    DocumentOf documentOf;
    CreditDocument credit;
    Shown shown;
};
