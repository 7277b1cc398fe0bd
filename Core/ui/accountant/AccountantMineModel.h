#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Accountant.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AppModel;

// The business's own accountant page: the accountants and open invitations as
// last read (kept while a later read runs or fails), the words of a failed first
// read, the sheet open ("a:" and an accountant's id, "i:" and an invitation's),
// and the switch positions the owner chose that the server did not refuse. The
// writes run in the accountant's store and end after the page went; a write that
// succeeds reads the list again.
class AccountantMineModel : public QObject
{
    Q_OBJECT

public:
    explicit AccountantMineModel(AppModel &app);

    TaskScope &taskScope() { return tasks; }

    const std::optional<AccountantMine> &state() const { return st; }
    const std::optional<QString> &err() const { return err_; }
    const std::optional<QString> &opened() const { return opened_; }
    void setOpened(std::optional<QString> key);

    // What the owner can and cannot let the accountant do.
    static const QStringList CAN_YES;
    static const QStringList CAN_NO;

    void load();

    // The invitation form's action: the e-mail trimmed (an empty one is asked for).
    void send(const QString &name, const QString &email);
    bool sending() const;
    void resend(const QString &invitationId);
    void cancel(const QString &invitationId);

    // A switch's shown position: the owner's choice, else the server's value.
    bool switchOn(const QString &userId, const QString &key, bool server) const;
    // key: "monthlyMail" or "missingNotice".
    void setSetting(const QString &userId, const QString &key, bool on);
    // Removes the accountant (through the step-up prompts when the server asks).
    void remove(const QString &userId);
    bool removing(const QString &userId) const;

Q_SIGNALS:
    void changed();

private:
    Task<void> read();

    AppModel &app;
    std::optional<AccountantMine> st;
    std::optional<QString> err_;
    std::optional<QString> opened_;
    QHash<QString, bool> toggled;
    TaskScope tasks;
};
