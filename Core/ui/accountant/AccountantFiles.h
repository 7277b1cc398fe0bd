#pragma once

#include "Core/Task.h"
#include "Core/data/records/Accountant.h"
#include "Core/ui/accountant/AccountantTexts.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class AppModel;

// The accountant's client files of one month, one list for the process (main
// thread only), so the files screen opened again shows the last list at once. It
// belongs to one user in one business (the owner key, ownerOf()): a load for
// another key empties it first, and an answer that arrives after the month or
// the owner changed is dropped. The account watch calls reset() on sign-out.
//
// The side navigation and the search offer "התיקים שלי" while on() holds for the
// viewer; the navigation's boot (AccountantStore::boot) lands an accountant-only
// user on the screen.
class AccountantFiles : public QObject
{
    Q_OBJECT

public:
    static AccountantFiles &shared();

    // The user id, "|" and the business id (empty parts when absent).
    static QString ownerOf(const AppModel &app);

    // The loaded list is not empty and belongs to `who`.
    bool on(const QString &who) const { return !files_.isEmpty() && !owner_.isEmpty() && owner_ == who; }

    const QString &month() const { return month_; }
    const QList<AccountantFile> &files() const { return files_; }
    bool loaded() const { return loaded_; }
    const std::optional<QString> &err() const { return err_; }
    const std::optional<AccountantZipNote> &zipNote() const { return zipNote_; }
    bool inviteOpen() const { return inviteOpen_; }
    const QString &owner() const { return owner_; }

    // Loads the files of the chosen month (last month in Israel when none is
    // chosen yet) for the app's user and business. Never fails.
    Task<void> load(AppModel &app);
    // Chooses another month: true when it did (the caller starts its load). The
    // files of the month before stay, not loaded, until the new ones arrive.
    bool pick(const QString &month);
    // Loads; then whether the program should open on the files screen.
    Task<bool> boot(AppModel &app);
    void reset();

    void setZipNote(std::optional<AccountantZipNote> note);
    void setInviteOpen(bool open);

Q_SIGNALS:
    // Any field changed (only on real changes).
    void changed();

private:
    AccountantFiles() = default;
    template<class T>
    void set(T &field, T value);

    QString month_;
    QList<AccountantFile> files_;
    bool loaded_ = false;
    std::optional<QString> err_;
    std::optional<AccountantZipNote> zipNote_;
    bool inviteOpen_ = false;
    QString owner_;
};
