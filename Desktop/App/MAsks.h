#pragma once

#include "Core/TaskScope.h"
#include "Desktop/CodeBoxes/MCodeBoxes.h"
#include "Desktop/Components/MSheet.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class AppModel;
class KeyringModel;
class MBtn;
class MField;
class MText;
class StepAsk;
class StepUpAsks;

// The layer of prompts over every screen of the window. A guarded server action
// that the server refused asks, through the model, for a verification code, the
// password or the business details; this layer shows one sheet for the pending
// ask (code before password before business details) and answers it: yes once
// the step succeeded on the server, no when the user closes the sheet. Apart
// from any action it offers the business details form once per business on this
// computer while the business's details are pending.
//
// Apart from them it asks, once on this computer, whether to make a keyring when
// the desktop has none to keep the sign-in in (KeyringModel), saying what either
// answer means.
//
// The layer covers its parent and lets clicks through while no sheet shows.
// The typed password is wiped whenever the password sheet goes away, whatever
// the reason: it is never kept for a later prompt.
class MAsks : public QWidget
{
    Q_OBJECT

public:
    enum class Showing { none, code, password, business, firstBusiness };

    explicit MAsks(AppModel &app, QWidget *parent = nullptr);
    ~MAsks() override;

    Showing showing() const { return shown; }
    MSheet *sheet() const { return sheetView; }
    MCodeBoxes *codeBoxes() const { return boxes; }
    MField *passwordField() const { return pwField; }
    MBtn *okButton() const { return okBtn; }
    // The business sheet's content (the form, or its stand-in).
    QWidget *businessContent() const { return bizContent; }

    QString code() const { return codeText; }
    MCodeState codeState() const { return state; }
    std::optional<QString> codeError() const { return error; }
    bool busy() const { return verifying; }
    QString typedPassword() const { return pw; }
    bool firstAsk() const { return offering; }

    // Verifies the typed code (nothing while one is checked or with no code).
    void verify();
    // Sends the typed password as a step-up; every call sends its own request.
    void password();

    // The user-defaults key that marks the offer made for a business.
    static QString askedKey(const QString &businessId);

    // The keyring question's words (Hebrew, as the translation takes them): the
    // question, what its answers mean, and its two answers.
    static const QString KEYRING_QUESTION;
    static const QString KEYRING_MEANING;
    static const QString KEYRING_MAKE;
    static const QString KEYRING_NONE;

protected:

private:
    void init();
    void refresh();
    void close(Showing kind);
    void answer(Showing kind, bool yes);
    void build(Showing kind);
    void tearDown();
    void clearPassword();
    void setCode(const QString &code);
    void codeEdited(const QString &code);
    void setState(MCodeState next);
    void setError(std::optional<QString> message);
    void checkOffer();
    void askKeyring();
    // The answer to the check of `sent`.
    void checked(const QString &sent, bool ok, const std::optional<QString> &refused);
    QWidget *reasonText(const QString &reason);
    QWidget *businessForm(const QString &reason, Showing kind);

    AppModel &app;
    ModelPtr<StepUpAsks> steps; // the code's e-mail, the checks and the password steps
    KeyringModel *keyring;
    bool keyringOpen = false; // its question is on the screen
    Showing shown = Showing::none;
    std::shared_ptr<StepAsk> shownAsk; // the ask the sheet belongs to
    QPointer<MSheet> sheetView;
    MCodeBoxes *boxes = nullptr;
    MText *errorText = nullptr;
    MField *pwField = nullptr;
    MBtn *okBtn = nullptr;
    QWidget *bizContent = nullptr;

    QString codeText;
    MCodeState state = MCodeState::idle;
    std::optional<QString> error;
    bool verifying = false;
    QString pw;
    bool offering = false;
};
