#pragma once

#include "Core/TaskScope.h"
#include "Core/data/api/MemberRecords.h"
#include "Core/ui/settings/MembersLogic.h"

#include <QObject>
#include <QString>

#include <optional>

class AppModel;

// The users page: the members and invitations as last read (kept while a later
// read runs or fails), the words of a failed first read, the invite form's
// sending, and the permission sheet's row with its removal.
//
// invite() sends the trimmed address with the chosen role (never as external)
// through the step-up prompts, then reads the list again; remove() cancels an
// invitation or removes a member (the latter through the prompts) and closes the
// sheet. The writes run to their end after the page went.
//
// Main thread only; setters signal only real changes.
class UsersModel : public QObject
{
    Q_OBJECT

public:
    explicit UsersModel(AppModel &app);
    ~UsersModel() override;
    TaskScope &taskScope() { return tasks; }

    const std::optional<MemberList> &members() const { return members_; }
    const std::optional<QString> &error() const { return error_; }
    // The rows of the table, with the signed-in user's rights.
    QList<MembersLogic::PermRow> rows() const;
    bool canInvite() const;

    bool inviting() const { return inviting_; }
    // The invite form's text; emptied by a successful invitation.
    const QString &email() const { return email_; }
    void setEmail(const QString &text) { email_ = text; }
    const QString &role() const { return role_; }
    void setRole(const QString &key);
    // The trimmed address reads as an address.
    bool emailOk() const;
    void invite();
    // Why the last invitation was not sent, for the form to show until the next
    // send: the server's refusal, a declined prompt, an answer lost (until the
    // invitations read again tell: made, it ends as a sent one).
    const std::optional<QString> &inviteError() const { return inviteError_; }

    // The permission sheet's row; nothing while it is closed.
    const std::optional<MembersLogic::PermRow> &open() const { return open_; }
    void setOpen(std::optional<MembersLogic::PermRow> row);
    bool removing() const { return removing_; }
    const std::optional<QString> &removeError() const { return removeError_; }
    void remove();

    void load();

Q_SIGNALS:
    void changed();
    // A successful invitation emptied the address field.
    void emailCleared();

private:
    Task<void> read();
    // A sent invitation: the address emptied, the list read again.
    void invited();

    AppModel &app;
    std::optional<MemberList> members_;
    std::optional<QString> error_;
    std::optional<QString> inviteError_;
    QString email_;
    QString role_ = QStringLiteral("bookkeeper");
    bool inviting_ = false;
    std::optional<MembersLogic::PermRow> open_;
    bool removing_ = false;
    std::optional<QString> removeError_;
    TaskScope tasks;
};
