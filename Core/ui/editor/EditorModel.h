#pragma once

#include "Core/Assign.h"
#include "Core/Decimal.h"
#include "Core/Json.h"
#include "Core/LocalDate.h"
#include "Core/Task.h"
#include "Core/data/api/DocPdf.h"
#include "Core/data/records/Catalog.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/DocDetail.h"
#include "Core/data/records/Item.h"
#include "Core/data/records/Line.h"
#include "Core/data/records/Members.h"
#include "Core/ui/editor/EditorCreditPart.h"
#include "Core/ui/editor/EditorLinesPart.h"
#include "Core/ui/editor/EditorLogic.h"
#include "Core/ui/editor/EditorMailPart.h"
#include "Core/ui/editor/EditorNumberingPart.h"
#include "Core/ui/editor/EditorPaymentsPart.h"
#include "Core/ui/editor/EditorTotalsPart.h"
#include "Core/ui/editor/SaveMutex.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

class AppModel;
class DocsApi;
class UserDefaults;

// What issue() ended with; the screen acts on it.
struct EditorIssueOutcome
{
    enum class Kind {
        Issued,               // issued; text: the summary line
        IssuedAllocationOpen, // out of draft, allocation number not settled
        Failed,               // nothing issued; text: the message
        NoVat,                // the client's tax number is needed; text: the message
        PracticeChecked,      // a practice document passed its checks; nothing was sent
    };
    Kind kind = Kind::Failed;
    QString text;
    bool offerLater = false; // Failed only: offer to ask for the number later
    friend bool operator==(const EditorIssueOutcome &, const EditorIssueOutcome &) = default;
};

// The model of one open editor: one draft tax document loaded from the server,
// edited here and saved back as the user types.
//
//   auto m = std::make_shared<EditorModel>(AppModel::shared(), draftId);
//   m->start();                     // registers the leave-time save, loads the draft
//   m->setTitle(text); m->scheduleSave(700); m->saveScratch(false);
//   connect(m.get(), &EditorModel::issueEnded, page, &Page::issued);
//   m->runIssue();                  // the page's issue: its outcome through issueEnded
//
// Ownership: the page holds the model through a std::shared_ptr. Work that must
// finish holds it too (the load, a debounced save or line save still waiting to
// send), so the model outlives its page until that work has sent; lookups that
// only inform hold it weakly and drop their answer when it is gone. All of it runs
// in the session model's scope (AppModel::detached, SessionWork), so the session's
// end cancels it and waits for it: the model never outlives the session's model. When the last
// holder lets go on the main thread the destructor runs onCleared(): an untouched
// empty draft is deleted and unsent interface state is pushed, in detached tasks
// that no longer refer to the model.
//
// Saves: every save sends the whole draft (draftBody) and takes the server's
// re-read as the new state, one at a time through the editor's SaveMutex, in the
// order asked. An edit made while a save is on the wire is never lost: each body
// carries the edit count it was built at, and only an answer to a body that holds
// every edit clears `dirty`; flush() sends whenever `dirty`.
//
// Failures: a refused user change is a toast with the server's message; the
// editor's own work reports into loadError, saveError, lineError, payError and
// rateInfo.error; lookups that only inform fail silently. Cancellation is dropped.
//
// Parts: the lines, the payments, the totals (currency, rate, rounding), the
// numbering (next number, issue date, allocation switches), the mail and the
// credit note each hold their fields and change signals (linesPart() and the
// rest), and a screen edits a part through that part's own interface: its setters
// of what the user changes directly (the mail's switches, the credit note's
// reference, the rate, the issue date) and its commands, which keep its fields in
// step and save through the model (a line opened, typed and committed; a payment;
// the recipients; a credit reason; a currency). The model keeps what spans the
// parts: loading and saving the draft, the totals, the client, the next number,
// the bank offer and issuing.
//
//   connect(&m->paymentsPart(), &EditorPaymentsPart::payBufChanged, view, [view] { … });
//   m->linesPart().commitLine();
//   m->numberingPart().setIssueDate(day);
//
// Observed fields signal only real changes (assignChanged). Main thread only.
class EditorModel : public QObject, public std::enable_shared_from_this<EditorModel>
{
    Q_OBJECT

public:
    using RateInfo = EditorTotalsPart::RateInfo;
    using BankOffer = EditorPaymentsPart::BankOffer;

    using IssueOutcome = EditorIssueOutcome;

    // Delays, in milliseconds.
    static constexpr int SAVE_DELAY_MS = 700;
    static constexpr int LINE_SAVE_DELAY_MS = 700;
    static constexpr int STATE_PUSH_DELAY_MS = 800;
    static constexpr int BANK_DONE_MS = 3200;

    // Stores the application model and the draft's id; sends and starts nothing.
    // A practice document registers no leave-time save, asks no next number, makes
    // no bank offer, previews its draft body through the practice preview, and
    // issuing it only checks it.
    EditorModel(AppModel &app, QString docId, bool practice = false);
    ~EditorModel() override;
    EditorModel(const EditorModel &) = delete;
    EditorModel &operator=(const EditorModel &) = delete;

    AppModel &app() const { return app_; }
    const QString &docId() const { return docId_; }
    bool practice() const { return practice_; }

    // ---- The parts: each holds its fields, their setters and change signals ----
    EditorLinesPart &linesPart() { return linesPart_; }
    const EditorLinesPart &linesPart() const { return linesPart_; }
    EditorPaymentsPart &paymentsPart() { return paymentsPart_; }
    const EditorPaymentsPart &paymentsPart() const { return paymentsPart_; }
    EditorTotalsPart &totalsPart() { return totalsPart_; }
    const EditorTotalsPart &totalsPart() const { return totalsPart_; }
    EditorNumberingPart &numberingPart() { return numberingPart_; }
    const EditorNumberingPart &numberingPart() const { return numberingPart_; }
    EditorMailPart &mailPart() { return mailPart_; }
    const EditorMailPart &mailPart() const { return mailPart_; }
    EditorCreditPart &creditPart() { return creditPart_; }
    const EditorCreditPart &creditPart() const { return creditPart_; }

    // ---- Observed fields of the model's own (a part's are read from the part) ----
    const std::optional<DocDetail> &detail() const { return detail_; }
    const std::optional<Client> &client() const { return client_; }
    const QString &brandId() const { return brandId_; }
    void setBrandId(QString value) { assignChanged(*this, brandId_, std::move(value), &EditorModel::brandIdChanged); }
    const QList<Client> &clients() const { return clients_; }
    const std::optional<QString> &loadError() const { return loadError_; }
    bool notDraft() const { return notDraft_; }
    // The server no longer has the draft (it answered 404 on load); no loadError then.
    bool gone() const { return gone_; }
    const QString &title() const { return title_; }
    void setTitle(QString value) { assignChanged(*this, title_, std::move(value), &EditorModel::titleChanged); }
    const QString &notes() const { return notes_; }
    void setNotes(QString value) { assignChanged(*this, notes_, std::move(value), &EditorModel::notesChanged); }
    qint64 terms() const { return terms_; }
    void setTerms(qint64 value) { assignChanged(*this, terms_, value, &EditorModel::termsChanged); }
    const QString &lang() const { return lang_; }
    bool cancelOriginal() const { return cancelOriginal_; }
    void setCancelOriginal(bool value)
    {
        assignChanged(*this, cancelOriginal_, value, &EditorModel::cancelOriginalChanged);
    }
    // The confirmation switch: turned off, a date that only it allowed is cleared.
    void setEarlierDate(bool on);
    bool payOnline() const { return payOnline_; }
    bool saving() const { return saving_; }
    const std::optional<QString> &saveError() const { return saveError_; }
    bool issuing() const { return issuing_; }
    // While an issue whose answer was lost reads the document again to learn whether
    // it was issued, what the screen says meanwhile (the outcome is not known yet);
    // none otherwise.
    const std::optional<QString> &issueChecking() const { return issueChecking_; }
    bool dirty() const { return dirty_; }
    const QSet<QString> &estimates() const { return estimates_; }
    bool rentGeneral() const { return rentGeneral_; }
    const QString &rentWhat() const { return rentWhat_; }
    bool discarded() const { return discarded_; }

    // ---- Plain fields ----
    bool brandTouched() const { return brandTouched_; }
    void setBrandTouched(bool value) { brandTouched_ = value; }
    const QString &clientVat() const { return clientVat_; }
    const std::optional<JObj> &unsentState() const { return unsentState_; }
    bool started() const { return started_; }
    const SaveMutex &saveLock() const { return saveLock_; }

    // ---- Loading ----
    // Once per model: registers the leave-time save with the application model and
    // starts the first load.
    void start();
    // One load pass in a task of its own that holds the model; the retry of the
    // screen's error box calls it again.
    void load();

    // ---- Type and body ----
    // The catalog's description of the loaded draft's type; none while unknown.
    std::optional<DocType> type() const;
    // The draft as a save sends it; each given argument replaces the model's value.
    JObj body(std::optional<QList<Line>> lines = std::nullopt,
              std::optional<QList<Payment>> payments = std::nullopt,
              std::optional<QString> typeKey = std::nullopt,
              std::optional<QString> clientId = std::nullopt) const;
    // Turns the draft into another type on the server; a refusal is a toast.
    Task<void> changeType(DocType newType);

    // ---- Saving ----
    // A save of the whole draft after `ms` of quiet; each call replaces the one waiting.
    void scheduleSave(int ms);
    // One save with this body under the save lock; the caller handles its failure.
    Task<void> push(JObj body);
    // The same for a change the user made: a refusal is a toast. Whether it was saved.
    Task<bool> pushOrToast(JObj body);
    // Cancels the waiting save and, while anything is unsent, saves at once and waits.
    Task<void> flush();
    // The last save before the business is left: an untouched empty draft is
    // deleted, anything else is saved with its interface state.
    Task<void> saveBeforeLeaving();

    // ---- Scratch copy and draft state ----
    // The key of this draft's copy on this computer: of this server, business and
    // account (SessionStore::scratchKey).
    QString scratchKey() const;
    // Writes the interface state to this computer at once and to the server 800 ms later.
    void saveScratch(bool user);
    // Applies the newer of the local and the server's copy; whether one was applied.
    bool restoreScratch();
    // Sends the unsent interface state; never fails.
    Task<void> sendState();
    // The same, telling why the server did not take it (nothing once it did, or
    // when nothing was waiting); fails only when cancelled.
    Task<std::optional<QString>> stateSent();
    void dropState();
    Task<void> deleteDraft();
    bool abandonedEmpty() const;
    // The user's own save and delete, which tell their outcome: a refusal in the
    // server's words (through userMessage()); any other failure of the save
    // "השמירה נכשלה. נסו שוב.", of the delete nothing; on success "הטיוטה נשמרה"
    // or "הטיוטה נמחקה". The save is done once the server has the draft and its
    // form's state; a state it did not take is told as kept on this computer
    // only. True when it was done.
    Task<bool> saveByUser();
    Task<bool> deleteByUser();
    // The page's forms of the user's flows: each runs on its own holding the model
    // (the page may go meanwhile), and tells its end through the signal of its name
    // (userSaveEnded, userDeleteEnded, issueEnded, previewEnded), nothing once cancelled.
    void runSave();
    void runDelete();

    // ---- Credit notes ----
    Task<void> cancelOriginalDefault();
    QString creditBaseText(const LocalDate &date) const;

    // ---- Issue date ----
    IssueLimits limits() const;
    bool canPickDate() const;
    std::optional<LocalDate> pickMin() const;
    std::optional<QString> minIssueText() const;
    bool earlierOn() const;
    std::optional<QString> dateBlocker() const;

    // ---- Readiness ----
    // What stops the document from being issued: the message, and the part of the
    // form to mend ("date", "client", "lines", "line", "payments", "pay", "email",
    // "rate"; empty for none in particular).
    struct IssueBlock
    {
        QString text;
        QString field;
    };
    std::optional<IssueBlock> issueBlock() const;
    std::optional<QString> issueBlocker() const;

    // ---- Issuing ----
    Task<IssueOutcome> issue();
    // issue(), then the allocation number's one attempt given up, whatever came of it.
    void runIssue();

    // ---- Remaining amount and suggestion ----
    std::optional<Decimal> remaining() const;
    bool rcItems() const;
    std::optional<Decimal> rcItemsTotal() const;
    Task<void> suggestPay(QString baseId, std::optional<QString> clientId);
    bool payOnlineShown() const;

    // ---- Client bank details ----
    PayBuf fillBank(PayBuf buf) const;
    void offerBank(const Payment &payment);
    void dismissBankOffer();
    void saveBankOffer();

    // ---- Rent months and estimates ----
    void setRentMonth(const QString &title, const Decimal &rent, bool inclVat, bool pick, qint64 months,
                      const QList<Decimal> &autoAmounts);
    void estClear(const QString &kind, qint64 index);
    void estShift(const QString &kind, qint64 index);

    // ---- Client, brand, VAT ----
    Task<void> changeClient(Client picked);

    // ---- Numbering and currency ----
    Task<void> loadNextNumber(QString typeKey);
    void loadRate();

    // ---- Preview ----
    Task<DocPdf> previewPdf();
    // The preview's bytes for the screen: a refusal is a toast in the server's
    // words (through userMessage()); a cancelled or otherwise failed preview gives
    // nothing, silently.
    Task<std::optional<QByteArray>> previewForUser();
    void runPreview();
    QString previewKey() const;

Q_SIGNALS:
    void detailChanged();
    void clientChanged();
    void brandIdChanged();
    void clientsChanged();
    void loadErrorChanged();
    void notDraftChanged();
    void goneChanged();
    void titleChanged();
    void notesChanged();
    void termsChanged();
    void langChanged();
    void cancelOriginalChanged();
    void payOnlineChanged();
    void savingChanged();
    void saveErrorChanged();
    void issuingChanged();
    void issueCheckingChanged();
    void dirtyChanged();
    void estimatesChanged();
    void rentGeneralChanged();
    void rentWhatChanged();
    void discardedChanged();
    // The ends of the page's flows (the run… commands).
    void userSaveEnded(bool saved);
    void userDeleteEnded(bool deleted);
    void issueEnded(const EditorIssueOutcome &outcome);
    void previewEnded(const std::optional<QByteArray> &bytes);

private:
    // The observed fields the model's own flows write (load, save, issue); tests
    // through EditorModelTest. A screen calls a command instead.
    friend struct EditorModelTest;
    void setDetail(std::optional<DocDetail> value)
    {
        assignChanged(*this, detail_, std::move(value), &EditorModel::detailChanged);
    }
    void setClient(std::optional<Client> value)
    {
        assignChanged(*this, client_, std::move(value), &EditorModel::clientChanged);
    }
    void setClients(QList<Client> value)
    {
        assignChanged(*this, clients_, std::move(value), &EditorModel::clientsChanged);
    }
    void setLoadError(std::optional<QString> value)
    {
        assignChanged(*this, loadError_, std::move(value), &EditorModel::loadErrorChanged);
    }
    void setNotDraft(bool value) { assignChanged(*this, notDraft_, value, &EditorModel::notDraftChanged); }
    void setGone(bool value) { assignChanged(*this, gone_, value, &EditorModel::goneChanged); }
    void setLang(QString value) { assignChanged(*this, lang_, std::move(value), &EditorModel::langChanged); }
    void setPayOnline(bool value) { assignChanged(*this, payOnline_, value, &EditorModel::payOnlineChanged); }
    void setSaving(bool value) { assignChanged(*this, saving_, value, &EditorModel::savingChanged); }
    void setSaveError(std::optional<QString> value)
    {
        assignChanged(*this, saveError_, std::move(value), &EditorModel::saveErrorChanged);
    }
    void setIssuing(bool value)
    {
        if (!value)
            setIssueChecking(std::nullopt);
        assignChanged(*this, issuing_, value, &EditorModel::issuingChanged);
    }
    void setIssueChecking(std::optional<QString> value)
    {
        assignChanged(*this, issueChecking_, std::move(value), &EditorModel::issueCheckingChanged);
    }
    void setDirty(bool value) { assignChanged(*this, dirty_, value, &EditorModel::dirtyChanged); }
    void setEstimates(QSet<QString> value)
    {
        assignChanged(*this, estimates_, std::move(value), &EditorModel::estimatesChanged);
    }
    void setRentGeneral(bool value) { assignChanged(*this, rentGeneral_, value, &EditorModel::rentGeneralChanged); }
    void setRentWhat(QString value)
    {
        assignChanged(*this, rentWhat_, std::move(value), &EditorModel::rentWhatChanged);
    }
    void setDiscarded(bool value) { assignChanged(*this, discarded_, value, &EditorModel::discardedChanged); }

    DocsApi &api() const;
    UserDefaults &prefs() const;
    void toastFailure(const std::exception_ptr &failure);
    // Runs the user's flow on its own holding the model, then tells its end.
    void runApart(Task<bool> (EditorModel::*flow)(), void (EditorModel::*ended)(bool));
    // Announces the documents changed after an issue whose answer said it
    // failed, though the document was issued.
    void announceIssued();

    Task<void> loadPass();
    Task<void> refreshCached(DocDetail cached);
    Task<void> debouncedSave(int ms);
    Task<void> saveNow(JObj body, qint64 builtAt);
    Task<void> saveUnderLock(JObj body, qint64 builtAt);
    Task<void> bankSaveTask();
    Task<void> rentSaveTask(QList<Line> copy);
    Task<void> brandTask(QString clientId);
    Task<void> vatTask(Client forClient);
    Task<void> rateTask(QString code);
    Task<IssueOutcome> issueSteps();
    // cancelledBase: the document the credit note being issued cancels, when it does.
    Task<IssueOutcome> issueFailed(std::exception_ptr failure, std::optional<QString> cancelledBase);
    // Marks the credited document cancelled by the issued credit note, unless a first
    // reading (readFirst) finds it cancelled already: the translated note the issued
    // line ends with. A lost answer is settled by reading the document again; while
    // the document stands, the credit note's page offers the step again.
    Task<QString> cancelBase(QString base, bool readFirst);

    void brandFromClient(const std::optional<QString> &clientId);
    void vatFromClient(const std::optional<Client> &client, bool empty);
    void onCleared();

    AppModel &app_;
    const QString docId_;
    const bool practice_ = false;
    bool brandTouched_ = false;
    QString clientVat_;
    QString bankDismissed_;
    std::optional<JObj> unsentState_;
    bool started_ = false;
    std::optional<std::pair<QString, DocPdf>> ready_;
    // The preview being made now, for the calls that ask for the same content meanwhile.
    struct PreviewJoin;
    std::shared_ptr<PreviewJoin> previewing_;
    SaveMutex saveLock_;
    qint64 editCount_ = 0; // scheduleSave calls so far: the edits a body holds

    EditorLinesPart linesPart_{*this};
    EditorPaymentsPart paymentsPart_{*this};
    EditorTotalsPart totalsPart_{*this};
    EditorNumberingPart numberingPart_;
    EditorMailPart mailPart_{*this};
    EditorCreditPart creditPart_{*this};

    std::optional<DocDetail> detail_ = std::nullopt;
    std::optional<Client> client_ = std::nullopt;
    QString brandId_;
    QList<Client> clients_;
    std::optional<QString> loadError_ = std::nullopt;
    bool notDraft_ = false;
    bool gone_ = false;
    QString title_;
    QString notes_;
    qint64 terms_ = 0;
    QString lang_ = QStringLiteral("he");
    bool cancelOriginal_ = false;
    bool payOnline_ = false;
    bool saving_ = false;
    std::optional<QString> saveError_ = std::nullopt;
    bool issuing_ = false;
    std::optional<QString> issueChecking_ = std::nullopt;
    bool dirty_ = false;
    QSet<QString> estimates_;
    bool rentGeneral_ = false;
    QString rentWhat_;
    bool discarded_ = false;
};
