#pragma once

#include "Core/data/DataLayer.h"

#include "Core/data/ApiCore.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

class Http;

// Records the operations answer with. Each is declared in its own header; include
// the one you use (Core/data/records/…, or Core/data/api/… for the small records
// that only these operations read).
struct AlertsOpened;
struct Business;
struct BusinessRef;
struct CasesPage;
struct Catalog;
struct Client;
struct Design;
struct Doc;
struct DocPdf;
struct DocText;
struct EmailResult;
struct ExchangeRate;
struct InactiveBusiness;
struct GrowState;
struct Mailbox;
struct WaBox;
struct Me;
struct MinVersion;
struct PelvoNotice;
struct ShopifyState;
struct Suggestions;
struct SupportViews;
struct WixState;
struct WooState;

// Records of the feature operations of the second group (clients, documents,
// expenses, bank, reports and the rest below).
struct ClientStatement;
struct Device;
struct DocDetail;
struct DocPage;
struct DocShare;
struct LinkPlan;
struct MfaStatus;
struct MinusPreview;
struct NextNumber;
struct OpenedAlert;
struct OpenNote;
struct RegistryHit;
struct Reminders;
struct Series;
struct ShipMark;

// The server API client: one asynchronous operation per server endpoint, each
// returning its record or failing with ApiException. Built once at start-up
// right after the transport and kept for the life of the process; sends nothing
// at construction.
//
// Every operation follows one of five shapes, all through Http:
//   read      Http::get: shared with an identical read in flight, remembered for
//             peeks; inside a peek it answers from the remembered answer alone.
//   write     Http::post/put/del with a JSON body (or none); counted as busy; the
//             remembered answers the path makes stale are forgotten afterwards,
//             whether it succeeded or not.
//   upload    Http::putBytes: a write with raw bytes.
//   download  Http::getFile: not remembered, forgets nothing; a 404 is "nothing".
//   file      Http::postFile: a POST answered by a file; counted, forgets nothing.
// Errors pass through unchanged (ApiException, NotRecalled inside a peek,
// CancelledError); MissingInResponse where an operation needs a member its answer
// lacks. Nothing is retried.
//
// Every id or other outside value placed in a path goes through enc(), so it stays
// one path segment (or one query value) whatever it holds.
//
// What every area shares (the transport, the hooks, the peeks) is ApiCore
// (Core/data/ApiCore.h). An area with a client of its own declares its operations
// in Core/data/api/<Area>Api.h, so that a change to one of them recompiles that
// area alone; the rest are grouped by feature below, each group in its own source
// file (Core/data/api/). A new area is a new client, not a new section here.
//
// Nothing here logs: sign-in, account-security and key bodies carry secrets.
class BixolApi : public ApiCore, public ApiPeeks<BixolApi>
{
public:
    explicit BixolApi(Http &http);
    ~BixolApi() override;

    // All clients, and one of them from a peek (Core/data/api/ApiClients.cpp).
    Task<QList<Client>> clients();
    // The client of a peek of clients(); nothing when the list
    // is not remembered or lacks the id.
    std::optional<Client> cachedClient(const QString &id);
    // The first document with this id among the remembered document lists, oldest
    // first; sends nothing, never waits (Core/data/api/ApiDocLists.cpp).
    std::optional<Doc> cachedDocSummary(const QString &id) const;

    // ---- User, support view, notices (Core/data/api/BixolApiUser.cpp) ----

    Task<Me> me();
    Task<SupportViews> supportView();
    Task<void> supportViewAnswer(QString id, bool yes);
    Task<void> supportViewStop(QString id);
    Task<QList<PelvoNotice>> pelvoNotices();
    Task<void> pelvoNoticeClose(QString id);

    // ---- Businesses and business names (Core/data/api/BixolApiBusiness.cpp) ----

    Task<QList<BusinessRef>> businesses();
    Task<QList<InactiveBusiness>> inactiveBusinesses();
    Task<void> activateBusiness(QString id);
    Task<void> selectBusiness(QString id);
    Task<QString> starterBusiness(); // the new business's id
    // A new trading name from its record (BrandDraft::json()): the new name's id
    // ("" when the answer names none). A collision with a removed name fails with
    // "name_removed" and that name's id in the error's data.
    Task<QString> createBrand(JObj record);
    Task<void> updateBrand(QString id, JObj record);
    Task<void> deleteBrand(QString id, bool keep);
    Task<QList<JObj>> brandUses(QString id);
    Task<void> restoreBrand(QString id);
    Task<void> putBrandLogo(QString id, QByteArray png);
    Task<std::optional<QByteArray>> brandLogo(QString id);
    Task<QString> brandForClient(QString clientId);
    Task<JObj> incomeByName(QString month); // month: "yyyy-MM"
    Task<std::optional<QString>> changes(); // the change mark; nothing for a 404
    Task<Business> setLicensedFrom(QString from); // MissingInResponse without "business"
    Task<Business> setSampleOff(bool off);        // likewise
    Task<ExchangeRate> exchangeRate(QString currency);

    // ---- Opening a business, signing out, the service itself (Core/data/api/ApiOpening.cpp) ----

    // The open business; MissingInResponse without "business" (also for the update).
    Task<Business> business();
    Task<Business> updateBusiness(JObj body);
    Task<void> setupBusiness(JObj body); // the legal details a new business still lacks
    Task<void> createBusiness(QString legalName, QString tradeName, QString taxId, QString entityType);
    Task<void> deactivateBusiness();
    Task<void> leaveBusiness(); // the user's membership of the open business
    Task<Design> design();
    Task<Catalog> catalog();
    Task<Suggestions> businessSuggestions();
    Task<void> trustDevice();           // this device no longer asks for the second factor
    Task<QStringList> recentClients();  // ids, the latest first; useClient adds one
    Task<void> logout();
    Task<bool> demoOffered();           // whether the service offers the demo sign-in
    Task<MinVersion> minVersion();      // without the session

    // ---- Feature states beside the screens (Core/data/api/ApiFeatureStates.cpp) ----

    Task<ShopifyState> shopifyState();
    Task<WooState> wooState();
    Task<WixState> wixState();
    Task<GrowState> growState();
    Task<Mailbox> mailbox();
    // The intake sheets: open marks the first read of a sheet just shown.
    Task<Mailbox> mailboxRead(bool open);
    Task<Mailbox> replaceMailbox(); // a new address; the old one stops at once
    Task<WaBox> waBox(bool open);
    Task<WaBox> replaceWa(); // a new link code; linked phones stay
    Task<CasesPage> cases();
    Task<AlertsOpened> alertsOpened();

    // ---- The desktop's own pieces (Core/data/api/ApiDesk.cpp) ----

    Task<JObj> widgetSummary(); // passed on to the desktop widget as the server sent it
    Task<bool> isStaff();       // the service's own staff: the "admin" flag of the user
    Task<void> removeSmsFactor();
    Task<void> removeGoogleLink();

    // ---- Design, PDFs, document texts (Core/data/api/BixolApiDesign.cpp) ----

    Task<Design> updateDesign(Design design);
    Task<DocPdf> previewPdf(QString id, std::optional<QString> date);
    Task<DocPdf> practicePdf(JObj draft, std::optional<QString> date);
    Task<void> warmIssuedPdf(QString id);
    Task<QByteArray> viewPdf(QString id);
    Task<DocPdf> documentPdf(const Doc &doc, bool copy);
    Task<std::optional<QByteArray>> designImage(QString kind); // "logo", "signature"
    Task<void> putDesignImage(QString kind, QByteArray png);
    Task<void> deleteDesignImage(QString kind);
    Task<Design> putDocText(QString type, DocText texts);
    // The sample document the server renders of a design not saved yet.
    Task<DocPdf> designSample(Design design);
    Task<std::optional<QString>> clientLastPayment(QString clientId); // a method key

    // ==== Feature operations, second group ====
    // Clients, documents, receipts, the home screen, the bank, numbering and
    // devices. Each group lives in its own file Core/data/api/Api*.cpp; their
    // small records are in Core/data/api/*Records.h.

    // The answer of issuing a document (Core/data/api/DocRecords.h).
    struct Issued;

    // ---- Document lists and alerts (Core/data/api/ApiDocLists.cpp) ----

    // The first page of all documents, or of one client's (Core/data/api/DocRecords.h).
    // A page of all documents goes, outside a peek, to onDocuments on the main
    // thread first. The caller keeps the page's cursor for olderDocuments.
    Task<DocPage> documents(std::optional<QString> clientId = std::nullopt);
    // The page (up to 2000) older than the cursor `next` of an earlier page; an
    // empty page without a request when the cursor is blank.
    Task<DocPage> olderDocuments(QString next);
    Task<QList<Doc>> searchDocuments(QString q);
    // Sent in pieces of 1000: the ids first, then the shipping marks.
    Task<void> alertsSeen(QStringList ids, QList<ShipMark> delivery);
    Task<void> openAlerts(QList<OpenedAlert> items, bool all);
    Task<void> mailAlertSeen(QString mail);

    // ---- Document writes (Core/data/api/ApiDocWrites.cpp) ----

    Task<DocDetail> document(QString id);
    Task<QList<OpenNote>> uninvoiced(QString clientId);
    // The new draft's id; the draft is then read once into the recent answers.
    // Once the server has made the draft its id is returned, whatever that read does.
    Task<QString> createDocument(JObj body);
    Task<void> replaceDocument(QString id, JObj body);
    Task<void> deleteDocument(QString id);
    Task<QString> creditDraft(QStringList ids); // as createDocument
    Task<LinkPlan> linkPlan(QStringList ids);
    Task<QString> linkDocuments(QStringList ids, QString token); // the toast
    Task<QString> unlinkDocuments(QString id, QString other);    // the toast
    Task<void> saveDraftState(QString id, JObj state);
    Task<void> useClient(QString clientId);
    Task<Doc> allocate(QString id); // MissingInResponse without "document"
    Task<void> cancel(QString id, QString creditDocumentId);
    Task<DocShare> shareLink(QString id);
    // how: "share" or "copy"; url: the link passed on.
    Task<void> shared(QString id, QString how, QString url);
    Task<QString> draftFillLink(QString id); // the message holding the link
    // Sends the issued document to `to` by e-mail with its PDF; reminder and message
    // go only when given. The outcome of the e-mail when the answer tells it.
    Task<std::optional<EmailResult>> sendDocument(QString id, QString to, bool reminder,
                                                  std::optional<QString> message);
    // Records the client's answer to a quote ("approved" or "declined").
    Task<void> quoteDecision(QString id, QString decision);

    // ---- Receipts, donations, registry, statement, preferences (Core/data/api/ApiReceipts.cpp) ----

    Task<void> setTheme(QString theme);
    Task<void> setLang(QString lang);
    Task<QList<RegistryHit>> registry(QString q);
    Task<ClientStatement> clientStatement(QString clientId);
    // Sends the statement ("email" to the recipients, or "share": the reply's "text"
    // is the message to share); the reply as it came.
    Task<JObj> sendStatement(QString clientId, QString channel, QString to, QString message);
    // Both: MissingInResponse without "document". Reasons are sent trimmed.
    Task<Doc> donationReport(QString id, bool anonymous);
    Task<Doc> donationCancel(QString id, QString reason);
    Task<void> voidReceipt(QString id, QString reason);
    Task<MinusPreview> minusReceiptPreview(QString id);
    // The minus receipt and the e-mail outcome object, when there is one. Without
    // "document": ApiException "bad_answer".
    Task<std::pair<Doc, std::optional<JObj>>> minusReceipt(QString id, QString reason, bool send);

    // ---- Home screen and one-off clients (Core/data/api/ApiHome.cpp) ----

    // The due reminders: next VAT report, turnover ceiling, annual declaration.
    Task<Reminders> reminders();
    // Creates an occasional (one-off) client from its four identifying fields, sent
    // as typed; gives the new client's id ("" when the answer has none) and, when
    // the server picked an existing client instead, that client's name.
    Task<std::pair<QString, std::optional<QString>>> createOccasionalClient(QString name, QString taxId,
                                                                           QString email, QString phone);

    // ---- Numbering and devices (Core/data/api/ApiNumbering.cpp) ----

    Task<QList<Series>> numbering();
    // draft: the draft being edited, when there is one.
    Task<NextNumber> nextNumber(QString type, std::optional<QString> draft);
    Task<void> setFirstNumber(QString type, qint64 next);
    Task<Series> setNumbering(QString type, QString prefix, qint64 digits, std::optional<qint64> next); // MissingInResponse without "series"
    Task<MfaStatus> mfaStatus();
    Task<QList<Device>> devices();
    Task<qint64> revokeOthers(); // how many other sign-ins ended

};
