#pragma once

#include "tests/server/ScriptedReply.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class TestServer;
struct RecordedRequest;

// The landlord's tenant cheques and extra charges. The leases paid by cheques
// carry a year of them (deposited, waiting, one returned on an issued receipt;
// receipts issued and in draft; a few waiting cheques from before receipts were
// made); a shop lease's deposit prepares a draft tax invoice. Every write changes
// the lease for the rest of the server's run and answers with it; the minus
// receipt of a cheque asks once for a verification code and is, like the receipts
// of the cheques, a document of the business. Any picture sent for
// reading comes back as a year of Leumi cheques, any bill as an electricity bill.
// Given the leases' own records (tests/server/DemoLeases.h), it changes those, so
// a lease read again and every answer here show the same cheques; a cheque it does
// not know is left to the other parts.
class DemoTenantChecks
{
public:
    using BusinessOf = std::function<std::optional<QString>(const RecordedRequest &)>;
    using LeaseOf = std::function<QJsonObject *(const QString &id)>;

    // The draft of the month's rent document a deposit leaves (the leases' own).
    using MonthDraft = std::function<QJsonObject(const QJsonObject &lease, const QJsonObject &month,
                                                 const QJsonValue &amount)>;

    // Whether another part changed the lease's months (its record shows then too).
    using Changed = std::function<bool(const QString &id)>;

    void install(TestServer &server, BusinessOf businessOf, LeaseOf records = {}, MonthDraft draft = {},
                 Changed changedElsewhere = {});
    // Where the receipt of cheques added to a lease goes: a draft among the business's
    // documents, with one payment per cheque.
    using SeedDocument = std::function<void(const QString &business, const QJsonObject &document,
                                            const QJsonArray &lines, const QJsonArray &payments)>;
    void setSeedDocument(SeedDocument seed) { seedDocument = std::move(seed); }
    // The number an issued document takes in its type's series (taken by the call).
    using NextNumber = std::function<qint64(const QString &type)>;
    void setNumbering(NextNumber next) { nextNumber = std::move(next); }
    // The leases' months made to follow a change of a cheque (their statuses and
    // bills); `billToday` dates the bills of rent the change made owed today.
    using Settle = std::function<void(QJsonObject &lease, bool billToday)>;
    void setSettle(Settle s) { settle = std::move(s); }
    // The credit note that takes back an issued income document of a lease (the tax
    // invoice of a deposited cheque come back from the bank), cancelling it; its
    // reference, or none when the document is not issued income.
    using CreditDocument = std::function<std::optional<QJsonObject>(const QJsonObject &lease, const QString &docId)>;
    void setCredit(CreditDocument c) { credit = std::move(c); }
    // The number after the last receipt issued on the leases' cheques: where the
    // business's receipt series goes on.
    qint64 nextReceiptNumber();
    // The rentals page with the leases changed here in place of the made ones.
    QJsonObject overlay(QJsonObject page) const;
    // The lease with its cheques, charges and months as changed here; given the
    // leases' own records, with their months and their term (start, end, ended,
    // past its end) as the records keep them.
    QJsonObject apply(QJsonObject lease) const;

private:
    std::optional<ScriptedReply> checkWrite(const RecordedRequest &request);
    std::optional<ScriptedReply> leaseWrite(const RecordedRequest &request);
    std::optional<ScriptedReply> editCheck(const RecordedRequest &request);
    std::optional<ScriptedReply> removeCheck(const RecordedRequest &request);
    QJsonObject *leaseOf(const QString &id);
    // The lease holding the cheque and the cheque's place in it.
    std::optional<std::pair<QString, int>> findCheck(const QString &checkId);
    QJsonObject newDoc(const QString &type, const QString &status, const QString &amount);
    void seedReceipt(const QJsonObject &lease, const QJsonObject &receipt, const QJsonArray &cheques);
    // A tax invoice this part leaves as a draft (a deposit's, a charge's), among the
    // business's documents with its one line.
    void seedInvoiceDraft(const QJsonObject &lease, const QJsonObject &invoice, const QString &title, const QString &line);
    void seedMinus(const QJsonObject &lease, const QJsonObject &minus, const QJsonObject &cheque, const QString &reason);
    void ensure();

    BusinessOf businessOf;
    LeaseOf records;
    MonthDraft monthDraft;
    Changed changedElsewhere;
    SeedDocument seedDocument;
    NextNumber nextNumber;
    Settle settle;
    CreditDocument credit;
    QHash<QString, QJsonObject> leases; // the landlord's, by id (their own records when given)
    QSet<QString> changed;
    QSet<QString> minusAsked; // cheques whose minus receipt asked for the code
    int docSeq = 0;
    int itemSeq = 0;
};

// The payments of a receipt for cheques: one per cheque, taken in on `received` (the
// day the tenant handed them over, never a later one) and due on its own date, which
// a post-dated cheque has ahead.
QJsonArray demoChequePayments(const QJsonArray &cheques, const QString &received);

// A document of the landlord's to a lease's tenant, in shekels and in Hebrew.
QJsonObject demoLeaseDoc(const QJsonObject &lease, const QJsonValue &id, const QJsonValue &type,
                         const QJsonValue &status, const QString &title, const QString &notes = {});

// Gives a lease's document the number and date of the reference it was issued under.
void demoIssuedAs(QJsonObject &doc, const QJsonObject &ref);

// Numbers the tax invoices the leases' deposited cheques were given, in the order issued.
void demoNumberChequeInvoices(QJsonArray &rentals);

// Adds the cheques to a demo lease paid by cheques, the cheque of this month's rent
// being the same as the month's; `index` picks its story. Used by the rentals page (tests/server/DemoRentals.cpp).
void addDemoTenantChecks(QJsonObject &lease, int index, const QDate &thisMonth);
