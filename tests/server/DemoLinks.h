#pragma once

#include "tests/server/ScriptedReply.h"

#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class DemoDocs;
class DemoDrafts;
class DemoService;
class TestServer;
struct RecordedRequest;

// What the demo answers for the document sheets, over the demo's documents (by
// id, changed in place through DemoDocs::change()):
//
//   POST   /api/documents/link                {"ids", "dryRun": true}: the plan and its token
//                                             {"ids", "token"}: carries it out; the first
//                                             confirmation of a run is refused once with
//                                             "link_changed" (as if another device had changed
//                                             the documents), and so is any token but the
//                                             newest for those ids
//   DELETE /api/documents/ID/links/OTHER      undoes a link made by hand
//   GET    /api/documents/ID/minus-receipt    what a minus receipt would do, or a refusal
//   POST   /api/documents/ID/minus-receipt    issues it (and "sends" it when asked)
//   POST   /api/documents/ID/donation-cancel  cancels a donation receipt by a new document
//   POST   /api/documents/ID/void-receipt     voids a receipt
//   GET    /api/documents/uninvoiced?client=C the client's delivery notes without a tax invoice
//   GET    /api/documents/ID, POST …/view-pdf the documents made here (a small real PDF)
//   POST   /api/documents                     a draft covering lines of other documents (the tax
//                                             invoice over delivery notes) keeps its lines, title
//                                             and notes, as a draft of DemoDrafts
//
// It adds a few documents the sheets need: two open invoices and a receipt of one
// client to link, an invoice and the receipt that pays it linked by hand, and
// three delivery notes of one client over two months. Drafts (the monthly
// invoice's among them) live in DemoDrafts. Only the first demo business has any of
// it. Handlers run on the server's thread, one at a time.
class DemoLinks
{
public:
    static constexpr const char *LINK_CLIENT = "c-demo-5";
    static constexpr const char *OPEN_INVOICE = "d-link-inv1";
    static constexpr const char *SECOND_INVOICE = "d-link-inv2";
    static constexpr const char *FREE_RECEIPT = "d-link-rcp";
    static constexpr const char *PAID_INVOICE = "d-link-paid";
    static constexpr const char *PAYING_RECEIPT = "d-link-pays";
    static constexpr const char *NOTES_CLIENT = "c-demo-3";
    static constexpr const char *NOTE_TODAY = "d-note-1";
    static constexpr const char *NOTE_MONTH_START = "d-note-2";
    static constexpr const char *NOTE_LAST_MONTH = "d-note-3";
    static constexpr const char *DONATION = "d-9009";
    static constexpr int ADDED = 8; // documents added to the demo's list

    void install(TestServer &server, const DemoService &demo, DemoDocs &docs, DemoDrafts &drafts);

private:
    ScriptedReply link(const RecordedRequest &request);
    ScriptedReply uninvoiced(const RecordedRequest &request);
    std::optional<ScriptedReply> coveringDraft(const RecordedRequest &request);
    std::optional<ScriptedReply> read(const RecordedRequest &request);
    std::optional<ScriptedReply> write(const RecordedRequest &request);
    std::optional<ScriptedReply> unlink(const RecordedRequest &request);
    ScriptedReply plan(const QStringList &ids);
    ScriptedReply confirm(const QStringList &ids, const QString &token);
    // A business's document of that id: the first business's in the demo's list, any
    // other's among its editor's documents or those it started with.
    std::optional<QJsonObject> held(const QString &business, const QString &id);
    // The business of the request when its receipts are its editor's documents (every
    // business but the first); nothing for the first business's own.
    std::optional<QString> editorsBusiness(const RecordedRequest &request) const;
    ScriptedReply minusPreview(const QString &business, const QString &id);
    ScriptedReply minusIssue(const QString &business, const QString &id, const QJsonObject &body);
    // Another business's minus receipt put with its documents, as they list it.
    QJsonObject keepMinus(const QString &business, QJsonObject minus, const QJsonObject &receipt, qint64 amount);
    ScriptedReply donationCancel(const QString &id, const QJsonObject &body);
    ScriptedReply voidReceipt(const QString &business, const QString &id, const QJsonObject &body);
    // Marks the business's receipt cancelled or void (mark) and gives back what it paid.
    void cancelReceipt(const QString &business, const QString &id, const std::function<void(QJsonObject &)> &mark);
    std::optional<ScriptedReply> refusedUser(const RecordedRequest &request) const;
    void seed();
    // The demo's document of that id, changed in place (null when none). A pointer
    // holds until the next document is added.
    QJsonObject *find(const QString &id);
    // A document the editor issued is kept with its draft: what a link or an unlink
    // changed in the list goes there too, so its page and a later publish keep it.
    void keepLinked(const QStringList &ids);
    qint64 nextNumber(const QString &type) const;

    const DemoService *demo = nullptr;
    DemoDocs *docs = nullptr;
    DemoDrafts *drafts = nullptr;
    qint64 draftCount = 0;
    qint64 plans = 0;
    qint64 madeCount = 0;
    bool staleOnce = true;
    QHash<QString, QString> newest; // the picked ids, sorted and joined: the newest plan's token
    QSet<QString> made;             // documents made here
};
