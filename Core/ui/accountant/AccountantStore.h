#pragma once

#include "Core/Task.h"
#include "Core/data/HttpFile.h"
#include "Core/ui/FeatureStore.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

// The accountant's work on the client files that must outlive the screen that
// asked for it: the month's loads, the ZIP parts, the client invitations, a
// file's downloads and the reminders to its owner. Each runs in the store's tasks
// to its end, its toast included; the keys of the actions under way are in
// busy() (a second press of a busy key does nothing), so a screen opened again
// still shows what runs. The list itself is AccountantFiles::shared().
class AccountantStore : public FeatureStore
{
    Q_OBJECT

public:
    explicit AccountantStore(AppModel &app);

    // The loads of the business that was open stop; the actions end as they are.
    void forget() override;

    // Offers the bytes for saving under a name, and answers later whether they were
    // saved (false: not saved); cancelled when the asker behind it went.
    using SaveFile = std::function<Task<bool>(QByteArray bytes, QString name)>;

    const QSet<QString> &busy() const { return busy_; }
    bool isBusy(const QString &key) const { return busy_.contains(key); }

    // Loads the chosen month of the shared list.
    void load();
    // Chooses a month and loads it (nothing for the month already chosen).
    void pick(const QString &month);
    // The navigation's start: loads the list and signals landOnFiles() when the
    // program should open on the files screen. A newer start replaces one under way.
    // It runs in this store's tasks, not the list's: the list outlives every
    // model, and a boot left running there would resume on a model gone.
    void boot();

    // The busy key of a ZIP part: "zip" and its number.
    static QString zipKey(int part);
    // Downloads a ZIP part of the chosen month; files the server left out become
    // the list's note, else the toast says the file came down.
    void zip(int part, int parts, SaveFile save);

    // Invites a client business by e-mail (trimmed; an empty one is asked for).
    // done(true) once the invitation went. After an invitation whose answer was
    // lost, one to the same address (any case) sends that one again as it was, so
    // the client gets one, and the toast says it went as first written.
    static constexpr const char *INVITE_KEY = "invite";
    enum class Invite { sent, noEmail, failed };
    void inviteClient(QString name, QString email, std::function<void(Invite)> done);

    // The busy key of a file's action ("vat", "pnl", "expenses", "remind").
    static QString fileKey(const QString &id, const QString &month, const QString &what);
    // Downloads a report of a client file: kind "vat", "pnl" or "expenses"; a
    // sample file does nothing.
    void download(QString id, QString month, QString kind, SaveFile save);
    // Asks the file's owner for what is missing; done(true) once asked.
    void remind(QString id, QString month, std::function<void(bool ok)> done);

    // A file of the year end: a part of the accountant package (part from 1) or
    // the form 6111 file (part 0); one at a time, under the key the page shows.
    void yearEndFile(QString key, qint64 year, qint64 part, QString asOf, SaveFile save);
    // The key of the year-end download under way; empty when none.
    QString yearEndBusy() const;

    // The business's own accountant: invites one by e-mail (trimmed; an empty one
    // is asked for) and calls sent() once invited, or when its answer was lost (one
    // to the same address then goes again as it was sent); sends an invitation again;
    // cancels one and calls done() once cancelled; switches a mail of an
    // accountant ("monthlyMail" or "missingNotice"), done(false) when refused (a
    // cancelled change says nothing); removes an accountant through the step-up
    // prompts and calls done() once removed. Busy keys: "mine:send",
    // "mine:remove:" and the accountant's id.
    void inviteAccountant(QString name, QString email, std::function<void()> sent);
    void resendInvitation(QString id);
    void cancelInvitation(QString id, std::function<void()> done);
    void accountantSetting(QString userId, QString key, bool on, std::function<void(bool ok)> done);
    void removeAccountant(QString userId, std::function<void()> done);

    // The name a download is saved under when the server gives none.
    static QString fallbackName(const QString &kind);

Q_SIGNALS:
    void busyChanged();
    void landOnFiles();

private:
    bool take(const QString &key);
    void drop(const QString &key);
    // Runs an action in the store's tasks to its end, under its busy key (taken by
    // the caller; none when empty), which goes when it ends: the toast on success
    // (none when empty), the server's words on a refusal; done(ok) unless cancelled.
    void run(QString busyKey, std::function<Task<void>()> call, QString toast = QString(),
             std::function<void(bool)> done = {});
    Task<void> act(QString busyKey, std::function<Task<void>()> call, QString toast, std::function<void(bool)> done);

    QSet<QString> busy_;
    // The invitations whose answer was lost, until the server answers their key.
    struct LostInvite
    {
        QString name;
        QString email;
    };
    QList<LostInvite> lostInvites_;
    // Those of the business's own accountant, alike.
    QList<LostInvite> lostMine_;

    // An invitation to send: one to the address of an invitation whose answer was
    // lost goes again as it was, so its key has the server make it once and a
    // corrected name is never a second invitation.
    struct InviteTry
    {
        LostInvite invite;
        bool owed = false;     // it is that lost one
        bool asBefore = false; // and the name now typed differs from it
    };
    static InviteTry inviteTry(const QList<LostInvite> &lost, const QString &name, const QString &email);
    enum class InviteEnd { sent, unknown, failed };
    // Sends it under the busy key (taken by the caller, dropped here), keeping it in
    // `lost` while its answer is lost and forgetting it once the server answers its
    // key; toasts how it went. A failure that is not the server's goes on up.
    Task<InviteEnd> sendInvite(QList<LostInvite> &lost, QString key, InviteTry attempt,
                               std::function<Task<void>(LostInvite)> send);
};
