#pragma once

#include "tests/server/DemoAccountant.h"
#include "tests/server/DemoAddons.h"
#include "tests/server/DemoBooks.h"
#include "tests/server/DemoCash.h"
#include "tests/server/DemoCheques.h"
#include "tests/server/DemoClientCard.h"
#include "tests/server/DemoImport.h"
#include "tests/server/DemoClients.h"
#include "tests/server/DemoDesign.h"
#include "tests/server/DemoDocs.h"
#include "tests/server/DemoDocsList.h"
#include "tests/server/DemoDrafts.h"
#include "tests/server/DemoEditor.h"
#include "tests/server/DemoExpenseExtras.h"
#include "tests/server/DemoExpenses.h"
#include "tests/server/DemoAlerts.h"
#include "tests/server/DemoCases.h"
#include "tests/server/DemoInbox.h"
#include "tests/server/DemoIntake.h"
#include "tests/server/DemoLinks.h"
#include "tests/server/DemoNames.h"
#include "tests/server/DemoLeases.h"
#include "tests/server/DemoOffers.h"
#include "tests/server/DemoRentalCharges.h"
#include "tests/server/DemoTenantChecks.h"
#include "tests/server/DemoPayroll.h"
#include "tests/server/DemoPages.h"
#include "tests/server/DemoReports.h"
#include "tests/server/DemoSending.h"
#include "tests/server/ScriptedReply.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

class DemoGuide;
class DemoHome;
class DemoSettings;
class TestServer;
struct RecordedRequest;

// The demo business that `pelvo-testserver --demo` serves to a person trying
// the program without an account: a sign-in that accepts any address and
// password (or any six-digit mailed code), and what a signed-in user sees: two
// businesses to switch between, their catalogue and design, a few clients and
// documents, and quiet answers for the status feeds the program reads at start.
//
// Every endpoint is one row of ROUTES (method, pattern, member function); a new
// endpoint is a new row and a new member. Sessions are kept in memory only, keyed
// by the session cookie the sign-in hands out. The handlers run one at a time on
// the server's thread, so the state needs no lock; it must outlive the server it
// is installed on.
//
// In a test: DemoService demo; TestServer server; demo.install(server);
// server.start(); then point the program at server.baseUrl().
//
// A few addresses and values show the other roads of the sign-in screens:
// MFA_EMAIL asks for a second factor (a code "mailed" to the account), PICK_EMAIL
// has no current business (the picker), WRONG_PASSWORD is refused, WRONG_CODE and
// EXPIRED_CODE are refused codes, and too many code requests for one address or
// demo sign-ins in a short while are refused as a rate limit. Google and Apple
// sign-in pages answer at once with the program's "mirul://auth" link; the
// exchange checks the proof key (S256) and each answer works once.
struct DemoBusiness;

class DemoService
{
public:
    // The demo business's documents (its issued ones have their own pages and PDFs).
    const DemoDocs &documents() const { return docs; }
    DemoService();
    ~DemoService();

    void install(TestServer &server);
    // Whether the bank details are locked to approved devices. The demo program turns
    // it off so that a dropped bank backup imports; tests see it on.
    bool bankLocked = true;
    // The demo program's quotes: the last issued three days ago, a new one may go
    // back a month and a half once the user confirms it (the editor's date note
    // and its confirmation show on the demo's quote draft). Tests leave it out.
    void datedQuotes();

#ifdef PELVO_SESSION_COOKIE
    static constexpr const char *SESSION_COOKIE = PELVO_SESSION_COOKIE;
#else
    static constexpr const char *SESSION_COOKIE = "pelvo_session";
#endif
    // The demo businesses; a new session opens the first.
    static constexpr const char *FIRST_BUSINESS = "b-demo-1";
    static constexpr const char *SECOND_BUSINESS = "b-demo-2";
    // Opened a moment ago: its details pending and the terms still to accept.
    static constexpr const char *THIRD_BUSINESS = "b-demo-3";
    // The law office, with the lawyers' area on and its cases (DemoCases).
    static constexpr const char *LAW_BUSINESS = DemoCases::LAW_BUSINESS;
    // A landlord with the rentals area on (tests/server/DemoRentals.h).
    static constexpr const char *LANDLORD_BUSINESS = "b-demo-gefen";
    // The café "קפה ברק", an exempt dealer: inactive until the user reactivates it
    // (DemoSettings), then in the list like the others.
    static constexpr const char *CAFE_BUSINESS = "b-demo-off";
    // The landlord's tenant cheques and charges as changed so far (tests/server/DemoTenantChecks.h).
    const DemoTenantChecks &tenantCheques() const { return tenantChecks; }
    // The landlord's extra charges stopped and deleted so far (tests/server/DemoRentalCharges.h).
    const DemoRentalCharges &rentalCharges() const { return extraCharges; }
    // The accounts and values of the other sign-in roads (see above).
    static constexpr const char *MFA_EMAIL = "mfa@pelvo.example";
    static constexpr const char *PICK_EMAIL = "pick@pelvo.example";
    static constexpr const char *WRONG_PASSWORD = "wrong-password";
    static constexpr const char *WRONG_CODE = "111111";
    static constexpr const char *EXPIRED_CODE = "000000";
    static constexpr int CODE_SENDS_PER_ADDRESS = 5; // within CODE_SEND_WINDOW_MS
    static constexpr qint64 CODE_SEND_WINDOW_MS = 10 * 60 * 1000;
    static constexpr int DEMO_SIGN_INS_PER_MINUTE = 20;
    static constexpr const char *GOOGLE_EMAIL = "google.demo@pelvo.example";
    static constexpr const char *APPLE_EMAIL = "apple.demo@pelvo.example";

    // A business's client of that id as its lists name it; empty when unknown.
    QString clientName(const QString &business, const QString &clientId) const;

    // The business of the request's signed-in session; nothing without one.
    std::optional<QString> businessOf(const RecordedRequest &request) const;
    // Whether the session's business is connected to the tax authority, as its
    // consent, the catalogue and the allocation numbers have it.
    bool itaConnected(const RecordedRequest &request) const;
    // The session's business as GET "/api/business" answers it; empty without one.
    QJsonObject businessRecord(const RecordedRequest &request) const;
    // The rights the session's user holds in its business, as GET "/api/me" lists
    // them: the owner's all, the accountant's a representative's (reports, expenses,
    // the books and viewing documents: no inviting, no users, no API keys),
    // "viewer@…" documents alone. None without a session.
    QStringList permissionsOf(const RecordedRequest &request) const;
    // The signed-in user as the business's users list names it (userId, fullName,
    // email); empty without one.
    QJsonObject memberOf(const RecordedRequest &request) const;

    // A document's sign in the business's income: its type's sign in the catalogue
    // (+1, -1; 0 for what is no income) once it is issued, and 0 before. A cancelled
    // tax document keeps its sign: it stays in the books, and the credit note that
    // cancelled it takes its income back. Home (through the catalogue), the widget
    // and the reports count the month's income by this one rule.
    static qint64 incomeSign(const std::optional<QString> &business, const QJsonObject &doc);
    // The same over the signs of the business's types (typeSigns()), for a reader
    // that counts many documents at once.
    static QHash<QString, int> typeSigns(const std::optional<QString> &business);
    static qint64 incomeSign(const QHash<QString, int> &signs, const QJsonObject &doc);

private:
    struct User {
        QString email;
        QString fullName;
        QString businessId;
        bool mfaPending = false; // signed in, the second factor still to come
    };
    using Answer = ScriptedReply (DemoService::*)(const RecordedRequest &);
    struct Route {
        const char *method;
        const char *pattern;
        Answer answer;
    };
    static const Route ROUTES[];
    DemoPages pages{*this}; // the client and document pages' reads
    std::unique_ptr<DemoHome> home; // the home screen's and the lists' data
    std::unique_ptr<DemoGuide> guide; // the first-document guide's calls
    std::unique_ptr<DemoSettings> settingsPages; // the settings pages' calls

    // Sign-in and the session.
    ScriptedReply me(const RecordedRequest &request);
    ScriptedReply login(const RecordedRequest &request);
    ScriptedReply demoLogin(const RecordedRequest &request);
    ScriptedReply codeSend(const RecordedRequest &request);
    ScriptedReply codeVerify(const RecordedRequest &request);
    ScriptedReply logout(const RecordedRequest &request);
    ScriptedReply version(const RecordedRequest &request);
    ScriptedReply mfaEmail(const RecordedRequest &request);
    ScriptedReply mfaVerify(const RecordedRequest &request);
    ScriptedReply googlePage(const RecordedRequest &request);
    ScriptedReply googleExchange(const RecordedRequest &request);
    ScriptedReply applePage(const RecordedRequest &request);
    ScriptedReply appleExchange(const RecordedRequest &request);
    // Businesses.
    ScriptedReply businesses(const RecordedRequest &request);
    ScriptedReply selectBusiness(const RecordedRequest &request);
    ScriptedReply business(const RecordedRequest &request);
    ScriptedReply catalog(const RecordedRequest &request);
    // The catalogue's document types of a business, each with its sign in income.
    static QJsonArray documentTypes(const std::optional<QString> &business);
    ScriptedReply design(const RecordedRequest &request);
    ScriptedReply suggestions(const RecordedRequest &request);
    ScriptedReply invitations(const RecordedRequest &request);
    ScriptedReply changes(const RecordedRequest &request);
    // Lists the first screens draw from.
    ScriptedReply recentClients(const RecordedRequest &request);
    // Status feeds, all quiet in the demo.
    ScriptedReply storeState(const RecordedRequest &request);
    ScriptedReply grow(const RecordedRequest &request);
    ScriptedReply mailbox(const RecordedRequest &request);
    ScriptedReply zap(const RecordedRequest &request);
    ScriptedReply supportView(const RecordedRequest &request);
    ScriptedReply supportLine(const RecordedRequest &request);
    ScriptedReply minVersion(const RecordedRequest &request);
    ScriptedReply done(const RecordedRequest &request);
    ScriptedReply langPut(const RecordedRequest &request);
    ScriptedReply widget(const RecordedRequest &request);
    // Account security: second factor by phone, trusted devices, sessions,
    // password, sign-in e-mail, Google link, bank-detail devices.
    ScriptedReply mfaStatus(const RecordedRequest &request);
    ScriptedReply trustedList(const RecordedRequest &request);
    ScriptedReply trustedForget(const RecordedRequest &request);
    ScriptedReply sessionList(const RecordedRequest &request);
    ScriptedReply sessionRevoke(const RecordedRequest &request);
    ScriptedReply passwordChange(const RecordedRequest &request);
    ScriptedReply passwordCode(const RecordedRequest &request);
    ScriptedReply passwordCodeCheck(const RecordedRequest &request);
    ScriptedReply emailChange(const RecordedRequest &request);
    ScriptedReply emailConfirm(const RecordedRequest &request);
    ScriptedReply smsEnroll(const RecordedRequest &request);
    ScriptedReply smsConfirm(const RecordedRequest &request);
    ScriptedReply smsRemove(const RecordedRequest &request);
    ScriptedReply googleLink(const RecordedRequest &request);
    ScriptedReply googleRemove(const RecordedRequest &request);
    ScriptedReply bankKeys(const RecordedRequest &request);
    ScriptedReply bankDeviceRemove(const RecordedRequest &request);

    // Ties the drafts and the bank to the business's one list of documents.
    void wireDocuments();
    // Lets an import read the business's records and write its own into them.
    void wireImport();
    // Seeds the office's and the landlord's clients from their cases and leases, whose
    // names follow a client renamed in its card; a document's page names its client
    // as its lists do.
    void wireClients();
    // Ties the year-end summary to the reports, and the reports to the payroll and the
    // bank; the allocation numbers to the tax authority's consent.
    void wireFigures();
    // Puts a draft's change into the documents its lists read (DemoDrafts::Publish).
    void publishDraft(const QString &business, const QString &id, const std::optional<QJsonObject> &listed);
    // Gives the receipts that paid a payment demand cancelled their money back.
    void freeDemandsMoney(const QString &business, const QJsonObject &demand);
    // Puts a tax invoice issued for a receipt on that receipt's money.
    void invoiceReceipt(const QJsonObject &invoice);
    void invoiceDraftedReceipt(const QString &business, const QJsonObject &invoice);
    // A document another part made, kept as the business's draft and shown in its lists.
    void seedListed(const QString &business, const QJsonObject &doc, const QJsonArray &lines,
                    const QJsonArray &payments);
    // The landlord's own documents (tests/server/DemoServiceLandlord.cpp): its cheques'
    // receipts, its PDFs and the document types it issues.
    void wireLandlord(TestServer &server);
    // A business's leases wired to its documents: what their documents number next in
    // the business's series (taken by the call), their documents found and changed,
    // and the credit note that takes back one of their income documents.
    struct LeaseWiring
    {
        std::function<qint64(const QString &type)> take;
        DemoLeases::CreditDocument credit;
    };
    LeaseWiring wireLeases(DemoLeases &kept, const QString &business);
    DemoLeases::CreditDocument creditOfLease(const QString &business, const std::function<qint64(const QString &)> &take);
    // The leases the studio makes in its rental form, kept as the landlord's are.
    void wireStudioLeases(TestServer &server);
    // The law office's documents from before the run (its cases' issued ones), in its
    // list of documents: their pages open, and a credit note cancels them.
    void wireOffice(TestServer &server);
    // The first business's tax documents, cancelled by the credit note issued for them;
    // a credit note for several invoices at once, which closes them all in every business.
    void wireCreditCancel(TestServer &server);
    // A tax invoice (or invoice-receipt) of the business cancelled by the credit note
    // `creditId` (none: by no note); nothing for a document of another type or one
    // the business does not hold.
    std::optional<ScriptedReply> cancelByCredit(const QString &business, const QString &id, const QString &creditId);
    static void addInvoiceReceiptTypes(QJsonArray &types);
    static void addStudioTypes(QJsonArray &types);
    // The credit note, the same in every business that issues one.
    static QJsonObject creditNoteType();
    // Whether the business is listed and opened for this user.
    bool openTo(const DemoBusiness &b, bool accountant) const;

    // The user of the request's session cookie, or nothing.
    const User *userOf(const RecordedRequest &request) const;
    User *userOf(const RecordedRequest &request);
    QByteArray sessionOf(const RecordedRequest &request) const;
    ScriptedReply signIn(const User &user, bool created = false);
    static ScriptedReply unauthenticated();
    // The user an address signs in as (the second-factor and picker accounts).
    User userFor(const QString &email) const;
    // A code refused for what it is, or nothing when it passes.
    static std::optional<ScriptedReply> codeRefusal(const QString &code);
    // A browser sign-in page: a one-time answer bound to the challenge, then the link.
    ScriptedReply browserPage(const RecordedRequest &request, const QString &kind, const QByteArray &item);
    ScriptedReply browserExchange(const RecordedRequest &request, const QString &kind, const QString &email);

    // The security state of a session's account, made on first use.
    struct Account {
        bool hasPassword = true;
        std::optional<QString> google; // the linked Google address
        bool googleRemovable = true;
        QString pendingEmail;
        bool phoneEnrolled = false;
        QString phone;
        QString pendingPhone;
        QList<QJsonObject> trusted;
        int otherSessions = 2;
        QList<QJsonObject> bankDevices;
    };
    Account &accountOf(const RecordedRequest &request);
    QHash<QByteArray, Account> accounts;
    QHash<QByteArray, User> sessions;
    QHash<QString, QJsonValue> langs; // address: the account's language (null: the device's)
    QSet<QString> knownEmails; // addresses that signed in by code before
    qint64 changeMark = 1;
    QHash<QString, QList<qint64>> codeSends; // address: times of its code requests
    QList<qint64> demoSignIns;               // times of the demo sign-ins
    struct Grant {
        QString kind;      // "google" or "apple"
        QString challenge; // the proof key's challenge the page was given
    };
    QHash<QString, Grant> grants; // one-time answers of the browser pages
    DemoDrafts drafts; // the editor's drafts (tests/server/DemoDrafts.h)
    DemoEditor editor; // the editor's previews (tests/server/DemoEditor.h)
    DemoDocs docs; // the documents and expenses of the demo business
    DemoSending sending; // each document's page and what is sent from it
    DemoLinks links; // the document sheets' answers (tests/server/DemoLinks.h)
    DemoDocsList docsList; // the documents list's arranged cases
    DemoDesign designs; // the document design, its texts and the numbering series
    DemoClients clients; // the clients, their switches and rental drafts (tests/server/DemoClients.h)
    DemoClientCard clientCard; // the registry and client creation (tests/server/DemoClientCard.h)
    DemoImport importer; // imports from other programs and the allocation check (tests/server/DemoImport.h)
    DemoOffers offers; // the rentals and lawyers area offers (tests/server/DemoOffers.h)
    DemoLeases leases{QString::fromLatin1(LANDLORD_BUSINESS), true}; // the landlord's leases one by one (tests/server/DemoLeases.h)
    DemoLeases studioLeases{QString::fromLatin1(FIRST_BUSINESS), false}; // the leases the studio makes
    DemoNames names;     // the business's trading names (tests/server/DemoNames.h)
    DemoPayroll payroll; // the monthly payroll summaries (tests/server/DemoPayroll.h)
    DemoBooks books{*this, payroll, docs}; // the double-entry books (tests/server/DemoBooks.h)
    DemoCash cash; // the bank accounts and transactions
    DemoCheques cheques; // cheque pictures, remembered payers and backup imports
    DemoExpenseExtras expenseExtras; // expense capture: page reads, categories, item ideas
    DemoExpenses expenses; // more expenses and their writes
    DemoReports reports{*this, docs}; // report settings, figures and files, the VAT lock and the export
    DemoInbox inbox; // the intake mailbox and WhatsApp box
    DemoAlerts alerts; // notices, opened alerts, the tax authority's connection, cases
    DemoCases lawCases; // the law office's cases and the suggested ones (tests/server/DemoCases.h)
    DemoIntake intake; // the received documents, uploads and their thumbnails
    DemoAddons addons; // API keys, the online stores and the automations
    DemoAccountant accountant; // the demo accountant's client files (ACCOUNTANT_EMAIL)
    DemoTenantChecks tenantChecks; // the landlord's tenant cheques and extra charges
    DemoRentalCharges extraCharges; // the stops and deletions of the landlord's extra charges
    // The session's user is the demo accountant.
    bool isAccountant(const RecordedRequest &request) const;
};
