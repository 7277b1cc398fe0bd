#pragma once

#include "Core/Decimal.h"
#include "Core/Task.h"
#include "Core/TaskScope.h"
#include "Core/Json.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/Catalog.h"
#include "Core/data/records/Members.h"
#include "Core/ui/LostCreate.h"
#include "Core/ui/clients/ClientSaveOnce.h"
#include "Core/ui/home/GuideRules.h"
#include "Core/ui/home/GuideState.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AppModel;

// The guide's focusable fields.
enum class GuideFocus { name, contact, desc, amount, ctax, legal, tax, lastNo, num };

// Where the user goes when the guide closes: nowhere (the window just goes), the
// documents list, the editor of the draft, the import screen, the issued
// document's page or the tax-authority connection page.
struct GuideExit
{
    enum class To { none, docs, editor, importer, doc, itaConnect };
    To to = To::none;
    QString id; // the draft or document of editor and doc

    friend bool operator==(const GuideExit &, const GuideExit &) = default;
};

// The model behind one guide window: the guided creation of a business's first
// document. Page 1 is the document (client, subject, amount); page 2 the
// business's own details, only while the server lacks them (or before an account
// exists); page 3 type, payment, number and allocation; page 0 the connection to
// the tax authority. Every answer lives in `st`, written to the user defaults on
// each change (set()), so the guide resumes where it was left.
//
// It checks each step's answers, saves the client and the draft on the server,
// sets the first number, issues the document and fetches its share text. Every
// server operation does nothing while the model is busy, sets busy, runs in a task
// of the model's scope and clears busy at its end, whatever the outcome. A failure
// shows as `err` (with `errFor` naming the field); a declined prompt shows nothing.
// Closing (close(), closeTo() or a step that hands over to another screen) saves
// the answers and sends closed() with where to go; the window goes from there.
//
// Main thread only. Observed fields signal only real changes; the derived values
// below are worked out afresh on every read.
//
//   GuideModel guide(app, 1);
//   co_await guide.start();
//   guide.next1(false);               // saves the client and the draft: page 3
//   if (guide.detailsOk() && guide.prevOk()) ...
class GuideModel : public QObject
{
    Q_OBJECT

public:
    GuideModel(AppModel &app, qint64 step, QObject *parent = nullptr);
    // Stores the guide state under the guide's key (the home card's answers, kept
    // before the guide opens and reads them).
    static void keep(AppModel &app, const GuideState &state);
    ~GuideModel() override;
    // Its tasks use it after their awaits: held through ModelPtr (Core/TaskScope.h).
    TaskScope &taskScope() { return tasks; }

    // ---- Observed fields ----
    const GuideState &st() const { return st_; }
    qint64 step() const { return step_; }
    void setStep(qint64 value);
    bool busy() const { return busy_; }
    void setBusy(bool value);
    const std::optional<QString> &err() const { return err_; }
    void setErr(std::optional<QString> value);
    const std::optional<Catalog> &cat() const { return cat_; }
    void setCat(std::optional<Catalog> value);
    const std::optional<NextNumber> &first() const { return first_; }
    bool typePick() const { return typePick_; }
    void setTypePick(bool value);
    bool numEdit() const { return numEdit_; }
    void setNumEdit(bool value);
    bool taxWhy() const { return taxWhy_; }
    void setTaxWhy(bool value);
    bool entMore() const { return entMore_; }
    void setEntMore(bool value);
    bool taxLeft() const { return taxLeft_; }
    void setTaxLeft(bool value);
    bool ctaxLeft() const { return ctaxLeft_; }
    void setCtaxLeft(bool value);
    bool terms() const { return terms_; }
    bool termsMissing() const { return termsMissing_; }
    void setTermsMissing(bool value);
    const std::optional<QString> &itaUrl() const { return itaUrl_; }
    void setItaUrl(std::optional<QString> value);
    const std::optional<GuideDone> &done() const { return done_; }
    void setDone(std::optional<GuideDone> value);
    const std::optional<QString> &codeTo() const { return codeTo_; }
    void setCodeTo(std::optional<QString> value);
    const QString &code() const { return code_; }
    void setCode(QString value);
    GuideCodeState codeState() const { return codeState_; }
    const std::optional<QString> &codeNote() const { return codeNote_; }
    bool held() const { return held_; }
    const std::optional<QString> &errFor() const { return errFor_; }
    void setErrFor(std::optional<QString> value);
    // The user chose to give the first number later.
    bool numLater() const { return numLater_; }
    // The business number typed on page 2 belongs to another business.
    bool taken() const { return taken_; }
    void setTaken(bool value);
    // The tax authority's consent page was opened and not yet answered.
    bool itaWait() const { return itaWait_; }
    void setItaWait(bool value);
    // The field that should take the focus (the window clears it once moved).
    const std::optional<GuideFocus> &focusTo() const { return focusTo_; }
    void setFocusTo(std::optional<GuideFocus> value);
    // Raised each time page 2 is sent without the consent (the switch pulses).
    qint64 termsPing() const { return termsPing_; }

    // Fixed at creation.
    bool askTerms() const { return askTerms_; }
    bool anon() const { return anon_; }

    // Replaces the answers and writes them under "guide:<key>" (also unchanged).
    void set(GuideState value);

    // ---- Derived values ----
    bool vatBiz() const;
    QString type() const;
    Decimal rate() const;
    Decimal net() const;
    Decimal vat() const;
    bool needs() const;
    std::optional<Decimal> threshold1() const;
    bool needsTax1() const;
    bool noAlloc() const;
    QString email() const;
    QString phone() const;
    bool prevAsk() const;
    qint64 shownStep() const;
    QString typeName(const QString &key) const;
    // The legal name and entity shown on page 2: the answer, else the business's.
    QString legal() const;
    QString ent() const;
    // Page 3 asks for the client's tax number / for the first number.
    bool askTax3() const;
    bool prev3() const;

    // ---- Actions ----
    // Loads what the opening step needs (open(): in the model's own tasks).
    Task<void> start();
    void open();
    // Reads the catalog (a failure keeps the one held), then the next number.
    Task<void> prep3();
    // The next number of the guide's type, kept only while the business may still
    // choose where its numbering starts.
    Task<void> loadFirst();
    bool prevOk();
    bool detailsOk();
    void back();

    void pickPaid(bool paid);
    void pickEnt(const QString &entity);
    void pickType(const QString &type);
    void pickClient(const Client &client);
    // Page 1 sent: the client and the draft saved, then page 2 or 3 (full: on to
    // the full editor instead).
    void next1(bool full);
    // Closes the guide into the full editor of the draft.
    void toEditor();
    // Page 2 sent: the business's details saved, then page 3.
    void next2();
    void numTyped(const QString &text);
    void numLaterChosen();
    // Saves the draft and closes the guide into the import screen.
    void importInstead();
    bool taxOk();
    // The main button of page 3: issues, or first asks for the tax authority.
    void go();
    void issue();
    // Fetches the issued document's share text; sends shareReady() with it.
    void share();
    // The tax-authority connection: asks the server for the consent page (itaUrl),
    // gives up on it for now (issue without a number, request it later), takes the
    // consent's success, and checks back with the catalog after the web window
    // closed or the program became active again.
    void itaOpen();
    void itaLater();
    void itaDone();
    Task<void> itaBack();
    void checkIta();
    // What the tax authority's web window takes to reach the server as this
    // session: the server's address and the session's cookie pairs (none when
    // signed out). The window reads them here, never from the session itself.
    struct ItaWebAccess
    {
        QString server;
        std::optional<QString> cookie;
    };
    ItaWebAccess itaWebAccess() const;
    // The server's own page under this key ("terms", "privacy"), which the consent's
    // line links to.
    QString serverPage(const QString &key) const;
    // Whether a page the web window finished is the server's own page after the
    // consent; any other is the tax authority's, which the window lets pass.
    bool itaCallbackPage(const QString &address) const;
    // The step forms clear an error when its field is typed into.
    void typedInto(const QString &key);
    // The guide closes: saves the answers and records "guide_close" unless a
    // document was issued, closes the guide in the application model, then sends
    // closed(next).
    void close();
    void closeTo(GuideExit next);

    // Checks the typed e-mail code and signs the new account in, carrying the guide.
    void verify(const QString &typed);
    void termsChanged(bool on);
    // After the tax-authority consent: back to page 3 with the catalog read again.
    void itaConnected();

Q_SIGNALS:
    void stChanged();
    void stepChanged();
    void busyChanged();
    void errChanged();
    void catChanged();
    void firstChanged();
    void typePickChanged();
    void numEditChanged();
    void taxWhyChanged();
    void entMoreChanged();
    void taxLeftChanged();
    void ctaxLeftChanged();
    void termsSwitchChanged();
    void termsMissingChanged();
    void itaUrlChanged();
    void doneChanged();
    void codeToChanged();
    void codeChanged();
    void codeStateChanged();
    void codeNoteChanged();
    void heldChanged();
    void errForChanged();
    void numLaterChanged();
    void takenChanged();
    void itaWaitChanged();
    void focusToChanged();
    void termsPingChanged();
    // The guide closed; the window goes and the host opens `next`.
    void closed(const GuideExit &next);
    // The issued document's share text and the chat number of the client's mobile
    // (empty without one).
    void shareReady(const QString &text, const QString &chatPhone);

private:
    template<class T>
    void assign(T &field, T value, void (GuideModel::*changed)());
    void setFirst(std::optional<NextNumber> value);
    void setTerms(bool value);
    void setCodeState(GuideCodeState value);
    void setCodeNote(std::optional<QString> value);
    void setHeld(bool value);
    void setSt(GuideState value);
    Decimal gross() const;
    std::optional<Client> guideClient() const;
    Task<void> verifyTask(QString email, QString sent, QString carry);
    void setNumLater(bool value);
    void bad(const QString &message, const QString &field, std::optional<GuideFocus> focus);
    void clearErr();
    // The typed first number, when it is asked.
    bool numOk();
    // Writes into the stored answers only what a task learned.
    void learn(const std::function<void(GuideState &)> &change);
    // Saves the answers and closes the guide in the application model.
    void leave();
    JObj body() const;
    Task<QString> newDraft();
    Task<void> save1(QString ctax, QString name, QString email, QString phone);
    Task<void> save2(bool needed, bool changes, QString legalName, GuideState s, QString tax);
    Task<void> issueTask(bool noAlloc, bool later, QString email, QString phone, QString type, bool askTax,
                         QString draftId);
    Task<void> shareTask(GuideDone done);
    Task<void> importTask(QString draftId);
    Task<void> itaOpenTask();

    AppModel &app;
    GuideState st_;
    qint64 step_ = 1;
    bool busy_ = false;
    std::optional<QString> err_;
    std::optional<Catalog> cat_;
    std::optional<NextNumber> first_;
    bool typePick_ = false;
    bool numEdit_ = false;
    bool taxWhy_ = false;
    bool entMore_ = false;
    bool taxLeft_ = false;
    bool ctaxLeft_ = false;
    bool terms_ = false;
    bool termsMissing_ = false;
    std::optional<QString> itaUrl_;
    std::optional<GuideDone> done_;
    bool askTerms_ = false;
    bool anon_ = false;
    std::optional<QString> codeTo_;
    QString code_;
    GuideCodeState codeState_ = GuideCodeState::idle;
    std::optional<QString> codeNote_;
    bool held_ = false;
    std::optional<QString> errFor_;
    bool numLater_ = false;
    bool taken_ = false;
    bool itaWait_ = false;
    std::optional<GuideFocus> focusTo_;
    qint64 termsPing_ = 0;
    ClientSaveOnce saver;
    // The client's and the draft's creates whose answers were lost, kept until a
    // create is answered: page 1 corrected and sent again first sends that create
    // again (which finds what it made, or makes it once), then saves the answers
    // onto it, so the guide never makes a second client or draft.
    LostCreate<Client> clientLost;
    LostCreate<JObj> draftLost;

    TaskScope tasks;
};
