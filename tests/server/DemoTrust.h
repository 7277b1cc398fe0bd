#pragma once

#include "tests/server/ScriptedReply.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class DemoPdf;
class TestServer;
struct RecordedRequest;

// The law office's client money, over the cases DemoCases keeps:
//
//   POST /api/cases/<id>/trust        a movement of client money, once per key; a
//                                     withdrawal above the purpose's balance and an
//                                     offset without a signed agreement are refused;
//                                     an offset pays first what the case's issued
//                                     documents still wait for, by a receipt for them,
//                                     and the fee no document holds yet by a tax
//                                     invoice-receipt; it opens those drafts and waits
//                                     for each (its money leaves the trust once its
//                                     draft is issued, and goes with a deleted draft);
//                                     the whole fees to bill set off, the fee's draft
//                                     bills the hours and costs they are made of;
//                                     and on "case-5"
//                                     (which keeps its agreement) its notice to the client fails
//   POST /api/case-trust/<id>/reverse a counter entry; a movement cancelled already,
//                                     one still waiting for its document, or a deposit
//                                     its purpose no longer holds whole, is refused
//   GET  /api/case-trust/<id>/ack     a deposit's confirmation (a PDF: the deposit, its
//                                     case and the trust account, no VAT); 404 for others
//   GET  /api/cases/<id>/trust-statement the client's statement of the case's money
//   GET  /api/cases/register          the register of every case's movements, by case
//                                     and purpose, the trust account and last month's
//                                     check; "?format=csv" the same as a CSV file
//   POST /api/cases/trust-check       marks the month when the bank balance equals the
//                                     cases' total; another balance is refused
//   PUT  /api/cases/trust-account     the office's trust bank account
//   POST /api/cases/<id>/files        a file put on the case; role "agreement" makes
//                                     it the signed fee agreement
//
// Made shared by DemoCases::install(); its routes keep it alive as long as the
// server holds them.
class DemoTrust : public std::enable_shared_from_this<DemoTrust>
{
public:
    using BusinessOf = std::function<std::optional<QString>(const RecordedRequest &)>;
    // A case as the office reads it now: its documents as its documents list has them,
    // its figures as of today.
    using Reading = std::function<QJsonObject(const QJsonObject &lcase)>;

    void install(TestServer &server, BusinessOf businessOf, QList<QJsonObject> &cases, Reading read, const QString &lawBusiness);
    // How an offset's draft reaches the document editor's store (DemoCases::SeedDraft).
    std::function<void(const QString &business, const QJsonObject &doc, const QJsonArray &lines, const QJsonArray &payments)>
        seedDraft;
    // A fee offset undone with its document (DemoCases follows it): what its draft
    // billed of the case waits to be billed again, its fee counted back with the offset.
    static void releaseOffsetWork(QJsonObject &lcase, const QString &docId);
    // A movement deleted from the case (an office that keeps no purposes deletes one
    // recorded by mistake): the money it moved goes with it; a refusal when it cannot.
    static std::optional<ScriptedReply> remove(QJsonObject &lcase, const QString &moveId);

private:
    bool office(const RecordedRequest &request) const;
    int indexOf(const QString &caseId) const;
    std::optional<ScriptedReply> caseRoute(const RecordedRequest &request);
    ScriptedReply move(int i, const QJsonObject &body);
    // Opens the tax invoice-receipt draft of an offset of that much on the case; its id.
    QString openOffsetDraft(QJsonObject &lcase, double amount);
    // Opens the receipt draft of an offset that pays the case's open documents (id and
    // what it pays of each, in the order paid); its id.
    QString openOffsetReceipt(QJsonObject &lcase, const QList<std::pair<QJsonObject, double>> &paid);
    ScriptedReply upload(int i, const RecordedRequest &request);
    // A deposit's confirmation, and the client's statement of a case's money as it
    // reads now, each naming the office's trust account.
    QByteArray ackPdf(const QJsonObject &lcase, const QJsonObject &move) const;
    QByteArray statementPdf(const QJsonObject &lcase) const;
    void accountRows(DemoPdf &pdf) const;
    QJsonObject registerJson() const;
    QByteArray registerCsv() const;
    ScriptedReply trustCheck(const QJsonObject &body);

    BusinessOf businessOf;
    Reading read;
    QList<QJsonObject> *cases = nullptr;
    QString law;
    int nextId = 1;
    QJsonObject account;    // the trust bank account, empty until saved
    QJsonObject marked;     // the last month marked as reconciled
};
