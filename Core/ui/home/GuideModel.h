#pragma once

#include "Core/Decimal.h"
#include "Core/Task.h"
#include "Core/TaskScope.h"
#include "Core/data/models/Catalog.h"
#include "Core/data/models/Members.h"
#include "Core/ui/home/GuideRules.h"
#include "Core/ui/home/GuideState.h"

#include <QObject>
#include <QString>

#include <optional>

class AppModel;
struct Client;

// The model behind one guide window: the guided creation of a business's first
// document. Page 1 is the document (client, subject, amount); page 2 the
// business's own details, only while the server lacks them (or before an account
// exists); page 3 type, payment, number and allocation; page 0 the connection to
// the tax authority. Every answer lives in `st`, written to the user defaults on
// each change (set()), so the guide resumes where it was left.
//
// Main thread only. Observed fields signal only real changes; the derived values
// below are worked out afresh on every read. Tasks (the catalog and next-number
// reads, the e-mail code check) run in the model's scope and end with it.
//
//   GuideModel guide(app, 1);
//   guide.set(changedState);          // saved at once
//   if (guide.detailsOk() && guide.prevOk()) ...
class GuideModel : public QObject
{
    Q_OBJECT

public:
    GuideModel(AppModel &app, qint64 step, QObject *parent = nullptr);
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

    // ---- Actions ----
    // Reads the catalog (a failure keeps the one held), then the next number.
    Task<void> prep3();
    // The next number of the guide's type, kept only while the business may still
    // choose where its numbering starts.
    Task<void> loadFirst();
    bool prevOk();
    bool detailsOk();
    void back();
    // The guide window closes: saves the answers and records "guide_close" unless
    // a document was issued, then closes the guide in the application model.
    void close();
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

    TaskScope tasks;
};
