#pragma once

#include "Core/Task.h"
#include "Core/data/api/AccountRecords.h"
#include "Core/ui/FeatureStore.h"

#include <QString>

#include <functional>
#include <optional>

// The security page's writes, which end after the dialog or sheet that asked for
// them went: other sign-ins ended, a trusted device forgotten, a bank-detail device
// removed, the Google sign-in removed, the sign-in address or codes phone changed
// or the phone removed. What changes the signed-in user reads it again afterwards.
//
// Each runs in the store's tasks to its end, tells by a toast what its page has no
// place for, and then calls back on the main thread; a callback may find its
// screen gone and guards what it touches. A failure becomes text through
// userMessage(); a cancelled write or a declined prompt says nothing.
//
//   AppStores::of(app).feature<SecurityStore>().removeBankDevice(id, [self = QPointer(this)](bool ok) { if (self) self->removed(ok); });
class SecurityStore : public FeatureStore
{
    Q_OBJECT

public:
    explicit SecurityStore(AppModel &app);

    // Holds nothing of a business: the writes under way end as they are.
    void forget() override {}

    // Ends every sign-in but this one; the toast tells how many ended, or the
    // server's refusal. ok: ended.
    void revokeOthers(std::function<void(bool ok)> done);

    // Forgets a device trusted to skip the second step, then reads the user again;
    // a refusal shows as a toast. done follows either way.
    void forgetDevice(QString id, std::function<void()> done);

    // Removes a device from those that open the bank details; a refusal shows as a
    // toast. ok: removed.
    void removeBankDevice(QString id, std::function<void(bool ok)> done);

    // Links a Google account through the browser (BrowserSignIn::googleLink()), then calls
    // done: linked when the user read again holds another Google account than before;
    // failure: the words for the dialog (none when done or given up).
    void linkGoogle(std::function<void(bool linked, std::optional<QString> failure)> done);

    // Removes the Google sign-in (through the guarded retry), reads the user again,
    // then calls done and says so by a toast. failure: the words for the dialog
    // (none for a declined prompt or a cancel).
    void removeGoogleLink(std::function<void(bool ok, std::optional<QString> failure)> done);

    // Sends a code to a new sign-in address (phone: false) or a new codes phone
    // by `way` ("sms", "call", "whatsapp"), through the guarded retry. sent: where
    // the code went and by what, as the server says (the address's channel is "").
    void sendCode(bool phone, QString value, QString way,
                  std::function<void(std::optional<PhoneSent> sent, std::optional<QString> failure)> done);

    // How a typed code fares, told in order: refused (with its note) or accepted;
    // then `settled` once the change has been taken in (the short pause lets
    // "accepted" be seen; `unlinked` when the new address ended the Google link);
    // for the phone last `reread` once the user has been read again.
    struct CodeStep
    {
        enum Kind { refused, accepted, settled, reread } kind;
        std::optional<QString> note;
        std::optional<GoogleUnlinked> unlinked;
    };
    // Checks a code sent by sendCode(). `step` returns whether its dialog still
    // waits for this code; once it says no after `accepted`, nothing more is done
    // or told.
    void confirmCode(bool phone, QString code, std::function<bool(const CodeStep &step)> step);

    // Removes the codes phone (through the guarded retry). done(true) when removed
    // (the toast follows), then `reread` once the user has been read again;
    // done(false, failure) when not.
    void removePhone(std::function<void(bool ok, std::optional<QString> failure)> done,
                     std::function<void()> reread);

    // The short pause after an accepted code.
    static constexpr int SETTLE_MS = 700;

private:
    // Reads the signed-in user again; a failure keeps the last known state.
    Task<void> rereadMe();
};
