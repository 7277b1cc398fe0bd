#pragma once

#include "Core/data/DataLayer.h"

#include "Core/data/ApiCore.h"
#include "Core/data/api/LoginAnswer.h"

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
namespace LocalFile {
class Opened;
}

// Records the operations answer with. Each is declared in its own header; include
// the one you use (Core/data/models/…, or Core/data/api/… for the small records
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
struct EmailChanged;
struct EmailResult;
struct ExchangeRate;
struct InactiveBusiness;
struct GrowState;
struct Mailbox;
struct WaBox;
struct Me;
struct MemberList;
struct MinVersion;
struct MyInvitation;
struct PelvoNotice;
struct PhoneSent;
struct ShopifyState;
struct Suggestions;
struct SupportViews;
struct TrustedDevice;
struct WixState;
struct WooState;

// Records of the feature operations of the second group (clients, documents,
// expenses, bank, reports and the rest below).
class BankSealKeys;
class LocalDate;
class YearMonth;
struct AdvanceReport;
struct Attention;
struct AIConnections;
struct ApiKey;
struct AutoPlan;
struct BankAccount;
struct BankSuggest;
struct BankTx;
struct BankTxPage;
struct CashAccount;
struct CashFilter;
struct ClientStatement;
struct ClientsFileReview;
struct Consent;
struct CpaFile;
struct Device;
struct DocDetail;
struct DocPage;
struct DocShare;
struct DriveFile;
struct DriveStatus;
struct Expense;
struct ExpenseCategory;
struct ExpenseInput;
struct ExpenseReport;
struct ExpenseTotals;
struct HttpFile;
struct ImportBatch;
struct ImportSource;
struct ImportState;
struct KeptBackup;
struct ImportUploadOut;
struct Item;
struct ItemIdeas;
struct ItaVerify;
struct LinkPlan;
struct MailGroup;
struct MailItem;
struct MfaStatus;
struct MinusPreview;
struct NextNumber;
struct OpenedAlert;
struct OpenFormatExport;
struct OpenNote;
struct PaymentsList;
struct PayrollCheck;
struct PayrollFile;
struct PayrollMonth;
struct PnlReport;
struct RegistryHit;
struct Reminders;
struct ReceiptFile;
struct ReportSettings;
struct Series;
struct ShipMark;
struct ShopifyOrder;
struct SloganIdea;
struct Supplier;
struct SupportWa;
struct TaxSection;
struct UploadResume;
struct VatReport;
struct YearEndData;
struct ZapConnections;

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

    // ---- Sign-in (Core/data/api/BixolApiSignIn.cpp) ----

    // key: an e-mail address, or a phone number when phone is true.
    Task<LoginAnswer> login(QString key, QString password, bool phone);
    Task<LoginAnswer> demoLogin(std::optional<QString> kind);
    Task<LoginAnswer> googleExchange(QString code, QString verifier);
    Task<LoginAnswer> appleExchange(QString code, QString verifier);
    Task<void> codeSend(QString email);
    // The login, and whether the account was just made.
    Task<std::pair<LoginAnswer, bool>> codeVerify(QString email, QString code);
    Task<void> verifyMfa(QString code, QString method);
    Task<QString> sendMfaEmail(); // the address the code went to
    Task<bool> stepUp(QString password); // whether the account has a password

    // ---- Account security (Core/data/api/BixolApiAccount.cpp) ----

    Task<QList<TrustedDevice>> trustedDevices();
    Task<void> forgetDevice(QString id);
    Task<QString> changeEmail(QString email); // where the code went
    Task<EmailChanged> confirmEmailChange(QString code);
    Task<QString> googleLinkExchange(QString code, QString verifier); // the linked address
    Task<PhoneSent> smsEnroll(QString phone, QString via);
    Task<QString> smsConfirm(QString code); // the confirmed number
    // Both answer how many other sessions the change ended.
    Task<qint64> changePassword(QString current, QString fresh);
    Task<QString> sendPasswordCode(); // where the code went
    Task<void> checkPasswordCode(QString code);
    Task<qint64> changePasswordByCode(QString code, QString fresh);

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

    // ---- Members and invitations (Core/data/api/BixolApiMembers.cpp) ----

    Task<MemberList> members();
    Task<bool> invite(QString email, QString roleKey, bool isExternal); // true: sent again
    Task<void> cancelInvitation(QString id);
    Task<void> removeMember(QString userId);
    Task<QString> acceptInvitation(QString token); // the business joined
    Task<QList<MyInvitation>> myInvitations();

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
    // Clients, documents, receipts, items, expenses and their intake, payroll, API
    // keys and connections, stores, accountants, Drive, import, bank, reports,
    // books, year end, the tax authority, numbering and devices. Each group lives
    // in its own file Core/data/api/Api*.cpp; their small records are in
    // Core/data/api/*Records.h.

    // The answer of issuing a document (Core/data/api/DocRecords.h).
    struct Issued;

    // What a report file is made for (reportFile).
    enum class ReportKind { Income, Expenses, Pnl, Vat, Advance, Pcn, Book, Continuity };
    // What an accountant downloads for a client file (cpaDownload).
    enum class CpaKind { Vat, Pnl, Expenses };
    // The path word of each, as the server names it.
    static QString reportKindKey(ReportKind kind);
    static QString cpaKindKey(CpaKind kind);

    // ---- Clients (Core/data/api/ApiClients.cpp) ----

    // Clients of every status, occasional ones too.
    Task<QList<Client>> clientsAll();
    // Nothing also when the read fails in any way.
    Task<std::optional<Client>> clientOrNull(QString id);
    Task<QString> createClient(Client client); // the new id ("" when the answer has none)
    Task<QString> createTenantClient(Client client, JObj rental);
    Task<void> updateClient(QString id, Client client);
    Task<void> saveClientNotes(QString id, QString notes);
    Task<void> saveClientBank(QString id, BankAccount bank);
    Task<void> archiveClient(QString id);
    Task<void> activateClient(QString id);
    // rev: the logo's revision, so each revision has its own address.
    Task<std::optional<QByteArray>> clientLogo(QString id, qint64 rev);
    Task<void> putClientLogo(QString id, QByteArray png);
    Task<void> deleteClientLogo(QString id);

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

    // ---- Item catalog (Core/data/api/ApiItems.cpp) ----

    Task<QList<Item>> items();
    Task<QString> createItem(Item item);
    Task<void> updateItem(QString id, Item item);
    Task<void> deleteItem(QString id);
    Task<ItemIdeas> suggestItems();
    Task<qint64> addItems(QStringList names); // how many were added
    Task<QList<SloganIdea>> suggestSlogans();

    // ---- Expenses, payments, suppliers, categories (Core/data/api/ApiExpenses.cpp) ----

    Task<std::pair<QList<Expense>, ExpenseTotals>> expenses(std::optional<LocalDate> from,
                                                            std::optional<LocalDate> to,
                                                            std::optional<qint64> limit);
    Task<Expense> createExpense(ExpenseInput input);             // MissingInResponse without "expense"
    Task<Expense> updateExpense(QString id, ExpenseInput input); // likewise
    Task<void> deleteExpense(QString id);
    Task<std::shared_ptr<const PaymentsList>> payments();
    Task<QList<Supplier>> suppliers();
    Task<QList<ExpenseCategory>> expenseCategories();
    Task<QList<TaxSection>> taxSections();
    Task<void> deleteExpenseCategory(QString id);
    // Creates (no id) or changes a category; the body is the category object.
    Task<void> saveExpenseCategory(std::optional<QString> id, JObj category);
    // The reading of an upload from an answer about it; sends nothing.
    static ReceiptFile receiptFile(const QString &upload, const JObj &answer);

    // ---- Expense intake (Core/data/api/ApiIntake.cpp) ----

    // Reads one photographed page (its bytes already in base64) as a new upload.
    Task<ReceiptFile> readReceiptPage(QString base64, QString name);
    Task<ReceiptFile> readMore(QString upload);
    Task<ReceiptFile> joinUploads(QStringList uploads);
    Task<QList<MailGroup>> mailList();
    Task<QString> joinMailItems(QStringList items); // the share made of them
    // wait: seconds the server may hold the answer while the share is not done.
    Task<bool> shareDone(QString share, qint64 wait);
    Task<void> deleteMailItem(QString id);
    // Reads one whole file (its bytes in base64); scanned: a photo from the phone camera.
    Task<ReceiptFile> readExpenseFile(QString base64, QString name, bool scanned);
    // Sends one file into the received documents as a share upload ("wait" 0: the
    // answer does not wait for the reading); id: the share's id, awaited with
    // shareDone. The answer's body is not read.
    Task<void> shareFile(QString id, QString name, QByteArray bytes);
    // Where a received document's thumbnail is: its saved expense's original when
    // there is one, else its upload (with the page past the first); none without
    // either. Ids are encoded with enc(), so none can reach another path.
    static std::optional<QString> mailThumbPath(const MailItem &item);
    // The thumbnail's bytes at a path of mailThumbPath; none for a 404.
    Task<std::optional<QByteArray>> mailThumb(QString path);
    // Adds the missing first or last page to an upload; the answer as the server gives it.
    Task<JObj> addExpensePage(QString upload, QString base64, QString name, QString where);
    // Puts an invoice's items into the catalog; the answer counts "added" and "existing".
    Task<JObj> itemsFromInvoice(JObj body);
    Task<SupportWa> supportWa();
    // Without the session: the support link, "" when support is not available.
    Task<QString> publicSupportLink(QString lang);
    Task<void> unlinkWa(QString id);

    // ---- Payroll (Core/data/api/ApiPayroll.cpp) ----
    // month: a payroll month's key (its "month"); id: an attached file's id.

    Task<QList<PayrollMonth>> payrollList();
    Task<PayrollMonth> payroll(QString month);
    // The remarks on the amounts, and whether the month is already recorded.
    Task<std::pair<QList<PayrollCheck>, bool>> payrollCheck(QString month, QHash<QString, QString> amounts,
                                                            QString employerTaxId);
    Task<PayrollMonth> payrollAddFiles(QString month, QList<PayrollFile> uploads);
    // An absent flag is left out of the body.
    Task<PayrollMonth> payroll102(QString month, std::optional<bool> paid, std::optional<bool> remind);
    Task<void> payrollDelete(QString month);
    Task<std::optional<QByteArray>> payrollFile(QString id);
    Task<std::optional<PayrollMonth>> payrollFileDelete(QString id);
    // Saves the month being entered (PUT under the month): body as PayrollSave
    // writes it; the saved month. Refused with "month_exists" or "other_business"
    // when an override is needed.
    Task<PayrollMonth> payrollSave(QString month, JObj body);
    // Sends one payroll file, its bytes in Base64 (read: the server reads a
    // summary report's amounts); the answer as PayrollUpload::of reads it.
    Task<JObj> payrollUpload(QByteArray bytes, QString name, bool read);

    // ---- API keys, AI and automation (Core/data/api/ApiKeys.cpp) ----

    Task<QList<ApiKey>> apiKeys();
    // The whole new key, given by the server this once; nothing keeps it.
    Task<QString> createApiKey(QString name, QStringList scopes, qint64 days);
    Task<void> revokeApiKey(QString id);
    Task<AIConnections> aiConnections();
    Task<void> aiSetIssue(QString id, bool on);
    Task<void> aiDisconnect(QString id); // AI and automation connections alike
    Task<ZapConnections> zapConnections();

    // ---- Online stores (Core/data/api/ApiStores.cpp) ----

    Task<void> shopifyUnlink(QString id);
    Task<std::optional<ShopifyOrder>> shopifyRetry(QString id);
    Task<void> wixUnlink(QString id);
    Task<std::optional<ShopifyOrder>> wixRetry(QString id);
    // The store's authorisation address, to open in the browser: https only
    // (ApiException "bad_address" otherwise), "" when the answer has none.
    Task<QString> wooConnect(QString url);
    Task<void> wooUnlink(QString id);
    Task<std::optional<ShopifyOrder>> wooRetry(QString id);
    // One store's options by kind ("woo", "wix", any other Shopify): the members
    // given ("sendEmail", "creditRefunds", "brandId"), the others left alone.
    Task<void> storeOptions(QString kind, QString id, std::optional<bool> sendEmail, std::optional<bool> creditRefunds,
                            std::optional<QString> brandId);

    // ---- Accountant (Core/data/api/ApiAccountant.cpp) ----

    Task<void> inviteAccountant(QString email, QString fullName);
    Task<void> resendInvitation(QString id);
    // An absent flag is left out of the body.
    Task<void> accountantSettings(QString id, std::optional<bool> monthlyMail,
                                  std::optional<bool> missingNotice);
    Task<QList<CpaFile>> cpaFiles(YearMonth month);
    Task<std::optional<CpaFile>> cpaFile(QString id, YearMonth month);
    Task<HttpFile> cpaDownload(QString id, CpaKind kind, YearMonth month);
    Task<HttpFile> cpaZip(YearMonth month, qint64 part); // part counts from 1
    Task<void> cpaRemind(QString id, YearMonth month);
    Task<void> cpaInviteClient(QString name, QString email);

    // ---- Drive backup (Core/data/api/ApiDrive.cpp) ----

    // The two addresses to open in the browser are https only (ApiException
    // "bad_address" otherwise), "" when the answer has none.
    Task<QString> driveConnect();
    Task<QString> driveDisconnect(); // the message for the user
    Task<QString> drivePickStart();
    Task<QString> driveFolderReset(); // the message for the user
    Task<DriveStatus> driveSync();
    // The backup's state as it is now (an empty status without a "drive" member).
    Task<DriveStatus> driveStatus();
    // kind: "income", "expense" or "vat"; period: the first month; months: how many.
    Task<QList<DriveFile>> driveReport(QString kind, YearMonth period, qint64 months);

    // ---- Import (Core/data/api/ApiImport.cpp) ----

    Task<ClientsFileReview> importClientsFile(QString fileName, QByteArray data);
    // The sources the business can import from, one run as it stands now, the
    // business's past runs and the backups the server keeps.
    Task<QList<ImportSource>> importSources();
    Task<ImportState> importRead(QString id);
    Task<QList<ImportBatch>> importHistory();
    Task<QList<KeptBackup>> importBackups();
    Task<ImportUploadOut> importUploadAny(QString source, QString kind,
                                          QList<std::pair<QString, QByteArray>> files, QString stage);
    // The same with files from disk, checked and opened beforehand (LocalFile::open,
    // in the thread pool), read as they are sent.
    Task<ImportUploadOut> importUploadFrom(QString source, QString kind,
                                           std::vector<std::pair<QString, LocalFile::Opened>> files, QString stage);
    // The import id and the storage address to send the archive to.
    Task<std::pair<QString, QString>> importUploadStart(QString fileName, qint64 size);
    Task<UploadResume> importUploadResume(QString id);
    Task<ImportUploadOut> importUploadDone(QString id);
    Task<ImportUploadOut> importBackupAgain(QString id);
    Task<void> deleteImportBackup(QString id);
    Task<ImportState> importConnect(QString source, QMap<QString, QString> credentials);
    Task<ImportState> importStep(QString id);
    Task<ImportState> importCancel(QString id);
    Task<ImportState> importCommit(QString id, bool inReports, bool useBusinessDetails);
    Task<ImportState> importCommitStep(QString id);
    Task<ImportState> importUndo(QString id);
    // Whether the documents count in the reports, and whether that is locked.
    Task<std::pair<bool, bool>> importSetReports(QString id, bool inReports,
                                                 std::optional<QString> business);
    // The plan with the answer merged in, and whether the server goes on alone.
    Task<std::pair<AutoPlan, bool>> importAuto(AutoPlan plan, bool step, std::optional<QString> retry);
    Task<std::optional<DocPdf>> importedFile(Doc doc);
    // A script the server serves outside "/api/" (a plain absolute path such as
    // "/bank-hapoalim.js"). A 404: ApiException "not_found".
    Task<QString> backupScript(QString path);

    // ---- Bank (Core/data/api/ApiBank.cpp) ----

    Task<QList<CashAccount>> bankAccounts();
    Task<QMap<QString, QString>> bankAccountNames(); // id -> the name shown
    // A bank backup archive, checked and opened beforehand (LocalFile::open),
    // sent under the file name and read as it goes, never whole in memory.
    Task<JObj> bankImportZip(QString fileName, LocalFile::Opened file);
    Task<JObj> bankKeys(std::optional<QString> device);
    Task<JObj> removeBankDevice(QString id);
    Task<std::optional<QByteArray>> chequeImage(QString id);
    // A search over sealed transactions runs on the device (all rows of the
    // filter fetched, opened and kept a minute, per business); else the server pages.
    Task<BankTxPage> bankTxPage(CashFilter filter, qint64 offset, qint64 limit);
    Task<std::optional<HttpFile>> bankCsv(CashFilter filter);
    Task<BankTx> updateBankTx(QString id, JObj body);
    Task<BankSuggest> bankTxSuggest(QString id, QString payer, QString client, QString why);
    Task<void> rememberPayer(QString name, QString clientId);

    // ---- Reports (Core/data/api/ApiReports.cpp) ----

    // The periods' ends are days ("yyyy-MM-dd") or months ("yyyy-MM"), as the
    // report screens hold them.
    Task<VatReport> vatReportRange(QString from, QString to);
    Task<AdvanceReport> advanceReport(QString from, QString to);
    Task<ExpenseReport> expenseReport(QString from, QString to, std::optional<QString> supplier);
    // share: "recognized" or "full"; by: "category" or "code".
    Task<PnlReport> pnlReport(QString from, QString to, QString share, QString by);
    Task<HttpFile> reportFile(ReportKind kind, JObj body);
    // The same by the report's key (its path segment encoded).
    Task<HttpFile> reportFile(QString key, JObj body);
    // The business's report settings (the defaults without a "settings" member).
    Task<ReportSettings> reportSettings();
    Task<ReportSettings> updateReportSettings(ReportSettings settings);
    // Locks the VAT period that starts in the month `period` ("yyyy-MM") and spans
    // `months`; the date up to which the books are now locked.
    Task<QString> lockVatPeriod(QString period, qint64 months);
    // Opens the VAT period lock: documents and expenses may again be dated in the
    // reported periods.
    Task<void> unlockVatPeriod();
    // Where the export went, and the tax authority's message.
    Task<std::pair<QString, QString>> sendOpenFormat(QString from, QString to);
    Task<OpenFormatExport> exportOpenFormat(QString from, QString to);

    // ---- Year end (Core/data/api/ApiYearEnd.cpp) ----

    Task<YearEndData> yearEnd(qint64 year); // year < 1: the server's default year
    Task<void> yearEndSettings(QString branch, qint64 kind);
    Task<HttpFile> yearEnd6111(qint64 year);
    Task<HttpFile> yearEndPackage(qint64 year, qint64 part, QString asOf);

    // ---- Tax authority (Core/data/api/ApiIta.cpp) ----

    Task<QList<Doc>> allocationInvoices();
    Task<Consent> consent();
    // The consent page to open: https only (ApiException "bad_address"
    // otherwise), "" when the answer has none.
    Task<QString> itaConnect();
    Task<QString> itaDisconnect(); // the server's message
    Task<qint64> itaCheck();       // milliseconds the test call took
    Task<ItaVerify> itaVerify(QString supplierTaxId, QString allocationNumber);
    Task<QList<Attention>> attention();

    // ---- Numbering and devices (Core/data/api/ApiNumbering.cpp) ----

    Task<QList<Series>> numbering();
    // draft: the draft being edited, when there is one.
    Task<NextNumber> nextNumber(QString type, std::optional<QString> draft);
    Task<void> setFirstNumber(QString type, qint64 next);
    Task<Series> setNumbering(QString type, QString prefix, qint64 digits, std::optional<qint64> next); // MissingInResponse without "series"
    Task<MfaStatus> mfaStatus();
    Task<QList<Device>> devices();
    Task<qint64> revokeOthers(); // how many other sign-ins ended

private:
    // ---- Second group: the bank's sealed data (Core/data/api/ApiBank.cpp) ----

    // The keys of the current business, when an opener, a business and its
    // secret are there; with the business they belong to.
    std::pair<QString, std::shared_ptr<const BankSealKeys>> sealKeys() const;
    // The search over every opened transaction of the filter, on the device.
    Task<BankTxPage> sealedPage(CashFilter filter, qint64 offset, qint64 limit, QString biz,
                                std::shared_ptr<const BankSealKeys> keys);
};
