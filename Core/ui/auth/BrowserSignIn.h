#pragma once

#include "Core/Task.h"
#include "Core/ui/FeatureStore.h"
#include "Core/ui/Phase.h"

#include <QString>
#include <QUrl>

#include <optional>

class QUrlQuery;
struct LoginAnswer;

// Signing in through the browser (Google, Apple) and linking a Google account:
// the page opened with a proof key whose verifier waits in the secret store, and
// its return, taken only while the sign-in started here is pending. A part of the
// session (AppModel), which ends in its steps: the second factor, or the
// session's resolution.
//
//   BrowserSignIn::of(app).googleStart();
//
// Main thread only; its tasks run in its own scope.
class BrowserSignIn : public FeatureStore
{
    Q_OBJECT

public:
    // How long a browser sign-in started here may take to come back.
    static constexpr qint64 PENDING_MS = 10 * 60 * 1000;
    // The secret-store items of a pending browser sign-in: its note ("<platform
    // word> <start ms> <state>") and the verifier of the Apple page opened last.
    static constexpr const char *PENDING_ITEM = "google_pending";
    static constexpr const char *APPLE_VERIFIER_ITEM = "apple_verifier";

    explicit BrowserSignIn(AppModel &app);
    static BrowserSignIn &of(const AppModel &app);
    // A pending sign-in outlives a change of business and the sign-out before it:
    // it lives in the secret store until its return or its time is up.
    void forget() override {}

    // Google sign-in through the browser; returns at once.
    void googleStart();
    // A new proof key (its verifier kept in the secret store) and the browser
    // address for the platform word ("app" or "link"); nothing without one.
    std::optional<QUrl> googleBrowserURL(const QString &platformWord);
    // A return of the Google page: exchanged only while a sign-in started here is
    // pending (PENDING_MS) and the sign-in screen shows; state, when echoed, must
    // match. The verifier is used once.
    void googleReturn(std::optional<QString> code, std::optional<QString> error,
                      std::optional<QString> state = std::nullopt);
    // A "mirul://auth" link that reached the program from outside; any other
    // link is ignored. True when it was handed on as the return of the pending
    // browser sign-in (Google or Apple), which may still refuse it (late, another
    // state, not on the sign-in screen).
    bool authLink(const QUrl &link);
    // Links a Google account to the signed-in one; gives the failure to show, or
    // nothing (done, or given up).
    Task<std::optional<QString>> googleLink();
    // Apple sign-in through the browser; returns when it is over. Never fails.
    // Its verifier is kept in the secret store while it is pending, so that its
    // return may also come through authLink() (after a restart too).
    Task<void> appleWebStart();

private:
    Task<void> googleExchange(QString code, QString verifier, Phase before);
    Task<void> browserLogin(Task<LoginAnswer> exchanging, QString failed, QString via, Phase before);
    bool signInPending() const;
    Task<void> appleReturn(QUrlQuery query);
    void forgetPending();
    Task<std::optional<QUrl>> webAuth(QUrl url);
};
