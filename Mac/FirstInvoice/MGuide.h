#pragma once

#include "Core/Json.h"
#include "Core/Task.h"
#include "Core/TaskScope.h"
#include "Core/ui/clients/ClientSaveOnce.h"
#include "Core/ui/home/GuideModel.h"
#include "Mac/Shell/MScreen.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <optional>

class AppModel;
struct Client;

// The guide's focusable fields.
enum class GdFocus { name, contact, desc, amount, ctax, legal, tax, lastNo, num };

// The controller behind the guide window: it checks each step's answers, saves
// the client and the draft on the server, sets the first number, issues the
// document and shares it. It owns the guide model (answers, step, busy flag,
// error) and holds no widget: the window reads and calls it.
//
// Every server operation does nothing while the model is busy, sets busy, runs in
// a task of the controller on the main thread and clears busy at its end, whatever
// the outcome. A failure shows as the model's `err` (with `errFor` naming the
// field); a declined prompt shows nothing.
//
//   MGuide guide(app, 1, [](std::optional<MScreen> next) { ... });
//   co_await guide.start();
//   guide.next1(false);
class MGuide : public QObject
{
    Q_OBJECT

public:
    using OnClose = std::function<void(std::optional<MScreen>)>;

    MGuide(AppModel &app, qint64 step, OnClose onClose, QObject *parent = nullptr);
    ~MGuide() override;
    // Its tasks use it after their awaits: held through ModelPtr (Core/TaskScope.h).
    TaskScope &taskScope() { return tasks; }

    GuideModel &model() const { return *m; }

    bool numLater() const { return numLater_; }
    bool taken() const { return taken_; }
    void setTaken(bool value);
    bool itaWait() const { return itaWait_; }
    void setItaWait(bool value);
    const std::optional<GdFocus> &focusTo() const { return focusTo_; }
    void setFocusTo(std::optional<GdFocus> value);
    qint64 termsPing() const { return termsPing_; }

    // Runs one of the steps below (start, prep3, itaBack) as a task of the
    // controller's own, so that the controller outlives it.
    void launch(Task<void> (MGuide::*step)());
    // Loads what the opening step needs.
    Task<void> start();
    Task<void> prep3();
    JObj body() const;

    QString legal() const;
    QString ent() const;
    bool askTax3() const;
    bool prev3() const;

    void pickPaid(bool paid);
    void pickEnt(const QString &entity);
    void pickType(const QString &type);
    void pickClient(const Client &client);

    void next1(bool full);
    void toEditor();
    void next2();
    bool prevOk();
    void numTyped(const QString &text);
    void numLaterChosen();
    void importInstead();
    bool taxOk();
    void go();
    void issue();
    // Shares the issued document: the chat with the client's mobile, else the
    // text on the clipboard (this desktop has no share picker).
    void whatsApp();
    // The tax-authority connection: asks the server for the consent page (shown
    // in the window's web view), gives up on it for now (issue without a number,
    // request it later), takes the consent's success, and checks back with the
    // catalog after the web window closed or the program became active again.
    void itaOpen();
    void itaLater();
    void itaDone();
    Task<void> itaBack();
    // The step forms clear an error when its field is typed into.
    void typedInto(const QString &key);
    // Back one step (the window's back button).
    void back();
    // Closes the guide (the window's close button and Escape).
    void close();
    // Closes the guide and opens a screen (none: just closes).
    void closeTo(std::optional<MScreen> next);

    // Tests and the window wait for the controller's tasks.
    bool running() const;

Q_SIGNALS:
    void numLaterChanged();
    void takenChanged();
    void itaWaitChanged();
    void focusToChanged();
    void termsPingChanged();

private:
    void bad(const QString &message, const QString &field, std::optional<GdFocus> focus);
    void clearErr();
    Task<void> save1(QString ctax, QString name, QString email, QString phone);
    Task<void> save2(bool needed, bool changes, QString legalName, GuideState s, QString tax);
    Task<void> issueTask(bool noAlloc, bool later, QString email, QString phone, QString type, bool askTax,
                         QString draftId);
    Task<void> shareTask(GuideDone done);
    Task<void> importTask(QString draftId);
    Task<void> itaOpenTask();
    Task<QString> newDraft();
    void setNumLater(bool value);
    // Writes into the stored answers only what a task learned.
    void learn(const std::function<void(GuideState &)> &change);

    AppModel &app;
    OnClose onClose;
    ModelPtr<GuideModel> m;
    bool numLater_ = false;
    bool taken_ = false;
    bool itaWait_ = false;
    std::optional<GdFocus> focusTo_;
    qint64 termsPing_ = 0;
    ClientSaveOnce saver;
    TaskScope tasks;
};
