#pragma once

#include "tests/server/ScriptedReply.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class TestServer;
struct RecordedRequest;

// The demo's lawyers' area. The law office (LAW_BUSINESS, "שחר ושות׳ עורכי דין")
// keeps some twenty cases of the four fee kinds, open and closed, late, with a
// ready milestone or a draft, hours, costs, client money by purpose, documents,
// files (a settlement report) and conflicts, and a clock running on one of them.
// The first business has no cases; once its offer card turns the area on, it is
// suggested seven cases from its fee documents.
//
//   GET    /api/cases                    the page with its sums and the timer (the
//                                        other businesses fall to DemoAlerts)
//   GET    /api/cases/suggest            the suggested cases
//   GET    /api/cases/<id>               one case; 404 for an id it does not know
//   POST   /api/cases/<id>/close         closes, or reopens with {"undo": true}
//   POST   /api/cases/<id>/timer         starts the clock on the case; a clock running
//                                        on another case stops first, its time recorded there
//   POST   /api/case-timer/stop          stops it, recording the time on the case up to
//                                        {"stoppedAt": "HH:MM"} in Israel (now without one;
//                                        422 for a time that is no time, or before the start)
//   POST   /api/case-timer/keep          the user is still on the case
//   DELETE /api/case-time/<id>           an open time entry goes
//   DELETE /api/case-expenses/<id>       an open cost goes
//   DELETE /api/case-trust/<id>          a trust movement goes
//   POST   /api/case-milestones/<id>/reach  a future milestone becomes ready
//   GET    /api/case-files/<id>          a file of a case (the report: a PDF)
//   GET    /api/cases/<id>/trust-statement  refused: the client money (DemoTrust) writes the statements
//
// The case work (DemoCaseWork.cpp):
//
//   POST   /api/cases/<id>/time          hours by hand (one entry per key)
//   POST   /api/cases/<id>/expenses      a cost (one per key), answering its expenseId
//   POST   /api/cases/<id>/files?name=&expense=  a file of the case, raw body; a
//                                        name starting "refuse" is refused
//   DELETE /api/case-files/<id>          a file goes
//   POST   /api/cases/<id>/link          a client link valid 30 days
//   DELETE /api/cases/<id>/link          the case's links off
//   POST   /api/cases/<id>/bill          drafts made by mode, opened in the editor: the
//                                        fee document takes the unbilled hours, the ready
//                                        milestones and the office's costs (with VAT), the
//                                        receipt the client's costs with the payment; what
//                                        a draft took is marked and not taken again
//   PUT    /api/cases/<id>               the details' switches saved
//   GET    /api/cases/lawyers            the office's three lawyers
//
// The case form (DemoCaseForm.cpp), asked before the case work:
//
//   GET    /api/cases/lawyers            the office's three lawyers, as the form offers them
//   GET    /api/cases/conflicts          an opposing party who is a client of the
//                                        office; a client who is the other side of
//                                        another case ("c-law-case-9")
//   POST   /api/cases                    creates; a name the client's other case
//                                        already has is refused
//   PUT    /api/cases/<id>               the form's terms written into the case; 404
//                                        for an id it does not know
//
// The case of id "case-refuse" refuses to close, to show the server's words;
// "case-5" has no trust statement (404); "case-13" refuses its client link.
class DemoCases
{
public:
    using BusinessOf = std::function<std::optional<QString>(const RecordedRequest &)>;

    static constexpr const char *LAW_BUSINESS = "b-demo-4";
    // The mobile number of the client of the i-th case, as a person would type it.
    static QString clientPhone(int i);

    void install(TestServer &server, BusinessOf businessOf);

    // How the bills' drafts reach the document editor's store: a receipt's with the
    // payment it records, as the editor reads a receipt.
    using SeedDraft = std::function<void(const QString &business, const QJsonObject &doc, const QJsonArray &lines,
                                         const QJsonArray &payments)>;
    void setSeedDraft(SeedDraft seed);
    // The office's documents as its documents list holds them now: a case's
    // documents, their status and amounts, are read from there.
    using Documents = std::function<QList<QJsonObject>()>;
    void setDocuments(Documents of) { documents = std::move(of); }
    // The office's clients as its clients list holds them now (DemoClients): a new
    // case names its client from there, and the conflict check looks there.
    void setMoreClients(Documents of) { moreClients = std::move(of); }
    // The clients the seeded cases name (each with a mobile number), a client with
    // no case yet and an archived one: what the office's clients list starts with.
    QList<QJsonObject> seededClients() const;
    // A client renamed in its card: its cases show the new name.
    void renameClient(const QString &clientId, const QString &name);
    // The clients the office's cases are of.
    QSet<QString> clientIds() const;
    // The office's issued documents its cases show, as the documents list holds
    // them (the office's home and lists see them too).
    QList<QJsonObject> issuedDocuments() const;
    // A case as read today: its open demand, what of it is late and by how many days.
    static QJsonObject asOfToday(QJsonObject c);

private:
    void seed();
    QJsonObject page() const;
    // The office's documents by id, and its credit notes by the id of the document each cancels.
    struct Held
    {
        QHash<QString, QJsonObject> byId;
        QMultiHash<QString, QJsonObject> creditOf;
    };
    Held held() const;
    // A case as read now: its documents as the office's documents list has them (with
    // the credit notes that cancelled its invoices), its figures as of today.
    QJsonObject current(QJsonObject c, const Held &books) const;
    QJsonObject current(const QJsonObject &c) const { return current(c, held()); }
    // The fee (before VAT) the case's fee documents took of its compensation: its
    // bills for compensation received, and its settlement's when asked; each while
    // its document stands.
    double percentTaken(const QJsonObject &c, const Held &books, bool withSettlement) const;
    QJsonObject reply(const QString &caseId) const;
    QJsonObject timerJson() const;
    int indexOf(const QString &caseId) const;
    // The case holding the entry of that id in the list under key; -1 when none.
    int holderOf(const char *key, const QString &entryId) const;
    std::optional<ScriptedReply> caseRoute(const RecordedRequest &request);
    std::optional<ScriptedReply> removeEntry(const RecordedRequest &request, const char *prefix, const char *key);
    ScriptedReply stop(const QString &stoppedAt);
    // The running clock's time up to `until` (now without one) goes onto its case as
    // hours; the clock stops.
    void recordClock(const std::optional<QDateTime> &until = std::nullopt);
    ScriptedReply reach(const RecordedRequest &request);
    ScriptedReply pdf() const;
    // Fee recorded on the i-th case (before VAT; negative when it goes): the case's
    // unbilled fee, VAT included, follows its open hours and ready milestones.
    void addFee(int i, double net);
    // Costs in the client's name to refund on a receipt (negative when they go).
    void addCosts(int i, double amount);
    void installWork(TestServer &server);
    std::optional<ScriptedReply> workRoute(const RecordedRequest &request, const QString &id, int i,
                                           const QStringList &parts);
    ScriptedReply addTime(const RecordedRequest &request, int i);
    ScriptedReply addCost(const RecordedRequest &request, int i);
    ScriptedReply addFile(const RecordedRequest &request, int i);
    ScriptedReply bill(const RecordedRequest &request, int i);
    // The fee document took the case's waiting hours, milestones and office costs, the
    // receipt its client's costs (either id empty when not made): they are marked theirs.
    void markBilled(int i, const QString &feeDoc, const QString &receiptDoc);
    // The tax a bill's payment says the client withheld at source, of a fee of that
    // much; none when the amount cannot be (not a number, below zero, above the fee).
    static std::optional<double> withheldOf(const QJsonObject &body, const QString &mode, double fee);
    // The cases follow their documents: a draft of a case deleted in the editor gives
    // back what it took (its hours, milestones and costs wait to be billed again), and
    // client money set off against a fee document leaves the trust once that
    // document is issued, or goes with its draft.
    void followDocuments();
    // The i-th case's movements waiting for a document: posted once it is issued,
    // dropped when it is among the drafts gone.
    void postIssued(int i, const Held &books, const QSet<QString> &gone);
    // The i-th case's set-offs (a fee's, a cost refund's) whose documents were cancelled
    // or voided since: each given back to the trust by a counter entry, once.
    void giveBackUndone(int i, const Held &books);
    ScriptedReply saveDetails(const RecordedRequest &request, int i);
    void installForm(TestServer &server);
    std::optional<ScriptedReply> formRoute(const RecordedRequest &request);
    ScriptedReply createCase(const RecordedRequest &request);
    QJsonArray conflicts(const RecordedRequest &request) const;
    // Writes the case form's terms into the case: a term the form leaves out goes,
    // except the client and the name; the client's name and the rates' lawyers'
    // names come with them.
    void writeCase(QJsonObject &c, const QJsonObject &body) const;
    // The office's clients as its clients list holds them (setMoreClients).
    QList<QJsonObject> officeClients() const;

    BusinessOf businessOf;
    QList<QJsonObject> cases;
    std::optional<QString> timerCase;
    QString timerStarted;
    QString timerChecked; // the user's last "still on the case"
    int nextId = 1;
    SeedDraft seedDraft;
    Documents documents;
    Documents moreClients;
};
