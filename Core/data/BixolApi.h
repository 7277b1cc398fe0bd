#pragma once

#include "Core/Json.h"
#include "Core/Task.h"
#include "Core/TaskLocal.h"
#include "Core/data/Peek.h"

#include <QByteArray>
#include <QHash>
#include <QList>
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

class BankOpener;
class Http;

// Records the operations answer with. Each is declared in its own header; include
// the one you use (Core/data/models/…, or Core/data/api/… for the small records
// that only these operations read).
struct Business;
struct BusinessRef;
struct CaseConflict;
struct CaseInput;
struct CaseLink;
struct CaseReply;
struct CaseSuggest;
struct CaseSwitch;
struct CaseTimer;
struct CheckMinus;
struct Client;
struct Design;
struct Doc;
struct DocPdf;
struct DocText;
struct EmailChanged;
struct ExchangeRate;
struct InactiveBusiness;
struct Lawyer;
struct LeaseDoc;
struct Me;
struct MyInvitation;
struct NewUnit;
struct PelvoNotice;
struct PhoneSent;
struct Rental;
struct RentalDocCard;
struct RentalInput;
struct RentalSaved;
struct RentalSwitch;
struct RentalsPage;
struct SealedSearch;
struct SupportViews;
struct TrustAccount;
struct TrustBook;
struct TrustedDevice;

namespace BixolApiDetail {
template<class>
struct TaskValue;
template<class T>
struct TaskValue<Task<T>>
{
    using type = T;
};
} // namespace BixolApiDetail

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
// Operations are grouped by feature below; each group lives in its own source
// file (Core/data/BixolApi.cpp for the frame, Core/data/api/BixolApi*.cpp for
// the rest). Add a new group as a new section and a new file.
//
// Nothing here logs: sign-in, account-security and key bodies carry secrets.
class BixolApi
{
public:
    // ---- Records that belong to the client itself ----

    // The answer of a sign-in.
    struct Login
    {
        bool mfaRequired = false;           // the session still needs the second factor
        std::optional<QString> businessId;  // the business that comes with the session
        QStringList mfaMethods;             // the second-factor methods offered
        bool created = false;               // the exchange has just made the account

        friend bool operator==(const Login &, const Login &) = default;
    };

    // The members screen: members and pending invitations (Core/data/api/MemberRecords.h).
    struct Members;

    // An answer lacked a member the operation needs.
    class MissingInResponse : public std::exception
    {
    public:
        const char *what() const noexcept override { return "missing in response"; }
    };

    // How long a peek waits for its load.
    static constexpr std::chrono::milliseconds PEEK_WAIT{250};

    explicit BixolApi(Http &http);
    ~BixolApi();
    BixolApi(const BixolApi &) = delete;
    BixolApi &operator=(const BixolApi &) = delete;

    Http &http() const { return http_; }

    // The one path-segment encoder (Core/data/PathEncoding.h).
    static QString enc(QStringView value);

    // ---- Frame: what the application model installs ----

    // Called on the main thread by forget().
    void setOnForget(std::function<void()> callback) { onForget_ = std::move(callback); }
    // Called on the main thread with each fresh list of all documents, and with an
    // empty list by forget().
    void setOnDocuments(std::function<void(const QList<Doc> &)> callback)
    {
        onDocuments_ = std::move(callback);
    }
    // Test mode of a user without clients: the client, item, document and
    // allocation lists answer empty without a request.
    void setDevEmpty(bool on) { devEmpty_ = on; }
    bool devEmpty() const { return devEmpty_; }
    // Opens sealed bank data for the bank operations.
    void setBankOpener(std::shared_ptr<BankOpener> opener) { bankOpener_ = std::move(opener); }
    std::shared_ptr<BankOpener> bankOpener() const { return bankOpener_; }

    // Paging of the document lists, kept by the document-list reads.
    bool docsMore() const { return docsMore_; }
    QString docsNext() const { return docsNext_; }
    bool clientMore(const QString &clientId) const { return clientMore_.value(clientId, false); }

    // The business of the last answer of me(); the sealed bank operations pick the
    // bank-lock secret by it.
    QString sealBusiness() const;

    // ---- Frame: first draw, forgetting, cached lookups ----

    // Runs load(*this) as a peek (Peek::active bound, apart from the calling task)
    // and gives its result when it ends within PEEK_WAIT; nothing when it fails or
    // runs late (a late load is cancelled). Never fails. Under a peek every read
    // answers at once from the remembered answers, so a load made of reads ends
    // before this returns; only a load that truly waits spins the event loop
    // (user input held back) for the rest of the wait.
    //   std::optional<QList<Client>> first = api.peek([](BixolApi &a) { return a.clients(); });
    template<class F>
    auto peek(F load) -> std::optional<typename BixolApiDetail::TaskValue<std::invoke_result_t<F &, BixolApi &>>::type>;

    // Drops every remembered answer and shared read, then tells onDocuments (with
    // an empty list) and onForget on the main thread, without waiting for them.
    void forget();

    // All clients: GET "/api/clients?status=all".
    Task<QList<Client>> clients();
    // The client of a peek of clients() (at most PEEK_WAIT); nothing when the list
    // is not remembered or lacks the id.
    std::optional<Client> cachedClient(const QString &id);
    // The first document with this id among the remembered answers under
    // "/api/documents", oldest first; sends nothing, never waits.
    std::optional<Doc> cachedDocSummary(const QString &id) const;

    // ---- Sign-in (Core/data/api/BixolApiSignIn.cpp) ----

    // key: an e-mail address, or a phone number when phone is true.
    Task<Login> login(QString key, QString password, bool phone);
    Task<Login> demoLogin(std::optional<QString> kind);
    Task<Login> googleExchange(QString code, QString verifier);
    Task<Login> appleExchange(QString code, QString verifier);
    Task<void> codeSend(QString email);
    // The login, and whether the account was just made.
    Task<std::pair<Login, bool>> codeVerify(QString email, QString code);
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

    // ---- Members and invitations (Core/data/api/BixolApiMembers.cpp) ----

    Task<Members> members();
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
    Task<std::optional<QString>> clientLastPayment(QString clientId); // a method key

    // ---- Rentals (Core/data/api/BixolApiRentals.cpp) ----

    Task<RentalsPage> rentals(QString month); // month "": the current one
    Task<RentalSwitch> rentalSwitch();
    Task<RentalSwitch> setRentalSwitch(bool on);
    Task<void> closeRentalOffer();
    Task<void> deleteRentalUnit(QString id);
    Task<QString> newRentalBuilding(QString name, QString address, QList<NewUnit> units);
    Task<Rental> rental(QString id);
    Task<RentalDocCard> rentalDoc(QString documentId);
    Task<RentalDocCard> setRentalDocMonth(QString documentId, QString period);
    Task<RentalSaved> createRental(RentalInput form);
    Task<RentalSaved> makeTenant(QString clientId);
    Task<Rental> updateRental(QString id, RentalInput form);
    Task<Rental> rentStep(QString id, QString rent, QString from);
    Task<Rental> markRentalMonth(QString id, QString period, QString state); // "paid", "open"
    Task<Rental> endRental(QString id, bool undo);
    Task<std::optional<QByteArray>> rentalFile(QString id);
    Task<void> rentalFileDelete(QString id);

    // ---- Tenants' cheques and charges (Core/data/api/BixolApiRentalChecks.cpp) ----

    Task<LeaseDoc> createChecksReceipt(QString rentalId);
    Task<Rental> deleteCheck(QString id);
    Task<LeaseDoc> depositCheck(QString id);
    Task<LeaseDoc> returnCheck(QString id); // the document already issued for it, if any
    Task<CheckMinus> minusCheck(QString id, QString reason, bool send);
    Task<Rental> undoCheck(QString id);
    Task<Rental> stopCharge(QString id);
    Task<Rental> deleteCharge(QString id);
    Task<std::optional<QByteArray>> chargeFile(QString id);

    // ---- Legal cases (Core/data/api/BixolApiCases.cpp) ----

    Task<QList<CaseSuggest>> caseSuggest();
    Task<CaseReply> createCase(CaseInput form);
    Task<CaseReply> updateCase(QString id, CaseInput form);
    Task<CaseReply> closeCase(QString id, bool undo);
    Task<CaseSwitch> caseSwitchOffer();
    Task<void> closeCaseOffer();
    Task<bool> setCaseSwitch(bool on);
    // lcase: the case being edited, "" for a new one.
    Task<QList<CaseConflict>> caseConflicts(QString client, QString opposing, QString opposingId,
                                            QString lcase);
    Task<QList<Lawyer>> caseLawyers();
    Task<std::optional<QByteArray>> caseFile(QString id);
    Task<void> caseFileDelete(QString id);
    Task<CaseLink> caseLinkUntil(QString id);
    Task<CaseReply> caseLinksOff(QString id);

    // ---- Case time, costs and bills (Core/data/api/BixolApiCaseWork.cpp) ----

    Task<CaseReply> caseTimerStart(QString caseId);
    Task<CaseReply> caseTimerStop();
    Task<CaseReply> caseTimerStopAt(QString stoppedAt); // a time of day as typed: "10:30"
    Task<std::optional<CaseTimer>> caseTimerKeep();
    Task<CaseReply> caseTimeDelete(QString id);
    Task<CaseReply> caseCost(QString caseId, JObj body);
    Task<CaseReply> caseCostDelete(QString id);
    Task<CaseReply> caseReach(QString milestoneId);
    Task<CaseReply> caseBill(QString caseId, JObj body);

    // ---- Client money held in trust (Core/data/api/BixolApiTrust.cpp) ----

    Task<CaseReply> caseTrust(QString caseId, JObj body);
    Task<CaseReply> caseTrustDelete(QString id);
    Task<CaseReply> caseTrustReverse(QString id, QString reason);
    Task<std::optional<QByteArray>> caseTrustAck(QString id);
    Task<std::optional<QByteArray>> caseTrustStatement(QString caseId);
    Task<std::optional<TrustAccount>> caseTrustAccount(QString bank, QString branch, QString account);
    Task<TrustBook> caseTrustCheck(QString month, QString bankBalance);
    Task<CaseReply> caseSettle(QString caseId);

private:
    // Whether the task has ended, spinning the event loop until it does or the
    // wait runs out.
    static bool endsWithin(AsyncInternal::TaskCore *task, std::chrono::milliseconds wait);

    // A file download's bytes (nothing for a 404).
    Task<std::optional<QByteArray>> download(QString path);
    // A PDF file request, named from the answer or the fallback.
    Task<DocPdf> pdfFile(QString path, JObj body, QString fallback);

    Http &http_;

    std::function<void()> onForget_;
    std::function<void(const QList<Doc> &)> onDocuments_;
    bool docsMore_ = false;
    QString docsNext_;
    QHash<QString, bool> clientMore_;
    bool devEmpty_ = false;
    std::shared_ptr<BankOpener> bankOpener_;

    mutable QMutex sealLock; // held only for one read or write of the two below
    QString sealBiz_;
    std::shared_ptr<const SealedSearch> sealedSearch_;
};

template<class F>
auto BixolApi::peek(F load)
    -> std::optional<typename BixolApiDetail::TaskValue<std::invoke_result_t<F &, BixolApi &>>::type>
{
    using T = typename BixolApiDetail::TaskValue<std::invoke_result_t<F &, BixolApi &>>::type;
    static_assert(!std::is_void_v<T>, "a peek gives the load's value");
    auto shared = std::make_shared<F>(std::move(load));
    BixolApi *self = this;
    Task<T> task = Async::startApart([self, shared] {
        return Peek::active.withValue(true, [self, shared] { return (*shared)(*self); });
    });
    if (!endsWithin(TaskAccess::core(task), PEEK_WAIT))
        return std::nullopt; // dropping the task cancels the late load
    try {
        return task.takeResult();
    } catch (...) {
        return std::nullopt;
    }
}
