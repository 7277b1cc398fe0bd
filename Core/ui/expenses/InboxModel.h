#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Intake.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class AppModel;

// The state of the two intake sheets, the mail address ("חשבוניות במייל") and
// WhatsApp ("חשבוניות בוואטסאפ"), with their loads and their writes.
//
// Loading: start() reads once with "?open=1", whose refusal is shown, then again
// every period after each pass while not paused (a confirmation on show); a
// later pass that fails, or answers without its address or code, changes
// nothing. stop() (the sheet goes) cancels the loads, as another business does. The writes are the user's
// even when the sheet has closed: each holds the model (made with
// std::make_shared) until it ends, with its toast; a refusal is toasted.
//
//   auto box = std::make_shared<MailboxModel>(app);
//   connect(box.get(), &MailboxModel::changed, sheet, &Sheet::render);
//   box->start();
class MailboxModel : public QObject, public std::enable_shared_from_this<MailboxModel>
{
    Q_OBJECT

public:
    static constexpr int RELOAD_MS = 15000;

    explicit MailboxModel(AppModel &app);
    ~MailboxModel() override;

    void start();
    void stop();
    void setPaused(bool paused) { paused_ = paused; }

    const std::optional<Mailbox> &mailbox() const { return mailbox_; }
    const std::optional<QString> &error() const { return error_; }
    bool replacing() const { return replacing_; }

    // A new address; the old one stops at once. Toast "הכתובת הוחלפה".
    void replace();

Q_SIGNALS:
    void changed();
    // A confirmation code the sheet has not shown yet came (before changed()).
    void codeArrived();
    // The address was replaced (before changed()).
    void replaced();

private:
    Task<void> load(bool open);
    static Task<void> replaceRun(std::shared_ptr<MailboxModel> self);

    AppModel &app;
    QMetaObject::Connection following; // to the business, while started
    std::optional<Mailbox> mailbox_;
    std::optional<QString> error_;
    bool replacing_ = false;
    bool paused_ = false;
    TaskScope tasks; // last: closed first
};

class WaBoxModel : public QObject, public std::enable_shared_from_this<WaBoxModel>
{
    Q_OBJECT

public:
    static constexpr int RELOAD_MS = 8000;

    explicit WaBoxModel(AppModel &app);
    ~WaBoxModel() override;

    void start();
    void stop();
    void setPaused(bool paused) { paused_ = paused; }

    const std::optional<WaBox> &box() const { return box_; }
    const std::optional<QString> &error() const { return error_; }
    bool busy() const { return busy_; }

    // With a phone: unlinks it, then reads the box again (toast "המספר נותק");
    // without: a new link code, the linked phones staying (toast "קוד החיבור הוחלף").
    void act(std::optional<WaLink> unlink);

Q_SIGNALS:
    void changed();
    // The unlink or replace was made (before changed()).
    void acted();

private:
    static Task<void> actRun(std::shared_ptr<WaBoxModel> self, std::optional<WaLink> unlink);

    AppModel &app;
    QMetaObject::Connection following; // to the business, while started
    std::optional<WaBox> box_;
    std::optional<QString> error_;
    bool busy_ = false;
    bool paused_ = false;
    TaskScope tasks; // last: closed first
};
